// Page-map cleaning: the quarter-scale map, thickening, stray dots, whitening, row and column
// counts, book-side and black-border cuts, and allocation failures.
#include <gtest/gtest.h>

#include "Doc.h"
#include "alloc.h"
#include "page_util.h"

namespace {

// A 9 x 5 page leaves one column and one row over after whole blocks of four, so the small size
// must round up to 3 x 2. The only ink, (8, 4), lies in that leftover block and must appear at (2,
// 1).
TEST(CompressMap, FourByFourBlocksGiveOnePixel) {
  Page p(9, 5);
  p.Set(8, 4);
  TestDoc d(p);
  ASSERT_EQ(0, d->CompressMap());
  const MAPINFO& s = d->SmallMap;
  EXPECT_EQ(3, s.nWidth);
  EXPECT_EQ(2, s.nHeight);
  EXPECT_EQ(1, s.nLineBytes);
  EXPECT_EQ(2, s.nBitsSize);
  EXPECT_EQ(0, s.nLeft + s.nRight + s.nTop + s.nBottom);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(x == 2 && y == 1, MapPixel(s, x, y)) << x << "," << y;
}

TEST(CompressMap, EveryBlockOfAWidePageMatchesItsPixels) {
  // 77 columns: the row length (10 bytes) is no multiple of four.
  Page p(77, 23);
  // 37 shares no factor with 77, so the sixty pixels fall in sixty different columns while their
  // rows cycle through the height. The pattern is the same on each run.
  for (int i = 0; i < 60; i++) p.Set((i * 37) % 77, (i * 11) % 23);
  TestDoc d(p);
  ASSERT_EQ(0, d->CompressMap());
  const MAPINFO& s = d->SmallMap;
  ASSERT_EQ(20, s.nWidth);
  ASSERT_EQ(6, s.nHeight);
  for (int y = 0; y < s.nHeight; y++) {
    for (int x = 0; x < s.nWidth; x++) {
      bool any = false;
      // Blocks at the right and bottom are partial: 77 columns leave one for the last block and 23
      // rows leave three, so the reference loop has to stop at the page edge.
      for (int yy = 4 * y; yy < 4 * y + 4 && yy < p.height; yy++)
        for (int xx = 4 * x; xx < 4 * x + 4 && xx < p.width; xx++) any |= p.Get(xx, yy);
      EXPECT_EQ(any, MapPixel(s, x, y)) << x << "," << y;
    }
    // Bits beyond the width stay white.
    for (int x = s.nWidth; x < 8 * s.nLineBytes; x++) EXPECT_FALSE(MapPixel(s, x, y));
  }
}

TEST(CompressMap, FailedAllocationReportsAndLeavesTheSmallMap) {
  TestDoc d(Page(40, 40));
  // The document is built before the counter is armed, so the first and second allocations counted
  // here belong to CompressMap. Failing either must not leave a half-set small map.
  for (int n = 1; n <= 2; n++) {
    docseg_alloc_fail_at(n);
    EXPECT_EQ(DOCSEG_FAILED, d->CompressMap());
    EXPECT_EQ(nullptr, d->SmallMap.pBits);
    EXPECT_EQ(0, d->SmallMap.nWidth);
  }
  // Zero turns the forced failure off; the setting outlives the call and would otherwise reach
  // later allocations.
  docseg_alloc_fail_at(0);
}

// Bit 7 of the left byte and bit 0 of the right one are the pixels that get filled. 0x06 0x40 has
// ink at 6 and 9, so whites 7 and 8 turn black. In 0x66 0x20 the gap is 7 to 9 and 9 stays white,
// and the two-pixel gap inside 0x66 is not closed at all.
TEST(DilateMap, BridgesSmallGapsAcrossByteBorders) {
  struct Case {
    uint8_t left, right, wantLeft, wantRight;
  } cases[] = {
      {0x06, 0x40, 0x07, 0xC0},  // gap 2
      {0x06, 0x10, 0x06, 0x10},  // gap 4
      {0x66, 0x20, 0x67, 0xA0},  // 0x66 bridges to first ink at position 2
      {0x66, 0x10, 0x66, 0x10},  // but not 3
      {0x00, 0x80, 0x00, 0x80},
      {0x01, 0x00, 0x01, 0x00},
  };
  for (const Case& c : cases) {
    Page p(16, 1);
    p.bits = {c.left, c.right};
    TestDoc d(p);
    // MapOf gives the test a map with bits of its own, which it has to release with docseg_free.
    MAPINFO m = MapOf(p);
    EXPECT_EQ(0, d->DilateMap(m));
    EXPECT_EQ(c.wantLeft, m.pBits[0]) << (int)c.left << " " << (int)c.right;
    EXPECT_EQ(c.wantRight, m.pBits[1]) << (int)c.left << " " << (int)c.right;
    docseg_free(m.pBits);
  }
}

TEST(DilateMap, InnerRowsTakeTheirNeighboursFromThePage) {
  Page p(8, 4);
  p.bits = {0x80, 0x00, 0x01, 0x00};
  TestDoc d(p);
  MAPINFO m = MapOf(p);
  // Row 1 must become 0x80 | 0x01 = 0x81 from page rows 0 and 2; reading the map instead would
  // give 0x11. Row 2 likewise must not pick up the 0x80 just added to row 1, so it stays 0x01.
  m.pBits[0] = 0x10;  // the map's own rows are not what row 1 takes
  ASSERT_EQ(0, d->DilateMap(m));
  EXPECT_EQ(0x10, m.pBits[0]);  // the first and last rows take nothing
  EXPECT_EQ(0x81, m.pBits[1]);
  EXPECT_EQ(0x01, m.pBits[2]);
  EXPECT_EQ(0x00, m.pBits[3]);
  docseg_free(m.pBits);
}

// A pixel needs ink on two opposite sides to stay. The line's left end (1, 1) has ink at its right
// and at both upper corners, but nothing opposite any of them, so it goes.
TEST(DelPot, KeepsLinesWithoutTheirEndsAndDropsDots) {
  Page p = Page::FromText({
      "#.#.......",
      ".########.",
      "..........",
      "....#.....",
      "#........#",
      "...#......",
  });
  TestDoc d(p);
  MAPINFO m = MapOf(p);
  ASSERT_EQ(0, d->DelPot(m));
  // The line loses its two end pixels, the lone pixel goes, the border rows and columns stay.
  Page want = Page::FromText({
      "#.#.......",
      "..######..",
      "..........",
      "..........",
      "#........#",
      "...#......",
  });
  EXPECT_EQ(want.bits, PageOf(m).bits);
  docseg_free(m.pBits);
  // Two columns leave no inner pixel with neighbours on both sides, and both filters refuse such a
  // map.
  MAPINFO tiny = MapOf(Page(2, 9));
  EXPECT_EQ(DOCSEG_TOO_LARGE, d->DelPot(tiny));
  EXPECT_EQ(DOCSEG_TOO_LARGE, d->ErrodeMap(tiny));
  docseg_free(tiny.pBits);
  MAPINFO m2 = MapOf(p);
  docseg_alloc_fail_at(1);
  EXPECT_EQ(DOCSEG_FAILED, d->DelPot(m2));
  docseg_alloc_fail_at(0);
  // A failed allocation must leave the map's bits as they were, not partly filtered.
  EXPECT_EQ(p.bits, PageOf(m2).bits);
  docseg_free(m2.pBits);
}

TEST(DelPot, AgreesWithThePixelRuleOnARandomPage) {
  Page p(53, 31);
  // The fixed seed and wrapping 32-bit arithmetic give the same page on each run, with about one
  // pixel in three set; the test uses the upper bits because the low ones of such a generator
  // repeat quickly.
  uint32_t s = 12345;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      s = s * 1103515245u + 12345u;
      if ((s >> 16) % 3 == 0) p.Set(x, y);
    }
  TestDoc d(p);
  MAPINFO m = MapOf(p);
  MAPINFO e = MapOf(p);
  ASSERT_EQ(0, d->DelPot(m));
  ASSERT_EQ(0, d->ErrodeMap(e));
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      bool inner = x > 0 && y > 0 && x < p.width - 1 && y < p.height - 1;
      bool keep = p.Get(x, y);
      bool keepE = keep;
      if (inner && keep) {
        // Neighbours are read from the untouched page, so a filter that looked at pixels it had
        // already removed would disagree with this rule.
        auto g = [&](int dx, int dy) { return p.Get(x + dx, y + dy); };
        // DelPot keeps a pixel with an opposite pair in one of four directions; ErrodeMap asks for
        // both the horizontal and the vertical pair.
        keep = (g(-1, 0) && g(1, 0)) || (g(1, -1) && g(-1, 1)) || (g(0, -1) && g(0, 1)) || (g(-1, -1) && g(1, 1));
        keepE = g(-1, 0) && g(1, 0) && g(0, -1) && g(0, 1);
      }
      EXPECT_EQ(keep, MapPixel(m, x, y)) << x << "," << y;
      EXPECT_EQ(keepE, MapPixel(e, x, y)) << x << "," << y;
    }
  docseg_free(m.pBits);
  docseg_free(e.pBits);
}

