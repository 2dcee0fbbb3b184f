// When a trial piece's reading is trusted, and the 'm' told from an 'r' touching an 'n' by its holes.
#include <gtest/gtest.h>

#include "split_harness.h"

namespace {

// One table row: the piece's best reading, the cut it starts at, the loaded languages and the
// verdict wanted. The fields after expect have defaults, so a row names them only when mark or
// second reading matters.
struct ReliableCase {
  uint16_t code;
  uint16_t dist;
  int16_t measure;
  int connected;  // L cuts through ink
  int french, german;
  int expect;
  int16_t attr = 0;
  uint8_t merged = 0;
  // Zero means there is no second reading; the piece then keeps a count of 1 and attr2 is ignored.
  uint16_t code2 = 0;
  int16_t attr2 = 0;
};

// Rows for one letter mostly sit on both sides of a limit: 'L' through ink passes at distance 30,
// and fails at 40 even in a gap. Engine and piece are built anew per row, so no language flag or
// reading carries over to the next.
TEST(Reliability, CodeDistanceCutAndLanguageTable) {
  const ReliableCase cases[] = {
      {'o', 10, 40, 0, 0, 0, 0},  // measure 40 or more: never
      // class 'l'
      {'l', 10, 10, 0, 0, 0, 1}, {'l', 10, 10, 1, 0, 0, 0}, {'l', 30, 10, 0, 0, 0, 0},
      // punctuation
      {'.', 10, 10, 0, 0, 0, 0}, {',', 10, 10, 1, 0, 0, 0},
      // class 'e'
      {'e', 50, 10, 1, 0, 0, 1}, {'e', 10, 10, 1, 1, 0, 0}, {'e', 10, 10, 0, 1, 0, 1},
      {'c', 10, 10, 1, 0, 0, 1}, {'c', 30, 10, 1, 0, 0, 0},  // 'c' is of class 'e' here
      // the code table
      {'L', 30, 10, 1, 0, 0, 1}, {'L', 40, 10, 0, 0, 0, 0}, {'7', 39, 10, 1, 0, 0, 1}, {'7', 45, 10, 0, 0, 0, 0},
      {'J', 40, 10, 0, 0, 0, 0}, {'J', 30, 10, 0, 0, 0, 1}, {'J', 30, 10, 1, 0, 0, 0},
      {'r', 30, 10, 1, 0, 0, 1}, {'r', 40, 10, 0, 0, 0, 0}, {'r', 30, 10, 0, 0, 0, 0, 1},
      {'t', 30, 10, 1, 0, 0, 1}, {'t', 45, 10, 0, 0, 0, 1}, {'t', 45, 10, 1, 0, 0, 0},
      {'4', 30, 20, 1, 0, 0, 1}, {'4', 45, 5, 1, 0, 0, 1}, {'4', 45, 20, 1, 0, 0, 0},
      {'T', 30, 20, 1, 0, 0, 1}, {'T', 45, 5, 1, 0, 0, 1}, {'T', 45, 20, 1, 0, 0, 0},
      {'j', 30, 30, 1, 0, 0, 1, 0, 1}, {'j', 30, 30, 1, 0, 0, 0},
      {'u', 30, 10, 1, 0, 0, 0}, {'u', 30, 10, 0, 0, 0, 1},
      {'a', 30, 10, 0, 0, 0, 1}, {'a', 30, 10, 1, 0, 0, 0},
      {'i', 30, 10, 1, 0, 0, 1}, {'i', 30, 10, 1, 0, 1, 0}, {'i', 30, 10, 1, 1, 0, 1},
      {'m', 10, 10, 0, 0, 0, 0}, {'n', 10, 10, 0, 0, 0, 0}, {'z', 10, 10, 0, 0, 0, 0},
      // other letters
      {'x', 50, 10, 1, 0, 0, 1}, {'3', 50, 10, 1, 0, 0, 1}, {'h', 50, 10, 1, 0, 0, 1},
      {'f', 50, 10, 1, 0, 0, 0, 1, 0, 't', 1}, {'f', 50, 10, 1, 0, 0, 0, 1, 0, '/', 0},
      {'f', 50, 10, 1, 0, 0, 1, 1, 0, 'o', 1}, {'f', 50, 10, 0, 0, 0, 1, 1, 0, 't', 1},
      {'f', 50, 10, 1, 0, 0, 1, 0, 0, 't', 1},
  };
  CutSeg s({"....................", "...................."}, {5, 10}, {0, 0x40});
  for (const ReliableCase& c : cases) {
    SplitEngine e;
    // Slot 103 is driven by the French column and slot 104 by the German one. They turn otherwise
    // equal rows: 'i' through ink passes with French loaded and fails with German.
    e.g->languageLoaded[103] = (uint8_t)c.french;
    e.g->languageLoaded[104] = (uint8_t)c.german;
    CSegData p;
    CSegDataInit(&p);
    p.code[0] = c.code;
    p.dist[0] = c.dist;
    p.attr[0] = c.attr;
    p.measure = c.measure;
    p.markMerged = c.merged;
    p.count = 1;
    // The 'f' rows need this: an 'f' with attribute 1 cut through ink fails when the runner-up is
    // 't' with attribute 1 or '/', but passes when it is 'o'.
    if (c.code2) {
      p.code[1] = c.code2;
      p.attr[1] = c.attr2;
      p.count = 2;
    }
    EXPECT_EQ(IsReliableSeg(s.seg(), &p, c.connected ? 0 : 1, e.g), c.expect)
        << (char)c.code << "(" << c.code << ") d" << c.dist << " m" << c.measure << " cut " << c.connected
        << " fr " << c.french << " de " << c.german;
  }
}

// Seeds come back as pairs of first and last white column, both inclusive. In the second row the
// white runs are 1..3, 5..9 and 11..14, and the pairs wanted are 5..9 and 11..14.
TEST(RnTest, HoleSeedsAreTheTwoWidestRunsInRowOrder) {
  struct Case {
    const char* row;
    int found;
    int seeds[4];
  } cases[] = {
      {"#.....#..#...#", 2, {1, 5, 7, 8}},
      {"#...#.....#....#", 2, {5, 9, 11, 14}},
      {"#.#...#", 1, {1, 5, 0, 0}},  // a lone white pixel runs on over the ink after it
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> row;
    for (const char* p = c.row; *p; ++p) row.push_back(*p == '#' ? 255 : 0);
    int seeds[4] = {0, 0, 0, 0};
    // The right bound is inclusive, hence size - 1.
    EXPECT_EQ(FindHoleSeeds(row.data(), 0, (int)row.size() - 1, seeds), c.found) << c.row;
    // A run fills two slots, so only 2 * found entries are compared; with one run the last two are
    // left out.
    for (int k = 0; k < 2 * c.found; ++k) EXPECT_EQ(seeds[k], c.seeds[k]) << c.row << " " << k;
  }
}

// An 'm' of three stems under an arch (rows 2..4), stems rows 2..17: the left hole 5 wide, the right one
// `right` wide; the 'n' candidate starts at line 0 through the arch at column 7.
struct DrawnM {
  SplitEngine e;
  CutSeg s;
  OUT_PUT cands[2];
  int lefts[2] = {0, -1};
  DrawnM(int right, uint32_t nCut = 0x80)
      : s(Rows(right), {7}, {nCut}) {
    // The stems are three columns each, at 0..2, 8..10 and 11 + right onward. With right = 3 the
    // width is 17 and the holes are columns 3..7 and 11..13.
    const int w = 11 + right + 3;
    OUT_PUTInit(&cands[0]);
    OUT_PUTInit(&cands[1]);
    cands[0].code[0] = 'n';
    cands[0].dist[0] = 50;
    cands[0].count = 1;
    cands[1].code[0] = 'm';
    cands[1].dist[0] = 30;
    cands[1].count = 1;
    cands[1].box = tagENG20RECT{0, 0, (int16_t)(w - 1), 23};
    cands[1].inkTop = 2;
    cands[1].inkBottom = 17;
    e.Buffer(w, 24);
  }
  static std::vector<std::string> Rows(int right) {
    const int w = 11 + right + 3;
    std::vector<std::string> rows(24, std::string((size_t)w, '.'));
    for (int y = 2; y <= 17; ++y) {
      for (int x : {0, 1, 2, 8, 9, 10, 11 + right, 12 + right, 13 + right}) rows[(size_t)y][(size_t)x] = '#';
      if (y <= 4) rows[(size_t)y] = std::string((size_t)w, '#');
    }
    return rows;
  }
};

// The first row meets all the conditions, and each later row changes one of them, so a wrong
// result points at a single condition.
TEST(RnTest, MIsRAndNOnlyWithUnequalHolesAndAnRBeforeTheN) {
  struct Case {
    const char* name;
    int right;
    uint16_t leftPart;
    uint32_t nCut;
    int b;
    int expect;
  } cases[] = {
      {"holes 5 and 3, left part r", 3, 'r', 0x80, 1, 1},
      {"holes within 10 %", 5, 'r', 0x80, 1, 0},
      {"left part reads c", 3, 'c', 0x80, 1, 0},
      {"the n's cut has no contour-point status", 3, 'r', 0, 1, 0},
      {"no narrower candidate", 3, 'r', 0x80, 0, 0},
  };
  for (const Case& c : cases) {
    DrawnM m(c.right, c.nCut);
    // The script supplies the reading for the part left of the cut at column 7, so the outcome
    // does not hang on real recognition.
    m.e.script = {{0, 7, -1, c.leftPart, 30, 30}};
    EXPECT_EQ(Is_rn(m.s.seg(), 1, m.cands, c.b, m.lefts, m.e.buffer, m.e.g), c.expect) << c.name;
  }
}

// The arch fills rows 2..4, so the left hole starts at row 5. Ink ends at row 17, which makes 16
// the last row: 12 rows of 5 columns, area 60.
TEST(RnTest, HoleTracedDownAndUp) {
  DrawnM m(3);
  // With a single line in the segment, -1 and 1 are its two edges, so this takes the 'm' whole.
  // The result belongs to the test, which deletes it at the end.
  CSegData* whole = SplitToChar(m.s.seg(), m.e.buffer, -1, 1, m.e.g, 1);
  ASSERT_NE(whole, nullptr);
  tagENG20RECT box;
  int area = 0;
  // Row 9 lies between the hole's ends, so both the upward and the downward pass have rows to
  // cover.
  GetHoleInfo(&box, &area, whole, 3, 7, 9);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.right, 7);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.bottom, 16);  // the pass down stops above the ink bottom
  EXPECT_EQ(area, 5 * 12);
  DeleteCSegData(whole);
}

}  // namespace
