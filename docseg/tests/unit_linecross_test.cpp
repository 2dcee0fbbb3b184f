// Run and band scans and the grid trace: runs of one value, bands grown over rows, the pairwise
// band merge, the removal of lines outside the grid, crossings, traced cells and their corners, and
// every allocation of the band scan and the trace failed in turn.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Doc.h"
#include "alloc.h"
#include "alloc_failure.h"
#include "linecross.h"
#include "page_util.h"

namespace {

line_str H(int l, int t, int r, int b) { return line_str{l, t, r, b, (t + b) / 2, 0}; }
line_str V(int l, int t, int r, int b) { return line_str{l, t, r, b, (l + r) / 2, 0}; }

struct Lines {
  lineARRAY a{0, 0, nullptr};
  explicit Lines(const std::vector<line_str>& v = {}) {
    // Under a failed allocation the array stays empty (the failure runs check the results).
    if (lineARRAY_Init(a, (int)v.size() + 1))
      for (const line_str& l : v) a.pLine[a.nNum++] = l;
  }
  ~Lines() { a.Release(); }
};

struct Table {
  std::vector<cross_str> cells;
  cross_TAB t;
  Table(int rows, int cols) : cells((size_t)rows * cols), t{rows, cols, nullptr} { t.pCross = cells.data(); }
};

// Crossing table of a set of lines, as the grid code builds it.
void Cross(Doc* d, Lines& h, Lines& v, Table& t) { d->GetCross(h.a, v.a, t.t); }

struct Corner {
  int x, y;
  bool operator==(const Corner& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Corner& c) { return os << "(" << c.x << "," << c.y << ")"; }

std::vector<std::vector<Corner>> Blocks(const blockARRAY& b) {
  std::vector<std::vector<Corner>> out;
  for (int i = 0; i < b.nNum; i++) {
    std::vector<Corner> c;
    for (int k = 0; k < b.pBlock[i].nNum; k++) c.push_back({b.pBlock[i].pCorner[k].x, b.pBlock[i].pCorner[k].y});
    out.push_back(c);
  }
  return out;
}

// A grid of lines at the given centres, 3 pixels thick, each spanning the whole grid.
void Grid(const std::vector<int>& rows, const std::vector<int>& cols, Lines& h, Lines& v) {
  const int lo = cols.front() - 1, hi = cols.back() + 1, top = rows.front() - 1, bottom = rows.back() + 1;
  for (int y : rows) h.a.pLine[h.a.nNum++] = H(lo, y - 1, hi, y + 1);
  for (int x : cols) v.a.pLine[v.a.nNum++] = V(x - 1, top, x + 1, bottom);
}

TEST(LineRuns, RunsOfOneValueAtLeastMinLenLong) {
  TestDoc d(Page::FromText({".##.#"}));
  line_str runs[3];
  int count = -1, row = 0;
  d->h_GetLine(d->PageMap, runs, 3, count, row, 1, 1);
  ASSERT_EQ(2, count);
  EXPECT_EQ(1, runs[0].left);
  EXPECT_EQ(2, runs[0].right);
  EXPECT_EQ(4, runs[1].left);
  EXPECT_EQ(4, runs[1].right);
  d->h_GetLine(d->PageMap, runs, 3, count, row, 1, 2);
  EXPECT_EQ(1, count);
  d->h_GetLine(d->PageMap, runs, 3, count, row, 0, 1);
  ASSERT_EQ(2, count);
  EXPECT_EQ(0, runs[0].left);
  EXPECT_EQ(3, runs[1].right);
  // Down a column the same, within the working rectangle only.
  TestDoc c(Page::FromText({"#", ".", "#", "#", "#"}));
  c->PageMap.nTop = 1;
  int col = 0;
  c->v_GetLine(c->PageMap, runs, 3, count, col, 1, 1);
  ASSERT_EQ(1, count);
  EXPECT_EQ(2, runs[0].top);
  EXPECT_EQ(4, runs[0].bottom);
}

TEST(LineRuns, BandsKeepTheColumnsAllTheirRowsShare) {
  struct Case {
    int dx, dy;
    int bands;
  } cases[] = {{2, 1, 1}, {3, 5, 1}, {1, 1, 2}, {2, 0, 2}};
  for (const Case& c : cases) {
    TestDoc d(Page(60, 2));
    Lines bands;
    line_str r0[1] = {{10, 0, 50, 0, 0, 0}}, r1[1] = {{12, 0, 48, 0, 0, 0}};
    int n = 1, row = 0;
    EXPECT_EQ(0, d->h_Combine(bands.a, r0, n, row, c.dy, c.dx));
    row = 1;
    EXPECT_EQ(0, d->h_Combine(bands.a, r1, n, row, c.dy, c.dx));
    ASSERT_EQ(c.bands, bands.a.nNum) << c.dx << " " << c.dy;
    if (c.bands == 1) {
      EXPECT_EQ(12, bands.a.pLine[0].left);
      EXPECT_EQ(48, bands.a.pLine[0].right);
      EXPECT_EQ(0, bands.a.pLine[0].top);
      EXPECT_EQ(1, bands.a.pLine[0].bottom);
    }
  }
}

TEST(LineRuns, ARunNeverJoinsABandOfItsOwnRow) {
  TestDoc d(Page(60, 1));
  Lines bands;
  line_str runs[2] = {{10, 0, 20, 0, 0, 0}, {11, 0, 21, 0, 0, 0}};
  int n = 2, row = 0;
  EXPECT_EQ(0, d->h_Combine(bands.a, runs, n, row, 5, 5));
  EXPECT_EQ(2, bands.a.nNum);
  // Columns: the twin grows bands to the right and clears the run count.
  Lines vb;
  line_str c0[1] = {{0, 5, 0, 30, 0, 0}}, c1[1] = {{0, 6, 0, 29, 0, 0}};
  int col = 0;
  n = 1;
  EXPECT_EQ(0, d->v_Combine(vb.a, c0, n, col, 1, 2));
  EXPECT_EQ(0, n);
  col = 1;
  n = 1;
  EXPECT_EQ(0, d->v_Combine(vb.a, c1, n, col, 1, 2));
  ASSERT_EQ(1, vb.a.nNum);
  EXPECT_EQ(0, vb.a.pLine[0].left);
  EXPECT_EQ(1, vb.a.pLine[0].right);
  EXPECT_EQ(6, vb.a.pLine[0].top);
  EXPECT_EQ(29, vb.a.pLine[0].bottom);
}

TEST(LineRuns, AdjustLetsTheCoveredBandTakeBoth) {
  TestDoc d(Page(8, 8));
  Lines bands({H(0, 0, 100, 2), H(2, 3, 98, 5)});
  EXPECT_EQ(0, d->h_adjust(bands.a, 1, 2));
  const line_str& a = bands.a.pLine[0];
  const line_str& b = bands.a.pLine[1];
  EXPECT_EQ(2, a.left);
  EXPECT_EQ(98, a.right);
  EXPECT_EQ(0, a.top);
  EXPECT_EQ(5, a.bottom);
  EXPECT_EQ(2, b.left);
  EXPECT_EQ(98, b.right);
  EXPECT_EQ(3, b.top);
  EXPECT_EQ(5, b.bottom);
  // Far apart (more than near, no shared rows): nothing changes.
  Lines far({H(0, 0, 100, 2), H(2, 10, 98, 12)});
  d->h_adjust(far.a, 1, 2);
  EXPECT_EQ(0, far.a.pLine[0].left);
  EXPECT_EQ(100, far.a.pLine[0].right);
  // The vertical twin over columns.
  Lines vert({V(0, 0, 2, 100), V(3, 2, 5, 98)});
  d->v_adjust(vert.a, 1, 2);
  EXPECT_EQ(2, vert.a.pLine[0].top);
  EXPECT_EQ(98, vert.a.pLine[0].bottom);
  EXPECT_EQ(5, vert.a.pLine[0].right);
}

TEST(LineRuns, ClassifyAndSort) {
  TestDoc d(Page(8, 8));
  Lines in({H(0, 0, 50, 3), H(0, 10, 5, 12), H(0, 20, 50, 20)});
  Lines out({H(0, 30, 9, 30)});
  out.a.pLine[0].nMark = 7;
  EXPECT_EQ(0, d->h_classify(in.a, out.a, 10, 2));
  ASSERT_EQ(2, out.a.nNum);
  EXPECT_EQ(0, out.a.pLine[0].nMark);
  EXPECT_EQ(1, out.a.pLine[1].nMark);
  EXPECT_EQ(1, out.a.pLine[1].nCenter);
  Lines s({H(0, 9, 1, 9), H(0, 3, 1, 3), H(0, 5, 1, 5), H(0, 3, 2, 3)});
  d->sort(s.a);
  EXPECT_EQ(3, s.a.pLine[0].nCenter);
  EXPECT_EQ(1, s.a.pLine[0].right);  // the first of the equal centres comes first
  EXPECT_EQ(5, s.a.pLine[2].nCenter);
  EXPECT_EQ(9, s.a.pLine[3].nCenter);
}

TEST(Crossings, EdgeRowAndEdgeColumnMustLieInsideTheOtherLine) {
  EXPECT_TRUE(LinesCross(H(0, 9, 100, 11), V(49, 0, 51, 100)));
  // A thick horizontal band that wholly contains a short vertical line: neither edge row inside it.
  EXPECT_FALSE(LinesCross(H(0, 10, 100, 40), V(49, 20, 51, 30)));
  // The vertical line ends beside the horizontal one.
  EXPECT_FALSE(LinesCross(H(0, 9, 40, 11), V(49, 0, 51, 100)));
}

TEST(Crossings, PreGetCrossDropsTheLineMeetingOneLine) {
  TestDoc d(Page(8, 8));
  Lines h, v;
  h.a.Increase(8);
  v.a.Increase(8);
  Grid({10, 50, 90}, {10, 50, 90}, h, v);
  h.a.pLine[h.a.nNum++] = H(85, 69, 95, 71);  // meets only the right vertical line
  ASSERT_EQ(0, d->Pre_GetCross(h.a, v.a));
  EXPECT_EQ(3, h.a.nNum);
  EXPECT_EQ(3, h.a.nMaxNum);
  EXPECT_EQ(3, v.a.nNum);
  for (int i = 0; i < 3; i++) EXPECT_EQ(10 + 40 * i, h.a.pLine[i].nCenter);
  // A lone line takes its partners with it, round after round, until nothing is left.
  Lines h2({H(0, 9, 100, 11)}), v2({V(49, 0, 51, 100), V(59, 0, 61, 100)});
  ASSERT_EQ(0, d->Pre_GetCross(h2.a, v2.a));
  EXPECT_EQ(0, h2.a.nNum);
  EXPECT_EQ(0, v2.a.nNum);
  EXPECT_EQ(nullptr, h2.a.pLine);
}

TEST(Crossings, GridCellsAreTracedClockwiseFromTheTopLeft) {
  TestDoc d(Page(8, 8));
  struct Case {
    std::vector<int> rows, cols;
    std::vector<std::vector<Corner>> blocks;
  } cases[] = {
      {{10, 50}, {10, 50}, {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}}},
      {{10, 50, 90},
       {10, 50, 90},
       {{{10, 10}, {50, 10}, {50, 50}, {10, 50}},
        {{50, 10}, {90, 10}, {90, 50}, {50, 50}},
        {{10, 50}, {50, 50}, {50, 90}, {10, 90}},
        {{50, 50}, {90, 50}, {90, 90}, {50, 90}}}},
  };
  for (const Case& c : cases) {
    Lines h, v;
    h.a.Increase(4);
    v.a.Increase(4);
    Grid(c.rows, c.cols, h, v);
    Table t(h.a.nNum, v.a.nNum);
    Cross(d.doc, h, v, t);
    blockARRAY b;
    ASSERT_EQ(0, d->GetBlock(t.t, b));
    EXPECT_EQ(c.blocks, Blocks(b));
  }
}

TEST(Crossings, AShortMiddleLineLeavesOneBlockOfFourCorners) {
  TestDoc d(Page(8, 8));
  Lines h({H(9, 9, 51, 11), H(9, 29, 20, 31), H(9, 49, 51, 51)}), v({V(9, 9, 11, 51), V(49, 9, 51, 51)});
  Table t(3, 2);
  Cross(d.doc, h, v, t);
  EXPECT_EQ(0, t.cells[3].cState);  // the middle line misses the right vertical line
  blockARRAY b;
  ASSERT_EQ(0, d->GetBlock(t.t, b));
  std::vector<std::vector<Corner>> want = {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}};
  EXPECT_EQ(want, Blocks(b));
}

