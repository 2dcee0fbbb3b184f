// Tests of the third round's piece measurement: the dash test of a flat piece, the gaps of an 'm', the
// r + n test on them, and the marks no chosen piece took.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "third_round_dynamic.h"
#include "word_tables.h"

namespace {

// Rows of an 'm' of 10 columns and 20 rows: stems at 0-1, 4-5 and 8-9, the gaps at 2-3 and 6-7 white
// from the given first to last row.
std::vector<std::string> DrawM(int top0, int bottom0, int top1, int bottom1) {
  // Starts from solid ink and blanks the gaps. Both end rows are included, so rows 5 to 14 make a
  // gap of 10 rows, and rows outside that span keep joining the stems.
  std::vector<std::string> rows(20, std::string(10, '#'));
  for (int y = 0; y < 20; ++y) {
    if (y >= top0 && y <= bottom0) rows[y][2] = rows[y][3] = '.';
    if (y >= top1 && y <= bottom1) rows[y][6] = rows[y][7] = '.';
  }
  return rows;
}

struct GapCase {
  const char* name;
  int top0, bottom0, top1, bottom1;
  bool kept;
};

// A height difference of 2 is accepted here with level bottoms. At a difference of 3 the bottoms
// decide: rows 14 and 15 still pass, 14 and 16 do not.
TEST(Eng20ThirdRoundMeasure, GapsOfAnM) {
  const GapCase cases[] = {
      {"heights 10 and 12", 5, 14, 3, 14, true},
      {"heights 10 and 13, bottoms one row apart", 5, 14, 3, 15, true},
      {"heights 10 and 13, bottoms two rows apart", 5, 14, 4, 16, false},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnSeg m(DrawM(c.top0, c.bottom0, c.top1, c.bottom1), 30, 0);
    GetRealHeight(&m.seg);
    CFeature_m* f = PostProc_Check_m(&m.seg);
    EXPECT_EQ(f != nullptr, c.kept);
    // EXPECT_EQ does not end the test, and the refused case returns null, so the fields are read
    // only behind this check.
    if (f) {
      // Holes are in the coordinates of the block, not of the piece: the box starts at column 30,
      // so the gap at 2-3 begins at 32 and the one at 6-7 ends at 37.
      EXPECT_EQ(f->hole[0].left, 32);
      EXPECT_EQ(f->hole[1].right, 37);
      EXPECT_EQ(f->hole[0].top, c.top0);
      EXPECT_EQ(f->hole[0].bottom, c.bottom0);
      EXPECT_EQ(f->hole[1].bottom, c.bottom1);
      // Each gap is two columns wide, so the area is twice its height: 2 x 10 = 20 for rows 5 to
      // 14.
      EXPECT_EQ(f->holeArea[0], 2 * (c.bottom0 - c.top0 + 1));
    }
    // The caller owns the feature and releases it with free, which also accepts the null of the
    // refused case.
    free(f);
  }
  // A row without two gaps gives no feature.
  DrawnSeg solid(std::vector<std::string>(20, std::string(10, '#')));
  GetRealHeight(&solid.seg);
  EXPECT_EQ(PostProc_Check_m(&solid.seg), nullptr);
}

struct RnCase {
  const char* name;
  int area0, area1;
  uint32_t flags;
  int expected;
};

// The result depends on how far the second gap area falls below the first. 79 of 100 gives 1 and
// 90 gives 0, while 85 lies between and gives 1 only when the line has kind 0x80. A line without a
// kind gives 0 even at 79.
TEST(Eng20ThirdRoundMeasure, MOrRN) {
  const RnCase cases[] = {
      {"areas 100 and 79", 100, 79, 0x100, 1},
      {"areas 100 and 90", 100, 90, 0x100, 0},
      {"middle band with kind 0x80", 100, 85, 0x80, 1},
      {"middle band without it", 100, 85, 0x100, 0},
      {"no line kind", 100, 79, 0, 0},
  };
  for (const RnCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnSeg block(20, 20);
    block.seg.splitLines = NewSplitLineArray();
    CSplitLine* line = HandLine(20, 0, 0, 9);
    // The cut from row 0 to row 3 is shorter than a quarter of the 20 rows, which is 5, so the
    // length does not decide the first check.
    line->upperY = 0;
    line->lowerY = 3;
    line->flags = c.flags;
    CSplitLineArrayAddSort(block.seg.splitLines, line);
    CSegData m;
    CSegDataInit(&m);
    m.box = tagENG20RECT{0, 0, 19, 19};
    m.inkTop = 0;
    m.inkBottom = 19;
    CFeature_m f{};
    f.holeArea[0] = c.area0;
    f.holeArea[1] = c.area1;
    EXPECT_EQ(WordRec3_IsSus_rn(&m, &block.seg, 0, &f), c.expected);
    // A cut longer than a quarter of the height keeps the 'm'.
    line->lowerY = 6;
    EXPECT_EQ(WordRec3_IsSus_rn(&m, &block.seg, 0, &f), 0);
    CSegDataTerm(&m);
    DeleteCSplitLineArray(block.seg.splitLines);
    // The block outlives the deleted array, so its pointer is cleared rather than left dangling.
    block.seg.splitLines = nullptr;
  }
}

// Makes a heap piece over rows 0 to 19 with one candidate. The fields of malloc memory are
// undefined until CSegDataInit has run, so the values are set after it.
CSegData* NewPiece(int left, int right, char code) {
  CSegData* p = (CSegData*)malloc(sizeof(CSegData));
  CSegDataInit(p);
  p->box = tagENG20RECT{(int16_t)left, 0, (int16_t)right, 19};
  p->count = 1;
  p->code[0] = (uint8_t)code;
  return p;
}

// The left mark ends at column 4, before the first piece starts at 10, and makes no piece. The
// right mark starts at 32, after the last piece ends at 29, and becomes a piece of its own.
TEST(Eng20ThirdRoundMeasure, UnusedMarks) {
  TableEngine e;
  ENG20Array marks{};
  ArrayInit(&marks, 4, 4);
  ENG20BlockIndex left{}, right{};
  left.box = tagENG20RECT{2, 5, 4, 7};     // left of every piece
  right.box = tagENG20RECT{32, 12, 34, 14};  // right of the last, low enough to belong to it
  // The array holds the addresses of local marks, so at the end it is terminated without freeing
  // its items.
  ArrayAdd(&marks, &left);
  ArrayAdd(&marks, &right);
  e.g->wordComponents = &marks;
  ENG20Array pieces{}, dots{};
  ArrayInit(&pieces, 4, 4);
  ArrayInit(&dots, 4, 4);
  CSegData* a = NewPiece(10, 19, 'a');
  CSegData* b = NewPiece(20, 29, 'b');
  ArrayAdd(&pieces, a);
  ArrayAdd(&pieces, b);
  int used[2] = {0, 0};
  uint8_t starts[2] = {0, 1}, ends[2] = {1, 2};
  std::vector<unsigned char> buffer(64 * 64);
  DrawnSeg block(40, 20);
  WordRec3_CheckDot(&pieces, &dots, used, &block.seg, starts, ends, buffer.data(), e.g);
  // ASSERT stops the test here, because the third piece is read next and would lie past the end of
  // a shorter array.
  ASSERT_EQ(pieces.nSize, 3);
  ASSERT_EQ(dots.nSize, 1);
  CSegData* dot = (CSegData*)pieces.pData[2];
  EXPECT_EQ(dot, dots.pData[0]);
  EXPECT_EQ(dot->box.left, 32);
  EXPECT_TRUE(dot->code[0] == '.' || dot->code[0] == ',');
  EXPECT_EQ(dot->dist[0], 400);
  EXPECT_EQ(dot->measure, 1);
  // A used mark is left alone.
  used[1] = 1;
  // The new piece is in both arrays under one pointer. Taking it out of pieces leaves dots as its
  // sole holder, so the cleanup below frees it once.
  ArrayRemoveAt(&pieces, 2);
  WordRec3_CheckDot(&pieces, &dots, used, &block.seg, starts, ends, buffer.data(), e.g);
  EXPECT_EQ(pieces.nSize, 2);
  CSegDataArrayFreeItem(&dots);
  ArrayTerm(&dots);
  CSegDataArrayFreeItem(&pieces);
  ArrayTerm(&pieces);
  // The engine record must let go of the marks array before that array is terminated.
  e.g->wordComponents = nullptr;
  ArrayTerm(&marks);
}

struct FlatCase {
  const char* name;
  uint32_t flagsI, flagsJ;
  bool dash;
};

// The ink is the same in each case, a bar 4 rows high and 20 columns wide in a word of 40 rows, so
// only the flags of the two lines decide whether it is read as a dash.
TEST(Eng20ThirdRoundMeasure, FlatPieceBetweenCuts) {
  const FlatCase cases[] = {
      {"both lines cut through ink: measured", 0, 0, false},
      {"flat-run flags make it a dash", 8, 0x10, true},
      {"line i a boundary: the short-flat test", 0x40, 0, true},
  };
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    for (int k = 0; k < 4; ++k) e.g->lineMetrics[k] = -2;
    e.g->wordTop = 0;
    e.g->wordBottom = 39;
    DrawnSeg block(40, 20);
    block.seg.splitLines = NewSplitLineArray();
    CSplitLine* li = HandLine(20, 0, 0, 0);
    CSplitLine* lj = HandLine(20, 0, 0, 20);
    li->flags = c.flagsI;
    lj->flags = c.flagsJ;
    // The lines are at columns 0 and 20, so sorting gives them indexes 0 and 1, the pair passed to
    // WordRec3_MeasureSeg below.
    CSplitLineArrayAddSort(block.seg.splitLines, li);
    CSplitLineArrayAddSort(block.seg.splitLines, lj);
    std::vector<std::string> rows(20, std::string(20, '.'));
    for (int y = 8; y <= 11; ++y) rows[y] = std::string(20, '#');
    DrawnSeg piece(rows);
    GetRealHeight(&piece.seg);
    tagENG20RECT boxes[1] = {tagENG20RECT{0, 8, 20, 11}};
    OUT_PUT alt;
    OUT_PUTInit(&alt);
    WordRec3_MeasureSeg(&block.seg, &piece.seg, &alt, 0, 1, boxes, e.g);
    // The count is tested first because code[0] means nothing in a piece without candidates.
    EXPECT_EQ(piece.seg.count > 0 && piece.seg.code[0] == '-', c.dash);
    if (c.dash) {
      EXPECT_EQ(piece.seg.measure, -1);
    }
    free(alt.markList);
    DeleteCSplitLineArray(block.seg.splitLines);
    block.seg.splitLines = nullptr;
  }
}

}  // namespace
