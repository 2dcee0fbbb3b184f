// Real-page layout benchmark: every page of the set that bench/layout_pages.py makes (real scans and
// printouts, the Debian manual's body pages at several resolutions and modes, scanned copies of them)
// read through the MVOCR_ calls as the OCR manager reads it (leptonica's deskew first, layout without
// deskew, recognition of the blocks) and by tesseract (--psm 3, one thread) on the same image in the
// same process. Per page: the blocks found, the share of true words whose box centre lies inside some
// block, the share of true words read anywhere (order-free), the character error rate in reading order,
// and CPU seconds (layout and the whole reading; tesseract's layout alone and its whole reading).
// Pages without a truth (the real ones but linn) take tesseract's sure words (confidence 85 or more)
// as their reference, so tesseract's own shares on them say nothing; linn's transcription has no
// positions, so its words inside blocks are counted on tesseract's sure words as well.
// Run: /usr/bin/python3 bench/layout_pages.py /tmp/layout_pages
//      OMP_THREAD_LIMIT=1 taskset -c 2 build/rel/bin/layout_pages_bench /tmp/layout_pages [--only SUBSTRING]
//          [--shard I/N] [--no-peer]
// Each shard prints its pages' lines; `--summary FILE...` reads the lines of several shards back and
// prints the figures per kind of page. With LAYOUT_BENCH_DUMP=DIR each page also leaves in DIR both
// readings (NAME.ours.txt, NAME.tess.txt), tesseract's sure words, one a line (NAME.sure.txt: the
// reference of the pages without a truth) and our blocks (NAME.blocks).
#include <iconv.h>
#include <leptonica/allheaders.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "latin_pass.h"
#include "page_reading.h"

namespace {

double CpuSeconds() { return LatinPassCpuSeconds(); }

struct Word {
  int left = -1, top = -1, right = -1, bottom = -1;  // -1: a word without a position
  std::string text;
  bool HasBox() const { return left >= 0; }
};

struct Page {
  std::string name, kind, language, image, truth, source;
};

struct PageBox {
  int left, top, right, bottom;
  bool Holds(double cx, double cy) const { return cx >= left && cx <= right && cy >= top && cy <= bottom; }
};

// One side's reading of a page.
struct Reading {
  int code = 0;
  std::vector<PageBox> blocks;
  std::string text;  // UTF-8, blocks in reading order
  std::vector<Word> sure;  // tesseract only: its words of confidence 85 or more, with boxes
  double layoutSeconds = 0, seconds = 0;
  double angle = 0, cx = 0, cy = 0;  // the straightening the blocks are on (radians about a centre)
};

std::vector<Word> ReadTruth(const std::string& path) {
  std::vector<Word> out;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    Word w;
    in >> w.left >> w.top >> w.right >> w.bottom;
    in >> std::ws;
    std::getline(in, w.text);
    if (!w.text.empty()) out.push_back(w);
  }
  return out;
}

// Order-free tokens: Latin words lower-cased without the punctuation around them, each Chinese
// character a token of its own.
std::vector<std::u32string> Tokens(const std::string& utf8) {
  std::vector<std::u32string> out;
  std::u32string cur;
  auto flush = [&]() {
    size_t a = 0, b = cur.size();
    auto punct = [](char32_t c) { return c < 128 && !isalnum((int)c); };
    while (a < b && punct(cur[a])) ++a;
    while (b > a && punct(cur[b - 1])) --b;
    if (b > a) out.push_back(cur.substr(a, b - a));
    cur.clear();
  };
  const std::u32string points = CodePoints(utf8);
  for (char32_t u : points) {
    if (u >= 0xFF01 && u <= 0xFF5E) u -= 0xFEE0;
    if (u == ' ' || u == '\n' || u == '\t' || u == '\r' || u == 0x3000) {
      flush();
    } else if (u >= 0x2E80) {
      flush();
      // Chinese punctuation says nothing of the layout.
      if (!(u >= 0x3000 && u <= 0x303F) && !(u >= 0xFF00 && u <= 0xFF0F)) out.push_back(std::u32string(1, u));
    } else {
      cur.push_back(u < 128 ? (char32_t)tolower((int)u) : u);
    }
  }
  flush();
  return out;
}

