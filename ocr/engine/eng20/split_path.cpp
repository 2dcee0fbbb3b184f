// The path of a cut: from the upper to the lower end point it becomes a left and a right edge in every
// row of the segment, with the statistics of the ink it runs through; the rows above and below the
// cut are closed off along the outlines.
#include <stdlib.h>

#include <algorithm>

#include "eng20_engine.h"
#include "segment_cut.h"

namespace {

struct PathImage {
  const CSegData* seg;
  int w, h;
  bool Ink(int x, int y) const { return x >= 0 && x < w && seg->pixels[y * seg->width + x] != 0; }
  bool Full(int x, int y) const { return x >= 0 && x < w && seg->pixels[y * seg->width + x] == 255; }
  int InkLeftOf(int x, int y) const {  // nearest ink at or left of x, 0 when none
    while (x > 0 && !Ink(x, y)) --x;
    return x < 0 ? 0 : x;
  }
  int InkRightOf(int x, int y) const {  // nearest ink at or right of x, w - 1 when none
    while (x < w - 1 && !Ink(x, y)) ++x;
    return x > w - 1 ? w - 1 : x;
  }
};

// The shift of a three-column window off background, shared by the long and the one-row cuts.
void ShiftWindow(const PathImage& im, int r, int16_t& left, int16_t& right) {
  if (left > 0 && !im.Ink(left - 1, r)) {
    --left;
    --right;
    if (!im.Ink(left, r)) left = (int16_t)im.InkLeftOf(left, r);
  } else if (right < im.w - 1 && !im.Ink(right + 1, r)) {
    ++left;
    ++right;
    if (!im.Ink(right, r)) right = (int16_t)im.InkRightOf(right, r);
  }
}

bool IsSet(int v) { return v != -2; }

int32_t PackPoint(const CContourPoint& p) {
  return (int32_t)((uint32_t)(uint16_t)p.x | (uint32_t)(uint16_t)p.y << 16);
}

bool SameOutline(const ENG20PathOutline& known, const CContourPointArray* o) {
  if (known.count != o->count) return false;
  int differ = 0;
  for (int i = 0; i < o->count; ++i) differ |= known.xy[i] ^ PackPoint(o->points[i]);
  return differ == 0;
}

// Groups an outline's points by row; false when it does not fit the index (its walks are taken).
bool IndexOutline(const CContourPointArray* o, int rows, ENG20PathOutline* out) {
  if (o->count > ENG20_PATH_POINTS) return false;
  int16_t* start = out->rowStart;
  for (int r = 0; r <= rows; ++r) start[r] = 0;
  for (int i = 0; i < o->count; ++i) {
    const int y = o->points[i].y;
    if (y < 0 || y >= rows) return false;
    ++start[y + 1];
  }
  for (int r = 0; r < rows; ++r) start[r + 1] = (int16_t)(start[r + 1] + start[r]);
  int16_t next[ENG20_PATH_ROWS];
  for (int r = 0; r < rows; ++r) next[r] = start[r];
  for (int i = 0; i < o->count; ++i) {
    const CContourPoint& p = o->points[i];
    const int at = next[p.y]++;
    out->index[at] = (int16_t)i;
    out->xRising[at] = p.x;
    out->xy[i] = PackPoint(p);
  }
  for (int r = 0; r < rows; ++r) {
    const int a = start[r], b = start[r + 1];
    for (int k = a; k < b; ++k)
      out->prefixMax[k] = k > a ? max(out->prefixMax[k - 1], out->xRising[k]) : out->xRising[k];
    for (int k = b - 1; k >= a; --k)
      out->suffixMin[k] = k < b - 1 ? min(out->suffixMin[k + 1], out->xRising[k]) : out->xRising[k];
    std::sort(out->xRising + a, out->xRising + b);
  }
  out->count = o->count;
  return true;
}

// The outlines of this segment grouped by row, or null: built on the second cut closed off on the
// same outlines, so that a segment cut once pays no more than its walks.
const ENG20PathIndex* OutlinesByRow(TGlobalData* g, const CContourPointArray* upper, const CContourPointArray* lower,
                                    int rows) {
  ENG20PathIndex& index = g->pathIndex;
  if (rows <= 0 || rows > ENG20_PATH_ROWS || upper->count > ENG20_PATH_POINTS || lower->count > ENG20_PATH_POINTS) {
    index.rows = 0;
    return nullptr;
  }
  if (index.rows == rows && SameOutline(index.upper, upper) && SameOutline(index.lower, lower)) {
    if (index.grouped) return &index;
    index.grouped = IndexOutline(upper, rows, &index.upper) && IndexOutline(lower, rows, &index.lower);
    if (!index.grouped) index.rows = 0;
    return index.grouped ? &index : nullptr;
  }
  // A first cut on these outlines: they are only remembered.
  index.rows = rows;
  index.grouped = 0;
  index.upper.count = upper->count;
  index.lower.count = lower->count;
  for (int i = 0; i < upper->count; ++i) index.upper.xy[i] = PackPoint(upper->points[i]);
  for (int i = 0; i < lower->count; ++i) index.lower.xy[i] = PackPoint(lower->points[i]);
  return nullptr;
}

// Smallest x among a row's points whose index is above k (none when there is none).
int SmallestXAfter(const ENG20PathOutline& o, int row, int k, int none) {
  int lo = o.rowStart[row], hi = o.rowStart[row + 1];
  const int end = hi;
  while (lo < hi) {
    const int m = (lo + hi) / 2;
    if (o.index[m] > k) hi = m;
    else lo = m + 1;
  }
  return lo < end ? o.suffixMin[lo] : none;
}

// Largest x among a row's points whose index is below k (none when there is none).
int LargestXBefore(const ENG20PathOutline& o, int row, int k, int none) {
  const int begin = o.rowStart[row];
  int lo = begin, hi = o.rowStart[row + 1];
  while (lo < hi) {
    const int m = (lo + hi) / 2;
    if (o.index[m] >= k) hi = m;
    else lo = m + 1;
  }
  return lo > begin ? o.prefixMax[lo - 1] : none;
}

bool RowHoldsX(const ENG20PathOutline& o, int row, int x) {
  return std::binary_search(o.xRising + o.rowStart[row], o.xRising + o.rowStart[row + 1], (int16_t)x);
}

}  // namespace

