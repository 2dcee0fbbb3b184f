// Position classes of a word's characters: initial sets, the pair test, the narrowing pass, the
// old-style-figure test and the fallback reference-line group, each from a table of characters.
#include <gtest/gtest.h>

#include <vector>

#include "char_positions.h"
#include "word_tables.h"

namespace {

// Short names for the position classes, which combine as bits: T | X is a character still
// undecided between tall and x-height, and 0 is one with no position at all.
enum { T = ENG20_POS_TALL, X = ENG20_POS_XHEIGHT, D = ENG20_POS_DESCEND, TD = ENG20_POS_TALLDESC, HT = ENG20_POS_HALFTALL };

// Boxes of a 20-row face: x-height letters start 6 rows below the top line, descenders end 6 rows
// below the base line (row 19).
CharRow Tall(const char* codes, int left = 0) { return {codes, {50}, left, 0, left + 9, 19}; }
// The box has inclusive edges, so rows 6 to 19 make 13 to 14 rows against the 20 of Tall; both end
// on row 19, and only the top tells them apart.
CharRow Small(const char* codes, int left = 0) { return {codes, {50}, left, 6, left + 9, 19}; }
// Shares its top with Small and its width with both, so only the bottom row 25 marks a descender.
CharRow Desc(const char* codes, int left = 0) { return {codes, {50}, left, 6, left + 9, 25}; }

// One character and the record expected from it. A language of 0 loads nothing beyond what the
// engine fixture starts with; another value is an index into languageLoaded.
struct InitCase {
  const char* name;
  CharRow row;
  int classes;
  int top;
  int noMark;
  int language = 0;
};

// The expected top is not always the top of the box: the upper half of the row's last field is
// added to it. The dotted i has box top 0 and 5 there, giving 5; the ü has box top 2 and 4 there,
// giving 6.
TEST(Eng20CharPositions, InitialSets) {
  const InitCase cases[] = {
      {"plain o", Small("oc"), T | X, 6, 0},
      {"italic f may descend", {"ft", {50}, 0, 0, 9, 19, 1}, T | TD, 0, 0},
      {"upright f", Tall("ft"), T, 0, 0},
      {"8 read beside s", Small("8s"), T | X, 6, 0},
      {"a read beside o", Small("ao"), T | X, 6, 0},
      {"a read beside 8", Small("a8"), T | X, 6, 0},
      {"a beside e", Small("ae"), X, 6, 0},
      {"italic l beside 7", {"l7", {50}, 0, 0, 9, 19, 1}, T | D, 0, 0},
      {"dotted i with its dot apart", {"il", {50}, 0, 0, 4, 19, 5u << 16}, X | D, 5, 0},
      {"dotted i without its dot apart", {"il", {50}, 0, 0, 4, 19}, T | TD, 0, 1},
      {"marked capital without its mark apart", {"\xC9" "E", {50}, 0, 0, 9, 19}, 0, 0, 1},
      // A 'u' may be a 'ü' whose dots were lost: no position while a language with umlauts is loaded.
      {"u with German loaded", Small("uv"), 0, 6, 0, 104},
      {"u with French loaded", Small("uv"), 0, 6, 0, 103},
      {"u with English only", Small("uv"), T | X, 6, 0},
      {"dotted u with its dots apart", {"\xFCu", {50}, 0, 2, 9, 19, 4u << 16}, T | X, 6, 0},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row keeps a language loaded by one case from changing the sets of the
    // next.
    TableEngine e;
    if (c.language) e.g->languageLoaded[c.language] = 1;
    TableWord w({c.row});
    _charPosinfo rec[1] = {};
    // A wrong count ends the whole test here, since the checks below would read a record that was
    // never filled.
    ASSERT_EQ(PostProc_InitCharPos(rec, &w.word, e.g), 1);
    EXPECT_EQ(rec[0].character, w.At(0));
    EXPECT_EQ(rec[0].classes, c.classes);
    EXPECT_EQ(rec[0].top, c.top);
    EXPECT_EQ(rec[0].noMark, c.noMark);
  }
}

// The count returned is one record per character, even where a character gets no set, so record i
// still belongs to character i of the word.
TEST(Eng20CharPositions, InitEmptyAndRepeatedGlyphs) {
  TableEngine e;
  TableWord empty({});
  _charPosinfo rec[3] = {};
  EXPECT_EQ(PostProc_InitCharPos(rec, &empty.word, e.g), 0);
  // An unread glyph has no set; an 'l' over the same box as its neighbour is the same glyph twice.
  TableWord w({Tall("Hh"), Tall("lI"), {"", {}, 20, 0, 29, 19}});
  // The first two rows both use left 0, which gives them the same box. The second therefore ends
  // with set 0, as does the third, which has no candidate codes.
  ASSERT_EQ(PostProc_InitCharPos(rec, &w.word, e.g), 3);
  EXPECT_EQ(rec[1].classes, 0);
  EXPECT_EQ(rec[2].classes, 0);
}

// setA and setB are the sets after the pair test, not its input; the input comes from measuring
// the two rows.
struct PairCase {
  const char* name;
  CharRow a, b;
  int setA, setB;
  int result;
  int thirdRound = 0;
};

// The result and the sets are separate answers. Tall beside descending narrows to T and D yet
// returns 0, while an undecided pair returns 0 with both sets unchanged. The weak-distance row
// repeats the first pair with 101 in place of 50, and that alone keeps the second set at T | X.
TEST(Eng20CharPositions, PairTest) {
  const PairCase cases[] = {
      {"tall and x-height settle", Tall("dl"), Small("oc"), T, X, 1},
      {"tall and descending narrow but do not settle", Tall("dl"), Desc("pq"), T, D, 0},
      {"two tall", Tall("dl"), Tall("Oo"), T, T, 1},
      {"x-height and x-height", Small("nm"), Small("oc"), X, X, 1},
      {"x-height beside a descender", Small("nm"), Desc("yv"), X, D, 1},
      {"both readings fit, nothing settles", Small("oc"), Small("Cc"), T | X, T | X, 0},
      {"no pairing fits", {"dl", {50}, 0, 0, 9, 19}, {"oc", {50}, 0, 40, 9, 49}, T, T | X, 0},
      {"weak first distance", Tall("dl"), {"oc", {101}, 0, 6, 9, 19}, T, T | X, 0},
      {"a lone candidate", Tall("d"), Small("oc"), T, T | X, 0},
      {"a lone candidate in the third round", Tall("d"), Small("oc"), T, X, 1, 1},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    e.g->thirdRoundMode = c.thirdRound;
    TableWord w({c.a, c.b});
    _charPosinfo rec[2] = {};
    PostProc_InitCharPos(rec, &w.word, e.g);
    // The call narrows both records in place, so the sets can only be checked after it.
    EXPECT_EQ(GetChRelativePos(&rec[0], &rec[1], e.g), c.result);
    EXPECT_EQ(rec[0].classes, c.setA);
    EXPECT_EQ(rec[1].classes, c.setB);
  }
}

// Tolerance boundaries of the pair test: in a 20-row character the x-height top must lie 3 rows
// (max(tol + 1, (h + 4) / 6)) below the tall top; at 2 rows it is another tall letter.
TEST(Eng20CharPositions, PairTestBoundaries) {
  // Only the top of the second box changes between rows; its base line stays at 19, so a different
  // set comes from the height alone.
  const struct {
    int top;
    int setB;
    int result;
  } cases[] = {{3, X, 1}, {2, T, 1}, {1, T, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    TableEngine e;
    TableWord w({Tall("dl"), {"oc", {50}, 10, c.top, 19, 19}});
    _charPosinfo rec[2] = {};
    PostProc_InitCharPos(rec, &w.word, e.g);
    EXPECT_EQ(GetChRelativePos(&rec[0], &rec[1], e.g), c.result);
    EXPECT_EQ(rec[1].classes, c.setB);
  }
}

// scratch is the value expected in wordPosScratch after the narrowing pass: 1 for old-style
// figures, 0 for none, and -7 where the pass must not write it.
struct WordCase {
  const char* name;
  std::vector<CharRow> rows;
  int scratch;
  std::vector<int> sets;
};

TEST(Eng20CharPositions, NarrowingAndOldStyleFigures) {
  const WordCase cases[] = {
      {"one character is left alone", {Small("oc")}, -7, {T | X}},
      {"old-style 1 2 3 4 5 7 9",
       {Small("1l", 0), Small("2z", 10), Desc("3s", 20), Desc("4y", 30), Desc("5s", 40), Desc("7y", 50),
        Desc("9g", 60)},
       1, {X, X, D, D, D, D, D}},
      {"lining 1 2 3 4 5 7 9",
       {Tall("1l", 0), Tall("2z", 10), Tall("3s", 20), Tall("4y", 30), Tall("5s", 40), Tall("7y", 50),
        Tall("9g", 60)},
       0, {T, T, T, T, T, T, T}},
      {"a 9 beside an a is no old-style figure", {Small("ae", 0), Desc("9g", 10)}, 0, {X, D}},
      {"x-height o beside a tall letter", {Tall("dl", 0), Small("oc", 10), Small("nm", 20)}, 0, {T, X, X}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    // Neither result of the figure test is -7, so finding it afterwards proves that a
    // one-character word was left before the test stored anything.
    e.g->wordPosScratch = -7;
    TableWord w(c.rows);
    std::vector<_charPosinfo> rec(c.rows.size());
    const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
    PostProc_GetCharPos(rec.data(), n, e.g);
    EXPECT_EQ(e.g->wordPosScratch, c.scratch);
    for (size_t i = 0; i < c.sets.size(); ++i) EXPECT_EQ(rec[i].classes, c.sets[i]) << "character " << i;
  }
}

// The test of old-style figures alone, from the narrowed sets: lining digits lose their old-style
// positions, a tall 'l' next to a digit shows lining figures.
TEST(Eng20CharPositions, OldStyleCounts) {
  // sets replaces the measured classes before the call, and after is what the call may leave of
  // them.
  const struct {
    const char* name;
    std::vector<CharRow> rows;
    std::vector<int> sets;
    int result;
    std::vector<int> after;
  } cases[] = {
      {"old-style 3 and 2", {Desc("3s"), Small("2z", 10)}, {D, X}, 1, {D, X}},
      {"lining 3 and 2 lose their old-style readings", {Desc("3s"), Small("2z", 10)}, {T | D, T | X}, 0, {T, T}},
      {"no counted digit", {Small("8s"), Small("6b", 10)}, {X, T}, 0, {X, T}},
      {"a 1 read alone counts as old-style", {Small("1"), Small("o", 10)}, {X, X}, 1, {X, X}},
      {"a 9 alone is not enough", {Desc("9g"), Small("o", 10)}, {D, X}, 0, {D, X}},
      {"a 9 beside a tall l", {Desc("9g"), {"lI", {50}, 10, 0, 14, 24}, Desc("3s", 20)}, {D, T, D}, 0, {D, T, 0}},
      {"a 9 beside a short l", {Desc("9g"), {"lI", {50}, 10, 6, 14, 25}, Desc("3s", 20)}, {D, T, D}, 1, {D, T, D}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableWord w(c.rows);
    std::vector<_charPosinfo> rec(c.rows.size());
    // Measuring comes first so that the records hold real characters and tops; only the classes
    // are then overwritten.
    PostProc_InitCharPos(rec.data(), &w.word, e.g);
    for (size_t i = 0; i < rec.size(); ++i) rec[i].classes = (uint8_t)c.sets[i];
    // A result of 0 can also change the records: T | D and T | X both shrink to T. Beside the tall
    // l, the 3 had only D and ends with 0, while the 9 keeps its D.
    EXPECT_EQ(PostProc_CheckOldStyleFigures(rec.data(), (int)rec.size(), e.g), c.result);
    for (size_t i = 0; i < rec.size(); ++i) EXPECT_EQ(rec[i].classes, c.after[i]) << "character " << i;
  }
}

// Words rebuilt from a line's gaps can hold hundreds of characters (a rule of '=' signs).
TEST(Eng20CharPositions, LongWord) {
  TableEngine e;
  std::vector<CharRow> rows;
  // Lefts 10 apart with boxes 10 wide make neighbours touch without overlapping, so none is taken
  // for a repeated glyph.
  for (int i = 0; i < 300; ++i) rows.push_back(i % 2 ? Small("oc", 10 * i) : Tall("dl", 10 * i));
  TableWord w(rows);
  std::vector<_charPosinfo> rec(rows.size());
  ASSERT_EQ(PostProc_InitCharPos(rec.data(), &w.word, e.g), 300);
  PostProc_GetCharPos(rec.data(), 300, e.g);
  // Stops at the first wrong character rather than reporting up to 300 of them.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(rec[i].classes, i % 2 ? X : T) << i;
}

// The four lines are tall top, x-height top, base and descender, with -2 for a line not found.
// Evidence adds 1 for tall, 2 for x-height and 4 for descending: tall with x-height gives 3,
// x-height with descending gives 6. A half-tall letter adds nothing, so beside an x-height letter
// the sum stays 2.
TEST(Eng20CharPositions, FallbackGroup) {
  const struct {
    const char* name;
    std::vector<CharRow> rows;
    int count;
    int lines[4];
    int evidence;
  } cases[] = {
      {"tall then x-height", {Tall("dl"), Small("oc", 10)}, 1, {0, 6, 19, -2}, 3},
      {"x-height then tall", {Small("nm"), Tall("Oo", 10)}, 1, {0, 6, 19, -2}, 3},
      {"x-height then x-height", {Small("nm"), Small("oc", 10)}, 1, {-2, 6, 19, -2}, 2},
      {"x-height then descending", {Small("nm"), Desc("yv", 10)}, 1, {-2, 6, 19, 25}, 6},
      {"two tall", {Tall("dl"), Tall("Oo", 10)}, 1, {0, -2, 19, -2}, 1},
      {"half-tall then x-height", {{"tf", {50}, 0, 3, 9, 19}, Small("nm", 10)}, 1, {-2, 6, 19, -2}, 2},
      {"nothing decisive", {Small("oc"), Small("Cc", 10)}, 0, {-2, -2, -2, -2}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableWord w(c.rows);
    std::vector<_charPosinfo> rec(c.rows.size());
    const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
    _baseline groups[10];
    for (_baseline& b : groups) BaselineReset(&b);
    // Starts at a value no case expects, so the call has to write the count even when it finds no
    // group.
    int count = -1;
    // The narrowing pass is left out on purpose of the setup: the sets arrive here as measured,
    // and the group must come from comparing the characters themselves.
    PostProc_GetBaseLineByPos(rec.data(), n, groups, count, e.g);
    EXPECT_EQ(count, c.count);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(groups[0].line[k], c.lines[k]) << "line " << k;
    EXPECT_EQ(groups[0].evidence, c.evidence);
  }
}

}  // namespace

namespace {

// caseClass is one bit of the mask 0x70: 16, 32 or 64. tHeight stays -1 unless a t gives its
// height.
struct GroupCase {
  const char* name;
  std::vector<CharRow> rows;
  std::vector<int> sets;  // settled sets put over the measured ones; empty = as measured
  int count;
  int lines[4];  // of the first group
  int evidence;
  int caseClass;
  int tHeight = -1;
};

TEST(Eng20CharPositions, WordReferenceLines) {
  const GroupCase cases[] = {
      {"x-height letters", {Small("nm"), Small("oc", 10), Small("nm", 20)}, {}, 1, {-2, 6, 19, -2}, 2, 16},
      {"a tall letter on the same base line",
       {Small("nm"), Small("oc", 10), Tall("dl", 20)}, {}, 1, {0, 6, 19, -2}, 3, 16},
      {"S o x after a taller S", {Tall("S5"), Small("oc", 10), Small("xX", 20)}, {}, 1, {0, 6, 19, -2}, 3, 64},
      {"S o x after a first letter that is not taller",
       {Small("xX"), Tall("S5", 10), Small("oc", 20), Small("xX", 30)}, {}, 1, {0, 6, 19, -2}, 3, 16},
      {"small capitals after a capital", {Tall("TY"), Small("EF", 10), Small("NH", 20)}, {T, X, X}, 1,
       {0, 6, 19, -2}, 3, 32},
      {"a descender makes the word small", {Small("nm"), Desc("yv", 10)}, {}, 1, {-2, 6, 19, 25}, 6, 16},
      {"a lone J group is dropped for the pair fallback", {{"JU", {50}, 0, 0, 9, 25}, Tall("Oo", 10)}, {TD, T | X},
       1, {0, -2, 19, 25}, 9, 16},
      {"a t gives its height", {Small("nm"), {"tf", {50}, 10, 3, 19, 19}}, {X, HT}, 1, {-2, 6, 19, -2}, 2, 16, 17},
      {"no usable character", {{"oc", {400}, 0, 6, 9, 19}}, {X}, 0, {-2, -2, -2, -2}, 0, 16},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableWord w(c.rows);
    std::vector<_charPosinfo> rec(c.rows.size());
    const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
    PostProc_GetCharPos(rec.data(), n, e.g);
    // Runs after the narrowing pass, so the settled sets reach the base-line search exactly as
    // written; an empty list leaves the narrowed ones.
    for (size_t i = 0; i < c.sets.size(); ++i) rec[i].classes = (uint8_t)c.sets[i];
    _baseline groups[10];
    for (_baseline& b : groups) BaselineReset(&b);
    // No case expects -1 groups or a t height of 0, so a value the call failed to write shows up
    // below.
    int count = -1, tHeight = 0;
    PostProc_GetWordBaseLine(&w.word, rec.data(), n, groups, count, tHeight, e.g);
    EXPECT_EQ(count, c.count);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(groups[0].line[k], c.lines[k]) << "line " << k;
    EXPECT_EQ(groups[0].evidence, c.evidence);
    EXPECT_EQ(e.g->wordCaseClass, c.caseClass);
    // The case class is kept twice, in the engine and in the word's flags, and the two must agree.
    // Bit 0x80 beside it is set exactly when a group was found.
    EXPECT_EQ(w.word.flags & 0x70u, (uint32_t)c.caseClass);
    EXPECT_EQ((w.word.flags & 0x80u) != 0, c.count > 0);
    EXPECT_EQ(tHeight, c.tHeight);
  }
}

// Characters of many heights open at most nine groups.
TEST(Eng20CharPositions, AtMostNineGroups) {
  TableEngine e;
  std::vector<CharRow> rows;
  // Each box lies 5 rows below the one before, so the twelve characters have twelve different base
  // lines, 19 to 74.
  for (int i = 0; i < 12; ++i) rows.push_back({"nm", {50}, 10 * i, 6 + 5 * i, 10 * i + 9, 19 + 5 * i});
  TableWord w(rows);
  std::vector<_charPosinfo> rec(rows.size());
  const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
  _baseline groups[10];
  for (_baseline& b : groups) BaselineReset(&b);
  int count = 0, tHeight = 0;
  PostProc_GetWordBaseLine(&w.word, rec.data(), n, groups, count, tHeight, e.g);
  EXPECT_EQ(count, 9);
  // The array has room for ten, and the last entry must stay as reset although three characters
  // are still without a group.
  EXPECT_EQ(groups[9].evidence, 0);
  // Groups open in character order, so the ninth holds the x-height top of the ninth character,
  // row 46.
  EXPECT_EQ(groups[8].line[1], 6 + 5 * 8);
}

}  // namespace
