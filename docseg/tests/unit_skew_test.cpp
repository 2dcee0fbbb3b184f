// The skew pieces on small drawn pages: the selection and the projection division, the slant of
// two halves, the tile pool and classification, the export's arguments, table, line and border
// skew, and the export under allocation failure.
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "NCRec.h"
#include "RowDivide.h"
#include "TextSkew.h"
#include "alloc.h"
#include "page_util.h"

namespace {

// Text rows of blocks: rows rows of height h with pitch p from top, blocks of width bw with gaps
// of bg between columns x0 .. x1; each block's rows rise by slope per column.
void DrawRows(Page& pg, int x0, int x1, int top, int rows, int h, int p, int bw = 24, int bg = 8, double slope = 0) {
  for (int k = 0; k < rows; k++)
    for (int x = x0; x + bw <= x1; x += bw + bg) {
      const int dy = (int)lround(slope * (x - x0));
      pg.Fill(x, top + k * p + dy, x + bw - 1, top + k * p + dy + h - 1);
    }
}

std::vector<int> Pieces(RowNode* l) {
  std::vector<int> v;
  for (RowNode* q = l; q; q = q->pNext) {
    v.push_back(q->nStart);
    v.push_back(q->nEnd);
  }
  DelRowNode(l);
  return v;
}

TEST(Qpsort, RanksLoToHiHoldTheirValues) {
  struct Case {
    std::vector<short> a;
    int lo, hi;
  } cases[] = {
      {{5, 1, 4, 2, 3}, 1, 3},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 3, 5},
      {{1, 1, 1, 2, 2, 0, 0, 7}, 0, 0},
      {{1, 1, 1, 2, 2, 0, 0, 7}, 7, 7},
      {{3, -2, 7, 7, 0, 5, -9, 4, 4}, 6, 8},  // lo > n - hi: the lower position first
      {{40, 10, 30, 20}, 0, 3},
  };
  for (const Case& c : cases) {
    std::vector<short> a = c.a, sorted = c.a;
    std::sort(sorted.begin(), sorted.end());
    qpsort(a.data(), (int)a.size(), c.lo, c.hi);
    for (int i = c.lo; i <= c.hi; i++) EXPECT_EQ(sorted[i], a[i]) << "rank " << i;
    for (int i = 0; i < c.lo; i++) EXPECT_LE(a[i], a[c.lo]);
    for (int i = c.hi + 1; i < (int)a.size(); i++) EXPECT_GE(a[i], a[c.hi]);
  }
}

TEST(Profiles, CountInkInsideTheRectangleOnly) {
  Page pg(40, 4);
  pg.Fill(0, 0, 39, 0);    // row 0 full
  pg.Fill(3, 1, 12, 1);    // row 1: ten pixels across a byte border
  pg.Set(20, 2);
  short y[4], x[10], iy[4];
  tagRECT r = {5, 0, 14, 3};
  EXPECT_EQ(1, ProjectionOntoYAxis(pg.bits.data(), 40, 4, r, y));
  EXPECT_EQ(10, y[0]);
  EXPECT_EQ(8, y[1]);
  EXPECT_EQ(0, y[2]);
  EXPECT_EQ(1, ProjectionOntoXAxis(pg.bits.data(), 40, 4, r, x));
  EXPECT_EQ(2, x[0]);
  EXPECT_EQ(1, x[9]);
  EXPECT_EQ(1, GetIntesityOnYAxis(pg.bits.data(), 40, 4, r, iy));
  EXPECT_EQ(5, iy[0]);  // 10 pixels in bytes 0 and 1 of the span
  tagRECT empty = {5, 0, 4, 3};
  EXPECT_EQ(0, ProjectionOntoYAxis(pg.bits.data(), 40, 4, empty, y));
}

