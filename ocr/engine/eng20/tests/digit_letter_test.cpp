// The digit-or-letter decision, from tables of words with their boxes and candidates.
#include <gtest/gtest.h>

#include <vector>

#include "word_rules.h"
#include "word_tables.h"

namespace {

// A glyph of the 20-row face at a column, with its width in columns minus one.
CharRow G(const char* codes, int left, int width = 9, int top = 0, int bottom = 19, std::vector<int> dists = {50}) {
  return {codes, dists, left, top, left + width, bottom};
}

struct DigLettCase {
  const char* name;
  std::vector<CharRow> rows;
  std::string codes;
};

TEST(Eng20DigitLetter, Decisions) {
  const DigLettCase cases[] = {
      {"a narrow O between tall digits", {G("23", 0), G("O0", 12), G("3", 24)}, "203"},
      {"a wide O beside a letter", {G("2", 0), G("3", 12), G("O0", 24, 13), G("B", 40)}, "23OB"},
      // Width + 1 against the digits' 10: under 12 is narrow, 14 and more is wide, between them the
      // neighbours decide (here the digit before it).
      {"an O of width 11 beside a letter", {G("2", 0), G("3", 12), G("O0", 24, 10), G("B", 40)}, "230B"},
      {"an O of width 13 beside a letter", {G("2", 0), G("3", 12), G("O0", 24, 12), G("B", 40)}, "230B"},
      {"l between capitals without an I candidate", {G("A", 0), G("l", 12, 3), G("B", 18)}, "AIB"},
      {"a one-character l", {G("lI1", 0, 3)}, "I"},
      {"a one-character l without I", {G("l", 0, 3)}, "l"},
      {"U after small letters to two l", {G("a", 0, 9, 7), G("n", 12, 9, 7), G("U", 24, 7)}, "anll"},
      {"U after capitals stays", {G("A", 0), G("N", 12), G("U", 24, 7)}, "ANU"},
      {"( ) between digits to 0", {G("2", 0), G("(", 12, 2, 1, 18), G(")", 16, 2, 1, 18), G("3", 24)}, "203"},
      {"( ) wider than a digit stay", {G("2", 0), G("(", 12, 2, 1, 18), G(")", 22, 2, 1, 18), G("3", 30)}, "2()3"},
      {"a multiplication sign after a small letter stays", {G("a", 0, 9, 7), G("\xD7", 12, 9, 7), G("b", 24)}, "a\xD7" "b"},
      {"an accented capital after a small letter is lowered", {G("a", 0, 9, 7), G("\xD6", 12)}, "a\xF6"},
      {"Z between digits", {G("3", 0), G("Z2", 12), G("4", 24)}, "324"},
      {"Z before capitals", {G("Z2", 0), G("A", 12), G("P", 24)}, "ZAP"},
      {"a weak i between digits", {G("3", 0), G("i1", 12, 3, 0, 19, {60}), G("4", 18)}, "314"},
      {"a confident i stays", {G("3", 0), G("i1", 12, 3, 0, 19, {30}), G("4", 18)}, "3i4"},
      {"a narrow = is a colon", {G("a", 0, 9, 7), G("=", 12, 3, 8, 16)}, "a:"},
      {"a leading 5 before a letter", {G("5S", 0), G("a", 12, 9, 7), G("n", 24, 9, 7)}, "San"},
      {"1 between digits", {G("2", 0), G("l1", 12, 3), G("4", 18)}, "214"},
  };
  for (const DigLettCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableWord w(c.rows);
    PostProc_DigLett(&w.word, e.g);
    EXPECT_EQ(w.Codes(), c.codes);
    EXPECT_EQ(w.word.charCount, (int)c.codes.size());
  }
}

// The copy of a 'U' read for two 'l' shares its box; the merged '(' ')' covers both.
TEST(Eng20DigitLetter, SplitAndJoinedBoxes) {
  TableEngine e;
  TableWord u({G("a", 0, 9, 7), G("n", 12, 9, 7), G("U", 24, 7)});
  PostProc_DigLett(&u.word, e.g);
  ASSERT_EQ(u.word.charCount, 4);
  EXPECT_EQ(u.At(3)->box.left, u.At(2)->box.left);
  EXPECT_EQ(u.At(3)->box.right, u.At(2)->box.right);
  TableWord p({G("2", 0), G("(", 12, 2, 1, 18), G(")", 16, 2, 0, 19), G("3", 24)});
  PostProc_DigLett(&p.word, e.g);
  ASSERT_EQ(p.word.charCount, 3);
  EXPECT_EQ(p.At(1)->box.left, 12);
  EXPECT_EQ(p.At(1)->box.right, 18);
  EXPECT_EQ(p.At(1)->box.top, 0);
  EXPECT_EQ(p.At(1)->box.bottom, 19);
  EXPECT_EQ(p.At(1)->count, 1);
}

}  // namespace
