// Ends of a cut, the ink it crosses, its check and its path; the preparation of a segment for cutting
// and the scaled copy of a tall segment.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>

#include "cut_fixtures.h"
#include "eng20_engine.h"

namespace {

// Replaces whatever the outline held. Points are appended in list order, so a point's place in the
// list is the index the tests pass as the end of a cut.
void Lay(CContourPointArray* a, const std::vector<std::pair<int, int>>& pts) {
  a->count = 0;
  for (auto& p : pts) {
    tagENG20POINT q{(int16_t)p.first, (int16_t)p.second};
    ContourPointArrayAdd(a, q, 0);
  }
}

// A segment with hand-laid outlines (inner arrays empty entries).
struct HandOutlined {
  DrawnSeg d;
  HandOutlined(const std::vector<std::string>& rows, const std::vector<std::pair<int, int>>& upper,
               const std::vector<std::pair<int, int>>& lower)
      : d(rows) {
    // Room for 200 points an outline; the longest laid in these tests is the random one, with up
    // to 150.
    d.AllocOutlines(200);
    Lay(d.seg.upperContour, upper);
    Lay(d.seg.lowerContour, lower);
    // The inner arrays run parallel to the outlines, with one (-1, -1) entry for each outline
    // point.
    std::vector<std::pair<int, int>> none(upper.size(), {-1, -1}), noneLow(lower.size(), {-1, -1});
    Lay(d.seg.upperInner, none);
    Lay(d.seg.lowerInner, noneLow);
  }
  CSegData* s() { return &d.seg; }
};

// The global data starts zeroed, so a test sets only the fields it needs. The word rows are
// inclusive: the default 0..9 is a word 10 rows high.
struct Engine {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  Engine(int wordTop = 0, int wordBottom = 9) {
    g->wordTop = wordTop;
    g->wordBottom = wordBottom;
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  }
  ~Engine() { free(g); }
};

// Draws w by h rows with ink in columns first to last, both included.
std::vector<std::string> Columns(int w, int h, int first, int last) {
  std::vector<std::string> rows(h, std::string(w, '.'));
  for (auto& r : rows)
    for (int x = first; x <= last; ++x) r[x] = '#';
  return rows;
}

TEST(SplitPoints, EqualDistanceGoesToTheHigherIndex) {
  // Seen from (5, 5), the points (3, 1) and (7, 1) both lie at squared distance 4 + 16 = 20 and
  // (5, 0) at 25, so the tie is between indexes 0 and 1.
  HandOutlined t(Columns(10, 6, 0, 9), {{3, 1}, {7, 1}, {5, 0}}, {{5, 5}});
  EXPECT_EQ(SearchUpperSplitPoint(t.s(), 0, 2), 1);
  HandOutlined u(Columns(10, 6, 0, 9), {{5, 1}}, {{3, 4}, {7, 4}});
  EXPECT_EQ(SearchLowerSplitPoint(u.s(), 0, 2), 1);
  // Index 5 lies past the single upper point, and the search answers -1.
  EXPECT_EQ(SearchLowerSplitPoint(u.s(), 5, 2), -1);
}

TEST(SplitPoints, RangeZeroSkipsASpur) {
  std::vector<std::string> rows = Columns(8, 8, 4, 4);
  // The gap in row 6 leaves (4, 5) without ink directly below it, so it qualifies as a lower end
  // although (4, 2) is nearer.
  rows[6][4] = '.';
  HandOutlined t(rows, {{4, 0}}, {{4, 2}, {4, 5}});
  EXPECT_EQ(SearchLowerSplitPoint(t.s(), 0, 0), 1);  // (4, 2) has ink below it
  EXPECT_EQ(SearchMaxDisLowerSplitPoint(t.s(), 0), 1);
}

TEST(SplitPoints, NearestPointWalks) {
  HandOutlined t(Columns(10, 6, 0, 9), {{1, 0}, {2, 0}, {3, 0}}, {{1, 5}, {2, 5}, {3, 5}});
  CContourPoint p{2, 0, 0, 0, 0};
  int dist = 0;
  // The two walks run in opposite directions. The lower one, started at 3, comes back to index 1,
  // at squared distance 5 * 5 = 25; the upper one finds index 1 from 0, but from 3 it has no
  // points left and returns -1 with the largest int as distance.
  EXPECT_EQ(GetLowMinDistRightSkew(t.s(), &p, 3, dist), 1);
  EXPECT_EQ(dist, 25);
  EXPECT_EQ(GetUppMinDistRightSkew(t.s(), &p, 0, dist), 1);
  EXPECT_EQ(dist, 0);
  EXPECT_EQ(GetUppMinDistRightSkew(t.s(), &p, 3, dist), -1);
  EXPECT_EQ(dist, 0x7FFFFFFF);
}

// A stroke along the cut from (4, 0) to (5, 9): per row the columns x - before .. x + after.
std::vector<std::string> SlantedStroke(int before, int after) {
  std::vector<std::string> rows(10, std::string(12, '.'));
  // Integer division keeps x at 4 for rows 0 to 8 (44 / 9 = 4) and moves it to 5 only in row 9 (45
  // / 9 = 5).
  for (int r = 0; r < 10; ++r) {
    int x = (4 * 9 + r) / 9;
    for (int c = x - before; c <= x + after; ++c) rows[r][c] = '#';
  }
  return rows;
}

TEST(SplitPoints, BlackInfoOfStrokes) {
  // A thin stroke counts as no ink at all: one column under a vertical cut and four under the
  // slanted one give 0 runs. One step wider, at three and five columns, all 10 rows count as a
  // single run.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int ux, lx, runs, rows_;
  } cases[] = {
      {"one-pixel stroke", Columns(9, 10, 4, 4), 4, 4, 0, 0},
      {"three-pixel stroke", Columns(9, 10, 3, 5), 4, 4, 1, 10},
      {"slanted, four wide", SlantedStroke(2, 1), 4, 5, 0, 0},
      {"slanted, five wide", SlantedStroke(2, 2), 4, 5, 1, 10},
  };
  for (const Case& c : cases) {
    HandOutlined t(c.rows, {{c.ux, 0}}, {{c.lx, 9}});
    // Preset to -1 so that an expected 0 proves the outputs were written.
    int runs = -1, rows = -1;
    EXPECT_EQ(GetBlackInfo(t.s(), 0, 0, runs, rows), 0) << c.name;
    EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_EQ(rows, c.rows_) << c.name;
  }
  // Both ends lie on row 4, so the cut has no height, and the return value is 1 instead of 0.
  HandOutlined flat(Columns(9, 10, 3, 5), {{2, 4}}, {{6, 4}});
  int runs, rows;
  EXPECT_EQ(GetBlackInfo(flat.s(), 0, 0, runs, rows), 1);
}

