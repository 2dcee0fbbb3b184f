// The built-in English word list of the Western engine: a Debian word list filtered, sorted and laid
// out as a double-array trie with the engine's own builder, and written as a generated source.
#ifndef MKMODELS_WORD_LIST_BUILDER_H
#define MKMODELS_WORD_LIST_BUILDER_H

#include <stdint.h>

#include <string>
#include <vector>

namespace mkmodels {

struct WordListReport {
  std::string package;  // the Debian package and its version the words came from
  int words = 0;
  int states = 0;
  int finals = 0;  // states whose final flag is 1
  int leaves = 0;  // states with base -1
  double randomRate = 0;  // share of random letter strings the list accepts (RandomStringRate)
};

// The share of kRandomStrings random strings of 4 to 8 letters a-z (fixed seed) that the word list
// bound to dict accepts, exactly or through the stem: how readily the list takes a misread for a word.
const int kRandomStrings = 20000;
double RandomStringRate(void* dict);

// The words kept from a list: lower-case a-z words of 1 to maxLength letters (no possessives, proper
// names or accents), sorted bytewise and without repeats.
std::vector<std::string> KeepWords(const std::string& text, int maxLength);
// The trie image of the words; false when the builder fails.
bool BuildWordListImage(const std::vector<std::string>& words, std::vector<uint8_t>* image, WordListReport* report);
// The generated source holding the image and its report lines.
std::string WordListSource(const std::vector<uint8_t>& image, const WordListReport& report);

}  // namespace mkmodels

#endif
