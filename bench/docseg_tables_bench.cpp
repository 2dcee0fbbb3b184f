// The classification of large components on A4 300 dpi corpus pages with tables (2480 x 3508):
// libdocseg's Doc::CutLargeCNC on the page prepared as the segmentation prepares it (the
// preparation is outside the timing) against leptonica's rule extraction by openings with a
// 50 x 1 and a 1 x 50 brick on the same page, on one core. The tables found are a counter.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "corpus_pages.h"
#include "large_cnc_harness.h"
#include "leptonica_rules.h"

namespace {

const char* const kPages[] = {"tables-en-300dpi.pbm.gz", "onecol-en-300dpi.pbm.gz", "onecol-zhcn-300dpi.pbm.gz"};

const std::vector<CorpusPage>& Pages() {
  static std::vector<CorpusPage> pages = [] {
    std::vector<CorpusPage> out;
    for (const char* name : kPages) {
      CorpusPage p;
      const std::string file = std::string(DOCSEG_TEST_PAGES) + "/" + name;
      if (!ReadCorpusPage(file, &p)) fprintf(stderr, "cannot read %s\n", file.c_str());
      out.push_back(p);
    }
    return out;
  }();
  return pages;
}

Page PageOf(const CorpusPage& c) {
  Page p(c.width, c.height);
  p.bits = c.bits;
  return p;
}

void BM_DocsegCutLargeCNC(benchmark::State& state) {
  const Page page = PageOf(Pages()[state.range(0)]);
  int tables = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LargeCNCRun* run = new LargeCNCRun(page, 300);
    run->Prepare();
    state.ResumeTiming();
    run->Cut();
    state.PauseTiming();
    tables = run->Tables.nSize;
    delete run;
    state.ResumeTiming();
  }
  state.counters["tables"] = tables;
}
BENCHMARK(BM_DocsegCutLargeCNC)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

PIX* ToPix(const CorpusPage& p) {
  PIX* pix = pixCreate(p.width, p.height, 1);
  l_uint32* data = pixGetData(pix);
  const int wpl = pixGetWpl(pix);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.bits[(size_t)y * p.lineBytes + x / 8] & (0x80 >> (x % 8))) SET_DATA_BIT(data + (size_t)y * wpl, x);
  return pix;
}

void BM_LeptonicaOpenBrickRules(benchmark::State& state) {
  PIX* pix = ToPix(Pages()[state.range(0)]);
  TimeLeptonicaOpenBrickRules(state, pix);
  pixDestroy(&pix);
}
BENCHMARK(BM_LeptonicaOpenBrickRules)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
