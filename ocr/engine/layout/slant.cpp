// Nearest-pixel rotation of a packed page through a centred canvas, 16 output pixels per run.
#include "slant.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

// Turns a 1-bit page by the angle whose cosine and sine come from c and negSlope. The source is
// copied into the middle of a larger blank square, then each output row is traced back through
// that square in runs of 16 pixels. Rows are built in a work buffer and reach dst only at the end,
// so every early return leaves dst blank.
int SlantPntImage(const uint8_t* src, int srcW, int srcH, uint8_t* dst, int dstW, int dstH, int c, int negSlope) {
  const size_t dstRb = ((size_t)dstW + 7) / 8;
  memset(dst, 0, dstRb * (size_t)dstH);
  if (!src) return 1;
  const int s = -negSlope;
  const double hyp = sqrt((double)c * c + (double)s * s);
  // Only c and negSlope both zero give no direction to turn to.
  if (hyp <= 0) return 1;
  // Magnitude only; the sign of s picks the branches below. With c = 100 and negSlope = -5, sinF
  // is 51 and cosF 1023.
  const int64_t sinF = (int64_t)(fabs((double)s) / hyp * 1024 + 0.5);
  const int64_t cosF = (int64_t)((double)c / hyp * 1024 + 0.5);
  const int64_t S = std::max(dstW, dstH) + 64;
  const size_t canvasRb = ((size_t)S + 7) / 8;
  uint8_t* work = (uint8_t*)calloc(dstRb * (size_t)dstH + (size_t)dstH, 1);
  uint8_t* canvas = (uint8_t*)calloc(canvasRb * (size_t)S, 1);
  if (!work || !canvas) {
    free(work);
    free(canvas);
    return 1;
  }
  const int64_t offX = (S - srcW) >> 1, offY = (S - srcH) >> 1;
  const size_t srcRb = ((size_t)srcW + 7) / 8;
  for (int y = 0; y < srcH; ++y) {
    if (offY + y < 0 || offY + y >= S) continue;
    size_t n = std::min(srcRb, canvasRb - (size_t)(offX / 8));
    memcpy(canvas + (size_t)(offY + y) * canvasRb + (size_t)(offX / 8), src + (size_t)y * srcRb, n);
  }
  int64_t r[16], cc[16];
  for (int k = 0; k < 16; ++k) {
    // Adding 512 rounds to the nearest pixel: with sinF = 51 the row offset is 0 up to k = 10 and
    // 1 from k = 11.
    r[k] = (512 + k * sinF) >> 10;
    cc[k] = (512 + k * cosF) >> 10;
  }
  const int64_t rmax = r[15];
  const int64_t halfW = dstW >> 1, halfH = dstH >> 1, mid = S >> 1;
  const int runs = ((dstW - 1) >> 4) + 1;
  // Samples outside the canvas read as paper, since a run may cross its edge.
  auto canvasBit = [&](int64_t x, int64_t y) -> int {
    if (x < 0 || y < 0 || x >= S || y >= S) return 0;
    return (canvas[(size_t)y * canvasRb + (size_t)(x / 8)] >> (7 - x % 8)) & 1;
  };
  for (int y = 0; y < dstH; ++y) {
    int64_t U, V;
    // U and V are the row's left end relative to the centre, scaled by 1024.
    if (s >= 0) {
      U = -halfW * cosF + halfH * sinF + 512 - y * sinF;
      V = -halfW * sinF - halfH * cosF + 512 + y * cosF;
    } else {
      U = -halfW * cosF - halfH * sinF + y * sinF;
      V = halfW * sinF - halfH * cosF + y * cosF;
    }
    uint8_t* row = work + (size_t)y * dstRb;
    for (int b = 0; b < runs; ++b) {
      // Computed afresh from U, so rounding does not build up from run to run.
      const int64_t u = ((U + 16 * b * cosF) >> 10) + mid;
      const int64_t v = (s >= 0 ? (V + 16 * b * sinF) >> 10 : (V - 16 * b * sinF) >> 10) + mid;
      if (!(v > offY - rmax && u >= offX - 32 && u < S - offX && v < S - offY)) continue;
      unsigned bits = 0;
      for (int k = 0; k < 16; ++k) bits |= (unsigned)canvasBit(u + cc[k], s >= 0 ? v + r[k] : v - r[k]) << (15 - k);
      if ((size_t)(2 * b) < dstRb) row[2 * b] = (uint8_t)(bits >> 8);
      // The last run may pass the row's end: at dstW = 20 a row has 3 bytes, and the second run's
      // low byte is dropped.
      if ((size_t)(2 * b + 1) < dstRb) row[2 * b + 1] = (uint8_t)bits;
    }
  }
  // Pixels past the width in a row's last byte are paper.
  if (dstW % 8)
    for (int y = 0; y < dstH; ++y) work[(size_t)y * dstRb + dstRb - 1] &= (uint8_t)(0xFF << (8 - dstW % 8));
  memcpy(dst, work, dstRb * (size_t)dstH);
  free(work);
  free(canvas);
  return 0;
}
