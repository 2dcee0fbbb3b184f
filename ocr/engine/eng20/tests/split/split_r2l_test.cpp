// The right-to-left split of a whole segment on the scripted recogniser: the pieces it keeps, their
// order, the cut lines freed on every path, and the stop, skip and choice rules seen end to end.
#include <gtest/gtest.h>

#include "letter_split.h"
#include "split_harness.h"

namespace {

// Two letters side by side: ink over columns 1..8 and 11..18 (rows 4..21); cut lines at the columns
// given, with their flags.
std::vector<std::string> TwoLetters() {
  std::vector<std::string> rows(24, std::string(20, '.'));
  for (int y = 4; y <= 21; ++y)
    for (int x = 0; x < 20; ++x)
      if ((x >= 1 && x <= 8) || (x >= 11 && x <= 18)) rows[y][x] = '#';
  return rows;
}

struct Split {
  SplitEngine e;
  CutSeg s;
  ENG20Array out;
  Split(const std::vector<std::string>& rows, const std::vector<int>& cols, const std::vector<uint32_t>& flags,
        const std::vector<ScriptRow>& script)
      : s(rows, cols, flags) {
    e.script = script;
    ArrayInit(&out, 50, 50);
  }
  ~Split() {
    for (int i = 0; i < out.nSize; ++i) DeleteCSegData((CSegData*)out.pData[i]);
    ArrayTerm(&out);
  }
  int Run() { return SplitSegR2L(s.seg(), out, e.g); }
  CSegData* Piece(int i) { return (CSegData*)out.pData[i]; }
  std::string Codes() {
    std::string t;
    for (int i = 0; i < out.nSize; ++i) t += (char)Piece(i)->code[0];
    return t;
  }
  // What every split guarantees: the cut lines gone, the pieces left to right (by their right columns: a
  // dot joined to its right neighbour widens that box over its own), no borrowed pixels.
  void ExpectStructure(const char* name) {
    EXPECT_EQ(s.seg()->splitLines, nullptr) << name;
    for (int i = 1; i < out.nSize; ++i) EXPECT_LT(Piece(i - 1)->box.right, Piece(i)->box.right) << name;
    for (int i = 0; i < out.nSize; ++i) EXPECT_EQ(Piece(i)->pixels, nullptr) << name;
  }
};

struct R2LCase {
  const char* name;
  std::vector<int> cols;
  std::vector<uint32_t> flags;
  std::vector<ScriptRow> script;
  int splitOff;
  int result;
  const char* codes;
};

TEST(SplitR2L, PiecesAndResult) {
  const R2LCase cases[] = {
      {"no cut lines: the whole is one piece", {}, {}, {{0, 19, -1, 'o', 20, 20}}, 0, 1, "o"},
      {"two letters at a clean cut, left to right", {9}, {0x40},
       {{10, 19, -1, 'b', 20, 20}, {0, 9, -1, 'a', 20, 20}, {0, 19, -1, 'x', 90, 90}}, 0, 1, "ab"},
      {"a line with status 0x2 is never a left boundary", {9}, {0x42},
       {{10, 19, -1, 'b', 20, 20}, {0, 9, -1, 'a', 20, 20}, {0, 19, -1, 'x', 30, 30}}, 0, 1, "x"},
      {"across a touching cut the wider reading wins when it reads better", {9}, {0},
       {{10, 19, -1, 'b', 60, 60}, {0, 9, -1, 'a', 20, 20}, {0, 19, -1, 'x', 10, 10}}, 0, 1, "x"},
      {"a v whose wider reading is a w within 19 becomes the w", {9}, {0},
       {{10, 19, -1, 'v', 30, 30}, {0, 9, -1, 'x', 30, 30}, {0, 19, -1, 'w', 40, 40}}, 0, 1, "w"},
      {"a v whose rest reads r still takes a w within 20, as the wider comparable reading", {9}, {0},
       {{10, 19, -1, 'v', 30, 30}, {0, 9, -1, 'r', 30, 30}, {0, 19, -1, 'w', 40, 40}}, 0, 1, "w"},
      {"nothing readable: a reject for each strip", {9}, {0x40}, {}, 0, 1, "~~"},
      {"splitting off: no piece, result 0", {9}, {0x40}, {{0, 19, -1, 'o', 20, 20}}, 1, 0, ""},
  };
  for (const R2LCase& c : cases) {
    Split sp(TwoLetters(), c.cols, c.flags, c.script);
    sp.e.g->splitOff = c.splitOff;
    EXPECT_EQ(sp.Run(), c.result) << c.name;
    EXPECT_EQ(sp.Codes(), c.codes) << c.name;
    sp.ExpectStructure(c.name);
    for (int i = 1; i < sp.out.nSize; ++i) EXPECT_LT(sp.Piece(i - 1)->box.right, sp.Piece(i)->box.left) << c.name;
  }
}

// An ink box of a drawn segment: columns l .. r, rows t .. b.
struct Ink {
  int l, t, r, b;
};

std::vector<std::string> Draw(int width, const std::vector<Ink>& inks) {
  std::vector<std::string> rows(24, std::string(width, '.'));
  for (const Ink& k : inks)
    for (int y = k.t; y <= k.b; ++y)
      for (int x = k.l; x <= k.r; ++x) rows.at(y).at(x) = '#';
  return rows;
}

// Letters over columns 1..6, 9..14, 17..22 and 25..30 (rows 4..21), the first `first` columns wide;
// the cut lines between them are laid at columns 7, 15 and 23.
std::vector<Ink> Letters(int count, int first = 6) {
  std::vector<Ink> ink = {{7 - first, 4, 6, 21}, {9, 4, 14, 21}, {17, 4, 22, 21}, {25, 4, 30, 21}};
  ink.resize(count);
  return ink;
}

// Pieces are named by their box columns: a piece from cut line a to cut line b spans a + 1 .. b, the
// edges are columns 0 and width - 1.
struct ScanCase {
  const char* name;
  int width;
  std::vector<Ink> ink;
  std::vector<int> cols;
  std::vector<uint32_t> flags;
  std::vector<ScriptRow> script;
  const char* codes;
  // Optional: the piece `probe` of the output has this box left and ink bottom.
  int probe = -1;
  int16_t probeLeft = 0, probeInkBottom = 0;
  int imageHeight = 24;  // height of the word image (flat pieces are judged against a quarter of it)
};

// The scan's stop and skip rules and the choice's steps, each shown by a reading that the rule keeps from
// being chosen (a 'W' or 'M' at measure 0 wins wherever it is read).
TEST(SplitR2L, ScanAndChoice) {
  const uint32_t G = 0x40;  // a cut through no ink
  const std::vector<int> three = {7, 15, 23};
  // 'z' is never reliable, 'o' below 40 is: the 'z' reads best but lies right of the reliable 'o'.
  const std::vector<ScriptRow> stopScript = {{24, 31, -1, 'z', 50, 10}, {16, 31, -1, 'o', 30, 30},
                                             {8, 31, -1, 'e', 60, 60},  {0, 31, -1, 'W', 0, 0},
                                             {8, 15, -1, 'e', 20, 20},  {0, 7, -1, 's', 20, 20}};
  const std::vector<ScriptRow> gapScript = {{24, 31, -1, 'e', 20, 20}, {16, 23, -1, 'o', 45, 45},
                                            {8, 23, -1, 'W', 0, 0},    {0, 23, -1, 'M', 0, 0},
                                            {8, 15, -1, 's', 20, 20},  {0, 7, -1, 'e', 20, 20}};
  const std::vector<ScriptRow> wideGapScript = {
      {10, 23, -1, 'o', 45, 45}, {0, 23, -1, 'W', 0, 0}, {0, 9, -1, 'e', 20, 20}};
  const std::vector<ScriptRow> queryScript = {{16, 23, -1, '?', 10, 10}, {8, 23, -1, '?', 35, 35},
                                              {0, 23, -1, 'e', 60, 60},  {8, 15, -1, 'e', 20, 20},
                                              {0, 7, -1, 's', 20, 20}};
  // A tall letter, a stroke of 9 rows, a dash of 4 rows and another tall letter; in a word image of 40
  // rows the stroke with the dash is a flat piece, too wide for one character.
  const std::vector<Ink> dashInk = {{1, 2, 8, 21}, {9, 8, 20, 16}, {23, 11, 32, 14}, {35, 4, 42, 21}};
  const std::vector<ScriptRow> dashScript = {{34, 43, -1, 'e', 20, 20}, {22, 33, -1, '-', 30, 30},
                                             {0, 33, -1, 'W', 10, 10},  {9, 21, -1, 'o', 20, 20},
                                             {0, 8, -1, 's', 20, 20}};
  // The 'U' over the 'l' is refused and kept as the alternative of the 'l'. Left of the 'l' nothing reads
  // below 100, so the 'U' replaces the 'l', and the 'l' with the 'o' (120) left of it wait as the pending
  // pair: 30 + 120 against the 'U' (40) plus the last letter, read at `left`.
  auto pairScript = [](int16_t left) {
    return std::vector<ScriptRow>{{16, 23, -1, 'l', 30, 30},   {8, 23, -1, 'U', 40, 40}, {8, 15, -1, 'z', 150, 150},
                                  {0, 15, -1, 'o', 120, 120}, {0, 7, -1, 'e', (uint16_t)left, left}};
  };
  // A letter, a dot reaching below it, and another letter.
  const std::vector<Ink> dotInk = {{1, 4, 8, 21}, {11, 18, 16, 23}, {19, 4, 26, 21}};
  const std::vector<ScriptRow> dotScript = {
      {18, 27, -1, 'e', 20, 20}, {10, 17, -1, '.', 60, 60}, {0, 9, -1, 's', 20, 20}};
  auto dotRecut = [&](uint16_t code) {
    std::vector<ScriptRow> r = dotScript;
    r.push_back({10, 27, -1, code, 50, 50});
    return r;
  };
  // A bowl and a stem behind a clean cut, read whole as 'd'. The bowl reads at distance 120: read below
  // 50 at a distance below 100 it would refuse the 'd' already in the scan (the rule for 'd').
  const std::vector<Ink> dInk = {{1, 4, 8, 21}, {11, 4, 13, 21}};
  auto dScript = [](uint16_t left, int16_t measure) {
    return std::vector<ScriptRow>{{10, 15, -1, 'l', 30, 30}, {0, 15, -1, 'd', 20, 20}, {0, 9, -1, left, 120, measure}};
  };
  const ScanCase cases[] = {
      {"after a reliable reading the narrower ones cannot be chosen and a full strip stops the scan", 32,
       Letters(4), three, {0, 0, 0}, stopScript, "seo"},
      {"a strip narrower than a quarter of the word does not stop the scan", 32, Letters(4, 3), three, {0, 0, 0},
       stopScript, "W"},
      {"behind a real gap the left indexes are skipped while the right index touches", 32, Letters(4), three,
       {0, G, 0}, gapScript, "esoe"},
      {"a wide gap ends the scan", 24, {{1, 4, 6, 21}, {12, 4, 22, 21}}, {9}, {G}, wideGapScript, "eo"},
      {"a narrow gap between clean edges is read across", 24, {{1, 4, 6, 21}, {9, 4, 22, 21}}, {7}, {G},
       {{8, 23, -1, 'o', 45, 45}, {0, 23, -1, 'W', 0, 0}}, "W"},
      {"two reliable '?' across a touching cut: the wider is chosen", 24, Letters(3), {7, 15}, {0, 0}, queryScript,
       "s?"},
      {"two reliable '?' across a clean cut: the narrower stands", 24, Letters(3), {7, 15}, {G, 0}, queryScript,
       "se?"},
      {"a flat too-wide piece after a '-' goes on across a clean cut", 44, dashInk, {8, 21, 33}, {G, 0, 0},
       dashScript, "We", -1, 0, 0, 40},
      {"a flat too-wide piece after a '-' ends the scan between touching cuts", 44, dashInk, {8, 21, 33}, {0, 0, 0},
       dashScript, "so-e", -1, 0, 0, 40},
      {"the pending pair is restored on a tie", 24, Letters(3), {7, 15}, {0, 0}, pairScript(110), "ol"},
      {"the pending pair gives way to a better sum", 24, Letters(3), {7, 15}, {0, 0}, pairScript(109), "eU"},
      {"a '.' touching both neighbours widens the piece on its right", 28, dotInk, {9, 17}, {0, 0}, dotScript,
       "s.e", 2, 10, 23},
      {"a '.' clean on its right leaves its neighbour alone", 28, dotInk, {9, 17}, {0, G}, dotScript, "s.e", 2, 18,
       21},
      {"a '.' clean on its left joins a neighbour that reads the same with it", 28, dotInk, {9, 17}, {G, 0},
       dotRecut('e'), "s.e", 2, 10, 23},
      {"a '.' clean on its left stays apart when the neighbour reads otherwise with it", 28, dotInk, {9, 17},
       {G, 0}, dotRecut('o'), "s.e", 2, 18, 21},
      {"'d' whose left part reads 'c' below 40 becomes 'c' + 'l'", 16, dInk, {9}, {G}, dScript('c', 30), "cl"},
      {"'d' whose left part reads 'C' below 40 becomes 'C' + 'l'", 16, dInk, {9}, {G}, dScript('C', 39), "Cl"},
      {"'d' whose left part reads 'c' at 40 stays", 16, dInk, {9}, {G}, dScript('c', 40), "d"},
      {"'d' whose left part reads 'e' stays", 16, dInk, {9}, {G}, dScript('e', 30), "d"},
  };
  for (const ScanCase& c : cases) {
    Split sp(Draw(c.width, c.ink), c.cols, c.flags, c.script);
    sp.e.g->wordPixelsHeight = c.imageHeight;
    EXPECT_EQ(sp.Run(), 1) << c.name;
    EXPECT_EQ(sp.Codes(), c.codes) << c.name;
    sp.ExpectStructure(c.name);
    if (c.probe >= 0 && c.probe < sp.out.nSize) {
      EXPECT_EQ(sp.Piece(c.probe)->box.left, c.probeLeft) << c.name;
      EXPECT_EQ(sp.Piece(c.probe)->inkBottom, c.probeInkBottom) << c.name;
    }
  }
}

}  // namespace
