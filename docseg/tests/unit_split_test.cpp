// Text orientation and line cutting: the gap scan on marks given as text, the merging of near gaps,
// the projection from components, the orientation shortcuts and evidence, the cutting into lines
// and cells, the little-region test, and the cutting under every allocation failed in turn.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "Split.h"
#include "alloc.h"
#include "linecross.h"
#include "page_util.h"

namespace {

// Gap arrays with room for n entries, released at the end of the scope.
struct Gaps {
  lineARRAY a = {0, 0, nullptr};
  explicit Gaps(int n) { lineARRAY_Init(a, n); }
  ~Gaps() { a.Release(); }
  line_str& operator[](int i) { return a.pLine[i]; }
};

// The components of one test and a region over them (rect = their union).
struct Block {
  std::vector<BlockIndex> comps;
  CRegion* region = nullptr;
  CRegionArray owner;

  void Add(int l, int t, int r, int b, long long px = 100) {
    comps.push_back(BlockIndex{CRect(l, t, r, b), px, nullptr});
  }
  CRegion& Make(int charHeight) {
    region = NewRegion(comps.empty() ? CRect(0, 0, 0, 0) : comps[0].rect, CRegion::PLAIN);
    for (BlockIndex& c : comps) region->AddCnc(&c);
    region->UnionRect();
    region->nCharHeight = charHeight;
    owner.Add(region);
    return *region;
  }
};

// Ten lines of 20 characters h pixels tall with gap white rows between them; the characters of each
// line start at another offset so that no white column runs through the block.
void TenLines(Block& b, int h, int gap) {
  for (int line = 0; line < 10; line++) {
    const int top = 10 + line * (h + gap), shift = (line * 5) % 22;
    for (int k = 0; k < 20; k++) b.Add(10 + shift + k * (h + 4), top, 10 + shift + k * (h + 4) + h - 1, top + h - 1);
  }
}

TEST(Split, GapScanOfGivenMarks) {
  // '#' ink, '.' white; the region's rows are 100 .. 100 + length - 1.
  struct Case {
    const char* marks;
    int minGap;
    std::vector<std::vector<int>> want;  // top, bottom, cut
  } cases[] = {
      {"..####..####..", 0, {{100, 101, 100}, {106, 107, 106}, {112, 113, 113}}},
      // A one-row gap needs end - start > minGap: dropped at 0, kept at -1.
      {"..####.####...", 0, {{100, 101, 100}, {111, 113, 113}}},
      {"..####.####...", -1, {{100, 101, 100}, {106, 106, 106}, {111, 113, 113}}},
      // A gap ending within 2 pixels of the far edge is kept however thin, and cuts at the edge.
      {"..######.#.", 5, {{100, 101, 100}, {108, 108, 110}, {110, 110, 110}}},
      {"..#####.##.", 5, {{100, 101, 100}, {110, 110, 110}}},  // 3 pixels from the edge: too thin
      {"..........", 0, {{100, 109, 100}}},
  };
  for (const Case& c : cases) {
    const int n = (int)strlen(c.marks);
    std::vector<unsigned char> rows(n), cols(1, 0);
    for (int i = 0; i < n; i++) rows[i] = c.marks[i] == '#' ? 0xFF : 0;
    Block b;
    b.Add(40, 100, 60, 100 + n - 1);
    CRegion& r = b.Make(10);
    Gaps g(n), keep(1);
    keep.a.nNum = 1;  // the column array already holds an entry: left alone
    int dir = 1;
    TestDoc d(Page(8, 8));
    r.ProjectLineByMap(*d.doc, g.a, keep.a, c.minGap, rows.data(), cols.data(), MakeFontType(10), dir, 0, 0, nullptr,
                       0);
    ASSERT_EQ((int)c.want.size(), g.a.nNum) << c.marks;
    for (int i = 0; i < g.a.nNum; i++) {
      EXPECT_EQ(c.want[i][0], g[i].top) << c.marks << " " << i;
      EXPECT_EQ(c.want[i][1], g[i].bottom) << c.marks << " " << i;
      EXPECT_EQ(c.want[i][2], g[i].nCenter) << c.marks << " " << i;
      EXPECT_EQ(40, g[i].left);
      EXPECT_EQ(60, g[i].right);
    }
    EXPECT_EQ(1, keep.a.nNum);
  }
}

TEST(Split, GapScanStopsAtTheArraysCapacity) {
  // The title code projects rectangles other than the region's own: a scan never writes past the
  // room the caller gave, whatever the marks hold.
  const char* marks = "..#..#..#..#..#..#..#..";
  const int n = (int)strlen(marks);
  std::vector<unsigned char> rows(n), cols(1, 0);
  for (int i = 0; i < n; i++) rows[i] = marks[i] == '#' ? 0xFF : 0;
  Block b;
  b.Add(0, 0, 9, 9);
  CRegion& r = b.Make(10);
  Gaps g(3), keep(1);
  keep.a.nNum = 1;
  int dir = 2;
  TestDoc d(Page(8, 8));
  r.ProjectLineByMap(*d.doc, g.a, keep.a, 0, rows.data(), cols.data(), MakeFontType(10), dir, 0, 0, nullptr, 0);
  EXPECT_EQ(3, g.a.nNum);
  EXPECT_EQ(3, g.a.nMaxNum);
}

TEST(Split, ProjectionFromThePageMap) {
  // Rows with at least 3 ink pixels are ink; the combine gap of direction 1 is h/4.
  Page p(40, 40);
  p.Fill(5, 5, 30, 9);
  p.Fill(5, 12, 30, 12);  // a thin band: the gaps on either side merge at a gap of 3 (h/4 of 12)
  p.Fill(5, 25, 30, 29);
  p.Fill(5, 33, 6, 35);  // two pixels a row: not ink
  TestDoc d(p);
  Block b;
  b.Add(0, 0, 39, 39);
  CRegion& r = b.Make(12);
  Gaps rows(40), cols(40);
  std::vector<unsigned char> rm(40), cm(40);
  int dir = 1;
  r.ProjectLineByMap(*d.doc, rows.a, cols.a, 0, rm.data(), cm.data(), MakeFontType(12), dir, 1, 1, nullptr, 0);
  ASSERT_EQ(3, rows.a.nNum);
  EXPECT_EQ(0, rows[0].top);
  EXPECT_EQ(10, rows[1].top);
  EXPECT_EQ(24, rows[1].bottom);
  EXPECT_EQ(17, rows[1].nCenter);
  EXPECT_EQ(30, rows[2].top);
  EXPECT_EQ(39, rows[2].nCenter);
  ASSERT_EQ(2, cols.a.nNum);  // columns 5..30 inked (3 or more rows each)
  EXPECT_EQ(4, cols[0].right);
  EXPECT_EQ(31, cols[1].left);
}

TEST(Split, CombineNearLines) {
  struct Case {
    std::vector<std::vector<int>> gaps;  // start, end
    int gap;
    BOOL merged;
    std::vector<std::vector<int>> want;  // start, end, cut
  } cases[] = {
      // Two entries: never merged.
      {{{0, 3}, {5, 9}}, 10, 0, {{0, 3, -1}, {5, 9, -1}}},
      // Three gaps with thin ink between them: all into the first, cut in the middle.
      {{{0, 3}, {6, 9}, {12, 20}}, 4, 1, {{0, 20, 10}}},
      {{{0, 3}, {6, 9}, {30, 40}}, 4, 1, {{0, 9, 4}, {30, 40, -1}}},
      {{{0, 3}, {7, 9}, {13, 20}}, 4, 0, {{0, 3, -1}, {7, 9, -1}, {13, 20, -1}}},
  };
  for (int axis = 0; axis < 2; axis++) {
    for (const Case& c : cases) {
      Gaps g((int)c.gaps.size());
      for (const auto& e : c.gaps) {
        line_str& s = g[g.a.nNum++];
        s = line_str{0, 0, 0, 0, -1, 7};
        (axis ? s.left : s.top) = e[0];
        (axis ? s.right : s.bottom) = e[1];
      }
      EXPECT_EQ(c.merged, axis ? CombineNearVLines(g.a, c.gap) : CombineNearHLines(g.a, c.gap));
      ASSERT_EQ((int)c.want.size(), g.a.nNum);
      for (int i = 0; i < g.a.nNum; i++) {
        EXPECT_EQ(c.want[i][0], axis ? g[i].left : g[i].top);
        EXPECT_EQ(c.want[i][1], axis ? g[i].right : g[i].bottom);
        EXPECT_EQ(c.want[i][2], g[i].nCenter);
        EXPECT_EQ(7, g[i].nMark);
      }
    }
  }
}

TEST(Split, ProjectionFromComponents) {
  const STRU_FONTTYPE f = MakeFontType(30);  // h/3 = 10
  Block b;
  b.Add(0, 0, 99, 0);         // the box's first row: under 5 pixels tall, not marked
  b.Add(10, 10, 19, 19);      // marked
  b.Add(30, 40, 37, 47, 40);  // smaller than h/3 both ways with under 50 pixels: not marked
  b.Add(50, 60, 57, 67, 60);  // the same size with 60 pixels: marked
  b.Add(80, 80, 99, 99);
  CRegion& r = b.Make(30);
  Gaps rows(100), cols(100);
  ASSERT_EQ(1, r.ProjectLine(rows.a, cols.a, 1, f, 0));
  ASSERT_EQ(4, rows.a.nNum);
  EXPECT_EQ(9, rows[0].bottom);
  EXPECT_EQ(20, rows[1].top);
  EXPECT_EQ(59, rows[1].bottom);
  EXPECT_EQ(68, rows[2].top);
  EXPECT_EQ(99, rows[3].nCenter);  // the last row is forced white
  // A filter keeps the components whose centre it holds.
  CRect filter(0, 0, 40, 40);
  Gaps rows2(100), cols2(100);
  ASSERT_EQ(1, r.ProjectLine(rows2.a, cols2.a, 1, f, 0, &filter));
  EXPECT_EQ(2, rows2.a.nNum);
  EXPECT_EQ(20, rows2[1].top);
}

TEST(Split, OrientationAndCutting) {
  const int h = 18;
  const STRU_FONTTYPE f = MakeFontType(h);
  struct Case {
    const char* name;
    void (*draw)(Block&);
    int charHeight;
    int orientation;  // GetTextOrientation's result
    CRegion::ATTRIBUTE attribute;
    int lineGap;
    int pieces;  // regions made by the cutting, 0 when left whole
  } cases[] = {
      {"specks under 5 pixels",
       [](Block& b) {
         for (int k = 0; k < 30; k++) b.Add(k * 10, (k % 5) * 20, k * 10 + 3, (k % 5) * 20 + 3);
       },
       h, 0, CRegion::PLAIN, 0, 0},
      {"narrow column of 4",
       [](Block& b) {
         for (int k = 0; k < 4; k++) b.Add(0, k * 40, 20, k * 40 + 30);
       },
       h, 0, CRegion::VTEXT, 0, 0},
      {"narrow column of 3",
       [](Block& b) {
         for (int k = 0; k < 3; k++) b.Add(0, k * 40, 20, k * 40 + 30);
       },
       h, 0, CRegion::PLAIN, 0, 0},
      {"flat row of 4",
       [](Block& b) {
         for (int k = 0; k < 4; k++) b.Add(k * 40, 0, k * 40 + 30, 20);
       },
       h, 0, CRegion::HTEXT, 0, 0},
      {"ten even lines", [](Block& b) { TenLines(b, 18, 12); }, h, 1, CRegion::HTEXT, 11, 10},
      // One tall band among few row gaps, and a pair of column gaps spanning more than 3.1h: a grid
      // of plain cells.
      {"tall band, plain grid",
       [](Block& b) {
         b.Add(2, 2, 80, 80);
         b.Add(90, 90, 100, 100);
         b.Add(2, 110, 8, 116);
       },
       h, 1, CRegion::PLAIN, 0, 3},
      // A grid of squares whose row and column gaps are alike: horizontal wins the tie.
      {"equal mean gaps",
       [](Block& b) {
         for (int y = 0; y < 8; y++)
           for (int x = 0; x < 8; x++) b.Add(x * 16, y * 16, x * 16 + 9, y * 16 + 9);
       },
       10, 1, CRegion::HTEXT, 5, 8},
  };
  for (const Case& c : cases) {
    Block b;
    c.draw(b);
    CRegion& r = b.Make(c.charHeight);
    const STRU_FONTTYPE font = c.charHeight == 10 ? MakeFontType(10) : f;
    Gaps rows(r.rect.Height() + 1), cols(r.rect.Width() + 1);
    EXPECT_EQ(c.orientation, r.GetTextOrientation(rows.a, cols.a, font)) << c.name;
    EXPECT_EQ(c.attribute, r.attribute) << c.name;
    EXPECT_EQ(c.lineGap, r.nLineGap) << c.name;

    Block again;
    c.draw(again);
    CRegion& cut = again.Make(c.charHeight);
    CRegionArray out;
    EXPECT_EQ(c.pieces ? 1 : 0, cut.CutToTextLine(out, font)) << c.name;
    EXPECT_EQ(c.pieces, out.GetSize()) << c.name;
    EXPECT_EQ(c.pieces ? 0 : (int)again.comps.size(), cut.Count()) << c.name;
    int moved = 0;
    for (int i = 0; i < out.GetSize(); i++) {
      EXPECT_EQ(c.attribute, out.At(i)->attribute) << c.name;
      EXPECT_EQ(c.lineGap, out.At(i)->nLineGap) << c.name;
      for (int k = 0; k < out.At(i)->Count(); k++) EXPECT_EQ(out.At(i), out.At(i)->Cnc(k)->pRegion);
      moved += out.At(i)->Count();
    }
    if (c.pieces) {
      EXPECT_EQ((int)again.comps.size(), moved) << c.name;
    }
  }
}

TEST(Split, TenEvenLinesBecomeOneRegionPerLine) {
  Block b;
  TenLines(b, 18, 12);
  CRegion& r = b.Make(18);
  CRegionArray out;
  ASSERT_EQ(1, r.CutToTextLine(out, MakeFontType(18)));
  ASSERT_EQ(10, out.GetSize());
  for (int i = 0; i < 10; i++) {
    const CRect& l = out.At(i)->rect;
    EXPECT_EQ(10 + i * 30, l.top);
    EXPECT_EQ(10 + i * 30 + 17, l.bottom);
    EXPECT_EQ(20, out.At(i)->Count());
    EXPECT_EQ(CRegion::HTEXT, out.At(i)->attribute);
  }
}

TEST(Split, ComponentsStraddlingACutGoToTheFirstCell) {
  Block b;
  TenLines(b, 18, 12);
  // A tall stroke from the first line into the second: it lies in the first line's cell.
  b.Add(700, 10, 704, 40);
  CRegion& r = b.Make(18);
  CRegionArray out;
  ASSERT_EQ(1, r.CutToTextLine(out, MakeFontType(18)));
  ASSERT_GE(out.GetSize(), 1);
  EXPECT_EQ(out.At(0), b.comps.back().pRegion);
}

TEST(Split, IsLittleRegion) {
  const STRU_FONTTYPE f = MakeFontType(10);  // 4h 40, 2h 20
  struct Case {
    int w, h;
    BOOL little;
  } cases[] = {{39, 19, 1}, {40, 19, 0}, {39, 20, 0}, {19, 39, 1}, {19, 40, 0}, {0, 0, 1}, {100, 5, 0}};
  for (const Case& c : cases) {
    CRegion* r = NewRegion(CRect(5, 5, 5 + c.w, 5 + c.h), CRegion::PLAIN);
    EXPECT_EQ(c.little, r->IsLittleRegion(f)) << c.w << "x" << c.h;
    DestroyRegion(r);
  }
}

TEST(Split, CuttingUnderEveryAllocationFailure) {
  for (long n = 1;; n++) {
    Block b;
    TenLines(b, 18, 12);
    CRegion& r = b.Make(18);
    CRegionArray out;
    docseg_alloc_fail_at(n);
    const int result = r.CutToTextLine(out, MakeFontType(18));
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    // Whatever happened, every component is in exactly one region and names it.
    int held = r.Count();
    for (int i = 0; i < out.GetSize(); i++) held += out.At(i)->Count();
    EXPECT_EQ((int)b.comps.size(), held) << n;
    for (BlockIndex& c : b.comps) {
      ASSERT_NE(nullptr, c.pRegion);
      bool found = false;
      for (int k = 0; k < c.pRegion->Count(); k++) found = found || c.pRegion->Cnc(k) == &c;
      EXPECT_TRUE(found) << n;
    }
    if (asked < n) {
      EXPECT_EQ(1, result);
      break;
    }
    EXPECT_TRUE(result == 1 || result == (int)DOCSEG_FAILED) << n;
  }
}

}  // namespace
