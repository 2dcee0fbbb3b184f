// The record behind a ZtImage handle and the row and bit helpers its copy and operations share.
#ifndef ZTIMAGEIMPL_H
#define ZTIMAGEIMPL_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "ZtImage.h"

struct ZtImageImpl {
  ZtByte* m_data;      // first stored row
  ZtUInt m_size;       // m_widthStep * m_height, bytes
  ZtUInt m_own;        // 1: m_data is freed with the image; 0: the caller's memory
  ZtUInt m_width;      // pixels, at least 1
  ZtUInt m_height;     // pixels, at least 1
  ZtUInt m_type;       // ZTBASE_IMGTYPE_*
  ZtUInt m_widthStep;  // bytes from one stored row to the next
  ZtUInt m_origin;     // ZTBASE_IMGORIGIN_*
  ZtUInt m_left;       // region of interest; right and bottom exclusive
  ZtUInt m_top;
  ZtUInt m_right;
  ZtUInt m_bottom;
  ZtUInt m_xDpi;  // dots per inch
  ZtUInt m_yDpi;
};

namespace ztbase {

// A handle is the address of its record; ZtImage__ itself is never defined.
inline ZtImageImpl* ToImpl(ZtImage image) { return reinterpret_cast<ZtImageImpl*>(image); }
inline ZtImage ToHandle(ZtImageImpl* impl) { return reinterpret_cast<ZtImage>(impl); }

inline bool IsImageType(ZtUInt type) { return type >= ZTBASE_IMGTYPE_BINARY && type <= ZTBASE_IMGTYPE_RGBA; }
inline bool IsImageOrigin(ZtUInt origin) {
  return origin == ZTBASE_IMGORIGIN_TOP || origin == ZTBASE_IMGORIGIN_BOTTOM;
}

// Bits per pixel of a valid type: 1, 8, 24, 24, 32, 32.
inline ZtUInt BitsPerPixel(ZtUInt type) {
  static const ZtUInt kBits[] = {0, 1, 8, 24, 24, 32, 32};
  return kBits[type];
}

// Bytes per pixel of a byte-addressed type (gray 1, BGR/RGB 3, BGRA/RGBA 4); 0 for binary.
inline ZtUInt BytesPerPixel(ZtUInt type) { return BitsPerPixel(type) / 8; }

inline ZtUInt RegionWidth(const ZtImageImpl* img) { return img->m_right - img->m_left; }
inline ZtUInt RegionHeight(const ZtImageImpl* img) { return img->m_bottom - img->m_top; }

// Start of the stored row that holds picture row y (counted from the top whatever the origin).
inline ZtByte* PictureRow(const ZtImageImpl* img, ZtUInt y) {
  const ZtUInt stored = img->m_origin == ZTBASE_IMGORIGIN_TOP ? y : img->m_height - 1 - y;
  return img->m_data + static_cast<std::size_t>(stored) * img->m_widthStep;
}

// Signed byte distance from picture row y to picture row y + 1.
inline std::ptrdiff_t PictureRowStep(const ZtImageImpl* img) {
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(img->m_widthStep);
  return img->m_origin == ZTBASE_IMGORIGIN_TOP ? step : -step;
}

// The region's rows walked top to bottom: `first` is the start of the stored row of the
// region's top row (byte 0 of the row, not of the region), `step` the distance to the next.
struct RegionRows {
  ZtByte* first;
  std::ptrdiff_t step;
  ZtByte* Row(ZtUInt r) const { return first + static_cast<std::ptrdiff_t>(r) * step; }
};

inline RegionRows RegionRowsOf(const ZtImageImpl* img) {
  return RegionRows{PictureRow(img, img->m_top), PictureRowStep(img)};
}

// Region rows of a byte-addressed image with `first` moved to the region's left pixel.
inline RegionRows RegionPixelsOf(const ZtImageImpl* img) {
  RegionRows rows = RegionRowsOf(img);
  rows.first += static_cast<std::size_t>(img->m_left) * BytesPerPixel(img->m_type);
  return rows;
}

// Bit `index` of a binary row, most significant bit first.
inline ZtByte GetBit(const ZtByte* row, ZtUInt index) {
  return static_cast<ZtByte>((row[index >> 3] >> (7 - (index & 7))) & 1);
}

// Sets (1) or clears (0) bit `index` of a binary row; any other value is a programming error
// and stops the process, in every build.
inline void SetBit(ZtByte* row, ZtUInt index, ZtByte value) {
  if (!(0 == value || 1 == value)) {
    std::fprintf(stderr, "%s:%d: SetBit: Assertion `0 == value || 1 == value' failed.\n", __FILE__, __LINE__);
    std::abort();
  }
  const ZtByte mask = static_cast<ZtByte>(0x80u >> (index & 7));
  if (value)
    row[index >> 3] |= mask;
  else
    row[index >> 3] &= static_cast<ZtByte>(~mask);
}

}  // namespace ztbase

#endif
