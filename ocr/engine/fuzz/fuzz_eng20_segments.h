// Characteristic points of a fuzzed segment blob as its component would give them, shared by the fuzz
// targets of the Western engine's cutting.
#ifndef FUZZ_ENG20_SEGMENTS_H
#define FUZZ_ENG20_SEGMENTS_H

#include "segdata.h"

// The first and last ink column, each at its first and last ink row; nothing for a blob without ink.
inline void InkPoints(CSegData* seg, int w, int h) {
  int left = w, right = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (seg->pixels[y * w + x]) {
        left = x < left ? x : left;
        right = x > right ? x : right;
      }
  if (right < 0) return;
  int lt = h, lb = -1, rt = h, rb = -1;
  for (int y = 0; y < h; ++y) {
    if (seg->pixels[y * w + left]) lt = y < lt ? y : lt, lb = y;
    if (seg->pixels[y * w + right]) rt = y < rt ? y : rt, rb = y;
  }
  seg->charPoint[0] = {(int16_t)left, (int16_t)lt};
  seg->charPoint[2] = {(int16_t)right, (int16_t)rt};
  seg->charPoint[4] = {(int16_t)left, (int16_t)lb};
  seg->charPoint[6] = {(int16_t)right, (int16_t)rb};
}

#endif
