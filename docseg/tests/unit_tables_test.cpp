// Tables from ruling lines: the line operations (merging, thick lines, long-line counts, joined
// broken lines), the grid test (the 2 x 2 frame, frame-only mode, bent and spanning lines, solid
// blobs), the ruled-component test on drawn pages (a grid with words, mode 1 near the page edge,
// 101 lines, one cell holding nearly all text) and the test between two rules (the 3h white gap,
// the first and the bottom gap), with every allocation of both tests failed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "Doc.h"
#include "LineTable.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "large_cnc_harness.h"
#include "linesearch.h"
#include "page_util.h"

namespace {

constexpr int kH = 20;

line_str H(int l, int r, int y, int thick = 0) { return line_str{l, y, r, y + thick, y + thick / 2, 0}; }
line_str V(int x, int t, int b, int thick = 0) { return line_str{x, t, x + thick, b, x + thick / 2, 0}; }

struct Lines {
  lineARRAY a{0, 0, nullptr};
  explicit Lines(const std::vector<line_str>& v) {
    lineARRAY_Init(a, (int)v.size() + 2);
    for (const line_str& l : v) a.pLine[a.nNum++] = l;
  }
  ~Lines() { a.Release(); }
};

// The lines of a grid over x0..x1 and y0..y1 with n rules each way (outer rules included).
std::vector<line_str> GridH(int x0, int x1, int y0, int y1, int n) {
  std::vector<line_str> v;
  for (int k = 0; k < n; k++) v.push_back(H(x0, x1, y0 + (y1 - y0) * k / (n - 1)));
  return v;
}
std::vector<line_str> GridV(int x0, int x1, int y0, int y1, int n) {
  std::vector<line_str> v;
  for (int k = 0; k < n; k++) v.push_back(V(x0 + (x1 - x0) * k / (n - 1), y0, y1));
  return v;
}

TEST(LineOperations, MergingThickLinesAndCounts) {
  TestDoc d(Page(10, 10));
  d->SetFontHeight(kH);
  // Lines within 5 of each other merge into one box; the far one stays; order is kept.
  Lines a({H(0, 100, 10), H(104, 200, 12), H(0, 100, 60)});
  ASSERT_EQ(0, d->CombineBlackLine(a.a, 5, 3));
  ASSERT_EQ(2, a.a.nNum);
  EXPECT_EQ(200, a.a.pLine[0].right);
  EXPECT_EQ(12, a.a.pLine[0].bottom);
  EXPECT_EQ(60, a.a.pLine[1].top);
  Lines b({H(0, 100, 10, 3), H(0, 100, 30, 8), V(5, 0, 100, 9)});
  ASSERT_EQ(0, d->kick_bold_line(b.a, 5, 0));
  EXPECT_EQ(1, b.a.nNum);  // horizontal mode measures rows: the 8-row line and the tall one go
  Lines bv({V(5, 0, 100, 3), V(50, 0, 100, 9)});
  ASSERT_EQ(0, d->kick_bold_line(bv.a, 5, 1));
  EXPECT_EQ(1, bv.a.nNum);
  MAPINFO m = d->PageMap;
  m.nLeft = 0;
  m.nRight = 100;
  m.nTop = 0;
  m.nBottom = 200;
  Lines c({H(0, 81, 0), H(0, 80, 5), V(0, 0, 161), V(0, 0, 170), V(0, 0, 150)});
  EXPECT_EQ(1, d->long_hline(c.a, m));
  EXPECT_EQ(2, d->long_vline(c.a, m));
  EXPECT_EQ(2, d->long_vline_font(c.a, m));  // taller than 8h = 160
  // Broken vertical lines: pieces within h/2 across and 5h along are joined.
  Lines s({V(10, 0, 90), V(12, 100, 190), V(60, 0, 80)});
  EXPECT_EQ(1, d->stick_long_vline(s.a, m));
}

TEST(GridTest, CasesOfFramesGridsAndBlobs) {
  CNCRec none;
  const CRect box(0, 0, 600, 400);
  struct Case {
    const char* what;
    std::vector<line_str> h, v;
    int frameOnly, want;
  } cases[] = {
      {"a 2 x 2 frame", GridH(0, 600, 0, 400, 2), GridV(0, 600, 0, 400, 2), 0, 0},
      {"a 2 x 2 frame in frame-only mode", GridH(0, 600, 0, 400, 2), GridV(0, 600, 0, 400, 2), 1, 0},
      {"a 3 x 3 grid", GridH(0, 600, 0, 400, 3), GridV(0, 600, 0, 400, 3), 0, 1},
      {"a 5 x 4 grid", GridH(0, 600, 0, 400, 5), GridV(0, 600, 0, 400, 4), 0, 1},
      {"outer rules that do not meet, frame-only", GridH(0, 600, 0, 400, 3), GridV(0, 600, 40, 400, 3), 1, 0},
      {"a 3 x 2 set in frame-only mode", GridH(0, 600, 0, 400, 3), GridV(0, 600, 0, 400, 2), 1, 1},
      {"141 lines", GridH(0, 600, 0, 400, 71), GridV(0, 600, 0, 400, 70), 1, 0},
  };
  for (Case& c : cases) {
    Lines h(c.h), v(c.v);
    EXPECT_EQ(c.want, lineComposeTable(box, h.a, v.a, kH, none, c.frameOnly)) << c.what;
  }
  // Inner lines that do not span, or bent lines, fail the grid.
  std::vector<line_str> shortInner = GridH(0, 600, 0, 400, 2);
  shortInner.insert(shortInner.begin() + 1, {H(200, 400, 200)});
  std::vector<line_str> shortInnerV = GridV(0, 600, 0, 400, 2);
  shortInnerV.insert(shortInnerV.begin() + 1, {V(300, 100, 300)});
  {
    Lines h(shortInner), v(shortInnerV);
    EXPECT_EQ(0, lineComposeTable(box, h.a, v.a, kH, none, 0));
  }
  std::vector<line_str> bent = GridH(0, 600, 0, 400, 4);
  for (line_str& l : bent) l.bottom = l.top + 30;  // 600 / 30 < 3h
  {
    Lines h(bent), v(GridV(0, 600, 0, 400, 3));
    EXPECT_EQ(0, lineComposeTable(box, h.a, v.a, kH, none, 0));
  }
  // Solid blobs inside: a fifth of the area in one blob fails it.
  Page p(700, 500);
  p.Fill(50, 50, 350, 230);
  CNCRec blobs;
  ASSERT_EQ(1, blobs.CreateNCRec(p.bits.data(), p.width, p.height));
  ASSERT_EQ(1, blobs.RecNameCard());
  Lines h(GridH(0, 600, 0, 400, 3)), v(GridV(0, 600, 0, 400, 3));
  EXPECT_EQ(0, lineComposeTable(box, h.a, v.a, kH, blobs, 0));
}

// A ruled table drawn on a page: rows x cols cells of 60 x 160 with two words in each.
Page RuledTable(int left, int top, int rows, int cols, int width = 1000, int height = 800) {
  Page p(width, height);
  const int w = 160, hgt = 60;
  for (int r = 0; r <= rows; r++) p.Fill(left, top + r * hgt, left + cols * w, top + r * hgt + 1);
  for (int c = 0; c <= cols; c++) p.Fill(left + c * w, top, left + c * w + 1, top + rows * hgt);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++)
      for (int k = 0; k < 4; k++) p.Fill(left + c * w + 20 + 16 * k, top + r * hgt + 20, left + c * w + 31 + 16 * k, top + r * hgt + 37);
  return p;
}

