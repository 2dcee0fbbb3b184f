// Word rules from codes, candidates and boxes, each walked as a table of words.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "word_rules.h"
#include "word_tables.h"

namespace {

// Builds one glyph: the first byte of codes is its reading, further bytes are lower-ranked
// candidates. The box is given by its edge columns, so the right edge is left + width: At("oO",
// 11, 11, 19) ends at column 20, the figure the percent test expects for the joined box.
CharRow At(const char* codes, int left, int top = 0, int bottom = 19, int width = 9, std::vector<int> dists = {50},
           uint32_t flags = 0) {
  return {codes, dists, left, top, left + width, bottom, flags};
}

// Letters of one 20-row face, one per 12 columns.
std::vector<CharRow> Letters(const char* const* codes, int n, int top = 0) {
  std::vector<CharRow> rows;
  // With the default width of 9 the boxes are 0..9, 12..21, 24..33 and so on, leaving two empty
  // columns between neighbours. No pair touches or overlaps, so rules that depend on closeness
  // need rows laid out by hand with At.
  for (int i = 0; i < n; ++i) rows.push_back(At(codes[i], 12 * i, top));
  return rows;
}

// One row of a rule table: the glyphs to lay, an optional change to the engine, the rule to run
// and the reading expected afterwards.
struct RuleCase {
  const char* name;
  std::vector<CharRow> rows;
  // May be null, which leaves the engine as TableEngine made it; rule has no such check and must
  // be set.
  std::function<void(TGlobalData*)> setup;
  std::function<void(_wordinfo*, TGlobalData*)> rule;
  // One byte per character left in the word. Its length is also the expected charCount, so a glyph
  // that is joined or removed must be missing here too.
  std::string codes;
};

// Each case gets its own engine and word, so a setting such as a second database or a loaded
// language cannot reach the next row. The order of the rows therefore does not matter.
void RunCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    if (c.setup) c.setup(e.g);
    TableWord w(c.rows);
    c.rule(&w.word, e.g);
    EXPECT_EQ(w.Codes(), c.codes);
    // A rule that joins or drops glyphs has to keep the count in step with the characters: "o/o"
    // turned into "%" must bring it from 3 down to 1.
    EXPECT_EQ(w.word.charCount, (int)c.codes.size());
  }
}

// The wrappers give all the rules one signature, so that a table can mix them and RunCases need
// not know which extra arguments a rule takes.
const auto kPercent = [](_wordinfo* w, TGlobalData* g) { PostProc_Percent(w, g); };
const auto kDigits = [](_wordinfo* w, TGlobalData* g) { PostProc_DigtalWord(w, g); };
const auto kCapitals = [](_wordinfo* w, TGlobalData* g) { PostProc_CAPWord(w, g); };
const auto kAccidence = [](_wordinfo* w, TGlobalData* g) { PostProc_Accidence(w, g); };
const auto kField = [](_wordinfo* w, TGlobalData*) { PostProc_FiltChinese(w); };
// Runs without base lines (null, zero groups), so these cases rest on codes and boxes alone; a
// group is passed in the ColonVetoedByBaseLine test.
const auto kSymbols = [](_wordinfo* w, TGlobalData* g) { PostProc_Syl(w, nullptr, 0, g); };

