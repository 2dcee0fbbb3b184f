// The outline polygon of a segment for the third round: the closed chain of its outline points, the
// corner points kept by chain direction and by deviation from a chord, the turn and side tests on
// polygon points, and the walk that marks tops, dips, corners and vertical strokes on the outlines.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "third_round.h"

namespace {

// Non-negative remainder: a C remainder of a negative difference would call every such pair near.
int Mod8(int v) { return ((v % 8) + 8) % 8; }

bool NearDir(int d1, int d2) { return Mod8(d1 - d2 + 1) < 3; }

bool Fixed(const edgeptstruct* p) { return (p->flags & kEdgeFixed) != 0; }
void Fix(edgeptstruct* p) { p->flags |= kEdgeFixed; }
void Unfix(edgeptstruct* p) { p->flags &= (uint8_t)~kEdgeFixed; }

int ChainLength(edgeptstruct* start) {
  int n = 0;
  edgeptstruct* p = start;
  do {
    ++n;
    p = p->next;
  } while (p && p != start);
  return n;
}

// The next fixed point after p (p itself after a full turn without another).
edgeptstruct* NextFixed(edgeptstruct* p, int n) {
  edgeptstruct* q = p->next;
  for (int k = 0; k < n && !Fixed(q); ++k) q = q->next;
  return q;
}

long long Dist2(const edgeptstruct* a, const edgeptstruct* b) {
  const long long dx = b->x - a->x, dy = b->y - a->y;
  return dx * dx + dy * dy;
}

CContourPointArray* ContourOf(CSegData* seg, int contour) {
  switch (contour) {
    case 1: return seg->lowerContour;
    case 2: return seg->upperContour;
    case 3: return seg->lowerInner;
    case 4: return seg->upperInner;
    default: return nullptr;
  }
}

CContourPoint* ContourPoint(CSegData* seg, int contour, int index) {
  CContourPointArray* a = ContourOf(seg, contour);
  if (!a || index < 0 || index >= a->count) return nullptr;
  return &a->points[index];
}

void Place(edgeptstruct* e, int x, int y, int index, int dir, int contour) {
  e->x = (int16_t)x;
  e->y = (int16_t)y;
  e->index = index;
  e->dir = (uint8_t)Mod8(dir);
  e->contour = (uint8_t)contour;
}

// The runs of points of one row on a contour; a long run is flat (kind 1) and shares the top or dip
// bits of its last marked point.
void MarkFlatRuns(CContourPointArray* a, int T) {
  if (!a) return;
  int s = 0;
  while (s < a->count) {
    int e = s;
    while (e + 1 < a->count && a->points[e + 1].y == a->points[s].y) ++e;
    if (e - s + 1 >= T) {
      uint8_t bits = 0;
      for (int k = s; k <= e; ++k)
        if (a->points[k].extremum & 3) bits = (uint8_t)(a->points[k].extremum & 3);
      for (int k = s; k <= e; ++k) {
        a->points[k].kind = 1;
        a->points[k].extremum |= bits;
      }
    }
    s = e + 1;
  }
}

// The plateaus between two indexes of a contour: on the lower contour a point below the reference row
// ends the run since the last change (bits 1, middle 4); on the upper one a point above it (2, 8).
void MarkPlateaus(CContourPointArray* a, int lo, int hi, bool lower) {
  if (!a || lo < 0 || hi >= a->count || lo > hi) return;
  const uint8_t runBit = lower ? 1 : 2, midBit = lower ? 4 : 8;
  int ref = a->points[lo].y, start = lo;
  for (int i = lo; i <= hi; ++i) {
    const int y = a->points[i].y;
    const bool ends = lower ? y > ref : y < ref;
    const bool opens = lower ? y < ref : y > ref;
    if (ends) {
      for (int k = start; k < i; ++k) a->points[k].extremum |= runBit;
      if (i > start) a->points[(start + i - 1) / 2].extremum |= midBit;
      start = i;
    } else if (opens) {
      start = i;
    }
    ref = y;
  }
}

void RecordColumn(VLINE* table, int width, int x, int y0, int y1, int length) {
  if (x < 0 || x >= width) return;
  VLINE& v = table[x];
  const int top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
  const bool used = v.top != 0 || v.bottom != 0 || v.length != 0;
  v.top = (int16_t)(used && v.top < top ? v.top : top);
  v.bottom = (int16_t)(used && v.bottom > bottom ? v.bottom : bottom);
  v.length = (int16_t)(v.length + length);
}

// A rising edge: the dip D ended a descent or plateau, or P is a sharp concave corner.
void JudgeDip(CSegData* seg, edgeptstruct* D, edgeptstruct* P) {
  if (D && (direction(D) < 0 || (direction(D) == 0 && angle_change(D->prev, D, D->next) < 0)))
    MarkExtream(seg, D, 10);
  else if (angle_change(P->prev, P, P->next) < -50)
    MarkExtream(seg, P, 16);
}

// A falling edge: the top U ended a rise or plateau, or P is a sharp concave corner.
void JudgeTop(CSegData* seg, edgeptstruct* U, edgeptstruct* P) {
  if (U && (direction(U) >= 1 || (direction(U) == 0 && angle_change(U->prev, U, U->next) < 0)))
    MarkExtream(seg, U, 5);
  else if (angle_change(P->prev, P, P->next) < -50)
    MarkExtream(seg, P, 16);
}

}  // namespace

