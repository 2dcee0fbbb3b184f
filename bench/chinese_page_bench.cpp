// Chinese page benchmark: the pages of the corpus that bench/zh_page_corpus.py makes (A4 at 300 dpi,
// held-out fonts, prose and mixed sets, one and two columns, ImageMagick variants) and vertical pages
// of the text setter, read by the engine (layout and recognition through the MVOCR_ calls) and by
// tesseract (chi_sim or chi_tra) on the same images; per font, set and variant the character error
// rate (Levenshtein over code points after NFKC folding without white space, over the source length),
// the CPU seconds per page on one core and each side's peak RSS; the orientation found on turned and
// upright pages; and the traditional pages read with and without the traditional fold.
// The engine reads as the program's Chinese sessions do, with English active beside Chinese (so the
// Latin runs of a Chinese line take the Western reading); --chinese-only leaves English out. Each
// page's error kinds (bench/zh_error_kinds.h) are counted for both sides, and the rows per split,
// script, style and clean or scanned give the CER with widths folded, the CER without folding (as a
// user copies the text out of a searchable document) and the kinds per page.
// Run: python3 bench/zh_page_corpus.py /tmp/zhcorpus [--split validation|test]
//      OMP_THREAD_LIMIT=1 taskset -c 0 build/rel/bin/chinese_page_bench /tmp/zhcorpus [pattern] [vertical pages per font]
//          [--output DIR] [--peer-results FILE] [--chinese-only]
//      build/rel/bin/chinese_page_bench --orientation 100   (engine only: 100 pages per turn)
// The vertical pages and both sides' results go to the corpus folder, or to DIR with --output (so a
// read-only corpus serves, and runs do not overwrite each other); --peer-results takes tesseract's
// side from an earlier run's peer.results on the same pages instead of reading them again.
#include <errno.h>
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tesseract/baseapi.h>
#include <time.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chinese_driver.h"
#include "cnocr_rowseg.h"
#include "latin_pass.h"
#include "zh_corpus.h"
#include "zh_error_kinds.h"
#include "ocr_handle.h"
#include "page_reading.h"
#include "rendered_lines.h"

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Result {
  std::string text;
  double seconds = 0;
  int rotation = 0;
  bool decodes = true;
};

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// NFKC folding without white space, as code points.
std::u32string Folded(const std::string& utf8) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(e);
  std::string norm = utf8;
  if (U_SUCCESS(e)) {
    icu::UnicodeString u = nfkc->normalize(icu::UnicodeString::fromUTF8(utf8), e);
    if (U_SUCCESS(e)) {
      norm.clear();
      u.toUTF8String(norm);
    }
  }
  std::u32string out;
  for (uint32_t c : CodePoints(norm))
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != 0x3000 && c != 0xA0) out.push_back(c);
  return out;
}

double Cer(const std::string& truth, const std::string& read) {
  const std::u32string t = Folded(truth), r = Folded(read);
  return t.empty() ? 0 : (double)EditDistance(t, r) / (double)t.size();
}

// The CER without folding the widths (white space still left out).
double RawCer(const std::string& truth, const std::string& read) {
  const std::u32string t = ZhWithoutSpace(CodePoints(truth)), r = ZhWithoutSpace(CodePoints(read));
  return t.empty() ? 0 : (double)EditDistance(t, r) / (double)t.size();
}

// An engine with the session's languages: Chinese, and English beside it unless chineseOnly.
void* OpenSessionEngine(int chinese, bool chineseOnly) {
  if (chineseOnly) return OpenEngine(chinese);
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) return nullptr;
  const int languages[] = {chinese, OCR_LANG_ENGLISH, OCR_LANG_END};
  if (MVOCR_SetActiveLanguage(engine, languages) != OCR_OK) {
    MVOCR_ExitEngine(engine);
    return nullptr;
  }
  return engine;
}