TEST(RowDivide, Cases) {
  // Narrower than 200: the intensity profile divides; rows within 24 rows come back as one piece.
  {
    Page pg(150, 100);
    DrawRows(pg, 0, 149, 10, 2, 6, 9);  // rows 10..15 and 19..24
    EXPECT_EQ((std::vector<int>{10, 25}), Pieces(RowDivide(pg.bits.data(), 150, 100, tagRECT{0, 0, 149, 99})));
    Page thin(150, 100);
    DrawRows(thin, 0, 149, 10, 1, 6, 9);  // one row lower than 8
    EXPECT_EQ(nullptr, RowDivide(thin.bits.data(), 150, 100, tagRECT{0, 0, 149, 99}));
  }
  // 200 or wider with six rows and more: a faint row in a wide gap is found by its intensity.
  {
    Page pg(300, 400);
    DrawRows(pg, 0, 299, 10, 3, 20, 40);          // rows at 10, 50, 90
    DrawRows(pg, 0, 299, 250, 3, 20, 40);         // rows at 250, 290, 330
    for (int y = 170; y < 190; y++) pg.Fill(0, y, 7, y);  // one word only: below the ink threshold
    EXPECT_EQ((std::vector<int>{10, 30, 50, 70, 90, 110, 170, 190, 250, 270, 290, 310, 330, 350}),
              Pieces(RowDivide(pg.bits.data(), 300, 400, tagRECT{0, 0, 299, 399})));
    // The same page narrower than 200 is divided by intensity alone, which finds the row as well.
    EXPECT_EQ(7u * 2, Pieces(RowDivide(pg.bits.data(), 300, 400, tagRECT{0, 0, 150, 399})).size());
  }
  // Two pieces closer than H/5 and together lower than H + G are merged (H = 40, G = 5).
  {
    Page pg(150, 120);
    DrawRows(pg, 0, 149, 10, 1, 20, 0);
    DrawRows(pg, 0, 149, 32, 1, 10, 0);   // 2 rows below the first, 32 tall together
    DrawRows(pg, 0, 149, 80, 1, 20, 0);
    EXPECT_EQ((std::vector<int>{10, 42, 80, 100}), Pieces(RowDivide(pg.bits.data(), 150, 120, tagRECT{0, 0, 149, 119})));
  }
  // No row piece under 8 rows; fewer than 3 rows, or a rectangle off the page, give nothing.
  {
    Page pg(300, 400);
    DrawRows(pg, 0, 299, 10, 7, 20, 40);
    DrawRows(pg, 0, 299, 300, 1, 5, 0);
    std::vector<int> p = Pieces(RowDivide(pg.bits.data(), 300, 400, tagRECT{0, 0, 299, 399}));
    for (size_t i = 0; i < p.size(); i += 2) EXPECT_GE(p[i + 1] - p[i], 8);
    EXPECT_EQ(nullptr, RowDivide(pg.bits.data(), 300, 400, tagRECT{0, 10, 299, 11}));
    EXPECT_EQ(nullptr, ColDivide(pg.bits.data(), 300, 400, tagRECT{4, 0, 5, 399}));
    EXPECT_EQ(nullptr, RowDivide(pg.bits.data(), 300, 400, tagRECT{0, 0, 300, 399}));
  }
}

TEST(ColDivide, ColumnsOfVerticalText) {
  Page pg(200, 300);
  for (int k = 0; k < 4; k++) pg.Fill(10 + 40 * k, 5, 29 + 40 * k, 280);
  EXPECT_EQ((std::vector<int>{10, 30, 50, 70, 90, 110, 130, 150}),
            Pieces(ColDivide(pg.bits.data(), 200, 300, tagRECT{0, 0, 199, 299})));
}

TEST(GetSlantXY, Cases) {
  tagSIZE size = {400, 400};
  int x = 0, y = 0;
  {
    Page pg(400, 400);
    DrawRows(pg, 0, 399, 40, 2, 20, 60);  // two rows: too few pieces in a half
    GetSlantXY(pg.bits.data(), size, tagRECT{0, 0, 399, 399}, true, x, y);
    EXPECT_EQ(-1, y);
    EXPECT_EQ(250, x);
  }
  {
    Page pg(400, 400);
    DrawRows(pg, 0, 399, 20, 8, 20, 44);
    GetSlantXY(pg.bits.data(), size, tagRECT{0, 0, 399, 399}, true, x, y);
    EXPECT_EQ(0, y);
    EXPECT_EQ(400, x);
  }
  {
    // Rows descending to the right by 1 in 20: the right half lies 10 rows lower.
    Page pg(400, 400);
    DrawRows(pg, 0, 399, 20, 7, 20, 48, 24, 8, 0.05);
    GetSlantXY(pg.bits.data(), size, tagRECT{0, 0, 399, 399}, true, x, y);
    ASSERT_NE(-1, y);
    EXPECT_NEAR(100, -2000 * y / x, 12);
  }
}

