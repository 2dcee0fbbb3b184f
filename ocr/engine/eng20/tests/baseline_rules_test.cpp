// Word rules by reference lines, from tables of words measured against one reference-line group (top
// line 0, mean line 6, base line 19) or none.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "word_rules.h"
#include "word_tables.h"

namespace {

// Builds one glyph from its width instead of its right edge. The edges are inclusive, so left 10
// and width 9 give right 18, and top 16 with bottom 19 is a height of 4. The codes are the
// readings in order, the first with distance 50.
CharRow G(const char* codes, int left, int width, int top, int bottom, uint32_t flags = 0) {
  return {codes, {50}, left, top, left + width - 1, bottom, flags};
}

// The group of a 20-row face measured by a tall and an x-height letter.
_baseline OneGroup() {
  _baseline group;
  BaselineReset(&group);
  group.line[0] = 0;
  group.line[1] = 6;
  group.line[2] = 19;
  group.evidence = 3;
  return group;
}

// One row of a rule table: the glyphs that make up the word, the conditions it is checked under,
// and the codes expected afterwards.
struct LineCase {
  const char* name;
  std::vector<CharRow> rows;
  // Passed on as the 1 or 0 flag of the word check. The group itself is handed over in both cases,
  // so a false here tests that the flag alone switches the line rules off.
  bool groups;
  // May be null. It can change engine settings as well as the position records of single
  // characters.
  std::function<void(TGlobalData*, std::vector<_charPosinfo>&)> setup;
  // The first readings of the whole word after the check. The length counts too: "w" for two
  // glyphs demands that they were joined into one character.
  std::string codes;
  // An index into the word as it stands after the check, or -1 to leave the number of readings
  // untested.
  int finalAt = -1;  // a character whose reading is made final
};

// Runs each case on its own engine, word and group, so that a setting such as thirdRoundMode
// cannot leak into the next case.
void RunLineCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableWord w(c.rows);
    std::vector<_charPosinfo> rec(c.rows.size());
    // The records must be filled before setup runs, because setup replaces classes in them that
    // the word check then reads.
    const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
    _baseline group = OneGroup();
    if (c.setup) c.setup(e.g, rec);
    PostProc_WordBaseLine(&w.word, rec.data(), n, &group, c.groups ? 1 : 0, -1, e.g);
    EXPECT_EQ(w.Codes(), c.codes);
    EXPECT_EQ(w.word.charCount, (int)c.codes.size());
    if (c.finalAt >= 0) {
      // A final reading is one with no alternatives left, hence a count of 1.
      EXPECT_EQ(w.At(c.finalAt)->count, 1);
    }
  }
}

// The database count is all that separates the first two cases of the next test: with 2 the raised
// 'o' after the digit becomes "\xB0", without it the 'o' stays. The unused parameter keeps the
// signature that setup needs.
const auto kTwoDatabases = [](TGlobalData* g, std::vector<_charPosinfo>&) { g->seedDictCount = 2; };