// The joined cases need circles at different heights (rows 0..8 and 11..19) and a slash that
// shares columns with both: 6..15 against 0..9 and 11..20. The other two cases break one of these
// conditions each.
TEST(Eng20WordRules, Percent) {
  RunCases({
      {"o / o with the first circle higher", {At("oO", 0, 0, 8), At("/", 6, 0, 19), At("oO", 11, 11, 19)}, nullptr,
       kPercent, "%"},
      {"circles of one height", {At("oO", 0, 11, 19), At("/", 6, 0, 19), At("oO", 11, 11, 19)}, nullptr, kPercent, "o/o"},
      {"slash apart from the circles", {At("oO", 0, 0, 8), At("/", 12, 0, 19), At("oO", 24, 11, 19)}, nullptr,
       kPercent, "o/o"},
      {"degree sign then 0", {At("\xB0", 0, 0, 8), At("/", 6, 0, 19), At("0O", 11, 11, 19), At("x", 24)}, nullptr,
       kPercent, "%x"},
  });
  TableEngine e;
  // Flag 0x20 is set on the last circle only, so finding it on the first character afterwards
  // shows that joining carries it over. The box must likewise grow to the last circle's right and
  // bottom edges.
  TableWord w({At("oO", 0, 0, 8), At("/", 6, 0, 19), At("oO", 11, 11, 19, 9, {50}, 0x20)});
  PostProc_Percent(&w.word, e.g);
  // The circle's second candidate, O, must not survive as an alternative to the percent sign.
  EXPECT_EQ(w.At(0)->count, 1);
  EXPECT_EQ(w.At(0)->box.right, 20);
  EXPECT_EQ(w.At(0)->box.bottom, 19);
  EXPECT_EQ(w.At(0)->flags & 0x20u, 0x20u);
}

TEST(Eng20WordRules, NumbersAndCapitals) {
  const char* l0l[] = {"l1", "0O", "l1"};
  // The E has a 3 among its candidates, yet it still keeps the whole word from being read as a
  // number.
  const char* l0lE[] = {"l1", "0O", "l1", "E3"};
  const char* l0lShort[] = {"l", "0O", "l1"};
  const char* sixS[] = {"6", "s5"};
  const char* fixedS[] = {"6", "s"};
  const char* capitalS[] = {"6", "S5"};
  const char* word[] = {"H", "E", "lI", "lI", "O"};
  const char* ill[] = {"I", "lI", "lI"};
  const char* hll[] = {"H", "lI", "lI"};
  const char* ool[] = {"O", "o", "lI"};
  // All five glyphs are 20 rows high and have a single code, so the small w, o and v in the result
  // come from the rule itself and not from a candidate.
  const char* mixed[] = {"W", "O", "V", "s", "x"};
  const char* eszett[] = {"H", "\xDF", "lI"};
  // Section numbers: strokes of one height with points between them.
  const char* oneOne[] = {"1lI", ".", "1lI", "."};
  const char* oneFive[] = {"1lI", ".", "5", "."};
  const char* ellEll[] = {"l1I", ".", "l1I", "."};
  const char* initials[] = {"lI", ".", "lI", "."};
  std::vector<RuleCase> cases = {
      {"l0l to 101", Letters(l0l, 3), nullptr, kDigits, "101"},
      {"l0l with a capital E stays", Letters(l0lE, 4), nullptr, kDigits, "l0lE"},
      {"an l without a 1 candidate", Letters(l0lShort, 3), nullptr, kDigits, "l0l"},
      {"S by its digit candidate", Letters(sixS, 2), nullptr, kDigits, "65"},
      {"s without a digit candidate", Letters(fixedS, 2), nullptr, kDigits, "6s"},
      {"a capital S makes the word no number", Letters(capitalS, 2), nullptr, kDigits, "6S"},
      {"capitals with l to I", Letters(word, 5), nullptr, kCapitals, "HEIIO"},
      {"I and l only to capitals", Letters(ill, 3), nullptr, kCapitals, "III"},
      {"a first capital and l only stays", Letters(hll, 3), nullptr, kCapitals, "Hll"},
      {"circles and l only stay", Letters(ool, 3), nullptr, kCapitals, "Ool"},
      {"capitals and small letters of one height to small", Letters(mixed, 5), nullptr, kCapitals, "wovsx"},
      {"sharp s ends the rule", Letters(eszett, 3), nullptr, kCapitals, "H\xDFl"},
      {"ones with points between stay ones", Letters(oneOne, 4), nullptr, kCapitals, "1.1."},
      {"a one beside a digit stays a one", Letters(oneFive, 4), nullptr, kCapitals, "1.5."},
      {"l's with a one reading and points between to ones", Letters(ellEll, 4), nullptr, kCapitals, "1.1."},
      {"strokes without a one reading to capitals", Letters(initials, 4), nullptr, kCapitals, "I.I."},
  };
  {
    // Same glyphs as the first case with only the middle one lowered, so the difference in height
    // alone is what keeps the word from becoming 101.
    std::vector<CharRow> rows = Letters(l0l, 3);
    rows[1].top = 4;  // heights 20, 16, 20
    cases.push_back({"l0l of two heights stays", rows, nullptr, kDigits, "l0l"});
  }
  {
    std::vector<CharRow> rows = Letters(fixedS, 2);
    // Without this flag the same pair stays "6s", as the s has no digit candidate; the flag on the
    // s is enough to make it a 5.
    rows[1].flags = 4;  // fixed pitch
    cases.push_back({"fixed-pitch s to 5", rows, nullptr, kDigits, "65"});
  }
  RunCases(cases);
}

