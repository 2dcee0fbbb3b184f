// Form extractor lines: joining pieces, filing long and short lines into table lines, the grid
// positions, the form skew and the banded stroke scan.
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>

#include <array>

#include "FormEx.h"
#include "Image.h"
#include "Line.h"
#include "formex_util.h"
#include "tableline.h"

using namespace formex;

namespace {

// A prepared context that cleans up after itself.
struct Ctx {
  FormexWork* w;
  explicit Ctx(int width = 64) {
    w = (FormexWork*)calloc(1, sizeof(FormexWork));
    w->stride = w->rowSize = ((width + 31) / 32) * 4;
    EXPECT_EQ(1, initial(w));
  }
  ~Ctx() {
    OverflowHandle(w);
    end_process(w);
    free(w);
  }
};

list_line* Line(int x0, int y0, int x1, int y1) {
  list_line* l = init_list_line();
  l->x0 = x0, l->y0 = y0, l->x1 = x1, l->y1 = y1, l->dev = 1;
  init_listline_line(l);
  return l;
}

int Count(slist* l) {
  int n = 0;
  for (slink* p = l ? l->head : nullptr; p; p = p == l->tail ? nullptr : p->next) ++n;
  return n;
}

list_line* At(slist* l, int i) {
  slink* p = l->head;
  while (i--) p = p->next;
  return (list_line*)p->item;
}

TEST(FormexTableLine, IdentityRotation) {
  Ctx c;
  for (int v : {0, 17, -5, 3000}) {
    EXPECT_EQ(v, RotateX(c.w, v, 40));
    EXPECT_EQ(v, RotateY(c.w, 40, v));
  }
  list_line* l = Line(10, 20, 31, 25);
  EXPECT_EQ(20, RecorrectX(c.w, l));
  EXPECT_EQ(22, RecorrectY(c.w, l));
  free_list_line(l);
}

// One table line at height 100; a long line at 100 - d is filed as the table shows.
TEST(FormexTableLine, FilingByHeight) {
  struct Case {
    int y;
    int tableLines, indexOfNew;  // index of the table line holding the new line; -1: merged into 0
  } cases[] = {
      {84, 2, 0},   // d = 16: a new table line before
      {86, 1, -1},  // d = 14: joins
      {85, 2, 1},   // d = 15: goes on and is appended after
      {115, 2, 1},  // d = -15: appended
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    Ctx c;
    CreateHorTableLine(c.w, c.w->hLines, Line(0, 100, 300, 100));
    list_line* l = Line(0, k.y, 300, k.y);
    CreateHorTableLine(c.w, c.w->hLines, l);
    ASSERT_EQ(k.tableLines, c.w->nHLines);
    if (k.indexOfNew >= 0) {
      EXPECT_EQ(l, item_at_head(c.w->hLines[k.indexOfNew]));
    } else {
      EXPECT_EQ(1, Count(c.w->hLines[0]));  // joined: one line of both
      EXPECT_EQ(l, item_at_head(c.w->hLines[0]));
      EXPECT_EQ(14, l->dev);
    }
  }
}

// The line 15 above, appended after, leaves the positions out of order; the merge of positions
// less than 30 apart combines them, so the positions rise.
TEST(FormexTableLine, PositionsRiseAfterAnOutOfOrderFiling) {
  Ctx c;
  CreateHorTableLine(c.w, c.w->hLines, Line(0, 100, 300, 100));
  CreateHorTableLine(c.w, c.w->hLines, Line(0, 85, 300, 85));
  CreateHorTableLine(c.w, c.w->hLines, Line(0, 300, 300, 300));
  ASSERT_EQ(3, c.w->nHLines);
  GenerateLinesXY(c.w);
  ASSERT_EQ(2, c.w->nHPos);
  EXPECT_EQ(92, c.w->hPos[0]);
  EXPECT_EQ(300, c.w->hPos[1]);
}

TEST(FormexTableLine, GapsOfSixteenJoinAndSeventeenDoNot) {
  for (int gap : {16, 17}) {
    Ctx c;
    CreateHorTableLine(c.w, c.w->hLines, Line(0, 100, 300, 100));
    CreateHorTableLine(c.w, c.w->hLines, Line(300 + gap, 100, 600, 100));
    ASSERT_EQ(1, c.w->nHLines);
    EXPECT_EQ(gap == 16 ? 1 : 2, Count(c.w->hLines[0])) << gap;
    if (gap == 16) {
      list_line* l = (list_line*)item_at_head(c.w->hLines[0]);
      EXPECT_EQ(0, l->x0);
      EXPECT_EQ(600, l->x1);
    }
  }
}

TEST(FormexTableLine, ConnectIntoEmptyListAndMerge) {
  Ctx c;
  slist* l = slist_init();
  list_line* a = Line(0, 10, 100, 10);
  EXPECT_EQ(1, ConnectHorizontalLine(c.w, l, a));
  list_line* b = Line(50, 12, 200, 12);  // 2 rows lower, overlapping: merged
  EXPECT_EQ(0, ConnectHorizontalLine(c.w, l, b));
  free_list_line(b);
  EXPECT_EQ(1, Count(l));
  EXPECT_EQ(200, a->x1);
  EXPECT_EQ(12, a->y1);
  EXPECT_EQ(2, a->dev);
  list_line* v = Line(40, 0, 40, 100);
  EXPECT_EQ(1, ConnectVerticalLine(c.w, l, v));
  formex::slist_delete(l);
}

// Pieces offered as a band scan offers them (vertical ones band by band from left to right,
// horizontal ones row by row), to one context without hints and one with: the lists must come out
// the same, line for line, and the hinted walks must look at a fraction of the lines that the
// plain ones go over (those grow with the square of the pieces). Columns 0 mod 7 continue from band to band (merges), the
// others give a fresh piece every fifth band; a quarter of the pieces are a pixel off.
TEST(FormexTableLine, HintedJoinsAreThePlainJoinsAtALinearCost) {
  struct Case {
    const char* what;
    double degrees;
  } cases[] = {{"level", 0.0}, {"turned 1 degree", 1.0}, {"turned -2.5 degrees", -2.5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Ctx plain(2048), hinted(2048);
    for (FormexWork* w : {plain.w, hinted.w}) {
      w->cosv = (int64_t)(65536.0 * cos(k.degrees * M_PI / 180));
      w->sinv = (int64_t)(65536.0 * sin(k.degrees * M_PI / 180));
      w->cx = 1000, w->cy = 600;
    }
    slist* lists[2][2] = {{slist_init(), slist_init()}, {slist_init(), slist_init()}};
    JoinHint hints[2] = {{nullptr, INT_MIN}, {nullptr, INT_MIN}};
    srand(5);
    int pieces = 0;
    auto offer = [&](bool vertical, int x0, int y0, int x1, int y1) {
      ++pieces;
      for (int h = 0; h < 2; ++h) {
        FormexWork* w = h ? hinted.w : plain.w;
        JoinHint* hint = h ? &hints[vertical] : nullptr;
        list_line* l = Line(x0, y0, x1, y1);
        int r = vertical ? ConnectVerticalLine(w, lists[h][vertical], l, hint)
                         : ConnectHorizontalLine(w, lists[h][vertical], l, hint);
        if (!r) free_list_line(l);
      }
    };
    for (int band = 0; band < 150; ++band) {
      const int y = 8 * band;
      for (int c = 0; c < 250; ++c) {
        const int x = 8 * c + (rand() % 4 == 0);
        if (c % 7 == 0) offer(true, x, y, x, y + 9);
        else if (band % 5 == 0) offer(true, x, y, x, y + 30);
      }
      for (int k = 0; k < 8; k += 3)
        for (int x = 0; x < 2000; x += 100) offer(false, x, y + k, x + 60 + rand() % 2, y + k);
    }
    for (int vertical = 0; vertical < 2; ++vertical) {
      ASSERT_EQ(Count(lists[0][vertical]), Count(lists[1][vertical])) << vertical;
      slink* a = lists[0][vertical]->head;
      slink* b = lists[1][vertical]->head;
      for (int i = 0, n = Count(lists[0][vertical]); i < n; ++i, a = a->next, b = b->next) {
        const list_line* p = (const list_line*)a->item;
        const list_line* q = (const list_line*)b->item;
        ASSERT_TRUE(p->x0 == q->x0 && p->y0 == q->y0 && p->x1 == q->x1 && p->y1 == q->y1 &&
                    p->dev == q->dev)
            << (vertical ? "vertical" : "horizontal") << " line " << i;
      }
    }
    EXPECT_GT(Count(lists[0][1]), 5000);
    EXPECT_GT(plain.w->joinSteps, 250LL * pieces);
    EXPECT_LT(4 * hinted.w->joinSteps, plain.w->joinSteps);
    for (auto& pair : lists)
      for (slist* l : pair) formex::slist_delete(l);
  }
}

// A short vertical line continuing a vertical line of its table line from below joins it only when
// the facing end points are less than 4 pixels apart across.
TEST(FormexTableLine, ShortVerticalContinuation) {
  for (int shift : {3, 4}) {
    Ctx c;
    CreateVertTableLine(c.w, c.w->vLines, Line(100, 0, 100, 300));
    list_line* s = Line(100 + shift, 320, 100 + shift, 340);
    int kept = AddSmallVertTableLine(c.w, c.w->vLines, s);
    if (shift == 3) {
      EXPECT_EQ(1, kept);
      EXPECT_EQ(1, Count(c.w->vLines[0]));
      EXPECT_EQ(340, s->y1);
      EXPECT_EQ(0, s->y0);
    } else {
      EXPECT_EQ(0, kept);  // no positions to measure it against either
      EXPECT_EQ(1, Count(c.w->vLines[0]));
      free_list_line(s);
    }
  }
}

TEST(FormexTableLine, NeighbouringPositionsCombinePairwise) {
  Ctx c;
  for (int x : {100, 120, 140}) CreateVertTableLine(c.w, c.w->vLines, Line(x, 0, x, 300));
  ASSERT_EQ(3, c.w->nVLines);
  GenerateLinesXY(c.w);
  ASSERT_EQ(1, c.w->nVPos);
  EXPECT_EQ(130, c.w->vPos[0]);  // the middle of lines 1 and 2 replaced that of 0 and 1
}

TEST(FormexTableLine, FrameFromTheOtherDirection) {
  Ctx c;
  for (int x : {200, 600}) CreateVertTableLine(c.w, c.w->vLines, Line(x, 100, x, 500));
  for (int y : {100, 500}) CreateHorTableLine(c.w, c.w->hLines, Line(100, y, 900, y));
  GenerateLinesXY(c.w);
  ASSERT_EQ(4, c.w->nVPos);
  EXPECT_EQ((std::vector<int>{100, 200, 600, 900}), std::vector<int>(c.w->vPos, c.w->vPos + 4));
  EXPECT_EQ(2, c.w->nHPos);
}

// Short horizontal lines against the known columns; a zero-width column keeps no short line.
TEST(FormexTableLine, ShortHorizontalLines) {
  struct Case {
    std::vector<int> columns;
    int x0, x1, y;
    int kept;
  } cases[] = {
      {{0, 160, 320},
       10,
       60,
       300,
       0},  // a new table line needs ten sixteenths: 50 of 160 is too little
      {{0, 160, 320}, 10, 110, 300, 1},  // 100 of 160 is ten sixteenths
      {{0, 160, 320}, 10, 100, 300, 0},
      {{0, 160, 320}, 10, 60, 100, 1},    // joins table line at 100 (within 32)
      {{0, 160, 320}, 200, 240, 104, 0},  // matches the table line but 40 / 160 < 5 / 16
      {{0, 160, 320}, 200, 260, 104, 1},  // 60 / 160 >= 5 / 16
      {{0, 100, 100}, 120, 180, 300, 0},  // no column holds it
      {{100, 100, 100}, 90, 99, 300, 0},  // a zero-width column
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x0) + ".." + std::to_string(k.x1) + " at " + std::to_string(k.y));
    Ctx c;
    CreateHorTableLine(c.w, c.w->hLines, Line(100, 100, 150, 100));
    c.w->nVPos = (int)k.columns.size();
    for (size_t i = 0; i < k.columns.size(); ++i) c.w->vPos[i] = k.columns[i];
    list_line* l = Line(k.x0, k.y, k.x1, k.y);
    int kept = AddSmallHorTableLine(c.w, c.w->hLines, l);
    EXPECT_EQ(k.kept, kept);
    if (!kept) free_list_line(l);
  }
}

