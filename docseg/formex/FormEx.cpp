// Preparation and release of the form extractor's work context.
#include "FormEx.h"

#include "alloc.h"

namespace formex {

// Readies the work context of a form extraction and releases its row buffers. The owner must set
// rowSize first; initial leaves the table lines and their positions alone, so these rely on the
// context being created zeroed.
int initial(void* ctx) {
  FormexWork* w = (FormexWork*)ctx;
  w->hSolid = w->vSolid = w->hThin = w->vThin = w->hPending = w->vPending = nullptr;
  w->gridH = w->gridV = nullptr;
  w->nHLines = w->nVLines = w->nHPos = w->nVPos = 0;
  w->cosv = 65536;
  w->sinv = 0;
  w->cx = w->cy = 0;
  w->outOfMemory = 0;
  // All pointers are cleared before allocating, so end_process can run after a partial failure.
  for (int i = 0; i < kWorkRows; ++i) w->workRows[i] = nullptr;
  for (int i = 0; i < kWorkRows; ++i) {
    w->workRows[i] = (unsigned char*)docseg_calloc(1, w->rowSize > 0 ? w->rowSize : 1);
    if (!w->workRows[i]) {
      Warn(4);
      return 0;
    }
  }
  return 1;
}

void end_process(void* ctx) {
  FormexWork* w = (FormexWork*)ctx;
  for (int i = 0; i < kWorkRows; ++i) {
    docseg_free(w->workRows[i]);
    w->workRows[i] = nullptr;
  }
}

void out_of_memory(FormexWork* w) {
  w->outOfMemory = 1;
  Warn(4);
}

}  // namespace formex
