// Underline and form-line removal: the thickness of a thin rule under a run is found from the column
// contour heights, and strokes of that thickness at the foot of the text are erased column by column.
#include <stddef.h>

#include "exnewcut.h"

namespace {

const int kReach = 64;  // columns erased to each side of a thin column

bool HasInk(const __pGlobal_var* w, int x) {
  if (x < 0 || x >= w->nStride || x >= CN_LINE_COLUMNS) return false;
  return w->sColInk[x] > 0;
}

// Clears column c upward from its last ink row, at most thickness + 1 pixels, up to the first paper.
void ClearFoot(__pGlobal_var* w, int c, int thickness) {
  const int last = w->sColLast[c];
  if (last < 0 || last >= w->nImageHeight) return;
  const int stop = last - thickness > 0 ? last - thickness : 0;
  for (int y = last; y >= stop; --y) {
    uint8_t& p = w->pLineImage[(size_t)y * w->nStride + c];
    if (!p) break;
    p = 0;
  }
  w->sColMark[c] = 1;
}

}  // namespace

int FindFormLineEx(int x0, int x1, int limit, int height, __pGlobal_var* w) {
  if (x0 < 0) x0 = 0;
  if (x1 > CN_LINE_COLUMNS) x1 = CN_LINE_COLUMNS;
  if (x1 > w->nStride) x1 = w->nStride;
  if (x0 >= x1) return 1;
  int counts[10] = {0};
  for (int x = x0; x < x1; ++x)
    if (w->sColContour[x] >= 0 && w->sColContour[x] < 10) ++counts[w->sColContour[x]];
  int t = 0, most = 5;
  for (int h = 1; h <= 9; ++h)
    if (counts[h] > most) {
      most = counts[h];
      t = h;
    }
  if (t == 0 || most < 8) return 1;
  const int thickness = t + 1;
  const int near = (w->nWindowBottom - w->nWindowTop + 1) / 4;
  for (int x = x0; x < x1; ++x) {
    const int d = w->sColLast[x] - w->nWindowBottom;
    if (w->sColContour[x] > thickness || (d < 0 ? -d : d) > near) continue;
    w->sColContour[x] = 0;
    ClearFormLine(x, limit, height, thickness, w);
    w->sColInk[x] = 0;
  }
  return 1;
}

int ClearFormLine(int x, int limit, int, int thickness, __pGlobal_var* w) {
  if (x < 0 || x >= w->nStride || x >= CN_LINE_COLUMNS) return 1;
  if (limit > w->nStride) limit = w->nStride;
  if (limit > CN_LINE_COLUMNS) limit = CN_LINE_COLUMNS;
  const int b = w->sColLast[x];
  auto near = [&](int c) { const int d = w->sColLast[c] - b; return d >= -2 && d <= 2; };
  if (HasInk(w, x + 1)) {
    const int end = x + kReach < limit - 1 ? x + kReach : limit - 1;
    for (int c = x + 1; c <= end && HasInk(w, c + 1); ++c)
      if (near(c) && !w->sColMark[c]) ClearFoot(w, c, thickness);
  }
  if (HasInk(w, x)) {
    const int end = x - kReach > 0 ? x - kReach : 0;
    for (int c = x; c >= end && HasInk(w, c - 1); --c)
      if (near(c) && !w->sColMark[c]) ClearFoot(w, c, thickness);
  }
  return 1;
}

int ClearBitDownUp(int x, int y, int top, int, __pGlobal_var* w) {
  if (x < 0 || x >= w->nStride || x >= CN_LINE_COLUMNS) return 1;
  const int stop = top > 0 ? top : 0;
  for (int r = y < w->nImageHeight ? y : w->nImageHeight - 1; r >= stop; --r) {
    uint8_t& p = w->pLineImage[(size_t)r * w->nStride + x];
    if (!p) break;
    p = 0;
  }
  w->sColMark[x] = 1;
  return 1;
}
