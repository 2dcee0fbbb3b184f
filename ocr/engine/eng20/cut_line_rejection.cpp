// The last step of the cut-line search: cut lines that would leave a piece without ink, or a sliver
// inside its neighbour, are marked rejected so that the pieces around them stay together.
#include <stdlib.h>

#include "eng20_engine.h"
#include "segment_cut.h"

namespace {

// Takes the ink box of every piece between neighbouring cut lines and sets flag 2 on a line whose
// two sides belong together. CombineLittleSplitLine sweeps the pieces left to right, joining a
// piece to the box grown so far, then sweeps the resulting boxes right to left with a stricter
// overlap test. Pixels are only read.
struct PieceBox {
  int left, top, right, bottom;
  int Width() const { return right - left + 1; }
  // Rows apart, not rows covered: ink on a single row gives 0, so the second sweep adds 1 before
  // comparing with the segment height.
  int Height() const { return bottom - top; }
};

PieceBox Union(const PieceBox& a, const PieceBox& b) {
  return PieceBox{min(a.left, b.left), min(a.top, b.top), max(a.right, b.right), max(a.bottom, b.bottom)};
}

// Ink box of piece k (between line k - 1 and line k); top -1 without ink.
PieceBox InkBoxOfPiece(CSegData* seg, int k, int n, int h) {
  const int last = seg->box.right - seg->box.left;
  // Without ink, left stays at -31072 (100000 cut to 16 bits); the gap to the neighbour is then so
  // large that neither sweep joins an inkless first piece.
  PieceBox b{(int16_t)100000, -1, -1, -1};
  int lo = 0x7FFF, hi = -1;
  for (int r = 0; r < h; ++r) {
    int s = k == 0 ? 0 : GetSplitLine(seg, k - 1)->rightEdge[r];
    int e = k == n ? last : GetSplitLine(seg, k)->leftEdge[r];
    if (s < 0) s = 0;
    if (e > last) e = last;
    if (e >= seg->width) e = seg->width - 1;
    bool ink = false;
    for (int c = s; c <= e; ++c)
      if (seg->pixels[r * seg->width + c]) {
        ink = true;
        lo = min(lo, c);
        hi = max(hi, c);
      }
    if (ink) {
      if (b.top < 0) b.top = r;
      b.bottom = r;
    }
  }
  if (b.top >= 0) {
    b.left = lo;
    b.right = hi;
  }
  return b;
}

}  // namespace

void CombineLittleSplitLine(CSegData* seg) {
  ENG20Array* lines = seg->splitLines;
  if (!lines || lines->nSize == 0) return;
  const int n = lines->nSize, h = seg->box.bottom - seg->box.top + 1;
  PieceBox* merged = (PieceBox*)malloc(sizeof(PieceBox) * (size_t)(n + 1));
  if (!merged) return;
  int q = 0;
  PieceBox cur = InkBoxOfPiece(seg, 0, n, h);
  for (int k = 1; k <= n; ++k) {
    PieceBox P = InkBoxOfPiece(seg, k, n, h);
    CSplitLine* before = GetSplitLine(seg, k - 1);
    if (P.top == -1) {
      before->flags |= 2;
      if (k < n) {
        CSplitLine* after = GetSplitLine(seg, k);
        // The line before is rejected, so the line after takes the overlap of both Y ranges: 5..40
        // and 8..50 become 8..40.
        after->upperY = (int16_t)max(before->upperY, after->upperY);
        after->lowerY = (int16_t)min(before->lowerY, after->lowerY);
      }
      continue;
    }
    int m = min(P.Width(), cur.Width());
    bool merge;
    // For widths 20 and 10 the limit is 6 columns, so cur ending at 30 takes in a P starting at
    // 24, unless P is 30 or more high.
    if (cur.right - P.left >= 3 * m / 5 && P.Height() < 3 * P.Width()) {
      merge = true;
    } else {
      int gap = max(P.left - cur.left, P.Width());
      merge = !(3 * gap / 2 >= cur.right - P.right);
    }
    if (merge && (before->flags & 0x8000)) merge = false;
    if (merge) {
      before->flags |= 2;
      cur = Union(cur, P);
    } else {
      merged[q++] = cur;
      cur = P;
    }
  }
  merged[q++] = cur;

  PieceBox next = merged[q - 1];
  // j walks down the lines in step with i and skips rejected ones, so that line j is the one
  // separating merged[i] from its right neighbour.
  int j = n - 1;
  for (int i = q - 2; i >= 0; --i) {
    while (j >= 0 && (GetSplitLine(seg, j)->flags & 2)) --j;
    if (j < 0) break;
    const PieceBox& P = merged[i];
    int m = min(next.Width(), P.Width());
    int nextH = next.Height(), nextW = next.Width();
    bool merge;
    if (P.right - next.left >= 3 * m / 5 && nextH < 3 * nextW && (nextH <= 2 * nextW || nextH + 1 < 4 * h / 5)) {
      merge = true;
    } else {
      int gap = max(next.left - P.left, nextW);
      merge = 3 * gap / 2 < P.right - next.right;
    }
    CSplitLine* line = GetSplitLine(seg, j);
    if (merge && (line->flags & 0x8000)) merge = false;
    if (merge) {
      line->flags |= 2;
      next = Union(P, next);
    } else {
      next = P;
    }
    --j;
  }
  free(merged);
}
