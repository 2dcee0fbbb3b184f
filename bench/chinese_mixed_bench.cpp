// Mixed-page benchmark of the Latin-run pass: the mixed pages of the corpus that bench/zh_page_corpus.py
// makes (held-out Chinese fonts, 300 dpi, upright) read through the MVOCR_ calls with English beside
// Chinese (the pass on) and with Chinese alone (the pass off), and by tesseract (chi_sim+eng or
// chi_tra+eng) on the same images. Per side: the character error rate over the whole text, over Latin
// letters and digits only, and over Chinese characters only (each the edit distance of the texts
// reduced to that class, over the source's count), the Chinese characters of the source that the
// reading misses (not counting Latin read as Chinese), and the CPU seconds per page on one core.
// English pages (bench/searchable/render_pages.py, NN-en.png beside NN-en.txt) are read as the default
// languages read them, Chinese with English, beside English alone and tesseract eng.
// Run: python3 bench/zh_page_corpus.py /tmp/zhcorpus
//      python3 bench/searchable/render_pages.py /tmp/enpages 0 3
//      OMP_THREAD_LIMIT=1 taskset -c 0 build/rel/bin/chinese_mixed_bench /tmp/zhcorpus [pattern]
//          [--english /tmp/enpages] [--dump DIR] [--per-page]
// --dump writes each page's readings (on, off, peer) as UTF-8 beside its truth, for looking at lines.
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <tesseract/baseapi.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// Characters of a that b does not hold in order: a's length less the longest common subsequence. Unlike
// the edit distance it does not count what b reads in excess (Latin letters read as Chinese classes).
size_t Missed(const std::u32string& a, const std::u32string& b) {
  std::vector<size_t> row(b.size() + 1, 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = 0;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = a[i - 1] == b[j - 1] ? diag + 1 : std::max(row[j], row[j - 1]);
      diag = up;
    }
  }
  return a.size() - row[b.size()];
}

struct Score {
  size_t errors[3] = {0, 0, 0}, total[3] = {0, 0, 0};
  size_t hanMissed = 0;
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
    hanMissed += Missed(parts[2][0], parts[2][1]);
    seconds += s;
    ++pages;
  }
  double Cer(int k) const { return total[k] ? 100.0 * errors[k] / total[k] : 0; }
  double HanMissed() const { return total[2] ? 100.0 * hanMissed / total[2] : 0; }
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
  printf("%-28s pages %3d  CER %6.2f %%  Latin+digits %6.2f %%  Chinese %6.2f %% (missed %6.2f %%)  %7.3f s/page\n",
         side, s.pages, s.Cer(0), s.Cer(1), s.Cer(2), s.HanMissed(), s.pages ? s.seconds / s.pages : 0);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path);
  f << text;
}

// The engine's reading of a grey page as UTF-8 (empty when its bytes do not decode) and its CPU time.
std::string ReadThrough(void* engine, const std::vector<uint8_t>& grey, int w, int h, const char* codePage,
                        double* seconds) {
  const double t0 = CpuSeconds();
  PageReading r = ReadGreyPage(engine, grey, w, h, 0, 0, -1);
  *seconds = CpuSeconds() - t0;
  std::string text;
  if (!DecodeBytes(r.bytes, codePage, &text)) fprintf(stderr, "a reading does not decode from %s\n", codePage);
  return text;
}

std::string PeerReading(tesseract::TessBaseAPI* api, PIX* pix, double* seconds) {
  api->SetPageSegMode(tesseract::PSM_AUTO);
  const double t0 = CpuSeconds();
  api->SetImage(pix);
  char* text = api->GetUTF8Text();
  *seconds = CpuSeconds() - t0;
  std::string out = text ? text : "";
  delete[] text;
  return out;
}

double PageCer(const std::string& truth, const std::string& read) {
  Score s;
  s.Add(truth, read, 0);
  return s.Cer(0);
}