// Vertical pages set by the text setter: columns right to left, written as PNG with their truth.
void AddVerticalPages(const std::string& dir, int perFont, std::vector<PageEntry>* pages) {
  for (const TestFont& f : HeldOutFonts()) {
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    const std::vector<std::u32string> s = ChineseSentences(f.traditional, 200, 14, 20, ChineseLineChar);
    if (s.size() < 200) continue;
    for (int p = 0; p < perFont; ++p) {
      std::vector<std::string> text;
      std::string truth;
      for (int i = 0; i < 12; ++i) {
        text.push_back(Utf8(s[(size_t)(p * 12 + i + 100) % s.size()]));
        truth += text.back() + "\n";
      }
      SetOptions o;
      o.pixels = 44;
      o.vertical = true;
      SetBlock b;
      if (!SetBlockText(*setter, text, o, 1.6, &b)) continue;
      const int w = b.width + 400, h = b.height + 400;
      const std::vector<uint8_t> grey = GreyPageWith(b, w, h, 200, 200);
      PIX* pix = pixCreate(w, h, 8);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixSetPixel(pix, x, y, grey[(size_t)y * w + x]);
      std::string family = f.family;
      for (char& c : family)
        if (c == ' ') c = '_';
      PageEntry e;
      e.lang = f.traditional ? "cht" : "chs";
      e.font = family;
      e.set = "vertical";
      e.variant = "clean";
      e.vertical = true;
      e.image = e.lang + "-" + family + "-vertical" + std::to_string(p) + ".png";
      e.truth = e.lang + "-" + family + "-vertical" + std::to_string(p) + ".txt";
      pixWrite((dir + "/" + e.image).c_str(), pix, IFF_PNG);
      pixDestroy(&pix);
      std::ofstream(dir + "/" + e.truth) << truth;
      pages->push_back(e);
    }
  }
}


// The traditional chain without its fold: the driver's steps with AdjustTraditional left out.
std::string ReadWithoutFold(void* handle, const std::vector<uint8_t>& grey, int w, int h) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  if (MVOCR_LayoutAnalyze(handle, grey.data(), w, h, OCR_COLOR_GRAY, 0, &bin, &blocks, &count) != OCR_OK) return "";
  const int pw = (bin[0] << 8) | bin[1], ph = (bin[2] << 8) | bin[3];
  std::vector<_cinnerblockinfo> records((size_t)count);
  LABlock* list = nullptr;
  LABlock** tail = &list;
  for (int i = 0; i < count; ++i) {
    records[i] = _cinnerblockinfo{nullptr, blocks[i].iRect, 0, blocks[i].nIndex, blocks[i].nLayoutType, 0};
    LABlock* b = (LABlock*)calloc(1, sizeof(LABlock));
    *b = LABlock{blocks[i].iRect.left, blocks[i].iRect.top, blocks[i].iRect.right, blocks[i].iRect.bottom,
                 (int16_t)(blocks[i].nLayoutType == 1), 0, nullptr};
    *tail = b;
    tail = &b->next;
  }
  BLOCKCHAR* result = GetIdx(engine, bin + 4, pw, ph, list, 1);
  for (BLOCKCHAR* r = result; r; r = r->next)
    if (r->layout == 1) AdjustVerIdx(&r->chars);
  result = AddBlank(VerifySymbol(result));
  ConvertCode(engine, result);
  std::string bytes;
  for (BLOCKCHAR* r = result; r; r = r->next) {
    _cinnerblockinfo& rec = records[r->wBlockNo];
    CutLines(r, &rec);
  }
  for (_cinnerblockinfo& rec : records) {
    for (int l = 0; l < rec.nLineNum; ++l) {
      for (int c = 0; c < rec.pLines[l].nCharNum; ++c) AppendCodeBytes(rec.pLines[l].pCodes[c], &bytes);
      bytes += "\n";
    }
    CInnerBlockInfoFree(&rec);
  }
  FreeIdx(result);
  DelAreaLink(list);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  std::string utf8;
  DecodeBytes(bytes, "CP950", &utf8);
  return utf8;
}

// The resolution of a corpus page: a scan variant's own, else 300 dpi.
int PageDpi(const PageEntry& p) {
  if (p.variant == "scan200") return 200;
  if (p.variant == "scan400") return 400;
  return 300;
}

// One side's readings of every page, run in a child process so that its peak RSS is its own. Results
// go through a file: a record per page of rotation, seconds, decodes flag and text.
// A page's file: in the corpus, or beside the results for the vertical pages this program sets.
std::string PagePath(const std::string& corpus, const std::string& output, const PageEntry& p, const std::string& name) {
  return (p.vertical ? output : corpus) + "/" + name;
}