TEST(Eng20WordRules, EnglishLetterFixes) {
  // No glyph here offers a t as candidate: the correction follows from the spelling of the whole
  // word.
  const char* fhe[] = {"f", "h", "e"};
  const char* tbe[] = {"t", "b", "e"};
  const char* Ths[] = {"T", "h", "s"};
  const char* lm[] = {"l", "m", "p"};
  // The number rule leaves a capital S after a digit alone; this rule does take its 5 when a digit
  // follows.
  const char* S4[] = {"S5", "4"};
  // Two-letter words with a first l: the readings of the l tell whether the face sets it apart from I.
  const char* ln[] = {"l1", "n"};
  const char* ls[] = {"l1", "s"};
  const char* lt[] = {"l1", "t"};
  const char* In[] = {"lI", "n"};
  const char* Is[] = {"l1I", "s"};
  const char* It[] = {"lI", "t"};
  std::vector<RuleCase> cases = {
      {"ln without an I reading stays", Letters(ln, 2), nullptr, kAccidence, "ln"},
      {"ls without an I reading stays", Letters(ls, 2), nullptr, kAccidence, "ls"},
      {"lt without an I reading stays", Letters(lt, 2), nullptr, kAccidence, "lt"},
      // A typewriter l with its flag and foot ranks the I far behind: the command stays.
      {"ls with a far I reading stays", {At("l1I", 0, 0, 19, 9, {1, 73, 77}), At("s", 12)}, nullptr, kAccidence, "ls"},
      {"ln with a far I reading stays", {At("l1I", 0, 0, 19, 9, {1, 73, 77}), At("n", 12)}, nullptr, kAccidence, "ln"},
      {"l with an I as near before s to Is", {At("lI", 0, 0, 19, 9, {2, 3}), At("s", 12)}, nullptr, kAccidence, "Is"},
      {"l or I before n to In", Letters(In, 2), nullptr, kAccidence, "In"},
      {"l or I before s to Is", Letters(Is, 2), nullptr, kAccidence, "Is"},
      {"l or I before t to It", Letters(It, 2), nullptr, kAccidence, "It"},
      {"fhe to the", Letters(fhe, 3), nullptr, kAccidence, "the"},
      {"tbe to the", Letters(tbe, 3), nullptr, kAccidence, "the"},
      {"Ths to The", Letters(Ths, 3), nullptr, kAccidence, "The"},
      {"a first l before m to I", Letters(lm, 3), nullptr, kAccidence, "Imp"},
      {"a first l before m in a mail field", Letters(lm, 3), [](TGlobalData* g) { g->recogMode = 1; }, kAccidence,
       "lmp"},
      {"S before a digit", Letters(S4, 2), nullptr, kAccidence, "54"},
  };
  // A weak small 'e' between a vowel and 'h' is a 'c'; the whole 16-bit distance counts.
  for (int d : {300, 101, 100}) {
    std::vector<CharRow> rows = {At("a", 0, 7), At("e", 12, 7), At("h", 24, 0)};
    // 101 is the first distance that counts as weak, 100 still keeps the e. The 300 guards against
    // narrowing: cut to eight bits it would be 44 and pass for a strong reading.
    rows[1].dists = {d};
    cases.push_back({d == 100 ? "e of distance 100" : "weak e", rows, nullptr, kAccidence, d == 100 ? "aeh" : "ach"});
  }
  // A small low glyph at the end is a full stop or a comma; a small high one inside an apostrophe.
  cases.push_back({"low dot at the end", {At("n", 0), At("o", 12), At("o", 24, 16, 19, 3)}, nullptr, kAccidence, "no."});
  // Shape decides between the two marks: columns 24..26 by rows 13..19 is clearly taller than wide
  // and gives a comma, while the case before, four columns by four rows, gives a full stop.
  cases.push_back({"low tall mark at the end", {At("n", 0), At("o", 12), At("o", 24, 13, 19, 2)}, nullptr, kAccidence,
                   "no,"});
  cases.push_back({"high mark inside", {At("n", 0), At(".", 12, 0, 3, 2), At("t", 16)}, nullptr, kAccidence, "n't"});
  // Too small to be an apostrophe and at mid height, the speck is dropped, leaving two characters.
  cases.push_back({"a one-pixel speck", {At("n", 0), At(".", 12, 10, 11, 1), At("t", 16)}, nullptr, kAccidence, "nt"});
  RunCases(cases);
}

