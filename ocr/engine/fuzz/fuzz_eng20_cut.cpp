// Feeds the Western engine's cutting random segment blobs: side profiles, outline tracing from random
// or ink-given characteristic points, the extremum marks, a cut between two random outline points with
// its path and pieces, the rejection pass, and the whole preparation of a segment for cutting.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "fuzz_eng20_segments.h"
#include "segment_cut.h"

namespace {

// Gives null both when the record cannot be allocated and when its initialisation fails, so a
// caller needs one test per outline.
CContourPointArray* NewOutline(int n) {
  CContourPointArray* a = (CContourPointArray*)malloc(sizeof(CContourPointArray));
  if (a && !ContourPointArrayInit(a, n)) {
    free(a);
    a = nullptr;
  }
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int w = (data[0] & 63) + 1, h = (data[1] & 63) + 1;
  const uint8_t mode = data[2], upPick = data[3], loPick = data[4], third = data[5] & 1;
  const int wordBottom = data[6] & 127;
  const uint8_t pointSeed = data[7];
  data += 8;
  size -= 8;
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  CSegData* seg = (CSegData*)malloc(sizeof(CSegData));
  if (!g || !seg) {
    free(g);
    free(seg);
    return 0;
  }
  CSegDataInit(seg);
  g->wordBottom = wordBottom;
  g->thirdRoundMode = third;
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = (mode & 0x40) ? 5 * i : -2;
  // The left edge is shifted by 0 to 15 columns while the pixels still start at column 0, so box
  // and blob coordinates differ. The header bytes are already consumed, hence the test for an
  // empty rest.
  seg->box = tagENG20RECT{(int16_t)(size ? data[0] & 15 : 0), 0, 0, (int16_t)(h - 1)};
  seg->box.right = (int16_t)(seg->box.left + w - 1);
  seg->width = (int16_t)w;
  seg->pixels = (uint8_t*)calloc((size_t)(w * h), 1);
  if (!seg->pixels) {
    DeleteCSegData(seg);
    free(g);
    return 0;
  }
  // One input byte gives eight pixels, highest bit first, and the input repeats when it is shorter
  // than the blob: pixel 10 comes from byte 1 under mask 0x20. Mode bit 0x80 turns each inked
  // seventh pixel into 1, which is ink but not 255.
  for (int i = 0; i < w * h; ++i) {
    uint8_t b = size ? data[(i / 8) % size] : 0;
    if (b & (0x80 >> (i % 8))) seg->pixels[i] = (mode & 0x80) && (i % 7 == 0) ? 1 : 255;
  }
  seg->charSetCount = 1 + (mode & 1);
  if (mode & 2) {
    for (int k = 0; k < 8; ++k)
      seg->charPoint[k] = {(int16_t)((pointSeed * (k + 3)) % w), (int16_t)((pointSeed * (k + 5)) % h)};
  } else {
    // InkPoints fills only the even entries, so with two character sets the odd ones are copied
    // from their even neighbours.
    InkPoints(seg, w, h);
    if (seg->charSetCount == 2)
      for (int j = 0; j < 4; ++j) seg->charPoint[2 * j + 1] = seg->charPoint[2 * j];
  }

  if (GetLeftRightSide(seg)) {
    int cap = w * h < 7000 ? w * h : 7000;
    seg->upperContour = NewOutline(cap);
    seg->lowerContour = NewOutline(cap);
    seg->upperInner = NewOutline(cap);
    seg->lowerInner = NewOutline(cap);
    if (seg->upperContour && seg->lowerContour && seg->upperInner && seg->lowerInner && GetContour(seg)) {
      SearchExtremum(seg, g);
      // Both counts are divisors below, so an empty outline must not get there.
      if (seg->upperContour->count > 0 && seg->lowerContour->count > 0) {
        CSplitLine* line = (CSplitLine*)malloc(sizeof(CSplitLine));
        if (line) {
          memset(line, 0, sizeof(*line));
          if (CSplitLineInit(line, h)) {
            line->upperIndex = (int16_t)(upPick % seg->upperContour->count);
            line->lowerIndex = (int16_t)(loPick % seg->lowerContour->count);
            line->flags = (mode & 4) ? 0x8000 : 0;
            int ok = SearchSplitPath(seg, *line, 1, g, (mode >> 3) & 1);
            ENG20Array* lines = ok ? (ENG20Array*)malloc(sizeof(ENG20Array)) : nullptr;
            if (lines && !ArrayInit(lines, 50, 50)) {
              free(lines);
              lines = nullptr;
            }
            seg->splitLines = lines;
            if (lines && ArrayAdd(lines, line) >= 0) {
              // The array now holds the line. Clearing the pointer keeps the DeleteCSplitLine call
              // below from releasing it a second time.
              line = nullptr;
              CombineLittleSplitLine(seg);
              // With a single cut line, index -1 stands for the left edge and 1 for the right
              // edge, so these two calls build the pieces on either side of the cut.
              DeleteCSegData(SplitToChar(seg, nullptr, -1, 0, g, 0));
              DeleteCSegData(SplitToChar(seg, nullptr, 0, 1, g, 0));
              Is_a(seg);
            }
            DeleteCSplitLine(line);
          } else {
            free(line);
          }
        }
      }
    }
  }
  // Runs whether or not the steps above got through, on the segment as they left it.
  GetSplitPoint(seg, 0, 1, g);
  DeleteCSegData(seg);
  free(g);
  return 0;
}
