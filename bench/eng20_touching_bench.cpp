// The Western engine reading the touching set (letter pairs and word-list words tracked together until
// they touch), page by page on the truth block, beside tesseract 5 on the same block (one thread,
// --oem 1 --psm 6): CER per face, the share of characters left unread ('~'), words per second and the
// peak heap of one page call. With --compare-split every page is read a second time with the letter
// splitting switched off, and both readings give their CER and their rn/m and cl/d confusions.
//
//   eng20_touching_bench [--no-tesseract] [--compare-split]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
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
#include "tesseract_peer.h"
#include "touching_set.h"

using namespace eng20pages;

namespace {

struct Tally {
  int pages = 0;
  long truthChars = 0, tildes = 0, words = 0;
  double cer = 0, tcer = 0, seconds = 0, tseconds = 0;
  double offCer = 0;
  long rnM = 0, clD = 0, offRnM = 0, offClD = 0;
};

long Count(const std::string& text, const char* what) {
  long n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The confusions of one look-alike pair (a two-letter sequence and the letter it resembles) in a reading,
// counted word by word where the reading has the truth's words: a word that differs from its truth only
// in that pair counts once per place.
long Confusions(const std::string& truth, const std::string& read, const char* pair, char single) {
  const std::vector<std::string> t = Words(truth), r = Words(read);
  if (t.size() != r.size()) return labs(Count(read, pair) - Count(truth, pair)) + labs(
      (long)std::count(read.begin(), read.end(), single) - (long)std::count(truth.begin(), truth.end(), single));
  long n = 0;
  const std::string one(1, single);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == r[i]) continue;
    const long dp = Count(r[i], pair) - Count(t[i], pair);
    const long ds = Count(r[i], one.c_str()) - Count(t[i], one.c_str());
    if (dp != 0 && dp == -ds) n += labs(dp);
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  bool withTesseract = true, compare = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--no-tesseract") == 0) withTesseract = false;
    else if (strcmp(argv[i], "--compare-split") == 0) compare = true;
  }
  TGlobalData* engine = nullptr;
  if (MV_ENG20_Init(&engine, ENG20LangList{{0, 0, 0}, 0}) != 0) {
    fprintf(stderr, "the engine cannot be created\n");
    return 1;
  }
  std::unique_ptr<tesseract::TessBaseAPI> tess;
  if (withTesseract) {
    KeepTesseractOnOneThread(argv);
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
        std::string off;
        if (compare) {
          engine->splitOff = 1;
          off = ReadBlock(engine, page.bits.data(), page.width, page.height, page.block.top, page.block.bottom,
                          page.block.left, page.block.right);
          engine->splitOff = 0;
        }
        long words = 0;
        for (const auto& line : page.lines) words += (long)line.words.size();
        long tildes = 0;
        for (char c : read) tildes += c == '~';
        double tcer = 0, ts = 0;
        if (tess) {
          const std::vector<uint8_t> grey = GreyPage(page);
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
          if (compare) {
            t->offCer += CharErrorRate(truth, off);
            t->rnM += Confusions(truth, read, "rn", 'm');
            t->clD += Confusions(truth, read, "cl", 'd');
            t->offRnM += Confusions(truth, off, "rn", 'm');
            t->offClD += Confusions(truth, off, "cl", 'd');
          }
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
  if (compare) {
    printf("# face                 pages  CER %% split  CER %% off   rn/m split  off   cl/d split  off\n");
    for (auto& f : byFace)
      printf("%-22s %5d  %11.2f  %9.2f   %10ld  %4ld  %10ld  %4ld\n", f.first.c_str(), f.second.pages,
             100 * f.second.cer / f.second.pages, 100 * f.second.offCer / f.second.pages, f.second.rnM,
             f.second.offRnM, f.second.clD, f.second.offClD);
    printf("%-22s %5d  %11.2f  %9.2f   %10ld  %4ld  %10ld  %4ld\n", "all", all.pages, 100 * all.cer / all.pages,
           100 * all.offCer / all.pages, all.rnM, all.offRnM, all.clD, all.offClD);
  }
  printf("words per second: ENG20 %.0f", all.words / all.seconds);
  if (tess) printf(", tesseract %.0f (%.1f times)", all.words / all.tseconds, all.tseconds / all.seconds);
  printf("\npeak heap of one ENG20 page call: %zu bytes\n", peak);
  if (tess) tess->End();
  MV_ENG20_Term(engine);
  return 0;
}
