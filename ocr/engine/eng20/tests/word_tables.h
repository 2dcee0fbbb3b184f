// Words of the rule tests, built from tables of characters (code, candidates, distances, box, flags),
// and an engine record holding only the character class tables.
#ifndef ENG20_WORD_TABLES_H
#define ENG20_WORD_TABLES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "eng20_engine.h"

// One character: the best code first in `codes` (code-page 1252 bytes), one distance per code (missing
// distances repeat the last one, none = 50), the box and the flags.
struct CharRow {
  std::string codes;
  std::vector<int> dists;
  int left, top, right, bottom;
  uint32_t flags = 0;
};

// A word that owns its characters.
struct TableWord {
  _wordinfo word{};
  explicit TableWord(const std::vector<CharRow>& rows);
  ~TableWord();
  TableWord(const TableWord&) = delete;
  TableWord& operator=(const TableWord&) = delete;
  _charinfo* At(int i);
  std::string Codes();  // first codes, in order
};

// One region of lines, each line a list of table words, linked as the engine links them.
struct TableRegion {
  std::vector<std::vector<TableWord*>> words;
  std::vector<_lineinfo> lines;
  _regioninfo region{};
  explicit TableRegion(const std::vector<std::vector<std::vector<CharRow>>>& text);
  ~TableRegion();
  TableRegion(const TableRegion&) = delete;
  TableRegion& operator=(const TableRegion&) = delete;
  std::string Text();  // words by first codes, each followed by a space, each line by '|'
};

// The same text as a region list of malloc'd records, for passes that free what they delete; the
// caller frees it with DeleteRgn. Word and line boxes cover their characters; the region box starts
// at column regionLeft.
_regioninfo* NewRegion(const std::vector<std::vector<std::vector<CharRow>>>& text, int regionLeft = 0);
// Words by first codes, each followed by a space, each line by '|', regions one after another.
std::string RegionText(const _regioninfo* regions);

// An engine record with the class tables filled and nothing else loaded.
struct TableEngine {
  TGlobalData* g;
  TableEngine();
  ~TableEngine();
  TableEngine(const TableEngine&) = delete;
  TableEngine& operator=(const TableEngine&) = delete;
};

#endif
