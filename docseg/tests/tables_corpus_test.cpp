// Tables, pictures, rules and frames on real pages: the ruled LaTeX tables of the corpus (rules of
// about 1, 2 and 3 pixels at 200 and 300 dpi) and grids drawn with ImageMagick (strokes of 1 to 5
// pixels, dashed and dotted) for the ruled test and the line search, the booktabs tables of the
// corpus for the test between two rules, the large components of the text pages and halftoned
// photographs as the negatives, and a page with a frame, a table, a photograph and underlines
// through the whole classification; a phrase standing on its underline, the text pages' lines as
// its negatives, and a framed page on a hatched ground as a page-sized drawing. Two of the tests
// take 10 to 15 s under AddressSanitizer: they prepare every 300 dpi page of the corpus, or draw
// and prepare ten grids.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Doc.h"
#include "docseg.h"
#include "NCRec.h"
#include "Region.h"
#include "corpus_pages.h"
#include "formex_util.h"
#include "large_cnc_harness.h"
#include "linesearch.h"
#include "page_util.h"

namespace {

int DpiOf(const std::string& name) { return atoi(name.substr(name.rfind('-') + 1).c_str()); }

Page PageOfCorpus(const CorpusPage& c) {
  Page p(c.width, c.height);
  p.bits = c.bits;
  return p;
}

Page PageOfDrawing(const FormPage& f) {
  Page p(f.width, f.height);
  p.bits = f.bits;
  return p;
}

// The tables of a page's truth: name to box.
std::map<std::string, CRect> TruthTables(const std::string& pbmPath) {
  std::map<std::string, CRect> out;
  std::ifstream f(pbmPath.substr(0, pbmPath.size() - 7) + ".truth");
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string kind, name;
    int l, t, r, b;
    if (in >> kind >> name >> l >> t >> r >> b && kind == "table") out[name] = CRect(l, t, r, b);
  }
  return out;
}

long long Area(const CRect& r) { return (long long)(r.Width() + 1) * (r.Height() + 1); }

// The share of b covered by a.
double Covered(const CRect& a, const CRect& b) {
  const int l = std::max(a.left, b.left), t = std::max(a.top, b.top), r = std::min(a.right, b.right),
            bt = std::min(a.bottom, b.bottom);
  if (l > r || t > bt) return 0;
  return (double)Area(CRect(l, t, r, bt)) / Area(b);
}

bool HasRegionOver(const CRegionArray& a, const CRect& box) {
  for (int i = 0; i < a.nSize; i++)
    if (Covered(a.At(i)->rect, box) > 0.8 && Covered(box, a.At(i)->rect) > 0.6) return true;
  return false;
}

// The ruled test on the largest component inside box of a prepared run, with the run's line map.
int RuledVerdict(LargeCNCRun& run, const CRect& box) {
  int best = -1;
  for (int i = 0; i < run.cnc.nCNCNum; i++) {
    CRect r = run.cnc.pCNCs[i].rect;
    if (Covered(box, r) < 0.9) continue;
    if (best < 0 || Area(r) > Area(run.cnc.pCNCs[best].rect)) best = i;
  }
  if (best < 0) return -1;
  Doc* d = run.doc;
  if (!Create_hMem(run.cncMap, d->pLineMap, d->nLineMapWidth)) return DOCSEG_FAILED;
  LinePair rules;
  int r = rules.Init(100) ? d->GetTable_FromDrawing(run.cnc.pCNCs[best], run.cnc, rules.h, rules.v, 0) : DOCSEG_FAILED;
  delete_hMem(d->pLineMap);
  return r;
}

// A drawn grid: rules at xs and ys with words in the cells, on a page scaled to the resolution.
struct Grid {
  std::vector<int> xs, ys;
  int width, height;
  std::string ops;
};

