// tesseract's layout analysis (TessBaseAPI::AnalyseLayout, no recognition) as a benchmark peer: runs it
// on a page once per benchmark iteration and counts the layout items of one level.
#ifndef TESSERACT_LAYOUT_H
#define TESSERACT_LAYOUT_H

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

// Returns the count of the last iteration; skips the benchmark when tesseract has no English data.
inline int RunTesseractLayout(benchmark::State& state, PIX* pix, tesseract::PageIteratorLevel level) {
  tesseract::TessBaseAPI api;
  if (api.Init(nullptr, "eng") != 0) {
    state.SkipWithError("tesseract has no eng data");
    return 0;
  }
  api.SetPageSegMode(tesseract::PSM_AUTO);
  int count = 0;
  for (auto _ : state) {
    api.SetImage(pix);
    tesseract::PageIterator* it = api.AnalyseLayout();
    count = 0;
    if (it) {
      do ++count;
      while (it->Next(level));
      delete it;
    }
    api.Clear();
  }
  api.End();
  return count;
}

#endif
