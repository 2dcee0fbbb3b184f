// Connected components: the byte runs, 8-connectivity, merging, pixel counts and order of the
// labelling, its allocation failures, tiny-component removal, text-size counts, adopted pieces and
// the rectangle-list filters.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "alloc.h"
#include "page_util.h"

namespace {

// Edges are inclusive, so a single pixel has l == r and t == b. px is the component's pixel count
// as the labelling reports it, which includes white pixels bridged inside a run: "#..#...." gives
// 4, not 2.
struct Box {
  int l, t, r, b;
  long long px;
  bool operator==(const Box& o) const { return l == o.l && t == o.t && r == o.r && b == o.b && px == o.px; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.l << "," << b.t << "," << b.r << "," << b.b << " px " << b.px << ")";
}

// Copies the records in their stored order, so every comparison against a result also pins the
// order of the components.
std::vector<Box> Boxes(const CNCRec& c) {
  std::vector<Box> out;
  for (int i = 0; i < c.nCNCNum; i++) {
    const BlockIndex& b = c.pCNCs[i];
    out.push_back({b.rect.left, b.rect.top, b.rect.right, b.rect.bottom, b.nPixelNum});
  }
  return out;
}

// The boxes are copied out before c is destroyed, so the result does not depend on its arrays. The
// const_cast is there because CreateNCRec takes a non-const pointer. A successful RecNameCard must
// also have let go of the image.
std::vector<Box> Label(const Page& p) {
  CNCRec c;
  EXPECT_EQ(1, c.CreateNCRec(const_cast<uint8_t*>(p.bits.data()), p.width, p.height));
  EXPECT_EQ(1, c.RecNameCard());
  EXPECT_EQ(nullptr, c.pImage);
  return Boxes(c);
}

TEST(Labelling, ShapesAndByteRuns) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Box> want;
  } cases[] = {
      {"diagonal pair", {"#.", ".#"}, {{0, 0, 1, 1, 2}}},
      {"anti-diagonal", {".#", "#."}, {{0, 0, 1, 1, 2}}},
      {"two white apart in a byte: one run", {"#..#...."}, {{0, 0, 3, 0, 4}}},
      {"three white apart: two", {"#...#..."}, {{0, 0, 0, 0, 1}, {4, 0, 4, 0, 1}}},
      {"one white across a byte border: two", {"......#..#......"}, {{6, 0, 6, 0, 1}, {9, 0, 9, 0, 1}}},
      {"adjacent across a border: one", {".......##......."}, {{7, 0, 8, 0, 2}}},
      {"a run of ten", {"..##########...."}, {{2, 0, 11, 0, 10}}},
      {"U shape: the left arm survives",
       {"#.......#", "#.......#", "#.......#", "#########"},
       {{0, 0, 8, 3, 15}}},
      {"order by first run",
       {"......#...", "#.........", "#...#....."},
       {{6, 0, 6, 0, 1}, {0, 1, 0, 2, 2}, {4, 2, 4, 2, 1}}},
      {"W shape: three arms",
       {"#...#...#", "#...#...#", "#########"},
       {{0, 0, 8, 2, 15}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, Label(Page::FromText(c.rows))) << c.name;
}

// 0x02 is column 6 and 0x80 in the next byte is column 8. Only column 7 is white between them, yet
// they stay apart because gaps are bridged within a byte, not over its border. 0x90 has columns 0
// and 3 set, and the two white pixels between them are bridged, which gives 4 pixels.
TEST(Labelling, BytesOf0x02And0x80AreTwoComponents) {
  Page p(16, 1);
  p.bits = {0x02, 0x80};
  EXPECT_EQ((std::vector<Box>{{6, 0, 6, 0, 1}, {8, 0, 8, 0, 1}}), Label(p));
  p.bits = {0x90, 0x00};
  EXPECT_EQ((std::vector<Box>{{0, 0, 3, 0, 4}}), Label(p));
}

TEST(Labelling, ARowOf16000PixelsHolds4000Runs) {
  // Two runs in every byte: the most a row can hold, as in an undilated crop of the underline cut.
  Page p(16000, 3);
  // 0x88 sets columns 0 and 4 of a byte, and three white pixels are too many to bridge. The last
  // run therefore starts at 1999 * 8 + 4 = 15996.
  for (int x = 0; x < 2000; x++) p.bits[x] = 0x88;
  std::vector<Box> boxes = Label(p);
  ASSERT_EQ(4000u, boxes.size());
  EXPECT_EQ((Box{0, 0, 0, 0, 1}), boxes[0]);
  EXPECT_EQ((Box{15996, 0, 15996, 0, 1}), boxes.back());
  // A row is 2000 bytes, so this repeats the first row in the other two. Runs stack into strokes
  // three pixels high and the number of components stays at 4000.
  for (int x = 0; x < 2000; x++) p.bits[2000 + x] = p.bits[4000 + x] = 0x88;
  boxes = Label(p);
  ASSERT_EQ(4000u, boxes.size());
  EXPECT_EQ((Box{4, 0, 4, 2, 3}), boxes[1]);
}

TEST(Labelling, AnEmptyPageHasNoComponents) {
  for (int h : {0, 1, 50}) {
    CNCRec c;
    Page p(40, h);
    ASSERT_EQ(1, c.CreateNCRec(p.bits.data(), 40, h));
    // Finding nothing is a success: the return value is 1, with a zero count and a null array.
    // Callers cannot tell an empty page from a failure by the array alone.
    EXPECT_EQ(1, c.GetRunLength());
    EXPECT_EQ(0, c.nCNCNum);
    EXPECT_EQ(nullptr, c.pCNCs);
  }
  CNCRec c;
  Page p(40, 50);
  ASSERT_EQ(1, c.CreateNCRec(p.bits.data(), 40, 50));
  EXPECT_EQ(1, c.RecNameCard());
  EXPECT_EQ(nullptr, c.pImage);
}

TEST(Labelling, BitsBeyondTheWidthAreWhite) {
  Page p(13, 1);
  p.bits = {0x00, 0x0F};  // columns 12 to 15: only 12 is on the page
  EXPECT_EQ((std::vector<Box>{{12, 0, 12, 0, 1}}), Label(p));
}

Page Dots() {
  Page p(750, 600);
  // Fill includes both corners, so each dot covers 2 x 2 pixels. With a step of 5 the last one
  // ends at column 746 and row 596.
  for (int y = 0; y < 120; y++)
    for (int x = 0; x < 150; x++) p.Fill(5 * x, 5 * y, 5 * x + 1, 5 * y + 1);
  return p;
}

TEST(Labelling, ManyComponentsAcrossTheCompactionMark) {
  // 150 x 120 dots, each 2 x 2, three white pixels apart: 18000 components; then a bar under every
  // other row of dots joins it into a comb, so that compaction has merged records to squeeze.
  Page p = Dots();
  std::vector<Box> dots = Label(p);
  ASSERT_EQ(18000u, dots.size());
  EXPECT_EQ((Box{745, 595, 746, 596, 4}), dots.back());
  // The bar lies directly under the dots of its row, in 5 * y + 2. Rows 5 * y + 3 and 5 * y + 4
  // stay white, so the next row of dots remains separate: 60 combs and 60 * 150 single dots.
  for (int y = 0; y < 120; y += 2) p.Fill(0, 5 * y + 2, 746, 5 * y + 2);
  std::vector<Box> combs = Label(p);
  ASSERT_EQ(60u + 60u * 150u, combs.size());
  int seen = 0;
  for (const Box& b : combs) {
    // Skips the single dots, whose edges differ by 1. A comb has 150 dots of 4 pixels and a bar of
    // 747.
    if (b.r - b.l < 100) continue;
    EXPECT_EQ((Box{0, 10 * seen, 746, 10 * seen + 2, 150 * 4 + 747}), b) << seen;
    seen++;
  }
  EXPECT_EQ(60, seen);
}

TEST(Labelling, EveryFailedAllocationGivesZeroAndNoComponents) {
  Page p = Dots();
  CNCRec probe;
  ASSERT_EQ(1, probe.CreateNCRec(p.bits.data(), p.width, p.height));
  docseg_alloc_fail_at(0);
  ASSERT_EQ(1, probe.GetRunLength());
  const long calls = docseg_alloc_count();
  ASSERT_GT(calls, 30);  // the component array grows 17 times
  for (long n = 1; n <= calls; n++) {
    CNCRec c;
    ASSERT_EQ(1, c.CreateNCRec(p.bits.data(), p.width, p.height));
    // Armed only after CreateNCRec has succeeded, so that n counts the allocations of the
    // labelling and not those of the image.
    docseg_alloc_fail_at(n);
    EXPECT_EQ(0, c.RecNameCard()) << n;
    EXPECT_EQ(0, c.nCNCNum);
    EXPECT_EQ(nullptr, c.pCNCs);
    EXPECT_EQ(nullptr, c.pImage);
  }
  docseg_alloc_fail_at(1);
  CNCRec c;
  EXPECT_EQ(0, c.CreateNCRec(p.bits.data(), p.width, p.height));
  // Disarmed first, so that the 0 returned for the negative width comes from the size and not from
  // a failed allocation.
  docseg_alloc_fail_at(0);
  EXPECT_EQ(0, c.CreateNCRec(p.bits.data(), -1, 4));
}

TEST(PickTinyBlocks, DropsSpecksAndHairlinesAt300Dpi) {
  struct Case {
    int w, h, pixels;  // pixel box and ink count
    bool kept;
  } cases[] = {
      {4, 29, 116, false},  // Width 3, Height 28 < 30
      {4, 31, 124, true},   // Height 30
      {29, 4, 116, false},
      {31, 4, 124, true},
      {8, 8, 24, false},    // under 8 x 8 in box sizes (7 x 7) and 24 < 25 pixels
      {8, 8, 25, true},
  };
  for (const Case& c : cases) {
    CNCRec cnc;
    cnc.nCNCNum = 2;
    cnc.pCNCs = (BlockIndex*)docseg_calloc(2, sizeof(BlockIndex));
    // Width and Height are differences of inclusive edges, one less than the pixel size: 31 pixels
    // give 30, which is just enough to be kept.
    cnc.pCNCs[0].rect = CRect(10, 10, 10 + c.w - 1, 10 + c.h - 1);
    cnc.pCNCs[0].nPixelNum = c.pixels;
    cnc.pCNCs[1].rect = CRect(100, 100, 140, 140);
    cnc.pCNCs[1].nPixelNum = 1000;
    TestDoc d(Page(8, 8), 300);
    EXPECT_EQ(0, d->PickTinyBlocks(cnc));
    ASSERT_EQ(c.kept ? 2 : 1, cnc.nCNCNum) << c.w << "x" << c.h;
    // The large second record must survive in every case, moving down to index 0 when the first is
    // dropped.
    EXPECT_EQ(100, cnc.pCNCs[cnc.nCNCNum - 1].rect.left);
  }
  // At 50,000 dpi d * d leaves 32 bits; a big blob stays, a small one goes.
  CNCRec cnc;
  cnc.nCNCNum = 1;
  cnc.pCNCs = (BlockIndex*)docseg_calloc(1, sizeof(BlockIndex));
  cnc.pCNCs[0].rect = CRect(0, 0, 2000, 2000);
  cnc.pCNCs[0].nPixelNum = 4000000;
  // 50,000 squared is 2,500,000,000, above the signed 32-bit maximum of 2,147,483,647. A wrapped
  // product could turn the size comparisons around.
  TestDoc d(Page(8, 8), 50000);
  d->PickTinyBlocks(cnc);
  EXPECT_EQ(1, cnc.nCNCNum);
}

TEST(GetTextCNCNum, CountsTextHeightsCentredInTheRectangle) {
  CNCRec cnc;
  const int heights[] = {15, 16, 30, 44, 45};
  cnc.nCNCNum = 6;
  cnc.pCNCs = (BlockIndex*)docseg_calloc(6, sizeof(BlockIndex));
  // With a font height of 30 the counted heights lie strictly between 15 and 45, so 16, 30 and 44
  // count while both limits do not. The second result takes any height centred in the rectangle,
  // hence 5.
  for (int i = 0; i < 5; i++) cnc.pCNCs[i].rect = CRect(100 * i, 0, 100 * i + 20, heights[i]);
  cnc.pCNCs[5].rect = CRect(5000, 0, 5020, 30);  // centred outside
  TestDoc d(Page(8, 8));
  d->SetFontHeight(30);
  CRect r(0, 0, 1000, 1000);
  int all = -1;
  EXPECT_EQ(3, d->GetTextCNCNum(cnc, r, &all));
  EXPECT_EQ(5, all);
  EXPECT_EQ(3, d->GetTextCNCNum(cnc, r, nullptr));
}

TEST(AddCNCs, AdoptsAndOrdersByTop) {
  CNCRec cnc;
  BlockIndex* pieces = (BlockIndex*)docseg_calloc(4, sizeof(BlockIndex));
  const int tops[] = {40, 10, 30, 10};
  for (int i = 0; i < 4; i++) {
    pieces[i].rect = CRect(i, tops[i], i + 5, tops[i] + 5);
    // A non-null marker that points to no real region: AddCNCs has to clear it without following
    // it.
    pieces[i].pRegion = reinterpret_cast<CRegion*>(&cnc);
  }
  EXPECT_EQ(0, cnc.AddCNCs(pieces, 4));
  ASSERT_EQ(4, cnc.nAddNum);
  // The two pieces with top 10 keep the order they were given in, left 1 before left 3.
  const int wantTop[] = {10, 10, 30, 40}, wantLeft[] = {1, 3, 2, 0};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(wantTop[i], cnc.pAddCNCs[i].rect.top);
    EXPECT_EQ(wantLeft[i], cnc.pAddCNCs[i].rect.left);
    EXPECT_EQ(nullptr, cnc.pAddCNCs[i].pRegion);
  }
}

// Rectangle lists as vectors of boxes.
struct Rects {
  rectARRAY a;
  explicit Rects(const std::vector<tagRECT>& r) {
    a.nNum = a.nMaxNum = (int)r.size();
    // One record more than needed, so that an empty list does not ask for zero bytes.
    a.pRect = (rect_str*)docseg_calloc(r.size() + 1, sizeof(rect_str));
    for (size_t i = 0; i < r.size(); i++) {
      // The first extra value is the record's original index. Get returns it as the fifth number,
      // which shows which record survived or took in the others.
      a.pRect[i] = {r[i].left, r[i].top, r[i].right, r[i].bottom, {(int)i, 7, 8}};
    }
  }
  ~Rects() { docseg_free(a.pRect); }
  std::vector<std::vector<int>> Get() const {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < a.nNum; i++)
      out.push_back({a.pRect[i].left, a.pRect[i].top, a.pRect[i].right, a.pRect[i].bottom, a.pRect[i].nExtra[0]});
    return out;
  }
};