TEST(SplitPoints, CheckByStretches) {
  // 24 rows; a three-pixel stroke inked in stretches of two rows with gaps of two.
  auto striped = [](int stretches) {
    std::vector<std::string> rows(24, std::string(9, '.'));
    // Stretch k inks rows 4k and 4k + 1, so six stretches ink 12 of the 24 rows, the last ones
    // being 20 and 21.
    for (int k = 0; k < stretches; ++k)
      for (int r = 4 * k; r < 4 * k + 2; ++r) rows[r].replace(3, 3, "###");
    return rows;
  };
  struct Case {
    int stretches, word, result;
  } cases[] = {{6, 40, 0}, {0, 24, 1}, {1, 24, 1}};
  for (const Case& c : cases) {
    HandOutlined t(striped(c.stretches), {{4, 0}}, {{4, 23}});
    // The word's bottom row is inclusive, hence the minus 1: a height of 40 means rows 0..39.
    Engine e(0, c.word - 1);
    CSplitLine* line = HandLine(24, 0, 0);
    EXPECT_EQ(CheckSplitLine(t.s(), *line, e.g), c.result) << c.stretches;
    DeleteCSplitLine(line);
  }
}

TEST(SplitPath, EdgeColumnsRefusedOutsideTheThirdRound) {
  // Ink fills columns 0..4 and 7..11, leaving the gap 5..6. Cuts at 2 and 9 run through the outer
  // strokes and are refused, the one at 6 runs down the gap, and the third round mode accepts even
  // the cut at 2.
  std::vector<std::string> rows = Columns(12, 10, 0, 4);
  for (auto& r : rows) r.replace(7, 5, "#####");
  struct Case {
    int x, third, result;
  } cases[] = {{2, 0, 0}, {9, 0, 0}, {6, 0, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    HandOutlined t(rows, {{c.x, 0}}, {{c.x, 9}});
    Engine e;
    e.g->thirdRoundMode = c.third;
    CSplitLine* line = HandLine(10, 0, 0);
    EXPECT_EQ(SearchSplitPath(t.s(), *line, 1, e.g, 0), c.result) << c.x << " " << c.third;
    DeleteCSplitLine(line);
  }
}

TEST(SplitPath, VerticalCutDownAGap) {
  // The strokes take columns 2..4 and 7..9. Index 1 picks the ends (6, 0) and (6, 9), so the cut
  // meets no ink: the path count stays 0, and each row has left edge 5 and right edge 6.
  std::vector<std::string> rows = Columns(13, 10, 2, 4);
  for (auto& r : rows) r.replace(7, 3, "###");
  HandOutlined t(rows, {{2, 0}, {6, 0}, {9, 0}}, {{2, 9}, {6, 9}, {9, 9}});
  Engine e;
  CSplitLine* line = HandLine(10, 1, 1);
  ASSERT_EQ(SearchSplitPath(t.s(), *line, 1, e.g, 0), 1);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(line->leftEdge[r], 5) << r;
    EXPECT_EQ(line->rightEdge[r], 6) << r;
  }
  EXPECT_EQ(line->pathCount, 0);
  EXPECT_EQ(line->leftPartRight, 5);
  EXPECT_EQ(line->rightPartLeft, 6);
  DeleteCSplitLine(line);
}

