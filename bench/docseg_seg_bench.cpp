// libdocseg's page segmentation (seg) on the corpus pages beside tesseract's layout analysis
// (AnalyseLayout, no recognition) and leptonica's pixGetRegionsBinary on the same pages, one core.
// First the figures: recall and precision per kind at IoU >= 0.5 and Kendall's tau of the reading
// order, and text by area and by line (the share of the truth's text that text areas cover, the
// share of the text areas on the truth's text, the truth lines one area holds, the paragraphs whose
// lines one area holds), for seg and for tesseract's blocks scored the same way, on every corpus
// page at 200, 300 and 600 dpi, on vertical Chinese pages set with FreeType and on pages of
// Debian's typeset manuals (English, Simplified and Traditional Chinese, rendered at 300 dpi by
// pdftoppm, their blocks and lines from pdftotext -bbox-layout; in two sets kept apart, the
// validation pages on which choices are made and the test pages, measured only). pdftotext's boxes
// run from the font's ascent to its descent; the figures by area and by line fit them to their ink
// first, as the areas of a segmentation are. The manual pages' ruled tables (rules across with a
// rule down between their columns) are their own truth, their cells no text block, with their
// recall and precision per set. Then the timings of the A4 300 dpi pages with the peak heap each
// call adds, and the times of the hostile pages (noise, halftone, specks, one-character regions,
// thin rules).
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "corpus_pages.h"
#include "docseg.h"
#include "heap_count.h"
#include "manual_pages.h"
#include "seg_eval.h"
#include "title_pages.h"

