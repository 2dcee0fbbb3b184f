// The measure of trial pieces of the letter splitting: flat pieces, the 'l' cut along its height, tiny
// pieces kept, read as punctuation or dropped, and the dots, accents and diaeresis joined to letters.
#include <gtest/gtest.h>

#include "split_harness.h"

namespace {

// Here leftCut holds the status bits of the cut at column 29: 0x40 for a cut through no ink, 0 for
// one that touches ink. The expected measure is not stored, since it follows from the code.
struct FlatCase {
  const char* name;
  std::vector<int> mark;  // the word's mark, empty for none
  uint32_t leftCut;
  uint16_t code;
  int result;
};

// The piece is 10 columns wide and 3 rows high. A mark of the same width turns it into '=', a mark
// 3 columns wide does not, and behind a touching cut even the wide mark is ignored and the result
// falls from 1 to 0.
TEST(SegmentMeasure, FlatPieceIsAHyphenAndAnEqualsSignOnlyWithAMarkAsWide) {
  const FlatCase cases[] = {
      {"flat, free, no mark", {}, 0x40, '-', 1},
      {"mark as wide as the piece", {30, 10, 39, 11}, 0x40, '=', 1},
      {"narrow mark", {33, 10, 35, 11}, 0x40, '-', 1},
      {"left cut through ink: no mark tried", {30, 10, 39, 11}, 0, '-', 0},
  };
  for (const FlatCase& c : cases) {
    SplitEngine e;
    if (!c.mark.empty()) e.AddMark(c.mark[0], c.mark[1], c.mark[2], c.mark[3]);
    // The script reads the piece only with a mark merged. A '-' with measure 1 must therefore come
    // from the flat-piece rule and not from the recogniser.
    e.script = {{30, 39, 1, '=', 80, 80}};
    CutSeg s(Blocks(40, {{0, 2, 27, 21}, {30, 14, 39, 16}}), {29}, {c.leftCut});
    tagENG20RECT boxes[2];
    GetBlockRect(s.seg(), boxes);
    // Index 0 is the cut at column 29 and index 1, with no second cut line, is the right edge. The
    // piece thus spans columns 30 to 39, as the script row expects.
    CSegData* piece = SplitToChar(s.seg(), e.Buffer(40, 24), 0, 1, e.g, 1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(MeasureSeg(s.seg(), piece, 0, 1, boxes, e.g), c.result) << c.name;
    EXPECT_EQ(piece->code[0], c.code) << c.name;
    EXPECT_EQ(piece->measure, c.code == '-' ? 1 : 80) << c.name;
    DeleteCSegData(piece);
  }
}

// For the 20-row stem the limit falls between lower rows 16 and 17: at 16 the 'l' is accepted with
// result 0, at 17 it is refused with 4 despite its close reading of 10. An unread piece gives 4 as
// well.
TEST(SegmentMeasure, StemCutAlongItsHeightIsNoLetter) {
  struct Case {
    int lower;  // lower row of the left cut; the stem is 20 rows high
    bool scripted;
    int result;
  } cases[] = {{17, true, 4}, {16, true, 0}, {17, false, 4}};
  for (const Case& c : cases) {
    SplitEngine e;
    // The row names column 29 and not the stem's last ink column 23, because the box of the piece
    // runs to the edge of the segment.
    if (c.scripted) e.script = {{20, 29, -1, 'l', 10, 10}};
    CutSeg s(Blocks(30, {{0, 2, 19, 21}, {20, 2, 23, 21}}), {19}, {0}, {c.lower});
    tagENG20RECT boxes[2];
    GetBlockRect(s.seg(), boxes);
    CSegData* piece = SplitToChar(s.seg(), e.Buffer(30, 24), 0, 1, e.g, 1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(MeasureSeg(s.seg(), piece, 0, 1, boxes, e.g), c.result) << c.lower << " " << c.scripted;
    DeleteCSegData(piece);
  }
}

// In these cases 4 is the one result that comes without a punctuation code to check, so code 0
// means "either dot or comma" only beside another result.
struct SmallCase {
  const char* name;
  std::vector<int> ink;  // the piece's ink, columns 10 .. right cut
  int rightCut;
  uint32_t leftFlags, rightFlags;
  int top, mean;  // line metrics (-2 unknown)
  int result;
  uint16_t code;  // 0: '.' or ','
};

// The second and third cases share the ink in rows 1 to 6 and differ only in the x-height line: at
// 9 the ink stays above it and reads as an apostrophe, at 5 it reaches below and gives 4.
TEST(SmallPieces, KeptReadOrDropped) {
  const SmallCase cases[] = {
      {"off the top through ink, metrics unknown", {10, 1, 13, 6}, 13, 0, 0x40, -2, -2, 4, 0},
      {"off the top, between top and x-height line", {10, 1, 13, 6}, 13, 0, 0x40, 1, 9, 0, '\''},
      {"off the top, reaching below the x-height line", {10, 1, 13, 6}, 13, 0, 0x40, 1, 5, 4, 0},
      {"off the top, far from the top line", {10, 5, 13, 10}, 13, 0, 0x40, 0, 9, 4, 0},
      {"speck off the top", {10, 1, 12, 3}, 12, 0, 0x40, 1, 9, 4, 0},
      {"lower half, free", {10, 19, 12, 21}, 12, 0x40, 0x40, -2, -2, 1, 0},
      {"lower half, touching on the right", {10, 19, 12, 21}, 12, 0x40, 0, -2, -2, 0, 0},
      {"at the top, free: apostrophe", {10, 0, 12, 3}, 12, 0x40, 0x40, -2, -2, 0, '\''},
      {"mid-height and wide: hyphen", {10, 12, 14, 13}, 14, 0x40, 0x40, -2, -2, 1, '-'},
  };
  for (const SmallCase& c : cases) {
    // No script is set, so the expected codes come from the rules on shape and position and not
    // from a reading.
    SplitEngine e;
    e.g->lineMetrics[0] = c.top;
    e.g->lineMetrics[1] = c.mean;
    // The block in columns 0 to 8 gives the segment its full 24 rows, against which the height of
    // the small piece is judged. The piece itself starts at column 10, after the cut at 9.
    CutSeg s(Blocks(30, {{0, 0, 8, 23}, c.ink}), {9, c.rightCut}, {c.leftFlags, c.rightFlags});
    CSegData* piece = SplitToChar(s.seg(), e.Buffer(30, 24), 0, 1, e.g, 1);
    ASSERT_NE(piece, nullptr);
    // Being a small dot is the condition under which HandleSmallSeg is tried here, so a case that
    // fails it stops the test.
    ASSERT_EQ(IsSmallDot(piece, e.g), 1) << c.name;
    EXPECT_EQ(HandleSmallSeg(s.seg(), piece, 0, 1, e.g), c.result) << c.name;
    if (c.result != 4) {
      if (c.code) EXPECT_EQ(piece->code[0], c.code) << c.name;
      else EXPECT_TRUE(piece->code[0] == '.' || piece->code[0] == ',') << c.name << " " << piece->code[0];
      EXPECT_EQ(piece->measure, 1) << c.name;
    }
    // An apostrophe keeps '.' as its second candidate, so the other reading is not lost.
    if (c.code == '\'' && c.result == 0) {
      EXPECT_EQ(piece->count, 2) << c.name;
      EXPECT_EQ(piece->code[1], '.') << c.name;
    }
    DeleteCSegData(piece);
  }
}

// Width and height must both stay under the limit, and each is tested just below it and at it.
// With the touching cut on the left 4 x 4 passes and 5 x 4 fails; with it on the right 5 x 5
// passes and 6 x 5 fails.
TEST(SmallPieces, SpeckRightOfACutIsTestedAgainstSixLeftOfItAgainstFive) {
  struct Case {
    int L, R, width, height, expect;
  } cases[] = {
      {0, 1, 4, 4, 1}, {0, 1, 5, 4, 0}, {0, 1, 4, 5, 0},  // L through ink: under 5
      {1, 2, 5, 5, 1}, {1, 2, 6, 5, 0}, {1, 2, 5, 6, 0},  // R through ink: under 6
  };
  CutSeg s(Blocks(30, {{0, 0, 29, 23}}), {9, 15, 20}, {0, 0x40, 0});
  for (const Case& c : cases) {
    CSegData p;
    CSegDataInit(&p);
    // The sizes are differences, not counts: width 4 gives columns 10 to 14, which are five. The
    // box is not fitted to the cut lines, which matter here for their flags.
    p.box = tagENG20RECT{10, 0, (int16_t)(10 + c.width), 23};
    p.inkTop = 1;
    p.inkBottom = (int16_t)(1 + c.height);
    EXPECT_EQ(IsMeanlessSeg(s.seg(), &p, c.L, c.R), c.expect) << c.L << " " << c.width << "x" << c.height;
  }
}

// Distance and measure must both be at most 40 for the dot to be left out; 41 in either one is
// enough for a trial with the mark merged.
TEST(Dots, DWithCloseReadingGetsNoDot) {
  struct Case {
    uint16_t dist;
    int16_t measure;
    bool tried;
  } cases[] = {{40, 40, false}, {41, 40, true}, {40, 41, true}};
  for (const Case& c : cases) {
    SplitEngine e;
    e.AddMark(12, 1, 14, 3);
    e.script = {{10, 21, 0, 'd', c.dist, c.measure}, {10, 21, 1, 'a', 30, 30}};
    CutSeg s(Blocks(30, {{0, 0, 8, 23}, {10, 6, 21, 21}}), {9, 21}, {0x40, 0x40});
    CSegData* piece = SplitToChar(s.seg(), e.Buffer(30, 24), 0, 1, e.g, 1);
    ASSERT_NE(piece, nullptr);
    // CombineDot judges the reading the piece already has, so the plain 'd' must be measured
    // first.
    SplitMeasure(piece, e.g, 1, 1);
    OUT_PUT saved = CombineDot(s.seg(), piece, 0, 1, e.g);
    EXPECT_EQ(e.mergedCalls > 0, c.tried) << c.dist << "/" << c.measure;
    // The returned record is the reading from before the trial: it stays 'd' with no mark list
    // even when the merged piece was read as 'a'.
    EXPECT_EQ(saved.code[0], 'd');
    EXPECT_EQ(saved.markList, nullptr);
    DeleteCSegData(piece);
  }
}

struct UmlautCase {
  const char* name;
  bool finnish;
  std::vector<std::vector<int>> marks;
  uint16_t code;
};

// The script always reads the merged piece better, 20 against 30, so an 'o' that stays plain was
// kept by a rule and not by its distance. A single mark 3 columns wide is too narrow, one of 5
// columns is enough, and two of 3 columns count together.
TEST(Dots, FinnishOTakesItsDotsButNotOneNarrowDot) {
  const UmlautCase cases[] = {
      {"two dots", true, {{12, 3, 14, 5}, {17, 3, 19, 5}}, 246},
      {"one narrow dot", true, {{12, 3, 14, 5}}, 'o'},
      {"one wide mark", true, {{12, 3, 16, 5}}, 246},
      {"Finnish not loaded", false, {{12, 3, 14, 5}, {17, 3, 19, 5}}, 'o'},
  };
  for (const UmlautCase& c : cases) {
    SplitEngine e;
    e.g->languageLoaded[102] = c.finnish ? 1 : 0;
    for (const std::vector<int>& m : c.marks) e.AddMark(m[0], m[1], m[2], m[3]);
    e.script = {{10, 21, 0, 'o', 30, 30}, {10, 21, 1, 246, 20, 20}};
    CutSeg s(Blocks(30, {{0, 0, 8, 23}, {10, 8, 21, 21}}), {9, 21}, {0x40, 0x40});
    // Two cut lines make three strips, so GetBlockRect needs room for three boxes.
    tagENG20RECT boxes[3];
    GetBlockRect(s.seg(), boxes);
    CSegData* piece = SplitToChar(s.seg(), e.Buffer(30, 24), 0, 1, e.g, 1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(MeasureSeg(s.seg(), piece, 0, 1, boxes, e.g), 0) << c.name;
    EXPECT_EQ(piece->code[0], c.code) << c.name;
    EXPECT_EQ(piece->markMerged, c.code == 246 ? 1 : 0) << c.name;
    DeleteCSegData(piece);
  }
}

// With the switch on, 'a' is only added behind 'o' as a second candidate and the first choice does
// not change. With it off, the same piece and cut leave the count at 1.
TEST(Dots, AOrderStaysOffUnlessTheSwitchIsOn) {
  for (int on : {0, 1}) {
    SplitEngine e;
    e.g->aoDecision = on;
    CutSeg s(Blocks(30, {{0, 0, 29, 23}}), {9}, {0}, {20});  // a cut through ink over 21 rows
    CSegData p;
    CSegDataInit(&p);
    p.box = tagENG20RECT{10, 0, 20, 23};
    p.inkTop = 4;
    p.inkBottom = 21;
    p.code[0] = 'o';
    p.count = 1;
    Dist_a_o(s.seg(), &p, 0, e.g);
    EXPECT_EQ(p.count, on ? 2 : 1);
    EXPECT_EQ(p.code[0], 'o');
    if (on) {
      EXPECT_EQ(p.code[1], 'a');
    }
  }
}

}  // namespace
