// The clustering of title pieces: the cells cut from one large region (a grid of n pieces of one
// size, so that every piece links with its neighbours), clustered by the slot lists of the title
// array (linear memory) and by the (n + 1) x n table they stand for, on one core. The counters give
// the working memory of each in bytes; both give the same clusters.
#include <benchmark/benchmark.h>

#include <vector>

#include "Title.h"
#include "cluster_table.h"

namespace {

struct Grid {
  int n, side;
  std::vector<unsigned char> active;
  explicit Grid(int count) : n(count), side(1), active((size_t)count, 1) {
    while (side * side < n) side++;
  }
  // Cells of 40 x 40 at a pitch of 50: neighbours in a row or a column link.
  bool Link(int i, int j) const {
    const int dx = (i % side - j % side) * 50, dy = (i / side - j / side) * 50;
    return (dx == 0 && dy < 40 + 60 && dy > -100) || (dy == 0 && dx < 100 && dx > -100);
  }
};

void BM_TitleSlotLists(benchmark::State& state) {
  const Grid g((int)state.range(0));
  std::vector<int> slotOf((size_t)g.n);
  std::vector<unsigned char> inUse((size_t)g.n), linked((size_t)g.n);
  for (auto _ : state) {
    ClusterSlots(g.n, g.active.data(), [&](int i, int j) { return g.Link(i, j); }, slotOf.data(), inUse.data(),
                 linked.data());
    benchmark::DoNotOptimize(slotOf.data());
  }
  state.counters["bytes"] = (double)g.n * (sizeof(int) + 2);
}

void BM_TitleClusterTable(benchmark::State& state) {
  const Grid g((int)state.range(0));
  for (auto _ : state) {
    std::vector<int> slotOf = TableClusters(g.n, g.active, [&](int i, int j) { return g.Link(i, j); });
    benchmark::DoNotOptimize(slotOf.data());
  }
  state.counters["bytes"] = (double)(g.n + 1) * g.n * sizeof(int);
}

BENCHMARK(BM_TitleSlotLists)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleClusterTable)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
