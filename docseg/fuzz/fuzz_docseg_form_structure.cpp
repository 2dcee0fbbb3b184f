// Feeds GetFormStructure pages of random sides (the size limits 19/20, 9/10 and 32767/32768 among
// them), random bytes and drawn grids: a form must lie inside the image with its row and cell
// counts in agreement, a 0 must leave the image as it was, and FreeFormStructure must leave the
// pointer null.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "docseg.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

int Side(const uint8_t* p, int limit) {
  static const int kEdges[] = {19, 20, 9, 10, 32767, 32768, 21, 11};
  int v = p[0] | (p[1] << 8);
  if (v & 0x8000) return kEdges[v % 8];
  return 1 + v % limit;
}

// A grid of rules every `step` pixels, drawn over the page when the seed asks for it.
void DrawGrid(uint8_t* page, int w, int h, int step, int thick) {
  int bpr = (w + 7) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((y % step) < thick || (x % step) < thick)
        page[(size_t)y * bpr + x / 8] |= 0x80 >> (x % 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  int w = Side(data, 1400), h = Side(data + 2, 1400);
  // Keep the page within 2 MiB: a 32,767-pixel side goes with a short other side.
  while ((size_t)((w + 7) / 8) * (size_t)h > ((size_t)2 << 20)) {
    if (w > h)
      h = h / 2 + 1;
    else
      w = w / 2 + 1;
  }
  const size_t bytes = (size_t)((w + 7) / 8) * h;
  uint8_t* page = (uint8_t*)malloc(bytes ? bytes : 1);
  uint8_t* work = (uint8_t*)malloc(bytes ? bytes : 1);
  // Sparse ink from the input (most pages are mostly white), optionally under a grid.
  memset(page, 0, bytes);
  for (size_t i = 8; i < size && bytes; ++i) page[(data[i - 1] * 131 + i * 977) % bytes] = data[i];
  if (data[4] & 1) DrawGrid(page, w, h, 20 + data[5] % 200, 1 + data[6] % 4);
  memcpy(work, page, bytes);
  SForm* form = nullptr;
  int r = GetFormStructure(work, w, h, data[7], &form);
  if (r) {
    Check(form != nullptr);
    Check(form->rowCount >= 0);
    for (int row = 0; row < form->rowCount; ++row) {
      Check(form->cellCounts[row] >= 0 && form->cellCounts[row] <= form->colCount);
      for (int k = 0; k < form->cellCounts[row]; ++k) {
        const SFormCell& c = form->cells[row][k];
        Check(c.row0 == row);
        Check(c.left >= 0 && c.right < w && c.top >= 0 && c.bottom < h);
        Check(c.left <= c.right && c.top <= c.bottom);
      }
    }
    Check(FreeFormStructure(&form) == 1);
    Check(form == nullptr);
  } else {
    Check(form == nullptr);
    Check(memcmp(work, page, bytes) == 0);
  }
  free(page);
  free(work);
  return 0;
}
