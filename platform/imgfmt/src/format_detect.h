// Format types from file-name extensions and from file contents.
#ifndef IMGFMT_FORMAT_DETECT_H
#define IMGFMT_FORMAT_DETECT_H

#include <cstddef>
#include <cstdint>

#include "ZtBaseDef.h"

namespace imgfmt {

// Bytes of a file's start that content recognition looks at.
constexpr std::size_t kSniffBytes = 1024;

// The type named by the extension after the last '.' of the last path element; 0 for none.
ZtUInt FormatFromExtension(const char* fileName);
// The type whose signature the data starts with; 0 when none matches.
ZtUInt FormatFromContent(const std::uint8_t* data, std::size_t size);
// Types that this library writes and reads.
bool IsKnownFormat(ZtUInt type);

}  // namespace imgfmt

#endif
