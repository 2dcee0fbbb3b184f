// Segment outlines: side profiles, the traced upper and lower outline with their inner boundaries,
// and the marks of tops, bottoms and flat runs.
#include <gtest/gtest.h>

#include "cut_fixtures.h"
#include "eng20_engine.h"

namespace {

// Owns a zeroed TGlobalData in which only the word's top and bottom rows are set. The minFlat and
// minRun values noted at the uses below follow from these two rows. The destructor frees g, so a
// copy of this struct would free it twice; keep it a plain local.
struct WordRows {
  TGlobalData* g;
  WordRows(int top, int bottom) : g((TGlobalData*)calloc(1, sizeof(TGlobalData))) {
    g->wordTop = top;
    g->wordBottom = bottom;
  }
  ~WordRows() { free(g); }
};

// Copies the outline into pairs so that one comparison checks the coordinates, their order and the
// count together.
std::vector<std::pair<int, int>> Points(const CContourPointArray* a) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < a->count; ++i) v.push_back({a->points[i].x, a->points[i].y});
  return v;
}

// Traces a drawing on construction. The start and end points and the outline arrays must be in
// place before GetContour runs. The result is kept in rc because gtest's ASSERT macros return from
// the function and so cannot be used in a constructor.
struct Traced {
  DrawnSeg d;
  int rc;
  Traced(const std::vector<std::string>& rows) : d(rows) {
    d.SetPointsFromInk();
    d.AllocOutlines(7000);
    rc = GetContour(&d.seg);
  }
  CSegData* s() { return &d.seg; }
  // The lower outline is checked between charPoint[4] and charPoint[6], the upper between
  // charPoint[0] and charPoint[2]. The inner arrays run parallel to the outlines: entry i belongs
  // to outline point i, so the counts must match.
  void ExpectWellFormed() {
    EXPECT_EQ(d.CheckOutline(s()->lowerContour, s()->charPoint[4], s()->charPoint[6]), "");
    EXPECT_EQ(d.CheckOutline(s()->upperContour, s()->charPoint[0], s()->charPoint[2]), "");
    EXPECT_EQ(s()->lowerInner->count, s()->lowerContour->count);
    EXPECT_EQ(s()->upperInner->count, s()->upperContour->count);
  }
};

TEST(SegmentOutline, SideProfilesCountOnlyFullInk) {
  DrawnSeg d({"..#.#.", "......", "#....#"}, 7, 0);
  d.At(5, 2) = 1;  // not full ink
  ASSERT_EQ(GetLeftRightSide(&d.seg), 1);
  EXPECT_EQ(d.seg.leftProfile[0], 2);
  EXPECT_EQ(d.seg.rightProfile[0], 4);
  // A row without ink gives the box width on the left (6) and -1 on the right, so left > right
  // marks it as empty.
  EXPECT_EQ(d.seg.leftProfile[1], 6);
  EXPECT_EQ(d.seg.rightProfile[1], -1);
  // Column 5 holds the value 1, so the last full ink in this row is at column 0.
  EXPECT_EQ(d.seg.rightProfile[2], 0);
}

TEST(SegmentOutline, EdgesAndSteps) {
  DrawnSeg d({"####", "####", "####", "####"});
  EXPECT_EQ(IsEdge(&d.seg, 0, 1), 1);  // box border
  EXPECT_EQ(IsEdge(&d.seg, 1, 1), 0);  // inside
  tagENG20POINT next;
  // Direction codes as used here: 0 steps left, 2 up, 4 right and 6 down. A refused step still
  // fills next, and x stays inside the box.
  EXPECT_EQ(SearchEdge(&d.seg, 0, 1, 0, next), 0);  // would leave the box
  EXPECT_EQ(next.x, 0);
  EXPECT_EQ(SearchEdge(&d.seg, 0, 1, 4, next), 0);  // (1, 1) is no edge
  EXPECT_EQ(SearchEdge(&d.seg, 0, 1, 2, next), 1);
  EXPECT_EQ(next.y, 0);
}

TEST(SegmentOutline, SolidRectangleIsOnePlateau) {
  Traced t({"......", ".####.", ".####.", ".####.", "......"});
  ASSERT_EQ(t.rc, 1);
  t.ExpectWellFormed();
  // The ink covers columns 1 to 4, but the list begins at column 2: the left corner where the
  // outline starts is not stored.
  EXPECT_EQ(Points(t.s()->lowerContour), (std::vector<std::pair<int, int>>{{2, 3}, {3, 3}, {4, 3}}));
  EXPECT_EQ(Points(t.s()->upperContour), (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.s()->lowerInner->points[i].x, -1);
    EXPECT_EQ(t.s()->upperInner->points[i].y, -1);
  }
  WordRows word(0, 5);  // minFlat 3
  SearchExtremum(t.s(), word.g);
  // The run of 3 points just reaches minFlat, so it is marked as a long run through kind and gets
  // no extremum bits.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.s()->lowerContour->points[i].kind, 1);
    EXPECT_EQ(t.s()->lowerContour->points[i].extremum, 0);
  }
}