Grid DrawnGrid(int dpi, int stroke, const std::string& dash, bool words, int ox = 0, int oy = 0) {
  Grid g;
  const double s = dpi / 300.0;
  for (int k = 0; k < 4; k++) g.xs.push_back(ox + (int)((150 + 420 * k) * s));
  for (int k = 0; k < 5; k++) g.ys.push_back(oy + (int)((150 + 150 * k) * s));
  g.width = (int)(1600 * s);
  g.height = (int)(1000 * s);
  g.ops = "-stroke black -strokewidth " + std::to_string(stroke) + " -fill none";
  char b[160];
  for (int y : g.ys) {
    snprintf(b, sizeof b, " -draw \"%s line %d,%d %d,%d\"", dash.c_str(), g.xs.front(), y, g.xs.back(), y);
    g.ops += b;
  }
  for (int x : g.xs) {
    snprintf(b, sizeof b, " -draw \"%s line %d,%d %d,%d\"", dash.c_str(), x, g.ys.front(), x, g.ys.back());
    g.ops += b;
  }
  if (words) {
    snprintf(b, sizeof b, " -stroke none -fill black -font DejaVu-Sans -pointsize %d", (int)(40 * s));
    g.ops += b;
    for (size_t r = 0; r + 1 < g.ys.size(); r++)
      for (size_t k = 0; k + 1 < g.xs.size(); k++) {
        snprintf(b, sizeof b, " -annotate +%d+%d 'Item %zu%zu'", g.xs[k] + (int)(60 * s),
                 (g.ys[r] + g.ys[r + 1]) / 2 + (int)(14 * s), r, k);
        g.ops += b;
      }
  }
  return g;
}

// A halftoned photograph: a seeded plasma of the given grey range, ordered-dithered.
std::string Photograph(int x, int y, int w, int h, int seed, const char* tones = "grey50-grey50",
                       const char* dither = "h6x6a") {
  char b[256];
  snprintf(b, sizeof b,
           " \\( -seed %d -size %dx%d plasma:%s -colorspace gray -ordered-dither %s \\) -geometry +%d+%d"
           " -composite",
           seed, w, h, tones, dither, x, y);
  return b;
}

TEST(TablesCorpus, RuledTablesPassTheRuledTestAndBecomeTables) {
  int tables = 0, ruled = 0, classed = 0;
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    const bool ruledPage = path.find("/onecol-") != std::string::npos || path.find("/tables-") != std::string::npos;
    if (!ruledPage || path.find("-600dpi") != std::string::npos) continue;
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(path, &cp));
    for (const auto& t : TruthTables(path)) {
      if (t.first[0] == 'b') continue;  // booktabs: no vertical rules
      LargeCNCRun run(PageOfCorpus(cp), DpiOf(cp.name));
      ASSERT_EQ(0, run.Prepare()) << cp.name;
      tables++;
      const int r = RuledVerdict(run, t.second);
      ruled += r == 1;
      EXPECT_EQ(1, r) << cp.name << " " << t.first;
      // The outer rules lie on the table's box: the first and last rules found, searched on the
      // page itself, within 2 pixels of its edges.
      {
        void* map = nullptr;
        int width = 0;
        ASSERT_EQ(1, Create_hMem(run.doc->PageMap, map, width));
        LinePair found;
        ASSERT_TRUE(found.Init(16));
        CRect rect(t.second.left - 4, t.second.top - 4, t.second.right + 4, t.second.bottom + 4);
        ASSERT_EQ(0, LFindLine(rect, found.h, found.v, 100, 20, map, width));
        delete_hMem(map);
        run.doc->sort(found.h);
        run.doc->sort(found.v);
        ASSERT_GE(found.h.nNum, 2) << cp.name << " " << t.first;
        ASSERT_GE(found.v.nNum, 2) << cp.name << " " << t.first;
        // Known positions: the middle of each outer rule's ink, measured from the box's edge
        // inward 8 pixels from a corner, inside the first cell's padding.
        const CRect& b = t.second;
        const int mx = b.left + 8, my = b.top + 8;
        // (The box of a mark may lie a pixel beyond the ink: blank pixels at the edge are skipped.)
        auto middle = [&](int x, int y, int dx, int dy) {
          int s = 0, n = 0;
          while (s < 4 && !MapPixel(run.doc->PageMap, x + dx * s, y + dy * s)) s++;
          while (n < 12 && MapPixel(run.doc->PageMap, x + dx * (s + n), y + dy * (s + n))) n++;
          return dx ? x + dx * (s + (n - 1) / 2) : y + dy * (s + (n - 1) / 2);
        };
        const std::string what = cp.name + " " + t.first;
        EXPECT_NEAR(middle(mx, b.top, 0, 1), found.h.pLine[0].nCenter, 2) << what;
        EXPECT_NEAR(middle(mx, b.bottom, 0, -1), found.h.pLine[found.h.nNum - 1].nCenter, 2) << what;
        EXPECT_NEAR(middle(b.left, my, 1, 0), found.v.pLine[0].nCenter, 2) << what;
        EXPECT_NEAR(middle(b.right, my, -1, 0), found.v.pLine[found.v.nNum - 1].nCenter, 2) << what;
      }
      ASSERT_EQ(0, run.Cut()) << cp.name;
      classed += HasRegionOver(run.Tables, t.second);
      EXPECT_TRUE(HasRegionOver(run.Tables, t.second)) << cp.name << " " << t.first;
    }
  }
  EXPECT_EQ(10, tables);
  EXPECT_GE(ruled * 100, tables * 95);
  EXPECT_GE(classed * 100, tables * 95);
}