edgeptstruct* GetOutline(CSegData* seg) {
  if (!seg || !seg->lowerContour || !seg->upperContour) return nullptr;
  const CContourPointArray* lo = seg->lowerContour;
  const CContourPointArray* up = seg->upperContour;
  if (lo->count < 1 || up->count < 1) return nullptr;
  const int n = lo->count + up->count + 2;
  edgeptstruct* block = (edgeptstruct*)calloc((size_t)n, sizeof(edgeptstruct));
  if (!block) return nullptr;
  int k = 0;
  Place(&block[k++], seg->charPoint[4].x, seg->charPoint[4].y, 0, lo->points[0].direction, 0);
  for (int i = 0; i < lo->count; ++i)
    Place(&block[k++], lo->points[i].x, lo->points[i].y, i, i + 1 < lo->count ? lo->points[i + 1].direction : 2, 1);
  for (int i = up->count - 1; i >= 0; --i) Place(&block[k++], up->points[i].x, up->points[i].y, i, up->points[i].direction + 4, 2);
  Place(&block[k++], seg->charPoint[0].x, seg->charPoint[0].y, 0, 6, 0);
  for (int i = 0; i < n; ++i) {
    edgeptstruct* e = &block[i];
    e->next = &block[(i + 1) % n];
    e->prev = &block[(i + n - 1) % n];
    e->dx = (int16_t)(e->next->x - e->x);
    e->dy = (int16_t)(e->next->y - e->y);
  }
  return block;
}

edgeptstruct* GetPolyOutline(CSegData* seg, edgeptstruct** block, TGlobalData* g) {
  if (block) *block = nullptr;
  edgeptstruct* outline = GetOutline(seg);
  if (!outline) return nullptr;
  const int h = seg->box.bottom - seg->box.top + 1;
  const int area = h * h;
  fix2(outline, area);
  edgeptstruct* poly = poly2(outline, area, g);
  if (block) *block = outline;
  else free(outline);
  return poly;
}

void fix2(edgeptstruct* start, int area) {
  if (!start) return;
  const int n = ChainLength(start);
  // The first point of a straight stretch, and the point the marking stops at.
  edgeptstruct* p = start;
  for (int k = 0; k < n; ++k) {
    const int d = Mod8(p->prev->dir - p->next->dir);
    if (!(NearDir(p->dir, p->prev->dir) && d != 2 && d != 6)) break;
    p = p->next;
  }
  edgeptstruct* loopStart = p;
  edgeptstruct* stop = loopStart;
  if (loopStart->prev->dir == loopStart->next->dir) {
    edgeptstruct* q = loopStart->next;
    for (int k = 0; k < n && q->prev->dir == q->next->dir; ++k) q = q->next;
    stop = q;
  }
  // Fix the start and every sharp turn that follows it.
  edgeptstruct* L = loopStart;
  Fix(L);
  auto fixTurns = [&]() {
    for (int k = 0; k < n && L->next != stop && !NearDir(L->dir, L->next->dir); ++k) {
      L = L->next;
      Fix(L);
    }
  };
  fixTurns();
  // The far end of each straight stretch.
  for (int guard = 0; guard < n; ++guard) {
    if (L == stop && guard > 0) break;
    edgeptstruct* E = L->next;
    for (int k = 0; k < n && E != stop && E->prev->dir == E->next->dir; ++k) E = E->next;
    edgeptstruct* F;
    if (!NearDir(E->dir, E->next->dir) || E->dir == L->dir)
      F = E->next;
    else if (E->dir != L->next->dir || E == L->next)
      F = E;
    else
      F = E->next;
    Fix(F);
    L = F;
    if (F == stop || E == stop) break;
    fixTurns();
  }
  // Thinning: of two fixed points closer than the gap, the one on the shorter side goes.
  const long long gap = area < 450 ? 4 : area / 110;
  int fixedCount = 0;
  edgeptstruct* f0 = nullptr;
  p = start;
  for (int k = 0; k < n; ++k, p = p->next)
    if (Fixed(p)) {
      ++fixedCount;
      if (!f0) f0 = p;
    }
  if (fixedCount < 4) return;
  edgeptstruct* f1 = NextFixed(f0, n);
  edgeptstruct* f2 = NextFixed(f1, n);
  edgeptstruct* f3 = NextFixed(f2, n);
  edgeptstruct* firstF2 = f2;
  for (int guard = 0; guard < 2 * n && fixedCount > 3; ++guard) {
    if (Dist2(f1, f2) > gap) {
      f0 = f1;
      f1 = f2;
      f2 = f3;
      f3 = NextFixed(f3, n);
    } else {
      if (Dist2(f0, f1) > Dist2(f2, f3)) {
        Unfix(f2);
      } else {
        Unfix(f1);
        f1 = f2;
      }
      --fixedCount;
      f2 = f3;
      f3 = NextFixed(f3, n);
    }
    if (f2 == firstF2) break;
  }
}

