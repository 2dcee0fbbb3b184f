// Feeds the Western engine's word recognition random word blobs (up to 251 ink rows and 600 columns)
// with the built-in tables: labelling, marks, joins, valley cuts and the second pass's placeholders.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "eng20_engine.h"
#include "word_recognition.h"

namespace {

TGlobalData* Engine() {
  static TGlobalData* engine = [] {
    TGlobalData* g = nullptr;
    ENG20LangList languages = {{103, 104, 0}, 2};
    return MV_ENG20_Init(&g, languages) == 0 ? g : nullptr;
  }();
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TGlobalData* g = Engine();
  if (!g || size < 4) return 0;
  const int width = (((data[0] << 8) | data[1]) % 600) + 1;
  const int height = data[2] % 251 + 1;
  g->recogMode = data[3] & 3;
  data += 4;
  size -= 4;
  const size_t rowBytes = (size_t)(width + 7) / 8;
  std::vector<uint8_t> image(rowBytes * (size_t)height);
  for (size_t i = 0; i < image.size(); ++i) image[i] = size ? data[i % size] : 0;
  for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
  memset(g->resultCache, 0, sizeof(g->resultCache));
  g->wordRect[0] = 0;
  g->wordRect[1] = 0;
  g->suspectImages = NewENG20Array();
  if (!g->suspectImages) return 0;
  Change2Strict_Sector(g);
  std::vector<_charinfo> buffer(ENG20_WORD_CHARS);
  tagENG20RECT ink;
  const int n = WordRec(image.data(), width, height, (char*)buffer.data(), ink, g);
  for (int i = 0; i < n; ++i) {
    volatile uint16_t code = buffer[i].code[0];
    (void)code;
  }
  DeleteCSuspectImgArray(g->suspectImages);
  g->suspectImages = nullptr;
  return 0;
}
