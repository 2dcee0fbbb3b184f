// The projection search that settles word skew's angle: the framed page cut into narrow strips
// across its text rows (or columns), each strip's ink profile shifted by the slope under trial,
// and the slope whose summed profile has the sharpest edges (the largest sum of squared steps)
// taken, first coarsely over word skew's whole range, then finely around the best.
#include <math.h>
#include <string.h>

#include "TextSkew.h"
#include "alloc.h"
#include "bittables.h"

namespace {

// Strip width across the profile (pixels) and the positions along it that the coarse pass sums
// into one.
constexpr int kStrip = 16;
constexpr int kCoarse = 4;
// Word skew's range: tile slants beyond 249 per 2000 are no values.
constexpr int kRange = 249;

// Profiles: k strips of n positions, strip i at profile + i * n; offset[i] is the strip's centre
// from the page's centre across the profile, in pixels.
struct Profiles {
  int32_t* v = nullptr;
  double* offset = nullptr;
  int k = 0, n = 0;
  ~Profiles() {
    docseg_free(v);
    docseg_free(offset);
  }
};

// The ink of map's working rectangle in strips of kStrip columns (rows true: a profile along the
// rows) or of kStrip rows (a profile along the columns). false when memory runs out.
bool MakeProfiles(const MAPINFO& map, bool rows, Profiles& p) {
  const int L = map.nLeft, R = map.nRight, T = map.nTop, B = map.nBottom;
  const int across = rows ? R - L + 1 : B - T + 1;
  p.n = rows ? B - T + 1 : R - L + 1;
  p.k = (across + kStrip - 1) / kStrip;
  if (p.n <= 0 || p.k <= 0) return false;
  p.v = (int32_t*)docseg_calloc((size_t)p.k * p.n, sizeof(int32_t));
  p.offset = (double*)docseg_malloc(sizeof(double) * (size_t)p.k);
  if (!p.v || !p.offset) return false;
  const double centre = across / 2.0;
  for (int i = 0; i < p.k; i++) p.offset[i] = i * kStrip + kStrip / 2.0 - centre;
  for (int y = T; y <= B; y++) {
    const uint8_t* row = map.pBits + (size_t)y * map.nLineBytes;
    for (int xb = L / 8; xb <= R / 8; xb++) {
      uint8_t b = row[xb];
      if (!b) continue;
      for (; b; b &= (uint8_t)(b - 1)) {
        const int x = xb * 8 + 7 - (31 - __builtin_clz((unsigned)(b & -b)));
        if (x < L || x > R) continue;
        if (rows) p.v[(size_t)((x - L) / kStrip) * p.n + (y - T)]++;
        else p.v[(size_t)((y - T) / kStrip) * p.n + (x - L)]++;
      }
    }
  }
  return true;
}

// The profiles with every f positions summed into one (n / f rounded up); the strips stay as
// they are. Summing neighbouring strips too would widen them: a strip is not sheared within
// itself, and a row turned by 6.5 degrees runs 7 pixels down across 64 pixels, smearing the
// quarter-scale profile until the score no longer tells the slope from its neighbours (a
// two-column page turned so read 6.7 degrees, as its columns' rows fell into step).
bool Reduce(const Profiles& p, int f, Profiles& q) {
  q.k = p.k;
  q.n = (p.n + f - 1) / f;
  q.v = (int32_t*)docseg_calloc((size_t)q.k * q.n, sizeof(int32_t));
  q.offset = (double*)docseg_malloc(sizeof(double) * (size_t)q.k);
  if (!q.v || !q.offset) return false;
  memcpy(q.offset, p.offset, sizeof(double) * (size_t)q.k);
  for (int i = 0; i < p.k; i++)
    for (int j = 0; j < p.n; j++) q.v[(size_t)i * q.n + j / f] += p.v[(size_t)i * p.n + j];
  return true;
}

// The sum of squared steps of the profiles summed under slope t (pixels along per pixel across,
// positions scaled by 1/scale); sum has room for n values.
double Score(const Profiles& p, double t, int scale, int64_t* sum) {
  memset(sum, 0, sizeof(int64_t) * (size_t)p.n);
  for (int i = 0; i < p.k; i++) {
    const int shift = (int)lround(p.offset[i] * t / scale);
    const int32_t* v = p.v + (size_t)i * p.n;
    const int from = shift > 0 ? 0 : -shift, to = shift > 0 ? p.n - shift : p.n;
    for (int j = from; j < to; j++) sum[j] += v[j + shift];
  }
  double s = 0;
  for (int j = 0; j + 1 < p.n; j++) {
    const double d = (double)(sum[j + 1] - sum[j]);
    s += d * d;
  }
  return s;
}

// The best slope of [lo, hi] by steps of step, the middle of a run of equal best scores (small
// slopes move few strips, so neighbouring trials often score alike); the scores of the best and
// of the trials on either side of its run (-1 at an end of the range).
double Sweep(const Profiles& p, int scale, double lo, double hi, double step, int64_t* sum, double& best,
             double& left, double& right, double* mean = nullptr) {
  const int steps = (int)lround((hi - lo) / step);
  int first = 0, last = 0;
  double prev = -1;
  bool open = false;
  best = left = right = -1;
  double total = 0;
  for (int s = 0; s <= steps; s++) {
    const double v = Score(p, lo + s * step, scale, sum);
    total += v;
    if (v > best) {
      best = v;
      first = last = s;
      left = prev;
      right = -1;
      open = true;
    } else if (open && v == best && last == s - 1) {
      last = s;
    } else if (open) {
      right = v;
      open = false;
    }
    prev = v;
  }
  if (first != last) left = right = -1;
  if (mean) *mean = total / (steps + 1);
  return lo + (first + last) / 2.0 * step;
}

}  // namespace