edgeptstruct* poly2(edgeptstruct* start, int area, TGlobalData* g) {
  if (!start) return nullptr;
  g->polyMaxFactor = 20;
  g->polyMeanFactor = 30;
  int a = area > 1200 ? area : 1200;
  const int n = ChainLength(start);
  // The loop starts at a fixed point followed by free ones.
  edgeptstruct* loopStart = nullptr;
  int fixedCount = 0;
  edgeptstruct* p = start;
  for (int k = 0; k < n; ++k, p = p->next) {
    if (Fixed(p)) ++fixedCount;
    if (!loopStart && Fixed(p) && !Fixed(p->next)) loopStart = p;
  }
  if (fixedCount == n) return start;
  if (fixedCount == 0) {
    Fix(start);
    loopStart = start;
  }
  // Every stretch between fixed points is cut at its farthest point until it lies near its chord.
  for (;;) {
    edgeptstruct* s = loopStart;
    for (int guard = 0; guard < n; ++guard) {
      edgeptstruct* e = NextFixed(s, n);
      if (e != s->next) cutline(s, e, a, g);
      s = e;
      if (s == loopStart) break;
    }
    fixedCount = 0;
    p = start;
    for (int k = 0; k < n; ++k, p = p->next)
      if (Fixed(p)) ++fixedCount;
    if (fixedCount >= 3 || a / 2 < 1) break;
    a /= 2;
  }
  // Only the fixed points stay in the chain.
  edgeptstruct* s = loopStart;
  for (int guard = 0; guard < n; ++guard) {
    edgeptstruct* e = NextFixed(s, n);
    s->next = e;
    e->prev = s;
    s->dx = (int16_t)(e->x - s->x);
    s->dy = (int16_t)(e->y - s->y);
    s = e;
    if (s == loopStart) break;
  }
  return loopStart;
}

void cutline(edgeptstruct* first, edgeptstruct* last, int area, TGlobalData* g) {
  for (;;) {
    if (!first || !last || last == first->next) return;
    long long vx = last->x - first->x, vy = last->y - first->y;
    if (vx == 0 && vy == 0) {
      for (edgeptstruct* q = first->prev;; q = q->prev) {
        if (q->dx != 0 || q->dy != 0) {
          vx = -q->dx;
          vy = -q->dy;
          break;
        }
        if (q == last || q == first) break;
      }
      if (vx == 0 && vy == 0) return;
    }
    const long long vlen = llabs(vx) > llabs(vy) ? llabs(vx) : llabs(vy);
    // Squares of cross products over a wide word pass 32 bits; formed and summed in 64.
    const long long len2 = vx * vx + vy * vy;
    long long sum = 0, maxP = -1;
    int count = 0;
    edgeptstruct* candidate = nullptr;
    for (edgeptstruct* e = first->next; e != last && e != first; e = e->next) {
      const long long wx = e->x - first->x, wy = e->y - first->y;
      const long long c = wx * vy - wy * vx;
      const long long pv = c * c;
      sum += pv;
      ++count;
      if (pv > maxP) {
        maxP = pv;
        candidate = e;
      }
    }
    if (!candidate) return;
    const long long maxDev = maxP >= 0x7FFF00 ? maxP / len2 * 256 : maxP * 256 / len2;
    const long long meanDev = sum >= 0x7FFF00 ? (sum / len2) * 256 / count : sum * 256 / (count * len2);
    if (maxDev * g->polyMaxFactor < 10LL * area && meanDev * g->polyMeanFactor < 10LL * area && vlen < 126) return;
    Fix(candidate);
    cutline(first, candidate, area, g);
    first = candidate;
  }
}

int direction(edgeptstruct* p) {
  const int x = p->x, xp = p->prev->x, xn = p->next->x;
  if (x < xp) return x < xn ? 0 : -1;
  if (x == xp) return x < xn ? 1 : (x == xn ? 0 : -1);
  return x > xn ? 0 : 1;
}

