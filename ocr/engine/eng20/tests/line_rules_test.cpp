// Line rules of post-processing, walked as tables of lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "line_rules.h"
#include "word_tables.h"

namespace {

// A character of a 20-row digit face at column x.
CharRow At(const char* codes, int x, int top = 0, int bottom = 19, int width = 9, uint32_t flags = 0) {
  // Both distances are filled in even when there is a single code. The right edge is x + width, so
  // a default character at x 12 ends at 21.
  return {codes, {50, 60}, x, top, x + width, bottom, flags};
}

// Characters of one word, one per 12 columns from x.
std::vector<CharRow> Chars(const char* text, int x) {
  std::vector<CharRow> rows;
  for (int i = 0; text[i]; ++i) {
    char c = text[i];
    // These marks get rows 8 to 11. A comma, apostrophe or bracket is not among them and comes out
    // as tall as a digit, so the comma cases place their mark with At instead.
    bool small = c == '-' || c == ':' || c == '.';
    rows.push_back(At(std::string(1, c).c_str(), x + 12 * i, small ? 8 : 0, small ? 11 : 19, small ? 5 : 9));
  }
  return rows;
}

struct LineCase {
  const char* name;
  std::vector<std::vector<CharRow>> words;
  // Expected text of the line: a space after each word and '|' at the end. A word emptied by the
  // rule still leaves its space, so "  0123 |" is two emptied words and a number.
  std::string text;
};

void RunLines(const std::vector<LineCase>& cases, const std::function<void(_lineinfo*, TGlobalData*)>& rule) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableRegion r({c.words});
    rule(&r.lines[0], e.g);
    EXPECT_EQ(c.text, r.Text());
    // The text alone would not show a rule that drops or merges characters but leaves charCount at
    // its old value.
    for (TableWord* w : r.words[0]) EXPECT_EQ((int)w->Codes().size(), w->word.charCount);
  }
}

TEST(Eng20LineRules, DigitField) {
  // The colon is a word of its own. "Tel" ends at column 33, so at x 40 it stands 7 columns clear
  // of the label, while the second case puts it at 34, right against the l.
  std::vector<CharRow> colon = {At(":", 40, 6, 15, 2)};
  RunLines(
      {
          {"label, clear colon and four digits", {Chars("Tel", 0), colon, Chars("0123", 50)}, "  0123 |"},
          {"colon touching the label", {Chars("Tel", 0), {At(":", 34, 6, 15, 2)}, Chars("0123", 50)}, "  0123 |"},
          {"three '-' from the third position shrink to one", {Chars("12---34", 0)}, "12-34 |"},
          {"letters of digit height read as digits", {Chars("4O5l", 0)}, "4051 |"},
          {"letters before the number go; o reads 0", {Chars("No", 0), Chars("12", 40)}, "0 12 |"},
          {"a label without a colon", {Chars("Nr", 0), Chars("12", 40)}, " 12 |"},
      },
      [](_lineinfo* l, TGlobalData*) { PostProc_DigitalField(l); });
  // A digit field without any digit loses its words.
  _lineinfo line{};
  // tail points at the link to fill next, first line.words and then each word's next, so the words
  // keep their order and the first needs no special case. The inner loop builds the characters the
  // same way.
  _wordinfo** tail = &line.words;
  for (const char* text : {"abc", "de"}) {
    // Zeroed memory leaves next null, which ends both lists without an explicit terminator.
    _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
    _charinfo** chars = &w->chars;
    for (int i = 0; text[i]; ++i) {
      _charinfo* c = (_charinfo*)calloc(1, sizeof(_charinfo));
      c->count = 1;
      c->code[0] = (uint16_t)text[i];
      // The order here is top, bottom, left, right, unlike the x, top, right, bottom of CharRow;
      // swapping them would still compile.
      c->box = {0, 19, (int16_t)(12 * i), (int16_t)(12 * i + 9)};
      *chars = c;
      chars = &c->next;
      w->charCount++;
    }
    *tail = w;
    tail = &w->next;
    line.wordCount++;
  }
  PostProc_DigitalField(&line);
  EXPECT_EQ(nullptr, line.words);
  EXPECT_EQ(0, line.wordCount);
}

