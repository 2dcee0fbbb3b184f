// The horizontal text-line array: insertion and order, the neighbour records and their obstacles,
// the stacking and side-join rules at their limits, the fraction, rule and table-note passes, the
// column split, the first-line exception of the paragraph pass, and the clustering of a synthetic
// two-column page, also under every allocation failed in turn.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "hText.h"
#include "textline_scene.h"

namespace {

// Components and regions of one test (the components, arrays and consistency check of the line
// scenes), with lines of components of area 100.
struct Scene : LineScene {

  // A region of n characters h high, cw wide at pitch cw + space, from (x, y).
  CRegion* Line(CRegionArray& into, int x, int y, int n, int h, int cw = 14, int space = 4,
                CRegion::ATTRIBUTE kind = CRegion::HTEXT) {
    CRegion* r = NewRegion(CRect(x, y, x, y), kind);
    for (int k = 0; k < n; k++) {
      comps.push_back(
          BlockIndex{CRect(x + k * (cw + space), y, x + k * (cw + space) + cw - 1, y + h - 1), 100, nullptr});
      r->AddCnc(&comps.back());
    }
    r->UnionRect();
    into.Add(r);
    return r;
  }
  // A region of one component with the given box.
  CRegion* Box(CRegionArray& into, const CRect& b, CRegion::ATTRIBUTE kind) {
    comps.push_back(BlockIndex{b, 100, nullptr});
    CRegion* r = NewRegion(b, kind);
    r->AddCnc(&comps.back());
    into.Add(r);
    return r;
  }
  void Fill(CHTextRegionArray& h, STRU_FONTTYPE f) {
    for (int i = 0; i < text.GetSize(); i++) {
      text.At(i)->SetRegionFont(f);
      h.AddRegion(*text.At(i), 2);
    }
  }
  int Cluster(CHTextRegionArray& h, STRU_FONTTYPE f, int io = 0, int gap = 20) {
    return h.ClusterTextLines(gap, drawings, tables, pictures, hrules, vrules, hlist, f, io, nullptr);
  }
  int Lines(CHTextRegionArray& h) {
    int n = 0;
    for (int i = 0; i < h.GetSize(); i++) n += h.At(i)->Count() > 0;
    return n;
  }
};

const STRU_FONTTYPE kFont = MakeFontType(20);  // h/2 10, 3h/2 30, 2h/3 13, 4h 80, 5h 100, 10h 200

TEST(HText, AnEmptyArrayDoesNothing) {
  Scene s;
  CHTextRegionArray h;
  EXPECT_EQ(0, s.Cluster(h, kFont));
  EXPECT_EQ(0, h.GetSize());
  EXPECT_EQ(0, h.SplitRegion(s.hlist, kFont));
  EXPECT_EQ(0, h.CombineInterLines());
  EXPECT_EQ(0, h.CombineEquation(s.hrules, kFont));
  EXPECT_EQ(0, h.PickHLineInText(s.hrules, kFont));
  EXPECT_EQ(0, h.PickRegions(0));
  EXPECT_EQ(0, s.hlist.GetSize());
}

TEST(HText, AddRegionByKey) {
  Scene s;
  CRegion* a = s.Line(s.text, 0, 50, 3, 20);
  CRegion* b = s.Line(s.text, 0, 10, 3, 20);
  CRegion* c = s.Line(s.text, 0, 90, 3, 20);
  CHTextRegionArray h;
  EXPECT_EQ(1, h.AddRegion(*a, 3));  // any key into an empty array appends
  EXPECT_EQ(0, h.AddRegion(*b, 3));  // the vertical key into a non-empty one adds nothing
  EXPECT_EQ(1, h.GetSize());
  EXPECT_EQ(1, h.AddRegion(*b, 2));  // before the first line below it
  EXPECT_EQ(0, h.AddRegion(*c, 2));  // no line below: appended, result 0
  ASSERT_EQ(3, h.GetSize());
  EXPECT_EQ(b, h.At(0));
  EXPECT_EQ(a, h.At(1));
  EXPECT_EQ(c, h.At(2));
  EXPECT_EQ(1, h.AddRegion(*a, 0));
  EXPECT_EQ(4, h.GetSize());
}

TEST(HText, SingleLinesStackUpToThreeHalvesOfACharacterApart) {
  struct Case {
    int gap;
    int merged;
  } cases[] = {{kFont.nH3_2, 1}, {kFont.nH3_2 + 1, 0}, {5, 1}};
  for (const Case& c : cases) {
    Scene s;
    s.Line(s.text, 0, 0, 20, 20);
    s.Line(s.text, 0, 19 + c.gap, 20, 20);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    h.nPageLineGap = 20;
    int io = 0;
    ASSERT_EQ(0, h.FillHDArray(s.drawings, s.tables, s.pictures, s.hrules, s.vrules, kFont, io, 0));
    EXPECT_EQ(1, h.D(0).nDownAlign);
    EXPECT_EQ(c.gap, h.D(0).nDownGap);
    EXPECT_EQ(c.merged, h.Merge2Lines(0, 1, kFont, 0)) << c.gap;
    if (c.merged) {
      EXPECT_EQ(2, h.At(0)->nLineNum);
      EXPECT_EQ(c.gap, h.At(0)->nLineGap);
      EXPECT_EQ(0, h.At(1)->Count());
    }
  }
}

TEST(HText, WordSpacesJoinBelowHalfACharacter) {
  // A line above the left piece only keeps the evidence from passing: the small-gap rule decides.
  struct Case {
    int gap;
    int lines;
  } cases[] = {{kFont.nH1_2, 3}, {kFont.nH1_2 - 1, 2}};
  for (const Case& c : cases) {
    Scene s;
    s.Line(s.text, 0, 0, 11, 20);   // above, x 0..193
    s.Line(s.text, 0, 30, 11, 20);  // the left piece
    s.Line(s.text, 193 + c.gap, 30, 5, 20);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    h.nPageLineGap = 20;
    int io = 0;
    const int r = h.CombineSectors(s.drawings, s.tables, s.pictures, s.hrules, s.vrules, kFont, io);
    EXPECT_EQ(c.lines == 2 ? 1 : 0, r) << c.gap;
    h.PickRegions(0);
    EXPECT_EQ(c.lines, h.GetSize()) << c.gap;
  }
}

TEST(HText, ShortRulesAreNoObstacles) {
  struct Case {
    int io;
    int width;
    bool obstacle;
  } cases[] = {
      {0, kFont.nH5 - 1, false}, {0, kFont.nH5, true}, {1, 2 * kFont.nH10 - 1, false}, {1, 2 * kFont.nH10, true}};
  for (const Case& c : cases) {
    Scene s;
    s.Line(s.text, 0, 0, 30, 20);
    s.Box(s.hrules, CRect(0, 40, c.width, 42), CRegion::HRULE);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    int io = c.io;
    ASSERT_EQ(0, h.FillHDArray(s.drawings, s.tables, s.pictures, s.hrules, s.vrules, kFont, io, 1));
    EXPECT_EQ(c.obstacle ? 21 : kNoGap, h.D(0).nDownOther) << c.io << " " << c.width;
    EXPECT_EQ(c.obstacle ? s.hrules.At(0) : nullptr, h.D(0).pDownOther);
  }
}

TEST(HText, ColumnSplit) {
  const STRU_FONTTYPE f = MakeFontType(10);  // 2h 20
  struct Case {
    const char* name;
    int lineNum;
    int height;
    int pieces;  // 0: not split
  } cases[] = {
      {"two lines, 2h tall", 2, 20, 0},
      {"two lines, taller", 2, 21, 2},
      {"three lines, 2h tall", 3, 20, 2},
  };
  for (const Case& c : cases) {
    Scene s;
    CRegion* block = NewRegion(CRect(0, 0, 0, 0), CRegion::HTEXT);
    for (int side = 0; side < 2; side++)
      for (int k = 0; k < 5; k++) {
        const int x = side * 150 + k * 20;
        s.comps.push_back(BlockIndex{CRect(x, 0, x + 17, c.height), 100, nullptr});
        block->AddCnc(&s.comps.back());
      }
    block->UnionRect();
    block->nLineNum = c.lineNum;
    block->nCharHeight = 10;
    s.text.Add(block);
    CHTextRegionArray h;
    h.AddRegion(*block, 2);
    EXPECT_EQ(0, h.SplitRegion(s.hlist, f)) << c.name;
    EXPECT_EQ(c.pieces, s.hlist.GetSize()) << c.name;
    EXPECT_EQ(c.pieces ? 0 : 10, block->Count()) << c.name;
    if (c.pieces) {
      EXPECT_EQ(1 + c.pieces, h.GetSize());
      EXPECT_EQ(97, s.hlist.At(0)->rect.right) << c.name;
      EXPECT_EQ(150, s.hlist.At(1)->rect.left) << c.name;
    }
    EXPECT_TRUE(s.Consistent());
  }
}

TEST(HText, ColumnSplitDropsLinesOfNarrowComponents) {
  Scene s;
  CRegion* line = s.Line(s.text, 0, 0, 30, 20, 4, 3);  // strokes 4 pixels wide: Width 3
  CHTextRegionArray h;
  h.AddRegion(*line, 2);
  EXPECT_EQ(0, h.SplitRegion(s.hlist, kFont));
  EXPECT_EQ(0, line->Count());
  for (BlockIndex& c : s.comps) EXPECT_EQ(nullptr, c.pRegion);
}

TEST(HText, FractionsJoinAroundTheirBar) {
  struct Case {
    int bar;  // the bar's Width; the terms are 120 wide
    int lines;
  } cases[] = {{120 + kFont.nH4, 2}, {120 + kFont.nH4 - 1, 1}};
  for (const Case& c : cases) {
    Scene s;
    const int centre = 300, half = c.bar / 2;
    s.Box(s.hrules, CRect(centre - half, 100, centre - half + c.bar, 101), CRegion::HRULE);
    CRegion* num = s.Box(s.text, CRect(centre - 60, 80, centre + 60, 95), CRegion::HTEXT);
    s.Box(s.text, CRect(centre - 60, 106, centre + 60, 121), CRegion::HTEXT);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    EXPECT_EQ(c.lines == 1 ? 1 : 0, h.CombineEquation(s.hrules, kFont)) << c.bar;
    EXPECT_EQ(c.lines, h.GetSize()) << c.bar;
    EXPECT_EQ(c.lines == 1 ? 0 : 1, s.hrules.GetSize()) << c.bar;
    if (c.lines == 1) {
      EXPECT_EQ(num, h.At(0));
      EXPECT_EQ(121, num->rect.bottom);
      EXPECT_EQ(nullptr, s.comps.front().pRegion);  // the bar's component is free
    }
    EXPECT_TRUE(s.Consistent());
  }
}

TEST(HText, RulesInsideALineAreDropped) {
  struct Case {
    CRect rule;
    bool dropped;
  } cases[] = {{CRect(100, 18, 300, 20), true},    // a dash at mid height
               {CRect(100, 5, 300, 7), false},     // too near the top
               {CRect(100, 60, 300, 62), false}};  // below the line
  for (const Case& c : cases) {
    Scene s;
    s.Line(s.text, 0, 0, 30, 40);
    s.Box(s.hrules, c.rule, CRegion::HRULE);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    EXPECT_EQ(c.dropped ? 1 : 0, h.PickHLineInText(s.hrules, kFont));
    EXPECT_EQ(c.dropped ? 0 : 1, s.hrules.GetSize());
    EXPECT_TRUE(s.Consistent());
  }
}

TEST(HText, TheLineAboveATableIsANoteAndStaysApart) {
  for (bool table : {false, true}) {
    Scene s;
    CRegion* text = s.Line(s.text, 0, 0, 22, 20);
    CRegion* note = s.Line(s.text, 0, 30, 22, 16);
    if (table) s.Box(s.tables, CRect(0, 55, 395, 300), CRegion::TABLE);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    EXPECT_EQ(0, s.Cluster(h, kFont));
    EXPECT_EQ(table ? 1 : 0, note->nFlag);
    EXPECT_EQ(table ? 2 : 1, s.Lines(h));
    EXPECT_EQ(table ? 22 : 44, text->Count());
  }
}

TEST(HText, AHeadingFarRightOfALargeLineBelowKeepsItsEdge) {
  // The first line (io 1) is not widened to the margin of a much larger, wider line below whose
  // centre lies more than 300 pixels to its left; at 300 pixels it is.
  const STRU_FONTTYPE f = MakeFontType(10);
  for (int left : {803, 802}) {
    Scene s;
    CRegion* heading = s.Line(s.text, left, 0, 5, 13, 14, 4);
    s.Line(s.text, 5, 20, 50, 21, 16, 4);   // 5..1000, centre 502
    s.Line(s.text, 0, 500, 10, 10, 14, 4);  // two aligned lines far below: something
    s.Line(s.text, 0, 515, 10, 10, 14, 4);  // for the pass to stack
    CHTextRegionArray h;
    s.Fill(h, f);
    h.nPageLineGap = 10;
    int io = 1;
    EXPECT_EQ(1, h.CombineLines(s.drawings, s.tables, s.pictures, s.vrules, s.hrules, f, io));
    EXPECT_EQ(left == 803 ? 803 : 5, heading->rect.left) << left;
  }
}

// Two columns of three paragraphs of four lines; every line is three word pieces.
void TwoColumnPage(Scene& s) {
  for (int col = 0; col < 2; col++)
    for (int para = 0; para < 3; para++)
      for (int line = 0; line < 4; line++) {
        const int y = 40 + para * 200 + line * 34, x0 = 50 + col * 620;
        const int words = line == 3 ? 2 : 3;  // the last line of a paragraph is short
        for (int w = 0; w < words; w++) s.Line(s.text, x0 + w * 184, y, 10, 20, 14, 4);
      }
}

TEST(HText, ATwoColumnPageClustersIntoOneBlockPerParagraph) {
  Scene s;
  TwoColumnPage(s);
  CHTextRegionArray h;
  s.Fill(h, kFont);
  EXPECT_EQ(0, s.Cluster(h, kFont, 0, 14));
  s.hlist.PickRegions();
  EXPECT_EQ(6, s.Lines(h) + s.hlist.GetSize());
  for (int i = 0; i < h.GetSize(); i++) {
    if (h.At(i)->Count() == 0) continue;
    EXPECT_EQ(4, h.At(i)->nLineNum);
    EXPECT_EQ(3 * 10 * 3 + 2 * 10, h.At(i)->Count());
  }
  EXPECT_TRUE(s.Consistent());
}

TEST(HText, ClusteringUnderEveryAllocationFailure) {
  for (long n = 1;; n++) {
    Scene s;
    TwoColumnPage(s);
    s.Box(s.tables, CRect(50, 700, 600, 900), CRegion::TABLE);
    CHTextRegionArray h;
    s.Fill(h, kFont);
    docseg_alloc_fail_at(n);
    const int r = s.Cluster(h, kFont, 0, 14);
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    EXPECT_TRUE(s.Consistent()) << n;
    if (asked < n) {
      EXPECT_EQ(0, r);
      break;
    }
    EXPECT_TRUE(r == 0 || r == (int)DOCSEG_FAILED) << "allocation " << n << " gave " << r;
  }
}

}  // namespace