TEST(TablesCorpus, DrawnGridsPassTheRuledTestAndTheirRulesAreFoundInPlace) {
  struct Case {
    int dpi, stroke;
    const char* dash;
  } cases[] = {{200, 1, ""}, {200, 2, ""}, {200, 3, ""}, {300, 1, ""}, {300, 2, ""}, {300, 3, ""},
               {300, 4, ""}, {300, 5, ""}, {300, 2, "stroke-dasharray 12 4"}, {300, 2, "stroke-dasharray 2 3"}};
  std::vector<FormDrawingOps> ops;
  std::vector<Grid> grids;
  for (const Case& c : cases) {
    grids.push_back(DrawnGrid(c.dpi, c.stroke, c.dash, true));
    ops.push_back({grids.back().width, grids.back().height, grids.back().ops});
  }
  const std::vector<FormPage> pages = DrawFormPages(ops);
  int passed = 0, solid = 0;
  for (size_t i = 0; i < pages.size(); i++) {
    const Case& c = cases[i];
    const Grid& g = grids[i];
    ASSERT_GT(pages[i].width, 0) << "convert failed";
    LargeCNCRun run(PageOfDrawing(pages[i]), c.dpi);
    ASSERT_EQ(0, run.Prepare());
    const CRect box(g.xs.front() - 5, g.ys.front() - 5, g.xs.back() + 5, g.ys.back() + 5);
    // A dashed grid is no component of its own: only its rules are looked for.
    if (!*c.dash) {
      const int r = RuledVerdict(run, box);
      solid++;
      passed += r == 1;
      EXPECT_EQ(1, r) << c.dpi << " dpi, stroke " << c.stroke;
    }
    // Every rule within 2 pixels of its place, searched on the page itself (the labelling's copy
    // is dilated).
    void* map = nullptr;
    int width = 0;
    ASSERT_EQ(1, Create_hMem(run.doc->PageMap, map, width));
    LinePair found;
    ASSERT_TRUE(found.Init(16));
    CRect rect = box;
    ASSERT_EQ(0, LFindLine(rect, found.h, found.v, 100, 20, map, width));
    delete_hMem(map);
    auto near = [](const lineARRAY& a, int c) {
      for (int k = 0; k < a.nNum; k++)
        if (a.pLine[k].nCenter >= c - 2 && a.pLine[k].nCenter <= c + 2) return true;
      return false;
    };
    for (int y : g.ys) EXPECT_TRUE(near(found.h, y)) << c.dpi << "/" << c.stroke << c.dash << " row " << y;
    for (int x : g.xs) EXPECT_TRUE(near(found.v, x)) << c.dpi << "/" << c.stroke << c.dash << " column " << x;
  }
  EXPECT_GE(passed * 100, solid * 95);
}

