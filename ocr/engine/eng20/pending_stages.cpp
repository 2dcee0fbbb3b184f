// Stages of the engine that are not written yet, in their final form as far as callers can tell: the
// page and line drivers read nothing, so every recognition call answers null, and the candidate
// clean-up changes nothing. Each is replaced by its stage's file.
#include "eng20_engine.h"

_regioninfo* RecogImage(_regionstyle** styles, uint8_t*, int16_t, int16_t, _recblock*, TGlobalData*) {
  if (styles) *styles = nullptr;
  return nullptr;
}

_regioninfo* RecogLine(const uint8_t*, int16_t, int16_t, _recblock*, TGlobalData*) { return nullptr; }

void PostProc_DelTmpInf(_regioninfo*) {}

// Candidate clean-up of post-processing: leaves the words and the counters alone for now.
void PostProc_CandiInChar(_lineinfo*, int*, int*) {}
