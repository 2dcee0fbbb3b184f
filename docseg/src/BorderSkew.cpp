// Border skew: when the content stands clear of the margins, the first ink met from a side of the
// frame traces a straight border, whose slope is the page's skew.
#include <math.h>
#include <string.h>

#include "Doc.h"
#include "TextSkew.h"
#include "alloc.h"

namespace {

constexpr int kMaxPoints = 100;
constexpr int kBlock = 100;

inline bool Ink(const MAPINFO& m, int x, int y) { return (m.pBits[(size_t)y * m.nLineBytes + x / 8] >> (7 - x % 8)) & 1; }

// The border points: per block of 100 profile positions from `from` to `to` (inclusive), the
// smallest (first) or largest value with its position, kept when keep(value) holds.
template <class Keep>
void BorderPoints(const int* profile, int from, int to, bool largest, Keep keep, pointARRAY& pts) {
  pts.nNum = 0;
  for (int b = from; b <= to && pts.nNum < pts.nMaxNum; b += kBlock) {
    int best = b;
    for (int i = b + 1; i <= to && i < b + kBlock; i++)
      if (largest ? profile[i] > profile[best] : profile[i] < profile[best]) best = i;
    if (keep(profile[best])) pts.pPoint[pts.nNum++] = tagPOINT{profile[best], best};
  }
}

// The first or last ink pixel along one line of the map; -1 when none. first .. last are the
// positions searched, walked in the given direction.
template <class At>
int FirstInk(int from, int to, int step, At at) {
  for (int p = from; step > 0 ? p <= to : p >= to; p += step)
    if (at(p)) return p;
  return -1;
}

// One border: the profile over positions lo .. hi, its points, the first slope and its refinement.
// 0 with slope written, 1 none, DOCSEG_FAILED.
template <class Profile, class Keep>
int OneBorder(Doc* doc, int* profile, int lo, int hi, bool largest, Profile fill, Keep keep, pointARRAY& pts,
              double& slope) {
  for (int i = lo; i <= hi; i++) profile[i] = fill(i);
  BorderPoints(profile, lo, hi, largest, keep, pts);
  slope = doc->preGetSkew(pts);
  return doc->edgeSkew(slope, profile, lo, hi, -1);
}

// Working storage of one border measurement, sized from the map.
struct BorderWork {
  int* profile = nullptr;
  pointARRAY pts{0, kMaxPoints, nullptr};
  bool Init(int n) {
    profile = (int*)docseg_malloc(sizeof(int) * (size_t)(n > 0 ? n : 1));
    pts.pPoint = (tagPOINT*)docseg_malloc(sizeof(tagPOINT) * kMaxPoints);
    return profile && pts.pPoint;
  }
  ~BorderWork() {
    docseg_free(profile);
    docseg_free(pts.pPoint);
  }
};

// A border's result: 0 with rise the slope per 2000, sign -1 for a vertical border (its slope is
// columns per row, against the rise's rows per column), or the failure.
int Finish(int r, double slope, int sign, int& rise) {
  if (r == 0) rise = sign * (int)(slope * 2000 + 0.5);
  return r;
}

}  // namespace

int Doc::BorderSkew(MAPINFO& map, int& run, int& rise) {
  run = 2000;
  rise = 0;
  const bool tall = map.nRight - map.nLeft < map.nBottom - map.nTop;
  for (int pass = 0; pass < 2; pass++) {
    const int r = (tall == (pass == 0)) ? v_Skew(map, rise) : h_Skew(map, rise);
    if (r == 0 || r == DOCSEG_FAILED) return r;
  }
  return 1;
}

int Doc::v_Skew(MAPINFO& map, int& rise) {
  if (!map.pBits) return 1;
  const int d = (int)(nDpi * 0.1);
  BorderWork w;
  if (!w.Init(map.nHeight)) return DOCSEG_FAILED;
  const int L = map.nLeft, R = map.nRight;
  double slope = 0;
  if (L > d) {
    // Bytes from the one holding L up to the one before the one holding R.
    const int x0 = (L / 8) * 8, x1 = (R / 8) * 8 - 1;
    const int r = OneBorder(
        this, w.profile, map.nTop, map.nBottom, false,
        [&](int y) { return FirstInk(x0, x1, 1, [&](int x) { return Ink(map, x, y); }); },
        [&](int v) { return v <= R; }, w.pts, slope);
    if (r != 1) return Finish(r, slope, -1, rise);
  }
  if (map.nWidth - R > d + 8) {
    const int x1 = (R / 8) * 8 + 7 < map.nWidth ? (R / 8) * 8 + 7 : map.nWidth - 1, x0 = (L / 8) * 8 + 8;
    const int r = OneBorder(
        this, w.profile, map.nTop, map.nBottom, true,
        [&](int y) { return FirstInk(x1, x0, -1, [&](int x) { return Ink(map, x, y); }); },
        [&](int v) { return v > L; }, w.pts, slope);
    if (r != 1) return Finish(r, slope, -1, rise);
  }
  return 1;
}

