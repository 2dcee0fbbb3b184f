// Feeds the third round's re-cut random segment blobs: the outline chain, its corner points by chain
// direction and by chord deviation, the extremum walk over the polygon, and the whole search of one
// piece with the clean-up of its cut lines, under random reference lines and region styles.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "fuzz_eng20_segments.h"
#include "segment_cut.h"
#include "third_round.h"

namespace {

// The polygon is a closed chain of fixed points whose vectors lead to their successors.
void CheckPolygon(edgeptstruct* poly, int points) {
  edgeptstruct* p = poly;
  for (int k = 0; k <= points; ++k) {
    if (!(p->flags & kEdgeFixed) || p->next->prev != p || p->x + p->dx != p->next->x || p->y + p->dy != p->next->y)
      abort();
    p = p->next;
    if (p == poly) return;
  }
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int w = (data[0] & 127) + 1, h = (data[1] & 63) + 1;
  const uint8_t mode = data[2], style = data[3];
  const int mean = data[4] & 63, xh = data[5] & 63, wordBottom = data[6] & 127;
  const int scale = 1 + (data[7] & 1);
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
  g->thirdRoundMode = 1;
  g->regionStyleFlags = (style & 0x80) ? -2 : (style & 7);
  g->lineMetrics[0] = (mode & 1) ? mean - xh / 2 : -2;
  g->lineMetrics[1] = (mode & 2) ? mean : -2;
  g->lineMetrics[2] = (mode & 4) ? mean + xh : -2;
  g->lineMetrics[3] = (mode & 8) ? mean + xh + xh / 3 : -2;
  seg->box = tagENG20RECT{(int16_t)(size ? data[0] & 15 : 0), 0, 0, (int16_t)(h - 1)};
  seg->box.right = (int16_t)(seg->box.left + w - 1);
  seg->width = (int16_t)w;
  seg->pixels = (uint8_t*)calloc((size_t)(w * h), 1);
  if (!seg->pixels) {
    DeleteCSegData(seg);
    free(g);
    return 0;
  }
  seg->ownsPixels = 1;
  for (int i = 0; i < w * h; ++i) {
    const uint8_t b = size ? data[(i / 8) % size] : 0;
    if (b & (0x80 >> (i % 8))) seg->pixels[i] = 255;
  }
  InkPoints(seg, w, h);
  seg->charSetCount = 1;
  if (mode & 0x10) {
    // The outline chain and its polygon on their own.
    if (GetLeftRightSide(seg) && NewCutWork(seg) && GetContour(seg)) {
      const int points = seg->lowerContour->count + seg->upperContour->count + 2;
      edgeptstruct* block = nullptr;
      edgeptstruct* poly = GetPolyOutline(seg, &block, g);
      if (poly) {
        CheckPolygon(poly, points);
        VLINE* table = (VLINE*)calloc((size_t)w, sizeof(VLINE));
        if (table) SearchPolyExtremum(poly, seg, table, g);
        free(table);
      }
      free(block);
    }
  } else {
    WordRec3_GetSplitPoint(seg, h, (mode & 0x20) ? 0 : 1, scale, g);
  }
  DeleteCSegData(seg);
  free(g);
  return 0;
}