int ProjectionSkew(const MAPINFO& map, bool rows, double clear, int& rise) {
  if (!map.pBits || map.nLeft < 0 || map.nTop < 0 || map.nRight >= map.nWidth || map.nBottom >= map.nHeight ||
      map.nRight - map.nLeft < 4 * kStrip || map.nBottom - map.nTop < 4 * kStrip)
    return 1;
  Profiles full, coarse;
  if (!MakeProfiles(map, rows, full) || !Reduce(full, kCoarse, coarse)) return DOCSEG_FAILED;
  int64_t* sum = (int64_t*)docseg_malloc(sizeof(int64_t) * (size_t)full.n);
  if (!sum) return DOCSEG_FAILED;
  // The coarse pass over word skew's range by steps of 2 per 2000 (0.06 degrees), at a quarter of
  // the resolution.
  const double range = kRange / 2000.0;
  double best, left, right, mean = 0;
  const double t0 = Sweep(coarse, kCoarse, -range, range, 2 / 2000.0, sum, best, left, right, &mean);
  // Text rows score many times their mean at the right slope; a picture's or a noise page's
  // profile scores alike at every slope.
  if (!(best > clear * mean)) {
    docseg_free(sum);
    return 1;
  }
  // At a quarter of the resolution a strip at the page's edge moves by one position for about 6
  // per 2000: the first fine pass, at full resolution, covers that around the coarse best by steps
  // of 1, the second the step around its best by quarters; then the vertex of the parabola
  // through the best and its neighbours.
  const double t1 = Sweep(full, 1, t0 - 8 / 2000.0, t0 + 8 / 2000.0, 1 / 2000.0, sum, best, left, right);
  const double step = 0.25 / 2000.0;
  double t = Sweep(full, 1, t1 - 1 / 2000.0, t1 + 1 / 2000.0, step, sum, best, left, right);
  docseg_free(sum);
  if (best <= 0) return 1;
  if (left > 0 && right > 0) {
    const double den = left - 2 * best + right;
    if (den < 0) t += step * (left - right) / (2 * den);
  }
  // The strips' slope is the page's rise for rows; columns of vertical text lean the other way.
  const double r = (rows ? t : -t) * 2000;
  rise = (int)lround(r);
  return rise >= -kRange && rise <= kRange ? 0 : 1;
}
