// Cut-line arrays: sorted insertion, sector thinning, the freeing family and the merge of a piece's
// cut lines into a covering segment.
#include <gtest/gtest.h>

#include <utility>

#include "cut_fixtures.h"
#include "eng20_engine.h"

namespace {

// Owns the lines put into it: the destructor frees the items first, while the array still holds
// their pointers, and only then the pointer storage.
struct LineArray {
  ENG20Array a;
  LineArray() { ArrayInit(&a, 50, 50); }
  ~LineArray() {
    CSplitLineArrayFreeItem(&a);
    ArrayTerm(&a);
  }
  // Gives the (upper, lower) index pairs in array order, so that one comparison checks both the
  // contents and the order.
  std::vector<std::pair<int, int>> Keys() {
    std::vector<std::pair<int, int>> k;
    for (int i = 0; i < a.nSize; ++i) {
      CSplitLine* l = (CSplitLine*)a.pData[i];
      k.push_back({l->upperIndex, l->lowerIndex});
    }
    return k;
  }
};

// The lines of present go in through the same sorted insertion as the added one, so the array may
// already differ from the listed order. index is the return value expected for added alone.
struct SortCase {
  const char* name;
  std::vector<std::pair<int, int>> present;  // (upper, lower), inserted in order
  std::pair<int, int> added;
  int index;
  std::vector<std::pair<int, int>> order;
};

TEST(SplitLineSort, InsertsAtItsSortedPlace) {
  // When the two ends disagree, the larger difference decides in these cases. {10, 2} against {8,
  // 9} is 2 later above but 7 earlier below, so it goes before; {10, 8} against {2, 9} is 8 later
  // above and 1 earlier below, so it stays after. {10, 20} against {12, 1} is 2 earlier above but
  // 19 later below, so it goes after.
  const SortCase cases[] = {
      {"empty array", {}, {4, 4}, 0, {{4, 4}}},
      {"upper indexes sort", {{5, 1}, {3, 1}}, {9, 1}, 2, {{3, 1}, {5, 1}, {9, 1}}},
      {"equal upper by lower", {{5, 6}}, {5, 2}, 0, {{5, 2}, {5, 6}}},
      {"equal upper larger lower", {{5, 2}}, {5, 6}, 1, {{5, 2}, {5, 6}}},
      {"equal pair after present", {{5, 6}}, {5, 6}, 1, {{5, 6}, {5, 6}}},
      {"crossing goes before", {{8, 9}}, {10, 2}, 0, {{10, 2}, {8, 9}}},
      {"crossing by less stays after", {{2, 9}}, {10, 8}, 1, {{2, 9}, {10, 8}}},
      {"crossing next goes after", {{12, 1}}, {10, 20}, 1, {{12, 1}, {10, 20}}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    LineArray arr;
    for (auto& p : c.present) ASSERT_GE(CSplitLineArrayAddSort(&arr.a, HandLine(3, p.first, p.second)), 0);
    EXPECT_EQ(CSplitLineArrayAddSort(&arr.a, HandLine(3, c.added.first, c.added.second)), c.index);
    EXPECT_EQ(arr.Keys(), c.order);
  }
}

// With equal lower indexes the upper index alone sorts. The return value is the place at the time
// of insertion: 3 goes in before 5 and returns 0, then 9 lands behind both and returns 2.
TEST(SplitLineSort, FiveThreeNineSortsAscending) {
  LineArray arr;
  EXPECT_EQ(CSplitLineArrayAddSort(&arr.a, HandLine(2, 5, 0)), 0);
  EXPECT_EQ(CSplitLineArrayAddSort(&arr.a, HandLine(2, 3, 0)), 0);
  EXPECT_EQ(CSplitLineArrayAddSort(&arr.a, HandLine(2, 9, 0)), 2);
  EXPECT_EQ(arr.Keys(), (std::vector<std::pair<int, int>>{{3, 0}, {5, 0}, {9, 0}}));
}

// The limit is the minimum plus the tolerance, and the survivors keep their order: with minimum 2
// and tolerance 3, cost 4 stays and 7 goes. An empty array returns the largest 32-bit int.
TEST(SplitSector, PickMinKeepsCostsWithinTolerance) {
  struct Case {
    int tolerance;
    std::vector<int> costs, kept;
    int min;
  } cases[] = {{0, {4, 2, 7, 2}, {2, 2}, 2}, {3, {4, 2, 7, 2}, {4, 2, 2}, 2}, {0, {}, {}, 2147483647}};
  for (const Case& c : cases) {
    ENG20Array a;
    ArrayInit(&a, 4, 4);
    for (int cost : c.costs) {
      // Only the cost is set; the other fields stay uninitialised, so the expected result may rest
      // on the cost alone.
      CSplitSector* s = (CSplitSector*)malloc(sizeof(CSplitSector));
      s->cost = (int16_t)cost;
      ArrayAdd(&a, s);
    }
    EXPECT_EQ(CSplitSectorArrayPickMin(&a, c.tolerance), c.min);
    std::vector<int> kept;
    for (int i = 0; i < a.nSize; ++i) kept.push_back(((CSplitSector*)a.pData[i])->cost);
    EXPECT_EQ(kept, c.kept);
    CSplitSectorArrayFreeItem(&a);
    ArrayTerm(&a);
  }
}

TEST(SplitLineArrays, FreeingFamilyAcceptsNullAndFreesItems) {
  DeleteCSplitLineArray(nullptr);
  DeleteCSegDataArray(nullptr);
  CSegDataArrayFreeItem(nullptr);
  CSegCandiArrayFreeItem(nullptr);
  CNCArrayFreeItem(nullptr);
  ENG20Array* candis = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(candis, 2, 2);
  ENG20Array* segs = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(segs, 2, 2);
  CSegData* seg = (CSegData*)malloc(sizeof(CSegData));
  CSegDataInit(seg);
  ArrayAdd(segs, seg);
  ArrayAdd(candis, segs);
  // Two levels are emptied here: the outer array holds an array of segments, which holds one
  // segment. The outer array itself survives with size 0, which is why its storage and its own
  // block are released separately below.
  CSegCandiArrayFreeItem(candis);
  EXPECT_EQ(candis->nSize, 0);
  ArrayTerm(candis);
  free(candis);
  ENG20Array comps;
  ArrayInit(&comps, 2, 2);
  ENG20BlockIndex* b = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
  BlockIndexInit(b);
  ArrayAdd(&comps, b);
  CNCArrayFreeItem(&comps);
  EXPECT_EQ(comps.nSize, 0);
  ArrayTerm(&comps);
}

TEST(SplitLineArrays, ContourPointHelpers) {
  CContourPointArray arr;
  ContourPointArrayInit(&arr, 4);
  tagENG20POINT p{3, 7};
  // Adding returns the index of the new point, and equal coordinates are not merged: the same
  // point goes in twice.
  EXPECT_EQ(ContourPointArrayAdd(&arr, p, 5), 0);
  EXPECT_EQ(ContourPointArrayAdd(&arr, p, 6), 1);
  EXPECT_EQ(arr.points[1].direction, 6);
  EXPECT_EQ(arr.points[1].x, 3);
  CContourPoint q;
  ContourPointInit(q);
  EXPECT_EQ(q.direction, -10);
  EXPECT_EQ(q.x, 0);
  ContourPointArrayTerm(&arr);
}

// A piece 4 rows high at columns 10..13 with one cut line at absolute column 11, as the split-point
// preparation leaves it.
void MakePiece(DrawnSeg& piece) {
  piece.seg.leftProfile = (uint16_t*)malloc(4 * sizeof(uint16_t));
  piece.seg.rightProfile = (int16_t*)malloc(4 * sizeof(int16_t));
  // The profiles hold absolute columns, not offsets from the piece's left side.
  for (int r = 0; r < 4; ++r) {
    piece.seg.leftProfile[r] = 10;
    piece.seg.rightProfile[r] = 13;
  }
  piece.seg.splitLines = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(piece.seg.splitLines, 50, 50);
  // The last argument is the left edge's column, with the right edge one further: 11 and 12. The
  // indexes 3 and 3 differ from the -1 expected after a merge, so the reset shows.
  CSplitLine* l = HandLine(4, 3, 3, 11);
  l->upperY = 0;
  l->lowerY = 3;
  l->flags = 0x80;
  ArrayAdd(piece.seg.splitLines, l);
}

TEST(SplitLineMerge, BoundaryLineOnlyOnTheSecondMerge) {
  DrawnSeg dst(std::vector<std::string>(6, std::string(20, '.')), 5, 0);  // columns 5..24, rows 0..5
  DrawnSeg a(std::vector<std::string>(4, "####"), 10, 1);
  DrawnSeg b(std::vector<std::string>(4, "####"), 16, 1);
  MakePiece(a);
  MakePiece(b);
  // The shared preparation lays columns 10..13 for both pieces. The second one starts at 16, so
  // its profiles and its cut are moved 6 columns right, to 16..19 and 17|18.
  for (int r = 0; r < 4; ++r) {
    b.seg.leftProfile[r] = 16;
    b.seg.rightProfile[r] = 19;
    GetSplitLine(&b.seg, 0)->leftEdge[r] = 17;
    GetSplitLine(&b.seg, 0)->rightEdge[r] = 18;
  }
  // The destination has no line array yet, so this merge has to create it, and with nothing to the
  // left it adds the piece's own line only.
  AddSplitLineArray(&dst.seg, &a.seg, nullptr);
  ASSERT_NE(dst.seg.splitLines, nullptr);
  ASSERT_EQ(dst.seg.splitLines->nSize, 1);
  CSplitLine* c = GetSplitLine(&dst.seg, 0);
  EXPECT_EQ(c->flags, 0x80u);
  EXPECT_EQ(c->upperIndex, -1);
  // Rows and columns become relative to the destination: the piece starts one row below its top,
  // so row 0 becomes 1, and absolute column 11 becomes 11 - 5 = 6.
  EXPECT_EQ(c->upperY, 1);
  EXPECT_EQ(c->leftEdge[1], 11 - 5);
  EXPECT_EQ(c->rightEdge[1], 12 - 5);
  EXPECT_EQ(c->leftEdge[0], 10 - 1 - 5);   // above the piece: left of it
  EXPECT_EQ(c->rightEdge[0], 13 + 1 - 5);  // and right of it
  EXPECT_EQ(dst.seg.rightProfile[1], 13 - 5);
  EXPECT_EQ(dst.seg.rightProfile[0], 10 - 1 - 5);

  AddSplitLineArray(&dst.seg, &b.seg, nullptr);
  // One line from the first piece, one boundary between the pieces and one line from the second,
  // in that order from left to right.
  ASSERT_EQ(dst.seg.splitLines->nSize, 3);
  CSplitLine* boundary = GetSplitLine(&dst.seg, 1);
  EXPECT_EQ(boundary->flags, 0x40u);
  EXPECT_EQ(boundary->leftEdge[1], 13 - 5);
  EXPECT_EQ(boundary->rightEdge[1], 16 - 5);
  EXPECT_EQ(boundary->rightEdge[0], 19 + 1 - 5);
  EXPECT_EQ(boundary->rightPartLeft, 16 - 5);
  EXPECT_EQ(boundary->leftPartRight, 13 - 5);
  // The first line's right piece now ends where the second piece begins.
  EXPECT_EQ(GetSplitLine(&dst.seg, 0)->rightEdge[1], 12 - 5);
  EXPECT_EQ(GetSplitLine(&dst.seg, 2)->leftEdge[1], 17 - 5);
  EXPECT_EQ(dst.seg.rightProfile[1], 19 - 5);
}

}  // namespace
