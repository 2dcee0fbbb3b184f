// A fixed pool of worker threads over an index range; each index's work writes only its own
// results, so the outcome does not depend on the number of threads or their timing.
#ifndef MKMODELS_PARALLEL_H
#define MKMODELS_PARALLEL_H

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace mkmodels {

// Runs work(worker, i) for i = 0..count-1 on threads workers (worker = 0..threads-1).
inline void ParallelFor(int threads, int count, const std::function<void(int, int)>& work) {
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) work(0, i);
    return;
  }
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int i = next++; i < count; i = next++) work(t, i);
    });
  for (std::thread& th : pool) th.join();
}

}  // namespace mkmodels

#endif
