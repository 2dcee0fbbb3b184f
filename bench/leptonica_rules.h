// The peer of the rule searches: leptonica's morphological rule extraction, an opening with a
// 50 x 1 brick for horizontal rules and one with a 1 x 50 brick for vertical rules.
#ifndef BENCH_LEPTONICA_RULES_H
#define BENCH_LEPTONICA_RULES_H

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

// Times both openings of pix for every iteration of state; pix stays the caller's.
inline void TimeLeptonicaOpenBrickRules(benchmark::State& state, PIX* pix) {
  for (auto _ : state) {
    PIX* h = pixOpenBrick(nullptr, pix, 50, 1);
    PIX* v = pixOpenBrick(nullptr, pix, 1, 50);
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(v);
    pixDestroy(&h);
    pixDestroy(&v);
  }
}

#endif
