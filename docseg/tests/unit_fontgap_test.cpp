// Character height from the component heights and the white gap between text lines: the smoothed
// peak, its ties and range, the gap histogram's base, peak, ties and tests, the full-resolution
// gaps, and every allocation of the gap estimate failed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "alloc.h"
#include "alloc_failure.h"
#include "linecross.h"
#include "page_util.h"

namespace {

// A component record holding free components of the given heights (docseg_malloc'd, as the
// labelling makes them).
struct Components {
  CNCRec rec;
  explicit Components(const std::vector<int>& heights) {
    rec.nCNCNum = (int)heights.size();
    rec.pCNCs = (BlockIndex*)docseg_calloc(heights.size() + 1, sizeof(BlockIndex));
    for (size_t i = 0; i < heights.size(); i++) rec.pCNCs[i].rect = CRect(0, (int)i, 5, (int)i + heights[i]);
  }
};

std::vector<int> Repeat(int h, int n) { return std::vector<int>(n, h); }

TEST(FontHeight, SmoothedPeakOfTheFreeComponents) {
  struct Case {
    const char* what;
    std::vector<int> heights;
    int h, result;
  } cases[] = {
      {"all 40", Repeat(40, 7), 40, 28},
      {"equal peaks at 25 and 40: the smaller", [] {
         auto v = Repeat(25, 3);
         for (int i = 0; i < 3; i++) v.push_back(40);
         return v;
       }(), 25, 12},
      {"150 is not counted", {150}, 20, 0},
      {"m is counted", {18}, 20, 1},
      {"none in range", {}, 20, 0},
  };
  for (const Case& c : cases) {
    TestDoc d(Page(8, 8));
    Components comp(c.heights);
    int h = -1;
    EXPECT_EQ(c.result, d->GetFont(comp.rec, h)) << c.what;
    EXPECT_EQ(c.h, h) << c.what;
  }
}

TEST(FontHeight, ComponentsInARegionAreSkippedAndLowResolutionsStayInRange) {
  TestDoc d(Page(8, 8));
  Components comp(Repeat(40, 3));
  comp.rec.pCNCs[0].pRegion = reinterpret_cast<CRegion*>(&comp);
  int h = 0;
  EXPECT_EQ(8, d->GetFont(comp.rec, h));
  // Below 34 dpi m is 0 or 1; at no resolution does the smoothing read below bin 0.
  for (int dpi : {0, 1, 16, 33, -5}) {
    d->nDpi = dpi;
    Components tiny({0, 1, 2, 3});
    EXPECT_GE(d->GetFont(tiny.rec, h), 0);
    EXPECT_GE(h, 2);
  }
  // So large a resolution that nothing is smoothed.
  d->nDpi = 2500;
  EXPECT_EQ(0, d->GetFont(comp.rec, h));
  EXPECT_EQ(152, h);
}

struct GapCase {
  const char* what;
  int fc;
  std::vector<line_str> bands;
  int gap;
};

line_str Band(int l, int t, int r, int b) { return line_str{l, t, r, b, 0, 0}; }

TEST(LineGap, HistogramPeakAndItsTests) {
  // The working rectangle of the quarter-scale map is 100 x 20; bands count from 50 columns.
  GapCase cases[] = {
      {"no band long enough: base + 1", 7, {Band(0, 0, 20, 3)}, 2},
      {"a clear peak at gap 3", 7, {Band(0, 0, 99, 2), Band(0, 10, 99, 12)}, 3},
      {"tie between d = 2 and d = 5: the larger", 7, {Band(0, 0, 99, 2), Band(0, 10, 99, 15)}, 6},
      {"base 2 from fc 10", 10, {Band(0, 0, 99, 4)}, 5},
      {"gap sizes below the base are not counted", 10, {Band(0, 0, 99, 0)}, 3},
      {"fc 0 (a character height below 4): divided by 1",
       0,
       {Band(0, 0, 99, 2), Band(0, 3, 99, 5), Band(0, 6, 99, 8), Band(0, 9, 99, 11), Band(0, 12, 99, 14),
        Band(0, 15, 99, 17)},
       3},
  };
  for (const GapCase& c : cases) {
    TestDoc d(Page(8, 8));
    d->SmallMap = MAPINFO{100, 20, 13, 0, 99, 0, 19, nullptr, 0};
    d->nSmallFontHeight = c.fc;
    lineARRAY a{(int)c.bands.size(), (int)c.bands.size(), const_cast<line_str*>(c.bands.data())};
    int gap = -1;
    EXPECT_EQ(c.gap, d->GetHLineGap(a, 50, gap)) << c.what;
    EXPECT_EQ(c.gap, gap) << c.what;
  }
}

TEST(LineGap, AFrequentGapNeedsEnoughBandsAndCoverage) {
  TestDoc d(Page(8, 8));
  d->nSmallFontHeight = 7;
  // Height 100: the frequency test needs 4 x count > 100 / 7 = 14.
  d->SmallMap = MAPINFO{100, 100, 13, 0, 99, 0, 99, nullptr, 0};
  std::vector<line_str> few = {Band(0, 0, 99, 3), Band(0, 20, 99, 23), Band(0, 40, 99, 43)};
  lineARRAY a{3, 3, few.data()};
  int gap = 0;
  EXPECT_EQ(2, d->GetHLineGap(a, 70, gap));  // gap size base + 3 most frequent, too few of them
  std::vector<line_str> many;
  for (int i = 0; i < 4; i++) many.push_back(Band(0, 25 * i, 99, 25 * i + 3));
  lineARRAY b{4, 4, many.data()};
  EXPECT_EQ(4, d->GetHLineGap(b, 70, gap));
  // Short bands cover too little of the rectangle.
  for (line_str& l : many) l.right = 10;
  EXPECT_EQ(2, d->GetHLineGap(b, 5, gap));
  // The vertical twin measures across columns.
  many.clear();
  for (int i = 0; i < 5; i++) many.push_back(Band(20 * i, 0, 20 * i + 3, 99));
  lineARRAY v{5, 5, many.data()};
  EXPECT_EQ(4, d->GetVLineGap(v, 70, gap));
}

// A quarter-scale page of text lines: bars of 8 rows with white gaps of 3 rows between them.
Page Lines(int width, int lines) {
  Page p(width, lines * 11);
  for (int i = 0; i < lines; i++) p.Fill(0, 11 * i, width - 1, 11 * i + 7);
  return p;
}

TEST(LineGap, GapsAreGivenAtFullResolution) {
  TestDoc d(Page(8, 8));
  d->SmallMap = MapOf(Lines(200, 12));
  d->nSmallFontHeight = 8;
  ASSERT_EQ(0, d->GetLineGap(d->SmallMap));
  EXPECT_EQ(12, d->nHLineGap);  // 3 quarter-scale rows
  EXPECT_EQ(8, d->nVLineGap);   // no vertical gap: base + 1, times 4
}

TEST(LineGap, FailedAllocationsLeaveNothingBehind) {
  TestDoc d(Page(8, 8));
  d->SmallMap = MapOf(Lines(300, 30));
  d->nSmallFontHeight = 2;  // many short white runs: the band arrays grow
  FailEachAllocation([&]() { return d->GetLineGap(d->SmallMap); }, 0);
}

}  // namespace
