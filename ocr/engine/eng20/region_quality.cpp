// The quality of the recognised regions from their style counts, and the cleaned page image those counts
// ask for: a smoothed page thresholded by how often letters were cut, touched or read weakly.
#include <stdlib.h>
#include <string.h>

#include "line_finding.h"
#include "second_round.h"

namespace {

// 100 x weak tall results over all results of the codes that are not marks; 0 without results.
int16_t Quality(const _regionstyle* st, TGlobalData* g) {
  long code = 0, weak = 0;
  for (int c = 0; c < 256; ++c)
    if (g->markLevel[c] == 0) code += st->codeCount[c], weak += st->weakTallCount[c];
  return (int16_t)(code ? 100 * weak / code : 0);
}

}  // namespace

int CheckRgnQuality(unsigned char** out, _regioninfo* regions, _regionstyle* styles, unsigned char* image, short width,
                    short height, TGlobalData* g) {
  if (out) *out = nullptr;
  if (!out || !g || !image || width < 1 || height < 1) return 1;
  uint32_t cut[256] = {0}, touch[256] = {0}, code[256] = {0}, weak[256] = {0};
  for (_regionstyle* st = styles; st; st = st->next) {
    st->quality = Quality(st, g);
    for (int c = 0; c < 256; ++c) {
      cut[c] += st->cutCount[c];
      touch[c] += st->touchCount[c];
      code[c] += st->codeCount[c];
      weak[c] += st->weakTallCount[c];
    }
  }
  (void)regions;
  // The summed tables may exceed 16 bits; they are counted here in full.
  long codeSum = 0, weakSum = 0, cutSum = 0, cutCodes = 0, touchSum = 0, touchCodes = 0;
  for (int c = 0; c < 256; ++c) {
    if (g->markLevel[c] == 0) codeSum += code[c], weakSum += weak[c];
    if (!g->dottedClass[c] && cut[c]) cutSum += cut[c], cutCodes += code[c];
    if (!g->dottedClass[c] && touch[c]) touchSum += touch[c], touchCodes += code[c];
  }
  if (codeSum == 0) return 1;
  const long A = cutCodes ? 100 * cutSum / cutCodes : 0;
  const long W = 100 * weakSum / codeSum;
  const long B = touchCodes ? 100 * touchSum / touchCodes : 0;
  if (W < 3) return 1;

  const long cutProduct = cutCodes * A, touchProduct = B * touchCodes;
  const long r = cutProduct / codeSum;
  int threshold;
  if (r < 11)
    threshold = r < 5 && 2 * cutProduct < touchProduct ? 128 : 64;
  else
    threshold = touchProduct < cutProduct && W >= 11 ? 0 : 64;

  const size_t pixels = (size_t)width * (size_t)height;
  uint8_t* grey = Convert(image, width, height, 1, nullptr, nullptr);
  uint8_t* smooth = (uint8_t*)malloc(pixels);
  if (!grey || !smooth) {
    free(grey);
    free(smooth);
    return 1;
  }
  // A 5 x 5 window without its darkest and lightest value.
  if (!alphatrimmedmeanfilter(grey, smooth, width, height, 2, 2)) memcpy(smooth, grey, pixels);
  for (size_t i = 0; i < pixels; ++i) smooth[i] = smooth[i] > threshold ? 255 : 0;
  uint8_t* packed = Convert(smooth, width, height, 8, nullptr, nullptr);
  free(grey);
  free(smooth);
  if (!packed) return 1;
  *out = packed;
  return 0;
}