// GetTable_FromDrawing on the largest component of a drawn page.
int Ruled(const Page& p, int mode, int dpi = 100) {
  LargeCNCRun run(p, dpi, mode);
  if (run.PrepareAsDrawn(kH) != 0) return -1;
  int best = 0;
  for (int i = 1; i < run.cnc.nCNCNum; i++)
    if (run.cnc.pCNCs[i].nPixelNum > run.cnc.pCNCs[best].nPixelNum) best = i;
  Doc* d = run.doc;
  if (!Create_hMem(run.cncMap, d->pLineMap, d->nLineMapWidth)) return DOCSEG_FAILED;
  LinePair rules;
  const int r = rules.Init(100) ? d->GetTable_FromDrawing(run.cnc.pCNCs[best], run.cnc, rules.h, rules.v, 0)
                                : DOCSEG_FAILED;
  delete_hMem(d->pLineMap);
  return r;
}

// A grid of 1-pixel rules, n across and m down, step pixels apart from (100, 100): about 2 / step
// of its box is ink.
Page ManyRules(int n, int m, int step) {
  Page p(200 + step * (m - 1), 200 + step * (n - 1));
  const int x1 = 100 + step * (m - 1), y1 = 100 + step * (n - 1);
  for (int k = 0; k < n; k++)
    for (int x = 100; x <= x1; x++)
      p.Set(x, 100 + step * k);
  for (int k = 0; k < m; k++)
    for (int y = 100; y <= y1; y++)
      p.Set(100 + step * k, y);
  return p;
}

