// Clearing single-pixel specks from a binarised page before it is laid out and read.
#include "specks.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

int Doc_ClearSpecks(uint8_t* page, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const size_t rowBytes = ((size_t)width + 7) / 8;
  // The three rows around the one cleared, as they were before any clearing, with a zero byte on
  // either side so that the neighbours across byte edges need no tests.
  uint8_t* rows = (uint8_t*)calloc(3 * (rowBytes + 2), 1);
  if (!rows) return -1;
  uint8_t* prev = rows + 1;
  uint8_t* cur = prev + rowBytes + 2;
  uint8_t* next = cur + rowBytes + 2;
  memcpy(cur, page, rowBytes);
  for (int y = 0; y < height; ++y) {
    if (y + 1 < height) memcpy(next, page + (size_t)(y + 1) * rowBytes, rowBytes);
    else memset(next, 0, rowBytes);
    uint8_t* out = page + (size_t)y * rowBytes;
    // A signed index: the bytes at -1 are the zero bytes in front of each row.
    for (ptrdiff_t j = 0; j < (ptrdiff_t)rowBytes; ++j) {
      if (!cur[j]) continue;
      const unsigned around = (unsigned)prev[j] | cur[j] | next[j];
      const unsigned before = (unsigned)prev[j - 1] | cur[j - 1] | next[j - 1];
      const unsigned after = (unsigned)prev[j + 1] | cur[j + 1] | next[j + 1];
      // Ink beside each pixel: above or below it, or in the columns to its left and right.
      const unsigned beside = ((unsigned)prev[j] | next[j]) | ((around << 1) & 0xFF) | (after >> 7) |
                              (around >> 1) | ((before << 7) & 0xFF);
      out[j] = (uint8_t)(cur[j] & beside);
    }
    uint8_t* t = prev;
    prev = cur;
    cur = next;
    next = t;
  }
  free(rows);
  return 0;
}
