// Dictionary correction over the built-in English list, walked as tables of words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict_correction.h"
#include "word_list.h"
#include "word_tables.h"

namespace {

// A character at column 12 * i of a 20-row face, with its candidates and distances.
CharRow Ch(int i, const char* codes, std::vector<int> dists = {50}, int top = 0) {
  // Boxes are 10 columns wide and start 12 apart, so neighbours have 2 blank columns between them.
  // The bottom stays at row 19, so a larger `top` shortens the box from above.
  return {codes, dists, 12 * i, top, 12 * i + 9, 19, 0};
}

// Each letter gets a single candidate at distance 50, so a word built here offers no second
// reading to swap in.
std::vector<CharRow> Plain(const char* text, int from = 0) {
  std::vector<CharRow> rows;
  for (int i = 0; text[i]; ++i) rows.push_back(Ch(from + i, std::string(1, text[i]).c_str()));
  return rows;
}

// The constructor uses EXPECT because ASSERT returns a value and can't be used in a constructor.
// The destructor body runs before the base class is torn down, so the list is released while the
// engine record can still be reached.
struct ListEngine : TableEngine {
  ListEngine() { EXPECT_EQ(0, LoadENGDict((void**)&g->wordList)); }
  ~ListEngine() { ReleaseENGDict((void**)&g->wordList); }
};

// `codes` serves twice: as the expected text and, by its length, as the expected character count
// after the call.
struct WordCase {
  const char* name;
  std::vector<CharRow> rows;
  int mode;
  int result;
  std::string codes;
};

// The null second word leaves hyphen joining out of these cases. A result of 0 goes with the codes
// exactly as read, while 1 also covers a list word that needed no change.
TEST(Eng20DictCorrection, OneWord) {
  // The doubt cases differ in the distance to the second candidate: 60 against 50 is close enough
  // to swap c for o, 400 is not. In the pair cases r and n become one m, so "rnodel" with six
  // characters ends as "model" with five. Tops at rows 0 and 6 prevent that merge.
  const std::vector<WordCase> cases = {
      {"a list word", Plain("house"), 1, 1, "house"},
      {"doubtful c read for o", {Ch(0, "h"), Ch(1, "co", {50, 60}), Ch(2, "u"), Ch(3, "s"), Ch(4, "e")}, 1, 1, "house"},
      {"second too far to doubt", {Ch(0, "h"), Ch(1, "co", {50, 400}), Ch(2, "u"), Ch(3, "s"), Ch(4, "e")}, 1, 0, "hcuse"},
      {"second digit, third letter", {Ch(0, "h"), Ch(1, "c0o", {50, 60}), Ch(2, "u"), Ch(3, "s"), Ch(4, "e")}, 1, 1, "house"},
      {"a code of 128 or more ends the search",
       {Ch(0, "h"), Ch(1, "co", {50, 60}), Ch(2, "u"), Ch(3, "s"), Ch(4, "e\xE9", {50, 60})}, 1, 0, "hcuse"},
      {"m from a touching r-n pair", {Ch(0, "r"), Ch(1, "n"), Ch(2, "o"), Ch(3, "d"), Ch(4, "e"), Ch(5, "l")}, 1, 1, "model"},
      {"no pairs in mode 0", {Ch(0, "r"), Ch(1, "n"), Ch(2, "o"), Ch(3, "d"), Ch(4, "e"), Ch(5, "l")}, 0, 0, "rnodel"},
      {"tops too far apart", {Ch(0, "r", {50}, 0), Ch(1, "n", {50}, 6), Ch(2, "o"), Ch(3, "d"), Ch(4, "e"), Ch(5, "l")}, 1, 0, "rnodel"},
      {"one character", Plain("a"), 1, 0, "a"},
      {"21 characters", Plain("abcdefghijklmnopqrstu"), 1, 0, "abcdefghijklmnopqrstu"},
      {"leading and trailing marks", Plain("\"house.\""), 1, 1, "\"house.\""},
      {"three marks after the word", Plain("house...") , 1, 0, "house..."},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListEngine e;
    TableWord w(c.rows);
    EXPECT_EQ(c.result, EngDicPostProcess(&w.word, nullptr, c.mode, e.g));
    EXPECT_EQ(c.codes, w.Codes());
    // Merging a pair removes a character from the chain, so the stored count has to follow it
    // down, from 6 to 5 for "model".
    EXPECT_EQ((int)c.codes.size(), w.word.charCount);
  }
}

TEST(Eng20DictCorrection, ReplacedCodeStaysSecondAndMergedMDistance) {
  ListEngine e;
  TableWord w({Ch(0, "h"), Ch(1, "co", {50, 60}), Ch(2, "u"), Ch(3, "s"), Ch(4, "e")});
  ASSERT_EQ(1, EngDicPostProcess(&w.word, nullptr, 1, e.g));
  EXPECT_EQ('o', w.At(1)->code[0]);
  // The replaced reading is not lost: c moves to second place, while first place keeps the
  // distance 50 that c had there, not the 60 given for o.
  EXPECT_EQ('c', w.At(1)->code[1]);
  EXPECT_EQ(50, w.At(1)->dist[0]);
  TableWord m({Ch(0, "r"), Ch(1, "n"), Ch(2, "o"), Ch(3, "d"), Ch(4, "e"), Ch(5, "l")});
  ASSERT_EQ(1, EngDicPostProcess(&m.word, nullptr, 1, e.g));
  EXPECT_EQ(1, m.At(0)->count);
  // The merged m does not inherit the 50 of r and n. It has one candidate at distance 10, and its
  // box reaches to column 21, the right edge of the n (12 * 1 + 9).
  EXPECT_EQ(10, m.At(0)->dist[0]);
  EXPECT_EQ(21, m.At(0)->box.right);
  // After the merge the characters are m, o, d, e, l, so At(4) is the last one and has no right
  // neighbour to pair with.
  EXPECT_EQ(-1, EngDicPostProcess_M(m.word.chars, m.At(4), nullptr, 5, 0, e.g));
}

// The word ending in a hyphen is looked up together with the word passed after it: "hou-" and "se"
// give "house", while "hou-" and "xe" give nothing in the list.
TEST(Eng20DictCorrection, HyphenJoin) {
  const struct {
    const char *first, *second;
    int result;
    uint32_t flags;
  } cases[] = {
      {"hou-", "se", 1, kWordDictSettled},
      {"hou-", "xe", 0, 0},
      {"abcdefghij-", "klmnopqrstu", 0, 0},  // 21 characters joined: nothing tried
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.first);
    ListEngine e;
    TableWord a(Plain(c.first)), b(Plain(c.second));
    EXPECT_EQ(c.result, EngDicPostProcess(&a.word, &b.word, 1, e.g));
    // A successful join changes no text. Both parts keep their characters, hyphen included, and
    // only the flag set on both words records the match.
    EXPECT_EQ(c.first, a.Codes());
    EXPECT_EQ(c.second, b.Codes());
    EXPECT_EQ((int)strlen(c.second), b.word.charCount);
    EXPECT_EQ(c.flags, a.word.flags);
    EXPECT_EQ(c.flags, b.word.flags);
  }
}

