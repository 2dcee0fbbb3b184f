// Enlarging low-resolution pages for the layout, whose sizes are those of print at 300 dpi.
#include "page_scale.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "components.h"

namespace {

// The smallest character height the layout's font measure counts at 300 dpi (300 x 0.06).
const int kLeastLayoutHeight = 18;
// Heights under this are specks and rule pieces, not characters; 150 is the font measure's limit.
const int kLeastCharHeight = 6, kHeights = 150;
// Chinese characters of 10-point print are about 40 pixels high at 300 dpi, 27 at 200.
const int kLeastChineseHeight = 30;
// The sides of A4 at 200 dpi, with some room.
const int kSmallPageLong = 2400, kSmallPageShort = 1700;
// Fewer characters than this say nothing sure of the page's resolution.
const int kLeastCount = 50;

}  // namespace

int Doc_TextHeight(const uint8_t* page, int width, int height, int* textHeight) {
  *textHeight = 0;
  DocCNCRec rec;
  CNCRecInit(&rec);
  if (!CNCRec_CreateNCRec(&rec, page, width, height) || !CNCRec_RecNameCard(&rec)) {
    CNCRecFree(&rec);
    return -1;
  }
  // The five consecutive heights that hold the most components, as the layout's font measure takes
  // them, but from the smallest character on.
  int64_t hist[kHeights] = {0};
  int counted = 0;
  for (int i = 0; i < rec.count; ++i) {
    const DocBlockIndex& c = rec.comps[i];
    const int h = c.bottom - c.top + 1, w = c.right - c.left + 1;
    // Dots (leaders, full stops, speckle) are not characters: a blot at least half as wide as high
    // that fills more than 70 % of its box.
    const bool dot = 2 * w >= h && 10 * c.area > 7 * (int64_t)w * h;
    if (h >= kLeastCharHeight && h < kHeights && w >= 2 && w < 3 * h && !dot) {
      ++hist[h];
      ++counted;
    }
  }
  CNCRecFree(&rec);
  if (counted < kLeastCount) return 0;
  int64_t window = 0, best = -1;
  for (int k = kLeastCharHeight; k < kHeights; ++k) {
    window += hist[k] - (k - 5 >= kLeastCharHeight ? hist[k - 5] : 0);
    if (k >= kLeastCharHeight + 4 && window > best) {
      best = window;
      *textHeight = k;
    }
  }
  return 0;
}

int Doc_PageScale(const uint8_t* page, int width, int height, int* scale) {
  *scale = 1;
  int top = 0;
  if (Doc_TextHeight(page, width, height, &top) != 0) return -1;
  if (top == 0) return 0;
  // Chinese characters are about twice the height of the Latin letters that decide the measure, so
  // on a page no larger than A4 at 200 dpi characters of under 30 pixels are print of 200 dpi or less.
  const bool smallPage = std::max(width, height) <= kSmallPageLong && std::min(width, height) <= kSmallPageShort;
  if (top < kLeastLayoutHeight || (smallPage && top < kLeastChineseHeight)) *scale = 2;
  return 0;
}

uint8_t* Doc_DoublePage(const uint8_t* page, int width, int height) {
  const size_t inBytes = ((size_t)width + 7) / 8, outBytes = ((size_t)width * 2 + 7) / 8;
  uint8_t* out = (uint8_t*)calloc(outBytes * (size_t)height * 2, 1);
  if (!out) return nullptr;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = page + (size_t)y * inBytes;
    uint8_t* row = out + (size_t)y * 2 * outBytes;
    for (int x = 0; x < width; ++x)
      if ((in[x >> 3] >> (7 - (x & 7))) & 1) {
        const int X = 2 * x;
        row[X >> 3] |= (uint8_t)(0xC0 >> (X & 7));  // X is even, so both pixels share a byte
      }
    memcpy(row + outBytes, row, outBytes);
  }
  return out;
}

void Doc_HalvePage(const uint8_t* doubled, uint8_t* page, int width, int height) {
  const size_t outBytes = ((size_t)width + 7) / 8, inBytes = ((size_t)width * 2 + 7) / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = doubled + (size_t)y * 2 * inBytes;
    uint8_t* row = page + (size_t)y * outBytes;
    memset(row, 0, outBytes);
    for (int x = 0; x < width; ++x)
      if ((in[(2 * x) >> 3] >> (7 - ((2 * x) & 7))) & 1) row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
  }
}

uint8_t* Doc_ReducePage(const uint8_t* page, int width, int height, int factor, int* outWidth, int* outHeight) {
  const int w = (width + factor - 1) / factor, h = (height + factor - 1) / factor;
  const size_t inBytes = ((size_t)width + 7) / 8, outBytes = ((size_t)w + 7) / 8;
  uint8_t* out = (uint8_t*)calloc(outBytes * (size_t)h, 1);
  if (!out) return nullptr;
  int* ink = (int*)calloc((size_t)w, sizeof(int));
  if (!ink) {
    free(out);
    return nullptr;
  }
  for (int Y = 0; Y < h; ++Y) {
    memset(ink, 0, sizeof(int) * (size_t)w);
    const int y0 = Y * factor, y1 = std::min(height, y0 + factor);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* row = page + (size_t)y * inBytes;
      for (size_t b = 0; b < inBytes; ++b) {
        if (!row[b]) continue;
        for (int bit = 0; bit < 8; ++bit)
          if ((row[b] >> (7 - bit)) & 1) {
            const int x = (int)(b * 8) + bit;
            if (x < width) ++ink[x / factor];
          }
      }
    }
    uint8_t* row = out + (size_t)Y * outBytes;
    for (int X = 0; X < w; ++X) {
      const int cells = (std::min(width, (X + 1) * factor) - X * factor) * (y1 - y0);
      if (2 * ink[X] >= cells) row[X >> 3] |= (uint8_t)(0x80 >> (X & 7));
    }
  }
  free(ink);
  *outWidth = w;
  *outHeight = h;
  return out;
}
