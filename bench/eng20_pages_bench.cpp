// Pages per second on one core: the Western engine reading English pages of the page set beside
// tesseract 5 (LSTM, single block, one thread) reading the same pages' truth blocks, in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include <tesseract/baseapi.h>

#include "eng20_engine.h"
#include "page_set.h"
#include "region_text.h"

namespace {

struct SetPage {
  eng20pages::TestPage page;
  std::vector<uint8_t> grey;
};

// The corpus pages of the page set (A4, 300 dpi, test faces).
const std::vector<SetPage>& Pages() {
  static const std::vector<SetPage> pages = [] {
    std::vector<SetPage> out;
    for (const eng20pages::CorpusPage& c : eng20pages::CorpusPages()) {
      SetPage s;
      std::string error;
      if (!eng20pages::RenderCorpusPage(c, &s.page, &error)) continue;
      s.grey.assign((size_t)s.page.width * s.page.height, 255);
      for (int y = 0; y < s.page.height; ++y)
        for (int x = 0; x < s.page.width; ++x)
          if (s.page.Ink(x, y)) s.grey[(size_t)y * s.page.width + x] = 0;
      out.push_back(std::move(s));
    }
    return out;
  }();
  return pages;
}

void BM_Eng20Pages(benchmark::State& state) {
  const std::vector<SetPage>& pages = Pages();
  if (pages.empty()) {
    state.SkipWithError("no page could be rendered");
    return;
  }
  TGlobalData* engine = nullptr;
  ENG20LangList english = {{0, 0, 0}, 0};
  if (MV_ENG20_Init(&engine, english) != 0) {
    state.SkipWithError("the Western engine did not start");
    return;
  }
  size_t chars = 0;
  for (auto _ : state)
    for (const SetPage& p : pages) {
      std::vector<uint8_t> bits = p.page.bits;
      const std::string text = eng20pages::ReadBlock(engine, bits.data(), p.page.width, p.page.height,
                                                     p.page.block.top, p.page.block.bottom, p.page.block.left,
                                                     p.page.block.right);
      chars += text.size();
    }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)pages.size());
  state.counters["pages"] = (double)pages.size();
  MV_ENG20_Term(engine);
}

void BM_TesseractPages(benchmark::State& state) {
  const std::vector<SetPage>& pages = Pages();
  setenv("OMP_THREAD_LIMIT", "1", 1);
  tesseract::TessBaseAPI api;
  if (pages.empty() || api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
    state.SkipWithError("tesseract has no eng data or no page was rendered");
    return;
  }
  api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
  size_t chars = 0;
  for (auto _ : state)
    for (const SetPage& p : pages) {
      api.SetImage(p.grey.data(), p.page.width, p.page.height, 1, p.page.width);
      api.SetSourceResolution(300);
      api.SetRectangle(p.page.block.left, p.page.block.top, p.page.block.right - p.page.block.left + 1,
                       p.page.block.bottom - p.page.block.top + 1);
      std::unique_ptr<char[]> text(api.GetUTF8Text());
      chars += text ? strlen(text.get()) : 0;
    }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)pages.size());
  api.End();
}

BENCHMARK(BM_Eng20Pages)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TesseractPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