// The same `tbe` word is used as first and as middle word to show that position matters: it stays
// at the start of the line and becomes "the" between two others.
TEST(Eng20DictCorrection, RegionPass) {
  const std::vector<CharRow> tbe = {Ch(0, "t"), Ch(1, "bh", {50, 60}), Ch(2, "e")};
  const std::vector<CharRow> leam = {Ch(0, "L"), Ch(1, "e"), Ch(2, "a"), Ch(3, "m")};
  // Five characters long, so it is not passed over as a last word the way the four of "Leam" are.
  // Neither the m nor an r-n split makes a word, so the m must come back.
  const std::vector<CharRow> gmlk = {Ch(0, "G"), Ch(1, "m"), Ch(2, "l"), Ch(3, "k", {50}), Ch(4, "q")};
  const std::vector<CharRow> sie = {Ch(0, "S"), Ch(1, "i"), Ch(2, "ec", {50, 60})};
  const struct {
    const char* name;
    // Lines, each a list of words, each a list of characters. The expected text puts a space after
    // each word and '|' after each line.
    std::vector<std::vector<std::vector<CharRow>>> text;
    std::string result;
    int further;  // a language loaded beside English, or 0
  } cases[] = {
      {"short first word passed over", {{tbe, Plain("and")}}, "tbe and |", 0},
      {"middle word corrected", {{Plain("And"), tbe, Plain("house")}}, "And the house |", 0},
      {"m read as r n kept", {{Plain("We"), leam, Plain("now")}}, "We Learn now |", 0},
      {"a last word of four passed over", {{Plain("We"), leam}}, "We Leam |", 0},
      {"m restored when neither reads", {{Plain("We"), gmlk}}, "We Gmlkq |", 0},
      {"hyphen over the line end", {{Plain("A"), Plain("hou-")}, {Plain("se"), Plain("here")}}, "A hou- |se here |", 0},
      // The list is English: beside a further language it corrects nothing, and a German word
      // stays itself instead of becoming the English word its second candidate spells.
      {"English alone: Sie as sic", {{Plain("Und"), sie, Plain("haben")}}, "Und Sic haben |", 0},
      {"German loaded", {{Plain("Und"), sie, Plain("haben")}}, "Und Sie haben |", ENG20_LANG_ENGLISH + 3},  // 104
      {"German loaded, English word", {{Plain("And"), tbe, Plain("house")}}, "And tbe house |", ENG20_LANG_ENGLISH + 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListEngine e;
    // Only the flag is set, with no further word list or templates loaded, so the flag by itself
    // must hold the correction back.
    if (c.further) e.g->languageLoaded[c.further] = 1;
    TableRegion p(c.text);
    EXPECT_EQ(0, EngDicPostProcessRGN(&p.region, e.g));
    EXPECT_EQ(c.result, p.Text());
    for (auto& l : p.words)
      for (TableWord* w : l) EXPECT_EQ((int)w->Codes().size(), w->word.charCount);
  }
  ListEngine e;
  // The split turns L-e-a-m into L-e-a-r-n, so index 4 is the n, a character the input did not
  // have.
  TableRegion learn({{Plain("We"), leam, Plain("now")}});
  EngDicPostProcessRGN(&learn.region, e.g);
  EXPECT_EQ(1, learn.words[0][1]->At(4)->count);  // the marker is dropped once the split stands
  TableRegion hyphen({{Plain("A"), Plain("hou-")}, {Plain("se"), Plain("here")}});
  EngDicPostProcessRGN(&hyphen.region, e.g);
  // The two parts lie on different lines, "hou-" last on the first and "se" first on the second,
  // and both must carry the flag.
  EXPECT_EQ(kWordDictSettled, hyphen.words[0][1]->word.flags);
  EXPECT_EQ(kWordDictSettled, hyphen.words[1][0]->word.flags);
}

TEST(Eng20DictCorrection, ReadsAsListWords) {
  auto Spaced = [](const char* text, int gapAt, int gap) {
    std::vector<CharRow> rows;
    int x = 0;
    for (int i = 0; text[i]; ++i) {
      // The extra gap goes before character `gapAt`; -1 matches no index and adds none. For
      // "thecat" with 3 and 10 the second t starts at column 46 instead of 36, leaving 12 blank
      // columns after the e rather than 2.
      if (i == gapAt) x += gap;
      rows.push_back({std::string(1, text[i]), {50}, x, 0, x + 9, 19, 0});
      x += 12;
    }
    return rows;
  };
  const struct {
    const char* name;
    std::vector<CharRow> rows;
    int result;
  } cases[] = {
      {"one list word", Spaced("house", -1, 0), 1},
      {"two words with a visible gap", Spaced("thecat", 3, 10), 1},
      {"two words without it", Spaced("thecat", -1, 0), 0},
      {"words joined by a hyphen", Spaced("well-known", -1, 0), 1},
      {"possessive", Spaced("house's", -1, 0), 1},
      {"other punctuation inside", Spaced("house;cat", -1, 0), 0},
      {"one character", Spaced("a", -1, 0), 0},
      {"mostly marks", Spaced("\"\"\"ab", -1, 0), 0},
      {"no list word at the start", Spaced("xqzhouse", -1, 0), 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListEngine e;
    TableWord w(c.rows);
    EXPECT_EQ(c.result, EngDicCheck(&w.word, e.g));
  }
}

}  // namespace