TEST(WordSkewPool, Cases) {
  std::vector<int> a(20, 4);
  a.push_back(10);
  a.push_back(12);
  int rise = 99;
  EXPECT_EQ(0, PoolRise(a.data(), (int)a.size(), nullptr, 0, rise));
  EXPECT_EQ(4, rise);
  // The vertical pool when it is the tighter one.
  std::vector<int> b(10, -7);
  b.push_back(-5);
  b.push_back(-9);
  EXPECT_EQ(0, PoolRise(a.data(), (int)a.size(), b.data(), (int)b.size(), rise));
  EXPECT_EQ(-7, rise);
  // Fewer than 3 inliers, or an empty pool, report nothing and leave the rise.
  const int few[] = {0, 0, 100, 100};
  rise = 99;
  EXPECT_EQ(1, PoolRise(few, 4, nullptr, 0, rise));
  EXPECT_EQ(1, PoolRise(nullptr, 0, nullptr, 0, rise));
  EXPECT_EQ(99, rise);
  // Three equal values: the deviation is 0, so they are no inliers either (strict test).
  const int three[] = {5, 5, 5};
  EXPECT_EQ(1, PoolRise(three, 3, nullptr, 0, rise));
}

TEST(WordSkewTile, SlantsAndSizes) {
  struct Case {
    int row, col, result;
  } cases[] = {{249, -249, 3}, {250, 0, 0}, {0, -250, 0}, {-249, 2000, 1}, {2000, 249, 2}, {2000, 2000, 0},
               {100, 251, 1},  {-251, 5, 2}};
  for (const Case& c : cases) EXPECT_EQ(c.result, ClassifySlants(c.row, c.col)) << c.row << " " << c.col;
  EXPECT_EQ(200, WordTileSize(2, 30, 200));
  EXPECT_EQ(160, WordTileSize(2, 20, 200));
  EXPECT_EQ(300, WordTileSize(1, 5, 75));
  EXPECT_EQ(0, WordTileSize(3, 30, 200));
}

TEST(WordSkewTile, ATileTouchingALargeBoxGivesNothing) {
  Page pg(400, 400);
  DrawRows(pg, 0, 399, 20, 8, 20, 44);
  TestDoc d(pg, 300);
  d->SetFontHeight(20);
  ASSERT_EQ(0, d->CompressMap());
  rect_str box = {199, 199, 250, 250, {0, 0, 0}};
  rectARRAY large = {1, 1, &box};
  rect_str tile = {0, 0, 199, 199, {0, 0, 0}};
  tagSIZE size = {400, 400};
  int row = 0, col = 0;
  EXPECT_EQ(0, d->Rect_WordSkew(tile, large, row, col, nullptr, size));
  EXPECT_EQ(2000, row);
  EXPECT_EQ(2000, col);
  box.left = box.top = 200;  // clear of the tile: the text rows are measured
  EXPECT_NE(0, d->Rect_WordSkew(tile, large, row, col, nullptr, size) & 1);
  EXPECT_EQ(0, row);
}

// The projection search on drawn text rows (blocks of word width and gaps) and columns: the rise
// per 2000 of rows that descend or ascend, of columns that lean (vertical text, whose columns
// turn the other way), a level page as 0, and pages that tell no clear slope (blank, specks strewn
// at random) as 1; out of memory as DOCSEG_FAILED.
TEST(ProjectionSkew, RowsColumnsAndNoSlope) {
  struct Case {
    const char* name;
    bool rows;          // draw and search rows (else columns)
    double slope;       // of the drawing, rows down per column (columns: columns left per row)
    int result, rise;   // rise is checked within 1 when the result is 0
  } cases[] = {
      {"level rows", true, 0, 0, 0},          {"rows descending", true, 0.05, 0, 100},
      {"rows ascending", true, -0.1, 0, -200}, {"columns leaning", false, 0.03, 0, 60},
      {"blank", true, 2, 1, 0},               {"specks", true, 3, 1, 0},
  };
  for (const Case& c : cases) {
    Page pg(1200, 1200);
    if (c.slope == 3) {
      uint32_t r = 12345;
      for (int y = 0; y < 1200; y++)
        for (int x = 0; x < 1200; x++) {
          r = r * 1664525u + 1013904223u;
          if ((r >> 24) < 13) pg.Set(x, y);
        }
    } else if (c.slope != 2) {
      for (int k = 0; k < 14; k++)
        for (int a = 100; a + 24 <= 1100; a += 32)
          for (int d = 0; d < 24; d++)
            for (int e = 0; e < 30; e++) {
              const int along = a + d, across = 150 + 60 * k + e + (int)lround(c.slope * (along - 600));
              if (c.rows) pg.Set(along, across);
              else pg.Set(1199 - across, along);
            }
    }
    TestDoc d(pg, 300);
    int rise = 12345;
    EXPECT_EQ(c.result, ProjectionSkew(d->PageMap, c.rows, 3, rise)) << c.name;
    if (c.result == 0) {
      EXPECT_NEAR(c.rise, rise, 1) << c.name;
    }
  }
  Page pg(400, 400);
  DrawRows(pg, 20, 380, 20, 6, 20, 50);
  TestDoc d(pg, 300);
  int rise = 0;
  docseg_alloc_fail_at(1);
  EXPECT_EQ((int)DOCSEG_FAILED, ProjectionSkew(d->PageMap, true, 3, rise));
  docseg_alloc_fail_at(0);
}

