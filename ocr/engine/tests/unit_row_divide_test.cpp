// Projection division of bands into rows and columns, for the skew estimate and the Chinese chain.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <utility>
#include <vector>

#include "projection.h"
#include "row_divide.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Tests the division of a bitmap into rows through its projection, from the list helpers up to
// whole pages. List and Of convert between linked runs and plain pairs, so that results compare by
// value. Functions that may drop or join nodes take the address of the head, because the first
// node can change too. Lists built here end in CRowDivide_FreeRow, while those returned by
// RowDivide go to DelRowNode.
_rownode* List(const Runs& runs) {
  _rownode* head = nullptr;
  // Pointing at the slot to fill next keeps the input order and spares the first node a special
  // case; empty input returns null.
  _rownode** tail = &head;
  for (auto& r : runs) {
    _rownode* n = (_rownode*)malloc(sizeof(_rownode));
    n->start = (int16_t)r.first;
    n->end = (int16_t)r.second;
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

Runs Of(const _rownode* l) {
  Runs out;
  for (; l; l = l->next) out.push_back({l->start, l->end});
  return out;
}

// A run's end is exclusive: values 5, 5 at indexes 1 and 2 give {1, 3}. A run may start at index
// 0, but one still open when the profile ends is not recorded, as {0, 5, 5} shows.
TEST(RowDivide, RunListOperations) {
  struct Case {
    std::vector<int16_t> profile;
    int threshold;
    Runs runs;
  } cases[] = {{{0, 5, 5, 0, 7, 0}, 3, {{1, 3}, {4, 5}}}, {{0, 5, 5}, 3, {}}, {{9, 9, 0}, 8, {{0, 2}}}};
  for (const Case& c : cases) {
    _rownode* l = nullptr;
    int count = 0;
    EXPECT_EQ(1, InsertRowFromProjection(c.profile.data(), (int)c.profile.size(), c.threshold, &count, &l));
    EXPECT_EQ(c.runs, Of(l));
    EXPECT_EQ((int)c.runs.size(), count);
    CRowDivide_FreeRow(l);
  }
  _rownode* l = List({{10, 18}, {30, 37}});
  int count = 2;
  // The limit itself passes: 18 - 10 = 8 stays, 37 - 30 = 7 is dropped.
  FilterNarrLine(&l, &count, 8);
  EXPECT_EQ((Runs{{10, 18}}), Of(l));
  CRowDivide_FreeRow(l);
  l = List({{0, 20}, {29, 33}});
  count = 2;
  CombineDisconnet(&l, &count, 30, 4);
  EXPECT_EQ((Runs{{0, 33}}), Of(l));
  CRowDivide_FreeRow(l);
  l = List({{0, 20}, {30, 33}});
  CombineDisconnet(&l, &count, 30, 4);
  EXPECT_EQ(2u, Of(l).size());
  CRowDivide_FreeRow(l);
  int16_t buffer[16];
  l = List({{0, 8}, {10, 30}, {40, 62}, {70, 94}, {100, 126}, {130, 170}});
  EXPECT_EQ(24, CalcuMeanRowHeight(l, 6, buffer));
  // Same list, smaller count: the argument, not the list's length, decides how many heights are
  // used.
  EXPECT_EQ(16, CalcuMeanRowHeight(l, 4, buffer));
  CRowDivide_FreeRow(l);
  l = List({{0, 50}, {60, 90}, {100, 129}, {130, 158}, {160, 187}, {190, 195}, {200, 204}, {210, 213}});
  count = 8;
  // The heights are 50, 30, 29, 28, 27, 5, 4 and 3. Their sum of 176 over 8 gives 22, so the
  // result matches the mean including the rows that are then dropped: the tallest and the two
  // shortest.
  EXPECT_EQ(22, GetMeanRowList(&l, &count, buffer));
  EXPECT_EQ((Runs{{60, 90}, {100, 129}, {130, 158}, {160, 187}, {190, 195}}), Of(l));
  CRowDivide_FreeRow(l);
}

TEST(RowDivide, PartialSortPlacesTheRanks) {
  std::vector<int16_t> a = {9, 3, 7, 1, 8, 2, 6, 5, 4, 0};
  // The values are 0 to 9, so each one equals its sorted index. Ranks 3 and 6 must be exact, while
  // the two between them may stand in either order.
  qpsort(a.data(), 10, 3, 6);
  EXPECT_EQ(3, a[3]);
  EXPECT_EQ(6, a[6]);
  for (int i = 4; i < 6; ++i) EXPECT_TRUE(a[i] > 3 && a[i] < 6);
  std::vector<int16_t> b = {5, 5, 5, 1, 9};
  qpsort(b.data(), 5, 4, 4);
  EXPECT_EQ(9, b[4]);
}

struct Page {
  int width, height;
  std::vector<uint8_t> bits;
  Page(int w, int h) : width(w), height(h), bits(((w + 7) / 8) * h, 0) {}
  // All four edges are inclusive and nothing is clipped, so the rectangle must lie within the
  // page.
  void Fill(int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) bits[y * ((width + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  }
};

TEST(RowDivide, BandsOfTextRows) {
  Page p(400, 300);
  // Eight text rows 14 high, every 30 rows, made of short strokes.
  for (int r = 0; r < 8; ++r)
    for (int x = 10; x < 390; x += 6) p.Fill(x, 20 + r * 30, x + 3, 33 + r * 30);
  tagRECT band = {0, 0, 399, 299};
  _rownode* rows = RowDivide(p.bits.data(), 400, 300, band);
  Runs got = Of(rows);
  ASSERT_EQ(8u, got.size());
  EXPECT_EQ(20, got[0].first);
  // The last inked row is 33; the end is one past it.
  EXPECT_EQ(34, got[0].second);
  DelRowNode(rows);
  // The vertical limits come first here, then the horizontal ones, unlike in tagRECT.
  _crowdivide d = {0, 299, 0, 399, 1, p.bits.data(), 400, 300};
  _rownode* out = nullptr;
  ASSERT_EQ(1, CRowDivide_DoDivide(&d, &out));
  EXPECT_EQ(8u, Of(out).size());
  CRowDivide_FreeRow(out);

  Page blank(100, 100);
  tagRECT all = {0, 0, 99, 99};
  EXPECT_EQ(nullptr, RowDivide(blank.bits.data(), 100, 100, all));
  // Narrow band: ink within 23 rows becomes one run.
  Page small(100, 100);
  small.Fill(10, 30, 60, 38);
  small.Fill(10, 44, 60, 50);
  _rownode* one = RowDivide(small.bits.data(), 100, 100, all);
  EXPECT_EQ((Runs{{30, 51}}), Of(one));
  DelRowNode(one);
  // A 5-pixel band inside one byte counts only its own pixels.
  Page b5(16, 4);
  b5.Fill(0, 0, 15, 3);
  int16_t prof[4];
  // Columns 9 to 13 all fall in the second byte. Every pixel is inked, so counting the whole byte
  // would give 8 instead of 5.
  tagRECT inByte = {9, 0, 13, 3};
  ProjectionOntoYAxis(b5.bits.data(), 16, 4, inByte, prof);
  EXPECT_EQ(5, prof[0]);
}

}  // namespace