int SearchSplitPath(CSegData* seg, CSplitLine& line, int scale, TGlobalData* g, int check) {
  if (check && !CheckSplitLine(seg, line, g)) return 0;
  if (line.flags & 2) return 0;
  const CContourPointArray* upper = seg->upperContour;
  const CContourPointArray* lower = seg->lowerContour;
  if (!upper || !lower || line.upperIndex < 0 || line.upperIndex >= upper->count || line.lowerIndex < 0 ||
      line.lowerIndex >= lower->count)
    return 0;
  const PathImage im{seg, seg->box.right - seg->box.left + 1, seg->box.bottom - seg->box.top + 1};
  const int w = im.w, h = im.h;
  const CContourPoint U = upper->points[line.upperIndex], L = lower->points[line.lowerIndex];
  const ENG20PathIndex* byRow = OutlinesByRow(g, upper, lower, h);
  if (g->thirdRoundMode == 0 && (U.x < 3 || U.x >= w - 3 || L.x < 3 || L.x >= w - 3)) return 0;
  int16_t* left = line.leftEdge;
  int16_t* right = line.rightEdge;
  const int dy = L.y - U.y;
  const bool vertical = U.x == L.x;
  const bool oneRow = !vertical && dy < 5 && U.y >= L.y;
  int firstRow = U.y, lastRow = L.y;
  if (oneRow) firstRow = lastRow = L.y;

  // Edges of the cut rows and whether each is an ink row of its way.
  auto cutX = [&](int r) { return (U.x * dy + (L.x - U.x) * (r - U.y)) / dy; };
  auto inkRow = [&](int r) {
    if (vertical) return left[r] + 1 == right[r] && right[r] < w && im.Ink(left[r], r) && im.Ink(right[r], r);
    if (dy >= 5) return left[r] + 2 == right[r] && right[r] < w && im.Ink(left[r], r) && im.Ink(right[r], r);
    return left[r] == right[r] && im.Ink(left[r], r);
  };
  if (vertical) {
    const int16_t OPEN = -32768;
    for (int r = U.y; r <= L.y; ++r) {
      if (U.x > 0 && !im.Ink(U.x - 1, r)) {
        left[r] = (int16_t)(U.x - 1);
        right[r] = (int16_t)U.x;
      } else {
        left[r] = (int16_t)U.x;
        right[r] = OPEN;
      }
    }
    if (byRow) {
      for (int r = U.y; r <= L.y; ++r)
        for (const ENG20PathOutline* o : {&byRow->lower, &byRow->upper})
          if (RowHoldsX(*o, r, left[r]) || RowHoldsX(*o, r, left[r] + 1)) right[r] = (int16_t)(left[r] + 1);
    } else {
      const CContourPointArray* outlines[2] = {lower, upper};
      for (const CContourPointArray* o : outlines)
        for (int i = 0; i < o->count; ++i) {
          const CContourPoint& p = o->points[i];
          if (p.y < U.y || p.y > L.y) continue;
          if (p.x == left[p.y] || p.x == left[p.y] + 1) right[p.y] = (int16_t)(left[p.y] + 1);
        }
    }
    int pl = U.x, pr = U.x + 1;
    for (int r = U.y; r <= L.y; ++r) {
      if (right[r] == OPEN) {
        int l = pl, rt = pr;
        if (im.Ink(l, r)) {
          while (l < w - 1 && im.Full(l + 1, r)) ++l;
        } else {
          l = im.InkLeftOf(l, r);
        }
        if (im.Ink(rt, r)) {
          if (im.Full(rt - 1, r))
            while (rt > 0 && im.Full(rt - 1, r)) --rt;
        } else {
          rt = im.InkRightOf(rt, r);
        }
        if (l >= rt) {
          l = U.x;
          rt = U.x + 1;
        }
        left[r] = (int16_t)l;
        right[r] = (int16_t)rt;
      }
      pl = left[r];
      pr = right[r];
    }
  } else if (dy >= 5) {
    for (int r = U.y; r <= L.y; ++r) {
      int x = cutX(r);
      left[r] = (int16_t)(x - 1 > 0 ? x - 1 : 0);
      right[r] = (int16_t)(left[r] + 2);
      ShiftWindow(im, r, left[r], right[r]);
    }
  } else if (oneRow) {
    left[L.y] = L.x;
    right[L.y] = (int16_t)(L.x + 1);
    ShiftWindow(im, L.y, left[L.y], right[L.y]);
    if (left[L.y] + 1 == right[L.y] && im.Ink(left[L.y], L.y) && im.Ink(right[L.y], L.y)) {
      ++line.pathCount;
      ++line.pathMax;
    }
    line.pathValue = 0;
  } else {
    for (int r = U.y; r <= L.y; ++r) {
      int x = cutX(r);
      left[r] = right[r] = (int16_t)x;
      if (x > 0 && !im.Ink(x - 1, r))
        left[r] = (int16_t)im.InkLeftOf(x - 1, r);
      else if (x < w - 1 && !im.Ink(x + 1, r))
        right[r] = (int16_t)im.InkRightOf(x + 1, r);
    }
  }

  if (!oneRow) {
    int run = 0, breaks = 0;
    bool prevInk = false;
    for (int r = U.y; r <= L.y; ++r) {
      bool ink = inkRow(r);
      if (ink) {
        ++line.pathCount;
        if (r != U.y && !prevInk && run > line.pathMax) {
          line.pathMax = (int16_t)run;
          run = 0;
        }
        ++run;
      }
      if (r > U.y && prevInk) {
        int span = right[r] - left[r], inkSpan = vertical ? 1 : (dy >= 5 ? 2 : 0);
        bool one = im.Ink(left[r], r) != (right[r] < w && im.Ink(right[r], r));
        if (span > inkSpan || one) ++breaks;
      }
      prevInk = ink;
    }
    if (vertical && inkRow(L.y)) ++breaks;
    if (run > line.pathMax) line.pathMax = (int16_t)run;
    line.pathValue = (int16_t)(vertical && U.y == L.y ? 1 : breaks);
  }

  // The rows above and below the cut, closed along the outlines.
  for (int r = 0; r < h; ++r)
    if (r < firstRow || r > lastRow) {
      left[r] = -1;
      right[r] = (int16_t)w;
    }
  auto outside = [&](int r) { return r < firstRow || r > lastRow; };
  auto onPath = [&](const CContourPoint& p) { return p.x == left[p.y] || p.x == right[p.y]; };
  struct Walk {
    const CContourPointArray* o;
    int from, step;
    bool towardsRight;
  };
  const bool leastInk = line.flags & 0x8000;
  const Walk walks[4] = {{upper, line.upperIndex + 1, 1, true},
                         {lower, line.lowerIndex + 1, 1, true},
                         {upper, line.upperIndex - 1, -1, false},
                         {lower, line.lowerIndex - 1, -1, false}};
  int rangeTop = firstRow, rangeBottom = lastRow;  // rows filled by the least-ink walks
  // Without the least-ink stop, each row outside the cut closes at the nearest outline point beyond
  // the cut's ends on either side: what the whole walks find, read from the rows.
  if (!leastInk && byRow) {
    for (int r = 0; r < h; ++r) {
      if (!outside(r)) continue;
      right[r] = (int16_t)min(SmallestXAfter(byRow->upper, r, line.upperIndex, w),
                              SmallestXAfter(byRow->lower, r, line.lowerIndex, w));
      left[r] = (int16_t)max(LargestXBefore(byRow->upper, r, line.upperIndex, -1),
                             LargestXBefore(byRow->lower, r, line.lowerIndex, -1));
    }
  }
  for (const Walk& wk : walks) {
    if (!leastInk && byRow) break;
    int start = wk.from;
    if (leastInk) start -= wk.step;  // these walks start at the end point itself
    bool offPath = false;
    for (int i = start; i >= 0 && i < wk.o->count; i += wk.step) {
      const CContourPoint& p = wk.o->points[i];
      if (!outside(p.y)) {
        if (!leastInk) continue;
        if (onPath(p)) {
          if (offPath) break;
        } else {
          offPath = true;
        }
        continue;
      }
      if (wk.towardsRight) {
        if (p.x < right[p.y]) right[p.y] = p.x;
      } else if (p.x > left[p.y]) {
        left[p.y] = p.x;
      }
      rangeTop = min(rangeTop, p.y);
      rangeBottom = max(rangeBottom, p.y);
    }
  }
  if (leastInk && (rangeTop > 0 || rangeBottom < h - 1)) {
    // Rows the walks from the cut's ends never reached: closed from the outlines' far ends inwards.
    const CContourPointArray* outlines[2] = {upper, lower};
    for (const CContourPointArray* o : outlines) {
      for (int i = o->count - 1; i >= 1; --i) {
        const CContourPoint& p = o->points[i];
        if (!outside(p.y) && onPath(p)) break;
        if ((p.y < rangeTop || p.y > rangeBottom) && p.x < right[p.y]) right[p.y] = p.x;
      }
      for (int i = 0; i < o->count; ++i) {
        const CContourPoint& p = o->points[i];
        if (!outside(p.y) && onPath(p)) break;
        if ((p.y < rangeTop || p.y > rangeBottom) && p.x > left[p.y]) left[p.y] = p.x;
      }
    }
  }

  int maxLeftLow = -1, minRightLow = w;
  if (h < 1) {
    line.rightPartLeft = (int16_t)w;
    line.leftPartRight = -1;
  } else {
    int rpl = w, lpr = -1;
    const int L1 = g->lineMetrics[1];
    for (int r = 0; r < h; ++r) {
      if (right[r] < left[r]) return 0;
      if (right[r] < rpl) rpl = right[r];
      if (left[r] > lpr) lpr = left[r];
      if (L1 != 0 && seg->box.top + r * scale + g->wordRect[1] >= L1) {
        if (left[r] > maxLeftLow) maxLeftLow = left[r];
        if (right[r] < minRightLow) minRightLow = right[r];
      }
    }
    line.rightPartLeft = (int16_t)rpl;
    line.leftPartRight = (int16_t)lpr;
  }
  if (g->thirdRoundMode == 0 || g->italicLine) return 1;

  const int L0 = g->lineMetrics[0], L1 = g->lineMetrics[1], L2 = g->lineMetrics[2];
  const int over = (maxLeftLow - max(U.x, L.x) + 1) * scale;
  const int under = (min(U.x, L.x) - minRightLow + 1) * scale;
  const int span = (L.y - U.y + 1) * scale;
  const int both[2] = {over, under};
  for (int v : both) {
    if (IsSet(L1) && IsSet(L2)) {
      int xh = L2 - L1 + 1;
      if ((xh + 3) / 4 < v || ((xh + 3) / 4 < span && (xh + 3) / 6 < v)) return 0;
    }
    if (IsSet(L0) && IsSet(L2)) {
      int capH = L2 - L0 + 1;
      if ((capH + 5) / 6 < v || ((capH + 5) / 6 < span && (capH + 3) / 8 < v)) return 0;
    }
  }
  return 1;
}
