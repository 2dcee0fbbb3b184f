// The class list of the built-in Chinese models: which character each class index stands for, from
// the code tables of GB 2312 and Big5 (through iconv), with the anchors the recogniser relies on.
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

// One class: its Unicode character (0 while the range is not built yet) and its codes, lead byte
// in the low byte as the engine's tables store them (0 when the character has none).
struct ClassEntry {
  uint32_t unicode = 0;
  uint16_t gbk = 0;
  uint16_t big5 = 0;
};

// Builds the ranges that follow from the code tables alone: GB 2312 level 1 in code order, level 2
// in code order without the stroke and radical glyphs, the Big5 level-1 characters outside GB 2312
// in Big5 order, and ASCII '!'..'~'. The frequency-chosen characters (8795..9577) and the symbols
// from GB 2312 rows 1 and 2 (9672..9827) stay 0. False with a message when iconv lacks a code page
// or a count does not come out as the class ranges need.
bool BuildClassList(std::vector<ClassEntry>* classes, std::string* error);

// Level-2 glyphs that are only strokes or radical forms, left out of the classes.
extern const char32_t kLevel2Components[];

// Checks every class index that the recogniser names against its character; the failures.
std::vector<std::string> CheckAnchors(const std::vector<ClassEntry>& classes);

}  // namespace mkmodels

#endif
