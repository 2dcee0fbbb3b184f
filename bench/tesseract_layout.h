// The peer of the layout benchmarks: tesseract's page segmentation (AnalyseLayout, no recognition)
// of an 8-bit page, timed over the benchmark's iterations; the block count is reported.
#ifndef BENCH_TESSERACT_LAYOUT_H
#define BENCH_TESSERACT_LAYOUT_H

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

// Takes the page (and destroys it).
inline void RunTesseractLayout(benchmark::State& state, PIX* pix) {
  tesseract::TessBaseAPI api;
  if (api.Init(nullptr, "eng") != 0) {
    state.SkipWithError("tesseract has no eng data");
    pixDestroy(&pix);
    return;
  }
  api.SetPageSegMode(tesseract::PSM_AUTO);
  int blocks = 0;
  for (auto _ : state) {
    api.SetImage(pix);
    tesseract::PageIterator* it = api.AnalyseLayout();
    blocks = 0;
    if (it) {
      do ++blocks;
      while (it->Next(tesseract::RIL_BLOCK));
      delete it;
    }
    api.Clear();
  }
  state.counters["blocks"] = blocks;
  api.End();
  pixDestroy(&pix);
}

#endif
