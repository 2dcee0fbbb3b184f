// Line finding and row division on pages drawn in code: band split, ink boxes, empty and clipped
// blocks, drop capitals, noise-line folding, short-line joining and the row-division edge cases.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "eng20_engine.h"
#include "eng20_fixtures.h"
#include "line_finding.h"
#include "projection.h"

namespace {

struct Rows {
  std::vector<std::pair<int, int>> rows;
  explicit Rows(ENG20RowNode* list) {
    for (ENG20RowNode* r = list; r; r = r->next) rows.emplace_back(r->start, r->end);
  }
};

// A line of letter blocks (w wide, gap apart) over columns left..right, rows top..bottom.
void Letters(BitImage& img, int left, int right, int top, int bottom, int w = 10, int gap = 5) {
  for (int x = left; x + w - 1 <= right; x += w + gap) img.Fill(x, top, x + w - 1, bottom);
}

struct LineSegRun {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  _regioninfo* regions = nullptr;
  LineSegRun(BitImage& img, _engrect box, int lineMode = 0) {
    g->lineMode = lineMode;
    _recblock block = {box, nullptr};
    regions = ENG20_LineSeg(img.bits.data(), (int16_t)img.width, (int16_t)img.height, &block, g);
  }
  ~LineSegRun() {
    DeleteRgn(regions);
    free(g);
  }
};

_wordinfo* Word(int top, int bottom, int left, int right, int centre) {
  _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
  w->box = {(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
  w->flags = (uint32_t)centre;
  return w;
}

_lineinfo* Line(int top, int bottom, std::vector<_wordinfo*> words) {
  _lineinfo* l = (_lineinfo*)calloc(1, sizeof(_lineinfo));
  l->box = {(int16_t)top, (int16_t)bottom, 0, 0};
  _wordinfo** tail = &l->words;
  for (_wordinfo* w : words) {
    *tail = w;
    tail = &w->next;
    ++l->wordCount;
  }
  return l;
}

_regioninfo* Region(int left, int right, std::vector<_lineinfo*> lines) {
  _regioninfo* r = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  r->box = {0, 1000, (int16_t)left, (int16_t)right};
  _lineinfo** tail = &r->lines;
  for (_lineinfo* l : lines) {
    *tail = l;
    tail = &l->next;
    ++r->lineCount;
  }
  return r;
}

}  // namespace

TEST(Eng20LineSeg, BandsFollowTheBlockWidth) {
  struct Case {
    int width;
    std::vector<std::pair<int, int>> bands;  // columns counted from the block's ink left
  } cases[] = {
      {250, {{0, 249}}},
      {400, {{0, 199}, {150, 399}}},
      {450, {{0, 199}, {150, 349}, {300, 449}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    BitImage img(c.width + 40, 60);
    img.Fill(16, 10, 16 + c.width - 1, 29);  // one solid line over the whole width
    LineSegRun run(img, {0, 59, 0, (int16_t)(c.width + 39)});
    ASSERT_NE(nullptr, run.regions);
    ASSERT_EQ(1, run.regions->lineCount);
    std::vector<std::pair<int, int>> got;
    for (_wordinfo* w = run.regions->lines->words; w; w = w->next) got.emplace_back(w->box.left - 16, w->box.right - 16);
    EXPECT_EQ(c.bands, got);
  }
}

TEST(Eng20LineSeg, MinBoxCases) {
  BitImage img(64, 20);
  img.Set(13, 4);
  img.Set(40, 9);
  img.Set(3, 15);  // outside the rectangles below
  struct Case {
    _engrect rect, expected;
  } cases[] = {
      {{0, 19, 8, 47}, {4, 9, 13, 40}},   // tight box, edge bytes masked
      {{0, 19, 14, 47}, {9, 9, 40, 40}},  // column 13 masked off the first byte
      {{0, 19, 8, 23}, {0, 19, 8, 23}},   // under 3 bytes: unchanged, ink or not
      {{10, 19, 8, 47}, {10, 10, 8, 8}},  // no ink: an empty box at the top-left corner
      {{5, 3, 8, 47}, {5, 3, 8, 47}},     // bottom above top: unchanged
  };
  for (const Case& c : cases) {
    _engrect out;
    GetMinBox(img.bits.data(), (int16_t)img.width, (int16_t)img.height, c.rect, out);
    EXPECT_EQ(c.expected.top, out.top);
    EXPECT_EQ(c.expected.bottom, out.bottom);
    EXPECT_EQ(c.expected.left, out.left);
    EXPECT_EQ(c.expected.right, out.right);
  }
}

TEST(Eng20LineSeg, EmptyFlatAndOffPageBlocksGiveRegionsWithoutLines) {
  BitImage img(300, 80);
  img.Fill(20, 40, 200, 41);  // two rows of ink only
  _engrect blocks[] = {{0, 79, 0, 299}, {0, 30, 0, 299}, {200, 300, 400, 500}, {-50, 20, -30, -5}};
  for (const _engrect& b : blocks) {
    LineSegRun run(img, b);
    ASSERT_NE(nullptr, run.regions);
    EXPECT_EQ(0, run.regions->lineCount);
    EXPECT_EQ(nullptr, run.regions->next);
  }
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  EXPECT_EQ(nullptr, ENG20_LineSeg(img.bits.data(), 300, 80, nullptr, g));
  free(g);
}

TEST(Eng20LineSeg, DropCapitalIsErasedInPageCallsOnly) {
  for (int lineMode : {0, 1}) {
    SCOPED_TRACE(lineMode);
    BitImage img(700, 90);
    img.Fill(5, 8, 44, 60);  // the capital over both lines
    Letters(img, 55, 690, 10, 29);
    Letters(img, 55, 690, 40, 59);
    std::vector<uint8_t> before = img.bits;
    LineSegRun run(img, {0, 89, 0, 699}, lineMode);
    ASSERT_NE(nullptr, run.regions);
    if (lineMode == 0) {
      EXPECT_EQ(2, run.regions->lineCount);
      for (int y = 8; y <= 60; ++y)
        for (int x = 5; x <= 44; ++x) ASSERT_FALSE(img.Get(x, y)) << x << "," << y;
    } else {
      EXPECT_EQ(before, img.bits);
    }
  }
}

TEST(Eng20LineSeg, NoiseLineFoldsOnlyIntoWideRegions) {
  for (int right : {500, 400}) {
    SCOPED_TRACE(right);
    _lineinfo* host = Line(100, 130, {Word(100, 130, 0, 99, 115), Word(100, 130, 100, 199, 115),
                                      Word(100, 130, 200, 299, 115), Word(101, 130, 300, 399, 115)});
    _lineinfo* noise = Line(105, 112, {Word(105, 112, 150, 170, 108)});
    _regioninfo* r = Region(0, right, {host, noise});
    ENG20_DelNoiseLine(&r, 30);
    if (right - 0 >= 401) {
      EXPECT_EQ(1, r->lineCount);
      EXPECT_EQ(nullptr, r->lines->next);
    } else {
      EXPECT_EQ(2, r->lineCount);
    }
    DeleteRgn(r);
  }
}

TEST(Eng20LineSeg, TwoOneWordLinesJoinWhenAsTallAsThePreviousWords) {
  struct Case {
    int nextBottom;
    int lines;
  } cases[] = {{230, 2}, {236, 3}};
  for (const Case& c : cases) {
    _lineinfo* prev = Line(150, 180, {Word(150, 180, 0, 50, 165), Word(150, 180, 60, 90, 165)});
    _lineinfo* cur = Line(200, 215, {Word(200, 215, 0, 50, 207)});
    _lineinfo* next = Line(218, c.nextBottom, {Word(218, c.nextBottom, 0, 50, 224)});
    _regioninfo* r = Region(0, 600, {prev, cur, next});
    ENG20_CmbnShortLine(r);
    EXPECT_EQ(c.lines, r->lineCount);
    if (c.lines == 2) {
      EXPECT_EQ(c.nextBottom, cur->box.bottom);
      EXPECT_EQ(c.nextBottom, cur->words->box.bottom);
    }
    DeleteRgn(r);
  }
}

TEST(Eng20RowDivide, RoughRowsAndTheirThreshold) {
  struct Case {
    std::vector<int16_t> projection;
    bool sorted;
    std::vector<std::pair<int, int>> rows;
  } cases[] = {
      // One or two rows: threshold 0, every inked run is a row.
      {{1, 0}, true, {{0, 0}}},
      {{1, 1}, true, {{0, 1}}},
      // Threshold 4: a faint run clear of its neighbours is a row, one touching a strong row is not.
      {{25, 25, 25, 25, 0, 3, 3, 0, 25, 25, 25, 25, 3, 3, 0, 25, 25, 25}, true, {{0, 3}, {5, 6}, {8, 11}, {15, 17}}},
      // No sorted copy: threshold 0.
      {{0, 1, 0, 2, 2}, false, {{1, 1}, {3, 4}}},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> P = c.projection, S = c.projection;
    std::sort(S.begin(), S.end());
    ENG20RowNode* rows = nullptr;
    int count = -1;
    ASSERT_EQ(0, RoughRowDivide(P.data(), c.sorted ? S.data() : nullptr, (int)P.size(), &rows, &count));
    EXPECT_EQ(c.rows, Rows(rows).rows);
    EXPECT_EQ((int)c.rows.size(), count);
    FreeRow(rows);
  }
}

TEST(Eng20RowDivide, BandCases) {
  struct Case {
    const char* name;
    void (*draw)(BitImage&);
    std::vector<std::pair<int, int>> rows;
  } cases[] = {
      // A solid row erodes to rows 11..28; the last widening takes back the blank rows of the projection.
      {"blank-row widening", [](BitImage& i) { i.Fill(10, 10, 229, 29); }, {{10, 29}}},
      // A rule far from the text is dropped.
      {"rule line",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 33);
         i.Fill(20, 60, 180, 64);
         Letters(i, 10, 229, 90, 113);
       },
       {{10, 33}, {90, 113}}},
      // A typed underline set apart below a large title, thicker than a thin rule but under half the
      // title's height and inked nearly across the strip, is no line of its own, solid or made of
      // underscores; a row of small letters there is one.
      {"solid underline",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 70);
         i.Fill(10, 90, 229, 105);
       },
       {{10, 70}}},
      {"underscores",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 70);
         Letters(i, 10, 229, 90, 105, 24, 2);
       },
       {{10, 70}}},
      // Large print: a row of typed '-' (dashes apart by at least half their thickness) or of typed '='
      // (two such bars, each a row of its own, or two bars close enough to make one row) under a title
      // is printed text, however far across it is inked: it keeps its rows.
      {"dashes under a title",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 70);
         Letters(i, 10, 229, 80, 91, 39, 6);
       },
       {{10, 70}, {80, 91}}},
      {"equals signs under a title",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 70);
         Letters(i, 10, 229, 80, 91, 39, 6);
         Letters(i, 10, 229, 98, 109, 39, 6);
       },
       {{10, 70}, {80, 91}, {98, 109}}},
      {"equals signs of one row under a title",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 70);
         Letters(i, 10, 229, 80, 84, 40, 3);
         Letters(i, 10, 229, 87, 91, 40, 3);
         for (int x = 10; x + 39 <= 229; x += 43) i.Fill(x, 85, x, 86);
       },
       {{10, 70}, {80, 91}}},
      // Body size: a run of typed '=' (two bars of two rows) or '-' standing alone at its height in the
      // band, as after a heading, is a row of the height of a small letter; a drawn rule as thin is not.
      {"equals signs alone at their height",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 40);
         Letters(i, 10, 229, 70, 71, 17, 6);
         Letters(i, 10, 229, 77, 78, 17, 6);
         Letters(i, 10, 229, 110, 140);
       },
       {{10, 40}, {69, 79}, {110, 140}}},
      {"dashes alone at their height",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 40);
         Letters(i, 10, 229, 70, 71, 10, 6);
         Letters(i, 10, 229, 110, 140);
       },
       {{10, 40}, {65, 75}, {110, 140}}},
      {"dashes alone at their height under a row of specks",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 40);
         for (int x = 12; x + 2 <= 229; x += 8) i.Fill(x, 66, x + 2, 68);
         Letters(i, 10, 229, 70, 71, 10, 6);
         Letters(i, 10, 229, 110, 140);
       },
       {{10, 40}, {65, 75}, {110, 140}}},
      {"thin rule alone at its height",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 40);
         i.Fill(10, 70, 229, 71);
         Letters(i, 10, 229, 110, 140);
       },
       {{10, 40}, {110, 140}}},
      {"small letters under a title",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 70);
         Letters(i, 10, 229, 90, 105);
       },
       {{10, 70}, {90, 105}}},
      // The dots of a row of dotless stems join the stems below them.
      {"i dots",
       [](BitImage& i) {
         for (int x = 10; x + 3 < 230; x += 12) {
           i.Fill(x, 10, x + 2, 12);
           i.Fill(x, 16, x + 2, 39);
         }
       },
       {{10, 39}}},
      // Pair merge: a small row within a fifth of the taller row's height joins it...
      {"pair joined",
       [](BitImage& i) {
         Letters(i, 10, 229, 9, 49);
         Letters(i, 10, 229, 51, 61);
       },
       {{9, 61}}},
      // ...one further away does not...
      {"pair apart",
       [](BitImage& i) {
         Letters(i, 10, 229, 9, 49);
         Letters(i, 10, 229, 57, 67);
       },
       {{9, 49}, {57, 67}}},
      // ...and a joined pair never spans 250 rows.
      {"pair under 250 rows",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 249);
         Letters(i, 10, 229, 251, 261);
       },
       {{10, 261}}},
      {"pair of 250 rows",
       [](BitImage& i) {
         Letters(i, 10, 229, 10, 249);
         Letters(i, 10, 229, 252, 262);
       },
       {{10, 249}, {252, 262}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitImage img(240, 280);
    c.draw(img);
    CRowDivideEng band = {{0, 279, 0, 239}, img.bits.data(), img.width, img.height, {0, 279, 0, 239}};
    ENG20RowNode* rows = nullptr;
    ASSERT_EQ(1, DoDivide(&band, &rows));
    EXPECT_EQ(c.rows, Rows(rows).rows);
    for (ENG20RowNode* r = rows; r; r = r->next) EXPECT_GE(r->end - r->start, 5);
    FreeRow(rows);
  }
}