TEST(TablesCorpus, BooktabsTablesAreFoundBetweenTheirTopAndBottomRules) {
  int found = 0, total = 0;
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    if (path.find("/tables-") == std::string::npos || path.find("-600dpi") != std::string::npos) continue;
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(path, &cp));
    LargeCNCRun run(PageOfCorpus(cp), DpiOf(cp.name));
    ASSERT_EQ(0, run.Prepare());
    ASSERT_EQ(0, run.Cut());
    for (const auto& t : TruthTables(path)) {
      if (t.first[0] != 'b') continue;
      total++;
      found += HasRegionOver(run.Tables, t.second);
      // b1 has a middle rule between the two in the rule array, b2 none.
      EXPECT_TRUE(HasRegionOver(run.Tables, t.second)) << cp.name << " " << t.first;
    }
  }
  EXPECT_EQ(4, total);
}

TEST(TablesCorpus, TextComponentsAndPhotographsThatReachTheRuledTestAreNoTables) {
  int reached = 0, notTables = 0;
  auto judge = [&](LargeCNCRun& run, const std::string& what, const std::vector<CRect>& tables) {
    Doc* d = run.doc;
    const STRU_FONTTYPE& F = d->Font;
    ASSERT_EQ(1, Create_hMem(run.cncMap, d->pLineMap, d->nLineMapWidth));
    for (int i = 0; i < run.cnc.nCNCNum; i++) {
      const BlockIndex& c = run.cnc.pCNCs[i];
      const long long W = c.rect.Width(), H = c.rect.Height();
      // The gate of the classification in front of the ruled test.
      if (!(H > F.nH3 && W > F.nH3) || W * H <= 3 * c.nPixelNum || (H <= F.nH6 && W <= F.nH6)) continue;
      bool table = false;
      for (const CRect& t : tables) table |= Covered(t, c.rect) > 0.5;
      if (table) continue;
      LinePair rules;
      ASSERT_TRUE(rules.Init(100));
      const int r = d->GetTable_FromDrawing(c, run.cnc, rules.h, rules.v, 0);
      reached++;
      notTables += r == 0 || r == 2;
      EXPECT_NE(1, r) << what << " component " << c.rect.left << "," << c.rect.top << " " << W << "x" << H;
    }
    delete_hMem(d->pLineMap);
  };
  // The 300 dpi pages: the most components reach the test there (200 dpi pages add time, not cases).
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    if (path.find("-300dpi") == std::string::npos) continue;
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(path, &cp));
    std::vector<CRect> tables;
    for (const auto& t : TruthTables(path)) tables.push_back(t.second);
    LargeCNCRun run(PageOfCorpus(cp), DpiOf(cp.name));
    ASSERT_EQ(0, run.Prepare());
    judge(run, cp.name, tables);
  }
  std::vector<FormDrawingOps> ops;
  // Dense halftones are pictures by their ink alone; light ones fall apart into dots. What reaches
  // the test is a light photograph printed in a thin frame.
  const char* tones[] = {"grey60-grey90", "grey65-grey80", "grey55-grey85", "grey70-grey90"};
  const char* dithers[] = {"h6x6a", "o2x2", "h4x4a", "o3x3"};
  for (int seed = 1; seed <= 8; seed++) {
    const int w = 500 + 100 * (seed % 4), h = 400 + 80 * (seed % 4);
    char frame[128];
    snprintf(frame, sizeof frame, " -stroke black -strokewidth %d -fill none -draw \"rectangle 96,96 %d,%d\"",
             1 + seed % 3, 103 + w, 103 + h);
    ops.push_back({1600, 1200, Photograph(100, 100, w, h, seed, tones[seed % 4], dithers[(seed / 2) % 4]) + frame});
  }
  for (const FormPage& p : DrawFormPages(ops)) {
    LargeCNCRun run(PageOfDrawing(p), 300);
    ASSERT_EQ(0, run.Prepare());
    judge(run, "photograph", {});
  }
  // The figures of the corpus pages and the framed photographs (most photographs are pictures by
  // their ink before the test).
  EXPECT_GE(reached, 5);
  EXPECT_GE(notTables * 100, reached * 95);
}

