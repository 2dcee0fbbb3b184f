// Mixed-page benchmark of the Latin-run pass: the mixed pages of the corpus that bench/zh_page_corpus.py
// makes (held-out Chinese fonts, 300 dpi, upright) read through the MVOCR_ calls with English beside
// Chinese (the pass on) and with Chinese alone (the pass off), and by tesseract (chi_sim+eng or
// chi_tra+eng) on the same images. Per side: the character error rate over the whole text, over Latin
// letters and digits only, and over Chinese characters only (each the edit distance of the texts
// reduced to that class, over the source's count), and the CPU seconds per page on one core.
// Run: python3 bench/zh_page_corpus.py /tmp/zhcorpus
//      OMP_THREAD_LIMIT=1 taskset -c 0 build/rel/bin/chinese_mixed_bench /tmp/zhcorpus [pattern]
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <tesseract/baseapi.h>
#include <time.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "page_reading.h"
#include "zh_corpus.h"

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

bool IsLatinOrDigit(uint32_t u) { return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'); }
bool IsHan(uint32_t u) { return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF); }

std::u32string Only(const std::u32string& s, bool (*keep)(uint32_t)) {
  std::u32string out;
  for (uint32_t u : s)
    if (keep(u)) out.push_back(u);
  return out;
}

struct Score {
  size_t errors[3] = {0, 0, 0}, total[3] = {0, 0, 0};
  double seconds = 0;
  int pages = 0;
  void Add(const std::string& truth, const std::string& read, double s) {
    const std::u32string t = FoldForScore(CodePoints(truth)), r = FoldForScore(CodePoints(read));
    const std::u32string parts[3][2] = {{t, r}, {Only(t, IsLatinOrDigit), Only(r, IsLatinOrDigit)},
                                        {Only(t, IsHan), Only(r, IsHan)}};
    for (int k = 0; k < 3; ++k) {
      errors[k] += EditDistance(parts[k][0], parts[k][1]);
      total[k] += parts[k][0].size();
    }
    seconds += s;
    ++pages;
  }
  double Cer(int k) const { return total[k] ? 100.0 * errors[k] / total[k] : 0; }
};


void* OpenWith(int chinese, bool english) {
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) return nullptr;
  const int languages[] = {chinese, english ? OCR_LANG_ENGLISH : OCR_LANG_END, OCR_LANG_END};
  if (MVOCR_SetActiveLanguage(engine, languages) != OCR_OK) {
    MVOCR_ExitEngine(engine);
    return nullptr;
  }
  return engine;
}

void Print(const char* side, const Score& s) {
  printf("%-28s pages %3d  CER %6.2f %%  Latin+digits %6.2f %%  Chinese %6.2f %%  %7.3f s/page\n", side, s.pages,
         s.Cer(0), s.Cer(1), s.Cer(2), s.pages ? s.seconds / s.pages : 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: chinese_mixed_bench <corpus dir> [pattern]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<PageEntry> pages;
  for (const PageEntry& p : ReadManifest(dir, argc > 2 ? argv[2] : ""))
    if (p.turn == 0 && p.variant == "clean") pages.push_back(p);
  void* on[3] = {nullptr, OpenWith(OCR_LANG_CHINESE_SIMPLIFIED, true), OpenWith(OCR_LANG_CHINESE_TRADITIONAL, true)};
  void* off[3] = {nullptr, OpenWith(OCR_LANG_CHINESE_SIMPLIFIED, false),
                  OpenWith(OCR_LANG_CHINESE_TRADITIONAL, false)};
  if (!on[1] || !on[2] || !off[1] || !off[2]) {
    fprintf(stderr, "the engine does not start with English beside Chinese\n");
    return 1;
  }
  tesseract::TessBaseAPI sim, tra;
  const bool haveSim = sim.Init(nullptr, "chi_sim+eng") == 0, haveTra = tra.Init(nullptr, "chi_tra+eng") == 0;
  Score mixedOn, mixedOff, mixedPeer, proseOn, proseOff;
  for (const PageEntry& p : pages) {
    const bool traditional = p.lang == "cht";
    PIX* pix = pixRead((dir + "/" + p.image).c_str());
    std::vector<uint8_t> grey;
    int w = 0, h = 0;
    if (!pix || !GreyOf(pix, &grey, &w, &h)) {
      pixDestroy(&pix);
      continue;
    }
    std::ifstream tf(dir + "/" + p.truth);
    const std::string truth((std::istreambuf_iterator<char>(tf)), std::istreambuf_iterator<char>());
    const char* codePage = traditional ? "CP950" : "GBK";
    const bool mixed = p.set.find("mixed") != std::string::npos;
    for (int pass = 0; pass < 2; ++pass) {
      void* engine = pass ? on[traditional ? 2 : 1] : off[traditional ? 2 : 1];
      const double t0 = CpuSeconds();
      PageReading r = ReadGreyPage(engine, grey, w, h, 0, 0, -1);
      const double s = CpuSeconds() - t0;
      std::string text;
      DecodeBytes(r.bytes, codePage, &text);
      Score& into = mixed ? (pass ? mixedOn : mixedOff) : (pass ? proseOn : proseOff);
      into.Add(truth, text, s);
    }
    tesseract::TessBaseAPI* api = traditional ? (haveTra ? &tra : nullptr) : (haveSim ? &sim : nullptr);
    if (mixed && api) {
      api->SetPageSegMode(tesseract::PSM_AUTO);
      const double t0 = CpuSeconds();
      api->SetImage(pix);
      char* text = api->GetUTF8Text();
      mixedPeer.Add(truth, text ? text : "", CpuSeconds() - t0);
      delete[] text;
    }
    pixDestroy(&pix);
  }
  printf("Mixed pages (clean, upright, 300 dpi) of %s\n", dir.c_str());
  Print("engine, Latin-run pass on", mixedOn);
  Print("engine, Latin-run pass off", mixedOff);
  Print("tesseract chi_*+eng", mixedPeer);
  printf("goals: Latin+digits CER with the pass at most half of without; Chinese CER at most 0.2 points"
         " worse; CER at most half of the peer's, 5 x its speed; the pass costs at most 30 %% (%.1f %%)\n",
         mixedOff.seconds > 0 ? 100.0 * (mixedOn.seconds - mixedOff.seconds) / mixedOff.seconds : 0.0);
  if (proseOn.pages) {
    Print("prose pages, pass on", proseOn);
    Print("prose pages, pass off", proseOff);
    printf("goal: prose pages within 0.1 points of each other\n");
  }
  for (void* e : {on[1], on[2], off[1], off[2]}) MVOCR_ExitEngine(e);
  return 0;
}