int Doc::h_Skew(MAPINFO& map, int& rise) {
  if (!map.pBits) return 1;
  const int d = (int)(nDpi * 0.1);
  BorderWork w;
  if (!w.Init(map.nWidth)) return DOCSEG_FAILED;
  const int T = map.nTop, B = map.nBottom;
  double slope = 0;
  if (T > d) {
    const int r = OneBorder(
        this, w.profile, map.nLeft, map.nRight, false,
        [&](int x) { return FirstInk(T, B - 1, 1, [&](int y) { return Ink(map, x, y); }); },
        [&](int v) { return v < B; }, w.pts, slope);
    if (r != 1) return Finish(r, slope, 1, rise);
  }
  if (map.nHeight - B > d) {
    const int r = OneBorder(
        this, w.profile, map.nLeft, map.nRight, true,
        [&](int x) { return FirstInk(B, T + 1, -1, [&](int y) { return Ink(map, x, y); }); },
        [&](int v) { return v > T; }, w.pts, slope);
    if (r != 1) return Finish(r, slope, 1, rise);
  }
  return 1;
}

double Doc::preGetSkew(pointARRAY& points) {
  int count[41] = {0};
  float sum[41] = {0};
  for (int i = 0; i + 1 < points.nNum; i++) {
    const tagPOINT &a = points.pPoint[i], &b = points.pPoint[i + 1];
    if (b.y == a.y) continue;
    const float s = (float)(b.x - a.x) / (float)(b.y - a.y);
    if (s < -1 || s > 1) continue;
    const int bin = (int)((s + 1) / 0.05f);
    for (int k = bin; k <= bin + 1 && k <= 40; k++) {
      count[k]++;
      sum[k] += s;
    }
  }
  int best = 0;
  for (int k = 1; k <= 40; k++)
    if (count[k] > count[best]) best = k;
  if (count[best] == 0) return 0;
  return atan((double)sum[best] / count[best]);
}

int Doc::edgeSkew(double& slope, int* profile, int from, int to, int none) {
  int used = 0;
  for (int i = from; i < to; i++) used += profile[i] != none;
  // No border point at all leaves nothing to refine.
  if (used == 0) return 1;
  int* res = (int*)docseg_malloc(sizeof(int) * (size_t)used);
  if (!res) return DOCSEG_FAILED;
  const double base = slope;
  int bestK = 30, bestPeak = -1;
  static const int kOrder = 61;
  for (int o = 0; o < kOrder; o++) {
    // From the centre outwards: 30, 29, 31, 28, 32, ...
    const int k = o == 0 ? 30 : (o % 2 ? 30 - (o + 1) / 2 : 30 + o / 2);
    const double c = base + (k - 30) * 0.001;
    int n = 0, lo = 0, hi = 0;
    for (int i = from; i < to; i++) {
      if (profile[i] == none) continue;
      const int r = (int)(profile[i] - c * i);
      res[n++] = r;
      if (n == 1 || r < lo) lo = r;
      if (n == 1 || r > hi) hi = r;
    }
    int* cells = (int*)docseg_calloc((size_t)(hi - lo + 1), sizeof(int));
    if (!cells) {
      docseg_free(res);
      return DOCSEG_FAILED;
    }
    const int span = hi - lo + 1;
    for (int i = 0; i < n; i++) {
      const int v = res[i] - lo;
      cells[v]++;
      if (v > 0) cells[v - 1]++;
      if (v + 1 < span) cells[v + 1]++;
    }
    int peak = 0;
    for (int v = 0; v < span; v++)
      if (cells[v] > peak) peak = cells[v];
    docseg_free(cells);
    if (peak > bestPeak) {
      bestPeak = peak;
      bestK = k;
    }
  }
  docseg_free(res);
  if (3 * bestPeak < used) return 1;
  slope = base + (bestK - 30) * 0.001;
  return 0;
}
