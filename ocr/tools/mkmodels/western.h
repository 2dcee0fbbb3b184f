// The Western engine's trained tables: the feature transform matrix and the thirteen template
// databases, learned from glyphs of Debian fonts through the engine's own feature code.
#ifndef MKMODELS_WESTERN_H
#define MKMODELS_WESTERN_H

#include <stdint.h>

namespace mkmodels {

// The character a class of a database is rendered from: code page 1252 (0x81 yen, 0x8D numero), the
// ligatures at 20..24 and the tone letters of Pinyin (database 112); 0 for a code without one.
uint32_t WesternUnicode(int database, int code);

// mkmodels western <repository root> [threads [trial]]: writes ocr/engine/eng20/trained_tables.cpp and
// ocr/tools/mkmodels/western_report.txt; a trial (one of western.cpp's kTrials, as book-italics) builds a
// trial set of faces beside the training faces (not the committed tables). 0 on success.
int RunWestern(const char* root, int threads, const char* trial = nullptr);

// Whether name is one of the builder's trial sets.
bool IsWesternTrial(const char* name);

}  // namespace mkmodels

#endif
