// Letter rules of the splitting for lower-case readings: the rule for 'n' and the short refusal rules.
#include <gtest/gtest.h>

#include "split_harness.h"

namespace {

// A 30-column segment; line 0 (column 5) cuts through ink from row 0 to `lower`, line 1 (column 9) lies
// in a gap. The piece reads `code` over columns 10..right, ink rows 4..21 (h = 18).
struct RuleCase {
  CutSeg s;
  CSegData piece;
  OUT_PUT cand;
  RuleCase(uint16_t code, int16_t measure, int lower = 20, int right = 20)
      : s(std::vector<std::string>(24, std::string(30, '#')), {5, 9, 22}, {0, 0x40, 0}, {lower, 2, lower}) {
    InitRulePiece(&piece, &cand, tagENG20RECT{10, 0, (int16_t)right, 23}, tagENG20RECT{6, 0, 20, 23}, code, measure);
  }
  // A lower measure is the better reading, and 200 is what a refused one is left with. Distance is
  // set apart from the measure because the rule for 'm' has a case where the two disagree.
  void Cand(uint16_t code, int16_t measure, uint16_t dist = 30) {
    cand.code[0] = code;
    cand.measure = measure;
    cand.dist[0] = dist;
  }
};

struct NCase {
  const char* name;
  uint16_t code;
  int16_t measure;
  // Index of the line the candidate starts at; it becomes the single entry of lefts.
  int s;
  int16_t inkTop, inkBottom;
  int italic, metrics;
  int16_t pieceAfter, candAfter;
};

// The piece measures 30. An 'i' at 79 is 49 worse and still displaces it, while at 80 both stand.
// A 'z' at 11 is only 19 better and is refused; at 10 the full 20 is reached and it stays.
TEST(LetterRules, RuleForN) {
  const NCase cases[] = {
      {"i not more than 49 worse", 'i', 79, 0, 4, 21, 0, 0, 200, 79},
      {"i 50 worse", 'i', 80, 0, 4, 21, 0, 0, 30, 80},
      {"z within 19", 'z', 11, 0, 4, 21, 0, 0, 30, 200},
      {"z better by 20", 'z', 10, 0, 4, 21, 0, 0, 30, 10},
      {"L within 19", 'L', 11, 0, 4, 21, 0, 0, 30, 200},
      {"t as tall as the x-height", 't', 60, 0, 11, 21, 0, 1, 30, 200},
      {"t taller, close to the piece", 't', 40, 0, 10, 21, 0, 1, 200, 40},
      {"t, no metrics, its cut ending above its top", 't', 60, 1, 4, 21, 0, 0, 30, 200},
      {"t, no metrics, its cut running down it", 't', 60, 0, 4, 21, 0, 0, 30, 60},
      {"a better by 20", 'a', 5, 0, 4, 21, 0, 0, 30, 5},
      {"a close, upright piece", 'a', 20, 0, 4, 21, 0, 0, 30, 200},
      {"a close, italic piece, cut ending above its foot", 'a', 20, 0, 4, 25, 1, 0, 200, 20},
  };
  for (const NCase& c : cases) {
    SplitEngine e;
    RuleCase r('n', 30);
    if (c.metrics) {
      e.g->lineMetrics[1] = 5;
      e.g->lineMetrics[2] = 14;  // x-height 10
    }
    r.piece.attr[0] = (int16_t)c.italic;
    r.Cand(c.code, c.measure);
    r.cand.inkTop = c.inkTop;
    r.cand.inkBottom = c.inkBottom;
    int lefts[1] = {c.s}, wide = 0;
    PermuteSeg_n(r.s.seg(), &r.piece, &r.cand, 1, lefts, &wide, e.g);
    EXPECT_EQ(r.piece.measure, c.pieceAfter) << c.name;
    EXPECT_EQ(r.cand.measure, c.candAfter) << c.name;
    // The piece covers columns 10..20, so right - left is 10, well under the height of 18, and the
    // wide flag has to stay clear.
    EXPECT_EQ(wide, 0) << c.name;
  }
  SplitEngine e;
  RuleCase wide('n', 30, 20, 28);  // right - left 18 = h
  int lefts[1] = {0}, flag = 0;
  // The count of 0 leaves no candidate to weigh, so only the width can raise the flag.
  PermuteSeg_n(wide.s.seg(), &wide.piece, &wide.cand, 0, lefts, &flag, e.g);
  EXPECT_EQ(flag, 1);
  RuleCase poor('n', 80);  // outside the guard
  poor.Cand('i', 90);
  // The 'i' is merely 10 worse, which would displace a piece measuring 30; at 80 the piece is too
  // poor for the rule to act and keeps its measure.
  PermuteSeg_n(poor.s.seg(), &poor.piece, &poor.cand, 1, lefts, &flag, e.g);
  EXPECT_EQ(poor.piece.measure, 80);
}

struct ShortCase {
  const char* name;
  uint16_t pieceCode;
  int16_t pieceMeasure;
  uint16_t candCode;
  int16_t candMeasure;
  // Start line of the candidate: 0 cuts through ink, 1 lies behind a gap.
  int s;
  int16_t pieceAfter, candAfter;
  int italic = 0;
};

// All the rules called here run on every row, so the expected values also show that rules for
// other letters leave the pair alone. A row where both measures remain 30 means that none of them
// acted.
TEST(LetterRules, ShortRefusals) {
  const ShortCase cases[] = {
      {"o: ) through ink", 'o', 30, ')', 30, 0, 30, 200},
      {"o: ) behind a gap", 'o', 30, ')', 30, 1, 30, 30},
      {"p: o behind a gap", 'p', 30, 'o', 30, 1, 200, 30},
      {"p: o through ink", 'p', 30, 'o', 30, 0, 30, 30},
      {"p: ) through ink", 'p', 30, ')', 30, 0, 30, 200},
      {"r: . cut off high", 'r', 30, '.', 30, 0, 30, 200},
      {"f: . behind a gap", 'f', 30, '.', 30, 1, 30, 30},
      {"x: full-height r", 'x', 30, 'r', 30, 0, 200, 30},
      {"x italic: r", 'x', 30, 'r', 30, 0, 30, 30, 1},
      {"k: e behind a gap", 'k', 30, 'e', 30, 1, 200, 30},
      {"k: e through ink", 'k', 30, 'e', 30, 0, 30, 30},
      {"k italic: e within 19 through ink", 'k', 30, 'e', 30, 0, 30, 200, 1},
      {"K: ( through ink, left clean", 'K', 30, '(', 30, 0, 30, 200},
  };
  for (const ShortCase& c : cases) {
    SplitEngine e;
    // A lower end of 2 makes the ink cuts stop above the ink top at row 4, which gives the "cut
    // off high" case for the '.' beside an 'r'.
    RuleCase r(c.pieceCode, c.pieceMeasure, 2);
    r.piece.attr[0] = (int16_t)c.italic;
    r.Cand(c.candCode, c.candMeasure);
    if (c.candCode == 'r' && c.pieceCode == 'x') r.cand.inkTop = 6;  // 15 rows apart: h - 3
    int lefts[1] = {c.s};
    // The 'K' row needs a clean left side, so its piece starts at the gap line; the other rows
    // start at the cut through ink.
    const int L = c.pieceCode == 'K' ? 1 : 0;
    PermuteSeg_o(r.s.seg(), &r.piece, &r.cand, 1, lefts, e.g);
    PermuteSeg_p(r.s.seg(), &r.piece, L, &r.cand, 1, lefts, e.g);
    PermuteSeg_rf(r.s.seg(), &r.piece, &r.cand, 1, lefts, e.g);
    PermuteSeg_x(&r.piece, &r.cand, 1, e.g);
    PermuteSeg_k(r.s.seg(), &r.piece, L, &r.cand, 1, lefts, e.g);
    EXPECT_EQ(r.piece.measure, c.pieceAfter) << c.name;
    EXPECT_EQ(r.cand.measure, c.candAfter) << c.name;
  }
}

// The right cut counts as touching only when it starts below the ink top and inside the upper
// half: 12 - 4 = 8 is under half of 18, while 13 - 4 = 9 is not.
TEST(LetterRules, StemTouchingOnTheRightAndTheJUnderG) {
  struct Case {
    int upper;  // upper row of the right cut; h = 18 from ink top 4: refused for rows 5 .. 12
    int16_t after;
  } cases[] = {{4, 30}, {5, 200}, {12, 200}, {13, 30}};
  for (const Case& c : cases) {
    RuleCase r('l', 30);
    // The line is changed in place inside the segment, so this has to come before the rule reads
    // it.
    GetSplitLine(r.s.seg(), 2)->upperY = (int16_t)c.upper;
    PermuteSeg_l(r.s.seg(), &r.piece, 1, 2);
    EXPECT_EQ(r.piece.measure, c.after) << c.upper;
  }
  RuleCase g('g', 40);
  g.Cand('J', 30);
  tagENG20RECT boxes[3] = {{0, 0, 5, 23}, {6, 0, 14, 23}, {15, 0, 20, 23}};
  int lefts[1] = {1};
  PermuteSeg_g(&g.piece, boxes, &g.cand, 1, lefts);  // centre 13 < 14
  EXPECT_EQ(g.cand.measure, 200);
  // The call before left the candidate at 200, so its measure has to be put back before the second
  // check.
  g.Cand('J', 30);
  // With the strip ending at 13, the candidate's centre column 13 is no longer left of its right
  // edge, and the 'J' stands.
  boxes[1].right = 13;
  PermuteSeg_g(&g.piece, boxes, &g.cand, 1, lefts);
  EXPECT_EQ(g.cand.measure, 30);
}

// One candidate case of the rules below: the candidate's reading and place, and what the rule leaves.
struct CandCase {
  const char* name;
  uint16_t candCode;
  int16_t candMeasure;
  int s;
  int upper;  // upper row of line 0
  int16_t candTop, candBottom;
  int16_t pieceAfter, candAfter;
  // The default L = 0 and R = 1 describe a piece of one strip, cut through ink on the left and
  // clean on the right. R = 2 puts the gap line inside the piece, and L = -1 starts it at the
  // segment's edge.
  int pieceItalic = 0, candItalic = 0, dotted = 0, L = 0, R = 1;
  // The default matches the candidate box that RuleCase builds; a larger value moves the candidate
  // right of the piece's centre column.
  int16_t candLeft = 6;
};

// Runs one letter rule over a table. The piece's measure is fixed at 30 and `dist` sets its code
// distance only. The rule comes as a callable because the signatures differ; it gets the row so
// that it can pass on L and R. The script is shared by all rows of one call.
template <typename Rule>
void RunCandCases(uint16_t code, int16_t dist, const std::vector<CandCase>& cases, Rule rule,
                  const std::vector<ScriptRow>& script = {}) {
  for (const CandCase& c : cases) {
    SplitEngine e;
    e.script = script;
    RuleCase r(code, 30);
    r.piece.dist[0] = (uint16_t)dist;
    r.piece.attr[0] = (int16_t)c.pieceItalic;
    r.piece.markMerged = (uint8_t)c.dotted;
    GetSplitLine(r.s.seg(), 0)->upperY = (int16_t)c.upper;
    r.Cand(c.candCode, c.candMeasure);
    r.cand.attr[0] = (int16_t)c.candItalic;
    r.cand.inkTop = c.candTop;
    r.cand.inkBottom = c.candBottom;
    r.cand.box.left = c.candLeft;
    int lefts[1] = {c.s};
    // Everything the rule may read has to be in place by now. Engine and segment live for one row,
    // so marks or an image buffer must be added inside the callable.
    rule(r, e, c, lefts);
    EXPECT_EQ(r.piece.measure, c.pieceAfter) << c.name;
    EXPECT_EQ(r.cand.measure, c.candAfter) << c.name;
  }
}

// A candidate can take over the piece's measure: in the first two rows the narrower 'i' goes from
// 50 to 30 as the piece is refused. Where the piece's middle is above the cut's top, 49 - 30 = 19
// is close enough to displace it; with a clean left, 50 - 30 = 20 is not. In the italic 'i' row a
// lead of 10 falls short of 20, so the candidate goes.
TEST(LetterRules, RuleForI) {
  RunCandCases('i', 30,
               {
                   {"dotted, its middle below the left cut's top", 'i', 50, 0, 5, 4, 21, 200, 30, 0, 0, 1},
                   {"undotted, reaching above the left cut's top", 'i', 50, 0, 8, 4, 21, 200, 30},
                   {"undotted below the cut's top, one strip", 'i', 50, 0, 3, 4, 21, 200, 50},
                   {"undotted below the cut's top, over a gap", 'i', 50, 0, 3, 4, 21, 30, 50, 0, 0, 0, 0, 2},
                   {"middle above the cut's top: i within 19", 'i', 49, 0, 20, 4, 21, 200, 49},
                   {"left clean: i 20 worse", 'i', 50, 1, 0, 4, 21, 30, 50, 0, 0, 0, 1, 2},
                   {"italic: italic i not better by 20", 'i', 20, 1, 0, 4, 21, 30, 200, 1, 1, 0, 1, 2},
                   {"italic: '.' behind a gap at the same top", '.', 20, 1, 0, 4, 6, 30, 200, 1, 0, 0, 1, 2},
               },
               [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                 PermuteSeg_i(r.s.seg(), &r.piece, c.L, c.R, &r.cand, 1, lefts, e.g);
               });
}

// A gap before the 'n', 'j' or 'a' counts against the 'h'. Through ink, the 'n' displaces it when
// the cut starts at row 18, in the bottom quarter, but not at row 10.
TEST(LetterRules, RuleForH) {
  // Columns and ink rows of the strips between the lines: strips 0, 2 and 3 are 18 rows tall and
  // strip 1 is 14.
  tagENG20RECT boxes[4] = {{0, 4, 5, 21}, {6, 8, 9, 21}, {10, 4, 22, 21}, {23, 4, 29, 21}};
  RunCandCases('h', 30,
               {
                   {"n behind a gap", 'n', 30, 1, 0, 4, 21, 200, 30},
                   {"n cut off in the bottom quarter", 'n', 30, 0, 18, 4, 21, 200, 30},
                   {"n cut off high", 'n', 30, 0, 10, 4, 21, 30, 30},
                   {"j behind a gap", 'j', 30, 1, 0, 4, 21, 200, 30},
                   {"a through ink", 'a', 30, 0, 10, 4, 21, 30, 30},
                   {"a behind a gap", 'a', 30, 1, 10, 4, 21, 200, 30},
                   {"l whose cut begins at its top", 'l', 30, 0, 4, 4, 21, 30, 200},
                   {"z of an italic h", 'z', 30, 1, 0, 4, 21, 30, 200, 1},
               },
               [&](RuleCase& r, SplitEngine& e, const CandCase&, int* lefts) {
                 PermuteSeg_h(r.s.seg(), &r.piece, 0, 1, boxes, &r.cand, 1, lefts, e.g);
               });
  // A low inner cut between tall strips: strip 0 18 rows, strip 1 14 rows.
  for (int upper : {18, 17}) {
    SplitEngine e;
    RuleCase r('h', 30);
    GetSplitLine(r.s.seg(), 0)->upperY = (int16_t)upper;
    int lefts[1] = {0};
    PermuteSeg_h(r.s.seg(), &r.piece, -1, 1, boxes, &r.cand, 0, lefts, e.g);
    EXPECT_EQ(r.piece.measure, upper == 18 ? 200 : 30) << upper;
  }
}

// An 'o' that displaces the piece also has its measure halved, 45 to 22 and 60 to 30, while an 'i'
// keeps its own. The limits differ too: through ink the 'o' may be 19 worse and the 'i' 39.
TEST(LetterRules, RuleForBAndK) {
  RunCandCases('b', 30,
               {
                   {"over a gap, touching on the right", 'x', 30, 0, 0, 4, 21, 200, 30, 0, 0, 0, 0, 2},
                   {"o within 19", 'o', 45, 0, 10, 4, 21, 200, 22},
                   {"o 30 worse, cut high", 'o', 60, 0, 10, 4, 21, 30, 60},
                   {"o behind a gap", 'o', 60, 1, 10, 4, 21, 200, 30},
                   {"i within 39", 'i', 69, 0, 10, 4, 21, 200, 69},
                   {"i 40 worse", 'i', 70, 0, 10, 4, 21, 30, 70},
               },
               [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                 PermuteSeg_b_k(r.s.seg(), &r.piece, c.L, c.R, &r.cand, 1, lefts, e.g);
               });
}

// The 70 is the piece's code distance; its measure is 30 as for the other letters. The comma that
// is right and low raises that measure to 40 instead of refusing the piece, which is enough for
// the comma at 30 to come out ahead.
TEST(LetterRules, RuleForY) {
  // The piece: ink rows 4..21 (a third of its span below the top: row 9), middle row 12, centre column 15.
  RunCandCases('y', 70,
               {
                   {"comma level with its top", ',', 30, 1, 0, 5, 8, 30, 200},
                   {"comma starting low", ',', 30, 1, 0, 10, 14, 200, 30},
                   {"comma right and low behind a gap", ',', 30, 1, 0, 8, 14, 40, 30, 0, 0, 0, 0, 1, 16},
                   {"J of an italic y", 'J', 30, 1, 0, 4, 21, 30, 200, 1},
                   {"italic t", 't', 30, 1, 0, 4, 21, 30, 200, 0, 1},
                   {"r through ink", 'r', 30, 0, 10, 4, 21, 30, 200},
               },
               [](RuleCase& r, SplitEngine& e, const CandCase&, int* lefts) {
                 PermuteSeg_y(r.s.seg(), &r.piece, &r.cand, 1, lefts, e.g);
               });
}

// How far down the candidate reaches matters. A stroke behind a gap that ends at the piece's foot,
// row 21, displaces the 'v', while one through ink ending at row 15 is itself refused when the
// piece is clean on both sides.
TEST(LetterRules, RuleForV) {
  RunCandCases('v', 30,
               {
                   {"short r", 'r', 30, 0, 0, 4, 15, 30, 200},
                   {"'.' level with its top", '.', 30, 0, 0, 5, 8, 30, 200},
                   {"v split off low behind a gap", 'v', 40, 1, 0, 10, 21, 200, 40},
                   {"a stroke down to its foot behind a gap", '/', 30, 1, 0, 4, 21, 200, 30},
                   {"a stroke through ink between clean sides", '/', 30, 0, 0, 4, 15, 30, 200, 0, 0, 0, -1, 1},
               },
               [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                 PermuteSeg_v(r.s.seg(), &r.piece, c.L, c.R, &r.cand, 1, lefts, e.g);
               });
}

// The 'r' of 50 displaces the 'a' although it is 20 worse, provided a gap or a low cut (row 15)
// separates them. The 'L' and 'd' at 20 lead by only 10 and are refused.
TEST(LetterRules, RuleForA) {
  auto rule = [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
    PermuteSeg_a(r.s.seg(), &r.piece, c.L, &r.cand, 1, lefts, e.buffer, e.g);
  };
  RunCandCases('a', 30,
               {
                   {"r behind a gap", 'r', 50, 1, 0, 4, 21, 200, 50},
                   {"r cut off low", 'r', 50, 0, 15, 4, 21, 200, 50},
                   {"L within 19", 'L', 20, 1, 0, 4, 21, 30, 200},
                   {"d centred left of its right column", 'd', 20, 1, 0, 4, 21, 30, 200},
               },
               rule);
  // A cut starting at row 2, above the ink, does not settle it, so the part left of the 'r' is
  // read as well. A 'c' of measure 30 there refuses the piece; at 60 it is too weak and both
  // readings stand.
  for (int16_t partMeasure : {30, 60}) {
    RunCandCases('a', 30, {{"r cut high, its left part read", 'r', 50, 0, 2, 4, 21, (int16_t)(partMeasure == 30 ? 200 : 30), 50, 0, 0, 0, -1, 1}},
                 [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                   e.Buffer(30, 24);
                   PermuteSeg_a(r.s.seg(), &r.piece, c.L, &r.cand, 1, lefts, e.buffer, e.g);
                 },
                 {{0, 5, -1, 'c', static_cast<uint16_t>(partMeasure), partMeasure}});
  }
}

TEST(LetterRules, RuleForT) {
  RunCandCases('t', 30,
               {
                   {"t through ink on both sides", 't', 59, 2, 0, 4, 21, 200, 59},
                   {"':' through ink", ':', 30, 0, 0, 4, 21, 30, 200},
                   {"'.' as low as its left part", '.', 30, 1, 0, 18, 21, 30, 200, 0, 0, 0, -1, 1},
                   {"',' through ink, left of its right column", ',', 30, 0, 0, 18, 21, 30, 200},
               },
               [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                 e.Buffer(30, 24);
                 PermuteSeg_t(r.s.seg(), &r.piece, &r.cand, 1, c.L, lefts, e.buffer, e.g);
               });
}

TEST(LetterRules, UmlautAndOeLigature) {
  // Code 252 keeps its reading only with a mark over the left part: the 'i' is then pushed from 30
  // to 60. Without the mark the umlaut is refused and the 'i' stays at 30.
  for (bool dot : {true, false}) {
    RunCandCases(252, 30, {{"i of an u-umlaut", 'i', 30, 0, 0, 4, 21, (int16_t)(dot ? 30 : 200), (int16_t)(dot ? 60 : 30), 0, 0, 0, -1, 1}},
                 [dot](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                   // The engine is made anew for each row, so the mark is added here, before the
                   // rule looks for it.
                   if (dot) e.AddMark(1, 0, 3, 1);
                   e.Buffer(30, 24);
                   PermuteSeg_U2dot(r.s.seg(), &r.piece, c.L, c.R, &r.cand, 1, lefts, e.buffer, e.g);
                 });
  }
  // The part left of the cut decides. When it reads 'o' the ligature stands and the 'e' is
  // refused; when it reads 'x' neither is touched.
  for (uint16_t left : {(uint16_t)'o', (uint16_t)'x'}) {
    RunCandCases(156, 30, {{"e beside a round letter as tall", 'e', 30, 0, 0, 4, 24, 30, (int16_t)(left == 'o' ? 200 : 30), 0, 0, 0, -1, 1}},
                 [](RuleCase& r, SplitEngine& e, const CandCase& c, int* lefts) {
                   e.Buffer(30, 24);
                   PermuteSeg_0x9C(r.s.seg(), &r.piece, c.L, c.R, nullptr, &r.cand, 1, lefts, e.buffer, e.g);
                 },
                 {{0, 5, -1, left, 30, 30}});
  }
}

// The rule reports 3 when a candidate displaces the piece. When the 'J' is the better reading, 20
// against 30, the 'u' is kept as the alternative instead, and altIndex receives the piece's left
// line, here 0.
TEST(LetterRules, RuleForU) {
  struct Case {
    const char* name;
    uint16_t cand;
    int16_t candMeasure;
    int s, dotted;
    int result;
    int16_t pieceAfter;
    int altIndex;
  } cases[] = {
      {"r read well", 'r', 40, 1, 0, 3, 200, -2},
      {"r read poorly", 'r', 60, 1, 0, 0, 30, -2},
      {"dotted i", 'i', 70, 0, 1, 3, 200, -2},
      {"undotted i", 'i', 70, 0, 0, 0, 30, -2},
      {"dotted j behind a gap", 'j', 90, 1, 1, 3, 200, -2},
      {"x read well", 'x', 40, 1, 0, 3, 200, -2},
      {"J that beats it", 'J', 20, 1, 0, 0, 30, 0},
  };
  for (const Case& c : cases) {
    SplitEngine e;
    RuleCase r('u', 30);
    r.Cand(c.cand, c.candMeasure);
    r.cand.markMerged = (uint8_t)c.dotted;
    OUT_PUT alt;
    OUT_PUTInit(&alt);
    // Since -1 is a valid left line, -2 marks an index that the rule did not write.
    int altIndex = -2, lefts[1] = {c.s};
    EXPECT_EQ(PermuteSeg_u(r.s.seg(), &r.piece, 0, &r.cand, 1, lefts, &alt, &altIndex, e.g), c.result) << c.name;
    EXPECT_EQ(r.piece.measure, c.pieceAfter) << c.name;
    EXPECT_EQ(altIndex, c.altIndex) << c.name;
    if (c.altIndex == 0) {
      EXPECT_EQ(alt.code[0], 'u') << c.name;
    }
    // The alternative's mark list belongs to the test and is released after each row.
    free(alt.markList);
  }
  // A poorly read upright 'u' whose left cut begins in its bottom quarter is refused, and reports 0.
  SplitEngine e;
  RuleCase r('u', 60);
  GetSplitLine(r.s.seg(), 0)->upperY = 18;
  OUT_PUT alt;
  OUT_PUTInit(&alt);
  int altIndex = -2, lefts[1] = {1};
  // With no candidate and a measure of 60, the refusal rests on the low left cut at row 18 alone.
  // The result is 0 all the same, so a caller cannot take 0 to mean that the piece survived.
  EXPECT_EQ(PermuteSeg_u(r.s.seg(), &r.piece, 0, &r.cand, 0, lefts, &alt, &altIndex, e.g), 0);
  EXPECT_EQ(r.piece.measure, 200);
}

// R = 2 puts the gap at column 9 inside the piece and ends it at a cut through ink, which refuses
// it whatever the left side is. With R = 3 and L = -1 both sides are clean, and the 'd' survives
// the same gap.
TEST(LetterRules, RuleForD) {
  struct Case {
    const char* name;
    int L, R;
    uint16_t cand;  // 0: no candidate
    int16_t candMeasure;
    int s, dotted;
    uint16_t partCode;
    int16_t pieceMeasure;
    int result;
    int16_t pieceAfter, candAfter;
  } cases[] = {
      {"gap inside, left cut through ink", 0, 2, 0, 0, 0, 0, 0, 30, 0, 200, 0},
      {"gap inside, right cut through ink", -1, 2, 0, 0, 0, 0, 0, 30, 0, 200, 0},
      {"gap inside, clean on both sides", -1, 3, 0, 0, 0, 0, 0, 30, 0, 30, 0},
      {"too wide, nothing narrower", -1, 3, 0, 0, 0, 0, 0, 1, 2, 1, 0},
      {"dotted i", -1, 3, 'i', 30, 0, 1, 'x', 30, 0, 200, 30},
      {"c left of an l: the l is refused", -1, 3, 'l', 20, 0, 0, 'c', 30, 0, 30, 200},
      {"o behind a gap left of an l", -1, 3, 'l', 20, 1, 0, 'o', 30, 0, 200, 20},
      {"undotted j through ink", -1, 3, 'j', 20, 0, 0, 'x', 30, 0, 30, 200},
  };
  for (const Case& c : cases) {
    SplitEngine e;
    RuleCase r('d', c.pieceMeasure);
    e.script = {{0, 5, -1, c.partCode, 30, 30}, {0, 9, -1, c.partCode, 30, 30}};
    e.Buffer(30, 24);
    r.Cand(c.cand, c.candMeasure);
    r.cand.markMerged = (uint8_t)c.dotted;
    int lefts[1] = {c.s};
    // A candidate code of 0 gives a count of 0, so what Cand stored is not offered to the rule.
    const int n = c.cand ? 1 : 0;
    EXPECT_EQ(PermuteSeg_d(r.s.seg(), &r.piece, c.L, c.R, &r.cand, n, lefts, e.buffer, e.g), c.result) << c.name;
    EXPECT_EQ(r.piece.measure, c.pieceAfter) << c.name;
    if (n) {
      EXPECT_EQ(r.cand.measure, c.candAfter) << c.name;
    }
  }
}

// A 'y' of 40 is 10 worse and displaces the 'w', while 50 is 20 worse and does not. When the part
// left of the 'v' also reads 'v', the candidate is lifted from 50 to 31, one behind the 'w' at 30,
// so the 'w' still leads.
TEST(LetterRules, RuleForW) {
  struct Case {
    const char* name;
    int L;
    uint16_t cand;
    int16_t candMeasure;
    int s;
    uint16_t partCode;
    int16_t pieceAfter, candAfter;
  } cases[] = {
      {"y within 19, through ink", -1, 'y', 40, 0, 'x', 200, 40},
      {"y 20 worse, through ink", -1, 'y', 50, 0, 'x', 30, 50},
      {"y 20 worse, behind a gap", -1, 'y', 50, 1, 'x', 200, 200},
      {"y beside a left cut through ink", 0, 'y', 50, 2, 'x', 200, 50},
      {"v whose left part reads v", -1, 'v', 50, 0, 'v', 30, 31},
      {"v whose left part reads o", -1, 'v', 50, 0, 'o', 30, 50},
  };
  for (const Case& c : cases) {
    SplitEngine e;
    RuleCase r('w', 30);
    e.script = {{0, 5, -1, c.partCode, 30, 30}};
    e.Buffer(30, 24);
    r.Cand(c.cand, c.candMeasure);
    int lefts[1] = {c.s};
    // R = 3 is the right edge of the segment, so only the left side varies between rows.
    PermuteSeg_w(r.s.seg(), &r.piece, c.L, 3, &r.cand, 1, lefts, e.buffer, e.g);
    EXPECT_EQ(r.piece.measure, c.pieceAfter) << c.name;
    EXPECT_EQ(r.cand.measure, c.candAfter) << c.name;
  }
}

// In the rows that displace the 'm' the result is 3. Only the 'n' behind a wide gap also stores
// the piece as the alternative: altIndex then becomes -1, the piece's left line, and elsewhere it
// keeps its starting value of -2.
TEST(LetterRules, RuleForM) {
  struct Case {
    const char* name;
    int L, R;
    uint16_t cand;  // 0: none
    int16_t candMeasure;
    // Set apart from the measure for the 'o' row, whose measure of 60 is worse than the piece's 30
    // but whose distance of 20 is small enough to win.
    uint16_t candDist;
    int s, dotted;
    int upper;  // upper row of the candidate's left cut (lines 0 and 2)
    int result, altIndex;
  } cases[] = {
      {"n behind a wide gap", -1, 3, 'n', 40, 40, 1, 0, 0, 3, -1},
      {"n whose cut begins low", -1, 3, 'n', 40, 40, 0, 0, 15, 3, -2},
      {"o-class candidate read closer", -1, 3, 'o', 60, 20, 0, 0, 0, 3, -2},
      {"a within 19", -1, 3, 'a', 45, 60, 0, 0, 0, 3, -2},
      {"dotted i", -1, 3, 'i', 40, 40, 0, 1, 0, 3, -2},
      {"two full strokes beside a low inner cut", -1, 3, 0, 0, 0, 0, 0, 15, 3, -2},
      {"x: nothing to weigh", -1, 3, 'x', 40, 40, 0, 0, 0, 0, -2},
  };
  // Strip 1 ends at column 7, three columns before strip 2: a wide gap at line 1.
  tagENG20RECT boxes[4] = {{0, 4, 5, 21}, {7, 4, 7, 21}, {10, 4, 22, 21}, {23, 4, 29, 21}};
  for (const Case& c : cases) {
    SplitEngine e;
    RuleCase r('m', 30);
    e.script = {{0, 5, -1, 'x', 30, 30}, {0, 9, -1, 'x', 30, 30}};
    e.Buffer(30, 24);
    GetSplitLine(r.s.seg(), 0)->upperY = (int16_t)c.upper;
    GetSplitLine(r.s.seg(), 2)->upperY = (int16_t)c.upper;
    r.Cand(c.cand, c.candMeasure, c.candDist);
    r.cand.markMerged = (uint8_t)c.dotted;
    OUT_PUT alt;
    OUT_PUTInit(&alt);
    int altIndex = -2, lefts[1] = {c.s};
    const int n = c.cand ? 1 : 0;
    EXPECT_EQ(PermuteSeg_m(r.s.seg(), &r.piece, c.L, c.R, boxes, &r.cand, n, lefts, &alt, &altIndex, e.buffer, e.g),
              c.result)
        << c.name;
    EXPECT_EQ(altIndex, c.altIndex) << c.name;
    // A result of 3 has to go together with a refused piece.
    if (c.result == 3) {
      EXPECT_EQ(r.piece.measure, 200) << c.name;
    }
    free(alt.markList);
  }
}

}  // namespace