// English pages through Chinese + English (the default languages), English alone and tesseract eng.
void EnglishPages(const std::string& dir, const std::string& dump, bool perPage) {
  void* both = OpenWith(OCR_LANG_CHINESE_SIMPLIFIED, true);
  void* english = nullptr;
  if (MVOCR_InitializeEngine(&english, nullptr) == OCR_OK) {
    const int languages[] = {OCR_LANG_ENGLISH, OCR_LANG_END};
    if (MVOCR_SetActiveLanguage(english, languages) != OCR_OK) {
      MVOCR_ExitEngine(english);
      english = nullptr;
    }
  }
  tesseract::TessBaseAPI eng;
  const bool havePeer = eng.Init(nullptr, "eng") == 0;
  Score sBoth, sEnglish, sPeer;
  for (int n = 1; n < 100 && both && english; ++n) {
    char name[16];
    snprintf(name, sizeof name, "%02d-en", n);
    const std::string base = dir + "/" + name;
    if (access((base + ".png").c_str(), R_OK) != 0) break;  // the pages are numbered from 01 without gaps
    PIX* pix = pixRead((base + ".png").c_str());
    if (!pix) continue;
    std::vector<uint8_t> grey;
    int w = 0, h = 0;
    if (!GreyOf(pix, &grey, &w, &h)) {
      pixDestroy(&pix);
      continue;
    }
    const std::string truth = ReadFile(base + ".txt");
    double s1 = 0, s2 = 0, s3 = 0;
    const std::string a = ReadThrough(both, grey, w, h, "GBK", &s1);
    const std::string b = ReadThrough(english, grey, w, h, "CP1252", &s2);
    sBoth.Add(truth, a, s1);
    sEnglish.Add(truth, b, s2);
    std::string c;
    if (havePeer) {
      c = PeerReading(&eng, pix, &s3);
      sPeer.Add(truth, c, s3);
    }
    if (perPage)
      printf("  %-34s chs+eng %6.2f  eng %6.2f  peer %6.2f\n", name, PageCer(truth, a), PageCer(truth, b),
             PageCer(truth, c));
    if (!dump.empty()) {
      WriteFile(dump + "/" + name + ".both.txt", a);
      WriteFile(dump + "/" + name + ".eng.txt", b);
      WriteFile(dump + "/" + name + ".peer.txt", c);
    }
    pixDestroy(&pix);
  }
  printf("English pages of %s\n", dir.c_str());
  Print("engine, Chinese + English", sBoth);
  Print("engine, English alone", sEnglish);
  Print("tesseract eng", sPeer);
  MVOCR_ExitEngine(both);
  MVOCR_ExitEngine(english);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr,
            "usage: chinese_mixed_bench <corpus dir> [pattern] [--english DIR] [--dump DIR] [--per-page]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string pattern, englishDir, dump;
  bool perPage = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--english" && i + 1 < argc) {
      englishDir = argv[++i];
    } else if (a == "--dump" && i + 1 < argc) {
      dump = argv[++i];
    } else if (a == "--per-page") {
      perPage = true;
    } else {
      pattern = a;
    }
  }
  std::vector<PageEntry> pages;
  for (const PageEntry& p : ReadManifest(dir, pattern))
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
    const std::string truth = ReadFile(dir + "/" + p.truth);
    const char* codePage = traditional ? "CP950" : "GBK";
    const bool mixed = p.set.find("mixed") != std::string::npos;
    std::string text[2];
    for (int pass = 0; pass < 2; ++pass) {
      double s = 0;
      text[pass] = ReadThrough(pass ? on[traditional ? 2 : 1] : off[traditional ? 2 : 1], grey, w, h, codePage, &s);
      Score& into = mixed ? (pass ? mixedOn : mixedOff) : (pass ? proseOn : proseOff);
      into.Add(truth, text[pass], s);
    }
    tesseract::TessBaseAPI* api = traditional ? (haveTra ? &tra : nullptr) : (haveSim ? &sim : nullptr);
    std::string peer;
    if (mixed && api) {
      double s = 0;
      peer = PeerReading(api, pix, &s);
      mixedPeer.Add(truth, peer, s);
    }
    if (perPage)
      printf("  %-34s on %6.2f  off %6.2f  peer %6.2f\n", p.image.c_str(), PageCer(truth, text[1]),
             PageCer(truth, text[0]), mixed && api ? PageCer(truth, peer) : -1.0);
    if (!dump.empty()) {
      const std::string base = dump + "/" + p.image.substr(0, p.image.rfind('.'));
      WriteFile(base + ".on.txt", text[1]);
      WriteFile(base + ".off.txt", text[0]);
      if (mixed) WriteFile(base + ".peer.txt", peer);
      WriteFile(base + ".truth.txt", truth);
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
  if (!englishDir.empty()) EnglishPages(englishDir, dump, perPage);
  return 0;
}
