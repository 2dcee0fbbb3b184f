// Tests of the third round's dynamic programme over cut paths: hand-filled piece tables over blocks
// of hand-laid cut lines, the path chosen, its repair on doubly claimed marks, and piece values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "third_round_dynamic.h"
#include "word_tables.h"

namespace {

struct PieceSpec {
  int i, j;
  char code;
  int value;        // kDynNone for a piece without a value
  bool mark = false;  // carries the mark flag and claims mark 0
};

// A block of n cut lines (those in inkLines cut through ink), a table of pieces and an engine record
// with the class tables and one mark component.
struct DynFixture {
  TableEngine e;
  DrawnSeg block;
  _dynrecogrst* dyn;
  ENG20Array marks{};
  ENG20BlockIndex mark{};
  int n;

  DynFixture(int lines, const std::vector<int>& inkLines) : block(4 * lines, 20), n(lines) {
    dyn = (_dynrecogrst*)malloc(sizeof(_dynrecogrst));
    DYNRECOGRSTInit(dyn);
    block.seg.splitLines = NewSplitLineArray();
    for (int k = 0; k < lines; ++k) {
      CSplitLine* l = HandLine(20, 0, 0, 4 * k);
      l->flags = 0x40;
      for (int ink : inkLines)
        if (ink == k) l->flags = 0;
      CSplitLineArrayAddSort(block.seg.splitLines, l);
    }
    for (int k = 0; k < 4; ++k) e.g->lineMetrics[k] = -2;
    ArrayInit(&marks, 2, 2);
    mark.box = tagENG20RECT{0, 0, 2, 2};
    ArrayAdd(&marks, &mark);
    e.g->wordComponents = &marks;
  }
  ~DynFixture() {
    DYNRECOGRSTTerm(dyn);
    free(dyn);
    e.g->wordComponents = nullptr;
    ArrayTerm(&marks);
    DeleteCSplitLineArray(block.seg.splitLines);
    block.seg.splitLines = nullptr;
  }
  CSegData* Put(int a, int b, char code, int value, bool markFlag) {
    CSegData* p = (CSegData*)malloc(sizeof(CSegData));
    CSegDataInit(p);
    p->count = 1;
    p->code[0] = (uint8_t)code;
    p->dist[0] = 50;
    p->measure = (int16_t)(value == kDynNone ? 10000 : value);
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    p->box = tagENG20RECT{(int16_t)(4 * lo), 0, (int16_t)(4 * hi - 1), 19};
    p->inkTop = 0;
    p->inkBottom = 19;
    if (markFlag) {
      p->markMerged = 1;
      p->markList = (uint16_t*)malloc(sizeof(uint16_t));
      p->markList[0] = 0;
    }
    dyn->piece[a][b] = p;
    dyn->value[a][b] = value;
    return p;
  }
  void Put(const PieceSpec& s) { Put(s.i, s.j, s.code, s.value, s.mark); }
  // The lines of the chosen path, or "none".
  std::string Path() {
    if (!CalcuOptiPath_K(dyn, 0, n - 1, &block.seg, e.g)) return "none";
    std::string s;
    for (int k = 0; k < n; ++k)
      if (dyn->path[k]) s += (s.empty() ? "" : ",") + std::to_string(k);
    return s;
  }
};

struct PathCase {
  const char* name;
  int lines;
  std::vector<int> ink;
  std::vector<PieceSpec> pieces;
  std::string path;
  int mean;  // of the chosen path (ignored without one)
};

TEST(Eng20DynamicRec, PathTable) {
  const PathCase cases[] = {
      {"two lines with a value", 2, {}, {{0, 1, 'a', 40}}, "0,1", 40},
      {"two lines without a value", 2, {}, {{0, 1, 'a', kDynNone}}, "none", 0},
      {"period between ink cuts", 4, {1, 2}, {{0, 1, 'a', 30}, {1, 2, '.', 10}, {2, 3, 'b', 30}, {1, 3, 'b', 40}},
       "0,1,3", 35},
      {"comma between ink cuts", 4, {1, 2}, {{0, 1, 'a', 30}, {1, 2, ',', 5}, {2, 3, 'b', 30}, {1, 3, 'b', 60}},
       "0,1,3", 45},
      {"a mark of value -1 is never a piece", 3, {}, {{0, 1, 'a', 30}, {1, 2, '\'', -1}, {0, 2, 'a', 90}}, "0,2", 90},
      {"equal means prefer more splits", 3, {1}, {{0, 2, 'm', 40}, {0, 1, 'r', 40}, {1, 2, 'n', 40}}, "0,1,2", 40},
      {"equal means prefer the later line", 4, {1, 2}, {{0, 1, 'a', 40}, {1, 3, 'b', 40}, {0, 2, 'c', 40}, {2, 3, 'd', 40}},
       "0,2,3", 40},
      {"the lower mean wins", 3, {1}, {{0, 2, 'm', 30}, {0, 1, 'r', 40}, {1, 2, 'n', 40}}, "0,2", 30},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    DynFixture f(c.lines, c.ink);
    for (const PieceSpec& p : c.pieces) f.Put(p);
    EXPECT_EQ(f.Path(), c.path);
    if (c.path != "none") {
      EXPECT_EQ(f.dyn->result, c.mean);
    }
  }
}

TEST(Eng20DynamicRec, PiecesKnownAsOneCountOnceWithTheRoundedUpMean) {
  DynFixture f(4, {1, 2});
  f.Put(0, 1, 'a', 20, false);
  f.Put(1, 2, 'b', 31, false);
  f.Put(2, 3, 'c', 30, false);
  // (0, 2) is known as one piece; the trial path of (0, 3) runs through its two parts.
  for (auto cell : {std::pair<int, int>{0, 1}, {1, 2}, {2, 3}, {0, 2}}) {
    f.dyn->count[cell.first][cell.second] = 1;
    f.dyn->split[cell.first][cell.second] = kDynNone;
  }
  f.dyn->split[1][3] = 2;
  f.dyn->split[0][3] = 1;
  unsigned char scratch[kDynLines] = {};
  int cost = 0, count = 0;
  WordRec3_ComputeVal(f.dyn, 0, 3, cost, count, scratch);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(cost, 26 + 30);  // ceil((20 + 31) / 2) for the joined pair
}

TEST(Eng20DynamicRec, DoubleMarkClaimSwapsTheFirstClaimant) {
  DynFixture f(3, {});
  f.Put(0, 1, 'i', 30, true);
  f.Put(1, 0, 'l', 35, false);
  f.Put(1, 2, 'i', 30, true);
  f.Put(2, 1, 'l', 45, false);
  EXPECT_EQ(f.Path(), "0,1,2");
  EXPECT_EQ(f.dyn->piece[0][1]->code[0], 'l');
  EXPECT_EQ(f.dyn->value[0][1], 35);
  EXPECT_EQ(f.dyn->piece[1][2]->code[0], 'i');
  EXPECT_EQ(f.dyn->piece[1][0]->code[0], 'i');
}

TEST(Eng20DynamicRec, RepairEndsWhenTheAlternativesClaimTheMarkToo) {
  DynFixture f(3, {});
  f.Put(0, 1, 'i', 30, true);
  f.Put(1, 0, 'j', 35, true);
  f.Put(1, 2, 'i', 30, true);
  f.Put(2, 1, 'j', 45, true);
  f.Put(0, 2, 'n', 80, false);
  // The swapped-in alternative still claims the mark, so that piece sits out the pass.
  EXPECT_EQ(f.Path(), "0,2");
  EXPECT_EQ(f.dyn->result, 80);
  // Without a way round the claim there is no path, and the repair still ends.
  DynFixture g(3, {});
  g.Put(0, 1, 'i', 30, true);
  g.Put(1, 0, 'j', 35, true);
  g.Put(1, 2, 'i', 30, true);
  g.Put(2, 1, 'j', 45, true);
  EXPECT_EQ(g.Path(), "none");
}

TEST(Eng20DynamicRec, LongUnreadStretchPastSixteenBits) {
  const int n = 80;
  DynFixture f(n, {});
  for (int k = 0; k + 1 < n; ++k) f.Put(k, k + 1, '~', 1000, false);
  f.Put(0, n - 1, 'w', 999, false);
  // 79 x 1000 = 79,000 would wrap in 16 bits to a mean of 170 and win.
  EXPECT_EQ(f.Path(), "0," + std::to_string(n - 1));
  EXPECT_EQ(f.dyn->result, 999);
  DynFixture h(n, {});
  for (int k = 0; k + 1 < n; ++k) h.Put(k, k + 1, '~', 1000, false);
  h.Put(0, n - 1, 'w', 1001, false);
  std::string all = "0";
  for (int k = 1; k < n; ++k) all += "," + std::to_string(k);
  EXPECT_EQ(h.Path(), all);
  EXPECT_EQ(h.dyn->result, 1000);
}

TEST(Eng20DynamicRec, PieceValues) {
  DynFixture f(3, {1});
  // Without candidates: one '~' at 1000.
  CSegData* empty = f.Put(0, 1, 'x', kDynNone, false);
  empty->count = 0;
  // An agreed reading with a far rival: q + p below the measure lowers it.
  CSegData* good = f.Put(1, 2, 'o', kDynNone, false);
  good->measure = 80;
  good->count = 2;
  good->code[1] = 'c';
  good->dist[0] = 40;
  good->dist[1] = 200;
  // A saturated first distance: d0^2 x 100 needs more than 32 bits.
  CSegData* far = f.Put(0, 2, 'm', kDynNone, false);
  far->measure = 500;
  far->dist[0] = 65000;
  ComputeDistCoeffi(f.dyn, &f.block.seg, 0, 2, 50, f.e.g);
  ComputeDistCoeffi(f.dyn, &f.block.seg, 1, 2, 50, f.e.g);
  EXPECT_EQ(empty->code[0], '~');
  EXPECT_EQ(empty->dist[0], 1000);
  EXPECT_EQ(empty->count, 1);
  EXPECT_EQ(f.dyn->value[0][1], 1000);
  // q = 40, p = 1600 x 100 / 40000 = 4: m = max(44, 40) = 44.
  EXPECT_EQ(f.dyn->value[1][2], 44);
  EXPECT_EQ(good->measure, 44);
  EXPECT_TRUE(GetSplitLine(&f.block.seg, 2)->flags & kLineGoodEnd);
  // p = 65000^2 x 100 / 90000 is far above the measure: m stays 500, plus (65000 - 150) / 2, clamped.
  EXPECT_EQ(f.dyn->value[0][2], 32767);
  // A piece not measured starts from half its first distance and is doubled.
  DynFixture u(2, {});
  CSegData* un = u.Put(0, 1, 'e', kDynNone, false);
  un->measure = 10000;
  un->dist[0] = 60;
  ComputeDistCoeffi(u.dyn, &u.block.seg, 0, 1, 50, u.e.g);
  EXPECT_EQ(u.dyn->value[0][1], 60);  // m = 30, q + p = 60 + 73 is not below it, doubled
}

}  // namespace
