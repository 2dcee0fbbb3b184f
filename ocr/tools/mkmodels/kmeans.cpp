// k-means with a seeded k-means++ start and a fixed number of Lloyd rounds; an emptied cluster takes
// the point farthest from its centre, so every cluster keeps at least one point.
#include "kmeans.h"

#include "augment.h"
#include "parallel.h"

namespace mkmodels {

// Picks k starting centres among the points, favouring those far from the centres chosen so far,
// then alternates a threaded assignment step with a serial centre update. Random draws and sums
// stay on the calling thread, and each point writes only its own assignment and distance, so the
// thread count cannot change the result.
KMeansResult KMeans(const std::vector<float>& points, int k, uint64_t seed, int rounds, int threads) {
  const int n = (int)(points.size() / 64);
  KMeansResult r;
  r.centres.assign((size_t)k * 64, 0.f);
  r.assignment.assign(n, 0);
  if (n == 0 || k < 1) return r;
  Rng rng(seed);
  // k-means++ start.
  std::vector<double> nearest(n, 1e300);
  int first = rng.Below(n);
  std::copy(&points[(size_t)first * 64], &points[(size_t)first * 64 + 64], &r.centres[0]);
  for (int c = 1; c < k; ++c) {
    double total = 0;
    const float* prev = &r.centres[(size_t)(c - 1) * 64];
    for (int i = 0; i < n; ++i) {
      const double d = SquaredDistance64(&points[(size_t)i * 64], prev);
      // Earlier centres are already covered by the stored minimum, so only the newest one needs
      // measuring.
      if (d < nearest[i]) nearest[i] = d;
      total += nearest[i];
    }
    int pick = n - 1;
    if (total > 0) {
      // A point is drawn in proportion to its squared distance: with distances 1, 0, 3 and a draw
      // of 0.5, target runs 2, 1, 1, -2 and picks point 2.
      double target = rng.Unit() * total;
      for (int i = 0; i < n; ++i) {
        target -= nearest[i];
        if (target < 0) {
          pick = i;
          break;
        }
      }
    } else {
      pick = rng.Below(n);
    }
    std::copy(&points[(size_t)pick * 64], &points[(size_t)pick * 64 + 64], &r.centres[(size_t)c * 64]);
  }
  std::vector<double> dist(n, 0);
  // The extra pass only assigns, so assignment and distances match the final centres: 10 rounds
  // give 11 assignments and 10 updates.
  for (int round = 0; round <= rounds; ++round) {
    const int blocks = (n + 255) / 256;
    ParallelFor(threads, blocks, [&](int, int b) {
      for (int i = b * 256; i < std::min(n, b * 256 + 256); ++i) {
        const float* p = &points[(size_t)i * 64];
        int best = 0;
        double bestD = 1e300;
        for (int c = 0; c < k; ++c) {
          const double d = SquaredDistance64(p, &r.centres[(size_t)c * 64]);
          if (d < bestD) {
            bestD = d;
            best = c;
          }
        }
        r.assignment[i] = best;
        dist[i] = bestD;
      }
    });
    if (round == rounds) break;
    std::vector<double> sum((size_t)k * 64, 0.0);
    std::vector<int> count(k, 0);
    for (int i = 0; i < n; ++i) {
      const int c = r.assignment[i];
      ++count[c];
      for (int j = 0; j < 64; ++j) sum[(size_t)c * 64 + j] += points[(size_t)i * 64 + j];
    }
    for (int c = 0; c < k; ++c) {
      if (count[c] == 0) {
        // Reseed an empty cluster at the worst-served point.
        int far = 0;
        for (int i = 1; i < n; ++i)
          if (dist[i] > dist[far]) far = i;
        std::copy(&points[(size_t)far * 64], &points[(size_t)far * 64 + 64], &r.centres[(size_t)c * 64]);
        // Zeroed so that another empty cluster in this round takes a different point while some
        // distance is still positive.
        dist[far] = 0;
        continue;
      }
      for (int j = 0; j < 64; ++j) r.centres[(size_t)c * 64 + j] = (float)(sum[(size_t)c * 64 + j] / count[c]);
    }
  }
  r.distortion = 0;
  for (int i = 0; i < n; ++i) r.distortion += dist[i];
  return r;
}

}  // namespace mkmodels
