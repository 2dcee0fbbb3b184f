// Component labelling of an A4 300 dpi corpus page (2480 x 3508): libdocseg's CreateNCRec and
// RecNameCard (page copy included) against leptonica's 8-connected pixConnCompBB on the same page,
// on one core. The component counts are reported as counters.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <stdio.h>

#include <string>

#include "NCRec.h"
#include "corpus_pages.h"

namespace {

const CorpusPage& Page() {
  static CorpusPage page = [] {
    CorpusPage p;
    const std::string file = std::string(DOCSEG_TEST_PAGES) + "/onecol-en-300dpi.pbm.gz";
    if (!ReadCorpusPage(file, &p)) fprintf(stderr, "cannot read %s\n", file.c_str());
    return p;
  }();
  return page;
}

void BM_DocsegLabel(benchmark::State& state) {
  const CorpusPage& p = Page();
  int count = 0;
  for (auto _ : state) {
    CNCRec cnc;
    cnc.CreateNCRec(const_cast<uint8_t*>(p.bits.data()), p.width, p.height);
    cnc.RecNameCard();
    count = cnc.nCNCNum;
    benchmark::DoNotOptimize(cnc.pCNCs);
  }
  state.counters["components"] = count;
}
BENCHMARK(BM_DocsegLabel)->Unit(benchmark::kMillisecond);

void BM_LeptonicaConnCompBB(benchmark::State& state) {
  const CorpusPage& p = Page();
  PIX* pix = pixReadMemPnm(p.pbm.data(), p.pbm.size());
  int count = 0;
  for (auto _ : state) {
    BOXA* boxa = pixConnCompBB(pix, 8);
    count = boxaGetCount(boxa);
    boxaDestroy(&boxa);
  }
  pixDestroy(&pix);
  state.counters["components"] = count;
}
BENCHMARK(BM_LeptonicaConnCompBB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