// Rectangle edges are inclusive: columns 3 to 5 over three rows take 9 pixels and leave 81. A
// rectangle reaching even one pixel beyond the map is ignored as a whole, not clipped, so it
// leaves all 90.
TEST(ClearRect, WhitensInsideTheMapOnly) {
  struct Case {
    line_str r;
    int cleared;  // ink pixels left of 30 x 3 = 90
  } cases[] = {
      {{3, 0, 5, 2, 0, 0}, 81},     // inside one byte
      {{6, 1, 17, 1, 0, 0}, 78},    // across three bytes
      {{0, 0, 29, 2, 0, 0}, 0},
      {{5, 0, 4, 2, 0, 0}, 90},     // empty
      {{-1, 0, 4, 2, 0, 0}, 90},    // outside
      {{0, 0, 30, 2, 0, 0}, 90},
      {{0, 0, 3, 3, 0, 0}, 90},
  };
  for (Case& c : cases) {
    Page p(30, 3);
    p.Fill(0, 0, 29, 2);
    TestDoc d(p);
    MAPINFO m = MapOf(p);
    d->ClearRect(m, c.r);
    Page got = PageOf(m);
    int n = 0;
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 30; x++) {
        bool in = x >= c.r.left && x <= c.r.right && y >= c.r.top && y <= c.r.bottom;
        // Ignored rectangles may cover ink that rightly stays, so only the total is checked for
        // them. For the others the total also catches pixels whitened outside the rectangle.
        if (c.cleared != 90 && in) {
          EXPECT_FALSE(got.Get(x, y));
        }
        n += got.Get(x, y);
      }
    EXPECT_EQ(c.cleared, n) << c.r.left << " " << c.r.right;
    docseg_free(m.pBits);
  }
}