void RunSide(const std::string& dir, const std::string& outDir, const std::vector<PageEntry>& pages, bool peer,
             const std::string& out, bool chineseOnly) {
  FILE* f = fopen(out.c_str(), "wb");
  if (!f) _exit(1);
  void* engines[3] = {nullptr, peer ? nullptr : OpenSessionEngine(OCR_LANG_CHINESE_SIMPLIFIED, chineseOnly),
                      peer ? nullptr : OpenSessionEngine(OCR_LANG_CHINESE_TRADITIONAL, chineseOnly)};
  tesseract::TessBaseAPI sim, tra;
  const bool haveSim = peer && sim.Init(nullptr, "chi_sim") == 0, haveTra = peer && tra.Init(nullptr, "chi_tra") == 0;
  LatinPassTally pass;
  for (const PageEntry& p : pages) {
    const bool traditional = p.lang == "cht";
    PIX* pix = pixRead(PagePath(dir, outDir, p, p.image).c_str());
    Result r;
    if (pix && !peer) {
      std::vector<uint8_t> grey;
      int w = 0, h = 0;
      GreyOf(pix, &grey, &w, &h);
      const double t0 = CpuSeconds();
      PageReading pr = ReadGreyPage(engines[traditional ? 2 : 1], grey, w, h, p.deskew, 1,
                                    p.vertical ? 1 : -1);
      r.seconds = CpuSeconds() - t0;
      r.rotation = pr.rotation;
      r.decodes = DecodeBytes(pr.bytes, traditional ? "CP950" : "GBK", &r.text);
      if (traditional && p.variant == "clean" && p.set == "prose")
        r.text += std::string("\x1F") + ReadWithoutFold(engines[2], grey, w, h);
      if (p.turn == 0) CompareLatinPassOnGrey(engines[traditional ? 2 : 1], grey, w, h, p.deskew, p.vertical, &pass);
    } else if (pix) {
      tesseract::TessBaseAPI* api = traditional ? (haveTra ? &tra : nullptr) : (haveSim ? &sim : nullptr);
      if (api) {
        api->SetPageSegMode(p.vertical ? tesseract::PSM_SINGLE_BLOCK_VERT_TEXT : tesseract::PSM_AUTO);
        const double t0 = CpuSeconds();
        api->SetImage(pix);
        // The resolution a scanner writes into its file: without it tesseract guesses one from the
        // text and misses on thin faces.
        api->SetSourceResolution(PageDpi(p));
        char* text = api->GetUTF8Text();
        r.seconds = CpuSeconds() - t0;
        r.text = text ? text : "";
        delete[] text;
      }
    }
    pixDestroy(&pix);
    fprintf(f, "%d %.4f %d %zu\n", r.rotation, r.seconds, r.decodes ? 1 : 0, r.text.size());
    fwrite(r.text.data(), 1, r.text.size(), f);
    fputc('\n', f);
    fflush(f);
  }
  fclose(f);
  if (!peer) PrintLatinPass(pass, "the upright corpus pages");
  if (engines[1]) MVOCR_ExitEngine(engines[1]);
  if (engines[2]) MVOCR_ExitEngine(engines[2]);
  _exit(0);
}

std::vector<Result> ReadResults(const std::string& path, size_t n) {
  std::vector<Result> out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  for (size_t i = 0; i < n; ++i) {
    Result r;
    int decodes = 0;
    size_t len = 0;
    if (fscanf(f, "%d %lf %d %zu", &r.rotation, &r.seconds, &decodes, &len) != 4) break;
    fgetc(f);
    r.text.resize(len);
    if (len && fread(&r.text[0], 1, len, f) != len) break;
    fgetc(f);
    r.decodes = decodes != 0;
    out.push_back(r);
  }
  fclose(f);
  return out;
}

// Runs a side in a child; its peak RSS in MiB.
double Side(const std::string& dir, const std::string& outDir, const std::vector<PageEntry>& pages, bool peer,
            const std::string& out, bool chineseOnly) {
  const pid_t pid = fork();
  if (pid == 0) RunSide(dir, outDir, pages, peer, out, chineseOnly);
  int status = 0;
  rusage use = {};
  wait4(pid, &status, 0, &use);
  return use.ru_maxrss / 1024.0;
}