TEST(SkewExport, Arguments) {
  Page pg(64, 64);
  pg.Fill(10, 10, 50, 50);
  struct Case {
    bool bits;
    int w, h, dpi;
    bool run, rise, third;
  } cases[] = {
      {false, 64, 64, 300, true, true, true}, {true, 0, 64, 300, true, true, true},
      {true, 64, -1, 300, true, true, true},  {true, 64, 64, 0, true, true, true},
      {true, 64, 64, -300, true, true, true}, {true, 64, 64, 300, false, true, true},
      {true, 64, 64, 300, true, false, true}, {true, 64, 64, 300, true, true, false},
      {true, 16001, 64, 300, true, true, true}, {true, 64, 10001, 300, true, true, true},
      // Resolutions the steps cannot measure: a tiled page at 3 dpi cost the square of its
      // components, and above 715,827,882 a product overflowed.
      {true, 64, 64, 1, true, true, true},    {true, 64, 64, 3, true, true, true},
      {true, 64, 64, 18, true, true, true},   {true, 64, 64, 49, true, true, true},
      {true, 64, 64, 2401, true, true, true}, {true, 64, 64, 715827883, true, true, true},
      {true, 64, 64, INT_MAX, true, true, true},
  };
  for (const Case& c : cases) {
    int run = 7, rise = 7, third = 7;
    const int r = skew(c.bits ? pg.bits.data() : nullptr, nullptr, c.w, c.h, c.dpi, c.run ? &run : nullptr,
                       c.rise ? &rise : nullptr, c.third ? &third : nullptr);
    EXPECT_EQ(0x0FFFFFFE, r) << c.w << "x" << c.h << " dpi " << c.dpi;
    if (c.run) {
      EXPECT_EQ(2000, run);
    }
    if (c.rise) {
      EXPECT_EQ(0, rise);
    }
    EXPECT_EQ(7, third);
  }
}

TEST(SkewExport, LargestPagesAndTheEndsOfTheResolutionsAreAccepted) {
  for (auto [w, h] : {std::pair<int, int>{16000, 40}, {40, 10000}}) {
    Page pg(w, h);
    pg.Fill(2, 2, w - 3, h - 3);
    int run = 0, rise = 9, third = 9;
    const int r = skew(pg.bits.data(), nullptr, w, h, 300, &run, &rise, &third);
    EXPECT_TRUE(r == 0 || r == 1) << w << "x" << h << " gave " << r;
    EXPECT_EQ(0, third);
  }
  Page pg(300, 300);
  DrawRows(pg, 10, 290, 10, 6, 20, 44);
  for (int dpi : {50, 2400}) {
    int run = 0, rise = 9, third = 9;
    const int r = skew(pg.bits.data(), nullptr, 300, 300, dpi, &run, &rise, &third);
    EXPECT_TRUE(r == 0 || r == 1) << dpi;
    if (r) {
      EXPECT_EQ(2000, run);
      EXPECT_EQ(0, rise);
    }
  }
}