TEST(CutSide, WhitensOutsideTheWorkingRectangle) {
  Page p(20, 10);
  p.Fill(0, 0, 19, 9);
  // A new document's working rectangle spans the whole page, so cutting changes nothing until the
  // limits are narrowed.
  TestDoc whole(p);
  whole->CutSide();
  EXPECT_EQ(p.bits, PageOf(whole->PageMap).bits);
  TestDoc d(p);
  d->PageMap.nLeft = 3;
  d->PageMap.nRight = 15;
  d->PageMap.nTop = 2;
  d->PageMap.nBottom = 7;
  d->CutSide();
  Page got = PageOf(d->PageMap);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 20; x++) EXPECT_EQ(x >= 3 && x <= 15 && y >= 2 && y <= 7, got.Get(x, y));
}

// Bit 0 is the leftmost pixel of a byte, and byte indexes run on through the map: with three bytes
// to a row, 3 to 5 is row 1. The first bit applies to the first byte and the last bit to the last
// byte, so {0, 2, 4, 3} counts half of 0xFF, the whole of 0x0F and half of 0xF0.
TEST(PixelCounts, RowAndColumnCounts) {
  Page p(24, 4);
  p.bits = {0xFF, 0x0F, 0xF0, 0x81, 0x00, 0x01, 0x81, 0x00, 0x00, 0x80, 0x00, 0x00};
  TestDoc d(p);
  MAPINFO& m = d->PageMap;
  struct H {
    int fB, lB, fb, lb, n;
  } hs[] = {
      {0, 0, 2, 5, 4},   // one byte: only bits 2 to 5
      {0, 0, 0, 7, 8},
      {1, 1, 0, 3, 0},
      {0, 2, 4, 3, 4 + 4 + 4},
      {0, 2, 0, 7, 16},
      {3, 5, 0, 0, 2},
  };
  for (const H& h : hs) EXPECT_EQ(h.n, d->h_len(m, h.fB, h.lB, h.fb, h.lb)) << h.fB << " " << h.fb << " " << h.lb;
  EXPECT_EQ(4, d->v_len(m, 0, 0, 4));
  EXPECT_EQ(2, d->v_len(m, 0, 0, 2));
  EXPECT_EQ(0, d->v_len(m, 0, 0, 0));
  EXPECT_EQ(1, d->v_len(m, 0, 0, 1));
  EXPECT_EQ(1, d->v_len(m, 2, 7, 9));  // rows beyond the bits are not read
}