// A grid of 6 rows and 4 columns whose inner rules stop 60 pixels short of the left and top
// rules (they do not span it, so the grid test fails and the cells decide), with words in the
// given cells; its 7 horizontal rules make it a table once the cells hold text.
Page ShortInnerGrid(const std::vector<std::pair<int, int>>& wordCells) {
  Page p(1100, 900);
  const int x0 = 100, y0 = 100, cw = 200, ch = 100;
  for (int k = 0; k <= 6; k++)
    p.Fill(k == 0 || k == 6 ? x0 : x0 + 60, y0 + k * ch, x0 + 4 * cw, y0 + k * ch + 1);
  for (int k = 0; k <= 4; k++)
    p.Fill(x0 + k * cw, k == 0 || k == 4 ? y0 : y0 + 60, x0 + k * cw + 1, y0 + 6 * ch);
  for (auto c : wordCells)
    for (int k = 0; k < 5; k++)
      p.Fill(x0 + c.second * cw + 50 + 16 * k, y0 + c.first * ch + 45, x0 + c.second * cw + 61 + 16 * k,
             y0 + c.first * ch + 62);
  return p;
}

TEST(RuledTest, CasesOfDrawnComponents) {
  std::vector<std::pair<int, int>> everyCell;
  for (int r = 1; r < 6; r++)
    for (int c = 1; c < 4; c++) everyCell.push_back({r, c});
  struct Case {
    const char* what;
    Page page;
    int mode, want;
  } cases[] = {
      {"a ruled table with words", RuledTable(100, 100, 4, 4), 0, 1},
      {"a ruled table in mode 3", RuledTable(100, 100, 4, 4), 3, 1},
      {"mode 1: a table wider than 2/3 of the page within 20 of its side", RuledTable(10, 100, 4, 5, 820), 1, 0},
      {"the same table outside mode 1", RuledTable(10, 100, 4, 5, 820), 0, 1},
      {"over 140 rules, more than a tenth ink: picture-like", ManyRules(75, 70, 16), 0, 2},
      {"over 140 rules, less than a tenth ink: text-like", ManyRules(75, 70, 22), 0, 0},
      {"a grid failing the grid test, words in its cells", ShortInnerGrid(everyCell), 0, 1},
      {"the same with all its text in one cell", ShortInnerGrid({{2, 2}}), 0, 0},
  };
  for (Case& c : cases) EXPECT_EQ(c.want, Ruled(c.page, c.mode)) << c.what;
}

// A word of letters 12 pixels wide and 17 high, 4 apart, its first letter at (x, y).
struct Word {
  int x, y, letters;
};

// Rows of three six-letter words in columns, at the given tops.
std::vector<Word> ColumnRows(const std::vector<int>& tops) {
  std::vector<Word> out;
  for (int y : tops)
    for (int x : {150, 350, 550}) out.push_back({x, y, 6});
  return out;
}

// A line of prose from x = 110 to about 690 at top: words of 2 to 7 letters (from seed) 20 pixels
// apart, wider than 3h/4, as a justified line sets its word spaces.
std::vector<Word> ProseLine(int top, unsigned seed) {
  std::vector<Word> out;
  for (int x = 110; x < 640;) {
    seed = seed * 1103515245u + 12345u;
    const int letters = 2 + (int)((seed >> 16) % 6);
    out.push_back({x, top, letters});
    x += 16 * letters - 4 + 20;
  }
  return out;
}

