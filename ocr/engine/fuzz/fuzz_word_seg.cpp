// Feeds the word segmentation random line strips up to the widest and tallest it takes: boxes,
// strokes and noise drawn from the input, in both line directions.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "cn_records.h"
#include "exnewcut.h"
#include "fuzz_chinese_common.h"
#include "ocr_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  Reader in{data, size};
  // Both draws reach a little past the segmenter's limits, so sizes it has to turn down occur too.
  const int width = 2 + in.Int(CN_SEG_MAX_WIDTH + 8), height = 2 + in.Int(CN_SEG_MAX_HEIGHT + 2);
  const int bytes = (width + 7) / 8;
  std::vector<char> strip((size_t)bytes * height, 0);
  // Pixels are packed with the leftmost in the top bit: x = 10 sets 0x20 in byte 1 of its row.
  auto set = [&](int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) strip[(size_t)y * bytes + x / 8] |= (char)(0x80 >> (x & 7));
  };
  const int shapes = in.Int(400);
  for (int i = 0; i < shapes; ++i) {
    // Kind 0 is a filled box, 1 only the box's one-pixel frame, 2 a filled speck of a few pixels.
    const int kind = in.Byte() % 3, x = in.Int(width), y = in.Int(height);
    const int w = 1 + in.Int(kind == 2 ? 4 : 120), h = 1 + in.Int(kind == 2 ? 4 : height);
    for (int yy = y; yy < y + h && yy < height; ++yy)
      for (int xx = x; xx < x + w && xx < width; ++xx)
        if (kind != 1 || yy == y || xx == x || yy == y + h - 1 || xx == x + w - 1) set(xx, yy);
  }
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (work == nullptr) return 0;
  const int mode = in.Byte() & 1 ? CN_MODE_HORIZONTAL : CN_MODE_VERTICAL;
  const int n = WordSeg(Engine(), strip.data(), width, height, nullptr, mode, work);
  // The free below releases only the record itself, so WordSeg must have dropped its line image
  // and cleared the pointer by now, whatever it returned.
  if (n < 0 || n > CN_LINE_CHARS || work->pLineImage != nullptr) abort();
  free(work);
  return 0;
}
