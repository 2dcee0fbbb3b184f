// The class list of the built-in Chinese models: which character each class index stands for, from
// the code tables of GB 2312 and Big5 (through iconv) and the committed character frequencies, with
// the anchors the recogniser relies on.
#ifndef MKMODELS_CLASS_LIST_H
#define MKMODELS_CLASS_LIST_H

#include <stdint.h>

#include <string>
#include <vector>

namespace mkmodels {

enum {
  kClassCount = 9828,
  kLevel1First = 0,
  kLevel2First = 3755,
  kBig5First = 6722,
  kFurtherFirst = 8795,
  kAsciiFirst = 9578,
  kSymbolFirst = 9672,
};

// One class: its Unicode character and its codes, lead byte in the low byte as the engine's tables
// store them (0 when the character has none).
struct ClassEntry {
  uint32_t unicode = 0;
  uint16_t gbk = 0;
  uint16_t big5 = 0;
};

// Builds all 9,828 classes: GB 2312 level 1 in code order; level 2 in code order without the stroke
// and radical glyphs; the Big5 level-1 characters outside GB 2312 in Big5 order; the 783 most
// frequent further characters with a GBK code (data/char_frequency.tsv in dataDir: simplified and
// traditional counts added, ties by code point); ASCII '!'..'~' with the ideographic comma at the
// place of '`'; then the symbol anchors and, in the remaining places, GB 2312 rows 1 and 2 in code
// order (numbers above ten of row 2's numbered series last). False with a message when iconv lacks
// a code page, the data cannot be read or a count does not come out as the class ranges need.
bool BuildClassList(const std::string& dataDir, std::vector<ClassEntry>* classes, std::string* error);

// Level-2 glyphs that are only strokes or radical forms, left out of the classes.
extern const char32_t kLevel2Components[];

// Checks every class index that the recogniser names against its character; the failures.
std::vector<std::string> CheckAnchors(const std::vector<ClassEntry>& classes);

}  // namespace mkmodels

#endif