// A staircase of crossings: every walk turns right and goes on without closing.
Table Staircase(int steps) {
  Table t(steps, steps + 1);
  for (int r = 0; r < steps; r++)
    for (int c = r; c <= r + 1; c++) t.cells[(size_t)r * (steps + 1) + c] = cross_str{c * 10, r * 10, r, c, 1};
  return t;
}

TEST(Crossings, AWalkOverFortyStepsEndsWithItsBlockKept) {
  TestDoc d(Page(8, 8));
  Table t = Staircase(30);
  static const int32_t dirs[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  memcpy(d->SearchDir, dirs, sizeof dirs);
  block_str blk{1, 4, (corner_str*)docseg_malloc(4 * sizeof(corner_str))};
  blk.pCorner[0] = corner_str{0, 0, 0, 0, 1};
  t.cells[0].cState = 2;
  EXPECT_EQ(4, d->search(blk, t.t, 1, 0, 0, 0));
  EXPECT_EQ(42, blk.nNum);  // the first corner and one per step up to the 41st
  docseg_free(blk.pCorner);
  t.cells[0].cState = 1;
  blockARRAY b;
  ASSERT_EQ(0, d->GetBlock(t.t, b));
  ASSERT_GE(b.nNum, 1);
  EXPECT_EQ(0, b.pBlock[0].pCorner[0].x);
  EXPECT_EQ(0, b.pBlock[0].pCorner[0].y);
  EXPECT_GT(b.pBlock[0].nNum, 4);
}

// A band map of 256 x 81 entries broken so that starts cannot close: eleven 6 x 6 patches of
// crossings on rows and columns of their own, each with a lone crossing on its left that has
// nothing below it. The patch is too small for a walk of 40 steps, so a search that backed out of
// every dead end and tried the other turns went over every self-avoiding walk of it from each
// lone start. The trace ends within its bound of turns like a walk gone on too long: the lone
// start keeps its block (a dead end would have dropped it), and the 25 cells of each patch are
// traced as before.
TEST(Crossings, TheTraceOfABrokenMapIsBounded) {
  TestDoc d(Page(8, 8));
  Table t(256, 81);
  for (int r = 0; r < 256; r++)
    for (int c = 0; c < 81; c++) t.cells[(size_t)r * 81 + c] = cross_str{c * 10, r * 10, r, c, 0};
  int patches = 0;
  for (int r0 = 0, c0 = 0; c0 + 7 <= 81; r0 += 6, c0 += 7, ++patches) {
    t.cells[(size_t)r0 * 81 + c0].cState = 1;
    for (int r = r0; r < r0 + 6; r++)
      for (int c = c0 + 1; c <= c0 + 6; c++) t.cells[(size_t)r * 81 + c].cState = 1;
  }
  ASSERT_EQ(11, patches);
  blockARRAY b;
  ASSERT_EQ(0, d->GetBlock(t.t, b));
  int cells = 0, lone = 0;
  for (int i = 0; i < b.nNum; i++) {
    const corner_str& first = b.pBlock[i].pCorner[0];
    if (first.nCol % 7 == 0 && first.nRow % 6 == 0 && first.nCol / 7 == first.nRow / 6) {
      ++lone;
    } else {
      ++cells;
      EXPECT_EQ(4, b.pBlock[i].nNum);
    }
  }
  EXPECT_EQ(11, lone);
  EXPECT_EQ(11 * 25, cells);
}

TEST(Crossings, AdjustEmptiesRunawayBlocksAndDropsStraightCorners) {
  TestDoc d(Page(8, 8));
  blockARRAY b;
  b.pBlock = (block_str*)docseg_calloc(2, sizeof(block_str));
  b.nNum = b.nMaxNum = 2;
  b.pBlock[0] = block_str{201, 201, (corner_str*)docseg_calloc(201, sizeof(corner_str))};
  // Right, right (straight through), down, left, up (the last, like the first).
  const int dirs[] = {1, 0, 0, 3, 2, 1};
  b.pBlock[1] = block_str{6, 6, (corner_str*)docseg_calloc(6, sizeof(corner_str))};
  for (int i = 0; i < 6; i++) b.pBlock[1].pCorner[i] = corner_str{i, i, 0, i, dirs[i]};
  ASSERT_EQ(0, d->adjust(b));
  EXPECT_EQ(0, b.pBlock[0].nNum);
  EXPECT_EQ(nullptr, b.pBlock[0].pCorner);
  ASSERT_EQ(4, b.pBlock[1].nNum);
  EXPECT_EQ(0, b.pBlock[1].pCorner[0].x);
  EXPECT_EQ(2, b.pBlock[1].pCorner[1].x);
  EXPECT_EQ(3, b.pBlock[1].pCorner[2].x);
  EXPECT_EQ(4, b.pBlock[1].pCorner[3].x);
}

TEST(LineRunsFailure, BandScanAndGridTraceUnderFailedAllocations) {
  Page p(200, 120);
  for (int k = 0; k < 600; k++) p.Fill((k * 37) % 190, (k * 11) % 118, (k * 37) % 190 + (k % 9), (k * 11) % 118 + 1);
  TestDoc d(p);
  FailEachAllocation(
      [&]() {
        lineARRAY bands{0, 0, nullptr};
        if (!lineARRAY_Init(bands, 4)) return (int)DOCSEG_FAILED;
        line_str runs[101];
        int r = 0;
        for (int y = 0; y < 120 && r == 0; y++) {
          int n = 0;
          d->h_GetLine(d->PageMap, runs, 101, n, y, 1, 1);
          r = d->h_Combine(bands, runs, n, y, 1, 2);
        }
        if (r == 0) r = d->h_classify(bands, bands, 1000, 1);
        bands.Release();
        return r;
      },
      0);
  FailEachAllocation(
      [&]() {
        Lines h, v;
        h.a.Increase(8);
        v.a.Increase(8);
        if (!h.a.pLine || !v.a.pLine) return (int)DOCSEG_FAILED;
        Grid({10, 50, 90, 130}, {10, 50, 90, 130}, h, v);
        int r = d->Pre_GetCross(h.a, v.a);
        if (r) return r;
        Table t(h.a.nNum, v.a.nNum);
        d->GetCross(h.a, v.a, t.t);
        blockARRAY b;
        r = d->GetBlock(t.t, b);
        if (r == 0 && b.nNum != 9) return -1;
        return r;
      },
      0);
  FailEachAllocation(
      [&]() {
        Table t = Staircase(30);
        blockARRAY b;
        return d->GetBlock(t.t, b);
      },
      0);
}

}  // namespace