TEST(TablesCorpus, ATestPageGivesItsTablePhotographAndUnderlines) {
  // A4 at 200 dpi: a black border about the page as a scanner leaves it, a ruled table, a
  // photograph and a line of underlined words whose underlines do not touch them. (The cleaning
  // moves the working rectangle inside such a border; a page-sized drawing that the cleaning leaves
  // in place is the framed, hatched page below.)
  const Grid g = DrawnGrid(200, 2, "", true, 250, 250);
  std::string ops = "-stroke black -strokewidth 110 -fill none -draw \"rectangle 85,85 1568,2253\" " + g.ops +
                    " -stroke black -strokewidth 2 -fill none" + Photograph(200, 1000, 600, 450, 7);
  char b[160];
  for (int k = 0; k < 5; k++) {
    snprintf(b, sizeof b, " -stroke none -fill black -font DejaVu-Sans -pointsize 28 -annotate +%d+1700 'word%d'",
             200 + 220 * k, k);
    ops += b;
    snprintf(b, sizeof b, " -stroke black -strokewidth 2 -draw \"line %d,1712 %d,1712\"", 200 + 220 * k,
             200 + 220 * k + 150);
    ops += b;
  }
  const FormPage drawn = DrawFormPage(1654, 2339, ops);
  ASSERT_GT(drawn.width, 0);
  LargeCNCRun run(PageOfDrawing(drawn), 200);
  ASSERT_EQ(0, run.Prepare());
  ASSERT_EQ(0, run.Cut());
  const CRect table(g.xs.front(), g.ys.front(), g.xs.back(), g.ys.back());
  EXPECT_TRUE(HasRegionOver(run.Tables, table));
  EXPECT_TRUE(HasRegionOver(run.Pictures, CRect(200, 1000, 799, 1449)));
  int underlines = 0;
  for (int i = 0; i < run.HRules.nSize; i++) {
    const CRect& r = run.HRules.At(i)->rect;
    underlines += r.top >= 1705 && r.bottom <= 1720 && r.Width() >= 140;
  }
  EXPECT_EQ(5, underlines);
  // The black border is whitened by the cleaning before the classification: no region reaches it.
  for (const CRegionArray* a : {&run.Tables, &run.Pictures, &run.HRules, &run.VRules, &run.Drawings})
    for (int i = 0; i < a->nSize; i++) EXPECT_GE(a->At(i)->rect.left, 140);
}


// A page at 200 dpi with a few lines of body text and one phrase set straight onto a 2-pixel rule,
// so that the letters and the rule are one component.
FormPage DrawnUnderlinedPhrase(CRect* phrase, int* ruleTop) {
  std::string ops = "-stroke none -fill black -font DejaVu-Sans -pointsize 33";
  char b[200];
  for (int k = 0; k < 6; k++) {
    snprintf(b, sizeof b, " -annotate +200+%d 'Scanned pages are cut into text, pictures and tables.'", 300 + 60 * k);
    ops += b;
  }
  // The phrase's ink spans columns 201 to 558 and rows 675 to 699.
  ops += " -annotate +200+700 'Wexa scanner owners'";
  ops += " -stroke black -strokewidth 2 -draw \"line 196,701 564,701\"";
  *phrase = CRect(194, 673, 566, 704);
  *ruleTop = 700;
  return DrawFormPage(1654, 2339, ops);
}