TEST(Eng20RowDivide, MissedRowSearchNeedsSixRowsAndTwoHundredColumns) {
  struct Case {
    int rows;
    int right;
    int found;
  } cases[] = {{6, 239, 7}, {5, 239, 5}, {6, 197, 6}};
  for (const Case& c : cases) {
    BitImage img(240, 220);
    img.Fill(0, 125, 239, 135);  // ink in the wide gap that the row list misses
    CRowDivideEng band = {{0, 219, 0, (int16_t)c.right}, img.bits.data(), img.width, img.height, {0, 219, 0, 239}};
    const int starts[] = {0, 30, 60, 90, 160, 190};
    ENG20RowNode* head = nullptr;
    ENG20RowNode** tail = &head;
    for (int i = 0; i < c.rows; ++i) {
      ENG20RowNode* r = (ENG20RowNode*)calloc(1, sizeof(ENG20RowNode));
      r->start = starts[i];
      r->end = starts[i] + 19;
      *tail = r;
      tail = &r->next;
    }
    int count = c.rows;
    std::vector<int16_t> scratch(220);
    tagENG20RECT rect = {0, 0, (int16_t)c.right, 219};
    EXPECT_EQ(20, ENG20_CalcuMeanRowHeight(&band, &head, rect, &count, 1, scratch.data()));
    EXPECT_EQ(c.found, count);
    if (c.found == 7) {
      ENG20RowNode* r = head;
      while (r && r->start != 125) r = r->next;
      ASSERT_NE(nullptr, r);
      EXPECT_EQ(136, r->end);
    }
    FreeRow(head);
  }
}

TEST(Eng20RowDivide, PartialSelectionMeetsItsOrderingGuarantee) {
  std::mt19937 rng(47);
  for (int trial = 0; trial < 200; ++trial) {
    int n = 1 + (int)(rng() % 40);
    std::vector<int16_t> base(n);
    for (auto& v : base) v = (int16_t)(rng() % 12);  // many repeated values
    std::vector<int16_t> sorted = base;
    std::sort(sorted.begin(), sorted.end());
    for (int k1 = 0; k1 < n; ++k1)
      for (int k2 = k1; k2 < n; ++k2) {
        std::vector<int16_t> a = base;
        qpsort(a.data(), n, k1, k2);
        ASSERT_EQ(sorted[k1], a[k1]) << n << " " << k1 << " " << k2;
        ASSERT_EQ(sorted[k2], a[k2]);
        for (int i = 0; i < k1; ++i) ASSERT_LE(a[i], a[k1]);
        for (int i = k2 + 1; i < n; ++i) ASSERT_GE(a[i], a[k2]);
        for (int i = k1; i <= k2; ++i) ASSERT_TRUE(a[i] >= a[k1] && a[i] <= a[k2]);
        std::sort(a.begin(), a.end());
        ASSERT_EQ(sorted, a);
      }
  }
}