TEST(FormexTableLine, TwoHundredTableLinesAtMost) {
  Ctx c;
  for (int i = 0; i < 201; ++i) CreateHorTableLine(c.w, c.w->hLines, Line(0, 40 * i, 300, 40 * i));
  EXPECT_EQ(kMaxTableLines, c.w->nHLines);  // the 201st was freed
  GenerateLinesXY(c.w);
  EXPECT_EQ(200, c.w->nHPos);
}

// GetmySkew: solid rules are pairs of full bytes; the longest line gives the rotation.
TEST(FormexSkew, RulesAndRotation) {
  struct Case {
    int width, height;
    std::vector<std::array<int, 3>> runs;  // y, x0, x1 of ink
    int result, dx, dy;
  } cases[] = {
      {200, 20, {{5, 16, 71}, {6, 32, 87}}, 0, 0, 0},   // 56 pixels: fewer than 4 pairs
      {200, 20, {{5, 16, 79}, {6, 32, 95}}, 1, 64, 1},  // 64 pixels from a 16-pixel boundary
      {200, 20, {{5, 16, 175}}, 0, 0, 0},               // level
      {200, 20, {{5, 16, 175}, {6, 16, 175}, {7, 16, 175}}, 0, 0, 0},  // thick, same ends
      {21, 20, {{5, 0, 20}}, 0, 0, 0},                                 // too narrow for a scan
      {400, 40, {{5, 16, 111}, {6, 32, 127}, {20, 16, 111}, {21, 0, 95}}, 1, 96, 1},  // the first
                                                                                      // of equals
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.runs.size());
    FormPage p = BlankFormPage(k.width, k.height);
    for (auto r : k.runs) p.fill(r[1], r[0], r[2], r[0]);
    int dx = -7, dy = -7;
    EXPECT_EQ(k.result, GetFormSkew(p.bits.data(), p.bpr() * 8, p.height, 0, dx, dy));
    EXPECT_EQ(k.result ? k.dx : -7, dx);
    EXPECT_EQ(k.result ? k.dy : -7, dy);
  }
}

