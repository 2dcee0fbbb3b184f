// Feeds MVOCR_LayoutAnalyze pages of random sides, pixel format, deskew flag and bytes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "em_ocrapi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  // Sides from 0 to 1023 keep each run short while crossing the 8-pixel limit and the 200-row split.
  int width = ((data[0] << 8) | data[1]) & 1023;
  int height = ((data[2] << 8) | data[3]) & 1023;
  int colour = data[4] & 3;  // 0 and 1 accepted, 2 and 3 refused
  int deskew = (data[4] >> 2) & 1;
  data += 5;
  size -= 5;
  size_t rowBytes = colour == 0 ? (size_t)(width + 7) / 8 : (size_t)width * (colour == 2 ? 3 : 1);
  std::vector<uint8_t> image(rowBytes * (size_t)height + 1);
  for (size_t i = 0; i < image.size(); ++i) image[i] = size ? data[i % size] : 0;
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != 0) return 0;
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  int rc = MVOCR_LayoutAnalyze(engine, image.data(), width, height, colour, deskew, &bin, &blocks, &count);
  if (rc == 0 && bin) {
    int w = (bin[0] << 8) | bin[1], h = (bin[2] << 8) | bin[3];
    volatile uint8_t last = bin[4 + (size_t)h * ((w + 7) / 8) - 1];
    (void)last;
    for (int i = 0; i < count; ++i)
      if (blocks[i].iRect.left < 0 || blocks[i].iRect.right >= w || blocks[i].iRect.top < 0 ||
          blocks[i].iRect.bottom >= h)
        __builtin_trap();
  }
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
  return 0;
}