// Share of the reference tokens that the reading holds, each at most as often as the reading does.
double ReadShare(const std::vector<std::u32string>& truth, const std::vector<std::u32string>& read) {
  if (truth.empty()) return 1.0;
  std::map<std::u32string, int> have;
  for (const auto& t : read) ++have[t];
  size_t hit = 0;
  for (const auto& t : truth) {
    auto it = have.find(t);
    if (it != have.end() && it->second > 0) {
      --it->second;
      ++hit;
    }
  }
  return (double)hit / (double)truth.size();
}

// Share of the placed words whose box centre lies inside a block; the blocks lie on the page as
// straightened by `angle` (radians, as pixRotate turns) about (cx, cy), so the centres are turned too.
double InsideShare(const std::vector<Word>& words, const std::vector<PageBox>& blocks, double angle, double cx0,
                   double cy0, int* counted) {
  size_t n = 0, in = 0;
  const double c = cos(angle), s = sin(angle);
  for (const Word& w : words) {
    if (!w.HasBox() || Tokens(w.text).empty()) continue;
    ++n;
    const double dx = (w.left + w.right) / 2.0 - cx0, dy = (w.top + w.bottom) / 2.0 - cy0;
    const double x = cx0 + dx * c - dy * s, y = cy0 + dx * s + dy * c;
    for (const PageBox& b : blocks)
      if (b.Holds(x, y)) {
        ++in;
        break;
      }
  }
  *counted = (int)n;
  return n ? (double)in / (double)n : 1.0;
}

// The straightening of the OCR manager: leptonica's skew of the page thresholded at 130, trusted from
// confidence 3 and 0.2 degrees, turned about the centre with the page's size kept.
struct Turn {
  double angle = 0, cx = 0, cy = 0;
};

PIX* Straightened(PIX* grey, Turn* turn) {
  if (pixGetWidth(grey) < 200 || pixGetHeight(grey) < 200) return pixClone(grey);
  PIX* bin = pixThresholdToBinary(grey, 130);
  l_float32 angle = 0, conf = 0;
  const bool found = bin && pixFindSkew(bin, &angle, &conf) == 0 && conf >= 3.0f && fabs(angle) >= 0.2;
  pixDestroy(&bin);
  if (!found) return pixClone(grey);
  turn->angle = angle * M_PI / 180.0;
  turn->cx = pixGetWidth(grey) / 2.0;
  turn->cy = pixGetHeight(grey) / 2.0;
  PIX* s = pixRotate(grey, (l_float32)turn->angle, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0);
  if (s && pixGetWidth(s) == pixGetWidth(grey) && pixGetHeight(s) == pixGetHeight(grey)) return s;
  pixDestroy(&s);
  turn->angle = 0;
  return pixClone(grey);
}

std::vector<int> EngineLanguages(const std::string& language) {
  if (language == "zh-cn") return {OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH, OCR_LANG_END};
  if (language == "zh-tw") return {OCR_LANG_CHINESE_TRADITIONAL, OCR_LANG_ENGLISH, OCR_LANG_END};
  if (language == "de") return {OCR_LANG_GERMAN, OCR_LANG_END};
  if (language == "fr") return {OCR_LANG_FRENCH, OCR_LANG_END};
  return {OCR_LANG_ENGLISH, OCR_LANG_END};
}

const char* TesseractLanguage(const std::string& language) {
  if (language == "zh-cn") return "chi_sim";
  if (language == "zh-tw") return "chi_tra";
  if (language == "de") return "deu";
  if (language == "fr") return "fra";
  return "eng";
}

// UTF-8 of one output code.
std::string CodeText(unsigned short code, const char* codePage) {
  if (code == 0x20AC) return "\xE2\x82\xAC";
  if (code == 0x2030) return "\xE2\x80\xB0";
  if (code == 0xFFE5) return "\xEF\xBF\xA5";
  if (code == 0x2116) return "\xE2\x84\x96";
  std::string bytes, utf8;
  AppendCodeBytes(code, &bytes);
  if (!DecodeBytes(bytes, code < 0x80 ? "ASCII" : codePage, &utf8)) return "?";
  return utf8;
}

