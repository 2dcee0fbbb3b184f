// Glyph preparation before the features: thin glyphs are thickened by one pixel.
#include "mp30.h"

namespace mvmp30 {

void ThickenImg(uint8_t* image, int width, int height) {
  if (width < 8 || height < 8) return;
  // Row by row, left to right: the four neighbours written (upper-left, upper, upper-right, left)
  // have been visited already, so only the ink present on entry spreads.
  for (int y = 2; y <= height - 3; ++y) {
    uint8_t* row = image + (size_t)y * width;
    uint8_t* up = row - width;
    for (int x = 2; x <= width - 3; ++x) {
      if (row[x] == 0) continue;
      up[x - 1] = 1;
      up[x] = 1;
      up[x + 1] = 1;
      row[x - 1] = 1;
    }
  }
}

void PreImg(uint8_t* glyph, int width, int height) {
  // The glyph is always 64 x 64, whatever the caller says.
  (void)width;
  (void)height;
  int ink = 0, interior = 0;
  for (int i = 0; i < kGlyphBytes; ++i) ink += glyph[i] != 0;
  for (int y = 1; y <= kSide - 2; ++y)
    for (int x = 1; x <= kSide - 2; ++x) {
      const uint8_t* p = glyph + y * kSide + x;
      interior += (p[0] != 0) & (p[-1] != 0) & (p[1] != 0) & (p[-kSide] != 0) & (p[kSide] != 0);
    }
  const int contour = ink - interior;
  // More than half of the ink on the contour: the strokes are about one pixel wide.
  if (contour != 0 && 10 * ink < 20 * contour) ThickenImg(glyph, kSide, kSide);
}

}  // namespace mvmp30
