// Fixtures of the engine's tests: small marked template databases, hand-laid trie images, an engine
// record made over them, and word images drawn in code.
#ifndef ENG20_FIXTURES_H
#define ENG20_FIXTURES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "eng20_engine.h"

// A database image in the engine's layout: name, n templates (byte t of template i is the mark
// 16 * code + i), their codes and attributes, m cluster slots, k narrow indexes. With `fillerClusters`,
// the cluster slots past the first are filled with 0xCC bytes, so their ends read as negative numbers.
struct DatabaseSpec {
  std::string name;
  int code = 101;
  int templates = 3;
  int clusters = 2;
  int narrow = 1;
  bool fillerClusters = false;
  int nameLength = -1;  // stored name length; -1 = the name's own length
};
std::vector<uint8_t> MakeDatabase(const DatabaseSpec& spec);

// A table of thirteen fixture databases with the right names; entries can be replaced.
struct FixtureDatabases {
  std::vector<uint8_t> images[ENG20_LANG_COUNT];
  ENG20Database table[ENG20_LANG_COUNT];
  FixtureDatabases();
  void Replace(int code, std::vector<uint8_t> image);
  const ENG20Database* Table();
};

// A trie image laid out from a word list (small letters only), in the format the engine reads.
std::vector<uint8_t> LayTrie(const std::vector<std::string>& words);

// A packed 1-bit image (rows of (width + 7) / 8 bytes, MSB first, 1 = ink).
struct BitImage {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
  BitImage(int w, int h) : width(w), height(h), bits((size_t)(w + 7) / 8 * h, 0) {}
  int RowBytes() const { return (width + 7) / 8; }
  void Set(int x, int y) { bits[(size_t)y * RowBytes() + x / 8] |= (uint8_t)(0x80 >> (x % 8)); }
  bool Get(int x, int y) const { return bits[(size_t)y * RowBytes() + x / 8] & (0x80 >> (x % 8)); }
  void Fill(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y);
  }
};

// An engine record over fixture databases and a trie, released on destruction.
struct FixtureEngine {
  TGlobalData* g = nullptr;
  int rc = 0;
  FixtureEngine(ENG20LangList request, FixtureDatabases& dbs, const std::vector<uint8_t>& trie);
  ~FixtureEngine() { Eng20Release(g); }
};

// Stores a classifier answer in the record's result cache under the key the candidate check looks a
// glyph up with: its place, converted size and ink pixel count.
struct CachedCandidate {
  int code;
  int dist;
  int attr;
};
void PutCachedAnswer(TGlobalData* g, int x, int y, int height, int width, int ink,
                     const std::vector<CachedCandidate>& candidates);

#endif
