// Letter rules of the splitting for capitals, digits, punctuation and ligatures, and the settling of
// small marks before the letter rules.
#include <gtest/gtest.h>

#include "split_harness.h"

namespace {

// A 30-column, 24-row segment of ink; lines at columns 5, 9 and 14 run through ink (flags 0) except
// where a case gives the gap flag 0x40. The piece reads `code` over columns 10..20, ink rows 4..21.
struct UpperCase {
  CutSeg s;
  CSegData piece;
  OUT_PUT cand;
  UpperCase(uint16_t code, int16_t measure, std::vector<uint32_t> flags = {0, 0x40, 0})
      : s(std::vector<std::string>(24, std::string(30, '#')), {5, 9, 14}, flags, {20, 20, 20}) {
    InitRulePiece(&piece, &cand, tagENG20RECT{10, 0, 20, 23}, tagENG20RECT{15, 0, 20, 23}, code, measure);
  }
  ~UpperCase() { free(cand.markList); }
  // Distance follows the measure here, so a candidate is equally good or poor by both.
  void Cand(uint16_t code, int16_t measure) {
    cand.code[0] = code;
    cand.measure = measure;
    cand.dist[0] = (uint16_t)measure;
  }
};

struct SmallCase {
  const char* name;
  uint16_t code;
  int16_t measure;
  int L, R;
  std::vector<uint32_t> flags;
  int16_t inkTop;
  // In these rows 1 means the mark stands as it is, 4 that it is dropped, and 0 that the letter
  // rules go on with it, refused or not.
  int result;
  int16_t pieceAfter;
};

// Result and measure have to be read together: the '(' cut on both sides returns 4 with 200, while
// the ')' touching on the right returns 4 and keeps its 60.
TEST(CapitalRules, SmallMarksAndPunctuation) {
  const SmallCase cases[] = {
      {"a colon clean on both sides stands", ':', 30, 1, 3, {0, 0x40, 0x40}, 4, 1, 30},
      {"a colon touching on the left goes on", ':', 30, 0, 3, {0, 0x40, 0x40}, 4, 0, 30},
      {"punctuation cut through ink on both sides is dropped", '(', 30, 0, 1, {0, 0, 0x40}, 4, 4, 200},
      {"punctuation over an inner gap is refused", '(', 30, 0, 2, {0, 0x40, 0}, 4, 0, 200},
      {"a tall double quote inside the word is refused", '"', 90, 0, 2, {0, 0x40, 0}, 4, 0, 200},
      {"a small double quote stays", '"', 90, 0, 2, {0, 0x40, 0}, 17, 0, 90},
      {"a ')' touching on the right is dropped", ')', 60, 1, 2, {0, 0x40, 0}, 4, 4, 60},
  };
  for (const SmallCase& c : cases) {
    SplitEngine e;
    UpperCase u(c.code, c.measure, c.flags);
    // The top tells the two double quotes apart: from row 4 the mark is 18 rows tall, from row 17
    // only 5.
    u.piece.inkTop = c.inkTop;
    int lefts[1] = {0};
    // These rows are settled from cuts, code and ink rows, so no strip boxes, candidates or image
    // are supplied.
    EXPECT_EQ(PermuteSmallSeg(u.s.seg(), &u.piece, c.L, c.R, nullptr, &u.cand, 0, lefts, nullptr, e.g), c.result)
        << c.name;
    EXPECT_EQ(u.piece.measure, c.pieceAfter) << c.name;
  }
}

TEST(CapitalRules, OneStripMarkApartFromItsNeighbour) {
  // Strip 2 (columns 10..14) holds a mark well right of strip 1's ink: it stands, unless it is '\''.
  for (uint16_t code : {(uint16_t)'.', (uint16_t)'\''}) {
    SplitEngine e;
    UpperCase u(code, 30, {0x40, 0x40, 0x40});
    tagENG20RECT boxes[4] = {{0, 4, 5, 21}, {6, 4, 6, 21}, {12, 4, 14, 21}, {15, 4, 29, 21}};
    // Has to agree with the left edge of strip 2 in boxes. Strip 1 has ink in column 6 only, so
    // columns 7..11 are empty before the mark.
    u.piece.box.left = 12;
    int lefts[1] = {0};
    const int result = PermuteSmallSeg(u.s.seg(), &u.piece, 1, 2, boxes, &u.cand, 0, lefts, nullptr, e.g);
    EXPECT_EQ(result, code == '.' ? 1 : 0) << (char)code;
  }
}

struct MemberCase {
  const char* name;
  uint16_t code;
  int16_t measure;
  int L, R, s;
  uint16_t candCode;
  int16_t candMeasure;
  int16_t pieceAfter, candAfter;
};

// Each row goes through all the rules below, so it also shows that those for other codes keep
// their hands off. A candidate left at 41 has been moved to one behind the piece's 40: it gives
// way but is not refused. For 'T' the limit is on the piece itself: 49 refuses the narrower
// letter, 50 does not.
TEST(CapitalRules, Members) {
  const MemberCase cases[] = {
      {"T with a clean left refuses a narrower r", 'T', 40, 1, 3, 2, 'r', 30, 40, 200},
      {"T with a clean left refuses a narrower f", 'T', 49, 1, 3, 2, 'f', 30, 49, 200},
      {"T of 50 keeps its r", 'T', 50, 1, 3, 2, 'r', 30, 50, 30},
      {"D behind a clean cut gives way to ) through ink", 'D', 40, 1, 3, 2, ')', 60, 40, 41},
      {"D touching on the left keeps )", 'D', 40, 0, 3, 2, ')', 60, 40, 60},
      {"N behind a clean cut gives way to v", 'N', 40, 1, 3, 2, 'v', 30, 40, 41},
      {"7 touching and holding a gap is refused", '7', 30, 0, 2, 2, 'x', 30, 200, 30},
      {"7 clean on both sides stays", '7', 30, 1, 3, 2, 'x', 30, 30, 30},
      {"ff gives way to a good r", 20, 40, 0, 3, 2, 'r', 40, 200, 40},
      {"ff keeps a weak r", 20, 40, 0, 3, 2, 'r', 60, 40, 60},
      {"a dash refuses a '.' cut off through ink", '.', 30, 1, 3, 2, '.', 30, 30, 200},
      {"B refuses a 3 cut off high", 'B', 30, 1, 3, 2, '3', 20, 30, 200},
  };
  for (const MemberCase& c : cases) {
    SplitEngine e;
    UpperCase u(c.code, c.measure);
    u.Cand(c.candCode, c.candMeasure);
    int lefts[1] = {c.s};
    OUT_PUT alt;
    OUT_PUTInit(&alt);
    // Only the rule for 'T' takes the alternative; these rows compare just the two measures.
    int altIndex = -2;
    CSegData* seg = u.s.seg();
    PermuteSeg_T(seg, &u.piece, c.L, &u.cand, 1, lefts, &alt, &altIndex);
    PermuteSeg_D(seg, &u.piece, c.L, &u.cand, 1, lefts);
    PermuteSeg_N(seg, &u.piece, c.L, &u.cand, 1, lefts, e.g);
    PermuteSeg_7(seg, &u.piece, c.L, c.R);
    PermuteSeg_r(&u.piece, &u.cand, 1);
    // The row for this rule has a piece that reads '.', not a dash character.
    PermuteSeg_dash(seg, &u.piece, &u.cand, 1, lefts, e.g);
    PermuteSeg_B(seg, &u.piece, &u.cand, 1, lefts);
    EXPECT_EQ(u.piece.measure, c.pieceAfter) << c.name;
    EXPECT_EQ(u.cand.measure, c.candAfter) << c.name;
    free(alt.markList);
  }
}

// The stem is 29 worse than the 'U' and still displaces it. The 'U' is not lost: it is copied to
// the alternative, and altIndex gets the piece's left line, 1.
TEST(CapitalRules, UOverAStemBecomesTheAlternative) {
  SplitEngine e;
  UpperCase u('U', 30);
  u.Cand('l', 59);
  int lefts[1] = {2};
  OUT_PUT alt;
  OUT_PUTInit(&alt);
  int altIndex = -2;
  PermuteSeg_U(u.s.seg(), &u.piece, 1, &u.cand, 1, lefts, &alt, &altIndex);
  EXPECT_EQ(altIndex, 1);
  EXPECT_EQ(alt.code[0], 'U');
  EXPECT_EQ(u.piece.measure, 200);
  free(alt.markList);
}

// The ligature, code 24, keeps its 30 in all three rows; what changes is the 'i'. It is refused
// only when the part left of it reads as code 20 with a good measure: 40 is enough, 100 is not.
TEST(CapitalRules, LigatureGivesWayOnlyToFfAndI) {
  struct {
    const char* name;
    uint16_t partCode;
    int16_t partMeasure;
    int16_t candAfter;
  } cases[] = {
      {"the part left of the i reads ff", 20, 40, 200},
      {"the part left of the i reads f", 'f', 40, 30},
      {"the part reads ff too weakly", 20, 100, 30},
  };
  for (const auto& c : cases) {
    SplitEngine e;
    e.script = {{0, 5, -1, c.partCode, 30, c.partMeasure}};
    UpperCase u(24, 30, {0, 0x40, 0});
    u.Cand('i', 30);
    int lefts[1] = {0};
    PermuteCombineSeg(u.s.seg(), &u.piece, -1, 1, &u.cand, 1, lefts, e.Buffer(30, 24), e.g);
    EXPECT_EQ(u.piece.measure, 30) << c.name;
    EXPECT_EQ(u.cand.measure, c.candAfter) << c.name;
  }
  SplitEngine e;
  UpperCase u(24, 30, {0, 0x40, 0});
  int lefts[1] = {0};
  PermuteCombineSeg(u.s.seg(), &u.piece, -1, 2, &u.cand, 0, lefts, e.Buffer(30, 24), e.g);
  EXPECT_EQ(u.piece.measure, 200) << "a ligature over a gap";
}

}  // namespace