TEST(FormexSkew, FixedPointRotationOfTheLongestLine) {
  struct Case {
    int dx, dy;
    int64_t cosv, sinv;
  } cases[] = {{1000, 30, 65506, -1965}, {400, -12, 65506, 1965}};
  for (const Case& k : cases) {
    // A staircase of 3-row steps whose longest joined line runs dx across and dy down.
    Ctx c(1200);
    FormPage p = BlankFormPage(1200, 80);
    int steps = abs(k.dy) + 1, x = 0, y0 = 40;
    for (int s = 0; s < steps; ++s) {
      int xa = 16 * (k.dx * s / steps / 16), xb = 16 * (k.dx * (s + 1) / steps / 16) + 31;
      p.fill(xa, y0 + (k.dy > 0 ? s : -s), xb, y0 + (k.dy > 0 ? s : -s));
      x = xb;
    }
    (void)x;
    CImage img(p.bits.data(), p.width, p.height);
    int dx = 0, dy = 0;
    // Measured on the line the staircase gives, the rotation follows from its run and rise.
    ASSERT_EQ(1, GetmySkew(c.w, 0, 0, p.width - 2, p.height - 2, &img, dx, dy));
    EXPECT_EQ(k.dy > 0, dy > 0);
    {
      double len = sqrt((double)dx * dx + (double)dy * dy);
      EXPECT_EQ((int64_t)(65536.0 * dx / len), c.w->cosv);
      EXPECT_EQ((int64_t)(-65536.0 * dy / len), c.w->sinv);
      EXPECT_EQ(600, c.w->cx);
      EXPECT_EQ(40, c.w->cy);
    }
    // The figures of the table, from the formula itself.
    double len = sqrt((double)k.dx * k.dx + (double)k.dy * k.dy);
    EXPECT_EQ(k.cosv, (int64_t)(65536.0 * k.dx / len));
    EXPECT_EQ(k.sinv, (int64_t)(-65536.0 * k.dy / len));
  }
}