int angle_change(edgeptstruct* a, edgeptstruct* b, edgeptstruct* c) {
  const int ux = b->x - a->x, uy = b->y - a->y, vx = c->x - b->x, vy = c->y - b->y;
  const float r = sqrtf((float)(((long long)ux * ux + (long long)uy * uy) * ((long long)vx * vx + (long long)vy * vy)));
  if ((int)r == 0) return 0;
  float ratio = (float)((long long)ux * vy - (long long)uy * vx) / r;
  // Single-precision rounding can push the ratio past 1, where asin has no value.
  if (ratio > 1.0f) ratio = 1.0f;
  if (ratio < -1.0f) ratio = -1.0f;
  const int t = (int)floor(asin(ratio) * 180 / 3.14159265359 + 0.5);
  int result = (long long)ux * vx + (long long)uy * vy < 0 ? t + 180 : -t;
  if (result >= 181) result -= 360;
  if (result < -179) result += 360;
  return result;
}

void MarkExtream(CSegData* seg, edgeptstruct* p, unsigned char bits) {
  if (!seg || !p) return;
  CContourPoint* c = ContourPoint(seg, p->contour, p->index);
  if (c) c->extremum |= bits;
}

void SearchPolyExtremum(edgeptstruct* polygon, CSegData* seg, VLINE* table, TGlobalData* g) {
  if (!polygon || !seg || !table) return;
  const int width = seg->box.right - seg->box.left + 1;
  if (width > 0) memset(table, 0, sizeof(VLINE) * (size_t)width);
  const int n = ChainLength(polygon);
  edgeptstruct* D = polygon->prev->dy >= 0 ? polygon : nullptr;
  edgeptstruct* U = polygon->prev->dy <= 0 ? polygon : nullptr;
  edgeptstruct* P = polygon;
  for (int k = 0; k < n; ++k, P = P->next) {
    edgeptstruct* Q = P->next;
    const int dx = P->dx, dy = P->dy;
    // Vertical strokes, also those that step one column aside and back.
    if (dx == 0 && dy != 0) {
      RecordColumn(table, width, P->x, P->y, Q->y, dy);
    } else if ((dx == 1 || dx == -1) && Q->next->x == P->x && abs(dy + Q->dy) >= 4) {
      RecordColumn(table, width, P->x, P->y, Q->next->y, dy + Q->dy);
    }
    if (P->contour != P->prev->contour) {
      if (dy >= 0) D = Q;
      if (dy <= 0) U = Q;
      continue;
    }
    if (dy < 0) {
      JudgeDip(seg, D, P);
      U = Q;
      D = nullptr;
    } else if (dy > 0) {
      JudgeTop(seg, U, P);
      D = Q;
      U = nullptr;
    } else {
      const bool nextFlat = Q->dy == 0;
      if (!D) {
        if (U) JudgeTop(seg, U, P);
        U = Q;
        if (!nextFlat) D = Q;
      } else if (!U) {
        JudgeDip(seg, D, P);
        D = Q;
        if (!nextFlat) U = Q;
      } else {
        U = D = Q;
      }
      if (nextFlat && P->contour == Q->contour && Q->contour == Q->next->contour && (P->contour == 1 || P->contour == 2)) {
        const int i0 = P->index, i1 = Q->next->index;
        MarkPlateaus(ContourOf(seg, P->contour), i0 < i1 ? i0 : i1, i0 < i1 ? i1 : i0, P->contour == 1);
      }
    }
    // A plateau between two marked ends: its middle column is the top or the dip.
    if (P->prev->dy == 0 && (P->contour == 1 || P->contour == 2)) {
      CContourPointArray* a = ContourOf(seg, P->contour);
      const int i0 = P->prev->index, i1 = P->index;
      const int lo = i0 < i1 ? i0 : i1, hi = i0 < i1 ? i1 : i0;
      if (a && lo >= 0 && hi < a->count) {
        const uint8_t el = a->points[lo].extremum, eh = a->points[hi].extremum;
        const bool lower = P->contour == 1;
        const bool marked = lower ? (el & 21) && (eh & 21) : (el & 10) && (eh & 26);
        if (marked) {
          const int mid = (a->points[lo].x + a->points[hi].x) / 2;
          for (int i = lo + 1; i < hi; ++i)
            if (a->points[i].x == mid) a->points[i].extremum |= lower ? 5 : 10;
        }
      }
    }
  }
  int T = (g->wordBottom - g->wordTop + 1) / 2;
  if (T > 8) T = 8;
  MarkFlatRuns(seg->lowerContour, T);
  MarkFlatRuns(seg->upperContour, T);
  GetInnerExtremum(seg);
  GetFlatExtremum(seg, g);
}
