// Word-pair index and lists of the MP50 model from the committed two-character words.
#include "word_pairs.h"

#include <set>

namespace mkmodels {

// Where several classes share a character the first one wins, since emplace leaves an existing
// entry alone. The class number c indexes classes and both code arrays alike, so all three must
// keep the same class order.
std::map<uint32_t, uint16_t> CharacterAddresses(const std::vector<ClassEntry>& classes, const CodeTables& tables,
                                                const std::map<uint32_t, uint32_t>& toSimplified) {
  std::map<uint32_t, uint16_t> addresses;
  for (int c = 0; c < kAsciiFirst && c < (int)tables.gbkAddress.size(); ++c) {
    uint32_t ch = classes[c].unicode;
    // A traditional class answers for its simplified form when its address code is that form's.
    if (tables.gbkAddress[c] != tables.ftGbk[c]) {
      const auto it = toSimplified.find(ch);
      if (it != toSimplified.end()) ch = it->second;
    }
    const uint16_t a = AddressOf(tables.gbkAddress[c]);
    // Address 0 is shut out because CheckWordPairs demands that its index entry stay empty, and an
    // address from kWordPairEntries up would fall outside the index.
    if ((tables.gbkAddress[c] & 0xFF) >= 0x81 && a > 0 && a < kWordPairEntries) addresses.emplace(ch, a);
  }
  return addresses;
}

// Collects the followers in ordered sets first, then lays them out. Words with the address pairs
// 5-9, 5-3 and 7-2 give lists 3, 9, 0xFFFF, 2, 0xFFFF, with index[5] = 0 and index[7] = 3, and
// spend five entries.
WordPairs BuildWordPairs(const std::map<uint32_t, uint16_t>& addresses, const std::vector<WordCount>& words) {
  std::map<uint16_t, std::set<uint16_t>> followers;
  int room = kWordPairEntries;
  for (const WordCount& w : words) {
    if (room == 0) break;
    const auto a = addresses.find(w.first), b = addresses.find(w.second);
    if (a == addresses.end() || b == addresses.end()) continue;
    const auto list = followers.find(a->second);
    const int cost = list == followers.end() ? 2 : 1;
    // A new list pays for its follower and its end mark. With one entry left a new first character
    // is passed over, but the scan goes on, as a later word may still extend an existing list. A
    // repeated pair costs nothing.
    if (cost > room || (list != followers.end() && list->second.count(b->second))) continue;
    followers[a->second].insert(b->second);
    room -= cost;
  }
  WordPairs out;
  out.index.assign(kWordPairEntries, 0xFFFF);
  out.lists.reserve(kWordPairEntries);
  for (const auto& [first, next] : followers) {
    // A start is below 32256, so it fits 16 bits and cannot be taken for the 0xFFFF of an empty
    // entry.
    out.index[first] = (uint16_t)out.lists.size();
    out.lists.insert(out.lists.end(), next.begin(), next.end());
    out.lists.push_back(0xFFFF);
    out.words += (int)next.size();
    ++out.firsts;
  }
  // This only pads: the room count has kept the lists within kWordPairEntries.
  out.lists.resize(kWordPairEntries, 0xFFFF);
  return out;
}

std::vector<uint8_t> WordPairBytes(const WordPairs& pairs) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kWordPairBytes);
  for (const std::vector<uint16_t>* v : {&pairs.index, &pairs.lists})
    for (uint16_t x : *v) {
      // Shifting fixes the byte order whatever the host; 0x1234 goes out as 34 12.
      bytes.push_back((uint8_t)x);
      bytes.push_back((uint8_t)(x >> 8));
    }
  return bytes;
}

std::vector<std::string> CheckWordPairs(const WordPairs& p) {
  std::vector<std::string> failures;
  // Returns at once, since the walk below indexes both arrays up to kWordPairEntries.
  if (p.index.size() != (size_t)kWordPairEntries || p.lists.size() != (size_t)kWordPairEntries) {
    failures.push_back("the index and the lists must hold 32256 entries each");
    return failures;
  }
  if (p.index[0] != 0xFFFF) failures.push_back("address 0 has a list");
  int words = 0, firsts = 0;
  for (int a = 0; a < kWordPairEntries; ++a) {
    const uint16_t start = p.index[a];
    if (start == 0xFFFF) continue;
    ++firsts;
    int k = start;
    for (; k < kWordPairEntries && p.lists[k] != 0xFFFF; ++k) {
      if (p.lists[k] == 0 || p.lists[k] >= 0x8000)
        failures.push_back("list of " + std::to_string(a) + " holds a bad address");
      ++words;
    }
    // k == start also catches a start past the end, where the walk never begins.
    if (k == kWordPairEntries || k == start)
      failures.push_back("list of " + std::to_string(a) + " is empty or unended");
  }
  if (words != p.words || firsts != p.firsts) failures.push_back("the counts do not match the lists");
  return failures;
}

bool BuildWordPairSection(const std::string& dataDir, std::vector<uint8_t>* bytes, WordPairs* pairs,
                          std::string* error) {
  std::vector<ClassEntry> classes;
  std::map<uint32_t, uint32_t> toSimplified;
  CodeTables tables;
  std::vector<WordCount> words;
  // The code tables are built from the classes and the simplified forms, so those two steps come
  // first.
  if (!BuildClassList(dataDir, &classes, error) ||
      !ReadTraditionalToSimplified(dataDir + "/t2s_chars.tsv", &toSimplified, error) ||
      !BuildCodeTables(classes, toSimplified, &tables, error) ||
      !ReadTwoCharWords(dataDir + "/two_char_words.tsv", &words, error))
    return false;
  *pairs = BuildWordPairs(CharacterAddresses(classes, tables, toSimplified), words);
  const std::vector<std::string> failures = CheckWordPairs(*pairs);
  if (!failures.empty()) {
    *error = "word pairs: " + failures[0];
    // By now *pairs is filled, while *bytes is still untouched.
    return false;
  }
  *bytes = WordPairBytes(*pairs);
  return true;
}

}  // namespace mkmodels
