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
    CSegDataInit(&piece);
    piece.box = tagENG20RECT{10, 0, (int16_t)right, 23};
    piece.inkTop = 4;
    piece.inkBottom = 21;
    piece.code[0] = code;
    piece.dist[0] = (uint16_t)measure;
    piece.measure = measure;
    piece.count = 1;
    OUT_PUTInit(&cand);
    cand.count = 1;
    cand.box = tagENG20RECT{6, 0, 20, 23};
    cand.inkTop = 4;
    cand.inkBottom = 21;
  }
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
  int s;
  int16_t inkTop, inkBottom;
  int italic, metrics;
  int16_t pieceAfter, candAfter;
};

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
    EXPECT_EQ(wide, 0) << c.name;
  }
  SplitEngine e;
  RuleCase wide('n', 30, 20, 28);  // right - left 18 = h
  int lefts[1] = {0}, flag = 0;
  PermuteSeg_n(wide.s.seg(), &wide.piece, &wide.cand, 0, lefts, &flag, e.g);
  EXPECT_EQ(flag, 1);
  RuleCase poor('n', 80);  // outside the guard
  poor.Cand('i', 90);
  PermuteSeg_n(poor.s.seg(), &poor.piece, &poor.cand, 1, lefts, &flag, e.g);
  EXPECT_EQ(poor.piece.measure, 80);
}

struct ShortCase {
  const char* name;
  uint16_t pieceCode;
  int16_t pieceMeasure;
  uint16_t candCode;
  int16_t candMeasure;
  int s;
  int16_t pieceAfter, candAfter;
  int italic = 0;
};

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
    RuleCase r(c.pieceCode, c.pieceMeasure, 2);
    r.piece.attr[0] = (int16_t)c.italic;
    r.Cand(c.candCode, c.candMeasure);
    if (c.candCode == 'r' && c.pieceCode == 'x') r.cand.inkTop = 6;  // 15 rows apart: h - 3
    int lefts[1] = {c.s};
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

TEST(LetterRules, StemTouchingOnTheRightAndTheJUnderG) {
  struct Case {
    int upper;  // upper row of the right cut; h = 18 from ink top 4: refused for rows 5 .. 12
    int16_t after;
  } cases[] = {{4, 30}, {5, 200}, {12, 200}, {13, 30}};
  for (const Case& c : cases) {
    RuleCase r('l', 30);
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
  g.Cand('J', 30);
  boxes[1].right = 13;
  PermuteSeg_g(&g.piece, boxes, &g.cand, 1, lefts);
  EXPECT_EQ(g.cand.measure, 30);
}

}  // namespace