// Marks are told apart by where they sit and by their shape. A flat glyph in rows 16 to 19 touches
// the base line and turns into '_' or '.', while one in rows 10 to 12 floats above it and is a
// '-', even when it was read as '_'.
TEST(Eng20BaselineRules, OrdinalsAndMarks) {
  RunLineCases({
      {"a raised o after a digit, two databases, no groups", {G("1l", 0, 8, 0, 19), G("oc", 9, 6, 0, 7)}, false,
       kTwoDatabases, "1\xB0"},
      {"one database", {G("1l", 0, 8, 0, 19), G("oc", 9, 6, 0, 7)}, false, nullptr, "1o"},
      {"a word with groups", {G("1l", 0, 8, 0, 19), G("oc", 9, 6, 0, 7)}, true, kTwoDatabases, "1o"},
      {"a hyphen 10 wide and 4 high on the base line", {G("a", 0, 9, 6, 19), G("-", 10, 10, 16, 19)}, true, nullptr,
       "a_", 1},
      // 2 * width <= 3 * height: 6 by 4 is a dot, 7 by 4 an underscore.
      {"a hyphen 7 wide and 4 high on the base line", {G("a", 0, 9, 6, 19), G("-", 10, 7, 16, 19)}, true, nullptr,
       "a_", 1},
      {"a hyphen 6 wide and 4 high on the base line", {G("a", 0, 9, 6, 19), G("-", 10, 6, 16, 19)}, true, nullptr,
       "a.", 1},
      {"a hyphen 5 wide and 4 high on the base line", {G("a", 0, 9, 6, 19), G("-", 10, 5, 16, 19)}, true, nullptr,
       "a.", 1},
      {"a hyphen at mid height", {G("a", 0, 9, 6, 19), G("-", 10, 6, 10, 12)}, true, nullptr, "a-"},
      {"an underscore at mid height", {G("a", 0, 9, 6, 19), G("_", 10, 6, 10, 12)}, true, nullptr, "a-", 1},
      {"an apostrophe on the base line after a dot", {G("n", 0, 9, 6, 19), G(".", 10, 2, 17, 19), G("'", 13, 2, 14, 19)},
       true, nullptr, "n.,"},
      {"a low apostrophe alone", {G("'", 0, 2, 14, 19)}, true, nullptr, ",", 0},
      {"a low apostrophe alone, '.' its second reading", {G("'.", 0, 2, 14, 19)}, true, nullptr, ".", 0},
      {"a high comma alone", {G(",", 0, 2, 0, 5)}, true, nullptr, "'", 0},
  });
}

// Height against the group decides between the readings. The O-circumflex in rows 0 to 23 is 24
// high and takes the capital, but in rows 1 to 19 it is only 19 high, too low for a capital with
// its accent, and takes the small letter.
TEST(Eng20BaselineRules, LettersByHeight) {
  // 32 is also the value that the caseShapeClass listing gives to capitals such as 'H'.
  const auto capitals = [](TGlobalData* g, std::vector<_charPosinfo>&) { g->wordCaseClass = 32; };
  // Replaces all classes of the second character, so it needs a word of at least two glyphs.
  const auto descends = [](TGlobalData*, std::vector<_charPosinfo>& r) { r[1].classes = ENG20_POS_DESCEND; };
  // Adds a single setting to the descending case, and that setting turns the expected "ag" back
  // into "a9".
  const auto oldStyle = [descends](TGlobalData* g, std::vector<_charPosinfo>& r) {
    descends(g, r);
    g->wordPosScratch = 1;
  };
  // In this mode the back slash and the 'v' must stay two characters instead of joining into a
  // 'w'.
  const auto thirdRound = [](TGlobalData* g, std::vector<_charPosinfo>&) { g->thirdRoundMode = 1; };
  RunLineCases({
      {"l in a class-32 word", {G("H", 0, 9, 0, 19), G("lI", 10, 3, 0, 19), G("S", 14, 9, 0, 19)}, true, capitals, "HIS"},
      {"a descending 9", {G("a", 0, 9, 6, 19), G("9g", 10, 9, 6, 25)}, true, descends, "ag", 1},
      {"a descending 9 in an old-style word", {G("a", 0, 9, 6, 19), G("9g", 10, 9, 6, 25)}, true, oldStyle, "a9"},
      {"a tall p", {G("a", 0, 9, 6, 19), G("pP", 10, 9, 0, 19)}, true, nullptr, "aP", 1},
      {"O-circumflex taller than the capitals", {G("\xD4\xF4", 0, 9, 0, 23)}, true, nullptr, "\xD4", 0},
      {"O-circumflex of capital height", {G("\xD4\xF4", 0, 9, 1, 19)}, true, nullptr, "\xF4", 0},
      {"back slash and v on the base line", {G("\\", 0, 5, 6, 19), G("v", 5, 6, 6, 19)}, true, nullptr, "w"},
      {"back slash and v in the third round", {G("\\", 0, 5, 6, 19), G("v", 5, 6, 6, 19)}, true, thirdRound, "\\v"},
      {"tall back slash and V", {G("\\", 0, 5, 0, 19), G("V", 5, 6, 0, 19)}, true, nullptr, "W"},
  });
}