namespace {

const std::string kPages = DOCSEG_TEST_PAGES;
const char kCjk[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct BenchPage {
  CorpusPage page;
  int dpi;
  segeval::Truth truth;
  std::string set;  // "validation" or "test" for a manual page
};

std::string Slurp(const std::string& cmd) {
  std::string out;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return out;
  char buf[1 << 16];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

// The box of the element that starts at `at` (its xMin .. yMax attributes, points) in pixels.
CRect BoxAt(const std::string& html, size_t at, int dpi) {
  auto attr = [&](const char* name) {
    const size_t k = html.find(name, at);
    return k == std::string::npos ? 0.0 : atof(html.c_str() + k + strlen(name) + 2);
  };
  const double f = dpi / 72.0;
  return CRect((int)(attr("xMin") * f), (int)(attr("yMin") * f), (int)(attr("xMax") * f), (int)(attr("yMax") * f));
}

// The ruled tables of a page: three or more horizontal rules of at least an inch with the same
// ends (within 4 pixels) and a rule down the box along 4/5 of its height (the manuals' tables
// rule their columns apart and leave their sides open). The manuals' notes (a rule above and
// below, nothing down) are none.
std::vector<CRect> RuledGrids(const CorpusPage& p) {
  struct Rule {
    int left, right, top, bottom;
  };
  std::vector<Rule> rules;
  const int minRun = 300;
  for (int y = 0; y < p.height; y++) {
    const uint8_t* row = p.bits.data() + (size_t)y * p.lineBytes;
    for (int x = 0; x < p.width;) {
      if (!((row[x / 8] >> (7 - x % 8)) & 1)) {
        x++;
        continue;
      }
      const int x0 = x;
      while (x < p.width && ((row[x / 8] >> (7 - x % 8)) & 1)) x++;
      if (x - x0 < minRun) continue;
      bool joined = false;
      for (Rule& r : rules)
        if (r.bottom == y - 1 && abs(r.left - x0) <= 4 && abs(r.right - (x - 1)) <= 4) {
          r.bottom = y;
          joined = true;
          break;
        }
      if (!joined) rules.push_back({x0, x - 1, y, y});
    }
  }
  std::vector<CRect> grids;
  std::vector<bool> used(rules.size(), false);
  for (size_t i = 0; i < rules.size(); i++) {
    if (used[i]) continue;
    CRect box(rules[i].left, rules[i].top, rules[i].right, rules[i].bottom);
    int count = 0;
    for (size_t j = i; j < rules.size(); j++)
      if (!used[j] && abs(rules[j].left - rules[i].left) <= 4 && abs(rules[j].right - rules[i].right) <= 4) {
        used[j] = true;
        count++;
        box.bottom = std::max(box.bottom, rules[j].bottom);
      }
    if (count < 3) continue;
    // A rule down the box at column x (along 4/5 of its height).
    auto down = [&](int x) {
      return segeval::LongestRun(p.bits.data(), p.lineBytes, p.width, p.height, false, x, box.top, box.bottom) * 5 >=
             box.Height() * 4;
    };
    bool ruled = false;
    for (int x = box.left; x <= box.right && !ruled; x++) ruled = down(x);
    if (ruled) grids.push_back(box);
  }
  return grids;
}

// A manual page rendered at 300 dpi with the blocks and lines of pdftotext as its text truth
// (running heads and page numbers included; the manuals' headings are blocks like the others).
// pdftotext gives the cells of a ruled table as blocks of text: those blocks are the table's, as
// the corpus truth keeps its tables' text apart.
bool ManualBenchPage(const manual_pages::ManualPage& m, BenchPage* p) {
  const std::string pbm = Slurp(manual_pages::RenderCommand(m));
  if (!ParseP4Page(std::vector<uint8_t>(pbm.begin(), pbm.end()), &p->page)) return false;
  p->page.name = manual_pages::Name(m) + "-300dpi";
  p->dpi = 300;
  p->set = m.set;
  const std::string html = Slurp(manual_pages::BoxesCommand(m));
  for (size_t at = html.find("<block "); at != std::string::npos; at = html.find("<block ", at + 1)) {
    p->truth.text.push_back(BoxAt(html, at, 300));
    p->truth.lines.emplace_back();
    const size_t end = html.find("</block>", at);
    for (size_t l = html.find("<line ", at); l != std::string::npos && l < end; l = html.find("<line ", l + 1))
      p->truth.lines.back().push_back(BoxAt(html, l, 300));
  }
  const std::vector<CRect> grids = RuledGrids(p->page);
  segeval::Truth kept = p->truth;
  kept.text.clear();
  kept.lines.clear();
  for (size_t i = 0; i < p->truth.text.size(); i++) {
    bool inTable = false;
    for (const CRect& g : grids) inTable = inTable || segeval::Inside(p->truth.text[i], g) >= 0.5;
    if (inTable) continue;
    kept.text.push_back(p->truth.text[i]);
    kept.lines.push_back(p->truth.lines[i]);
  }
  kept.tables = kept.ruledTables = grids;
  p->truth = kept;
  return !p->truth.text.empty();
}

int DpiOf(const std::string& name) {
  const size_t at = name.rfind("dpi");
  const size_t dash = name.rfind('-', at);
  return atoi(name.substr(dash + 1, at - dash - 1).c_str());
}

std::vector<BenchPage>& Pages() {
  static std::vector<BenchPage> pages = [] {
    std::vector<BenchPage> out;
    for (const std::string& file : CorpusPageFiles(kPages)) {
      BenchPage p;
      if (!ReadCorpusPage(file, &p.page)) continue;
      p.dpi = DpiOf(p.page.name);
      const std::string base = file.substr(0, file.size() - 7);
      if (!segeval::ReadTruth(base + ".truth", p.dpi, &p.truth)) continue;
      segeval::KeepRuledTables(&p.truth, p.page.bits.data(), p.page.lineBytes, p.page.width, p.page.height);
      out.push_back(std::move(p));
    }
    for (const manual_pages::ManualPage& m : manual_pages::kPages) {
      BenchPage p;
      if (ManualBenchPage(m, &p)) out.push_back(std::move(p));
      else fprintf(stderr, "manual page %s %d not rendered\n", m.lang, m.page);
    }
    // Vertical Chinese pages of one to three column blocks, at 10, 12 and 14 points.
    const std::string text = ChineseTextOf("/usr/share/man/zh_CN/man1/ls.1.gz");
    for (int n = 1; n <= 3; n++) {
      ColumnBlockPage cp;
      std::string error;
      if (!MakeColumnBlockPage(kCjk, "Noto Sans CJK SC", text, 300, 8 + 2 * n, n, false, &cp, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        continue;
      }
      BenchPage p;
      p.page = cp.page;
      p.page.name = "vertical-zhcn-" + std::to_string(n) + "blocks-300dpi";
      p.dpi = 300;
      // The heading column, right of the first block, is read first.
      p.truth.vertical.push_back(cp.heading);
      p.truth.vertical.insert(p.truth.vertical.end(), cp.blocks.begin(), cp.blocks.end());
      out.push_back(std::move(p));
    }
    return out;
  }();
  return pages;
}

PIX* PixOf(const CorpusPage& p) {
  PIX* pix = pixCreate(p.width, p.height, 1);
  l_uint32* data = pixGetData(pix);
  const int wpl = pixGetWpl(pix);
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.lineBytes; x++) SET_DATA_BYTE(data + (size_t)y * wpl, x, p.bits[(size_t)y * p.lineBytes + x]);
  pixSetXRes(pix, 300);
  pixSetYRes(pix, 300);
  return pix;
}

std::vector<segeval::Area> SegAreas(const BenchPage& p) {
  int io = 0;
  CArea* list = seg(const_cast<uint8_t*>(p.page.bits.data()), p.page.width, p.page.height, p.dpi, 0, io);
  std::vector<segeval::Area> areas = segeval::AreasOf(list);
  DelLink(list);
  return areas;
}

// tesseract's blocks as areas of the same kinds: text of every kind (headings, captions,
// equations included), vertical text, images and tables; rules and noise are no area.
std::vector<segeval::Area> TesseractAreas(tesseract::TessBaseAPI& api, PIX* pix) {
  std::vector<segeval::Area> out;
  api.SetImage(pix);
  tesseract::PageIterator* it = api.AnalyseLayout();
  if (it) {
    do {
      int l, t, r, b;
      if (!it->BoundingBox(tesseract::RIL_BLOCK, &l, &t, &r, &b)) continue;
      int kind = 0;
      switch (it->BlockType()) {
        case tesseract::PT_FLOWING_TEXT:
        case tesseract::PT_HEADING_TEXT:
        case tesseract::PT_PULLOUT_TEXT:
        case tesseract::PT_CAPTION_TEXT:
        case tesseract::PT_EQUATION:
        case tesseract::PT_INLINE_EQUATION: kind = segeval::kText; break;
        case tesseract::PT_VERTICAL_TEXT: kind = segeval::kVertical; break;
        case tesseract::PT_FLOWING_IMAGE:
        case tesseract::PT_HEADING_IMAGE:
        case tesseract::PT_PULLOUT_IMAGE: kind = segeval::kPicture; break;
        case tesseract::PT_TABLE: kind = segeval::kTable; break;
        default: break;
      }
      if (kind) out.push_back(segeval::Area{CRect(l, t, r - 1, b - 1), kind});
    } while (it->Next(tesseract::RIL_BLOCK));
    delete it;
  }
  api.Clear();
  return out;
}

void Figures() {
  tesseract::TessBaseAPI api;
  const bool tess = api.Init(nullptr, "eng") == 0;
  if (tess) api.SetPageSegMode(tesseract::PSM_AUTO);
  // All pages, and the layout pages apart from the font-size pages (whose paragraphs stand only a
  // little further apart than their lines).
  std::map<int, segeval::Score> ours, theirs, oursLayout, theirsLayout;
  // Text by area and line: the corpus (its pages set with FreeType included) and each manual set.
  std::map<std::string, segeval::AreaScore> oursArea, theirsArea;
  // The ruled tables of the manual pages, per set.
  std::map<std::string, segeval::KindScore> oursTables, theirsTables;
  // DOCSEG_SEG_FIGURES=paragraphs also lists, line by line, the blocks that are not whole.
  const bool paragraphs = !strcmp(getenv("DOCSEG_SEG_FIGURES"), "paragraphs");
  for (const BenchPage& p : Pages()) {
    const bool layout = p.page.name.rfind("textsize", 0) != 0;
    const std::string group = p.set.empty() ? "corpus" : "manual " + p.set;
    const segeval::Truth fitted =
        segeval::FittedToInk(p.truth, p.page.bits.data(), p.page.lineBytes, p.page.width, p.page.height);
    // One segmenter's areas on the page into its tables (the block figures on corpus pages only).
    auto score = [&](const char* who, const std::vector<segeval::Area>& areas, std::map<int, segeval::Score>& all,
                     std::map<int, segeval::Score>& lay, std::map<std::string, segeval::AreaScore>& byArea,
                     std::map<std::string, segeval::KindScore>& tables) {
      const segeval::AreaScore a = segeval::ScoreAreas(fitted, areas, p.page.width, p.page.height);
      byArea[group].Add(a);
      segeval::PrintAreas((who + p.page.name).c_str(), a);
      if (paragraphs) segeval::PrintSplitParagraphs((who + p.page.name).c_str(), fitted, areas);
      if (!p.set.empty()) {
        tables[group].Add(segeval::ScoreKind(p.truth.ruledTables, areas, segeval::kTable, {&p.truth.tables}));
        return;
      }
      const segeval::Score s = segeval::ScorePage(p.truth, areas);
      all[p.dpi].Add(s);
      if (layout) lay[p.dpi].Add(s);
      segeval::Print((who + p.page.name).c_str(), s);
    };
    score("seg       ", SegAreas(p), ours, oursLayout, oursArea, oursTables);
    if (!tess) continue;
    PIX* pix = PixOf(p.page);
    const std::vector<segeval::Area> tareas = TesseractAreas(api, pix);
    pixDestroy(&pix);
    score("tesseract ", tareas, theirs, theirsLayout, theirsArea, theirsTables);
  }
  for (auto& [group, a] : oursArea) {
    segeval::PrintAreas(("== seg, " + group).c_str(), a);
    if (tess) segeval::PrintAreas(("== tesseract, " + group).c_str(), theirsArea[group]);
  }
  for (auto& [group, k] : oursTables) {
    const segeval::KindScore& t = theirsTables[group];
    printf("== ruled tables, %s: seg recall %5.1f %% (%d/%d) precision %5.1f %% (%d/%d); tesseract recall %5.1f %% "
           "(%d/%d) precision %5.1f %% (%d/%d)\n",
           group.c_str(), k.Recall(), k.recalled, k.truth, k.Precision(), k.precise, k.outputs, t.Recall(), t.recalled,
           t.truth, t.Precision(), t.precise, t.outputs);
  }
  for (auto& [dpi, s] : ours) {
    segeval::Print(("== seg, all pages at " + std::to_string(dpi) + " dpi").c_str(), s);
    if (tess) segeval::Print(("== tesseract, all pages at " + std::to_string(dpi) + " dpi").c_str(), theirs[dpi]);
    segeval::Print(("== seg, layout pages at " + std::to_string(dpi) + " dpi").c_str(), oursLayout[dpi]);
    if (tess)
      segeval::Print(("== tesseract, layout pages at " + std::to_string(dpi) + " dpi").c_str(), theirsLayout[dpi]);
  }
  api.End();
}

// A4 at 300 dpi.
const std::vector<const BenchPage*>& A4Pages() {
  static std::vector<const BenchPage*> a4 = [] {
    std::vector<const BenchPage*> out;
    for (const BenchPage& p : Pages())
      if (p.dpi == 300 && p.page.width == 2480) out.push_back(&p);
    return out;
  }();
  return a4;
}

void BM_Seg(benchmark::State& state) {
  const BenchPage& p = *A4Pages()[state.range(0)];
  state.SetLabel(p.page.name);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t base = heapcount::Start();
    int io = 0;
    CArea* list = seg(const_cast<uint8_t*>(p.page.bits.data()), p.page.width, p.page.height, 300, 0, io);
    DelLink(list);
    peak = std::max(peak, heapcount::PeakSince(base));
  }
  state.counters["peak_MB"] = peak / 1048576.0;
  state.counters["pages_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_TesseractLayout(benchmark::State& state) {
  const BenchPage& p = *A4Pages()[state.range(0)];
  state.SetLabel(p.page.name);
  tesseract::TessBaseAPI api;
  if (api.Init(nullptr, "eng") != 0) {
    state.SkipWithError("tesseract has no eng data");
    return;
  }
  api.SetPageSegMode(tesseract::PSM_AUTO);
  PIX* pix = PixOf(p.page);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t base = heapcount::Start();
    benchmark::DoNotOptimize(TesseractAreas(api, pix).size());
    peak = std::max(peak, heapcount::PeakSince(base));
  }
  pixDestroy(&pix);
  api.End();
  state.counters["peak_MB"] = peak / 1048576.0;
  state.counters["pages_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_LeptonicaRegions(benchmark::State& state) {
  const BenchPage& p = *A4Pages()[state.range(0)];
  state.SetLabel(p.page.name);
  PIX* pix = PixOf(p.page);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t base = heapcount::Start();
    PIX *hm = nullptr, *tm = nullptr, *tb = nullptr;
    pixGetRegionsBinary(pix, &hm, &tm, &tb, nullptr);
    pixDestroy(&hm);
    pixDestroy(&tm);
    pixDestroy(&tb);
    peak = std::max(peak, heapcount::PeakSince(base));
  }
  pixDestroy(&pix);
  state.counters["peak_MB"] = peak / 1048576.0;
  state.counters["pages_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// Hostile A4 300 dpi pages.
struct Hostile {
  const char* name;
  std::vector<uint8_t> bits;
};

std::vector<Hostile>& HostilePages() {
  static std::vector<Hostile> pages = [] {
    const int w = 2480, h = 3508, lb = (w + 7) / 8;
    std::vector<Hostile> out;
    auto blank = [&]() { return std::vector<uint8_t>((size_t)lb * h, 0); };
    auto set = [&](std::vector<uint8_t>& b, int x, int y) {
      if (x >= 0 && y >= 0 && x < w && y < h) b[(size_t)y * lb + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    };
    auto fill = [&](std::vector<uint8_t>& b, int l, int t, int r, int bo) {
      for (int y = t; y <= bo; y++)
        for (int x = l; x <= r; x++) set(b, x, y);
    };
    std::mt19937 rng(11);
    for (int percent : {5, 20, 50}) {
      std::vector<uint8_t> b = blank();
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
          if ((int)(rng() % 100) < percent) set(b, x, y);
      out.push_back({percent == 5 ? "noise 5 %" : percent == 20 ? "noise 20 %" : "noise 50 %", b});
    }
    {
      // A clustered-dot halftone of a smooth gradient over the whole page.
      std::vector<uint8_t> b = blank();
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
          const int cx = x % 8 - 4, cy = y % 8 - 4, level = 1 + 15 * (x + y) / (w + h);
          if (cx * cx + cy * cy < level) set(b, x, y);
        }
      out.push_back({"full-page halftone", b});
    }
    {
      std::vector<uint8_t> b = blank();
      for (int k = 0; k < 10000; k++) {
        const int x = rng() % (w - 8), y = rng() % (h - 8);
        fill(b, x, y, x + 4, y + 4);
      }
      out.push_back({"10,000 specks", b});
    }
    {
      // 5,000 glyph-like boxes on a loose grid, each its own region.
      std::vector<uint8_t> b = blank();
      int n = 0;
      for (int y = 60; y + 40 < h && n < 5000; y += 48)
        for (int x = 60; x + 24 < w && n < 5000; x += 36, n++) {
          fill(b, x, y, x + 17, y + 2);
          fill(b, x, y + 25, x + 17, y + 27);
          fill(b, x, y, x + 2, y + 27);
          fill(b, x + 15, y, x + 17, y + 27);
        }
      out.push_back({"5,000 one-character regions", b});
    }
    {
      std::vector<uint8_t> b = blank();
      for (int y = 40; y < h - 40; y += 16) fill(b, 40, y, w - 40, y);
      for (int x = 40; x < w - 40; x += 120) fill(b, x, 40, x, h - 40);
      out.push_back({"thin rules", b});
    }
    return out;
  }();
  return pages;
}

void BM_Hostile(benchmark::State& state) {
  Hostile& p = HostilePages()[state.range(0)];
  state.SetLabel(p.name);
  int areas = 0;
  for (auto _ : state) {
    int io = 0;
    CArea* list = seg(p.bits.data(), 2480, 3508, 300, 0, io);
    areas = 0;
    for (CArea* a = list; a; a = a->next) areas++;
    DelLink(list);
  }
  state.counters["areas"] = areas;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (getenv("DOCSEG_SEG_FIGURES")) Figures();
  const int n = (int)A4Pages().size();
  for (int i = 0; i < n; i++) {
    benchmark::RegisterBenchmark("BM_Seg", BM_Seg)->Arg(i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TesseractLayout", BM_TesseractLayout)->Arg(i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LeptonicaRegions", BM_LeptonicaRegions)->Arg(i)->Unit(benchmark::kMillisecond);
  }
  for (int i = 0; i < (int)HostilePages().size(); i++)
    benchmark::RegisterBenchmark("BM_Hostile", BM_Hostile)->Arg(i)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
