// Helpers shared by the image tests: owning handles, filled images, raw pixel writes and reads.
#ifndef IMAGE_TEST_UTIL_H
#define IMAGE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "ZtImage.h"

namespace imagetest {

// unique_ptr skips the deleter for a null pointer, so an ImagePtr from a failed create never
// reaches ZtBase_DestroyImage.
struct ImageDeleter {
  void operator()(ZtImage image) const { ZtBase_DestroyImage(image); }
};
using ImagePtr = std::unique_ptr<ZtImage__, ImageDeleter>;

// The caller owns the result. A failed create is recorded with EXPECT and the test runs on, so the
// returned handle can be null.
inline ImagePtr MakeImage(ZtUInt width, ZtUInt height, ZtUInt type, ZtUInt origin) {
  ZtImage image = nullptr;
  EXPECT_EQ(ZtBase_CreateImage(width, height, type, origin, &image), ZTBASE_ERR_OK)
      << width << "x" << height << " type " << type << " origin " << origin;
  return ImagePtr(image);
}

// The struct is zeroed first, so a failed call that writes nothing yields width and height 0, and
// loops over it do not run.
inline ZtImageInfo InfoOf(ZtImage image) {
  ZtImageInfo info = {};
  EXPECT_EQ(ZtBase_GetImageInfo(image, &info), ZTBASE_ERR_OK);
  return info;
}

inline ZtImageRoi RoiOf(ZtImage image) {
  ZtImageRoi roi = {};
  EXPECT_EQ(ZtBase_GetImageROI(image, &roi), ZTBASE_ERR_OK);
  return roi;
}

// ASSERT_EQ returns from this helper alone. The calling test goes on unless it checks
// HasFatalFailure itself.
inline void SetRoi(ZtImage image, ZtUInt left, ZtUInt top, ZtUInt right, ZtUInt bottom) {
  const ZtImageRoi roi = {left, top, right, bottom};
  ASSERT_EQ(ZtBase_SetImageROI(image, &roi), ZTBASE_ERR_OK);
}

// Fills every byte of the buffer, padding included, from a fixed-seed generator.
inline void FillRandom(ZtImage image, std::uint32_t seed) {
  const ZtImageInfo info = InfoOf(image);
  ZtByte* data = nullptr;
  ASSERT_EQ(ZtBase_GetImageData(image, &data), ZTBASE_ERR_OK);
  // Unsigned arithmetic wraps modulo 2^32, so the same seed gives the same bytes on every
  // platform.
  std::uint32_t state = seed * 2654435761u + 12345u;
  // The cast comes before the product, so a large image is not cut to 32 bits.
  for (std::size_t i = 0; i < static_cast<std::size_t>(info.widthStep) * info.height; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    data[i] = static_cast<ZtByte>(state >> 24);
  }
}

inline ZtImagePixel PixelAt(ZtImage image, ZtUInt x, ZtUInt y) {
  ZtImagePixel pixel = {};
  EXPECT_EQ(ZtBase_GetImagePixel(image, x, y, &pixel), ZTBASE_ERR_OK) << "at " << x << "," << y;
  return pixel;
}

// Every pixel of the whole image, row by row from the top.
inline std::vector<ZtImagePixel> AllPixels(ZtImage image) {
  const ZtImageInfo info = InfoOf(image);
  std::vector<ZtImagePixel> pixels;
  for (ZtUInt y = 0; y < info.height; ++y)
    for (ZtUInt x = 0; x < info.width; ++x) pixels.push_back(PixelAt(image, x, y));
  return pixels;
}

// Address of picture row y (from the top), worked out here from the layout rules rather than
// through the library.
inline ZtByte* RawRow(ZtImage image, ZtUInt y) {
  const ZtImageInfo info = InfoOf(image);
  ZtByte* data = nullptr;
  EXPECT_EQ(ZtBase_GetImageData(image, &data), ZTBASE_ERR_OK);
  // Rows of a bottom-origin image are stored upside down: with height 4, picture row 0 is stored
  // row 3. y must be below height, or the subtraction wraps.
  const ZtUInt stored = info.origin == ZTBASE_IMGORIGIN_TOP ? y : info.height - 1 - y;
  return data + static_cast<std::size_t>(stored) * info.widthStep;
}

// Writes one pixel in the layout of the image's type: binary takes 1 for r >= 128, gray r.
inline void PutPixel(ZtImage image, ZtUInt x, ZtUInt y, ZtImagePixel px) {
  const ZtImageInfo info = InfoOf(image);
  ZtByte* row = RawRow(image, y);
  switch (info.type) {
    case ZTBASE_IMGTYPE_BINARY: {
      // The leftmost pixel sits in the highest bit: x = 10 gives byte 1 and mask 0x20. The other
      // seven bits of the byte are kept.
      const ZtByte mask = static_cast<ZtByte>(0x80u >> (x % 8));
      row[x / 8] = px.r >= 128 ? (row[x / 8] | mask) : (row[x / 8] & ~mask);
      break;
    }
    case ZTBASE_IMGTYPE_GRAY:
      row[x] = px.r;
      break;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_BGRA: {
      const ZtUInt bytes = info.type == ZTBASE_IMGTYPE_BGR ? 3 : 4;
      ZtByte* p = row + x * bytes;
      p[0] = px.b, p[1] = px.g, p[2] = px.r;
      if (bytes == 4) p[3] = px.alpha;
      break;
    }
    // Takes RGB as 3 bytes and every type not named above as 4 bytes in RGBA order.
    default: {
      const ZtUInt bytes = info.type == ZTBASE_IMGTYPE_RGB ? 3 : 4;
      ZtByte* p = row + x * bytes;
      p[0] = px.r, p[1] = px.g, p[2] = px.b;
      if (bytes == 4) p[3] = px.alpha;
      break;
    }
  }
}

inline const char* TypeName(ZtUInt type) {
  // Indexed by the type value, so the order must follow the ZTBASE_IMGTYPE constants.
  static const char* const kNames[] = {"?", "binary", "gray", "BGR", "RGB", "BGRA", "RGBA"};
  return type <= ZTBASE_IMGTYPE_RGBA ? kNames[type] : "?";
}

}  // namespace imagetest

// These operators stand outside imagetest so that argument-dependent lookup finds them from gtest
// macros and vector comparison.
inline bool operator==(const ZtImagePixel& a, const ZtImagePixel& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.alpha == b.alpha;
}
inline bool operator!=(const ZtImagePixel& a, const ZtImagePixel& b) { return !(a == b); }
inline std::ostream& operator<<(std::ostream& os, const ZtImagePixel& p) {
  // The int casts print the channels as numbers; as bytes they would come out as characters.
  return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.alpha) << ")";
}

#endif
