// The third round's measure of one piece on a scripted recogniser: a flat piece with a mark above kept
// as '=' only when the mark is about as wide as the bar, and an 'l' beside a long cut losing its reading.
#include <gtest/gtest.h>

#include "split_harness.h"
#include "third_round_dynamic.h"

namespace {

// Measures the piece between lines 0 and 1 of the block.
struct Measured {
  CSegData* piece = nullptr;
  OUT_PUT alt;
  Measured(SplitEngine& e, CutSeg& s, int width) {
    OUT_PUTInit(&alt);
    tagENG20RECT boxes[1];
    WordRec3_GetBlockRect(s.seg(), boxes);
    piece = SplitToChar(s.seg(), e.Buffer(width, 24), 0, 1, e.g, 1);
    if (piece) WordRec3_MeasureSeg(s.seg(), piece, &alt, 0, 1, boxes, e.g);
  }
  ~Measured() {
    free(alt.markList);
    DeleteCSegData(piece);
  }
};

struct EqualsCase {
  const char* name;
  int markLeft, markRight;  // the mark over rows 10-11; markLeft < 0: no mark
  int16_t mergedMeasure;    // the scripted reading of bar and mark together
  uint16_t code;
};

TEST(ThirdRoundScriptedMeasure, FlatPieceWithAMarkIsAnEqualsSignOnlyWhenTheMarkIsAsWide) {
  // The bar spans columns 30-39 (right - left = 9, a quarter of the width is 2.5).
  const EqualsCase cases[] = {
      {"no mark", -1, -1, 80, '-'},
      {"mark as wide as the bar", 30, 39, 80, '='},
      {"mark two columns narrower", 30, 37, 80, '='},
      {"mark three columns narrower", 30, 36, 80, '-'},
      {"narrow mark", 33, 35, 80, '-'},
      {"narrow mark read well together", 33, 35, 20, '='},
  };
  for (const EqualsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SplitEngine e;
    if (c.markLeft >= 0) e.AddMark(c.markLeft, 10, c.markRight, 11);
    e.script = {{30, 39, 1, '=', (uint16_t)c.mergedMeasure, c.mergedMeasure}};
    // Line 0 runs through the gap left of the bar, line 1 along the block's right edge.
    CutSeg s(Blocks(41, {{0, 2, 27, 21}, {30, 14, 39, 16}}), {29, 39}, {0x40, 0x40});
    Measured m(e, s, 41);
    ASSERT_NE(m.piece, nullptr);
    ASSERT_GT(m.piece->count, 0);
    EXPECT_EQ(m.piece->code[0], c.code);
    EXPECT_EQ(m.piece->measure, c.code == '-' ? -1 : c.mergedMeasure);
    EXPECT_EQ(m.alt.count, 0);
  }
}

struct StemCase {
  const char* name;
  uint32_t leftFlags;  // 0: line 0 cuts through ink
  int lower;           // line 0 cuts rows 0 .. lower; the stem is 20 rows high
  int pathCount;       // the block is 24 rows high: more than 6 is large
  uint16_t code;
  bool kept;
};

TEST(ThirdRoundScriptedMeasure, StemBesideALongCutLosesItsReading) {
  const StemCase cases[] = {
      {"cut of height minus 3, large path count", 0, 17, 7, 'l', false},
      {"cut of height minus 4", 0, 16, 7, 'l', true},
      {"path count a quarter of the block", 0, 17, 6, 'l', true},
      {"line 0 through no ink", 0x40, 17, 7, 'l', true},
      {"read as I", 0, 17, 7, 'I', true},
  };
  for (const StemCase& c : cases) {
    SCOPED_TRACE(c.name);
    SplitEngine e;
    e.script = {{20, 29, -1, c.code, 10, 10}};
    CutSeg s(Blocks(31, {{0, 2, 19, 21}, {20, 2, 23, 21}}), {19, 29}, {c.leftFlags, 0x40}, {c.lower, 2});
    GetSplitLine(s.seg(), 0)->pathCount = (int16_t)c.pathCount;
    Measured m(e, s, 31);
    ASSERT_NE(m.piece, nullptr);
    EXPECT_EQ(m.piece->count > 0, c.kept);
    if (c.kept) {
      EXPECT_EQ(m.piece->code[0], c.code);
      EXPECT_EQ(m.piece->measure, 10);
    } else {
      EXPECT_EQ(m.piece->measure, ENG20_NOT_MEASURED);
    }
  }
}

}  // namespace
