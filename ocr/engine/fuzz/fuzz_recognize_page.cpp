// Feeds MVOCR_Recognize random binary pages and random block lists: rectangles inverted, off the
// page, beyond the 16-bit range, tiny, repeated, with a Chinese or a Western language.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "em_ocrapi.h"

namespace {

// One engine per language for the whole run: binding the built-in tables is the costly part.
void* EngineFor(int slot) {
  static void* engines[2] = {nullptr, nullptr};
  if (!engines[slot]) {
    if (MVOCR_InitializeEngine(&engines[slot], nullptr) != 0) return nullptr;
    const int languages[] = {slot == 0 ? 1 : 101, -1};
    MVOCR_SetActiveLanguage(engines[slot], languages);
  }
  return engines[slot];
}

// A coordinate near the page, or with `raw` anywhere in the 32-bit range.
int32_t Coordinate(const uint8_t* d, bool raw) {
  int32_t v;
  memcpy(&v, d, 4);
  return raw ? v : (int32_t)(v % 700) - 100;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int width = 8 + (((data[0] << 8) | data[1]) % 600), height = 8 + (((data[2] << 8) | data[3]) % 600);
  void* engine = EngineFor(data[4] & 1);
  if (!engine) return 0;
  const int blockCount = 1 + data[5] % 24;
  data += 6;
  size -= 6;
  std::vector<TOCRBlockInfo> blocks;
  // Each block: four coordinates and a byte whose bit 0 is the layout and bit 1 takes them raw.
  for (int i = 0; i < blockCount && size >= 17; ++i, data += 17, size -= 17) {
    const bool raw = (data[16] & 2) != 0;
    blocks.push_back(TOCRBlockInfo{
        {Coordinate(data, raw), Coordinate(data + 4, raw), Coordinate(data + 8, raw), Coordinate(data + 12, raw)},
        data[16] & 1, i});
  }
  if (blocks.empty() || size == 0) return 0;
  const size_t rowBytes = (size_t)(width + 7) / 8;
  std::vector<uint8_t> page(4 + rowBytes * (size_t)height);
  page[0] = (uint8_t)(width >> 8);
  page[1] = (uint8_t)width;
  page[2] = (uint8_t)(height >> 8);
  page[3] = (uint8_t)height;
  for (size_t i = 4; i < page.size(); ++i) page[i] = data[(i - 4) % size];
  int count = (int)blocks.size(), rotation = 0;
  TOCRTextRgn* regions = nullptr;
  TOCRRecognizeSetting setting = {};
  MVOCR_Recognize(engine, page.data(), setting, blocks.data(), &count, &regions, &rotation, nullptr);
  if (regions) MVOCR_FreeTextRgns(regions, count);
  return 0;
}
