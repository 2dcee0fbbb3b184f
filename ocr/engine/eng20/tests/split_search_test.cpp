// The cut-line search on hand-laid outlines: which passes propose, the tried pairs, the corner marks
// and the duplicate tests, and the kind bits and line-metric rejection of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_engine.h"
#include "split_line_search.h"

namespace {

struct Pt {
  int x, y;
  uint8_t extremum = 0, kind = 0;
  bool inner = false;
};

// A drawn segment with outlines laid by hand and an engine record for the search.
struct Laid {
  DrawnSeg d;
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  SplitSearchStats stats{};
  Laid(const std::vector<std::string>& rows, const std::vector<Pt>& up, const std::vector<Pt>& lo, int wordBottom = 10,
       int third = 1)
      : d(rows) {
    g->wordTop = 0;
    g->wordBottom = wordBottom;
    g->thirdRoundMode = third;
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
    d.AllocOutlines(200);
    Lay(d.seg.upperContour, d.seg.upperInner, up);
    Lay(d.seg.lowerContour, d.seg.lowerInner, lo);
    d.seg.splitLines = NewSplitLineArray();
    GetLeftRightSide(&d.seg);
  }
  ~Laid() { free(g); }
  static void Lay(CContourPointArray* a, CContourPointArray* inner, const std::vector<Pt>& pts) {
    for (const Pt& p : pts) {
      tagENG20POINT q{(int16_t)p.x, (int16_t)p.y}, none{-1, -1};
      ContourPointArrayAdd(a, q, 0);
      a->points[a->count - 1].extremum = p.extremum;
      a->points[a->count - 1].kind = p.kind;
      ContourPointArrayAdd(inner, p.inner ? q : none, 0);
    }
  }
  void Run() { SearchSplitLineWith(&d.seg, g, 1, SplitSearchOptions(), &stats); }
  int Lines() const { return d.seg.splitLines->nSize; }
  int Count(int upper, int lower) {
    int n = 0;
    for (int k = 0; k < Lines(); ++k) {
      CSplitLine* l = GetSplitLine(&d.seg, k);
      n += l->upperIndex == upper && l->lowerIndex == lower;
    }
    return n;
  }
};

std::vector<std::string> Solid(int w, int h) { return std::vector<std::string>(h, std::string(w, '#')); }

// A solid bar of three rows with one outline point per column on its top and bottom rows.
std::vector<Pt> Row(int from, int to, int y) {
  std::vector<Pt> v;
  for (int x = from; x <= to; ++x) v.push_back({x, y});
  return v;
}

TEST(SplitSearch, WithoutMarksOnlyTheOutlineShapePassesPropose) {
  // Two arches traced but never marked (the third round brings its own marks).
  DrawnSeg d(TwoArchesJoinedLow());
  d.SetPointsFromInk();
  d.AllocOutlines(500);
  ASSERT_EQ(GetContour(&d.seg), 1);
  d.seg.splitLines = NewSplitLineArray();
  GetLeftRightSide(&d.seg);
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  g->wordBottom = 8;
  g->thirdRoundMode = 1;
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  SplitSearchStats st;
  SearchSplitLineWith(&d.seg, g, 1, SplitSearchOptions(), &st);
  for (int p : {1, 2, 3, 7, 8, 9, 10}) EXPECT_EQ(st.keptByPass[p], 0) << "pass " << p;
  free(g);
}

TEST(SplitSearch, TwoUpperPointsLeaveOnlyTheScansFromTheEnds) {
  // Both upper points carry every mark; only the scan of the second flat kind (from index 0) cuts.
  Laid t(Solid(14, 3), {{6, 2, 0x12, 2}, {8, 2, 0x12, 2}}, Row(5, 9, 2));
  t.Run();
  for (int p : {1, 2, 4, 6, 9}) EXPECT_EQ(t.stats.keptByPass[p], 0) << "pass " << p;
  EXPECT_EQ(t.stats.keptByPass[3], 1);
}

TEST(SplitSearch, RunWhoseMiddleHasNoPartnerGivesNoLine) {
  std::vector<Pt> up = Row(3, 7, 0);
  for (int i = 1; i <= 3; ++i) up[i].extremum = 2;
  std::vector<Pt> lo = {{3, 2}, {4, 2}, {6, 2}, {7, 2}};  // nothing under column 5, the run middle
  Laid t(Solid(11, 3), up, lo);
  t.Run();
  EXPECT_EQ(t.stats.keptByPass[1], 0);
}

// A pair marked tried by pass 1 is skipped by the lower corner pass; a pair the upper corner pass proposed
// (without mark) is proposed again by it.
TEST(SplitSearch, PairProposedTwiceAndTriedPairSkipped) {
  std::vector<Pt> up = {{2, 0}, {4, 0, 2}, {7, 0, 0x10}, {10, 0}, {12, 0}};
  std::vector<Pt> lo = {{2, 2}, {4, 2, 0x10}, {7, 2, 0x10}, {10, 2}, {12, 2}};
  Laid t(Solid(14, 3), up, lo);
  t.Run();
  EXPECT_EQ(t.stats.keptByPass[1], 1);
  EXPECT_EQ(t.stats.keptByPass[9], 1);
  EXPECT_EQ(t.stats.keptByPass[10], 1);
  EXPECT_EQ(t.Count(1, 1), 1);
  EXPECT_EQ(t.Count(2, 2), 2);
  // With an inner entry under the second corner the lower corner pass passes it over.
  lo[2].inner = true;
  Laid u(Solid(14, 3), up, lo);
  u.Run();
  EXPECT_EQ(u.stats.keptByPass[10], 0);
  EXPECT_EQ(u.Count(2, 2), 1);
}

TEST(SplitSearch, RefusedLinesAreNotKept) {
  // Outside the third round the path search refuses cuts within three columns of an edge.
  Laid t(Solid(14, 3), {{0, 0}, {1, 0, 2}, {2, 0}, {7, 0, 2}, {8, 0}, {13, 0}}, Row(0, 13, 2), 10, 0);
  t.Run();
  EXPECT_GT(t.stats.proposed, t.stats.kept);
  for (int k = 0; k < t.Lines(); ++k) {
    CSplitLine* l = GetSplitLine(&t.d.seg, k);
    EXPECT_GE(t.d.seg.upperContour->points[l->upperIndex].x, 3);
    EXPECT_GE(t.d.seg.lowerContour->points[l->lowerIndex].x, 3);
  }
  EXPECT_EQ(t.stats.kept, t.Lines());
}

TEST(SplitSearch, ItalicLineWidensThePartnerAndKeepsSlivers) {
  std::vector<Pt> up = {{2, 0}, {4, 0, 2}, {7, 0, 0x10}, {10, 0}, {12, 0}};
  std::vector<Pt> lo = {{2, 2}, {4, 2, 0x10}, {7, 2, 0x10}, {10, 2}, {12, 2}};
  for (int italic : {0, 1}) {
    Laid t(Solid(14, 3), up, lo, 12, 0);
    t.g->italicLine = (uint8_t)italic;
    t.Run();
    EXPECT_EQ(t.stats.partnerWidth, italic ? 3 : 2);
    int rejected = 0;
    for (int k = 0; k < t.Lines(); ++k) rejected += (GetSplitLine(&t.d.seg, k)->flags & 2) != 0;
    // The twice-proposed pair leaves an inkless piece, which the last step rejects on an upright line.
    if (italic)
      EXPECT_EQ(rejected, 0);
    else
      EXPECT_GT(rejected, 0);
  }
}

TEST(SplitSearch, FlatLowerRunsOnlyInTheThirdRound) {
  // A gap at columns 9 and 10 under a flat lower run: its middle cut crosses two ink rows, its sides ten.
  std::vector<std::string> rows = Solid(20, 10);
  for (int y = 1; y <= 8; ++y) rows[y][9] = rows[y][10] = '.';
  std::vector<Pt> lo = Row(3, 16, 9);
  for (int i = 2; i <= 10; ++i) lo[i].kind = 1;
  for (int third : {0, 1}) {
    Laid t(rows, Row(3, 16, 0), lo, 10, third);
    t.Run();
    EXPECT_EQ(t.stats.keptByPass[8], third) << "third round " << third;
  }
}

TEST(SplitSearch, FlatLowerRunCutWhereTheUpperOutlineComesDownToIt) {
  // Two blocks that touch only along their two bottom rows (columns 9 and 10 are blank above row 8), as
  // the feet of two letters that run together. The dip of the upper outline has ink under it and carries
  // no mark; the flat lower run under it is the only sign of the join. Its cut crosses that one stroke
  // and is kept in either round.
  std::vector<std::string> rows = Solid(20, 10);
  for (int y = 0; y <= 7; ++y) rows[y][9] = rows[y][10] = '.';
  std::vector<Pt> up = Row(3, 8, 0);
  up.push_back({9, 8});
  up.push_back({10, 8});
  for (const Pt& p : Row(11, 16, 0)) up.push_back(p);
  std::vector<Pt> lo = Row(3, 16, 9);
  for (int i = 2; i <= 10; ++i) lo[i].kind = 1;
  for (int third : {0, 1}) {
    Laid t(rows, up, lo, 10, third);
    t.Run();
    EXPECT_EQ(t.stats.keptByPass[1], 0) << "third round " << third;
    EXPECT_EQ(t.stats.keptByPass[8], 1) << "third round " << third;
    int atJoin = 0;
    for (int k = 0; k < t.Lines(); ++k) {
      const CSplitLine* l = GetSplitLine(&t.d.seg, k);
      const int x = t.d.seg.lowerContour->points[l->lowerIndex].x;
      atJoin += x == 9 || x == 10;
    }
    EXPECT_EQ(atJoin, 1) << "third round " << third;
  }
}

struct CornerCase {
  int runEnd;
  bool firstMarked, lastMarked;
};

TEST(SplitSearch, LowerRunsSetCornerMarks) {
  // A run from 1 is cut at its middle: the last point is marked whenever the cut lies before it, the
  // first only when the cut lies more than a fifth of the word height (2) beyond it.
  const CornerCase cases[] = {{5, false, true}, {7, true, true}};
  for (const CornerCase& c : cases) {
    std::vector<Pt> lo = Row(2, 11, 2);
    for (int i = 1; i <= c.runEnd; ++i) lo[i].extremum = 1;
    Laid t(Solid(14, 3), Row(2, 11, 0), lo);
    t.Run();
    EXPECT_EQ(t.stats.keptByPass[7], 1);
    EXPECT_EQ((t.d.seg.lowerContour->points[1].extremum & 0x10) != 0, c.firstMarked) << c.runEnd;
    EXPECT_EQ((t.d.seg.lowerContour->points[c.runEnd].extremum & 0x10) != 0, c.lastMarked) << c.runEnd;
  }
}

TEST(SplitSearch, UpperCornerNearAnExistingLineIsSkipped) {
  // Word height 20: q = 4. A corner one index from pass 1's cut is within q / 2 of it; one four indexes
  // away is not.
  for (int corner : {6, 9}) {
    std::vector<Pt> up = Row(2, 17, 0), lo = Row(2, 17, 2);
    up[5].extremum = 2;
    up[corner].extremum = 0x10;
    Laid t(Solid(20, 3), up, lo, 20);
    t.Run();
    EXPECT_EQ(t.stats.keptByPass[1], 1);
    EXPECT_EQ(t.stats.keptByPass[9], corner == 6 ? 0 : 1) << "corner " << corner;
  }
}

struct StatusCase {
  const char* name;
  uint8_t pExt, qExt;
  int px, py, qx, qy;
  int third;
  int metrics[4];
  uint32_t flags;
  uint8_t leftNeighbour = 0;
};

TEST(SplitSearch, LineStatusTable) {
  const StatusCase cases[] = {
      {"both marks", 2, 1, 5, 2, 5, 8, 0, {-2, -2, -2, -2}, 0x80},
      {"upper mark only", 2, 0, 5, 2, 5, 8, 0, {-2, -2, -2, -2}, 0x100},
      {"lower mark only", 0, 1, 5, 2, 5, 8, 0, {-2, -2, -2, -2}, 0x200},
      {"a corner", 0x10, 0, 5, 2, 5, 8, 0, {-2, -2, -2, -2}, 0x400},
      {"no mark", 0, 0, 5, 2, 5, 8, 0, {-2, -2, -2, -2}, 0},
      {"outside the third round only kind bits", 0, 0, 3, 5, 6, 5, 0, {20, 2, 8, 0}, 0},
      {"all metrics unset reject nothing", 0, 0, 3, 5, 6, 5, 1, {-2, -2, -2, -2}, 0},
      {"horizontal cut between mean and base", 0, 0, 3, 5, 6, 5, 1, {-2, 2, 8, -2}, 2},
      {"horizontal cut above the mean line", 0, 0, 3, 5, 6, 5, 1, {-2, 6, 8, -2}, 0},
      {"horizontal cut with a mark is no horizontal cut", 2, 0, 3, 5, 6, 5, 1, {-2, 2, 8, -2}, 0x100},
      {"cut above the ascender room", 0, 0, 5, 2, 5, 5, 1, {20, 30, -2, -2}, 2},
      {"cut below the descender room", 0, 0, 5, 13, 5, 14, 1, {-2, 4, -2, 10}, 2},
      {"a neighbour plateau middle leaves the line alone", 2, 1, 5, 2, 5, 8, 1, {20, 30, -2, -2}, 0, 4},
  };
  for (const StatusCase& c : cases) {
    std::vector<Pt> up = {{4, c.py, c.leftNeighbour}, {c.px, c.py, c.pExt}, {6, c.py}};
    std::vector<Pt> lo = {{c.qx, c.qy, c.qExt}};
    Laid t(Solid(12, 16), up, lo, 10, c.third);
    for (int i = 0; i < 4; ++i) t.g->lineMetrics[i] = c.metrics[i];
    CSplitLine* line = HandLine(16, 1, 0);
    GetSplitLineStatus(&t.d.seg, line, 1, t.g);
    EXPECT_EQ(line->flags, c.flags) << c.name;
    DeleteCSplitLine(line);
  }
}

TEST(SplitSearch, SlantWindowClampsLongDistances) {
  EXPECT_EQ(DeltaX20(0), 0);
  EXPECT_EQ(DeltaX20(2), 1);
  EXPECT_EQ(DeltaX20(5), 2);
  EXPECT_EQ(DeltaX20(7), 3);
  EXPECT_EQ(DeltaX20(255), 93);
  EXPECT_EQ(DeltaX20(4000), 93);
  EXPECT_EQ(DeltaX20(-7), 3);
}

}  // namespace
