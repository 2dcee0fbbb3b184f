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
      // A section number whose ones read as brackets, with no '1' among their candidates.
      {"brackets of a section number", {G("]", 0, 3), G(".", 6, 2, 17), G("]", 12, 3), G(".", 18, 2, 17)}, "1.1."},
      {"a section number before a comma", {G("2", 0), G(".", 12, 2, 17), G("]", 18, 3), G(",", 24, 2, 17, 22)}, "2.1,"},
      {"a bracket after a letter stays", {G("a", 0, 9, 7), G("]", 12, 3), G(".", 18, 2, 17)}, "a]."},
      {"a bracket that closes one stays", {G("[", 0, 3), G("2", 6), G("]", 18, 3), G(".", 24, 2, 17)}, "[2]."},
      {"a bracket without a point stays", {G("2", 0), G("]", 12, 3)}, "2]"},
      {"a bracket at the end of a number stays", {G("2", 0), G(".", 12, 2, 17), G("]", 18, 3)}, "2.]"},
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

// A '0', '8' or twin capital of the line's x-height among letters is a small letter, one of the digits'
// or capitals' height stays:
// on a line of confident x-height letters (rows 10-29) and ascenders (rows 0-29), the second word.
TEST(Eng20DigitLetter, SmallLettersByHeight) {
  const std::vector<CharRow> hold = {G("h", 0, 9, 0, 29, {20}), G("o", 12, 9, 10, 29, {20}),
                                     G("l", 24, 3, 0, 29, {20}), G("d", 30, 9, 0, 29, {20}),
                                     G("n", 42, 9, 10, 29, {20}), G("e", 54, 9, 10, 29, {20})};
  struct Case {
    const char* name;
    std::vector<CharRow> word;
    std::string codes;
  } cases[] = {
      {"an x-height 0 after a letter", {G("s", 80, 9, 10, 29, {20}), G("0o", 92, 9, 10, 29, {0, 22})}, "so"},
      {"a 0 of the digits' height", {G("s", 80, 9, 10, 29, {20}), G("0o", 92, 9, 0, 29, {0, 22})}, "s0"},
      {"an x-height 8 ends a word", {G("t", 80, 6, 4, 29, {20}), G("e", 89, 9, 10, 29, {20}), G("8", 101, 9, 10, 29, {0})},
       "tes"},
      {"an 8 of the digits' height", {G("t", 80, 6, 4, 29, {20}), G("e", 89, 9, 10, 29, {20}), G("8", 101, 9, 0, 29, {0})},
       "te8"},
      {"an x-height 8 among digits' height", {G("2", 80, 9, 0, 29, {20}), G("8", 92, 9, 10, 29, {0})}, "28"},
      {"an x-height W before small letters", {G("W", 80, 12, 10, 29, {0}), G("a", 95, 9, 10, 29, {20}),
       G("s", 107, 8, 10, 29, {20})}, "was"},
      {"a W of the capitals' height", {G("W", 80, 12, 0, 29, {0}), G("a", 95, 9, 10, 29, {20}),
       G("s", 107, 8, 10, 29, {20})}, "Was"},
      {"small capitals of one shape", {G("S", 80, 9, 10, 29, {0}), G("O", 92, 9, 10, 29, {20})}, "SO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableRegion line({{hold, c.word}});
    e.g->currentLine = &line.lines[0];
    _wordinfo* w = line.lines[0].words->next;
    PostProc_DigLett(w, e.g);
    std::string codes;
    for (const _charinfo* ch = w->chars; ch; ch = ch->next) codes += (char)ch->code[0];
    EXPECT_EQ(codes, c.codes);
  }
}

// A numbered item's label at a line's start, one ring or stroke and a period before "Definitions." on a
// line of 30-row capitals; the same word elsewhere in the line, and an I, stay as read.
TEST(Eng20DigitLetter, NumberedLabelAtALineStart) {
  const std::vector<CharRow> definitions = {G("D", 60, 19, 0, 29, {20}), G("e", 82, 12, 10, 29, {20}),
                                            G("f", 97, 8, 0, 29, {20}), G(".", 108, 3, 26, 29, {2})};
  const CharRow period = G(".", 26, 3, 26, 29, {2});
  struct Case {
    const char* name;
    CharRow first;
    bool lineStart;
    std::string codes;
  } cases[] = {
      {"a ring narrower than three quarters of its height", G("O0", 0, 19, 0, 29, {20, 30}), true, "0."},
      {"a ring as wide as a capital O", G("O0", 0, 24, 0, 29, {20, 30}), true, "O."},
      {"a narrow ring without a zero candidate", G("Oo", 0, 19, 0, 29, {20, 30}), true, "O."},
      {"a narrow ring after the line's first word", G("O0", 0, 19, 0, 29, {20, 30}), false, "O."},
      {"an l with a one candidate", G("l1", 0, 8, 0, 29, {15, 40}), true, "1."},
      {"an l wider than half its height", G("l", 0, 16, 0, 29, {42}), true, "1."},
      {"a narrow l without a one candidate", G("l", 0, 4, 0, 29, {20}), true, "l."},
      {"a wide l after the line's first word", G("l", 0, 16, 0, 29, {42}), false, "l."},
      {"an I", G("I1", 0, 8, 0, 29, {15, 40}), true, "I."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    const std::vector<std::vector<CharRow>> words =
        c.lineStart ? std::vector<std::vector<CharRow>>{{c.first, period}, definitions}
                    : std::vector<std::vector<CharRow>>{definitions, {c.first, period}};
    TableRegion line({words});
    e.g->currentLine = &line.lines[0];
    _wordinfo* w = c.lineStart ? line.lines[0].words : line.lines[0].words->next;
    PostProc_DigLett(w, e.g);
    std::string codes;
    for (const _charinfo* ch = w->chars; ch; ch = ch->next) codes += (char)ch->code[0];
    EXPECT_EQ(codes, c.codes);
  }
}

}  // namespace
