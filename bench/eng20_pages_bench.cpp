// Pages per second on one core: the Western engine reading English pages of the page set beside
// tesseract 5 (LSTM, single block, one thread) reading the same pages' truth blocks, in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "eng20_engine.h"
#include "page_set.h"
#include "region_text.h"
#include "tesseract_peer.h"

namespace {

// One page in the two forms the readers take: the 1-bit image inside page for the Western engine,
// and grey for tesseract.
struct SetPage {
  eng20pages::TestPage page;
  std::vector<uint8_t> grey;
};

// The corpus pages of the page set (A4, 300 dpi, test faces).
const std::vector<SetPage>& Pages() {
  // Built once and shared by both benchmarks. A page that fails to render is left out, so the list
  // can be shorter than the corpus or empty, which both callers check before reading.
  static const std::vector<SetPage> pages = [] {
    std::vector<SetPage> out;
    for (const eng20pages::CorpusPage& c : eng20pages::CorpusPages()) {
      SetPage s;
      std::string error;
      if (!eng20pages::RenderCorpusPage(c, &s.page, &error)) continue;
      // Converted here so that the tesseract loop does not pay for making the grey image.
      s.grey = eng20pages::GreyPage(s.page);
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
      // ReadBlock gets a writable pointer, so each read works on a fresh copy and the shared page
      // stays the same for later iterations. The copy counts towards the measured time.
      std::vector<uint8_t> bits = p.page.bits;
      const std::string text = eng20pages::ReadBlock(engine, bits.data(), p.page.width, p.page.height,
                                                     p.page.block.top, p.page.block.bottom, p.page.block.left,
                                                     p.page.block.right);
      chars += text.size();
    }
  benchmark::DoNotOptimize(chars);
  // One iteration reads the whole set, so the items are pages: 3 iterations over 20 pages give 60,
  // and the reported items per second are pages per second.
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)pages.size());
  state.counters["pages"] = (double)pages.size();
  MV_ENG20_Term(engine);
}

void BM_TesseractPages(benchmark::State& state) {
  const std::vector<SetPage>& pages = Pages();
  eng20pages::TesseractPeer tess;
  // With no pages the test stops before tesseract is opened, and the one message covers both
  // cases.
  if (pages.empty() || !tess.Open("eng", tesseract::PSM_SINGLE_BLOCK)) {
    state.SkipWithError("tesseract has no eng data or no page was rendered");
    return;
  }
  size_t chars = 0;
  for (auto _ : state)
    for (const SetPage& p : pages) chars += tess.Read(p.grey, p.page.width, p.page.height, p.page.block).size();
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)pages.size());
}

BENCHMARK(BM_Eng20Pages)->Unit(benchmark::kMillisecond)->MinTime(3);
// The count is fixed at two passes over the set, whereas the Western engine repeats until at least
// 3 seconds are measured.
BENCHMARK(BM_TesseractPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // This comes first, while argv is still complete, because Initialize removes the benchmark flags
  // it recognises.
  eng20pages::KeepTesseractOnOneThread(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