Reading ReadEngine(PIX* grey, const Page& page) {
  Reading r;
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) {
    r.code = OCR_ERR_MEMORY;
    return r;
  }
  const std::vector<int> languages = EngineLanguages(page.language);
  MVOCR_SetActiveLanguage(engine, languages.data());
  const char* codePage = page.language == "zh-cn" ? "GBK" : page.language == "zh-tw" ? "BIG5" : "CP1252";

  const double t0 = CpuSeconds();
  Turn turn;
  PIX* straight = Straightened(grey, &turn);
  const int w = pixGetWidth(straight), h = pixGetHeight(straight);
  std::vector<unsigned char> rows((size_t)w * h);
  for (int y = 0; y < h; ++y) {
    const l_uint32* line = pixGetData(straight) + (size_t)y * pixGetWpl(straight);
    for (int x = 0; x < w; ++x) rows[(size_t)y * w + x] = (unsigned char)GET_DATA_BYTE(line, x);
  }
  pixDestroy(&straight);
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  const double t1 = CpuSeconds();
  r.code = MVOCR_LayoutAnalyze(engine, rows.data(), w, h, OCR_COLOR_GRAY, 0, &bin, &blocks, &count);
  r.layoutSeconds = CpuSeconds() - t1;
  if (r.code == OCR_OK) {
    // The blocks stay on the straightened page; the true words are turned onto it when counted.
    for (int i = 0; i < count; ++i) {
      const TOCRRECT& b = blocks[i].iRect;
      r.blocks.push_back({b.left, b.top, b.right, b.bottom});
    }
    r.angle = turn.angle;
    r.cx = turn.cx;
    r.cy = turn.cy;
    TOCRRecognizeSetting setting = {0, 0, 0, 0};
    TOCRTextRgn* regions = nullptr;
    int rotation = 0;
    const int rc = MVOCR_Recognize(engine, bin, setting, blocks, &count, &regions, &rotation, nullptr);
    if (rc == OCR_OK && regions) {
      std::vector<const TOCRTextRgn*> order;
      for (int i = 0; i < count; ++i) order.push_back(&regions[i]);
      std::stable_sort(order.begin(), order.end(),
                       [](const TOCRTextRgn* a, const TOCRTextRgn* b) { return a->nIndex < b->nIndex; });
      for (const TOCRTextRgn* g : order) {
        for (int l = 0; l < g->nLineNum; ++l) {
          for (int c = 0; c < g->pLines[l].nCharNum; ++c) r.text += CodeText(g->pLines[l].pCodes[c], codePage);
          r.text += "\n";
        }
        r.text += "\n";
      }
      MVOCR_FreeTextRgns(regions, count);
    } else if (rc != OCR_OK) {
      r.code = rc;
    }
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
  }
  r.seconds = CpuSeconds() - t0;
  MVOCR_ExitEngine(engine);
  return r;
}

bool IsTextBlock(tesseract::PolyBlockType t) {
  return t != tesseract::PT_FLOWING_IMAGE && t != tesseract::PT_HEADING_IMAGE && t != tesseract::PT_PULLOUT_IMAGE &&
         t != tesseract::PT_HORZ_LINE && t != tesseract::PT_VERT_LINE && t != tesseract::PT_NOISE;
}

Reading ReadTesseract(PIX* grey, const Page& page) {
  Reading r;
  tesseract::TessBaseAPI api;
  if (api.Init(nullptr, TesseractLanguage(page.language)) != 0) {
    r.code = -1;
    return r;
  }
  api.SetPageSegMode(tesseract::PSM_AUTO);
  double t0 = CpuSeconds();
  api.SetImage(grey);
  delete api.AnalyseLayout();
  r.layoutSeconds = CpuSeconds() - t0;
  api.Clear();
  t0 = CpuSeconds();
  api.SetImage(grey);
  char* text = api.GetUTF8Text();
  r.seconds = CpuSeconds() - t0;
  if (text) r.text = text;
  delete[] text;
  tesseract::ResultIterator* it = api.GetIterator();
  if (it) {
    do {
      int l, t, rr, b;
      if (IsTextBlock(it->BlockType()) && it->BoundingBox(tesseract::RIL_BLOCK, &l, &t, &rr, &b))
        r.blocks.push_back({l, t, rr - 1, b - 1});
    } while (it->Next(tesseract::RIL_BLOCK));
    delete it;
  }
  it = api.GetIterator();
  if (it) {
    do {
      char* w = it->GetUTF8Text(tesseract::RIL_WORD);
      int l, t, rr, b;
      if (w && it->Confidence(tesseract::RIL_WORD) >= 85 && it->BoundingBox(tesseract::RIL_WORD, &l, &t, &rr, &b))
        r.sure.push_back({l, t, rr - 1, b - 1, w});
      delete[] w;
    } while (it->Next(tesseract::RIL_WORD));
    delete it;
  }
  api.End();
  return r;
}

