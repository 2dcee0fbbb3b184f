// Glyphs per second of the MP30 classifier on one core against a synthetic model of the real
// sizes (320 clusters, 19,470 templates), and the vector distance beside the plain byte loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "chrec_cnrecog.h"
#include "synthetic_model.h"

namespace {

const int kClusters = 320;
const int kTemplatesPerCluster = 61;  // 19,520; trimmed to 19,470 below
const int kFeatures = 100000;

struct FullModel {
  SyntheticModel sm{kClusters, kTemplatesPerCluster, 2024};
  std::vector<uint8_t> features;
  FullModel() {
    // Trim the last cluster so that the model holds exactly 19,470 templates.
    const int excess = (int)sm.classIndex.size() - 19470;
    sm.classIndex.resize(19470);
    sm.templates.resize((size_t)19470 * 64);
    sm.map.back() = (uint16_t)(sm.map.back() - excess);
    for (size_t t = 0; t < sm.classIndex.size(); ++t) sm.classIndex[t] = (uint16_t)(t / 2);  // two per class
    sm.AddScreenModel(128, 75, 7);
    sm.Bind();
    // Glyph features lie near a template, as real glyphs lie near their class.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> pick(0, 19469), noise(-14, 14);
    features.resize((size_t)kFeatures * 64);
    for (int f = 0; f < kFeatures; ++f) {
      const uint8_t* t = sm.Template(pick(rng));
      for (int k = 0; k < 64; ++k) features[(size_t)f * 64 + k] = (uint8_t)std::clamp(t[k] + noise(rng), 0, 255);
    }
  }
};

FullModel& Model() {
  static FullModel m;
  return m;
}

void BM_ClassifyGlyph(benchmark::State& state) {
  FullModel& m = Model();
  uint16_t code[10], score[10], raw[10];
  size_t f = 0;
  for (auto _ : state) {
    Mp30RecoSingleChar(&m.sm.model, m.features.data() + f * 64, 10, code, score, raw);
    benchmark::DoNotOptimize(code[0]);
    f = (f + 1) % kFeatures;
  }
  state.counters["glyphs/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassifyGlyph)->Iterations(kFeatures)->Unit(benchmark::kMicrosecond);

template <int32_t (*Distance)(const uint8_t*, const uint8_t*, int32_t)>
void BM_Distance(benchmark::State& state) {
  FullModel& m = Model();
  size_t t = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    sum += Distance(m.features.data() + (t % kFeatures) * 64, m.sm.Template((int)(t % 19470)), 0x7fffffff);
    ++t;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["distances/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
int32_t PlainDistance(const uint8_t* a, const uint8_t* b, int32_t limit) { return GetEudistancen(a, b, 64, limit); }
BENCHMARK(BM_Distance<Mp30Distance64>)->Name("BM_Distance/vector");
BENCHMARK(BM_Distance<PlainDistance>)->Name("BM_Distance/plain");

}  // namespace

BENCHMARK_MAIN();
