// The Western engine reading the touching set (letter pairs and word-list words tracked together until
// they touch), page by page on the truth block, beside tesseract 5 on the same block (one thread,
// --oem 1 --psm 6): CER per face, the share of characters left unread ('~'), words per second and the
// peak heap of one page call.
//
//   eng20_touching_bench [--no-tesseract]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tesseract/baseapi.h>

#include "eng20_engine.h"
#include "heap_count.h"
#include "page_score.h"
#include "region_text.h"
#include "touching_set.h"

using namespace eng20pages;

namespace {

struct Tally {
  int pages = 0;
  long truthChars = 0, tildes = 0, words = 0;
  double cer = 0, tcer = 0, seconds = 0, tseconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool withTesseract = !(argc > 1 && strcmp(argv[1], "--no-tesseract") == 0);
  TGlobalData* engine = nullptr;
  if (MV_ENG20_Init(&engine, ENG20LangList{{0, 0, 0}, 0}) != 0) {
    fprintf(stderr, "the engine cannot be created\n");
    return 1;
  }
  std::unique_ptr<tesseract::TessBaseAPI> tess;
  if (withTesseract) {
    setenv("OMP_THREAD_LIMIT", "1", 1);
    tess.reset(new tesseract::TessBaseAPI());
    if (tess->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
      fprintf(stderr, "tesseract cannot be started\n");
      return 1;
    }
    tess->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
  }
  std::map<std::string, Tally> byFace;
  Tally all;
  size_t peak = 0;
  std::string error;
  bool ok = ForEachTouchingPage(
      [&](const TouchingPage& tp) {
        TestPage page = tp.page;
        const std::string truth = PlainText(page);
        auto t0 = std::chrono::steady_clock::now();
        const size_t base = heapcount::Start();
        const std::string read = ReadBlock(engine, page.bits.data(), page.width, page.height, page.block.top,
                                           page.block.bottom, page.block.left, page.block.right);
        peak = std::max(peak, heapcount::PeakSince(base));
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        long words = 0;
        for (const auto& line : page.lines) words += (long)line.words.size();
        long tildes = 0;
        for (char c : read) tildes += c == '~';
        double tcer = 0, ts = 0;
        if (tess) {
          std::vector<uint8_t> grey((size_t)page.width * page.height, 255);
          for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
              if (page.Ink(x, y)) grey[(size_t)y * page.width + x] = 0;
          auto t1 = std::chrono::steady_clock::now();
          tess->SetImage(grey.data(), page.width, page.height, 1, page.width);
          tess->SetSourceResolution(tp.dpi);
          tess->SetRectangle(page.block.left, page.block.top, page.block.right - page.block.left + 1,
                             page.block.bottom - page.block.top + 1);
          char* out = tess->GetUTF8Text();
          ts = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
          tcer = CharErrorRate(truth, out ? out : "");
          delete[] out;
        }
        for (Tally* t : {&byFace[tp.face->name], &all}) {
          ++t->pages;
          t->truthChars += (long)CollapseBlanks(truth).size();
          t->tildes += tildes;
          t->words += words;
          t->cer += CharErrorRate(truth, read);
          t->tcer += tcer;
          t->seconds += s;
          t->tseconds += ts;
        }
      },
      &error);
  if (!ok) {
    fprintf(stderr, "touching set: %s\n", error.c_str());
    return 1;
  }
  printf("# face                 pages  ENG20 CER %%  '~' %%   tesseract CER %%\n");
  for (auto& f : byFace)
    printf("%-22s %5d  %11.2f  %5.2f   %15.2f\n", f.first.c_str(), f.second.pages, 100 * f.second.cer / f.second.pages,
           100.0 * f.second.tildes / std::max(1L, f.second.truthChars), 100 * f.second.tcer / f.second.pages);
  printf("%-22s %5d  %11.2f  %5.2f   %15.2f\n", "all", all.pages, 100 * all.cer / all.pages,
         100.0 * all.tildes / std::max(1L, all.truthChars), 100 * all.tcer / all.pages);
  printf("words per second: ENG20 %.0f", all.words / all.seconds);
  if (tess) printf(", tesseract %.0f (%.1f times)", all.words / all.tseconds, all.tseconds / all.seconds);
  printf("\npeak heap of one ENG20 page call: %zu bytes\n", peak);
  if (tess) tess->End();
  MV_ENG20_Term(engine);
  return 0;
}
