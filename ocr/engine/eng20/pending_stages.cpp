// Stages of the engine that are not written yet, in their final form as far as callers can tell: line
// finding finds no line, so every recognition call answers null; the test driver's helpers take the
// block as its own ink box. Each is replaced by its stage's file.
#include "eng20_engine.h"

_regioninfo* RecogImage(_regionstyle** styles, const uint8_t*, int16_t, int16_t, _recblock*, TGlobalData*) {
  if (styles) *styles = nullptr;
  return nullptr;
}

_regioninfo* RecogLine(const uint8_t*, int16_t, int16_t, _recblock*, TGlobalData*) { return nullptr; }

void PostProc_DelTmpInf(_regioninfo*) {}

void GetMinBox(uint8_t*, int16_t, int16_t, _engrect rect, _engrect& out) { out = rect; }

void ENG20_MoveImage(uint8_t*, int, int, _engrect, uint8_t*, int, int, _engrect) {}

