// Feeds the Western engine's line finding random pages and random blocks (also off the page), in page
// and line mode, and cuts every line found into its strip and coarse word pieces.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "eng20_engine.h"
#include "line_finding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  // Up to 1,023 columns and 511 rows; up to four blocks.
  int width = (((data[0] << 8) | data[1]) & 1023) + 1;
  int height = (((data[2] << 8) | data[3]) & 511) + 1;
  int lineMode = data[4] & 1;
  int blockCount = (data[4] >> 1) % 4 + 1;
  data += 5;
  size -= 5;
  std::vector<_recblock> blocks((size_t)blockCount);
  for (int i = 0; i < blockCount; ++i) {
    const uint8_t* b = data + (size_t)(i * 4) % size;
    auto at = [&](int k) { return (int)b[k % (size - (size_t)(b - data))]; };
    // Boxes anywhere from a little above and left of the page to beyond it.
    int top = at(0) * height / 200 - 20, left = at(1) * width / 200 - 20;
    blocks[(size_t)i].box = {(int16_t)top, (int16_t)(top + at(2) * height / 128), (int16_t)left,
                             (int16_t)(left + at(3) * width / 128)};
    blocks[(size_t)i].next = i + 1 < blockCount ? &blocks[(size_t)i + 1] : nullptr;
  }
  size_t rowBytes = (size_t)(width + 7) / 8;
  std::vector<uint8_t> page(rowBytes * (size_t)height);
  for (size_t i = 0; i < page.size(); ++i) page[i] = data[i % size];
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  if (!g) return 0;
  g->lineMode = lineMode;
  _regioninfo* regions = ENG20_LineSeg(page.data(), (int16_t)width, (int16_t)height, blocks.data(), g);
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) {
      uint8_t* strip = nullptr;
      _engrect box;
      ENG20_GetImgRowBlock(page.data(), width, height, l->box, l->words, strip, box, nullptr, nullptr, r->box);
      if (!strip) continue;
      _engword* pieces = ENG20_WordSeg(strip, (int16_t)(box.right - box.left + 1), (int16_t)(box.bottom - box.top + 1));
      DeleteEngWord(pieces);
      free(strip);
    }
  DeleteRgn(regions);
  free(g);
  return 0;
}
