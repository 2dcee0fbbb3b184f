// Size check of the pages that the image view copies and shows, in 64-bit arithmetic.
#include "ZtImgViewLimits.h"

#include <cstdio>

#include "ZtImage.h"

namespace ztimgview {

namespace {

uint64_t PaddedRow(uint64_t bytes) { return (bytes + 3) & ~uint64_t{3}; }

}  // namespace

uint64_t PageBufferBytes(uint32_t width, uint32_t height, uint32_t type) {
  uint64_t row;
  switch (type) {
    case ZTBASE_IMGTYPE_BINARY:
      row = (uint64_t{width} + 7) / 8;
      break;
    case ZTBASE_IMGTYPE_GRAY:
      row = width;
      break;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_RGB:
      row = uint64_t{width} * 3;
      break;
    case ZTBASE_IMGTYPE_BGRA:
    case ZTBASE_IMGTYPE_RGBA:
      row = uint64_t{width} * 4;
      break;
    default:
      return 0;
  }
  return PaddedRow(row) * height;  // at most 2^34 * 2^32, well inside 64 bits
}

ZtResult CheckPageSize(uint32_t width, uint32_t height, uint32_t type, std::string* message) {
  if (type < ZTBASE_IMGTYPE_BINARY || type > ZTBASE_IMGTYPE_RGBA) return ZTBASE_ERR_OK;
  // A 1-bit page is shown through a grey copy of one byte per pixel.
  const uint64_t bytes = PageBufferBytes(width, height, type);
  const uint64_t shown = type == ZTBASE_IMGTYPE_BINARY ? PageBufferBytes(width, height, ZTBASE_IMGTYPE_GRAY) : 0;
  const uint64_t needed = bytes > shown ? bytes : shown;
  if (width <= kMaxPageSide && height <= kMaxPageSide && needed <= kMaxPageBytes) return ZTBASE_ERR_OK;
  if (message) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "page of %u x %u pixels (type %u) is too large to show: it needs %llu bytes, the view "
                  "takes at most %llu bytes and %llu pixels per side",
                  width, height, type, static_cast<unsigned long long>(needed),
                  static_cast<unsigned long long>(kMaxPageBytes), static_cast<unsigned long long>(kMaxPageSide));
    *message = text;
  }
  return ZTBASE_ERR_NOTSUPPORT;
}

}  // namespace ztimgview