// A 'u' between x-height and full height is a 'ü' while a language with umlauts is loaded.
TEST(Eng20BaselineRules, UmlautU) {
  // 0 stands for no language loaded, since the test below skips it.
  for (int language : {104, 0}) {
    SCOPED_TRACE(language);
    TableEngine e;
    if (language) e.g->languageLoaded[language] = 1;
    TableWord w({G("uv", 0, 9, 3, 19)});
    _baseline group = OneGroup();
    CheckSimilar_1252_u(w.At(0), &group, 1, e.g);
    EXPECT_EQ(w.Codes(), language ? "\xFC" : "u");
  }
}

}  // namespace

namespace {

// Here the flag is 0 and glyphs are judged without the lines. An unreadable glyph 4 rows high
// becomes '.', one 20 rows high becomes 'N'.
TEST(Eng20BaselineRules, WithoutGroups) {
  RunLineCases({
      {"a small unknown glyph is a dot", {G("n", 0, 9, 0, 19), G("~-", 10, 3, 16, 19)}, false, nullptr, "n.", 1},
      {"a tall unknown glyph is an N", {G("n", 0, 9, 0, 19), G("~-", 10, 9, 0, 19)}, false, nullptr, "nN", 1},
      {"a caret of letter height is an A", {G("n", 0, 9, 6, 19), G("^", 10, 9, 6, 19)}, false, nullptr, "nA", 1},
      {"a high comma", {G("n", 0, 9, 0, 19), G(",", 10, 2, 0, 5), G("t", 13, 9, 0, 19)}, false, nullptr, "n't", 1},
      {"a doubtful glyph beside an apostrophe", {G("'", 0, 2, 0, 5), G("c", 3, 2, 0, 6), G("x", 8, 9, 0, 19)}, false,
       [](TGlobalData*, std::vector<_charPosinfo>&) {}, "'cx"},
  });
  // The same doubtful glyph with a weak reading.
  TableEngine e;
  TableWord w({G("'", 0, 2, 0, 5), G("c", 3, 2, 0, 6), G("x", 8, 9, 0, 19)});
  // G gives a distance of 50, with which the last table case keeps its 'c'. At 101 the glyph is
  // expected to follow the apostrophe beside it.
  w.At(1)->dist[0] = 101;
  std::vector<_charPosinfo> rec(3);
  const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
  // With the flag at 0 the group may be null.
  PostProc_WordBaseLine(&w.word, rec.data(), n, nullptr, 0, -1, e.g);
  // Only the two marks are compared; the reading of the 'x' is left open.
  EXPECT_EQ(w.Codes().substr(0, 2), "''");
}

}  // namespace

namespace {

// Twins differ in size only, so the top row decides: at 6, the mean line, the small letter wins,
// and at 0 the capital. A word of capitals overrides this, and there an 'o' of x-height still
// becomes 'O'.
TEST(Eng20BaselineRules, CaseTwins) {
  const auto capitals = [](TGlobalData* g, std::vector<_charPosinfo>&) { g->wordCaseClass = 32; };
  RunLineCases({
      {"an O of x-height", {G("d", 0, 9, 0, 19), G("Oo", 10, 9, 6, 19), G("n", 20, 9, 6, 19)}, true, nullptr, "don", 1},
      {"an O of capital height", {G("d", 0, 9, 0, 19), G("Oo", 10, 9, 0, 19), G("n", 20, 9, 6, 19)}, true, nullptr,
       "dOn"},
      {"a c of capital height", {G("d", 0, 9, 0, 19), G("cC", 10, 9, 0, 19), G("n", 20, 9, 6, 19)}, true, nullptr,
       "dCn", 1},
      {"a c of x-height", {G("d", 0, 9, 0, 19), G("cC", 10, 9, 6, 19), G("n", 20, 9, 6, 19)}, true, nullptr, "dcn"},
      {"an o in a word of capitals", {G("N", 0, 9, 0, 19), G("oO", 10, 9, 6, 19)}, true, capitals, "NO"},
  });
}

}  // namespace

