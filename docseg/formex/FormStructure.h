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

// Allocation drill kept beside the entry points; nothing calls them. A drill counts the calls of
// Mymalloc and fails the one whose count equals failAt or failAt1 (the library holds no state of
// its own for it). GetFormStructure1 runs the extraction 6128 times, each under a drill of two
// failure counts drawn below 6128, freeing every result; the caller's form is left null, and the
// result is 0. The extraction's own allocations never go through Mymalloc.
struct MallocDrill {
  int calls;
  int failAt;
  int failAt1;
};
void* Mymalloc(MallocDrill& drill, size_t size);
int GetFormStructure1(unsigned char* bits, int w, int h, int x, SForm** form);

}  // namespace formex

#endif