// Orientation on many small pages of the text setter (six lines of a held-out font each), turned
// every way: the page route (MVOCR_Recognize with nAutoRotate 1) and the block route
// (MVOCR_RecognizeBlock with nAutoRotate 1) on the same images.
void OrientationSection(int perTurn) {
  void* engines[2] = {OpenEngine(OCR_LANG_CHINESE_SIMPLIFIED), OpenEngine(OCR_LANG_CHINESE_TRADITIONAL)};
  // The page as it lies (ImageRotate's turn of the upright page) and the rotation that undoes it.
  const int lies[4] = {OCR_ROTATE_NONE, OCR_ROTATE_180, OCR_ROTATE_90_CW, OCR_ROTATE_90_CCW};
  const int undo[4] = {OCR_ROTATE_NONE, OCR_ROTATE_180, OCR_ROTATE_90_CCW, OCR_ROTATE_90_CW};
  const char* names[4] = {"upright", "upside down", "turned clockwise", "turned counter-clockwise"};
  int pageRight[4] = {0, 0, 0, 0}, blockRight[4] = {0, 0, 0, 0}, done[4] = {0, 0, 0, 0};
  double cerSum[4] = {0, 0, 0, 0}, worstGap[4] = {0, 0, 0, 0};
  std::vector<std::string> missed[4];
  std::vector<std::unique_ptr<TextSetter>> setters;
  std::vector<std::vector<std::u32string>> sentences;
  for (const TestFont& f : HeldOutFonts()) {
    std::string error;
    setters.push_back(TextSetter::Open(f.path, f.family, &error));
    sentences.push_back(ChineseSentences(f.traditional, 1200, 14, 20, ChineseLineChar));
  }
  for (int i = 0; i < perTurn; ++i) {
    const size_t fi = (size_t)i % HeldOutFonts().size();
    const TestFont& f = HeldOutFonts()[fi];
    if (!setters[fi] || sentences[fi].size() < 12) continue;
    std::vector<std::string> text;
    std::string truth;
    for (int k = 0; k < 6; ++k) {
      text.push_back(Utf8(sentences[fi][(size_t)(i / HeldOutFonts().size() * 6 + k) % sentences[fi].size()]));
      truth += text.back() + "\n";
    }
    SetOptions o;
    o.pixels = 44;
    SetBlock b;
    if (!SetBlockText(*setters[fi], text, o, 1.6, &b)) continue;
    const int w = b.width + 200, h = b.height + 200;
    const std::vector<uint8_t> grey = GreyPageWith(b, w, h, 100, 100);
    void* engine = engines[f.traditional ? 1 : 0];
    double upright = 0;
    for (int t = 0; t < 4; ++t) {
      int tw = w, th = h;
      const std::vector<uint8_t> page = t == 0 ? grey : TurnGrey(grey, w, h, lies[t], &tw, &th);
      const PageReading r = ReadGreyPage(engine, page, tw, th, 0, 1);
      std::string utf8;
      DecodeBytes(r.bytes, f.traditional ? "CP950" : "GBK", &utf8);
      const double c = Cer(truth, utf8);
      if (t == 0) upright = c;
      cerSum[t] += c;
      if (c - upright > worstGap[t]) worstGap[t] = c - upright;
      ++done[t];
      if (r.rotation == undo[t])
        ++pageRight[t];
      else
        missed[t].push_back(std::string(f.family) + " #" + std::to_string(i) + " -> " + std::to_string(r.rotation));
      const TOCRLayoutBlockInfo block = {{50, 50, tw - 51, th - 51}, 0, 0, 0};
      TOCRTextRgn* region = nullptr;
      int rotation = -1;
      if (MVOCR_RecognizeBlock(engine, page.data(), tw, th, OCR_COLOR_GRAY, block, 1, &region, &rotation, nullptr) ==
              OCR_OK &&
          rotation == undo[t])
        ++blockRight[t];
      MVOCR_FreeTextRgns(region, region ? 1 : 0);
    }
  }
  printf("\norientation on text-setter pages (page route, block route, mean CER, worst CER above upright):\n");
  for (int t = 0; t < 4; ++t) {
    printf("  %-26s pages %3d/%3d  blocks %3d/%3d  CER %.4f  worst +%.4f\n", names[t], pageRight[t], done[t],
           blockRight[t], done[t], done[t] ? cerSum[t] / done[t] : 0.0, worstGap[t]);
    for (size_t k = 0; k < missed[t].size() && k < 10; ++k) printf("    missed: %s\n", missed[t][k].c_str());
  }
  MVOCR_ExitEngine(engines[0]);
  MVOCR_ExitEngine(engines[1]);
}

