// Feeds the Western engine's second recognition round random stretches: a packed image with its count
// and flag bytes as word recognition files it, a word box around it and random line metrics, read
// through the built-in databases.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "second_round.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static TGlobalData* g = nullptr;
  if (!g && MV_ENG20_Init(&g, ENG20LangList{{0, 0, 0}, 0}) != 0) return 0;
  const int w = (data[0] & 127) + 1, h = (data[1] & 63) + 1, count = data[2] & 63;
  const int above = data[3] & 15, metrics = data[4];
  g->lineMetricState = data[5] & 7;
  g->thirdRoundMode = 0;
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = (metrics >> i) & 1 ? above + i * h / 3 : -2;
  data += 6;
  size -= 6;
  const size_t packed = (size_t)(w + 7) / 8 * (size_t)h;
  uint8_t* image = (uint8_t*)calloc(packed + 1 + (size_t)count, 1);
  if (!image) return 0;
  memcpy(image, data, size < packed ? size : packed);
  image[packed] = (uint8_t)count;
  for (int k = 0; k < count && packed + (size_t)k < size; ++k) image[packed + 1 + k] = data[packed + k] & 1;
  ENG20Array images;
  if (!ArrayInit(&images, 50, 50) || ArrayAdd(&images, image) < 0) {
    free(image);
    ArrayTerm(&images);
    return 0;
  }
  g->suspectImages = &images;
  _charinfo* out = (_charinfo*)calloc(128, sizeof(_charinfo));
  if (out) {
    _engrect box{(int16_t)(10 + above), (int16_t)(10 + above + h - 1), 30, (int16_t)(30 + w - 1)};
    _engrect word{10, (int16_t)(10 + above + h + (data[0] >> 7) * 4), 20, (int16_t)(40 + w)};
    WordRecSecRound(0, box, (char*)out, word, g);
  }
  free(out);
  g->suspectImages = nullptr;
  free(image);
  ArrayTerm(&images);
  return 0;
}
