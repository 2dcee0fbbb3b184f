// The built-in English word list: the words kept from Debian's list, every kept word found in the
// committed image, a missing plural found through its stem, and the random-string rate of its report.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "word_list_builder.h"
#include "trie_build.h"

namespace {

std::string ReadAll(const char* path) {
  std::string text;
  FILE* f = fopen(path, "rb");
  if (!f) return text;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
  fclose(f);
  return text;
}

TEST(WordListBuilder, KeepsPlainLowerCaseWords) {
  const std::string list =
      "zoo\nApple\napple's\nab\r\ncafé\nx-ray\n" + std::string(21, 'q') + "\n" + std::string(20, 'p') + "\nab\n\na\n";
  const std::vector<std::string> expected = {"a", "ab", std::string(20, 'p'), "zoo"};
  EXPECT_EQ(expected, mkmodels::KeepWords(list, 20));
  EXPECT_EQ((std::vector<std::string>{"a", "ab", "zoo"}), mkmodels::KeepWords(list, 3));
}

TEST(WordListBuilder, TheCommittedListHoldsEveryKeptWord) {
  const std::string source = ReadAll(MKMODELS_WORD_LIST_SOURCE);
  ASSERT_FALSE(source.empty());
  int words = 0;
  double rate = 0;
  ASSERT_NE(std::string::npos, source.find("//   words: ")) << "no report line";
  sscanf(source.c_str() + source.find("//   words: "), "//   words: %d", &words);
  sscanf(source.c_str() + source.find("accepted: "), "accepted: %lf", &rate);
  // The committed list is built from wamerican; the report line names the package and the length cut.
  const size_t at = source.find("//   source: ") + 13;
  const std::string package = source.substr(at, source.find(' ', at) - at);
  const char* path = package == "wamerican-small"   ? "/usr/share/dict/american-english-small"
                     : package == "wamerican-large" ? "/usr/share/dict/american-english-large"
                                                    : "/usr/share/dict/american-english";
  int maxLength = 20;
  const size_t cut = source.find("words of at most ");
  if (cut != std::string::npos) maxLength = atoi(source.c_str() + cut + 17);
  const std::vector<std::string> kept = mkmodels::KeepWords(ReadAll(path), maxLength);
  ASSERT_EQ(words, (int)kept.size());
  void* list = nullptr;
  ASSERT_EQ(0, LoadENGDict(&list));
  int missing = 0;
  for (const std::string& w : kept)
    if (IsWordTrieCreator((TrieDictCreator*)list, w.data(), (int)w.size()) != 1) ++missing;
  EXPECT_EQ(0, missing);
  // A plural the list lacks is found through its stem; the same string without a stem is not.
  const struct {
    const char* text;
    int exact, found;
  } cases[] = {{"walking", 1, 1}, {"Walking", 1, 1}, {"w4lking", -1, -1}, {"xqzt", -1, -1}};
  for (auto& c : cases) {
    std::string w = c.text;
    EXPECT_EQ(c.exact, IsWordTrieCreator((TrieDictCreator*)list, w.data(), (int)w.size())) << c.text;
    EXPECT_EQ(c.found, FindWordENGDict(list, &w[0], (int)w.size())) << c.text;
  }
  int plurals = 0;
  for (const std::string& w : kept) {
    std::string plural = w + "s";
    if (w.size() >= 4 && IsWordTrieCreator((TrieDictCreator*)list, plural.data(), (int)plural.size()) != 1 &&
        FindWordENGDict(list, &plural[0], (int)plural.size()) == 1)
      ++plurals;
  }
  EXPECT_GT(plurals, 100);
  EXPECT_NEAR(rate, 100.0 * mkmodels::RandomStringRate(list), 0.005);
  ReleaseENGDict(&list);
}

}  // namespace
