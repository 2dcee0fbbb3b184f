// The word-pair section of the MP50 model: for each character address the list of addresses of the
// characters that may follow it in a two-character word, from the committed word list.
#ifndef MKMODELS_WORD_PAIRS_H
#define MKMODELS_WORD_PAIRS_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "class_list.h"
#include "code_tables.h"
#include "text_data.h"

namespace mkmodels {

enum {
  kWordPairEntries = 32256,  // u16 entries of the index and of the lists alike
  kWordPairBytes = 2 * 2 * kWordPairEntries,
};

struct WordPairs {
  std::vector<uint16_t> index;  // by address: start of its list, 0xFFFF for none
  std::vector<uint16_t> lists;  // followers, each list ended by 0xFFFF, the rest 0xFFFF
  int words = 0;                // pairs kept
  int firsts = 0;               // characters with a list
};

// The address of every character that a Chinese class answers for in the word-pair step (the
// simplified form for a traditional class), from the tables' address codes.
std::map<uint32_t, uint16_t> CharacterAddresses(const std::vector<ClassEntry>& classes, const CodeTables& tables,
                                                const std::map<uint32_t, uint32_t>& toSimplified);

// Keeps the words, most frequent first, whose two characters have addresses, as long as the lists
// have room (a new first character takes two entries, a further follower one). Lists are ordered by
// address, and so are the followers within a list.
WordPairs BuildWordPairs(const std::map<uint32_t, uint16_t>& addresses, const std::vector<WordCount>& words);

// The section as the model stores it: the index, then the lists, little-endian u16.
std::vector<uint8_t> WordPairBytes(const WordPairs& pairs);

// Checks the section's shape: every list lies inside the lists, ends with 0xFFFF and holds valid
// addresses; the failures.
std::vector<std::string> CheckWordPairs(const WordPairs& pairs);

// The whole section from the data folder (classes, code tables, words), as the model stores it;
// false with a message when a step fails or a check does not hold.
bool BuildWordPairSection(const std::string& dataDir, std::vector<uint8_t>* bytes, WordPairs* pairs,
                          std::string* error);

}  // namespace mkmodels

#endif