// A page with one 3-pixel rule from (x0, y0) to (x1, y0 + dy), rising evenly, and its line box.
struct RulePage {
  Page pg;
  line_str box;
  RulePage(int w, int x0, int y0, int x1, int dy) : pg(w, 400) {
    for (int x = x0; x <= x1; x++) {
      const int y = y0 + (int)((long long)dy * (x - x0) / (x1 - x0 > 0 ? x1 - x0 : 1));
      pg.Fill(x, y, x, y + 2);
    }
    box = line_str{x0, dy >= 0 ? y0 : y0 + dy, x1, (dy >= 0 ? y0 + dy : y0) + 2, 0, 0};
  }
};

TEST(LineSkew, Cases) {
  struct Case {
    int x0, x1, dy, result, rise;
  } cases[] = {
      {100, 900, 6, 1, 0},    // 800 long: too short
      {100, 901, 6, 0, 6},    // 801
      {100, 1000, -9, 0, -9},
      {100, 1000, 1, 1, 0},   // a rise of one row counts as none
      {100, 1000, -1, 1, 0},
      {100, 1000, 0, 1, 0},
  };
  for (const Case& c : cases) {
    RulePage rp(1200, c.x0, 100, c.x1, c.dy);
    MAPINFO m = MapOf(rp.pg);
    lineARRAY h = {1, 1, &rp.box}, v = {0, 0, nullptr};
    int run = 0, rise = 0;
    EXPECT_EQ(c.result, GetLineSkew(m, h, v, run, rise)) << c.x1 << " " << c.dy;
    if (c.result == 0) {
      EXPECT_NEAR(c.rise, rise, 1);  // the probes stand a column inside the rule's ends
      EXPECT_GT(run, 790);
    }
    docseg_free(m.pBits);
  }
  // The probes walk in from the box's ends to the first ink: they must stay 600 pixels apart.
  lineARRAY v = {0, 0, nullptr};
  int run = 0, rise = 0;
  RulePage shortInk(1200, 400, 100, 1000, 8);
  shortInk.box.left = 100;  // the ink starts 300 in: the probes meet it 598 apart
  shortInk.box.right = 1000;
  MAPINFO m2 = MapOf(shortInk.pg);
  lineARRAY h2 = {1, 1, &shortInk.box};
  EXPECT_EQ(1, GetLineSkew(m2, h2, v, run, rise));
  docseg_free(m2.pBits);
}

// A filled rectangle turned by deg about its centre on a white page.
Page TurnedBlock(int w, int h, int l, int t, int r, int b, double deg) {
  Page pg(w, h);
  const double a = deg * M_PI / 180, cx = (l + r) / 2.0, cy = (t + b) / 2.0, c = cos(a), s = sin(a);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Back-rotate the pixel; clockwise turns (positive deg) make the content descend to the right.
      const double u = c * (x - cx) + s * (y - cy) + cx, v = -s * (x - cx) + c * (y - cy) + cy;
      if (u >= l && u <= r && v >= t && v <= b) pg.Set(x, y);
    }
  return pg;
}

TEST(BorderSkew, FramedPagesTurnedUpToThreeDegrees) {
  for (double deg : {-3.0, -1.5, -0.5, 0.0, 1.0, 2.0, 3.0}) {
    Page pg = TurnedBlock(900, 1200, 150, 150, 750, 1050, deg);
    TestDoc d(pg, 300);
    ASSERT_EQ(0, d->GetFrame(d->PageMap, 5));
    int run = 0, rise = 0;
    ASSERT_EQ(0, d->BorderSkew(d->PageMap, run, rise)) << deg;
    EXPECT_EQ(2000, run);
    EXPECT_NEAR(deg, atan2(rise, run) * 180 / M_PI, 0.3) << deg;
  }
  // Content against the page edges leaves no border to measure.
  Page full(400, 400);
  full.Fill(0, 0, 399, 399);
  TestDoc d(full, 300);
  ASSERT_EQ(0, d->GetFrame(d->PageMap, 5));
  int run = 0, rise = 0;
  EXPECT_EQ(1, d->BorderSkew(d->PageMap, run, rise));
}

// A ruled box of three 3-pixel rules and three columns whose rules descend by dy over 1000 columns.
Page RuledBox(int dy) {
  Page pg(1200, 600);
  for (int x = 100; x <= 1100; x++) {
    const int y = dy * (x - 100) / 1000;
    for (int r : {100, 300, 500}) pg.Fill(x, r + y, x, r + y + 2);
  }
  for (int c : {100, 600, 1100}) pg.Fill(c, 100 + dy * (c - 100) / 1000, c + 2, 500 + dy * (c - 100) / 1000);
  return pg;
}