TEST(Eng20LineRules, DigitFieldBlankCells) {
  TableEngine e;
  TableRegion r({{Chars("12", 0), Chars("34", 100)}});
  PostProc_DigitalField(&r.lines[0]);
  // The blank cells are stored on the word after the gap. "12" ends at column 21 and "34" starts
  // at 100, which gives the 79.
  EXPECT_EQ(3, r.words[0][1]->word.spaceCount);  // a gap of 79 columns over digits 20 rows high
}

TEST(Eng20LineRules, Capitals) {
  std::vector<CharRow> lI = {At("lI", 40), At("t", 52)};
  std::vector<CharRow> lOnly = {At("l", 40), At("t", 52)};
  RunLines(
      {
          {"l after a full stop, I a candidate", {Chars("end.", 0), lI}, "end. It |"},
          {"l after a full stop, no I", {Chars("end.", 0), lOnly}, "end. lt |"},
          {"l after a word without a stop", {Chars("end", 0), lI}, "end lt |"},
      },
      [](_lineinfo* l, TGlobalData* g) { PostProc_CapInLine(l, g); });
  RunLines(
      {
          {"every word starts with a capital, digit or l", {Chars("lN", 0), Chars("AB", 40), Chars("4x", 80)}, "IN AB 4x |"},
          {"a small first letter", {Chars("lN", 0), Chars("ab", 40)}, "lN ab |"},
          {"an address", {Chars("lN", 0), Chars("A@", 40)}, "lN A@ |"},
          {"a single word", {Chars("lN", 0)}, "lN |"},
      },
      [](_lineinfo* l, TGlobalData* g) { PostProc_FirstCapInWord(l, g); });
}

// The run must be exactly two long: three apostrophes must not turn into a double quote plus one
// left over. Merging also shortens the word, which the charCount check in RunLines covers.
TEST(Eng20LineRules, Apostrophes) {
  RunLines(
      {
          {"two become a double quote", {Chars("''a", 0)}, "\"a |"},
          {"three stay three", {Chars("'''a", 0)}, "'''a |"},
          {"two pairs apart", {Chars("''a''", 0)}, "\"a\" |"},
      },
      [](_lineinfo* l, TGlobalData* g) { PostProc_CompondSymbol(l, g); });
}

