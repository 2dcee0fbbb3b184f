// The piece of a segment between two of its cut lines as a segment of its own, and the test for the
// straight right side of the letter a.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "segment_cut.h"

// An index outside the cut lines stands for the segment's own edge, so -1 and n give the whole
// segment. The result belongs to the caller; null means no memory or nothing between the cuts.
CSegData* SplitToChar(CSegData* seg, unsigned char* buffer, int from, int to, TGlobalData* g, int) {
  const int n = seg->splitLines ? seg->splitLines->nSize : 0;
  const int sl = seg->box.left, sw = seg->box.right - seg->box.left;
  CSplitLine* a = from >= 0 && from < n ? GetSplitLine(seg, from) : nullptr;
  CSplitLine* b = to >= 0 && to < n ? GetSplitLine(seg, to) : nullptr;
  // With the segment at column 100, rightPartLeft 12 and leftPartRight 30 give the box 112 .. 130,
  // 19 columns wide.
  int left = a ? sl + a->rightPartLeft : sl;
  int right = b ? sl + b->leftPartRight : seg->box.right;
  CSegData* piece = (CSegData*)malloc(sizeof(CSegData));
  if (!piece) return nullptr;
  CSegDataInit(piece);
  if (right < left) {
    DeleteCSegData(piece);
    return nullptr;
  }
  piece->box = tagENG20RECT{(int16_t)left, seg->box.top, (int16_t)right, seg->box.bottom};
  piece->width = (int16_t)(right - left + 1);
  const int h = seg->box.bottom - seg->box.top + 1;
  if (!AllocMem(piece, buffer) || !piece->pixels) {
    DeleteCSegData(piece);
    return nullptr;
  }
  // Clearing comes first because the row copy leaves the pixels beyond a slanted cut untouched.
  memset(piece->pixels, 0, (size_t)h * (size_t)piece->width);
  bool copied = false;
  for (int r = 0; r < h; ++r) {
    int s = a ? a->rightEdge[r] : 0;
    int e = b ? b->leftEdge[r] : sw;
    if (s < 0) s = 0;
    if (e > sw) e = sw;
    // Where the cuts meet or cross, the row has no pixels of this piece and stays blank.
    if (e < s) continue;
    copied = true;
    for (int c = s; c <= e; ++c) {
      // Both cuts count from the segment's left, so column 12 in the example lands in piece column
      // 0.
      int dx = c - (left - sl);
      if (dx >= 0 && dx < piece->width) piece->pixels[r * piece->width + dx] = seg->pixels[r * seg->width + c];
    }
  }
  if (!copied) {
    DeleteCSegData(piece);
    return nullptr;
  }
  int ih = GetRealHeight(piece);
  // A piece at least twice as wide as its ink is high, and not small for the word, is marked with
  // measure 1.
  if (g && ih >= 9 && (g->wordBottom - g->wordTop) < 3 * ih &&
      (piece->box.right - piece->box.left) >= 2 * (piece->inkBottom - piece->inkTop + 1))
    piece->measure = 1;
  return piece;
}

// Judges how far the right side recedes above and below the middle row, and returns 1 when it is
// nearly straight.
int Is_a(CSegData* seg) {
  const int h = GetRealHeight(seg);
  if (h < 6) return 0;
  const int w = seg->box.right - seg->box.left + 1;
  int* gap = (int*)malloc(sizeof(int) * (size_t)h);
  if (!gap) return 0;
  for (int i = 0; i < h; ++i) {
    const uint8_t* row = seg->pixels + (seg->inkTop + i) * seg->width;
    int c = -1;
    for (int x = 0; x < w && x < seg->width; ++x)
      if (row[x]) c = x;
    // Blank columns to the right of the last ink; a row without ink counts as the full width.
    gap[i] = c < 0 ? w : w - 1 - c;
  }
  const int m = h / 2;
  int up = 0, down = 0;
  // Each step adds just its sign, so a jump of five columns weighs as much as one. The first and
  // last ink rows are left out of both walks.
  for (int i = m; i >= 2; --i) up += gap[i - 1] > gap[i] ? 1 : (gap[i - 1] < gap[i] ? -1 : 0);
  for (int i = m; i <= h - 3; ++i) down += gap[i + 1] > gap[i] ? 1 : (gap[i + 1] < gap[i] ? -1 : 0);
  free(gap);
  int v = up > down ? up : down;
  if (up + down > v) v = up + down;
  // The tolerance grows with the height: 10 rows allow a v of 1, and 2 fails since 5 * 2 >= 10. At
  // 20 rows 2 passes, while 3 needs at least 22 rows.
  if (5 * v >= h) return 0;
  if (v < 2) return 1;
  if (h < 19) return 0;
  if (v == 2) return 1;
  return h >= 22 ? 1 : 0;
}