TEST(SegmentOutline, ArchOfAnN) {
  Traced t({"..........",
            ".#######..",
            ".########.",
            ".##....##.",
            ".##....##.",
            ".##....##.",
            ".##....##.",
            ".........."});
  ASSERT_EQ(t.rc, 1);
  t.ExpectWellFormed();
  WordRows word(0, 20);  // minFlat 8: the arch underside (4 points) is no long run
  SearchExtremum(t.s(), word.g);
  const CContourPointArray* lo = t.s()->lowerContour;
  int first = -1, last = -1;
  for (int i = 0; i < lo->count; ++i)
    if (lo->points[i].y == 2 && lo->points[i].x >= 3 && lo->points[i].x <= 6) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0);
  // The underside of the arch is row 2, columns 3 to 6: four points with consecutive indices.
  EXPECT_EQ(last - first, 3);
  for (int i = first; i <= last; ++i) {
    EXPECT_TRUE(lo->points[i].extremum & 1) << i;
    EXPECT_EQ(t.s()->lowerInner->points[i].x, -1) << i;  // the ink above reaches the upper outline
  }
  // The middle index rounds down, so of the four points the second carries bit 4 besides bit 1.
  EXPECT_TRUE(lo->points[(first + last) / 2].extremum & 4);
}

TEST(SegmentOutline, InkOnTheTopRowHasNoInnerEntry) {
  Traced t({".######.", ".##..##.", ".##..##."});
  ASSERT_EQ(t.rc, 1);
  t.ExpectWellFormed();
  // The underside of this arch lies in row 0 itself, with no row above it to search; above the
  // feet the ink runs unbroken to the top.
  for (int i = 0; i < t.s()->lowerInner->count; ++i) EXPECT_EQ(t.s()->lowerInner->points[i].x, -1) << i;
}

TEST(SegmentOutline, HoleAboveTheBottomGivesThePointItself) {
  Traced t({"######", "#....#", "#....#", "######"});
  ASSERT_EQ(t.rc, 1);
  t.ExpectWellFormed();
  const CContourPointArray* lo = t.s()->lowerContour;
  for (int i = 0; i < lo->count; ++i) {
    const CContourPoint& in = t.s()->lowerInner->points[i];
    // Below the hole the bottom bar is one row thick, so the ink ends at the outline point itself.
    // Columns 0 and 5 are left out because their ink continues up the sides.
    if (lo->points[i].y == 3 && lo->points[i].x >= 1 && lo->points[i].x <= 4) {
      EXPECT_EQ(in.x, lo->points[i].x) << i;
      EXPECT_EQ(in.y, 3) << i;
    }
  }
}

TEST(SegmentOutline, OnePixelStrokesAreWalkedOnBothSides) {
  const std::vector<std::vector<std::string>> shapes = {
      {".....", "#####", "....."},
      {"..#..", "..#..", "..#..", "#####"},
      {"#....", ".#...", "..#..", "...#.", "....#"},
      {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},
  };
  for (const auto& shape : shapes) {
    Traced t(shape);
    EXPECT_EQ(t.rc, 1) << shape[0];
    t.ExpectWellFormed();
    // The arrays hold 7000 points, so a trace circling a stroke could go on for long; 40 is ample
    // for these small shapes.
    EXPECT_LT(t.s()->upperContour->count, 40);
  }
  Traced t(shapes[1]);
  bool up = false, down = false;  // the upper outline climbs the stem and comes down again
  for (int i = 0; i < t.s()->upperContour->count; ++i) {
    if (t.s()->upperContour->points[i].direction == 2) up = true;
    if (t.s()->upperContour->points[i].direction == 6) down = true;
  }
  EXPECT_TRUE(up && down);
}

TEST(SegmentOutline, FailuresReturnZeroAndKeepWhatWasTraced) {
  {  // start and end on two components: the trace stops, nothing loops
    DrawnSeg d({"##...##", "##...##"});
    // The points are set by hand: steps of one pixel cannot cross the empty columns 2 to 4.
    d.SetPoints(0, {0, 0}, {6, 0}, {0, 1}, {6, 1});
    d.AllocOutlines(100);
    EXPECT_EQ(GetContour(&d.seg), 0);
  }
  {  // an outline that does not fit its array
    DrawnSeg d({"##########", "##########"});
    d.SetPointsFromInk();
    d.AllocOutlines(3);
    EXPECT_EQ(GetContour(&d.seg), 0);
    // The count stops at the capacity, and the points stored before the failure remain.
    EXPECT_EQ(d.seg.lowerContour->count, 3);
  }
  {
    DrawnSeg d(0, 0);
    d.AllocOutlines(10);
    EXPECT_EQ(GetContour(&d.seg), 0);
  }
}

TEST(SegmentOutline, FlatStrokeTopsAreMarked) {
  // A bar four rows high over 12 columns on a 12-row box: its top row is a flat stroke top.
  std::vector<std::string> rows(12, std::string(14, '.'));
  for (int y = 2; y <= 4; ++y) rows[y] = ".############.";
  Traced t(rows);
  ASSERT_EQ(t.rc, 1);
  WordRows word(0, 11);  // minRun 4
  // SearchExtremum is not run first, so kind 2 comes from this call alone.
  GetFlatExtremum(t.s(), word.g);
  int flat = 0;
  for (int i = 0; i < t.s()->upperContour->count; ++i)
    if (t.s()->upperContour->points[i].kind == 2) {
      ++flat;
      EXPECT_EQ(t.s()->upperContour->points[i].y, 2);
    }
  // The top row has 12 ink columns; asking for 10 leaves room for the ends of the run.
  EXPECT_GE(flat, 10);
}

}  // namespace
