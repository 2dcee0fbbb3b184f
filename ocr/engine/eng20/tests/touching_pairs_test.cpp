// The touching-pairs rules that settle a glyph by its readings and the built-in English word list,
// walked as tables of words on a blank page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "post_process.h"
#include "word_list.h"
#include "word_tables.h"

namespace {

struct ListEngine : TableEngine {
  ListEngine() { EXPECT_EQ(0, LoadENGDict((void**)&g->wordList)); }
  ~ListEngine() { ReleaseENGDict((void**)&g->wordList); }
};

// A word of a 20-row face, one glyph per 12 columns: the letters of `text`, and at `at` a glyph
// whose readings are `readings` (the first is its reading).
std::vector<CharRow> WordWith(const char* text, int at, const char* readings) {
  std::vector<CharRow> rows;
  for (int i = 0; text[i]; ++i)
    rows.push_back({i == at ? std::string(readings) : std::string(1, text[i]), {50, 90}, 12 * i, 0, 12 * i + 9, 19, 0});
  return rows;
}

TEST(Eng20TouchingPairs, ASlashOrNumberSignBetweenSmallLettersIsTheLetterOfAKnownWord) {
  struct Case {
    const char* name;
    std::vector<CharRow> word;
    const char* read;
  } cases[] = {
      {"a ragged l read as a slash", WordWith("all", 1, "/Il1"), "all"},
      {"near the end of a longer word", WordWith("adjustable", 8, "/l1"), "adjustable"},
      {"the letter the word list knows, not the first", WordWith("Creating", 6, "#uan"), "Creating"},
      // A slash between two words spells no word with an l.
      {"between words", WordWith("and/or", 3, "/l"), "and/or"},
      {"the l not among its readings", WordWith("all", 1, "/I1"), "a/l"},
      {"no word with any of its readings", WordWith("Creating", 6, "#ua"), "Creati#g"},
      {"no small letter after it", WordWith("a/L", 1, "/l"), "a/L"},
  };
  ListEngine e;
  ASSERT_NE(nullptr, e.g->wordList);
  std::vector<uint8_t> page((size_t)(160 / 8) * 24, 0);  // blank: the rule reads no ink
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableRegion region({{c.word}});
    PostProc_TouchingPairs(&region.region, page.data(), 160, 24, e.g);
    EXPECT_EQ(std::string(c.read) + " |", region.Text());
  }
}

// The l of a sloped face that the case rules made a capital I, or read L for its foot, among small
// letters: every such stem is an l when the word list knows the word so and no other word as read.
TEST(Eng20TouchingPairs, CapitalStemsAmongSmallLettersAreEls) {
  struct Case {
    const char* word;
    const char* read;
  } cases[] = {
      {"shaII", "shall"},          {"incIuding", "including"}, {"GeneraL", "General"},
      {"IegaI", "legal"},          {"aII.", "all."},           {"(originaI)", "(original)"},
      {"In", "In"},                {"Ill", "Ill"},             {"McLean", "McLean"},
      {"AIX", "AIX"},              {"LegaL", "Legal"},         {"\"IncompatibLe", "\"Incompatible"},
  };
  ListEngine e;
  ASSERT_NE(nullptr, e.g->wordList);
  std::vector<uint8_t> page((size_t)(160 / 8) * 24, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TableRegion region({{WordWith(c.word, -1, "")}});
    PostProc_TouchingPairs(&region.region, page.data(), 160, 24, e.g);
    EXPECT_EQ(std::string(c.read) + " |", region.Text());
  }
}

}  // namespace