namespace {

// A bracket is replaced by the later reading that fits its height: "]al" in rows 0 to 19 skips the
// 'a' of x-height and takes the 'l'. Unknown glyphs take '.' or 'N' by size, although neither is
// among their readings.
TEST(Eng20BaselineRules, UnknownGlyphsAndBrackets) {
  RunLineCases({
      {"a small unknown glyph with readings is a dot", {G("n", 0, 9, 6, 19), G("~-", 10, 4, 16, 19)}, true, nullptr,
       "n.", 1},
      {"a tall unknown glyph with readings is an N", {G("n", 0, 9, 6, 19), G("~-", 10, 9, 0, 19)}, true, nullptr, "nN",
       1},
      {"a caret of capital height", {G("n", 0, 9, 6, 19), G("^", 10, 9, 0, 19)}, true, nullptr, "nA", 1},
      {"a short bracket takes its x-height reading", {G("n", 0, 9, 6, 19), G("]a", 10, 4, 6, 19)}, true, nullptr, "na"},
      {"a tall bracket takes its tall reading", {G("n", 0, 9, 6, 19), G("]al", 10, 4, 0, 19)}, true, nullptr, "nl"},
  });
}

// A glyph as tall as most of the line is no mark.
TEST(Eng20BaselineRules, TallGlyphsLoseMarkReadings) {
  TableEngine e;
  // The engine keeps a pointer to this local line, so it has to outlive the word check. Its box is
  // 20 rows high and is what the glyph heights are compared with.
  _lineinfo line{};
  line.box.top = 0;
  line.box.bottom = 19;
  e.g->currentLine = &line;
  // Set by hand to 1, where the markLevel listing has 2 for the apostrophe, so the test does not
  // rest on the listed level.
  e.g->markLevel[(uint8_t)'\''] = 1;
  TableWord w({G("'l", 0, 3, 0, 19), G("'", 5, 2, 0, 5)});
  std::vector<_charPosinfo> rec(2);
  const int n = PostProc_InitCharPos(rec.data(), &w.word, e.g);
  PostProc_WordBaseLine(&w.word, rec.data(), n, nullptr, 0, -1, e.g);
  // The first glyph fills all 20 rows, loses its apostrophe reading and keeps only 'l'. The second
  // is 6 rows high and stays a mark.
  EXPECT_EQ(w.Codes(), "l'");
  EXPECT_EQ(w.At(0)->count, 1);
}

}  // namespace

namespace {

// The bottom row separates 'i' from 'j': 19 rests on the base line, 25 reaches six rows below it.
// A slash becomes 'l' only when '/' is not also its second reading.
TEST(Eng20BaselineRules, DottedLettersAndSlash) {
  const auto descends = [](TGlobalData*, std::vector<_charPosinfo>& r) { r[1].classes = ENG20_POS_DESCEND; };
  RunLineCases({
      {"a j on the base line", {G("n", 0, 9, 6, 19), G("j", 10, 3, 0, 19, 5u << 16)}, true, nullptr, "ni", 1},
      {"a j below the base line", {G("n", 0, 9, 6, 19), G("j", 10, 3, 0, 25, 5u << 16)}, true, nullptr, "nj"},
      {"a descending i", {G("n", 0, 9, 6, 19), G("i", 10, 3, 0, 25, 5u << 16)}, true, descends, "nj", 1},
      {"a slash of letter height on the base line", {G("n", 0, 9, 6, 19), G("/", 10, 4, 0, 19)}, true, nullptr, "nl"},
      {"a slash read twice stays", {G("n", 0, 9, 6, 19), G("//", 10, 4, 0, 19)}, true, nullptr, "n/"},
  });
}

}  // namespace