TEST(TablesCorpus, AWordOnItsUnderlineComesBackAsTextAndTheRuleAsAnUnderline) {
  CRect phrase;
  int ruleTop = 0;
  const FormPage drawn = DrawnUnderlinedPhrase(&phrase, &ruleTop);
  ASSERT_GT(drawn.width, 0);
  {
    LargeCNCRun run(PageOfDrawing(drawn), 200);
    ASSERT_EQ(0, run.Prepare());
    ASSERT_EQ(0, run.Cut());
    // The rule is an underline region of its own rows, marked as one that characters were cut off.
    int rules = 0;
    for (int i = 0; i < run.HRules.nSize; i++) {
      const CRegion& r = *run.HRules.At(i);
      if (!IntersectRect(const_cast<CRect&>(r.rect), phrase)) continue;
      rules++;
      EXPECT_GE(r.rect.top, ruleTop - 2);
      EXPECT_LE(r.rect.bottom, ruleTop + 4);
      EXPECT_GE(r.rect.Width(), 300);
      EXPECT_EQ(1, r.nFlag);
    }
    EXPECT_EQ(1, rules);
    // The letters come back as free components above the rule.
    int letters = 0;
    CRect got(0, 0, 0, 0);
    for (int i = 0; i < run.FreeCNCs.nSize; i++) {
      const CRect& r = ((BlockIndex*)run.FreeCNCs.pData[i])->rect;
      if (!phrase.ContainRect(&r)) continue;
      EXPECT_LT(r.bottom, ruleTop);
      if (letters++ == 0) got = r;
      else UnionRect(&got, const_cast<CRect*>(&r));
    }
    printf("underline: %d pieces over %d..%d\n", letters, got.left, got.right);
    EXPECT_GE(letters, 15);
    EXPECT_GT(Covered(got, CRect(phrase.left + 10, got.top, phrase.right - 10, got.bottom)), 0.95);
  }
  // The whole segmentation reads the phrase as a text area above the rule.
  Page page = PageOfDrawing(drawn);
  int io = 0;
  CArea* list = seg(page.bits.data(), page.width, page.height, 200, 0, io);
  bool text = false;
  for (CArea* a = list; a; a = a->next) {
    const CRect box(a->left, a->top, a->right, a->bottom);
    if (a->type == 2 && Covered(box, CRect(phrase.left + 10, phrase.top + 6, phrase.right - 10, ruleTop - 4)) > 0.9) {
      text = true;
      EXPECT_LT(a->bottom, ruleTop) << "the text area takes in the rule";
    }
  }
  DelLink(list);
  EXPECT_TRUE(text);
}

TEST(TablesCorpus, AnUnderlineWhoseCutRunsOutOfMemoryFailsThePage) {
  // Each allocation of the classification failed in turn: the step fails or records the page as out
  // of memory, or its letters still come back off the rule; never a page that lost them as success.
  CRect phrase;
  int ruleTop = 0;
  const FormPage drawn = DrawnUnderlinedPhrase(&phrase, &ruleTop);
  ASSERT_GT(drawn.width, 0);
  const Page page = PageOfDrawing(drawn);
  int failed = 0;
  for (long n = 1;; n++) {
    LargeCNCRun run(page, 200);
    ASSERT_EQ(0, run.Prepare());
    docseg_alloc_fail_at(n);
    const int r = run.Cut();
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    if (asked < n) break;
    int letters = 0;
    for (int i = 0; i < run.FreeCNCs.nSize; i++) {
      const CRect& b = ((BlockIndex*)run.FreeCNCs.pData[i])->rect;
      if (phrase.ContainRect(&b) && b.bottom < ruleTop) letters++;
    }
    const bool reported = r != 0 || run.doc->nOutOfMemory != 0;
    if (reported) failed++;
    EXPECT_TRUE(reported || letters >= 15) << "allocation " << n << ": " << letters << " letters";
  }
  EXPECT_GT(failed, 0);
}

