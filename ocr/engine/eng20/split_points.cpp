// Ends of a cut: the partner of an outline point on the other outline, the ink a straight cut crosses
// and the check of a proposed cut; the preparation of a segment for cutting with the translation of
// its cut lines into word columns; the scaled copy of a tall segment and the mapping of its cuts back.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "segment_cut.h"

namespace {

// Box bounds are inclusive, hence the added one: top 4 and bottom 4 make one row.
int BoxH(const CSegData* seg) { return seg->box.bottom - seg->box.top + 1; }

// Coordinates count from the box's top left corner and rows are width bytes apart. Nothing is
// range-checked here, so callers keep x and y inside the segment.
bool InkAt(const CSegData* seg, int x, int y) { return seg->pixels[y * seg->width + x] != 0; }

// The distance stays squared, so limits compared with it are squares too.
int Dist(const CContourPoint& a, const CContourPoint& b) {
  int dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The inner arrays run parallel to the outlines, and (-1, -1) marks an outline point without an
// inner point. A missing array or an index outside it counts as no inner point.
bool HasInner(const CContourPointArray* inner, int i) {
  return inner && i >= 0 && i < inner->count && !(inner->points[i].x == -1 && inner->points[i].y == -1);
}

// The last-row test must come first, because it keeps InkAt from reading the row below the
// segment.
bool OnLastRowOrOpenBelow(const CSegData* seg, const CContourPoint& p) {
  return p.y == BoxH(seg) - 1 || !InkAt(seg, p.x, p.y + 1);
}

// Returns a fully initialised array or null; when the initialisation fails the bare struct is
// freed here, so callers have one failure to test.
CContourPointArray* NewOutline(int capacity) {
  CContourPointArray* a = (CContourPointArray*)malloc(sizeof(CContourPointArray));
  if (a && !ContourPointArrayInit(a, capacity)) {
    free(a);
    a = nullptr;
  }
  return a;
}

}  // namespace

// The fields are nulled after deletion so that a later call, such as the one NewCutWork makes
// before allocating, cannot delete the same arrays twice.
void DropOutlines(CSegData* seg) {
  CContourPointArray** arrays[4] = {&seg->lowerContour, &seg->upperContour, &seg->lowerInner, &seg->upperInner};
  for (CContourPointArray** a : arrays) {
    DeleteContourPointArray(*a);
    *a = nullptr;
  }
}

// Right edges {5, 7, 6} give rightPartLeft 5 and left edges {4, 6, 5} give leftPartRight 6, so the
// column ranges of the two parts may overlap on a slanted cut. With no rows the fields become
// 20000 and -1.
void SetLineExtents(CSplitLine* line, int rows) {
  int lo = 20000, hi = -1;
  for (int r = 0; r < rows; ++r) {
    if (line->rightEdge[r] < lo) lo = line->rightEdge[r];
    if (line->leftEdge[r] > hi) hi = line->leftEdge[r];
  }
  line->rightPartLeft = (int16_t)lo;
  line->leftPartRight = (int16_t)hi;
}

// With a positive range the nearest lower point within that many columns wins by squared distance.
// From U (10, 4) with range 2, (12, 9) scores 4 + 25 = 29 and beats (10, 10) with 36. Otherwise
// the partner must share the column and end its stroke downwards, and the plain row difference
// decides. Scanning down with a strict comparison gives ties to the higher index; -1 means no
// partner.
int SearchLowerSplitPoint(CSegData* seg, int upperIndex, int range) {
  const CContourPointArray* up = seg->upperContour;
  const CContourPointArray* lo = seg->lowerContour;
  if (!up || !lo || upperIndex < 0 || upperIndex >= up->count) return -1;
  const CContourPoint& U = up->points[upperIndex];
  int best = -1, bestD = 0x7FFFFFFF;
  for (int i = lo->count - 1; i >= 0; --i) {
    const CContourPoint& L = lo->points[i];
    if (L.y < U.y) continue;
    int d;
    if (range > 0) {
      if (abs(L.x - U.x) > range) continue;
      d = Dist(L, U);
    } else {
      if (L.x != U.x || !OnLastRowOrOpenBelow(seg, L)) continue;
      d = L.y - U.y;
    }
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Mirror of SearchLowerSplitPoint, except that the same-column case does not test whether the
// stroke ends at the candidate.
int SearchUpperSplitPoint(CSegData* seg, int lowerIndex, int range) {
  const CContourPointArray* up = seg->upperContour;
  const CContourPointArray* lo = seg->lowerContour;
  if (!up || !lo || lowerIndex < 0 || lowerIndex >= lo->count) return -1;
  const CContourPoint& L = lo->points[lowerIndex];
  int best = -1, bestD = 0x7FFFFFFF;
  for (int i = up->count - 1; i >= 0; --i) {
    const CContourPoint& U = up->points[i];
    if (U.y > L.y) continue;
    int d;
    if (range > 0) {
      if (abs(U.x - L.x) > range) continue;
      d = Dist(L, U);
    } else {
      if (U.x != L.x) continue;
      d = L.y - U.y;
    }
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Takes the farthest partner straight below rather than the nearest, so the cut spans all strokes
// between them. Because bestD starts at 0, a point on the same row never qualifies.
int SearchMaxDisLowerSplitPoint(CSegData* seg, int upperIndex) {
  const CContourPointArray* up = seg->upperContour;
  const CContourPointArray* lo = seg->lowerContour;
  if (!up || !lo || upperIndex < 0 || upperIndex >= up->count) return -1;
  const CContourPoint& U = up->points[upperIndex];
  int best = -1, bestD = 0;
  for (int i = lo->count - 1; i >= 0; --i) {
    const CContourPoint& L = lo->points[i];
    if (L.x == U.x && OnLastRowOrOpenBelow(seg, L) && L.y - U.y > bestD) {
      bestD = L.y - U.y;
      best = i;
    }
  }
  return best;
}

// Starts from a free position instead of an outline point, and accepts lower points with ink below
// them too.
int SearchMaxDisLowerSplitPoint(CSegData* seg, int x, int y) {
  const CContourPointArray* lo = seg->lowerContour;
  int best = -1, bestD = 0;
  for (int i = lo ? lo->count - 1 : -1; i >= 0; --i)
    if (lo->points[i].x == x && lo->points[i].y - y > bestD) {
      bestD = lo->points[i].y - y;
      best = i;
    }
  return best;
}

int SearchMaxDisUpperSplitPoint(CSegData* seg, int x, int y) {
  const CContourPointArray* up = seg->upperContour;
  int best = -1, bestD = 0;
  for (int i = up ? up->count - 1 : -1; i >= 0; --i)
    if (up->points[i].x == x && y - up->points[i].y > bestD) {
      bestD = y - up->points[i].y;
      best = i;
    }
  return best;
}

// Walks back from the point before lowerIndex and stops at the first one that has an inner point,
// without measuring it. The squared limit of 1000 admits points up to about 31 pixels away; if
// none is closer, lowerIndex comes back with dist still 1000.
int GetLowMinDistRightSkew(CSegData* seg, CContourPoint* p, int lowerIndex, int& dist) {
  dist = 1000;
  int result = lowerIndex;
  const CContourPointArray* lo = seg->lowerContour;
  if (!lo) return result;
  for (int j = (lowerIndex < lo->count ? lowerIndex : lo->count) - 1; j >= 0; --j) {
    if (HasInner(seg->lowerInner, j)) break;
    int d = Dist(*p, lo->points[j]);
    if (d < dist) {
      dist = d;
      result = j;
    }
  }
  return result;
}

// Unlike the right-skew walk, this one continues along points that do have inner points.
int GetLowMinDistHortCut(CSegData* seg, CContourPoint* p, int lowerIndex, int& dist) {
  dist = 1000;
  int result = lowerIndex;
  const CContourPointArray* lo = seg->lowerContour;
  if (!lo) return result;
  for (int j = (lowerIndex < lo->count ? lowerIndex : lo->count) - 1; j >= 0; --j) {
    int d = Dist(*p, lo->points[j]);
    if (d < dist) {
      dist = d;
      result = j;
    }
    // The test follows the measurement, so the point that ends the walk can still be the result.
    if (!HasInner(seg->lowerInner, j) || seg->lowerInner->points[j].y < p->y) break;
  }
  return result;
}

// Searches the outline in both directions from upperIndex. A bad index gives -1 with the largest
// distance, while a start point that has an inner point is returned at once with dist 1000.
int GetUppMinDistRightSkew(CSegData* seg, CContourPoint* p, int upperIndex, int& dist) {
  const CContourPointArray* up = seg->upperContour;
  if (!up || upperIndex < 0 || upperIndex >= up->count) {
    dist = 0x7FFFFFFF;
    return -1;
  }
  dist = 1000;
  int result = upperIndex;
  if (HasInner(seg->upperInner, upperIndex)) return result;
  int rightmost = up->points[upperIndex].x;
  for (int j = upperIndex; j < up->count && !HasInner(seg->upperInner, j); ++j) {
    const CContourPoint& q = up->points[j];
    // Small wobbles are tolerated, but a retreat of more than three columns from the rightmost one
    // reached means the outline has turned back.
    if (q.x < rightmost - 3) break;
    if (q.x > rightmost) rightmost = q.x;
    int d = Dist(*p, q);
    if (d < dist) {
      dist = d;
      result = j;
    }
  }
  if (upperIndex > 0) {
    int leftmost = up->points[upperIndex].x, b = -1, db = 0x7FFFFFFF;
    for (int j = upperIndex; j >= 1 && !HasInner(seg->upperInner, j); --j) {
      const CContourPoint& q = up->points[j];
      if (q.x > leftmost + 3) break;
      if (q.x < leftmost) leftmost = q.x;
      int d = Dist(*p, q);
      if (d < db) {
        db = d;
        b = j;
      }
    }
    const CContourPoint& I = up->points[upperIndex];
    // The backward point must be clearly nearer and lie on a steep descent. From I (20, 5), a
    // point at (18, 11) drops 6, which meets 2 * (2 + 1) = 6; (18, 10) drops 5 and is refused.
    if (b >= 0 && db < dist - 1 && up->points[b].y - I.y >= 2 * (I.x - up->points[b].x + 1)) {
      dist = db;
      result = b;
    }
  }
  return result;
}

// Follows the straight line between the two ends row by row; rows counts the solid black rows and
// runs the groups of consecutive ones. The return value 1 means that both ends lie on one row,
// where there is nothing to count; bad indexes return 0 with both counts 0.
int GetBlackInfo(CSegData* seg, int lowerIndex, int upperIndex, int& runs, int& rows) {
  runs = rows = 0;
  const CContourPointArray* up = seg->upperContour;
  const CContourPointArray* lo = seg->lowerContour;
  if (!up || !lo || upperIndex < 0 || upperIndex >= up->count || lowerIndex < 0 || lowerIndex >= lo->count) return 0;
  const CContourPoint& U = up->points[upperIndex];
  const CContourPoint& L = lo->points[lowerIndex];
  const int dy = L.y - U.y, dx = L.x - U.x, w = seg->width;
  if (dy == 0) return 1;
  // The ends are in reverse order here, so no row is examined; a slanted pair still reports one
  // black row.
  if (dy < 0) {
    if (dx != 0) rows = 1;
    return 0;
  }
  bool prevBlack = false;
  for (int r = U.y; r <= L.y; ++r) {
    // Integer interpolation: from U (10, 0) to L (14, 8), row 3 gives (80 + 12) / 8 = 11. The
    // whole neighbourhood must be ink, here columns 9 to 13, so a line grazing a stroke's edge
    // does not count as crossing it. Columns outside the segment are skipped.
    int x = dx == 0 ? U.x : (U.x * dy + dx * (r - U.y)) / dy;
    int reach = dx == 0 || dy < 5 ? 1 : 2;
    bool black = true;
    for (int c = x - reach; c <= x + reach && black; ++c)
      if (c >= 0 && c < w && !InkAt(seg, c, r)) black = false;
    if (black) {
      ++rows;
      if (!prevBlack) ++runs;
    }
    prevBlack = black;
  }
  return 0;
}

int GetBlackInfo(CSegData* seg, CSplitLine& line, int& runs, int& rows) {
  return GetBlackInfo(seg, line.lowerIndex, line.upperIndex, runs, rows);
}

// A run begins at an ink pixel whose upper neighbour is blank or absent, so two strokes one above
// the other in column x give 1.
int IsMultiStroke(CSegData* seg, int x) {
  int runs = 0;
  const int h = BoxH(seg);
  for (int y = 0; y < h; ++y)
    if (InkAt(seg, x, y) && (y == 0 || !InkAt(seg, x, y - 1))) ++runs;
  return runs >= 2 ? 1 : 0;
}

// Counts strokes in q's column from q down to p's row. Ink in q's own row opens a run even if the
// stroke began higher up; p's column plays no part.
int GetStroke(CSegData* seg, CContourPoint* p, CContourPoint* q) {
  if (p->y < q->y) return 0;
  int runs = 0;
  for (int y = q->y; y <= p->y; ++y)
    if (InkAt(seg, q->x, y) && (y == q->y || !InkAt(seg, q->x, y - 1))) ++runs;
  return runs;
}

// Returns 1 to accept the cut. The more separate strokes it crosses, the less ink it may pass
// through. The call may move one end of the line, and that change stays even when the cut is then
// refused.
int CheckSplitLine(CSegData* seg, CSplitLine& line, TGlobalData* g) {
  int lo = line.lowerIndex, up = line.upperIndex;
  if (lo < 0 || up < 0 || !seg->lowerContour || !seg->upperContour || lo >= seg->lowerContour->count ||
      up >= seg->upperContour->count)
    return 0;
  const int H = g->wordBottom - g->wordTop + 1;
  const int h = seg->box.bottom - seg->box.top;
  // A cut must leave some rows free of ink: with 40 rows h is 39 and the limit is min(36, 38) =
  // 36, with 10 rows it is min(9, 8) = 8.
  const int limit = min(9 * (h + 1) / 10, h - 1);
  int runs, rows;
  if (GetBlackInfo(seg, lo, up, runs, rows)) return 1;
  if (runs >= 6) return 0;
  if (runs >= 4) return rows >= H / 2 ? 0 : (rows <= (h + 1) / 2 ? 1 : 0);
  if (runs >= 2) return rows < H / 2 ? 1 : (rows < limit ? 1 : 0);
  if (rows < H / 2) return 1;
  // A long cut through a single stroke depends on its ends: bit 1 is tested on lower points and
  // bit 2 on upper ones. With both set it passes; with one set, the other end moves to the nearest
  // partner within two columns and the ink is counted again.
  if (seg->lowerContour->points[lo].extremum & 1) {
    if (seg->upperContour->points[up].extremum & 2) return 1;
    up = SearchUpperSplitPoint(seg, lo, 2);
    if (up < 0) return 0;
    line.upperIndex = (int16_t)up;
  } else {
    if (!(seg->upperContour->points[up].extremum & 2)) return rows < limit ? 1 : 0;
    lo = SearchLowerSplitPoint(seg, up, 2);
    if (lo < 0) return 0;
    line.lowerIndex = (int16_t)lo;
  }
  if (GetBlackInfo(seg, lo, up, runs, rows) || runs != 1) return 1;
  return rows < limit ? 1 : 0;
}

// Replaces any outlines and cuts left from earlier work. It is all or nothing: if one allocation
// fails, everything is released and the pointers are null.
int NewCutWork(CSegData* seg) {
  const int w = seg->box.right - seg->box.left + 1, h = BoxH(seg);
  // The area is computed in 64 bits and clamped to 1 .. 7000 before it is narrowed to the
  // capacity.
  long long area = (long long)(w > 0 ? w : 0) * (h > 0 ? h : 0);
  int capacity = area < 7000 ? (int)area : 7000;
  if (capacity < 1) capacity = 1;
  DropOutlines(seg);
  seg->lowerContour = NewOutline(capacity);
  seg->upperContour = NewOutline(capacity);
  seg->lowerInner = NewOutline(capacity);
  seg->upperInner = NewOutline(capacity);
  DeleteCSplitLineArray(seg->splitLines);
  seg->splitLines = NewSplitLineArray();
  if (!seg->lowerContour || !seg->upperContour || !seg->lowerInner || !seg->upperInner || !seg->splitLines) {
    DropOutlines(seg);
    DeleteCSplitLineArray(seg->splitLines);
    seg->splitLines = nullptr;
    return 0;
  }
  return 1;
}

// Run this once per search, since a second call would add the box's left column again. An empty
// cut array is replaced by null, so later code sees a segment without cuts as a null pointer.
void ShiftCutsToWord(CSegData* seg) {
  const int h = BoxH(seg);
  if (seg->splitLines && seg->splitLines->nSize == 0) {
    DeleteCSplitLineArray(seg->splitLines);
    seg->splitLines = nullptr;
  } else if (seg->splitLines) {
    for (int i = 0; i < seg->splitLines->nSize; ++i) {
      CSplitLine* line = GetSplitLine(seg, i);
      for (int r = 0; r < h; ++r) {
        line->leftEdge[r] = (int16_t)(line->leftEdge[r] + seg->box.left);
        line->rightEdge[r] = (int16_t)(line->rightEdge[r] + seg->box.left);
      }
      // The extents were derived from the unshifted edges and have to be rebuilt.
      SetLineExtents(line, h);
    }
  }
  for (int r = 0; r < h; ++r) {
    seg->leftProfile[r] = (uint16_t)(seg->leftProfile[r] + seg->box.left);
    seg->rightProfile[r] = (int16_t)(seg->rightProfile[r] + seg->box.left);
  }
}

// The outlines live just for the search and are dropped before the shift. If the contour fails or
// search is 0, the result is still 1, with no cut lines.
int GetSplitPoint(CSegData* seg, int, int search, TGlobalData* g) {
  if (!GetLeftRightSide(seg)) return 0;
  if (!NewCutWork(seg)) return 0;
  if (GetContour(seg) && search) SearchSplitLine(seg, g, 1);
  DropOutlines(seg);
  ShiftCutsToWord(seg);
  if (BoxH(seg) < 1) {
    // A segment without rows gets an inverted box, with left beyond right.
    seg->box.left = 20000;
    seg->box.right = -1;
  }
  return 1;
}

// The caller supplies the pixel buffer, which must hold w * h bytes and outlive the copy, as the
// copy does not own it.
int GetScaleSegData(CSegData* copy, CSegData* source, unsigned char* pixels, int scale) {
  if (!copy || !source || !pixels || scale < 1) return 0;
  const int W = source->box.right - source->box.left + 1, H = BoxH(source);
  // Rounding up keeps a partial last block: 10 columns at scale 3 become 4.
  const int w = (W + scale - 1) / scale, h = (H + scale - 1) / scale;
  copy->box = tagENG20RECT{0, 0, (int16_t)(w - 1), (int16_t)(h - 1)};
  copy->width = (int16_t)w;
  copy->pixels = pixels;
  copy->ownsPixels = 0;
  if (w > 0 && h > 0) memset(pixels, 0, (size_t)w * (size_t)h);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W && x < source->width; ++x)
      if (source->pixels[y * source->width + x] == 255) pixels[(y / scale) * w + x / scale] = 255;
  for (int j = 0; j < 4; ++j) {
    tagENG20POINT& p = source->charPoint[2 * j];
    PointAssign(copy->charPoint[2 * j], p.x / scale, p.y / scale);
  }
  copy->charSetCount = 1;
  return 1;
}

// Each full-size row takes its edges from the scaled row covering it, then adjusts them to the
// real ink inside that block. Running out of memory during the loop keeps the lines already built
// and still returns 1.
int GetRealSplitPoint(CSegData* full, CSegData* scaled, int scale) {
  if (!GetLeftRightSide(full)) return 0;
  const int H = BoxH(full), fl = full->box.left, fr = full->box.right;
  for (int r = 0; r < H; ++r) {
    full->leftProfile[r] = (uint16_t)(full->leftProfile[r] + fl);
    full->rightProfile[r] = (int16_t)(full->rightProfile[r] + fl);
  }
  if (!scaled->splitLines) return 1;
  if (scale < 1) scale = 1;
  DeleteCSplitLineArray(full->splitLines);
  full->splitLines = NewSplitLineArray();
  if (!full->splitLines) return 0;
  const int sw = scaled->width, sh = BoxH(scaled);
  // Takes a word column, hence the subtraction of the box's left.
  auto fullInk = [&](int col, int r) { return full->pixels[r * full->width + (col - fl)]; };
  for (int i = 0; i < scaled->splitLines->nSize; ++i) {
    CSplitLine* s = GetSplitLine(scaled, i);
    CSplitLine* line = (CSplitLine*)malloc(sizeof(CSplitLine));
    if (!line) break;
    memset(line, 0, sizeof(*line));
    if (!CSplitLineInit(line, H)) {
      free(line);
      break;
    }
    line->flags = s->flags;
    // The point indexes refer to the scaled copy's outlines and mean nothing at full size.
    line->upperIndex = line->lowerIndex = -1;
    for (int r = 0; r < H; ++r) {
      int sr = r / scale;
      if (sr >= sh) sr = sh - 1;
      int e = s->leftEdge[sr];
      int left = -1;
      // An edge of -1 is a marker, not a column, and is passed on without scaling.
      if (e != -1) {
        left = e * scale + fl;
        // Scaled column 4 at scale 3 covers columns 12 to 14. The edge starts at 12 plus the box's
        // left and moves right while the next pixel is ink, at most two steps, so it stays in the
        // block.
        if (scale >= 2 && e >= 0 && e < sw && scaled->pixels[sr * sw + e] == 255)
          for (int k = 0; k < scale - 1 && left + 1 <= fr && fullInk(left + 1, r) == 255; ++k) ++left;
      }
      int f = s->rightEdge[sr];
      int right = f * scale + fl;
      // The right part's edge skips blank columns at the start of its block until it meets ink, by
      // at most scale columns and never past the box.
      if (f >= 0 && f < sw && scaled->pixels[sr * sw + f] == 255 && right < fr && right >= fl)
        for (int k = 0; k < scale && right < fr && fullInk(right, r) == 0; ++k) ++right;
      line->leftEdge[r] = (int16_t)left;
      line->rightEdge[r] = (int16_t)right;
    }
    SetLineExtents(line, H);
    // The array takes the line over on success; on failure it is still owned here and must be
    // deleted.
    if (ArrayAdd(full->splitLines, line) < 0) {
      DeleteCSplitLine(line);
      break;
    }
  }
  return 1;
}
