// Outlines of a segment: side profiles, the upper and lower outline traced between the component's
// characteristic points, the inner boundary facing each outline point across the ink, and the marks of
// tops, bottoms and flat runs that the cut-line search starts from.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "segment_cut.h"

namespace {

// Directions run clockwise on screen, because y grows downwards: 0 is left, 2 up, 4 right, 6 down,
// and the odd numbers are the diagonals between them. The border tests in SearchEdge rely on this
// numbering.
const int SEARCH_D[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
// One bit per direction. In a trace map, the bits at a point record the directions in which the
// trace has entered it.
const uint8_t anti_bit[8] = {128, 64, 32, 16, 8, 4, 2, 1};
// Turns to try, in order, as offsets to the current direction; positive is clockwise. From 6
// (down) this gives 0, 7, 6, 5, 4, 1, 3 and lastly 2, straight back.
const int LOWER_ORDER[8] = {2, 1, 0, -1, -2, 3, -3, 4};
// The mirror image of the lower order: from 2 (up) it gives 0, 1, 2, 3, 4, 7, 5 and lastly 6.
const int UPPER_ORDER[8] = {-2, -1, 0, 1, 2, -3, 3, 4};

int BoxH(const CSegData* seg) { return seg->box.bottom - seg->box.top + 1; }
int BoxW(const CSegData* seg) { return seg->box.right - seg->box.left + 1; }

bool Ink(const CSegData* seg, int x, int y) { return seg->pixels[y * seg->width + x] != 0; }

bool Inside(const CSegData* seg, tagENG20POINT p) { return p.x >= 0 && p.y >= 0 && p.x < seg->width && p.y < BoxH(seg); }

// Does not check for room: Trace tests the capacity before each call, and GetContour compares the
// sizes before the inner entries are added.
void Append(CContourPointArray* arr, int x, int y, int direction) {
  CContourPoint& c = arr->points[arr->count++];
  c.x = (int16_t)x;
  c.y = (int16_t)y;
  c.direction = (int8_t)direction;
  c.extremum = 0;
  c.kind = 0;
}

// Traces from start to end; 1 when the end was reached, 0 when the array filled up or a point had no
// edge neighbour (start and end then lie on different components).
int Trace(CSegData* seg, uint8_t* map, tagENG20POINT start, tagENG20POINT end, int direction, const int* order,
          CContourPointArray* out) {
  tagENG20POINT cur = start;
  int d = direction;
  // The start point is neither stored nor marked, while the end point is. When both are the same
  // point, the trace succeeds without adding anything.
  while (!IsPointEqual(cur, end)) {
    tagENG20POINT first{0, 0}, taken{0, 0};
    int firstDir = -1, takenDir = -1;
    for (int k = 0; k < 8; ++k) {
      int nd = (d + order[k] + 8) % 8;
      tagENG20POINT next;
      if (!SearchEdge(seg, cur.x, cur.y, nd, next)) continue;
      if (firstDir < 0) {
        first = next;
        firstDir = nd;
      }
      // A neighbour already entered in this same direction is passed over while another one is
      // left, which keeps the trace from repeating a loop. Entering it in a different direction is
      // allowed, so a thin stroke can be followed out and back.
      if (!(map[next.y * seg->width + next.x] & anti_bit[nd])) {
        taken = next;
        takenDir = nd;
        break;
      }
    }
    // With every edge neighbour used in its direction, the first one in turning order is taken
    // again. If that leads into a cycle, the capacity test below ends it.
    if (takenDir < 0) {
      if (firstDir < 0) return 0;
      taken = first;
      takenDir = firstDir;
    }
    if (out->count >= out->capacity) return 0;
    Append(out, taken.x, taken.y, takenDir);
    map[taken.y * seg->width + taken.x] |= anti_bit[takenDir];
    cur = taken;
    d = takenDir;
  }
  return 1;
}

// The inner entry of an outline point: the far end of the ink run through it, looked for upwards
// (step -1, lower outline) or downwards (step 1, upper outline).
void InnerEntry(CSegData* seg, const CContourPoint& p, int step, const uint8_t* own, const uint8_t* other,
                CContourPointArray* out) {
  const int h = BoxH(seg), w = seg->width;
  int r = p.y + step;
  while (r >= 0 && r < h && Ink(seg, p.x, r)) r += step;
  // An ink run that reaches the border of the box has no boundary pixel to face, so the entry is
  // -1, -1. Each call appends exactly one entry, which keeps inner and outer indexes in step.
  if (r < 0 || r >= h) return Append(out, -1, -1, 0);
  int t = r - step;  // end of the ink run through P
  if (other[t * w + p.x]) return Append(out, -1, -1, 0);
  // The usual case: for a lower outline point (5, 9) with ink in rows 4 to 9, r stops at 3 and t
  // is 4, so the entry is (5, 4) if neither outline passes there.
  if (!own[t * w + p.x]) return Append(out, p.x, t, 0);
  // From here on, the far end lies on the same outline. Only a run that ends at P itself goes on,
  // to look across the gap for the next ink in the column.
  if (t != p.y) return Append(out, -1, -1, 0);
  int k = r + step;
  while (k >= 0 && k < h && !Ink(seg, p.x, k)) k += step;
  if (k < 0 || k >= h || own[k * w + p.x]) return Append(out, -1, -1, 0);
  Append(out, p.x, p.y, 0);
}

// The middle is rounded down: for points 3 to 6 it is point 4. Tops use bits 1 and 4, bottoms 2
// and 8.
void MarkPlateau(CContourPoint* pts, int first, int last, uint8_t bits, uint8_t middleBit) {
  for (int i = first; i <= last; ++i) pts[i].extremum |= bits;
  pts[(first + last) / 2].extremum |= middleBit;
}

void MarkOutline(CSegData* seg, CContourPointArray* arr, int minFlat) {
  if (!arr || arr->count < 1) return;
  CContourPoint* pts = arr->points;
  const int n = arr->count, h = BoxH(seg);
  if (n == 1) {
    if (minFlat < 2) pts[0].kind = 1;
    return;
  }
  // Rows outside the box count as background; the column is not checked.
  auto inkAt = [&](int x, int y) { return y >= 0 && y < h && Ink(seg, x, y); };
  int prevFirst = -1, prevLast = -1, prevDir = 0;  // prevDir: +1 entered going down, -1 going up
  int first = 0;
  while (first < n) {
    int last = first;
    while (last + 1 < n && pts[last + 1].y == pts[first].y) ++last;
    int len = last - first + 1;
    if (len >= minFlat)
      for (int i = first; i <= last; ++i) pts[i].kind = 1;
    const CContourPoint& m = pts[(first + last) / 2];
    // The first plateau has no entering direction, so it can be marked flat but not as a top or
    // bottom.
    int enter = prevFirst < 0 ? 0 : (pts[first].y > pts[prevLast].y ? 1 : -1);
    if (last + 1 < n) {
      int leave = pts[last + 1].y > pts[first].y ? 1 : -1;
      if (enter == -1 && leave == 1) {
        // A top is left out when it has background above and ink below, unless it lies in row 0.
        if (!(m.y != 0 && !inkAt(m.x, m.y - 1) && inkAt(m.x, m.y + 1))) MarkPlateau(pts, first, last, 1, 4);
      } else if (enter == 1 && leave == -1 && len < minFlat) {
        if (m.y == h - 1 || inkAt(m.x, m.y - 1) || !inkAt(m.x, m.y + 1)) MarkPlateau(pts, first, last, 2, 8);
      }
    } else if (enter != 0 && len >= 2 && len < minFlat) {
      // The last plateau has no leaving direction. It is marked as the opposite of the plateau
      // before it, if that one was marked; a non-zero enter guarantees that first - 1 exists.
      bool blocked = m.y > 0 && m.y < h - 1 && inkAt(m.x, m.y - 1) && !inkAt(m.x, m.y + 1);
      if (!blocked) {
        if (enter == 1 && (pts[first - 1].extremum & 1)) MarkPlateau(pts, first, last, 2, 8);
        else if (enter == -1 && (pts[first - 1].extremum & 2)) MarkPlateau(pts, first, last, 1, 4);
      }
    }
    prevFirst = first;
    prevLast = last;
    prevDir = enter;
    first = last + 1;
  }
  (void)prevDir;
}

// Tops (top = true, upper inner boundary) or bottoms of the inner boundary, stretch by stretch.
void MarkInner(CContourPointArray* arr, bool top, uint8_t bit) {
  if (!arr) return;
  CContourPoint* p = arr->points;
  const int n = arr->count;
  auto valid = [&](int i) { return i >= 0 && i < n && p[i].x != -1; };
  int s = 0;
  while (s < n) {
    if (!valid(s)) {
      ++s;
      continue;
    }
    int e = s;
    while (valid(e + 1)) ++e;
    for (int a = s; a <= e;) {
      int b = a;
      while (b + 1 <= e && p[b + 1].y == p[a].y) ++b;
      int y = p[a].y;
      // The ends of a stretch count as slopes. For tops, rows 7, 5, 5, 6 make the two fives a top:
      // 7 and 6 both lie lower.
      bool enter = a == s || (top ? p[a - 1].y > y : p[a - 1].y < y);
      bool leave = b == e || (top ? p[b + 1].y > y : p[b + 1].y < y);
      bool edgeOfArray = a == 0 || b == n - 1;
      // When the points on both sides share a column, the boundary has doubled back there, and the
      // plateau is not marked.
      bool sameColumn = valid(a - 1) && valid(b + 1) && p[a - 1].x == p[b + 1].x;
      if (enter && leave && !edgeOfArray && !sameColumn)
        for (int i = a; i <= b; ++i) p[i].extremum |= bit;
      a = b + 1;
    }
    s = e + 1;
  }
}

}  // namespace

int GetLeftRightSide(CSegData* seg) {
  const int h = BoxH(seg), w = BoxW(seg);
  // At least one row is allocated, so that a null result always means failure.
  size_t rows = (size_t)(h > 0 ? h : 1);
  uint16_t* left = (uint16_t*)malloc(rows * sizeof(uint16_t));
  int16_t* right = (int16_t*)malloc(rows * sizeof(int16_t));
  if (!left || !right) {
    free(left);
    free(right);
    return 0;
  }
  for (int r = 0; r < h; ++r) {
    // A row without ink keeps left = w and right = -1, which is why the right profile is signed.
    int l = w, rt = -1;
    for (int c = 0; c < w && c < seg->width; ++c)
      if (seg->pixels[r * seg->width + c] == 255) {
        if (l == w) l = c;
        rt = c;
      }
    left[r] = (uint16_t)l;
    right[r] = (int16_t)rt;
  }
  // The old profiles are released only after both new ones exist, so a failure leaves the segment
  // as it was.
  free(seg->leftProfile);
  free(seg->rightProfile);
  seg->leftProfile = left;
  seg->rightProfile = right;
  return 1;
}

int IsEdge(CSegData* seg, int x, int y) {
  if (!Ink(seg, x, y)) return 0;
  const int xr = seg->box.right - seg->box.left, yb = seg->box.bottom - seg->box.top;
  // Ink on the border is an edge by definition. Testing this first also keeps the four neighbour
  // reads below inside the box.
  if (x == 0 || y == 0 || x == xr || y == yb) return 1;
  return !Ink(seg, x, y - 1) || !Ink(seg, x, y + 1) || !Ink(seg, x - 1, y) || !Ink(seg, x + 1, y);
}

int SearchEdge(CSegData* seg, int x, int y, int direction, tagENG20POINT& next) {
  PointAssign(next, x, y);
  const int d = direction, xr = seg->box.right - seg->box.left, yb = seg->box.bottom - seg->box.top;
  // Steps that would leave the box are refused before any pixel is read; next then still holds x,
  // y.
  if (x == 0 && (d == 0 || d == 1 || d == 7)) return 0;
  if (x == xr && (d == 3 || d == 4 || d == 5)) return 0;
  if (y == 0 && (d == 1 || d == 2 || d == 3)) return 0;
  if (y == yb && (d == 5 || d == 6 || d == 7)) return 0;
  int nx = x + SEARCH_D[d][0], ny = y + SEARCH_D[d][1];
  if (!IsEdge(seg, nx, ny)) return 0;
  PointAssign(next, nx, ny);
  return 1;
}

int GetContour(CSegData* seg) {
  const int w = seg->width, h = BoxH(seg);
  // Pixels are addressed by seg->width but borders are tested by the box, so the two widths have
  // to agree.
  if (w < 1 || h < 1 || !seg->pixels || w != BoxW(seg)) return 0;
  if (!seg->lowerContour || !seg->upperContour || !seg->lowerInner || !seg->upperInner) return 0;
  size_t size = (size_t)w * (size_t)h;
  uint8_t* lowerMap = (uint8_t*)malloc(size);
  uint8_t* upperMap = (uint8_t*)malloc(size);
  int ok = lowerMap && upperMap;
  const int sets = seg->charSetCount < 0 ? 0 : (seg->charSetCount > 2 ? 2 : seg->charSetCount);
  for (int k = 0; ok && k < sets; ++k) {
    // charPoint holds pairs, one point per set: upper starts at 0, upper ends at 2, lower starts
    // at 4, lower ends at 6. Two sets are thus the most it is read for.
    tagENG20POINT start = seg->charPoint[4 + k], end = seg->charPoint[6 + k];
    memset(lowerMap, 0, size);
    ok = Inside(seg, start) && Inside(seg, end) && Trace(seg, lowerMap, start, end, 6, LOWER_ORDER, seg->lowerContour);
  }
  if (ok) memset(upperMap, 0, size);
  for (int k = 0; ok && k < sets; ++k) {
    tagENG20POINT start = seg->charPoint[k], end = seg->charPoint[2 + k];
    memset(upperMap, 0, size);
    ok = Inside(seg, start) && Inside(seg, end) && Trace(seg, upperMap, start, end, 2, UPPER_ORDER, seg->upperContour);
  }
  // InnerEntry adds one entry per outline point and reads both maps, so it has to wait until both
  // outlines are traced. The size test takes the inner arrays to be empty on entry.
  if (ok && (seg->lowerInner->capacity < seg->lowerContour->count || seg->upperInner->capacity < seg->upperContour->count))
    ok = 0;
  if (ok) {
    for (int i = 0; i < seg->lowerContour->count; ++i)
      InnerEntry(seg, seg->lowerContour->points[i], -1, lowerMap, upperMap, seg->lowerInner);
    for (int i = 0; i < seg->upperContour->count; ++i)
      InnerEntry(seg, seg->upperContour->points[i], 1, upperMap, lowerMap, seg->upperInner);
  }
  free(lowerMap);
  free(upperMap);
  return ok ? 1 : 0;
}

void SearchExtremum(CSegData* seg, TGlobalData* g) {
  // Half the word height, at most 8: a height of 10 gives 5, a height of 20 gives 8.
  int minFlat = (g->wordBottom - g->wordTop + 1) / 2;
  if (minFlat > 8) minFlat = 8;
  MarkOutline(seg, seg->lowerContour, minFlat);
  MarkOutline(seg, seg->upperContour, minFlat);
  GetInnerExtremum(seg);
  // Has to follow MarkOutline: its kind 2 replaces the kind 1 set there on upper outline points.
  GetFlatExtremum(seg, g);
}

void GetInnerExtremum(CSegData* seg) {
  MarkInner(seg->upperInner, true, 1);
  MarkInner(seg->lowerInner, false, 2);
}

void GetFlatExtremum(CSegData* seg, TGlobalData* g) {
  int minRun = (g->wordBottom - g->wordTop + 1) / 3;
  if (minRun > 8) minRun = 8;
  const int h = BoxH(seg), W = seg->width;
  if (W < 1 || h < 1 || !seg->upperContour) return;
  int* top = (int*)malloc(sizeof(int) * (size_t)W);
  int* bottom = (int*)malloc(sizeof(int) * (size_t)W);
  if (!top || !bottom) {
    free(top);
    free(bottom);
    return;
  }
  for (int x = 0; x < W; ++x) {
    int runs = 0, t = -1, b = h;
    for (int y = 0; y < h; ++y)
      if (Ink(seg, x, y) && (y == 0 || !Ink(seg, x, y - 1))) {
        ++runs;
        t = y;
        b = y;
        while (b + 1 < h && Ink(seg, x, b + 1)) ++b;
      }
    // Columns with no ink or with several runs get top -1, which usable rejects.
    top[x] = runs == 1 ? t : -1;
    bottom[x] = runs == 1 ? b : h;
  }
  auto usable = [&](int x) {
    // len is one less than the number of pixels. With h = 12, runs of up to 5 pixels or of at
    // least 9 pass, and those of 6 to 8 do not.
    int len = bottom[x] - top[x];
    return top[x] != -1 && (len <= h / 3 || len >= 2 * (h / 3));
  };
  // Compared with the first column s, not the previous one, so a slow slope cannot drift further
  // than one row from where it began.
  auto near = [&](int c, int s) { return abs(top[c] - top[s]) <= 1 && abs(bottom[c] - bottom[s]) <= 1; };
  int x = 0;
  while (x < W) {
    if (!usable(x)) {
      ++x;
      continue;
    }
    int s = x, c = s + 1;
    if (minRun >= 2) {
      int count = 1;
      bool counted = false, restart = false;
      while (!counted) {
        if (count >= minRun) {
          counted = true;
          break;
        }
        if (c >= W) break;
        if (!usable(c)) {
          // No stretch can cross an unusable column, so the search resumes behind it. After a mere
          // mismatch it resumes at s + 1, since a later first column may still match.
          x = c + 1;
          restart = true;
          break;
        }
        if (!near(c, s)) {
          x = s + 1;
          restart = true;
          break;
        }
        ++count;
        ++c;
      }
      if (restart) continue;
      // Any later start would have even fewer columns left, so the whole search ends.
      if (!counted) break;  // reached the last column before it counted
    }
    int e = c - 1;
    while (c < W && usable(c) && near(c, s)) e = c++;
    CContourPointArray* up = seg->upperContour;
    for (int i = 0; i < up->count; ++i) {
      CContourPoint& p = up->points[i];
      // Marks just the outline points on the upper end of the column's run; other points in these
      // columns keep their kind.
      if (p.x >= s && p.x <= e && p.y == top[p.x]) p.kind = 2;
    }
    x = e + 2;
  }
  free(top);
  free(bottom);
}
