// Cutting a segment between two cut lines, and the right-side test of the letter a.
#include <gtest/gtest.h>

#include "cut_fixtures.h"
#include "eng20_engine.h"

namespace {

// Two blocks (columns 0..3 and 6..9 of a 12-column box at column 20) with one cut between them.
struct TwoBlocks {
  DrawnSeg d;
  // The sole cut has index 0 and sits at offset 4 from the box's left edge, so the left piece ends
  // at column 20 + 4 = 24 and the right one starts at 25.
  TwoBlocks(int rows = 4) : d(std::vector<std::string>(rows, "####..####..."), 20, 0) {
    d.seg.splitLines = (ENG20Array*)malloc(sizeof(ENG20Array));
    ArrayInit(d.seg.splitLines, 50, 50);
    ArrayAdd(d.seg.splitLines, HandLine(rows, 0, 0, 4));
  }
};

// A piece lies between two line indexes: -1 stands for the left edge of the segment, and an index
// equal to the number of lines stands for its right edge. With one line, (-1, 1) is therefore the
// whole segment, both blocks together.
TEST(SplitToChar, PiecesLeftAndRightOfTheLine) {
  TwoBlocks t;
  struct Case {
    int from, to, left, right, ink;
  } cases[] = {{-1, 0, 20, 24, 16}, {0, 1, 25, 32, 16}, {-1, 1, 20, 32, 32}};
  for (const Case& c : cases) {
    CSegData* p = SplitToChar(&t.d.seg, nullptr, c.from, c.to, nullptr, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->box.left, c.left);
    EXPECT_EQ(p->box.right, c.right);
    EXPECT_EQ(p->width, c.right - c.left + 1);
    EXPECT_EQ(p->measure, ENG20_NOT_MEASURED);
    int ink = 0;
    // The default fixture has 4 rows and the pixels lie row after row without padding, so width *
    // 4 covers the whole buffer. A block gives 4 x 4 = 16 ink pixels.
    for (int i = 0; i < p->width * 4; ++i) ink += p->pixels[i] == 255;
    EXPECT_EQ(ink, c.ink);
    DeleteCSegData(p);
  }
}

TEST(SplitToChar, EmptyPiecesGiveNull) {
  TwoBlocks t;
  CSplitLine* l = GetSplitLine(&t.d.seg, 0);
  l->leftPartRight = -1;  // nothing left of the line
  EXPECT_EQ(SplitToChar(&t.d.seg, nullptr, -1, 0, nullptr, 0), nullptr);
  // The column limit is restored so that the next check depends on the row edges alone.
  l->leftPartRight = 4;
  for (int r = 0; r < 4; ++r) l->leftEdge[r] = -1;  // columns but no row span
  EXPECT_EQ(SplitToChar(&t.d.seg, nullptr, -1, 0, nullptr, 0), nullptr);
}

// Both pieces are 9 rows high in the same word, so the width alone decides: 19 columns get measure
// 1 at once, 12 stay unmeasured.
TEST(SplitToChar, WidePieceIsMeasuredAsOne) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  g->wordTop = 0;
  g->wordBottom = 20;
  struct Case {
    int width;
    int measure;
  } cases[] = {{19, 1}, {12, ENG20_NOT_MEASURED}};
  for (const Case& c : cases) {
    DrawnSeg d(std::vector<std::string>(9, std::string(c.width, '#')));
    CSegData* p = SplitToChar(&d.seg, nullptr, -1, 0, g, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->measure, c.measure) << c.width;
    DeleteCSegData(p);
  }
  free(g);
}

// Each gap is the number of blank columns at the right end of its row, from the top down: 2 gives
// "######..". A gap must not exceed w, or the count of ink columns turns negative.
std::vector<std::string> RightSide(const std::vector<int>& gaps, int w = 8) {
  std::vector<std::string> rows;
  for (int g : gaps) rows.push_back(std::string(w - g, '#') + std::string(g, '.'));
  return rows;
}

// The left side is straight in each shape, so the result rests on the right edge and the height.
// The same two steps give 0 at 18 rows and 1 at 20.
TEST(IsA, RightSideShapes) {
  struct Case {
    const char* name;
    std::vector<int> gaps;
    int result;
  } cases[] = {
      {"five rows", {0, 0, 0, 0, 0}, 0},
      {"vertical right stroke", std::vector<int>(12, 0), 1},
      {"lower half slants", {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}, 0},
      {"one step", {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 1},
      {"two steps, short", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 2}, 0},
      {"two steps, tall", std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2}, 1},
  };
  for (const Case& c : cases) {
    DrawnSeg d(RightSide(c.gaps));
    EXPECT_EQ(Is_a(&d.seg), c.result) << c.name;
  }
}

}  // namespace