// A ~ with no second candidate stands for an unread glyph and is removed along with a neighbour
// that belongs to it. The a at column 10 touches its edge at 9 and goes even at distance 50; at
// column 14 it goes only when weak (300). A word of one character is never emptied.
TEST(Eng20WordRules, FieldModeFilter) {
  RunCases({
      {"an unknown glyph takes a touching letter", {At("~", 0), At("a", 10), At("b", 30)}, nullptr, kField, "b"},
      {"a weak letter close by goes too", {At("~", 0), At("a", 14, 0, 19, 9, {300}), At("b", 40)}, nullptr, kField, "b"},
      {"a confident letter close by stays", {At("~", 0), At("a", 14), At("b", 40)}, nullptr, kField, "ab"},
      {"a ~ with two candidates is a reading", {At("~-", 0), At("a", 10)}, nullptr, kField, "~a"},
      {"a one-character word stays", {At("~", 0)}, nullptr, kField, "~"},
  });
}

TEST(Eng20WordRules, TwoGlyphSymbols) {
  // Pairs of angle quotes and brackets are joined only under this setting; the first << case has
  // the same boxes without it and stays two characters.
  const auto twoDatabases = [](TGlobalData* g) { g->seedDictCount = 2; };
  // Of three apostrophes the closer two pair up: with boxes 0..2, 4..6 and 12..14 the gaps are one
  // and five columns, so the left two join. Moving the middle one to 8..10 reverses the gaps and
  // the result.
  RunCases({
      {"narrow = to a colon", {At("=", 0, 4, 19, 3)}, nullptr, kSymbols, ":"},
      {"two apostrophes to a double quote", {At("'", 0, 0, 6, 2), At("'", 4, 0, 6, 2)}, nullptr, kSymbols, "\""},
      {"three apostrophes, the middle one nearer the left",
       {At("'", 0, 0, 6, 2), At("'", 4, 0, 6, 2), At("'", 12, 0, 6, 2), At("x", 18, 0, 19)}, nullptr, kSymbols, "\"'x"},
      {"three apostrophes, the middle one nearer the right",
       {At("'", 0, 0, 6, 2), At("'", 8, 0, 6, 2), At("'", 12, 0, 6, 2), At("x", 18, 0, 19)}, nullptr, kSymbols, "'\"x"},
      {"four apostrophes stay", {At("'", 0, 0, 6, 2), At("'", 4, 0, 6, 2), At("'", 8, 0, 6, 2), At("'", 12, 0, 6, 2)},
       nullptr, kSymbols, "''''"},
      {"stacked dots to a colon", {At(".", 0, 6, 8, 2), At(".", 1, 16, 18, 2)}, nullptr, kSymbols, ":"},
      {"dots side by side stay", {At(".", 0, 16, 18, 2), At(".", 4, 16, 18, 2)}, nullptr, kSymbols, ".."},
      {"<< with one database", {At("<", 0, 6, 14, 5), At("<", 6, 6, 14, 5)}, nullptr, kSymbols, "<<"},
      {"<< with two databases", {At("<", 0, 6, 14, 5), At("<", 6, 6, 14, 5)}, twoDatabases, kSymbols, "\xAB"},
      {">> with two databases", {At(">", 0, 6, 14, 5), At(">", 6, 6, 14, 5)}, twoDatabases, kSymbols, "\xBB"},
      {"(( with two databases", {At("(", 0, 0, 19, 4), At("(", 5, 0, 19, 4)}, twoDatabases, kSymbols, "("},
      {"<< far apart", {At("<", 0, 6, 14, 5), At("<", 12, 6, 14, 5)}, twoDatabases, kSymbols, "<<"},
      {",, with German", {At(",", 0, 16, 22, 2), At(",", 4, 16, 22, 2)}, [](TGlobalData* g) { g->languageLoaded[104] = 1; },
       kSymbols, "\x84"},
      {",, with English", {At(",", 0, 16, 22, 2), At(",", 4, 16, 22, 2)}, nullptr, kSymbols, ",,"},
  });
}