TEST(Eng20WordRules, LettersAmongDigitsAndBrackets) {
  // Each rule sees one word without its line. In "la" the l stays as it is only for the eye: the
  // result "18" needs it read as 1 and the a after it as 8.
  const struct {
    const char* name;
    std::vector<CharRow> rows;
    std::function<void(_wordinfo*)> rule;
    std::string codes;
  } cases[] = {
      {"a between digits becomes 8", Chars("1a3", 0), PostProc_Lett2Digital, "183"},
      {"S with a digit candidate", {At("1", 0), At("S5", 12)}, PostProc_Lett2Digital, "15"},
      {"a of another height", {At("1", 0), At("a", 12, 8)}, PostProc_Lett2Digital, "1a"},
      {"l before a", Chars("la", 0), PostProc_Lett2Digital, "18"},
      {"pair of other kinds", Chars("(ab]", 0), PostProc_CheckParenthesis, "(ab)"},
      {"widths too different", {At("(", 0), At("a", 12), At("]", 24, 0, 19, 2)}, PostProc_CheckParenthesis, "(a]"},
      {"opener from a candidate", {At("c(", 0), At("a", 12), At(")", 24)}, PostProc_CheckParenthesis, "(a)"},
      {"closer from a candidate", {At("(", 0), At("a", 12), At("l)", 24), At("b", 36)}, PostProc_CheckParenthesis, "(a)b"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableWord w(c.rows);
    c.rule(&w.word);
    EXPECT_EQ(c.codes, w.Codes());
  }
}

// A closer whose opener stands in an earlier word of the line takes no opener from the candidates of
// the letters before it ("(or derived from)" read "derived [rom)"); without one the pair is still made.
TEST(Eng20LineRules, CloserOpenedInAnEarlierWord) {
  // The '[' behind f is the possible opener. When the rule takes it, it also becomes '(' to match
  // the closer, giving "(r)"; otherwise the word stays "fr)".
  const std::vector<CharRow> from = {At("f[", 40), At("r", 52), At(")", 64)};
  RunLines(
      {
          {"opened two words before", {Chars("(or", 0), Chars("a", 20), from}, "(or a fr) |"},
          {"opened and closed before", {Chars("(a)", 0), from}, "(a) (r) |"},
          {"nothing opened before", {Chars("or", 0), from}, "or (r) |"},
          {"one left open, closed by the first",
           {Chars("((a)", 0), from, {At("f[", 80), At(")", 92)}},
           "((a) fr) () |"},
      },
      [](_lineinfo* l, TGlobalData*) {
        // Words go from left to right, so each sees the earlier ones already corrected. In the
        // last case "((a)" leaves one bracket open, "fr)" uses it up, and the third word, with
        // nothing left to close, makes its own pair "()".
        for (_wordinfo* w = l->words; w; w = w->next) PostProc_CheckParenthesisInLine(w, l, nullptr);
      });
  // A bracket the line before leaves open is closed on this one; only the line just before counts.
  {
    TableRegion r({{Chars("on", 0), Chars("(or", 40)}, {from}, {Chars("a", 0), {At("f[", 40), At(")", 52)}}});
    for (size_t i = 0; i < r.lines.size(); ++i)
      for (_wordinfo* w = r.lines[i].words; w; w = w->next)
        PostProc_CheckParenthesisInLine(w, &r.lines[i], i > 0 ? &r.lines[i - 1] : nullptr);
    // Line two keeps "fr)" because "(or" is open above it. Line three is compared with line two,
    // which leaves nothing open, so its f turns into '('.
    EXPECT_EQ("on (or |fr) |a () |", r.Text());
    // A line that is not the one before is not counted.
    TableRegion apart({{Chars("(or", 0)}, {from}});
    // The line passed as the previous one belongs to the other region, so the "(or" in this
    // region's own first line plays no part and the pair is made.
    PostProc_CheckParenthesisInLine(apart.lines[1].words, &apart.lines[1], &r.lines[1]);
    EXPECT_EQ("(or |(r) |", apart.Text());
  }
  // A word outside the line is judged alone.
  TableWord alone(from);
  TableEngine e;
  TableRegion r({{Chars("(or", 0)}});
  // The word is not in the line's list, so the open "(or" there does not count for it.
  PostProc_CheckParenthesisInLine(&alone.word, &r.lines[0], nullptr);
  EXPECT_EQ("(r)", alone.Codes());
}

}  // namespace

namespace {

// A character with two candidates (the rules that measure neighbours only trust such ones).
CharRow Two(const char* codes, int x, int top, int bottom, int width = 9) { return {codes, {50, 60}, x, top, x + width, bottom}; }

struct FlaggedLine {
  const char* name;
  std::vector<std::vector<CharRow>> words;
  // Flags by word position; an empty list leaves the words' flags as the region built them.
  std::vector<uint32_t> flags;
  std::string text;
};

}  // namespace

