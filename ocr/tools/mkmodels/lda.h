// Regularised linear discriminant analysis of raw glyph features: the directions that best tell the
// classes apart, whitened (unit within-class variance) and orthogonal to the global mean feature.
#ifndef MKMODELS_LDA_H
#define MKMODELS_LDA_H

#include <stdint.h>

#include <vector>

namespace mkmodels {

struct LdaResult {
  std::vector<double> mean;        // global mean raw feature (768)
  std::vector<double> directions;  // dims x 768, row-major; rows orthogonal to mean, unit within-class variance
  std::vector<double> eigenvalues; // between-class variance along each row (descending)
};

// raw: count x 768 bytes; label: class slot of each sample (0..classes-1). shrinkage: share of the
// average within-class variance added on the diagonal. Work is split over threads in fixed chunks
// whose sums are added in order, so the result is the same on every run.
bool TrainLda(const std::vector<uint8_t>& raw, const std::vector<int>& label, int classes, int dims,
              double shrinkage, int threads, LdaResult* out);

}  // namespace mkmodels

#endif
