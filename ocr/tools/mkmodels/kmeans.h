// Deterministic k-means over 64-dimensional vectors (seeded k-means++ start, fixed Lloyd rounds).
#ifndef MKMODELS_KMEANS_H
#define MKMODELS_KMEANS_H

#include <stdint.h>

#include <vector>

namespace mkmodels {

struct KMeansResult {
  std::vector<float> centres;   // k x 64
  std::vector<int> assignment;  // cluster of each point
  double distortion = 0;        // sum of squared distances to the assigned centre
};

// points: count x 64. k <= count. threads share the assignment step; the result does not depend on
// their number.
KMeansResult KMeans(const std::vector<float>& points, int k, uint64_t seed, int rounds, int threads);

// Squared distance of two 64-vectors.
inline double SquaredDistance64(const float* a, const float* b) {
  double s = 0;
  for (int j = 0; j < 64; ++j) {
    const double d = (double)a[j] - b[j];
    s += d * d;
  }
  return s;
}

}  // namespace mkmodels

#endif
