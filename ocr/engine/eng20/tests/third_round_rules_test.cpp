// Tests of the cross-piece rules before the third round's dynamic programme: a colon whose gap is where
// a cut ran through ink, and an 'H' read whole against its stems and bar.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "third_round_dynamic.h"
#include "word_tables.h"

namespace {

// A block of 24 rows drawn from text, cut lines at the given columns (line k's right part starts at
// cols[k] + 1) and an empty piece table.
struct RulesFixture {
  TableEngine e;
  DrawnSeg block;
  _dynrecogrst* dyn;

  RulesFixture(const std::vector<std::string>& rows, const std::vector<int>& cols) : block(rows) {
    dyn = (_dynrecogrst*)malloc(sizeof(_dynrecogrst));
    DYNRECOGRSTInit(dyn);
    block.seg.splitLines = NewSplitLineArray();
    for (int col : cols) CSplitLineArrayAddSort(block.seg.splitLines, HandLine((int)rows.size(), 0, 0, col));
    e.g->lineMetrics[0] = 2;
    e.g->lineMetrics[1] = 8;
    e.g->lineMetrics[2] = 20;
    e.g->lineMetrics[3] = 23;
  }
  ~RulesFixture() {
    DYNRECOGRSTTerm(dyn);
    free(dyn);
    DeleteCSplitLineArray(block.seg.splitLines);
    block.seg.splitLines = nullptr;
  }
  // Line k through ink over rows upper .. lower, or a boundary line.
  void SetLine(int k, bool ink, int upper, int lower) {
    CSplitLine* l = GetSplitLine(&block.seg, k);
    l->flags = ink ? 0 : 0x40;
    l->upperY = (int16_t)upper;
    l->lowerY = (int16_t)lower;
  }
  // The piece (a, b) reading the codes (first one first), built in this pass when isNew.
  CSegData* Put(int a, int b, const char* codes, int measure, int inkTop, int inkBottom, bool isNew = true) {
    CSegData* p = (CSegData*)malloc(sizeof(CSegData));
    CSegDataInit(p);
    for (int q = 0; codes[q] && q < 10; ++q) {
      p->code[q] = (uint8_t)codes[q];
      p->dist[q] = (uint16_t)(2 * measure + 10 * q);
      p->count = q + 1;
    }
    p->measure = (int16_t)measure;
    CSplitLine* left = GetSplitLine(&block.seg, a);
    CSplitLine* right = GetSplitLine(&block.seg, b);
    p->box = tagENG20RECT{left->rightPartLeft, block.seg.box.top, right->leftPartRight, block.seg.box.bottom};
    p->inkTop = (int16_t)inkTop;
    p->inkBottom = (int16_t)inkBottom;
    dyn->piece[a][b] = p;
    dyn->value[a][b] = measure;
    dyn->count[a][b] = isNew ? 1 : 0;
    return p;
  }
  void Run() { PostProcDynamicRst(dyn, 0, block.seg.splitLines->nSize - 1, &block.seg, nullptr, nullptr, e.g); }
};

// Two dots of a colon at columns 13-15, rows 6-8 and 14-16, between cuts at columns 9 and 19: the first
// blank row between them is row 9.
std::vector<std::string> Colon() {
  std::vector<std::string> rows(24, std::string(30, '.'));
  for (int y : {6, 7, 8, 14, 15, 16}) rows[(size_t)y].replace(13, 3, "###");
  return rows;
}

struct ColonCase {
  const char* name;
  char code;
  bool isNew;
  bool inkI;
  int upperI, lowerI;
  bool inkJ;
  int upperJ, lowerJ;
  bool invalid;
};

TEST(Eng20ThirdRoundRules, ColonWhoseGapIsOnAnInkCut) {
  const ColonCase cases[] = {
      {"gap within the left line's cut", ':', true, true, 5, 12, false, 0, 0, true},
      {"gap within the right line's cut", ':', true, false, 0, 0, true, 5, 12, true},
      {"semicolon, gap within the cut", ';', true, true, 5, 12, false, 0, 0, true},
      {"cut below the gap", ':', true, true, 10, 16, false, 0, 0, false},
      {"cut ending on the gap row: not strictly within", ':', true, true, 9, 12, false, 0, 0, false},
      {"gap within the rows of a line that cuts no ink", ':', true, false, 5, 12, true, 12, 20, false},
      {"no line cuts ink", ':', true, false, 5, 12, false, 5, 12, false},
      {"a piece of an earlier pass", ':', false, true, 5, 12, false, 0, 0, false},
  };
  for (const ColonCase& c : cases) {
    SCOPED_TRACE(c.name);
    RulesFixture f(Colon(), {9, 19});
    f.SetLine(0, c.inkI, c.upperI, c.lowerI);
    f.SetLine(1, c.inkJ, c.upperJ, c.lowerJ);
    const char codes[2] = {c.code, 0};
    CSegData* s = f.Put(0, 1, codes, 30, 6, 16, c.isNew);
    f.Run();
    EXPECT_EQ(s->measure == -2, c.invalid);
    EXPECT_EQ(f.dyn->value[0][1] == kDynNone, c.invalid);
  }
}

// An 'H' of 12 columns cut into its left stem (lines 0-1), its bar (1-2) and its right stem (2-3).
struct HCase {
  const char* name;
  const char* right;  // the right stem's codes
  const char* left;   // the left stem's codes
  const char* bar;
  int wholeMeasure;
  bool inkM, inkI;
  bool wholeNew, rightNew;
  int wholeAfter;
};

TEST(Eng20ThirdRoundRules, HReadWholeAgainstItsStemsAndBar) {
  const HCase cases[] = {
      {"stems with an I, a bar between", "lI", "lI", "-", 80, true, true, true, true, 20},
      {"the whole measures less than the stem: half the whole", "lI", "lI", "-", 30, true, true, true, true, 15},
      {"only the whole is new", "lI", "lI", "-", 80, true, true, true, false, 20},
      {"only the right stem is new", "1I", "lI", "-", 80, true, true, false, true, 20},
      {"neither the whole nor the right stem is new", "lI", "lI", "-", 80, true, true, false, false, 80},
      {"right stem without an I", "l1", "lI", "-", 80, true, true, true, true, 80},
      {"left stem without an I", "lI", "l1", "-", 80, true, true, true, true, 80},
      {"no bar between the stems", "lI", "lI", "n", 80, true, true, true, true, 80},
      {"the whole measures above 100", "lI", "lI", "-", 120, true, true, true, true, 120},
      {"line between left stem and bar cuts no ink", "lI", "lI", "-", 80, false, true, true, true, 80},
      {"line before the right stem cuts no ink", "lI", "lI", "-", 80, true, false, true, true, 80},
  };
  for (const HCase& c : cases) {
    SCOPED_TRACE(c.name);
    RulesFixture f(std::vector<std::string>(24, std::string(16, '.')), {0, 3, 9, 12});
    f.SetLine(0, false, 0, 0);
    f.SetLine(1, c.inkM, 10, 12);
    f.SetLine(2, c.inkI, 10, 12);
    f.SetLine(3, false, 0, 0);
    f.Put(0, 1, c.left, 40, 2, 21, false);
    f.Put(1, 2, c.bar, 20, 10, 12, false);
    f.Put(2, 3, c.right, 40, 2, 21, c.rightNew);
    CSegData* whole = f.Put(0, 3, "H", c.wholeMeasure, 2, 21, c.wholeNew);
    f.Run();
    EXPECT_EQ(f.dyn->value[0][3], c.wholeAfter);
    EXPECT_EQ(whole->measure, c.wholeAfter);
  }
}

// A mark piece (lines 0-1) found to be a sliver of the sloped piece that starts with it: every wider
// sloped piece (0, m) that reads like the piece (1, m) after the mark is lowered under that piece's
// measure, not only the narrowest one ("r" of an n's left half, and then the whole "n").
TEST(Eng20ThirdRoundRules, SliverOfASlopedPieceLowersEveryWiderReading) {
  struct Case {
    const char* name;
    bool italicWhole;  // the widest pair is sloped
    int narrowAfter, wideAfter;
  } cases[] = {
      {"both pairs sloped", true, 15, 29},
      {"the wider pair upright", false, 15, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulesFixture f(std::vector<std::string>(24, std::string(30, '.')), {0, 3, 12, 20});
    f.SetLine(0, false, 0, 0);
    f.SetLine(1, true, 10, 11);
    f.SetLine(2, false, 0, 0);
    f.SetLine(3, false, 0, 0);
    CSegData* mark = f.Put(0, 1, ".", 30, 2, 4);
    CSegData* pieces[] = {f.Put(1, 2, "r", 16, 8, 20), f.Put(0, 2, "r", 60, 2, 20), f.Put(1, 3, "n", 30, 8, 20),
                          f.Put(0, 3, "n", 90, 2, 20)};
    for (CSegData* p : pieces) p->attr[0] = 1;
    if (!c.italicWhole) pieces[3]->attr[0] = 0;
    f.Run();
    EXPECT_EQ(-2, mark->measure);
    EXPECT_EQ(c.narrowAfter, f.dyn->value[0][2]);
    EXPECT_EQ(c.wideAfter, f.dyn->value[0][3]);
  }
}

}  // namespace
