// A 5x7 bitmap font for printable ASCII, used to draw the text of the test pages.
#ifndef WEXADRIVER_BITMAP_FONT_H
#define WEXADRIVER_BITMAP_FONT_H

#include <cstdint>

namespace wexadriver {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// A character cell: the glyph plus one column and one row of spacing.
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;

// Five columns, bit 0 the top row; characters outside 32..126 draw as '?'.
const uint8_t* glyph_columns(char c);

inline bool glyph_pixel(char c, int x, int y) {
  if (x < 0 || x >= kGlyphWidth || y < 0 || y >= kGlyphHeight) return false;
  return (glyph_columns(c)[x] >> y) & 1;
}

}  // namespace wexadriver

#endif