TEST(TablesCorpus, LinesOfTextAreNoCharactersOnAnUnderline) {
  // The serifs along the foot of a line without descenders make a thin band of rows inked over
  // half its width at its bottom; with no rule across the line, nothing is cut off it.
  int pages = 0;
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    if (path.find("/textsize-en-") == std::string::npos || path.find("-600dpi") != std::string::npos) continue;
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(path, &cp)) << path;
    LargeCNCRun run(PageOfCorpus(cp), DpiOf(cp.name));
    ASSERT_EQ(0, run.Prepare()) << cp.name;
    ASSERT_EQ(0, run.Cut()) << cp.name;
    for (int i = 0; i < run.HRules.nSize; i++) {
      const CRegion& r = *run.HRules.At(i);
      EXPECT_EQ(0, r.nFlag) << cp.name << " rule " << r.rect.left << "," << r.rect.top << " " << r.rect.right << ","
                            << r.rect.bottom;
    }
    EXPECT_EQ(0, run.cnc.nAddNum) << cp.name;
    pages++;
  }
  EXPECT_EQ(6, pages);
}

TEST(TablesCorpus, AFramedPageWithAHatchedGroundIsAPageSizedDrawing) {
  // A thin frame along the page's edges joined to a diagonal hatching that fills the page, with a
  // white panel of text: a page-sized drawing with more ink than the page's sides times the
  // resolution. The frame is too thin for the cleaning to move the working rectangle inside it.
  // The hatching is one 12-pixel tile of a diagonal band repeated over the page.
  std::string ops =
      "\\( -size 12x12 xc:white -fill black -stroke none -draw \"polygon 0,0 2,0 12,10 12,12 10,12 0,2\""
      " -draw \"polygon 10,0 12,0 12,2\" -draw \"polygon 0,10 2,12 0,12\" -write mpr:hatch +delete"
      " -size 1654x2339 tile:mpr:hatch \\) -composite -fill none -stroke black -strokewidth 4"
      " -draw \"rectangle 1,1 1652,2337\"";
  char b[200];
  ops += " -stroke none -fill white -draw \"rectangle 300,400 1350,900\" -fill black -font DejaVu-Sans -pointsize 28";
  for (int k = 0; k < 8; k++) {
    snprintf(b, sizeof b, " -annotate +340+%d 'A page printed on a hatched ground inside its frame.'", 460 + 50 * k);
    ops += b;
  }
  const FormPage drawn = DrawFormPage(1654, 2339, ops);
  ASSERT_GT(drawn.width, 0);
  LargeCNCRun run(PageOfDrawing(drawn), 200);
  ASSERT_EQ(0, run.Prepare());
  const MAPINFO& m = run.doc->PageMap;
  ASSERT_EQ(0, run.Cut());
  ASSERT_EQ(1, run.Drawings.nSize);
  const CRegion& frame = *run.Drawings.At(0);
  EXPECT_EQ(CRegion::DRAWING, frame.attribute);
  EXPECT_LE(frame.rect.left, m.nLeft + 1);
  EXPECT_GE(frame.rect.right, m.nRight - 1);
  EXPECT_LE(frame.rect.top, m.nTop + 1);
  EXPECT_GE(frame.rect.bottom, m.nBottom - 1);
  // Nothing else took the frame's component, and the panel's text stays free.
  EXPECT_EQ(0, run.Tables.nSize);
  EXPECT_EQ(0, run.Pictures.nSize);
  int inPanel = 0;
  for (int i = 0; i < run.FreeCNCs.nSize; i++)
    inPanel += CRect(300, 400, 1350, 900).ContainRect(&((BlockIndex*)run.FreeCNCs.pData[i])->rect);
  EXPECT_GE(inPanel, 40);
}

}  // namespace
