// What hostile block lists cost MVOCR_Recognize beside one full-page recognition of the same page:
// many tiny blocks, one block given many times, many small white blocks on a huge page, and a page
// of striped word-sized blobs beside a text page. Seconds are medians of runs alternating with the
// full-page reference, on one core.
//
//   ocr_hostile_blocks_bench [runs] [word]   (word: only the cases whose "name, language" holds it)
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A packed binary page with its 4-byte header, as MVOCR_LayoutAnalyze hands it out.
struct BinPage {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
};

BinPage FromGrey(const GreyPage& g) {
  BinPage p;
  p.width = g.width;
  p.height = g.height;
  std::vector<uint8_t> packed = PackInk(g);
  p.bytes = {(uint8_t)(g.width >> 8), (uint8_t)g.width, (uint8_t)(g.height >> 8), (uint8_t)g.height};
  p.bytes.insert(p.bytes.end(), packed.begin(), packed.end());
  return p;
}

BinPage White(int width, int height) {
  GreyPage g;
  g.width = width;
  g.height = height;
  g.pixels.assign((size_t)width * height, 255);
  return FromGrey(g);
}

// 48 word-sized blobs (300 x 40) of one texture: bars under a top rule, which the letter splitting
// takes for touching letters, or a speckle that labels into hundreds of overlapping pieces.
BinPage Blobs(int width, int height, bool speckle) {
  GreyPage g;
  g.width = width;
  g.height = height;
  g.pixels.assign((size_t)width * height, 255);
  for (int b = 0; b < 48; ++b) {
    const int x0 = 60 + (b % 6) * 400, y0 = 60 + (b / 6) * 160;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool ink = speckle ? (x * 7 + y * 13) % 11 < 5 : (x % 5 < 3 || y < 3);
        if (ink && y0 + y < height && x0 + x < width) g.pixels[(size_t)(y0 + y) * width + x0 + x] = 0;
      }
  }
  return FromGrey(g);
}

// Seconds of one MVOCR_Recognize call, or -1 on failure.
double Recognize(void* engine, BinPage& page, std::vector<TOCRBlockInfo> blocks, int* rc) {
  int count = (int)blocks.size(), rotation = 0;
  TOCRTextRgn* regions = nullptr;
  const double start = Seconds();
  *rc = MVOCR_Recognize(engine, page.bytes.data(), TOCRRecognizeSetting{}, blocks.data(), &count, &regions, &rotation,
                        nullptr);
  const double took = Seconds() - start;
  if (regions) MVOCR_FreeTextRgns(regions, count);
  return took;
}

struct Case {
  const char* what;
  int language;
  BinPage* page;
  std::vector<TOCRBlockInfo> blocks;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? atoi(argv[1]) : 3;
  const std::string only = argc > 2 ? argv[2] : "";
  std::vector<std::string> lines;
  for (int i = 0; i < 14; ++i)
    lines.push_back("Every sheet of the stack runs through the rollers and both sides are read at once " +
                    std::to_string(i));
  GreyPage grey;
  // 2480 x 1400 pixels at 300 dpi.
  if (!RenderPdfPage(PdfTextLines(lines, 40, 300, 11), 300, &grey, 595, 336)) {
    fprintf(stderr, "could not render the text page (pdftoppm)\n");
    return 1;
  }
  BinPage text = FromGrey(grey);
  BinPage huge = White(9000, 9000);
  BinPage a4 = White(2480, 3508);
  BinPage bars = Blobs(text.width, text.height, false);
  BinPage speckles = Blobs(text.width, text.height, true);
  const TOCRBlockInfo wholeText = {{0, 0, text.width - 1, text.height - 1}, 0, 0};

  std::vector<TOCRBlockInfo> tiny, smallest, repeated, whiteCopies, smallWhite;
  for (int i = 0; i < 1000000; ++i) {
    const int x = (i * 7) % (text.width - 8), y = (i / 350 * 3) % (text.height - 8);
    tiny.push_back(TOCRBlockInfo{{x, y, x + 2, y + 2}, 0, i});
    // The smallest block the entry takes (6 x 6), laid over the page's text.
    smallest.push_back(TOCRBlockInfo{{x, y, x + 5, y + 5}, 0, i});
  }
  for (int i = 0; i < 100; ++i) repeated.push_back(TOCRBlockInfo{wholeText.iRect, 0, i});
  for (int i = 0; i < 10000; ++i) whiteCopies.push_back(TOCRBlockInfo{{0, 0, a4.width - 1, a4.height - 1}, 0, i});
  for (int i = 0; i < 1000; ++i) {
    const int x = 100 + (i % 40) * 200, y = 100 + (i / 40) * 300;
    smallWhite.push_back(TOCRBlockInfo{{x, y, x + 19, y + 19}, 0, i});
  }
  std::vector<Case> cases = {
      {"a million 3 x 3 blocks on the text page", 101, &text, tiny},
      {"a million 3 x 3 blocks on the text page", 1, &text, tiny},
      {"a million 6 x 6 blocks on the text page", 101, &text, smallest},
      {"a million 6 x 6 blocks on the text page", 1, &text, smallest},
      {"one text block given 100 times", 101, &text, repeated},
      {"one text block given 100 times", 1, &text, repeated},
      {"one white A4 block given 10,000 times", 1, &a4, whiteCopies},
      {"one white A4 block given 10,000 times", 101, &a4, whiteCopies},
      {"1,000 white 20 x 20 blocks on a 9000 x 9000 page", 101, &huge, smallWhite},
      {"1,000 white 20 x 20 blocks on a 9000 x 9000 page", 1, &huge, smallWhite},
      {"48 word-sized blobs of bars, one page block", 101, &bars, {wholeText}},
      {"48 word-sized blobs of bars, one page block", 1, &bars, {wholeText}},
      {"48 word-sized blobs of speckle, one page block", 101, &speckles, {wholeText}},
      {"48 word-sized blobs of speckle, one page block", 1, &speckles, {wholeText}},
  };
  printf("%-52s %-8s %8s %8s %6s %6s\n", "case", "language", "case s", "page s", "ratio", "answer");
  for (Case& c : cases) {
    const char* language = c.language == 1 ? "Chinese" : "English";
    if (!only.empty() && (std::string(c.what) + ", " + language).find(only) == std::string::npos) continue;
    void* engine = nullptr;
    if (MVOCR_InitializeEngine(&engine, nullptr) != 0) return 1;
    const int languages[] = {c.language, -1};
    MVOCR_SetActiveLanguage(engine, languages);
    std::vector<double> caseTimes, pageTimes;
    int rc = 0, pageRc = 0;
    for (int r = 0; r < runs; ++r) {
      pageTimes.push_back(Recognize(engine, text, {wholeText}, &pageRc));
      caseTimes.push_back(Recognize(engine, *c.page, c.blocks, &rc));
    }
    const double caseS = Median(caseTimes), pageS = Median(pageTimes);
    printf("%-52s %-8s %8.3f %8.3f %6.2f %6d\n", c.what, language, caseS, pageS,
           caseS / pageS, rc);
    fflush(stdout);
    MVOCR_ExitEngine(engine);
  }
  return 0;
}
