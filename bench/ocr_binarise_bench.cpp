// Binarisation of an A4 page at 300 dpi (2480 x 3508 grey) against memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "imagebin.h"

namespace {

const int kWidth = 2480, kHeight = 3508;

// Paper with a slow shading, noise and rows of dark strokes, like a scanned text page.
const std::vector<uint8_t>& Page() {
  static std::vector<uint8_t> page = [] {
    std::vector<uint8_t> p((size_t)kWidth * kHeight);
    std::mt19937 rng(2024);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Paper runs from 205 (225 - 14 - 6) to 250 (225 + 19 + 6) and a stroke, 170 darker, from
        // 35 to 80, so the two stay well apart and the clamp below changes nothing with these
        // numbers.
        int v = 225 + (x * 20) / kWidth - (y * 15) / kHeight + (int)(rng() % 13) - 6;
        // Each 50-row line has ink in its first 30 rows, in bars 4 pixels wide every 23 pixels;
        // one bar in seven is left out, one place further along from line to line, like gaps
        // between words.
        bool stroke = (y % 50) < 30 && (x % 23) < 4 && ((x / 23 + y / 50) % 7 != 0);
        if (stroke) v -= 170;
        p[(size_t)y * kWidth + x] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    return p;
  }();
  return page;
}

void BM_Binarise(benchmark::State& state) {
  const std::vector<uint8_t>& page = Page();
  for (auto _ : state) {
    uint8_t* out = nullptr;
    // The call allocates out, so each pass frees it, and the time includes that allocation and
    // release.
    if (FbsBtMp2BinFast(nullptr, page.data(), kWidth, kHeight, OCR_COLOR_GRAY, &out) != 0) state.SkipWithError("failed");
    benchmark::DoNotOptimize(out);
    free(out);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kWidth * kHeight);
}

void BM_Memcpy(benchmark::State& state) {
  const std::vector<uint8_t>& page = Page();
  std::vector<uint8_t> copy(page.size());
  for (auto _ : state) {
    memcpy(copy.data(), page.data(), page.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_Binarise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