TEST(RectLists, KickRectRemovesNarrowAndSmallRecords) {
  Rects r({{0, 0, 3, 99}, {0, 0, 9, 9}, {0, 0, 4, 4}, {0, 0, 5, 5}});
  TestDoc d(Page(8, 8));
  // 36 is the least area and 5 the least side. The area counts both edges: {0, 0, 5, 5} is 6 * 6 =
  // 36 and stays, {0, 0, 4, 4} is 25 and goes. The first record has area enough but is too narrow.
  EXPECT_EQ(0, d->KickRect(r.a, 36, 5));
  EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 9, 9, 1}, {0, 0, 5, 5, 3}}), r.Get());
  Rects e({});
  EXPECT_EQ(0, d->KickRect(e.a, 1, 1));
  EXPECT_EQ(0, e.a.nNum);
}

TEST(RectLists, CombineSelfExamples) {
  struct Case {
    std::vector<tagRECT> in;
    int dx, dy;
    std::vector<std::vector<int>> out;
  } cases[] = {
      {{{0, 0, 10, 10}, {5, 5, 20, 20}}, 0, 0, {{0, 0, 20, 20, 0}}},
      {{{0, 0, 10, 10}, {10, 0, 20, 10}}, 0, 0, {{0, 0, 10, 10, 0}, {10, 0, 20, 10, 1}}},  // right exclusive
      {{{0, 0, 10, 10}, {10, 0, 20, 10}}, 4, 4, {{0, 0, 20, 10, 0}}},                      // side by side
      {{{0, 0, 10, 10}, {0, 12, 10, 20}}, 4, 4, {{0, 0, 10, 20, 0}}},                      // stacked
      {{{0, 0, 10, 10}, {30, 0, 40, 10}, {9, 0, 31, 10}}, 0, 0, {{0, 0, 40, 10, 0}}},       // a second pass
  };
  TestDoc d(Page(8, 8));
  for (const Case& c : cases) {
    // In the last case records 0 and 1 do not meet; only record 2 overlaps both. Merging has to go
    // on after the first join to reach one box, which keeps the index of record 0.
    Rects r(c.in);
    EXPECT_EQ(0, d->CombineSelf(r.a, c.dx, c.dy));
    EXPECT_EQ(c.out, r.Get());
  }
  Rects r({{0, 0, 10, 10}, {5, 5, 20, 20}});
  // The same list is used for both rounds. The pair would merge on success, so a count of 2 shows
  // that a failure at either allocation leaves the records unmerged.
  for (int n = 1; n <= 2; n++) {
    docseg_alloc_fail_at(n);
    EXPECT_EQ(DOCSEG_FAILED, d->CombineSelf(r.a, 0, 0));
    EXPECT_EQ(2, r.a.nNum);
  }
  docseg_alloc_fail_at(0);
}

