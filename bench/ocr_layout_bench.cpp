// Page layout of an A4 300 dpi page (binarise, deskew, layout) against tesseract's page segmentation
// (TessBaseAPI::AnalyseLayout, no recognition) of the same page; peak memory is printed at the end.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <sys/resource.h>
#include "tesseract_layout.h"

#include <random>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

// Two columns of text under a heading, a photograph-like block, a second paragraph: a typical page.
const GreyPage& Page() {
  static GreyPage page = [] {
    static const char* kWords[] = {"layout", "analysis", "finds", "the", "text", "blocks", "of", "a", "scanned",
                                   "page", "and", "orders", "them", "for", "reading", "columns", "pictures"};
    std::mt19937 rng(11);
    auto column = [&](double x, double y, int lines) {
      std::vector<std::string> out;
      for (int i = 0; i < lines; ++i) {
        std::string l;
        for (int w = 0; w < 6; ++w) l += std::string(w ? " " : "") + kWords[rng() % 17];
        // The modulus must equal the number of entries in kWords, 17.
        out.push_back(l);
      }
      return PdfTextLines(out, x, y, 10);
    };
    std::string content = "BT /F1 18 Tf 56 780 Td (A page to lay out) Tj ET\n" + column(56, 740, 45) + column(320, 460, 25);
    char buf[96];
    // The picture is 40 rows of 60 squares, 4 points a side, in random greys from 0.00 to 0.99. It
    // covers x 320 to 560 and y 500 to 660, above the right column, which starts at 460, since y
    // grows upwards in PDF.
    for (int j = 0; j < 160; j += 4)
      for (int i = 0; i < 240; i += 4) {
        snprintf(buf, sizeof buf, "%.2f g %d %d 4 4 re f\n", (rng() % 100) / 100.0, 320 + i, 500 + j);
        content += buf;
      }
    GreyPage p;
    if (!RenderPdfPage(content, 300, &p)) fprintf(stderr, "pdftoppm could not render the page\n");
    return p;
  }();
  return page;
}

void BM_OcrcoreLayout(benchmark::State& state) {
  const GreyPage& p = Page();
  void* engine = nullptr;
  MVOCR_InitializeEngine(&engine, nullptr);
  int blocks = 0;
  // The engine is set up before the loop and stays out of the time; the binary image and the block
  // list are new on each pass and go back through the library's own free functions inside it.
  for (auto _ : state) {
    unsigned char* bin = nullptr;
    TOCRBlockInfo* info = nullptr;
    if (MVOCR_LayoutAnalyze(engine, p.pixels.data(), p.width, p.height, 1, 1, &bin, &info, &blocks) != 0)
      state.SkipWithError("layout failed");
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(info);
  }
  state.counters["blocks"] = blocks;
  MVOCR_ExitEngine(engine);
}

void BM_TesseractAnalyseLayout(benchmark::State& state) {
  const GreyPage& p = Page();
  PIX* pix = pixCreate(p.width, p.height, 8);
  for (int y = 0; y < p.height; ++y) {
    l_uint32* line = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
    // Leptonica keeps a row as 32-bit words, and SET_DATA_BYTE finds the right byte within a word
    // on little-endian machines, where a plain memcpy of the row would misplace pixels.
    for (int x = 0; x < p.width; ++x) SET_DATA_BYTE(line, x, p.pixels[(size_t)y * p.width + x]);
  }
  RunTesseractLayout(state, pix);
}

BENCHMARK(BM_OcrcoreLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TesseractAnalyseLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in KiB. It is the high mark of the whole process, so both benchmarks
  // share it; for one side's peak, run that one alone with --benchmark_filter.
  printf("peak resident memory of the whole run: %ld MiB\n", ru.ru_maxrss / 1024);
  return 0;
}