std::string Joined(const std::vector<Word>& words) {
  std::string s;
  for (const Word& w : words) s += w.text + " ";
  return s;
}

// One page line: name kind source code blocks inside read cer layout-s all-s, ours then tesseract's.
struct Line {
  std::string name, kind, source;
  int code = 0, blocks = 0, tessBlocks = 0, words = 0;
  double inside = 0, read = 0, cer = 0, layout = 0, seconds = 0;
  double tInside = 0, tRead = 0, tCer = 0, tLayout = 0, tSeconds = 0;
  bool reference = false;  // the reference is tesseract's sure words
};

void PrintLine(const Line& l) {
  printf("%s\t%s\t%s\t%d\t%d\t%d\t%d\t%.4f\t%.4f\t%.4f\t%.3f\t%.3f\t%.4f\t%.4f\t%.4f\t%.3f\t%.3f\t%d\n", l.name.c_str(),
         l.kind.c_str(), l.source.c_str(), l.code, l.words, l.blocks, l.tessBlocks, l.inside, l.read, l.cer, l.layout,
         l.seconds, l.tInside, l.tRead, l.tCer, l.tLayout, l.tSeconds, l.reference ? 1 : 0);
  fflush(stdout);
}

bool ParseLine(const std::string& s, Line* l) {
  std::istringstream in(s);
  int ref = 0;
  if (!(in >> l->name >> l->kind >> l->source >> l->code >> l->words >> l->blocks >> l->tessBlocks >> l->inside >>
        l->read >> l->cer >> l->layout >> l->seconds >> l->tInside >> l->tRead >> l->tCer >> l->tLayout >>
        l->tSeconds >> ref))
    return false;
  l->reference = ref != 0;
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The figures per kind of page and over all pages, against the goals.
int Summary(const std::vector<std::string>& files) {
  std::vector<Line> lines;
  for (const std::string& f : files) {
    std::ifstream in(f);
    std::string s;
    Line l;
    while (std::getline(in, s))
      if (!s.empty() && s[0] != '#' && ParseLine(s, &l)) lines.push_back(l);
  }
  std::map<std::string, std::vector<const Line*>> byKind;
  for (const Line& l : lines) {
    byKind[l.kind].push_back(&l);
    byKind["all"].push_back(&l);
  }
  printf("%-20s %5s %8s %8s %8s %8s %8s %8s %8s %10s %10s\n", "kind", "pages", "inside", "t.inside", "read", "t.read",
         "ratio", "min.ratio", "cer/t.cer", "layout/t.lay", "layout/t.all");
  for (const auto& k : byKind) {
    double in = 0, tin = 0, rd = 0, trd = 0, cer = 0, tcer = 0, minRatio = 9;
    std::vector<double> lay, tlay, tall;
    for (const Line* l : k.second) {
      in += l->inside;
      tin += l->tInside;
      rd += l->read;
      trd += l->tRead;
      cer += l->cer;
      tcer += l->tCer;
      if (l->tRead > 0) minRatio = std::min(minRatio, l->read / l->tRead);
      lay.push_back(l->layout);
      tlay.push_back(l->tLayout);
      tall.push_back(l->tSeconds);
    }
    const double n = (double)k.second.size();
    printf("%-20s %5zu %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %4.2f/%4.2f %10.3f %10.3f\n", k.first.c_str(),
           k.second.size(), in / n, tin / n, rd / n, trd / n, trd > 0 ? rd / trd : 0, minRatio, cer / n, tcer / n,
           Median(tlay) > 0 ? Median(lay) / Median(tlay) : 0, Median(tall) > 0 ? Median(lay) / Median(tall) : 0);
  }
  int noBlock = 0, insideShort = 0, below = 0;
  for (const Line& l : lines) {
    if (l.code == OCR_ERR_NO_BLOCK) ++noBlock;
    if (l.tInside >= 0.95 && l.inside < 0.98 && !l.reference) ++insideShort;
    if (l.tRead > 0 && l.read < 0.8 * l.tRead) ++below;
  }
  printf("\npages answered -1003: %d; pages with tesseract inside >= 95 %% and ours under 98 %%: %d; pages read "
         "under 0.8 x tesseract: %d (of %zu)\n",
         noBlock, insideShort, below, lines.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("OMP_THREAD_LIMIT", "1", 1);
  if (argc > 2 && strcmp(argv[1], "--summary") == 0) return Summary(std::vector<std::string>(argv + 2, argv + argc));
  if (argc < 2) {
    fprintf(stderr, "usage: %s PAGEDIR [--only SUBSTRING] [--shard I/N] [--no-peer] | --summary FILE...\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1], only;
  int shard = 0, shards = 1;
  bool peer = true;
  for (int i = 2; i < argc; ++i) {
    if (!strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
    else if (!strcmp(argv[i], "--shard") && i + 1 < argc) sscanf(argv[++i], "%d/%d", &shard, &shards);
    else if (!strcmp(argv[i], "--no-peer")) peer = false;
  }
  std::ifstream list(dir + "/pages.tsv");
  if (!list) {
    fprintf(stderr, "no %s/pages.tsv (make it with bench/layout_pages.py)\n", dir.c_str());
    return 2;
  }
  std::vector<Page> pages;
  std::string s;
  while (std::getline(list, s)) {
    std::istringstream in(s);
    Page p;
    std::getline(in, p.name, '\t');
    std::getline(in, p.kind, '\t');
    std::getline(in, p.language, '\t');
    std::getline(in, p.image, '\t');
    std::getline(in, p.truth, '\t');
    std::getline(in, p.source, '\t');
    if (!p.name.empty() && (only.empty() || p.name.find(only) != std::string::npos)) pages.push_back(p);
  }
  printf("# name kind source code words blocks t.blocks inside read cer layout-s all-s t.inside t.read t.cer "
         "t.layout-s t.all-s reference-is-tesseract\n");
  for (size_t i = 0; i < pages.size(); ++i) {
    if ((int)(i % (size_t)shards) != shard) continue;
    const Page& p = pages[i];
    PIX* raw = pixRead(p.image.c_str());
    if (!raw) {
      fprintf(stderr, "%s: cannot read %s\n", p.name.c_str(), p.image.c_str());
      continue;
    }
    PIX* grey = pixConvertTo8(raw, 0);
    pixDestroy(&raw);
    const Reading ours = ReadEngine(grey, p);
    const Reading tess = peer ? ReadTesseract(grey, p) : Reading();
    pixDestroy(&grey);

    std::vector<Word> truth = p.truth == "-" ? std::vector<Word>() : ReadTruth(p.truth);
    Line l;
    l.name = p.name;
    l.kind = p.kind;
    l.source = p.source;
    l.reference = truth.empty();
    if (truth.empty()) truth = tess.sure;
    // A transcription without positions counts words inside blocks on tesseract's sure words.
    const std::vector<Word>& placed = !truth.empty() && !truth[0].HasBox() ? tess.sure : truth;
    l.code = ours.code;
    l.blocks = (int)ours.blocks.size();
    l.tessBlocks = (int)tess.blocks.size();
    l.inside = InsideShare(placed, ours.blocks, ours.angle, ours.cx, ours.cy, &l.words);
    l.tInside = InsideShare(placed, tess.blocks, 0, 0, 0, &l.words);
    const std::vector<std::u32string> truthTokens = Tokens(Joined(truth));
    l.words = (int)truthTokens.size();
    l.read = ReadShare(truthTokens, Tokens(ours.text));
    l.tRead = ReadShare(truthTokens, Tokens(tess.text));
    l.cer = CharErrorRate(Joined(truth), ours.text);
    l.tCer = CharErrorRate(Joined(truth), tess.text);
    l.layout = ours.layoutSeconds;
    l.seconds = ours.seconds;
    l.tLayout = tess.layoutSeconds;
    l.tSeconds = tess.seconds;
    PrintLine(l);
    if (getenv("LAYOUT_BENCH_DUMP")) {
      std::ofstream(std::string(getenv("LAYOUT_BENCH_DUMP")) + "/" + p.name + ".ours.txt") << ours.text;
      std::ofstream(std::string(getenv("LAYOUT_BENCH_DUMP")) + "/" + p.name + ".tess.txt") << tess.text;
      std::ofstream sw(std::string(getenv("LAYOUT_BENCH_DUMP")) + "/" + p.name + ".sure.txt");
      for (const Word& w : tess.sure) sw << w.text << "\n";
      std::ofstream b(std::string(getenv("LAYOUT_BENCH_DUMP")) + "/" + p.name + ".blocks");
      for (const PageBox& x : ours.blocks) b << x.left << " " << x.top << " " << x.right << " " << x.bottom << "\n";
    }
  }
  return 0;
}