TEST(PixelCounts, LongestRunKeepsTheEarlierOfEqualOnes) {
  // Row 0 from column 2: ink, ink, white, ink, ink, ink, white, ink, ink, ink. Column 0 from row 1:
  // white, ink, ink, white, ink, ink, ink.
  Page wide = Page::FromText({
      "..##.###.###..",
      "..............",
      "#.............",
      "#.............",
      "..............",
      "#.............",
      "#.............",
      "#.............",
  });
  TestDoc d(wide);
  // No real position is -99, so the value shows whether start was written; a stretch without ink
  // must leave it alone.
  int start = -99;
  EXPECT_EQ(3, d->sequential_h_len(d->PageMap, 2, 0, 10, start));
  // Runs of three begin at columns 5 and 9 and the earlier wins. The position is counted from the
  // map's edge, not from the scan's first column.
  EXPECT_EQ(5, start);
  start = -99;
  EXPECT_EQ(0, d->sequential_h_len(d->PageMap, 0, 1, 14, start));
  EXPECT_EQ(-99, start);
  start = -99;
  EXPECT_EQ(3, d->sequential_v_len(d->PageMap, 0, 1, 7, start));
  EXPECT_EQ(5, start);
  start = -99;
  EXPECT_EQ(3, d->sequential_v_len(d->PageMap, 0, 5, 50, start));  // past the last row: not read
  EXPECT_EQ(5, start);
}

// With divisor 2 a band ends at the first line less than half ink. A band of 120 columns exceeds
// the limit of 100, a third of 300, and is taken for content.
TEST(CutBookSide, MovesPastADarkBand) {
  struct Case {
    int band;  // solid columns at the left
    int wantLeft;
  } cases[] = {
      {30, 30},   // a tenth of 300 columns: the first column less than half ink
      {0, 0},
      {120, 0},   // wider than a third of the width: the left stays
  };
  for (const Case& c : cases) {
    Page p(300, 200);
    if (c.band) p.Fill(0, 0, c.band - 1, 199);
    TestDoc d(p);
    EXPECT_EQ(0, d->CutBookSide(2));
    EXPECT_EQ(c.wantLeft, d->PageMap.nLeft) << c.band;
    EXPECT_EQ(299, d->PageMap.nRight);
    EXPECT_EQ(0, d->PageMap.nTop);
    EXPECT_EQ(199, d->PageMap.nBottom);
  }
  Page p(300, 200);
  p.Fill(0, 0, 299, 9);
  p.Fill(250, 0, 299, 199);
  TestDoc d(p);
  EXPECT_EQ(0, d->CutBookSide(2));
  // Right is the last column kept and top the first row kept, so a band from column 250 gives 249
  // and ten solid rows give 10.
  EXPECT_EQ(250 - 1, d->PageMap.nRight);
  EXPECT_EQ(10, d->PageMap.nTop);
}

// The suffix makes googletest run this suite before ordinary ones, as it advises for death tests.
// The pattern must match the text of the failed assertion.
TEST(CutBookSideDeathTest, NeedsANonZeroDivisor) {
  TestDoc d(Page(30, 30));
  EXPECT_DEATH(d->CutBookSide(0), "k!=0");
}

