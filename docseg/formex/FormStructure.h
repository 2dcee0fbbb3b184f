// Entry points of the form-structure extractor (the exports GetFormStructure and FreeFormStructure
// are declared in docseg.h).
#ifndef DOCSEG_FORMEX_FORMSTRUCTURE_H
#define DOCSEG_FORMEX_FORMSTRUCTURE_H

#include <stddef.h>

#include "docseg.h"

namespace formex {

// The ruled path alone within rect (inclusive, inside the image); 0 with form null otherwise.
int GetSpecifiedFormStructure(unsigned char* bits, int w, int h, int x, tagRECT* rect,
                              SForm*& form);
int GetFormStructureImpl(unsigned char* bits, int w, int h, int x, SForm** form);

// Failure drill kept beside the entry points; nothing calls them.
extern int gress, nRound, nRound1;
void* Mymalloc(size_t size);
int GetFormStructure1(unsigned char* bits, int w, int h, int x, SForm** form);

}  // namespace formex

#endif
