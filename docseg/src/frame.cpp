// Page frame: the rectangle inside which a map's content lies, found by scanning rows and columns
// from each edge inwards until content begins and backing off to the last blank line before it.
#include <stddef.h>

#include "Doc.h"
#include "bittables.h"

namespace {

// Outside-in scan of count lines of length len; count(i) is the ink of the i-th line visited. The
// scan stops at a dense line or at the line that completes n lit ones in a row, and answers the
// visit index of the nearest blank line before the stop, or -1 when there is none or no stop.
// Remembering the last blank line as the scan goes gives the back-off without a profile, whatever
// the map's size.
template <class Count>
int ScanSide(int count, long long len, int n, Count lineInk) {
  int run = 0, lastBlank = -1;
  for (int i = 0; i < count; i++) {
    const long long c = lineInk(i);
    const bool dense = 4 * c > len;
    const bool lit = 150 * c > len;
    run = lit ? run + 1 : 0;
    if (dense || (lit && run >= n)) return lastBlank;
    if (c == 0) lastBlank = i;
  }
  return -1;
}

}  // namespace

int Doc::GetFrame(MAPINFO& map, int n) {
  if (map.nBitsSize == 0 || !map.pBits) return DOCSEG_TOO_LARGE;
  const int w = map.nWidth, h = map.nHeight, lb = map.nLineBytes;
  // A descriptor whose bits do not cover its rows is not read.
  if (w < 0 || h < 0 || lb < (w + 7) / 8 || (long long)h * lb > map.nBitsSize) return DOCSEG_TOO_LARGE;
  const uint8_t* bits = map.pBits;
  auto rowInk = [&](int y) {
    long long c = 0;
    const uint8_t* p = bits + (size_t)y * lb;
    for (int i = 0; i < lb; i++) c += tab256[p[i]];
    return c;
  };
  auto colInk = [&](int x) {
    long long c = 0;
    const uint8_t* p = bits + (x >> 3);
    const int bit = x & 7;
    for (int y = 0; y < h; y++, p += lb) c += BitTab[*p][bit];
    return c;
  };

  int top = ScanSide(h, w, n, [&](int i) { return rowInk(i); });
  map.nTop = top < 0 ? 0 : top;
  int bottom = ScanSide(h, w, n, [&](int i) { return rowInk(h - 1 - i); });
  map.nBottom = bottom < 0 ? h - 1 : h - 1 - bottom;
  int left = ScanSide(w, h, n, [&](int i) { return colInk(i); });
  map.nLeft = left < 0 ? 0 : left;
  int right = ScanSide(w, h, n, [&](int i) { return colInk(w - 1 - i); });
  map.nRight = right < 0 ? w - 1 : w - 1 - right;
  return map.nLeft <= map.nRight && map.nTop <= map.nBottom ? DOCSEG_OK : DOCSEG_TOO_LARGE;
}