TEST(CutBlackRubbish, MovesPastABlackBorderAndLeavesACleanPage) {
  // A 300 dpi page with a black scanner border 40 columns wide at the left and 30 rows at the
  // bottom, and some text-like ink inside.
  Page p(1200, 1600);
  p.Fill(0, 0, 39, 1599);
  p.Fill(0, 1570, 1199, 1599);
  for (int y = 200; y < 1400; y += 60)
    for (int x = 200; x < 1000; x += 40) p.Fill(x, y, x + 25, y + 30);
  TestDoc d(p);
  d->CutBlackRubbish();
  // The exact cut is left open: it has to clear the border, columns 0 to 39 and rows 1570 to 1599,
  // without reaching the inner ink, which starts at column 200 and ends at row 1370.
  EXPECT_GE(d->PageMap.nLeft, 40);
  EXPECT_LT(d->PageMap.nLeft, 200);
  EXPECT_LE(d->PageMap.nBottom, 1569);
  EXPECT_GT(d->PageMap.nBottom, 1400);
  EXPECT_EQ(1199, d->PageMap.nRight);
  EXPECT_EQ(0, d->PageMap.nTop);

  // The same ink without a border must leave all four sides in place, which shows that the
  // text-like blocks alone trigger no cut.
  Page clean(1200, 1600);
  for (int y = 200; y < 1400; y += 60)
    for (int x = 200; x < 1000; x += 40) clean.Fill(x, y, x + 25, y + 30);
  TestDoc c(clean);
  c->CutBlackRubbish();
  EXPECT_EQ(0, c->PageMap.nLeft);
  EXPECT_EQ(1199, c->PageMap.nRight);
  EXPECT_EQ(0, c->PageMap.nTop);
  EXPECT_EQ(1599, c->PageMap.nBottom);
}

TEST(Morphology, ErodeDilateOpenClose) {
  const int w = 5, h = 5;
  unsigned char src[w * h] = {0, 0, 0, 0, 0,  //
                              0, 1, 1, 1, 0,  //
                              0, 1, 1, 1, 0,  //
                              0, 1, 1, 1, 1,  //
                              0, 0, 0, 0, 0};
  unsigned char e[w * h], dl[w * h], o[w * h], c[w * h];
  erode(src, w, h, e);
  dilate(src, w, h, dl);
  // Only the centre, index 12, has ink all round it. Dilation reaches diagonally too, or the
  // corner (0, 0) would stay white.
  for (int i = 0; i < w * h; i++) EXPECT_EQ(i == 12 ? 1 : 0, e[i]) << i;
  for (int i = 0; i < w * h; i++) EXPECT_EQ(1, dl[i]) << i;
  ASSERT_EQ(0, Morph_Open(src, w, h, o));
  // Eroding to the centre and growing back restores the 3 x 3 block but loses the spur at (4, 3).
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) EXPECT_EQ(x >= 1 && x <= 3 && y >= 1 && y <= 3, o[y * w + x] == 1);
  ASSERT_EQ(0, Morph_Close(src, w, h, c));
  // Closing the all-ink dilation erodes only at the image edge (outside counts as white).
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) EXPECT_EQ(x >= 1 && x <= 3 && y >= 1 && y <= 3, c[y * w + x] == 1) << x << y;
  // Opening makes at least three allocations, and failing one of the first three must be reported
  // as -1.
  for (int n = 1; n <= 3; n++) {
    docseg_alloc_fail_at(n);
    EXPECT_EQ(-1, Morph_Open(src, w, h, o));
  }
  docseg_alloc_fail_at(0);
}

TEST(ImageRects, GetAndPutCopyTheCoveredBytes) {
  Page p(32, 4);
  for (size_t i = 0; i < p.bits.size(); i++) p.bits[i] = (uint8_t)i;
  TestDoc d(p);
  unsigned char buf[16] = {0};
  EXPECT_EQ(0, d->GetImage(CRect(9, 1, 23, 2), d->PageMap, buf));
  // Columns 9 to 23 touch bytes 1 and 2 of each four-byte row, so rows 1 and 2 give bytes 5, 6, 9
  // and 10. Whole bytes move, including column 8, which lies outside the rectangle.
  const unsigned char want[] = {5, 6, 9, 10};
  for (int i = 0; i < 4; i++) EXPECT_EQ(want[i], buf[i]);
  buf[0] = 0xEE;
  EXPECT_EQ(0, d->PutImage(CRect(9, 1, 23, 2), d->PageMap, buf));
  EXPECT_EQ(0xEE, d->PageMap.pBits[5]);
  unsigned char none[4] = {1, 1, 1, 1};
  // With its bottom above its top the rectangle holds no rows: the call still succeeds and the
  // buffer keeps its contents.
  EXPECT_EQ(0, d->GetImage(CRect(0, 3, 7, 2), d->PageMap, none));
  EXPECT_EQ(1, none[0]);
}

}  // namespace