namespace {

// The 'a' gives way to a digit only if it is as tall as the digit before it, has a digit among its
// readings and the word is not in capitals; each later case breaks one of these conditions.
TEST(Eng20BaselineRules, DigitReadOfA) {
  const auto capitals = [](TGlobalData* g, std::vector<_charPosinfo>&) { g->wordCaseClass = 32; };
  RunLineCases({
      {"an a of digit height", {G("2", 0, 9, 0, 19), G("a8", 10, 9, 0, 19)}, true, nullptr, "28"},
      {"an a of x-height", {G("2", 0, 9, 0, 19), G("a8", 10, 9, 6, 19)}, true, nullptr, "2a"},
      {"an a without a digit reading", {G("2", 0, 9, 0, 19), G("ae", 10, 9, 0, 19)}, true, nullptr, "2a"},
      {"in a word of capitals", {G("2", 0, 9, 0, 19), G("a8", 10, 9, 0, 19)}, true, capitals, "2a"},
  });
}

}  // namespace

TEST(Eng20BaselineRules, HalfTallTAndHighQuotes) {
  // A distance of 400 instead of the usual 50 marks the glyph as badly read. It is 4 columns wide,
  // since left + 3 is inclusive.
  auto unread = [](const char* codes, int left, int top, int bottom) { return CharRow{codes, {400}, left, top, left + 3, bottom}; };
  // A badly read glyph in rows 0 to 3 becomes a quote, double if it was read as 'u'. The same
  // glyph in rows 12 to 15 stays, and so does a high one in a word of two characters.
  RunLineCases({
      {"a narrow half-tall c with a t reading", {G("a", 0, 9, 6, 19), G("ct", 10, 6, 3, 19)}, true, nullptr, "at", 1},
      {"a narrow c of full height", {G("a", 0, 9, 6, 19), G("ct", 10, 6, 0, 19)}, true, nullptr, "aC"},
      {"a narrow half-tall c without a t reading: the case twins decide", {G("a", 0, 9, 6, 19), G("co", 10, 6, 3, 19)}, true,
       nullptr, "aC"},
      {"an unread glyph high in its word", {G("a", 0, 9, 6, 19), unread("~", 10, 0, 3), G("b", 15, 9, 0, 19)}, true,
       nullptr, "a'b", 1},
      {"an unread u high in its word", {G("a", 0, 9, 6, 19), unread("u", 10, 0, 3), G("b", 15, 9, 0, 19)}, true,
       nullptr, "a\"b", 1},
      {"an unread glyph low in its word", {G("a", 0, 9, 6, 19), unread("~", 10, 12, 15), G("b", 15, 9, 0, 19)}, true,
       nullptr, "a~b"},
      {"a short word without a next word", {unread("~", 0, 0, 3), G("b", 5, 9, 0, 19)}, true, nullptr, "~b"},
  });
}

TEST(Eng20BaselineRules, DescendingV) {
  // Both classes at once leave the position open, so the base line has to decide. back() is the
  // 'v', the last glyph of each case.
  const auto unsettled = [](TGlobalData*, std::vector<_charPosinfo>& rec) {
    rec.back().classes = ENG20_POS_XHEIGHT | ENG20_POS_DESCEND;
  };
  // Row 26 is seven rows below the base line and makes the 'v' a 'y'. The last case has the same
  // box, but its single class already settles the position and the 'v' stays.
  RunLineCases({
      {"a v reaching below the base line", {G("a", 0, 9, 6, 19), G("v", 10, 9, 6, 26)}, true, unsettled, "ay", 1},
      {"a v on the base line", {G("a", 0, 9, 6, 19), G("v", 10, 9, 6, 19)}, true, unsettled, "av", 1},
      {"a v of settled position", {G("a", 0, 9, 6, 19), G("v", 10, 9, 6, 26)}, true,
       [](TGlobalData*, std::vector<_charPosinfo>& rec) { rec.back().classes = ENG20_POS_XHEIGHT; }, "av"},
  });
}