struct Sum {
  double ours = 0, peer = 0, oursSec = 0, peerSec = 0, oursRaw = 0, peerRaw = 0;
  ZhErrorCounts oursKinds, peerKinds;
  int n = 0;
};

void AddKinds(const ZhErrorCounts& k, ZhErrorCounts* sum) {
  for (int i = 0; i < kZhKinds; ++i) sum->n[i] += k.n[i];
}

std::string KindsPerPage(const ZhErrorCounts& k, int pages) {
  std::string out;
  char cell[32];
  for (int i = 0; i < kZhKinds; ++i) {
    snprintf(cell, sizeof cell, " %5.1f", pages ? (double)k.n[i] / pages : 0.0);
    out += cell;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr,
            "usage: chinese_page_bench <corpus-dir> [pattern] [vertical pages per font]\n"
            "       chinese_page_bench --orientation [pages per turn]\n");
    return 2;
  }
  setenv("OMP_THREAD_LIMIT", "1", 1);
  if (strcmp(argv[1], "--orientation") == 0) {
    OrientationSection(argc > 2 ? atoi(argv[2]) : 100);
    return 0;
  }
  const std::string dir = argv[1];
  std::vector<std::string> positional;
  std::string outDir = dir, peerFrom;
  bool chineseOnly = false;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--output") == 0 && i + 1 < argc) outDir = argv[++i];
    else if (strcmp(argv[i], "--chinese-only") == 0) chineseOnly = true;
    else if (strcmp(argv[i], "--peer-results") == 0 && i + 1 < argc) peerFrom = argv[++i];
    else positional.push_back(argv[i]);
  }
  if (outDir != dir && mkdir(outDir.c_str(), 0777) != 0 && errno != EEXIST) {
    fprintf(stderr, "cannot make %s\n", outDir.c_str());
    return 1;
  }
  std::vector<PageEntry> pages = ReadManifest(dir, positional.size() > 0 ? positional[0] : "");
  AddVerticalPages(outDir, positional.size() > 1 ? atoi(positional[1].c_str()) : 1, &pages);
  if (pages.empty()) {
    fprintf(stderr, "no pages in %s/manifest.tsv\n", dir.c_str());
    return 1;
  }
  const std::string oursFile = outDir + "/ours.results", peerFile = peerFrom.empty() ? outDir + "/peer.results" : peerFrom;
  const double oursRss = Side(dir, outDir, pages, false, oursFile, chineseOnly);
  const double peerRss = peerFrom.empty() ? Side(dir, outDir, pages, true, peerFile, chineseOnly) : 0.0;
  const std::vector<Result> ours = ReadResults(oursFile, pages.size()), peer = ReadResults(peerFile, pages.size());
  if (ours.size() != pages.size() || peer.size() != pages.size()) {
    fprintf(stderr, "a side stopped early (%zu, %zu of %zu pages)\n", ours.size(), peer.size(), pages.size());
    return 1;
  }
  std::map<std::string, Sum> rows, styles;
  std::map<int, std::pair<int, int>> turns;  // turn: (right rotation, pages)
  int undecodable = 0;
  double foldCer = 0, noFoldCer = 0;
  int foldPages = 0;
  printf("%-44s %8s %8s %8s %8s %4s\n", "page", "cer", "peer", "sec", "peer sec", "rot");
  for (size_t i = 0; i < pages.size(); ++i) {
    const PageEntry& p = pages[i];
    const std::string truth = ReadFile(PagePath(dir, outDir, p, p.truth));
    std::string text = ours[i].text, noFold;
    const size_t sep = text.find('\x1F');
    if (sep != std::string::npos) {
      noFold = text.substr(sep + 1);
      text.resize(sep);
      foldCer += Cer(truth, text);
      noFoldCer += Cer(truth, noFold);
      ++foldPages;
    }
    const double c = Cer(truth, text), pc = Cer(truth, peer[i].text);
    const ZhErrorCounts ok = CountZhErrorKinds(CodePoints(truth), CodePoints(text)),
                        pk = CountZhErrorKinds(CodePoints(truth), CodePoints(peer[i].text));
    undecodable += ours[i].decodes ? 0 : 1;
    printf("%-44s %8.4f %8.4f %8.3f %8.3f %4d %s |%s\n", p.image.c_str(), c, pc, ours[i].seconds, peer[i].seconds,
           ours[i].rotation, KindsPerPage(ok, 1).c_str(), KindsPerPage(pk, 1).c_str());
    {
      const bool scanned = p.variant.compare(0, 4, "scan") == 0;
      if (p.variant == "clean" || scanned) {
        Sum& s = styles[p.split + " " + p.lang + " " + p.style + (scanned ? " scan" : " clean")];
        s.ours += c;
        s.peer += pc;
        s.oursRaw += RawCer(truth, text);
        s.peerRaw += RawCer(truth, peer[i].text);
        s.oursSec += ours[i].seconds;
        s.peerSec += peer[i].seconds;
        AddKinds(ok, &s.oursKinds);
        AddKinds(pk, &s.peerKinds);
        s.n++;
      }
    }
    const int expected = p.turn == 180 ? OCR_ROTATE_180 : p.turn == 90 ? OCR_ROTATE_90_CCW : p.turn == 270 ? OCR_ROTATE_90_CW : 0;
    auto& t = turns[p.turn];
    t.first += ours[i].rotation == expected;
    t.second += 1;
    for (const std::string& key : {p.lang + " " + p.font + " " + p.set + " c" + std::to_string(p.columns) + " " + p.variant,
                                   std::string("all ") + p.lang + " " + p.set + " " + p.variant}) {
      Sum& s = rows[key];
      s.ours += c;
      s.peer += pc;
      s.oursSec += ours[i].seconds;
      s.peerSec += peer[i].seconds;
      s.n++;
    }
  }
  printf("\n%-40s %5s %8s %8s %9s %9s %7s\n", "font set columns variant", "pages", "cer", "peer", "sec/page",
         "peer sec", "speed");
  for (const auto& [key, s] : rows)
    printf("%-40s %5d %8.4f %8.4f %9.3f %9.3f %6.1fx\n", key.c_str(), s.n, s.ours / s.n, s.peer / s.n, s.oursSec / s.n,
           s.peerSec / s.n, s.oursSec > 0 ? s.peerSec / s.oursSec : 0.0);
  printf("\n%-30s %5s %7s %7s %7s %7s %6s  %-35s | %s\n", "split script style pages", "pages", "cer", "peer",
         "raw", "peer raw", "speed", "kinds per page: one split latin width alike lig", "peer's");
  for (const auto& [key, s] : styles)
    printf("%-30s %5d %7.4f %7.4f %7.4f %7.4f %5.1fx  %-35s | %s\n", key.c_str(), s.n, s.ours / s.n, s.peer / s.n,
           s.oursRaw / s.n, s.peerRaw / s.n, s.oursSec > 0 ? s.peerSec / s.oursSec : 0.0,
           KindsPerPage(s.oursKinds, s.n).c_str(), KindsPerPage(s.peerKinds, s.n).c_str());
  printf("\norientation (rotation that sets the page upright):\n");
  for (const auto& [turn, t] : turns) printf("  turned %3d: %d of %d pages right\n", turn, t.first, t.second);
  if (foldPages)
    printf("\ntraditional clean prose, %d pages: CER %.4f with the traditional fold, %.4f without\n", foldPages,
           foldCer / foldPages, noFoldCer / foldPages);
  printf("\nlines that do not decode: %d pages\npeak RSS: engine %.1f MiB, tesseract %.1f MiB\n", undecodable, oursRss,
         peerRss);
  return 0;
}
