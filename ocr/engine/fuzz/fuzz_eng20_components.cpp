// Feeds the Western engine's component labelling word images of random sizes, ink and ink height:
// the full cleaning of GetBlocks with its joining passes, and the tallest-component labelling.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "components.h"
#include "eng20_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  // Up to 511 columns (so a row can reach 256 runs) and 127 rows.
  int width = (((data[0] << 8) | data[1]) & 511) + 1;
  int height = (data[2] & 127) + 1;
  int inkHeight = data[3] & 63;
  int markLimit = data[4] & 15;
  data += 5;
  size -= 5;
  size_t rowBytes = (size_t)(width + 7) / 8;
  std::vector<uint8_t> image(rowBytes * (size_t)height);
  for (size_t i = 0; i < image.size(); ++i) image[i] = size ? data[i % size] : 0;
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  if (!g) return 0;
  g->wordInkBox[0] = 0;
  g->wordInkBox[1] = (int16_t)inkHeight;
  for (int pass = 0; pass < 2; ++pass) {
    ENG20CNCRec rec;
    memset(&rec, 0, sizeof(rec));
    ArrayInit(&rec.components, 50, 50);
    ArrayInit(&rec.marks, 50, 50);
    ArrayInit(&rec.spare, 50, 50);
    if (pass == 0) {
      if (GetBlocks(&rec, image.data(), width, height, 2, g, markLimit)) {
        for (int i = 0; i < rec.components.nSize; ++i) {
          ENG20BlockIndex* b = (ENG20BlockIndex*)rec.components.pData[i];
          for (int r = 0; r < b->runs->nSize; ++r) {
            volatile int16_t row = ((RL*)b->runs->pData[r])->row;
            (void)row;
          }
        }
      }
    } else {
      _engrect box;
      GetBigChar(&rec, image.data(), width, height, box);
    }
    FreeCNCRec(&rec);
  }
  free(g);
  return 0;
}