std::vector<Word> operator+(std::vector<Word> a, const std::vector<Word>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// GetTable_FromLine over box on a page of the words.
int Framed(const std::vector<Word>& words, const CRect& box, int mode = 0) {
  Page p(1000, box.bottom + 100);
  for (const Word& w : words)
    for (int k = 0; k < w.letters; k++) p.Fill(w.x + 16 * k, w.y, w.x + 11 + 16 * k, w.y + 17);
  LargeCNCRun run(p, 100, mode);
  if (run.PrepareAsDrawn(kH) != 0) return -1;
  return run.doc->GetTable_FromLine(run.cnc, BlockIndex{box, 0, nullptr}, 0);
}

TEST(FramedTest, WhiteGapsBetweenRowsDecide) {
  const CRect box(100, 100, 700, 300);
  std::vector<int> manyRows;
  for (int k = 0; k < 110; k++) manyRows.push_back(104 + 22 * k);
  // A note between two rules: its heading word, then one or two lines of prose, whose word spaces
  // are white across the whole region where the other lines do not reach.
  const std::vector<Word> heading = {{110, 120, 4}};
  struct Case {
    const char* what;
    std::vector<Word> words;
    CRect box;
    int mode, want;
  } cases[] = {
      {"four rows of three columns", ColumnRows({120, 160, 200, 240}), box, 0, 1},
      {"the same in mode 3", ColumnRows({120, 160, 200, 240}), box, 3, 1},
      {"two rows of three columns", ColumnRows({120, 160}), CRect(100, 100, 700, 200), 0, 1},
      {"a middle gap over 3h", ColumnRows({120, 160, 250, 280}), box, 0, 0},
      {"a tall first gap", ColumnRows({200, 240, 270}), box, 0, 1},
      {"a tall bottom gap", ColumnRows({120, 160, 200}), box, 0, 1},
      {"too few row rules", ColumnRows({120}), CRect(100, 100, 700, 150), 0, 0},
      {"101 virtual rules or more", ColumnRows(manyRows), CRect(100, 100, 700, 104 + 22 * 110), 0, 2},
      {"a note: a heading over a line of prose", heading + ProseLine(160, 3), CRect(100, 100, 700, 200), 0, 0},
      {"a note of a heading and a line and a half", heading + ProseLine(160, 3) + std::vector<Word>{{110, 195, 5}},
       CRect(100, 100, 700, 240), 0, 0},
  };
  for (Case& c : cases) EXPECT_EQ(c.want, Framed(c.words, c.box, c.mode)) << c.what;
}

TEST(TableTests, EveryAllocationFailedInTurn) {
  const Page table = RuledTable(100, 100, 4, 4);
  const int normal = Ruled(table, 0);
  ASSERT_EQ(1, normal);
  for (long n = 1;; n++) {
    LargeCNCRun run(table, 100);
    ASSERT_EQ(0, run.PrepareAsDrawn(kH));
    int best = 0;
    for (int i = 1; i < run.cnc.nCNCNum; i++)
      if (run.cnc.pCNCs[i].nPixelNum > run.cnc.pCNCs[best].nPixelNum) best = i;
    Doc* d = run.doc;
    ASSERT_EQ(1, Create_hMem(run.cncMap, d->pLineMap, d->nLineMapWidth));
    LinePair rules;
    ASSERT_TRUE(rules.Init(100));
    docseg_alloc_fail_at(n);
    const int r = d->GetTable_FromDrawing(run.cnc.pCNCs[best], run.cnc, rules.h, rules.v, 0);
    const int f = d->GetTable_FromLine(run.cnc, BlockIndex{CRect(100, 100, 740, 340), 0, nullptr}, 0);
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    delete_hMem(d->pLineMap);
    if (asked < n) {
      EXPECT_EQ(normal, r);
      break;
    }
    EXPECT_TRUE(r == normal || r == (int)DOCSEG_FAILED) << "allocation " << n << " gave " << r;
    EXPECT_TRUE(f == 0 || f == 1 || f == (int)DOCSEG_FAILED) << "allocation " << n << " gave " << f;
  }
}

}  // namespace
