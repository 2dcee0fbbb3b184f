// Wall clock and medians of the benchmarks that time whole loads against outside programs.
#ifndef BENCH_CLOCK_H
#define BENCH_CLOCK_H

#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

// Seconds on the monotonic clock.
inline double Now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench

#endif
