// The Western engine's trained tables: the feature transform matrix and the thirteen template
// databases, learned from glyphs of Debian fonts through the engine's own feature code.
#ifndef MKMODELS_WESTERN_H
#define MKMODELS_WESTERN_H

namespace mkmodels {

// mkmodels western <repository root> [threads]: writes ocr/engine/eng20/trained_tables.cpp and
// ocr/tools/mkmodels/western_report.txt. 0 on success.
int RunWestern(const char* root, int threads);

}  // namespace mkmodels

#endif