TEST(TableSkew, LevelTablesFallThroughAndTurnedOnesAreMeasured) {
  // A ruled box with 3-pixel rules; GetFormSkew finds no rise on a level one.
  for (int dy : {0, 12}) {
    Page pg = RuledBox(dy);
    TestDoc d(pg, 300);
    rect_str box = {90, 90, 1110, 520, {0, 0, 0}};
    rectARRAY tables = {1, 1, &box};
    int run = 0, rise = 0;
    EXPECT_EQ(dy ? 0 : 1, d->TableSkew(tables, d->PageMap, run, rise)) << dy;
    if (dy) {
      EXPECT_NEAR(dy, rise, 2);
      EXPECT_GT(run, 900);
    }
  }
  rectARRAY none = {0, 0, nullptr};
  Page pg(100, 100);
  TestDoc d(pg, 300);
  int run = 0, rise = 0;
  EXPECT_EQ(1, d->TableSkew(none, d->PageMap, run, rise));
}

TEST(SkewExport, EightThreadsGiveTheSequentialResults) {
  // Nothing is shared between calls: pages measured at once agree with the same pages measured one
  // after the other. Text rows of four slopes (word skew measures the three turned ones), a turned
  // and a level ruled box (table skew, and its fall-through), and two pages too small to measure.
  std::vector<Page> pages;
  for (int k = 0; k < 4; k++) {
    pages.emplace_back(1000, 800);
    DrawRows(pages.back(), 40, 960, 40, 15, 20, 44, 24, 8, 0.02 * (k - 2));
  }
  pages.push_back(RuledBox(12));
  pages.push_back(RuledBox(0));
  for (int k = 0; k < 2; k++) {
    pages.emplace_back(480, 320);
    DrawRows(pages.back(), 40, 440, 40, 5, 20, 44, 24, 8, 0.01 * (k + 1));
  }
  struct Out {
    int r, run, rise;
  };
  std::vector<Out> seq(8), par(8);
  auto one = [&](int k, Out& o) {
    int third = 0;
    o.r = skew(pages[k].bits.data(), nullptr, pages[k].width, pages[k].height, 150, &o.run, &o.rise, &third);
  };
  for (int k = 0; k < 8; k++) one(k, seq[k]);
  // The sequential run itself measures what each page was drawn for.
  for (int k : {0, 1, 3}) {
    EXPECT_EQ(0, seq[k].r) << k;
    EXPECT_EQ(2000, seq[k].run) << k;
    EXPECT_NEAR(40 * (k - 2), seq[k].rise, 15) << k;
  }
  EXPECT_EQ(0, seq[4].r);
  EXPECT_NE(2000, seq[4].run);
  EXPECT_NEAR(12, seq[4].rise, 2);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; k++) threads.emplace_back(one, k, std::ref(par[k]));
  for (std::thread& t : threads) t.join();
  for (int k = 0; k < 8; k++) {
    EXPECT_EQ(seq[k].r, par[k].r) << k;
    EXPECT_EQ(seq[k].run, par[k].run) << k;
    EXPECT_EQ(seq[k].rise, par[k].rise) << k;
  }
}

TEST(SkewExport, EachAllocationFailedInTurn) {
  Page pg(480, 320);
  DrawRows(pg, 40, 440, 40, 5, 20, 44, 24, 8, 0.03);
  int run = 0, rise = 0, third = 0;
  const int normal = skew(pg.bits.data(), nullptr, 480, 320, 150, &run, &rise, &third);
  const int nRun = run, nRise = rise;
  for (long n = 1;; n++) {
    docseg_alloc_fail_at(n);
    const int r = skew(pg.bits.data(), nullptr, 480, 320, 150, &run, &rise, &third);
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    if (r == normal && run == nRun && rise == nRise) {
      if (asked < n) break;
      continue;
    }
    EXPECT_TRUE(r == (int)DOCSEG_FAILED || r == 1) << "allocation " << n << " gave " << r;
    EXPECT_EQ(2000, run);
    EXPECT_EQ(0, rise);
    if (asked < n) break;
  }
}

}  // namespace
