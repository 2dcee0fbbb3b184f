// Feeds MVOCR_RecognizeBlock blocks of random sides, pixel format, rectangle, layout, text type,
// orientation flag, Chinese language and bytes.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "em_ocrapi.h"

namespace {

// One engine per language for the whole run: binding the built-in tables is the costly part.
void* EngineFor(int language) {
  static void* engines[3] = {nullptr, nullptr, nullptr};
  if (!engines[language]) {
    if (MVOCR_InitializeEngine(&engines[language], nullptr) != 0) return nullptr;
    const int languages[] = {language, -1};
    MVOCR_SetActiveLanguage(engines[language], languages);
  }
  return engines[language];
}

int Side(const uint8_t* d) { return ((d[0] << 8) | d[1]) & 511; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  const int width = Side(data), height = Side(data + 2);
  const int colour = data[4] % 3;
  const int language = 1 + ((data[4] >> 2) & 1);
  const int layout = (data[4] >> 3) & 1, textType = (data[4] >> 4) & 1, rotate = (data[4] >> 5) & 1;
  // Rectangles may stand partly or wholly outside the image.
  const TOCRLayoutBlockInfo block = {{Side(data + 5) - 16, Side(data + 7) - 16, Side(data + 9), Side(data + 11)},
                                     layout, textType, 0};
  data += 13;
  size -= 13;
  const size_t rowBytes = colour == 0 ? (size_t)(width + 7) / 8 : (size_t)width * (colour == 2 ? 3 : 1);
  std::vector<uint8_t> image(rowBytes * (size_t)height + 1);
  for (size_t i = 0; i < image.size(); ++i) image[i] = data[i % size];
  void* engine = EngineFor(language);
  if (!engine) return 0;
  TOCRTextRgn* region = nullptr;
  int rotation = 0;
  const int rc = MVOCR_RecognizeBlock(engine, image.data(), width, height, colour, block, rotate, &region, &rotation,
                                      nullptr);
  if (rc == 0 && region) {
    for (int l = 0; l < region->nLineNum; ++l) {
      const TOCRTextLine& line = region->pLines[l];
      if (line.nCharNum < 0 || line.nCharNum > 401 || line.pCodes[line.nCharNum] != 0) __builtin_trap();
    }
  }
  MVOCR_FreeTextRgns(region, region ? 1 : 0);
  return 0;
}