// A cut searched again on the same outlines closes the rows above and below it from the outline
// points grouped by row instead of walking both outlines whole: every edge and figure of the path is
// the one the walks give, on random inks, outlines and cuts of every shape.
TEST(SplitPath, RowsClosedFromGroupedOutlinesAgreeWithTheWalks) {
  // The fixed seed makes a run repeatable, so a failing trial number can be reproduced with the
  // same build.
  std::mt19937 random(91);
  for (int trial = 0; trial < 300; ++trial) {
    // Sizes range from 8 to 67 columns and from 6 to 45 rows; about a third of the pixels are ink.
    const int w = 8 + (int)(random() % 60), h = 6 + (int)(random() % 40);
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (auto& r : rows)
      for (auto& c : r) c = random() % 3 == 0 ? '#' : '.';
    auto outline = [&](int n) {
      std::vector<std::pair<int, int>> points;
      for (int i = 0; i < n; ++i) points.push_back({(int)(random() % w), (int)(random() % h)});
      return points;
    };
    HandOutlined t(rows, outline(1 + (int)(random() % 150)), outline(1 + (int)(random() % 150)));
    // Each outline has at least one point, so neither modulo divides by zero and both indexes are
    // valid.
    const int upper = (int)(random() % t.s()->upperContour->count), lower = (int)(random() % t.s()->lowerContour->count);
    if (random() % 3 == 0) {  // a vertical cut, down from the upper end
      // The points are changed through references, before any search, so all three searches see
      // the same outlines. The swap keeps the lower end from lying above the upper one.
      CContourPoint& u = t.s()->upperContour->points[upper];
      CContourPoint& l = t.s()->lowerContour->points[lower];
      l.x = u.x;
      if (l.y < u.y) std::swap(l.y, u.y);
    }
    const uint32_t flags = random() % 4 == 0 ? 0x400 : 0;
    auto search = [&](Engine& e, CSplitLine* line) {
      line->flags = flags;
      return SearchSplitPath(t.s(), *line, 1, e.g, 0);
    };
    // Two engines are needed because the engine remembers the outlines between searches: walked
    // makes one search only, while grouped makes two on the same outlines. Both get the same mode,
    // so any difference comes from the way the rows are closed.
    Engine walked, grouped;
    grouped.g->thirdRoundMode = walked.g->thirdRoundMode = (int)(random() % 2);
    CSplitLine* a = HandLine(h, upper, lower);
    CSplitLine* first = HandLine(h, upper, lower);
    CSplitLine* b = HandLine(h, upper, lower);
    const int ra = search(walked, a);
    search(grouped, first);  // remembers the outlines
    const int rb = search(grouped, b);
    // Without this check the comparison could pass with both results coming from the walks,
    // proving nothing about the grouped rows.
    ASSERT_EQ(1, grouped.g->pathIndex.grouped) << "trial " << trial;
    EXPECT_EQ(ra, rb) << "trial " << trial;
    EXPECT_EQ(std::vector<int16_t>(a->leftEdge, a->leftEdge + h), std::vector<int16_t>(b->leftEdge, b->leftEdge + h))
        << "trial " << trial;
    EXPECT_EQ(std::vector<int16_t>(a->rightEdge, a->rightEdge + h), std::vector<int16_t>(b->rightEdge, b->rightEdge + h))
        << "trial " << trial;
    EXPECT_EQ(std::make_tuple(a->pathCount, a->pathMax, a->pathValue, a->leftPartRight, a->rightPartLeft),
              std::make_tuple(b->pathCount, b->pathMax, b->pathValue, b->leftPartRight, b->rightPartLeft))
        << "trial " << trial;
    DeleteCSplitLine(a);
    DeleteCSplitLine(first);
    DeleteCSplitLine(b);
  }
}

