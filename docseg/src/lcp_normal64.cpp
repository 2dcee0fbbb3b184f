// The blob normalisation of the character check: ink box, nearest-neighbour stretch to 64 x 64.
#include "lcp_normal64.h"

#include <stdint.h>
#include <string.h>

namespace {

enum { kSide = 64 };

inline bool Ink(const unsigned char* glyph, int bytesPerRow, int x, int y) {
  return (glyph[(size_t)y * bytesPerRow + (x >> 3)] >> (7 - (x & 7))) & 1;
}

bool RowHasInk(const unsigned char* glyph, int bytesPerRow, int width, int y) {
  const unsigned char* row = glyph + (size_t)y * bytesPerRow;
  const int whole = width >> 3;
  for (int i = 0; i < whole; ++i)
    if (row[i]) return true;
  // The bits of the last byte past the width are padding, not ink.
  if (width & 7) return (row[whole] & (0xFF00 >> (width & 7))) != 0;
  return false;
}

bool ColumnHasInk(const unsigned char* glyph, int bytesPerRow, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (Ink(glyph, bytesPerRow, x, y)) return true;
  return false;
}

}  // namespace

int LCP_Normal64(const unsigned char* glyph, unsigned char* out, int width, int height) {
  memset(out, 0, kSide * kSide);
  if (glyph == nullptr || width < 1 || height < 1) return 0;
  const int bytesPerRow = (width + 7) / 8;
  int top = 0;
  while (top < height && !RowHasInk(glyph, bytesPerRow, width, top)) ++top;
  if (top == height) top = 0;
  // The bottom is looked for in the lower half only: ink in the upper half alone keeps the full
  // height below it.
  int bottom = height - 1;
  while (bottom > height / 2 && !RowHasInk(glyph, bytesPerRow, width, bottom)) --bottom;
  if (bottom <= height / 2) bottom = height - 1;
  int left = 0;
  while (left < width && !ColumnHasInk(glyph, bytesPerRow, left, top, bottom)) ++left;
  if (left == width) left = 0;
  int right = width - 1;
  while (right >= 1 && !ColumnHasInk(glyph, bytesPerRow, right, top, bottom)) --right;
  if (right < 1) right = width - 1;
  const int64_t w = right - left + 1, h = bottom - top + 1;
  int sourceColumn[kSide];
  for (int c = 0; c < kSide; ++c) sourceColumn[c] = left + (int)(c * w / kSide);
  for (int r = 1; r <= kSide - 2; ++r) {
    const int y = top + (int)((r - 1) * h / (kSide - 2));
    unsigned char* row = out + r * kSide;
    for (int c = 0; c < kSide; ++c) row[c] = Ink(glyph, bytesPerRow, sourceColumn[c], y) ? 1 : 0;
    if (row[0]) row[1] = 1;
    if (row[kSide - 1]) row[kSide - 2] = 1;
    row[0] = 0;
    row[kSide - 1] = 0;
  }
  return 0;
}