// A word's base line shows two dots on it are not a colon.
TEST(Eng20WordRules, ColonVetoedByBaseLine) {
  // The first word passes the same kind of group and still becomes a colon, which shows that the
  // veto comes from the positions and not from merely having a base line.
  TableEngine e;
  _baseline group;
  BaselineReset(&group);
  group.line[1] = 6;
  group.line[2] = 19;
  group.evidence = 2;
  TableWord w({At(".", 0, 6, 8, 2), At(".", 1, 16, 18, 2)});
  PostProc_Syl(&w.word, &group, 1, e.g);
  EXPECT_EQ(w.Codes(), ":");
  TableWord low({At(".", 0, 10, 12, 2), At(".", 1, 17, 19, 2)});
  group.line[1] = 14;
  PostProc_Syl(&low.word, &group, 1, e.g);
  EXPECT_EQ(low.Codes(), "..");
  TableWord stacked({At(".", 0, 6, 8, 2), At(".", 1, 16, 18, 2)});
  // Called directly and without a group, the colon rule decides from the two boxes alone.
  PostProc_Colon(&stacked.word, nullptr, 0, e.g);
  EXPECT_EQ(stacked.Codes(), ":");
  // The colon keeps the upper dot's bottom row, 8, and is not extended to the lower dot's 18; the
  // percent rule, by contrast, does enlarge its box.
  EXPECT_EQ(stacked.At(0)->box.bottom, 8);
}

}  // namespace

namespace {

// The whole chain of one word, with a lent buffer too small for a long word.
TEST(Eng20WordRules, WordChain) {
  TableEngine e;
  // Room for 128 entries, lent to all three words in turn; the second word has more than twice as
  // many characters.
  _charPosinfo buf[128] = {};
  TableWord the({At("f", 0), At("h", 12), At("e", 24, 6)});
  PostProc_Word(&the.word, buf, 128, e.g);
  EXPECT_EQ(the.Codes(), "the");
  std::vector<CharRow> rows;
  // Each box is 11 columns by 4 rows, far from the narrow upright = that the symbol rule turns
  // into a colon, so nothing in the chain has a reason to change it.
  for (int i = 0; i < 300; ++i) rows.push_back(At("=", 12 * i, 8, 11, 10));  // wide rules of one 20-row line
  TableWord rule(rows);
  PostProc_Word(&rule.word, buf, 128, e.g);
  // A word longer than the lent buffer must come through whole, neither cut to 128 characters nor
  // altered beyond them.
  EXPECT_EQ(rule.word.charCount, 300);
  EXPECT_EQ(rule.Codes(), std::string(300, '='));
  // A word without characters must pass through every step of the chain and stay empty.
  TableWord empty({});
  PostProc_Word(&empty.word, buf, 128, e.g);
  EXPECT_EQ(empty.word.charCount, 0);
}

}  // namespace
