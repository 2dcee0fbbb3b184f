// Regularised linear discriminant analysis of raw glyph features: the directions that best tell the
// classes apart, whitened (unit within-class variance) and orthogonal to the global mean feature.
#ifndef MKMODELS_LDA_H
#define MKMODELS_LDA_H

#include <stdint.h>

#include <vector>

namespace mkmodels {

struct LdaResult {
  std::vector<double> mean;        // global mean raw feature (rawDims values)
  std::vector<double> directions;  // dims x rawDims, row-major; rows orthogonal to mean, unit within-class variance
  std::vector<double> eigenvalues; // between-class variance along each row (descending)
};

// raw: count x rawDims bytes (768 for the Chinese features, 260 for the Western ones); label: class
// slot of each sample (0..classes-1). shrinkage: share of the
// average within-class variance added on the diagonal. Work is split over threads in fixed chunks
// whose sums are added in order, so the result is the same on every run.
// extraBetween, when given (rawDims x rawDims, row-major, per sample as the scatters are), adds to
// the between-class scatter: spread that the directions should keep apart as they keep classes
// apart (the MP30 builder passes the deviation of non-character blobs from the nearest class).
bool TrainLda(const std::vector<uint8_t>& raw, const std::vector<int>& label, int classes, int dims,
              double shrinkage, int threads, LdaResult* out, int rawDims = 768,
              const std::vector<double>* extraBetween = nullptr);

}  // namespace mkmodels

#endif