TEST(RectLists, CombineSelfDisMergesWithinTheDistance) {
  struct Case {
    std::vector<tagRECT> in;
    // The gap must be smaller than the distance: a gap of 4 stays open at dx 4 and closes at dx 5.
    // Overlapping boxes merge even at distance 0.
    int dx, dy;
    size_t left;
  } cases[] = {
      {{{0, 0, 10, 10}, {5, 5, 20, 20}}, 0, 0, 1},
      {{{0, 0, 10, 10}, {10, 0, 20, 10}}, 0, 0, 2},  // touching only: apart with no distance
      {{{0, 0, 10, 10}, {10, 0, 20, 10}}, 1, 0, 1},
      {{{0, 0, 10, 10}, {14, 0, 20, 10}}, 4, 0, 2},
      {{{0, 0, 10, 10}, {14, 0, 20, 10}}, 5, 0, 1},
      {{{10, 10, 20, 20}, {0, 0, 30, 30}}, 0, 0, 1},  // B around A
  };
  TestDoc d(Page(8, 8));
  for (const Case& c : cases) {
    Rects r(c.in);
    EXPECT_EQ(0, d->CombineSelf_dis(r.a, c.dx, c.dy));
    EXPECT_EQ(c.left, (size_t)r.a.nNum) << c.dx;
  }
  Rects r({{0, 0, 10, 10}, {5, 5, 20, 20}});
  docseg_alloc_fail_at(1);
  EXPECT_EQ(DOCSEG_FAILED, d->CombineSelf_dis(r.a, 0, 0));
  docseg_alloc_fail_at(0);
  EXPECT_EQ(2, r.a.nNum);
}

}  // namespace
