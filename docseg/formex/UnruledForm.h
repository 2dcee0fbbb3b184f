// Unruled-form structure: rows from the ink profile, gaps that line up across rows clustered into
// column lines, snapped to partial ruling, and one cell per pair of neighbouring column lines.
#ifndef DOCSEG_FORMEX_UNRULEDFORM_H
#define DOCSEG_FORMEX_UNRULEDFORM_H

#include "docseg.h"

namespace formex {

// ctx is an initialised work context; bits (rows of (w + 7) / 8 bytes) loses the ruling found.
// 1 with out a new form (freed by FreeFormStructure), 0 with out null. x is not used.
int GetFormStructure_NL(void* ctx, unsigned char* bits, int w, int h, int x, SForm*& out);

}  // namespace formex

#endif
