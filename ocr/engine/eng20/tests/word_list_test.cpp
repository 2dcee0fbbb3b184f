// Lookups in a trie image: the hand-laid three-term trie, and a few words with exact, capital-folded,
// longest-beginning and stemmed lookups.
#include <gtest/gtest.h>
#include <string.h>

#include "eng20_fixtures.h"

namespace {

void PutI32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

// The terms "a", "ab" and "b": a root with two transitions, a final state for "a" with one
// transition, and two leaves.
std::vector<uint8_t> ThreeTermTrie() {
  std::vector<uint8_t> t;
  for (int c = 0; c < 256; ++c) PutI32(t, c == 'a' ? 0 : c == 'b' ? 1 : -1);
  struct {
    int base, check, final;
  } states[] = {
      {1, -1, 255},  // 0: root, base 1: 'a' -> 1, 'b' -> 2
      {2, 0, 1},     // 1: "a", a word, base 2: 'b' -> 3
      {-1, 0, 1},    // 2: "b", a leaf
      {-1, 1, 1},    // 3: "ab", a leaf
  };
  PutI32(t, 4);
  for (auto& s : states) {
    PutI32(t, s.base);
    PutI32(t, s.check);
    t.push_back((uint8_t)s.final);
    t.insert(t.end(), 3, 0);
  }
  return t;
}

struct Trie {
  void* dict = nullptr;
  std::vector<uint8_t> image;
  explicit Trie(std::vector<uint8_t> i) : image(std::move(i)) { EXPECT_EQ(0, LoadENGDictFrom(&dict, image.data(), image.size())); }
  ~Trie() { ReleaseENGDict(&dict); }
  int Find(std::string w) { return FindWordENGDict(dict, &w[0], (int)w.size()); }
  int Exact(const std::string& w) { return IsWordTrieCreator((TrieDictCreator*)dict, w.data(), (int)w.size()); }
  int Longest(std::string w) { return GetMostSuitWordENGDict(dict, &w[0], (int)w.size()); }
};

TEST(Eng20WordList, ThreeTermTrie) {
  Trie t(ThreeTermTrie());
  const struct {
    const char* text;
    int exact;
  } cases[] = {{"a", 1}, {"ab", 1}, {"b", 1}, {"ba", -1}, {"", -1}, {"abb", -1}, {"c", -1}, {"A", 1}, {"aB", 1}};
  for (auto& c : cases) EXPECT_EQ(c.exact, t.Exact(c.text)) << c.text;
  TrieItem* item = nullptr;
  ASSERT_EQ(1, IsWordTrieCreator((TrieDictCreator*)t.dict, "a", 1, &item));
  EXPECT_EQ(2, item->base);
  EXPECT_EQ(1, item->final);
  EXPECT_EQ(4, ((TrieDictCreator*)t.dict)->stateCount);
}

TEST(Eng20WordList, LookupsOverAFewWords) {
  Trie t(LayTrie({"word", "connect", "run", "happy", "e", "play", "ion"}));
  const struct {
    const char* text;
    int find, longest;
  } cases[] = {
      {"word", 1, 4},          // exact
      {"Word", 1, 4},          // a capital folds onto the small letter
      {"WORD", 1, 4},
      {"w0rd", -1, -1},        // a digit folds onto a code without an alphabet entry
      {"wordplay", -1, 4},     // the longest beginning that is a word
      {"playword", -1, 4},
      {"connected", 1, 7},     // found through its stem
      {"connecting", 1, 7},
      {"runs", 1, 3},
      {"happiness", -1, -1},   // its stem "happi" is not "happy"
      {"es", -1, 1},           // two letters are never stemmed ("e" would be found)
      {"", -1, -1},            // the empty text is no word
      {"wo\xB0\xA1rd", 1, 6},  // a double-byte character is stepped over
      {"xyz", -1, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.find, t.Find(c.text));
    EXPECT_EQ(c.longest, t.Longest(c.text));
  }
  EXPECT_EQ(1, t.Find("ion"));  // three letters: exact
  EXPECT_EQ(1, t.Find("ions"));
}

TEST(Eng20WordList, FoldingOfCharacters) {
  const struct {
    const char* text;
    int len, code, advance;
  } cases[] = {
      {"a", 1, 'a', 1},   {"A", 1, 'a', 1},     {"0", 1, '0' + 32, 1}, {"~", 1, '~', 1},
      {"\xB0\xA1", 2, 257, 2}, {"\xB1\x41", 2, 94 + ((0x41 + 96) % 256) + 256, 2}, {"\xA5\x41", 2, -1, 2},
      {"\x90\x41", 2, 0, 2}, {"\xC8", 1, 0xC8, 1}, {"\xC8\x00", 2, 0xC8, 1},
  };
  for (auto& c : cases) {
    int pos = 0;
    EXPECT_EQ(c.code, InCode(c.text, c.len, &pos)) << c.text;
    EXPECT_EQ(c.advance, pos) << c.text;
  }
}

TEST(Eng20WordList, NullAndBadImages) {
  char word[] = "word";
  EXPECT_EQ(-1, FindWordENGDict(nullptr, word, 4));
  EXPECT_EQ(-1, GetMostSuitWordENGDict(nullptr, word, 4));
  EXPECT_EQ(-1, IsWordTrieCreator(nullptr, word, 4));
  EXPECT_EQ(-1, GetMostSuitWordTrieCreator(nullptr, word, 4));
  EXPECT_EQ(-1, InitTrieDictCreator(nullptr));
  EXPECT_EQ(-1, DeleteTrieDictCreator(nullptr));
  std::vector<uint8_t> image = LayTrie({"word"});
  // Too short for its states, or without its state count: refused, and the held list stays.
  void* dict = nullptr;
  ASSERT_EQ(0, LoadENGDictFrom(&dict, image.data(), image.size()));
  EXPECT_EQ(-1, LoadENGDictFrom(&dict, image.data(), image.size() - 1));
  EXPECT_EQ(-1, LoadENGDictFrom(&dict, image.data(), 1024));
  EXPECT_EQ(1, FindWordENGDict(dict, word, 4));
  // Loading again frees the list held before (no leak).
  ASSERT_EQ(0, LoadENGDictFrom(&dict, image.data(), image.size()));
  EXPECT_EQ(0, ReleaseENGDict(&dict));
}

}  // namespace