// Heights decide several of these cases. "cow" is drawn on rows 0 to 19, like the T and unlike the
// a on rows 10 to 19, so it reads as capitals. A stroke candidate becomes 1 at the digit's height,
// but not when its box reaches row 21.
TEST(Eng20LineRules, CaseAndDigitsBetweenWords) {
  const std::vector<FlaggedLine> cases = {
      {"strokes and rounds before a number", {Chars("lOo", 0), Chars("12", 50)}, {}, "100 12 |"},
      {"strokes and rounds after a number", {Chars("12", 0), Chars("lOo", 50)}, {}, "12 100 |"},
      {"strokes and rounds among letters", {Chars("lOo", 0), Chars("ab", 50)}, {}, "lOo ab |"},
      {"a one-character word with a stroke candidate", {{At("'l", 0)}, Chars("12", 20)}, {}, "1 12 |"},
      {"a one-character word taller than the digit", {{At("'l", 0, 0, 21)}, Chars("12", 20)}, {}, "' 12 |"},
      {"capitals before a word of capitals", {Chars("Tow", 0), Chars("TEN", 50)}, {0x40, 0x20}, "TOW TEN |"},
      {"a lone mark low beside the next word", {{At(",", 0, 15, 22, 3)}, Chars("ab", 20)}, {}, ", ab |"},
      {"a lone mark high beside the next word", {{At(",", 0, 0, 5, 3)}, Chars("ab", 20)}, {}, "' ab |"},
      {"case by the neighbours' heights", {Chars("cow", 0), {Two("ab", 50, 10, 19), Two("Tl", 62, 0, 19)}}, {}, "COW aT |"},
      {"case kept in a word with its own lines", {Chars("cow", 0), {Two("ab", 50, 10, 19), Two("Tl", 62, 0, 19)}},
       {0x80, 0x80}, "cow aT |"},
  };
  for (const FlaggedLine& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableRegion r({c.words});
    // Flags must be set before the rule runs, and a case may not list more flags than it has
    // words, since the index goes straight into the word list.
    for (size_t i = 0; i < c.flags.size(); ++i) r.words[0][i]->word.flags = c.flags[i];
    PostProc_WordsInLine(&r.lines[0], e.g);
    EXPECT_EQ(c.text, r.Text());
  }
}

TEST(Eng20LineRules, PunctuationInsideWords) {
  // x-height letters of 22 rows (u = 6) on the base row 21.
  auto x = [](int left) { return CharRow{"x", {50}, left, 0, left + 9, 21}; };
  // The right edge is inclusive here, left + width - 1, so the speck of width 2 at 11 covers
  // columns 11 and 12, between letters that end at 9 and start at 14.
  auto mark = [](const char* code, int left, int top, int bottom, int width = 4) {
    return CharRow{code, {50}, left, top, left + width - 1, bottom};
  };
  // The comma on rows 19 to 22 is 4 rows high, below u = 6, and turns into a period; the one on
  // rows 17 to 25 is 9 high and stays.
  RunLines(
      {
          {"a comma lower than the line's periods reads '.'",
           {{x(0), x(12), mark(".", 24, 19, 21)}, {x(50), x(62), mark(",", 74, 19, 22)}}, "xx. xx. |"},
          {"a comma as tall as u stays", {{x(0), x(12), mark(".", 24, 19, 21)}, {x(50), x(62), mark(",", 74, 17, 25)}}, "xx. xx, |"},
          {"a hyphen over a letter goes", {{mark("-", 0, 2, 4, 9), CharRow{"x", {50}, 0, 10, 9, 31}, x(12)}}, "xx |"},
          {"a speck between close letters goes", {{x(0), mark(".", 11, 2, 4, 2), x(14)}}, "xx |"},
          {"a raised mark between letters standing apart reads '-'", {{x(0), mark(".", 14, 8, 10, 8), x(30)}}, "x-x |"},
          {"a period on the base line stays", {{x(0), mark(".", 12, 19, 21), x(30)}}, "x.x |"},
      },
      [](_lineinfo* l, TGlobalData* g) {
        // The first two cases hold two marks each, so a buffer with room for one makes the rule
        // enlarge it.
        int capacity = 1;  // grows as the marks are listed
        _charPosinfo* buf = (_charPosinfo*)calloc(1, sizeof(_charPosinfo));
        // The buffer and its capacity go in by address because growing may move the block; buf
        // must be read again afterwards, and that final pointer is the one to free.
        PostProc_CheckSymbol(l, &buf, &capacity, g);
        EXPECT_GE(capacity, 1);
        free(buf);
      });
}
