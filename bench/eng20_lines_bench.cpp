// Line finding plus coarse word segmentation of the Western engine on a dense A4 300 dpi rendered
// page, beside tesseract's layout analysis down to text lines (TessBaseAPI::AnalyseLayout, no
// recognition) of the same 1-bit page; both on one core.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesseract/baseapi.h>

#include <string>
#include <vector>

#include "eng20_engine.h"
#include "line_finding.h"
#include "tesseract_layout.h"
#include "test_pages.h"

namespace {

// The page is rendered on the first call and kept in a function static. Both benchmarks call this
// before their timed loop starts, so they work on the same bits and the rendering is not measured.
const eng20pages::TestPage& Page() {
  static eng20pages::TestPage page = [] {
    eng20pages::RenderOptions o;
    o.fontFile = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
    o.pointSize = 10;
    o.dpi = 300;
    o.marginPt = 54;
    o.leading = 1.2;
    eng20pages::TestPage p;
    std::string error;
    if (!eng20pages::RenderTestPage(eng20pages::SampleText(40), o, &p, &error))
      fprintf(stderr, "the page could not be rendered: %s\n", error.c_str());
    return p;
  }();
  return page;
}

// Each iteration finds the lines of the block, cuts every line's strip out of the page and splits
// it into word pieces. The counts are reset in each iteration, so the counters describe one page
// and not a sum over iterations.
void BM_Eng20LinesAndWordPieces(benchmark::State& state) {
  const eng20pages::TestPage& p = Page();
  // Line finding and word splitting get zeroed global data here; the engine is not started, so no
  // start-up cost or recognition is involved.
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  _recblock block = {{(int16_t)p.block.top, (int16_t)p.block.bottom, (int16_t)p.block.left, (int16_t)p.block.right},
                     nullptr};
  std::vector<uint8_t> work;
  int lines = 0, pieces = 0;
  for (auto _ : state) {
    work = p.bits;  // a page call works on its own copy
    _regioninfo* r = ENG20_LineSeg(work.data(), (int16_t)p.width, (int16_t)p.height, &block, g);
    lines = r ? r->lineCount : 0;
    pieces = 0;
    for (_lineinfo* l = r ? r->lines : nullptr; l; l = l->next) {
      uint8_t* strip = nullptr;
      _engrect box;
      ENG20_GetImgRowBlock(work.data(), p.width, p.height, l->box, l->words, strip, box, nullptr, nullptr, r->box);
      if (!strip) continue;
      // The edges of the box are inclusive, hence the + 1: left 100 and right 399 make a strip 300
      // columns wide.
      _engword* w = ENG20_WordSeg(strip, (int16_t)(box.right - box.left + 1), (int16_t)(box.bottom - box.top + 1));
      for (_engword* q = w; q; q = q->next) ++pieces;
      DeleteEngWord(w);
      free(strip);
    }
    // The pieces and the strip are released per line and the region list per iteration, so memory
    // does not grow with the iteration count; this freeing is part of the measured time.
    DeleteRgn(r);
  }
  state.counters["lines"] = lines;
  state.counters["truth_lines"] = (double)p.lines.size();
  state.counters["pieces"] = pieces;
  free(g);
}

void BM_TesseractTextLines(benchmark::State& state) {
  const eng20pages::TestPage& p = Page();
  PIX* pix = pixCreate(p.width, p.height, 1);
  // pixCreate hands out a cleared image, so only ink bits need setting. Rows are padded to whole
  // 32-bit words: a width of 2480 takes 78 words, which is why the row step comes from pixGetWpl.
  for (int y = 0; y < p.height; ++y) {
    l_uint32* line = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
    for (int x = 0; x < p.width; ++x)
      if (p.Ink(x, y)) SET_DATA_BIT(line, x);
  }
  pixSetResolution(pix, 300, 300);
  state.counters["lines"] = RunTesseractLayout(state, pix, tesseract::RIL_TEXTLINE);
  pixDestroy(&pix);
}

BENCHMARK(BM_Eng20LinesAndWordPieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TesseractTextLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("OMP_THREAD_LIMIT", "1", 1);  // tesseract on one core, as the engine runs
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