// The stroke scan's pieces on small fixtures.
TEST(FormexStrokeScan, Pieces) {
  struct Case {
    const char* what;
    std::array<int, 4> ink;  // x0, y0, x1, y1 inclusive
    int hThin, hSolid, vThin, vSolid;
    int pieces;  // pieces of the first line of hThin (0: not checked)
  } cases[] = {
      {"1-pixel rule of 40", {64, 20, 103, 20}, 0, 0, 0, 0, 0},
      {"1-pixel rule of 48", {64, 20, 111, 20}, 1, 1, 0, 0, 1},
      {"3-pixel rule of 64", {64, 20, 127, 22}, 1, 1, 0, 0, 3},
      {"2-pixel vertical rule of 40", {64, 24, 65, 63}, 0, 0, 1, 1, 0},
      {"2-pixel vertical rule of 32", {64, 24, 65, 55}, 0, 0, 1, 0, 0},
      {"2-pixel vertical rule of 16", {64, 24, 65, 39}, 0, 0, 0, 0, 0},
      {"blank page", {0, 0, -1, -1}, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FormPage p = BlankFormPage(256, 96);
    p.fill(k.ink[0], k.ink[1], k.ink[2], k.ink[3]);
    Ctx c(256);
    CImage img(p.bits.data(), p.width, p.height);
    ASSERT_EQ(1, ScanRulingStrokes(c.w, &img, 0, 0, 255, 95));
    EXPECT_EQ(k.hThin, Count(c.w->hThin));
    EXPECT_EQ(k.hSolid, Count(c.w->hSolid));
    EXPECT_EQ(k.vThin, Count(c.w->vThin));
    EXPECT_EQ(k.vSolid, Count(c.w->vSolid));
    if (k.pieces) {
      list_line* l = At(c.w->hThin, 0);
      int n = 0;
      line_node* q = l->first;
      do ++n, q = q->next;
      while (q != l->first);
      EXPECT_EQ(k.pieces, n);
      EXPECT_EQ(k.ink[0], l->x0);
      EXPECT_EQ(k.ink[2] - 1, l->x1);  // the first pixel of the last 2-pixel column
    }
    if (k.vThin) {
      list_line* l = At(c.w->vThin, 0);
      EXPECT_EQ(64, l->x0);
      EXPECT_EQ(k.ink[1], l->y0);
      EXPECT_EQ(k.ink[3], l->y1);
    }
  }
}

}  // namespace
