// The right-to-left split of a whole segment on the scripted recogniser: the pieces it keeps, their
// order, and the cut lines freed on every path.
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
  Split(const std::vector<int>& cols, const std::vector<uint32_t>& flags, const std::vector<ScriptRow>& script)
      : s(TwoLetters(), cols, flags) {
    e.script = script;
    ArrayInit(&out, 50, 50);
  }
  ~Split() {
    for (int i = 0; i < out.nSize; ++i) DeleteCSegData((CSegData*)out.pData[i]);
    ArrayTerm(&out);
  }
  int Run() { return SplitSegR2L(s.seg(), out, e.g); }
  std::string Codes() {
    std::string t;
    for (int i = 0; i < out.nSize; ++i) t += (char)((CSegData*)out.pData[i])->code[0];
    return t;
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
    Split sp(c.cols, c.flags, c.script);
    sp.e.g->splitOff = c.splitOff;
    EXPECT_EQ(sp.Run(), c.result) << c.name;
    EXPECT_EQ(sp.s.seg()->splitLines, nullptr) << c.name;
    EXPECT_EQ(sp.Codes(), c.codes) << c.name;
    for (int i = 1; i < sp.out.nSize; ++i)
      EXPECT_LT(((CSegData*)sp.out.pData[i - 1])->box.right, ((CSegData*)sp.out.pData[i])->box.left) << c.name;
    for (int i = 0; i < sp.out.nSize; ++i) EXPECT_EQ(((CSegData*)sp.out.pData[i])->pixels, nullptr) << c.name;
  }
}

}  // namespace