TEST(SplitPoints, ScaledCopy) {
  // At scale 3 the sizes round up: 10 columns give 4 and 7 rows give 3, which is the 12 bytes of
  // the buffer.
  DrawnSeg src(10, 7);
  src.At(9, 6) = 255;  // the partial last block
  src.At(4, 0) = 1;    // not full ink
  src.SetPoints(0, {3, 1}, {9, 6}, {0, 5}, {8, 4});
  uint8_t buffer[12];
  CSegData copy;
  CSegDataInit(&copy);
  ASSERT_EQ(GetScaleSegData(&copy, &src.seg, buffer, 3), 1);
  EXPECT_EQ(copy.box.right, 3);
  EXPECT_EQ(copy.box.bottom, 2);
  EXPECT_EQ(copy.width, 4);
  // The copy's pixels lie in the local buffer, so the copy must not own them, or its termination
  // would free stack memory.
  EXPECT_EQ(copy.ownsPixels, 0);
  // Pixel (9, 6) falls in block (3, 2), at index 2 * 4 + 3 = 11. The value 1 at (4, 0) falls in
  // block 1, which stays 0.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(buffer[i], i == 11 ? 255 : 0) << i;
  EXPECT_EQ(copy.charPoint[0].x, 1);
  EXPECT_EQ(copy.charPoint[6].y, 1);
  EXPECT_EQ(copy.charSetCount, 1);
  EXPECT_EQ(GetScaleSegData(nullptr, &src.seg, buffer, 3), 0);
  CSegDataTerm(&copy);
}

TEST(SplitPoints, PreparationWithoutLinesLeavesNone) {
  // The search would cut this U at its bottom bar; without the search no line is proposed.
  DrawnSeg d({"..##..##..", "..##..##..", "..######.."}, 40, 3);
  d.SetPointsFromInk();
  Engine e;
  ASSERT_EQ(GetSplitPoint(&d.seg, 0, 0, e.g), 1);
  EXPECT_EQ(d.seg.splitLines, nullptr);
  EXPECT_EQ(d.seg.upperContour, nullptr);
  // The profiles are filled even without a search, in absolute columns: the ink starts at 40 + 2
  // in row 0 and ends at 40 + 7 in row 2.
  EXPECT_EQ(d.seg.leftProfile[0], 42);
  EXPECT_EQ(d.seg.rightProfile[2], 47);
}

TEST(SplitPoints, CutsMappedBackFromTheScaledCopy) {
  DrawnSeg full(Columns(12, 6, 0, 11), 100, 0);
  DrawnSeg scaled(Columns(4, 2, 0, 3));
  scaled.seg.splitLines = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(scaled.seg.splitLines, 50, 50);
  // Scaled column 1 stands for the real columns 103..105 and column 2 starts at 106. The two
  // scaled rows spread over six real ones, so real row 5 takes its edges from scaled row 1.
  ArrayAdd(scaled.seg.splitLines, HandLine(2, 0, 0, 1));
  ASSERT_EQ(GetRealSplitPoint(&full.seg, &scaled.seg, 3), 1);
  ASSERT_NE(full.seg.splitLines, nullptr);
  CSplitLine* l = GetSplitLine(&full.seg, 0);
  EXPECT_EQ(l->leftEdge[0], 100 + 3 + 2);  // moved over the ink of its block
  EXPECT_EQ(l->rightEdge[5], 100 + 6);
  EXPECT_EQ(full.seg.leftProfile[0], 100);
}

}  // namespace
