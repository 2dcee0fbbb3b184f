// Size check of the pages that the image view copies and shows.
#ifndef ZTIMGVIEWLIMITS_H
#define ZTIMGVIEWLIMITS_H

#include <climits>
#include <cstdint>
#include <string>

#include "ZtBaseDef.h"

namespace ztimgview {

// QImage and QPainter address strides and images with int, so the view's copy of a page and its Qt
// image each stay below 2 GiB, and a side stays small enough for a 32-bit pixel row to fit an int.
constexpr uint64_t kMaxPageBytes = INT_MAX;
constexpr uint64_t kMaxPageSide = INT_MAX / 32;

// Bytes of a page buffer of the given type with rows padded to 4 bytes, computed in 64 bits; 0 for
// an unknown type.
uint64_t PageBufferBytes(uint32_t width, uint32_t height, uint32_t type);

// ZTBASE_ERR_OK when the view can copy and show a width x height page of the copy's type; otherwise
// ZTBASE_ERR_NOTSUPPORT with a message that names the sizes. Unknown types pass (the copy refuses them).
ZtResult CheckPageSize(uint32_t width, uint32_t height, uint32_t type, std::string* message);

}  // namespace ztimgview

#endif
