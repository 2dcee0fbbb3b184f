// The vertical text-line array: insertion by key, the stacking of columns at its limits, the
// sector join after a spanning column, the row split by piece count, the discrete join of large
// characters, the clustering of a synthetic page of column blocks read right to left, and the
// clustering under every allocation failed in turn.
#include <gtest/gtest.h>

#include "Region.h"
#include "alloc.h"
#include "textline_scene.h"
#include "vText.h"

namespace {

const STRU_FONTTYPE kFont = MakeFontType(20);  // h/2 10, 3h/2 30, 2h 40, 3h 60

void Fill(LineScene& s, CVTextRegionArray& v) {
  for (int i = 0; i < s.text.GetSize(); i++) {
    s.text.At(i)->SetRegionFont(kFont);
    v.AddRegion(*s.text.At(i), 3);
  }
}

int FillRecords(LineScene& s, CVTextRegionArray& v, BOOL nearest = 0) {
  return v.FillVDArray(s.drawings, s.tables, s.pictures, s.hrules, s.vrules, kFont, nearest);
}

TEST(VText, AddRegionByKey) {
  LineScene s;
  CRegion* middle = s.Column(s.text, 200, 0, 3);
  CRegion* right = s.Column(s.text, 400, 0, 3);
  CRegion* left = s.Column(s.text, 0, 0, 3);
  CVTextRegionArray v;
  EXPECT_EQ(1, v.AddRegion(*middle, 2));  // any key into an empty array appends
  EXPECT_EQ(0, v.AddRegion(*right, 2));   // the horizontal key adds nothing to a non-empty one
  EXPECT_EQ(1, v.GetSize());
  EXPECT_EQ(1, v.AddRegion(*right, 3));  // before the first column further left
  EXPECT_EQ(0, v.AddRegion(*left, 3));   // none further left: appended, result 0
  ASSERT_EQ(3, v.GetSize());
  EXPECT_EQ(right, v.At(0));
  EXPECT_EQ(middle, v.At(1));
  EXPECT_EQ(left, v.At(2));
}

TEST(VText, RecordsNameTheGapsOfAColumn) {
  LineScene s;
  s.Column(s.text, 100, 0, 5);     // right
  s.Column(s.text, 60, 0, 5);      // 21 to its left
  s.Column(s.text, 100, 200, 2);  // a piece below the right one
  CVTextRegionArray v;
  Fill(s, v);
  v.nPageLineGap = 20;
  ASSERT_EQ(0, FillRecords(s, v, 1));
  ASSERT_EQ(3, v.GetSize());
  const int right = 0, left = v.At(1)->rect.left == 60 ? 1 : 2, below = 3 - left;
  EXPECT_EQ(left, v.D(right).nDownAlign);
  EXPECT_EQ(21, v.D(right).nUpGap);    // towards the left
  EXPECT_EQ(21, v.D(left).nDownGap);   // towards the right
  EXPECT_EQ(left, v.D(right).nDownNearest);
  EXPECT_EQ(21, v.D(right).nUpNearestGap);
  EXPECT_EQ(right, v.D(left).nUpNearest);
  EXPECT_EQ(21, v.D(left).nDownNearestGap);
  EXPECT_EQ(below, v.D(right).nRightLine);
  EXPECT_EQ(right, v.D(below).nLeftLine);
  EXPECT_EQ(200 - 115, v.D(below).nLeftGap);
}

// Two columns side by side, gap apart, with the given character heights and line counts.
struct Stack {
  int gap, hi, hj, lines;
  BOOL check;
  int merged;
};

TEST(VText, StackingLimits) {
  const int G = 20;
  const Stack cases[] = {
      // Characters more than twice as high (the smaller above h/2): never with the check.
      {10, 45, 20, 3, 1, 0},
      {10, 45, 20, 3, 0, 1},
      // Single columns: three page line gaps at most.
      {3 * G, 20, 20, 1, 1, 1},
      {3 * G + 1, 20, 20, 1, 1, 0},
  };
  for (const Stack& c : cases) {
    LineScene s;
    CRegion* a = s.Column(s.text, 300, 0, 8);
    CRegion* b = s.Column(s.text, 300 - c.gap - 20 + 1, 0, 8);
    CVTextRegionArray v;
    Fill(s, v);
    v.nPageLineGap = G;
    for (CRegion* r : {a, b}) {
      r->nLineNum = c.lines;
      r->nLineGap = c.lines > 1 ? 8 : 100;  // a reach of the record fill beyond the gap
    }
    a->nCharHeight = c.hi;
    b->nCharHeight = c.hj;
    ASSERT_EQ(0, FillRecords(s, v));
    ASSERT_EQ(1, v.D(0).nDownAlign) << c.gap;
    ASSERT_EQ(c.gap, v.D(0).nUpGap);
    EXPECT_EQ(c.merged, v.Merge2Lines(0, 1, kFont, c.check)) << c.gap << " " << c.hi << " " << c.check;
    EXPECT_EQ(c.merged ? 0 : 8, b->Count());
    if (c.merged) {
      EXPECT_EQ(2 * c.lines, a->nLineNum);
    }
  }
}

TEST(VText, PieceAboveJoinsAfterASpanningColumnWithinThreeCharacters) {
  for (int d : {kFont.nH3 - 1, kFont.nH3}) {
    LineScene s;
    CRegion* above = s.Glyphs(s.text, 40, 50, 1, 1, 20, 50, 0, 0, CRegion::VTEXT);
    CRegion* piece = s.Glyphs(s.text, 40, 99 + d, 1, 1, 20, 80, 0, 0, CRegion::VTEXT);  // 1.6 times as high
    s.Glyphs(s.text, 0, 0, 1, 1, 20, 400, 0, 0, CRegion::VTEXT);                         // spans both
    CVTextRegionArray v;
    Fill(s, v);
    v.nPageLineGap = 20;
    for (int i = 0; i < v.GetSize(); i++) v.At(i)->nCharHeight = 20;
    ASSERT_EQ(d, piece->rect.top - above->rect.bottom);
    v.CombineSectors(s.drawings, s.tables, s.pictures, s.hrules, s.vrules, kFont);
    EXPECT_EQ(d < kFont.nH3 ? 2 : 1, piece->Count()) << d;
  }
}

TEST(VText, RowSplitByPieceCount) {
  struct Case {
    int groups, lines, live;
  } cases[] = {{2, 3, 2}, {3, 3, 3}, {4, 3, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    LineScene s;
    // Groups of three columns of four glyphs (86 high), 30 rows apart.
    CRegion* block = s.Glyphs(s.text, 100, 0, 3, 4, 20, 20, 10, 2, CRegion::VTEXT);
    for (int g = 1; g < c.groups; g++) {
      CRegion* more = s.Glyphs(s.text, 100, g * 116, 3, 4, 20, 20, 10, 2, CRegion::VTEXT);
      block->MergeRegion(*more);
    }
    s.text.PickRegions();
    CVTextRegionArray v;
    Fill(s, v);
    block->nLineNum = c.lines;
    block->nLineGap = 10;
    block->nCharHeight = 20;
    EXPECT_EQ(0, v.SplitRegion(s.vlist, kFont));
    EXPECT_EQ(c.live, LineScene::Live(v)) << c.groups << " " << c.lines;
    EXPECT_TRUE(s.Consistent());
  }
}

TEST(VText, DiscreteJoinOfLargeCharactersAboveTwoCharacters) {
  for (int hc : {kFont.nH2, kFont.nH2 + 1}) {
    LineScene s;
    s.Glyphs(s.text, 100, 100, 1, 1, 40, hc + 1, 0, 0, CRegion::VTEXT);
    s.Glyphs(s.text, 102, 100 + hc + 1 + 15, 1, 1, 40, hc + 1, 0, 0, CRegion::VTEXT);
    CVTextRegionArray v;
    Fill(s, v);
    for (int i = 0; i < v.GetSize(); i++) v.At(i)->nLineNum = 1;
    ASSERT_EQ(hc, v.At(0)->nCharHeight);
    const int r = v.CombineDiscrete(20, s.drawings, s.tables, s.pictures, s.hrules, s.vrules, s.vlist, s.hlist, kFont);
    EXPECT_EQ(hc > kFont.nH2 ? 1 : 0, r) << hc;
    EXPECT_EQ(hc > kFont.nH2 ? 1 : 2, LineScene::Live(v)) << hc;
  }
}

// Two blocks of five columns, the right one of twelve glyphs a column in two pieces, the left one
// of eight; 88 pixels apart.
void ColumnPage(LineScene& s) {
  for (int col = 0; col < 5; col++) {
    s.Column(s.text, 600 - col * 28, 40, 6);
    s.Column(s.text, 600 - col * 28, 40 + 6 * 24 + 4, 6);  // a word space down the column
  }
  for (int col = 0; col < 5; col++) s.Column(s.text, 380 - col * 28, 40, 8);
}

TEST(VText, APageOfColumnsClustersIntoOneRegionPerBlock) {
  LineScene s;
  ColumnPage(s);
  CVTextRegionArray v;
  Fill(s, v);
  EXPECT_EQ(0, v.ClusterTextLines(8, s.drawings, s.tables, s.pictures, s.hrules, s.vrules, s.vlist, kFont, nullptr));
  s.vlist.PickRegions();
  ASSERT_EQ(2, LineScene::Live(v) + s.vlist.GetSize());
  ASSERT_EQ(2, v.GetSize());
  v.Sort(3);
  EXPECT_EQ(60, v.At(0)->Count());  // the rightmost block first
  EXPECT_EQ(40, v.At(1)->Count());
  EXPECT_EQ(5, v.At(0)->nLineNum);
  EXPECT_TRUE(s.Consistent());
}

TEST(VText, ClusteringUnderEveryAllocationFailure) {
  for (long n = 1;; n++) {
    LineScene s;
    ColumnPage(s);
    CVTextRegionArray v;
    Fill(s, v);
    docseg_alloc_fail_at(n);
    const int r = v.ClusterTextLines(8, s.drawings, s.tables, s.pictures, s.hrules, s.vrules, s.vlist, kFont, nullptr);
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
