// Drives the segmentation exports seg, segRect and segPath and DelLink with random sides (199/200,
// 16000/16001 and 10000/10001 among them), resolutions (0, negative, 1, 2, 9600 and ordinary ones),
// modes 0 to 5, rectangles inside, across, outside and inverted, and the input's bytes repeated
// over the page (the seeds are cuts of corpus pages): every area must lie inside the working
// rectangle clipped to the page (the whole page for a page under 200 rows) and have a known type.
// Every tenth input fails one allocation, chosen by the input: the call must then give null or its
// normal list.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "alloc.h"
#include "docseg.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Call {
  unsigned width, height;
  int dpi, mode, entry;
  tagRECT rect;
};

CArea* Run(const Call& c, std::vector<uint8_t>& page) {
  int io = -1;
  char path[] = "unused";
  switch (c.entry) {
    case 0: return seg(page.data(), c.width, c.height, c.dpi, c.mode, io);
    case 1: return segRect(page.data(), c.width, c.height, c.dpi, c.mode, c.rect, io);
    default: return segPath(page.data(), c.width, c.height, c.dpi, c.mode, c.entry == 2 ? nullptr : path, io);
  }
}

bool Same(const CArea* a, const CArea* b) {
  for (; a && b; a = a->next, b = b->next)
    if (a->left != b->left || a->top != b->top || a->right != b->right || a->bottom != b->bottom || a->type != b->type)
      return false;
  return !a && !b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  Call c;
  const uint8_t sides = data[0];
  c.width = 8 + ((data[1] | (data[2] << 8)) % 600);
  c.height = 180 + ((data[3] | (data[4] << 8)) % 420);
  switch (sides & 7) {
    case 1: c.height = 199 + (sides >> 7); break;
    case 2: c.width = 16000 + (sides >> 7), c.height = 200; break;
    case 3: c.height = 10000 + (sides >> 7), c.width = 8 + data[1] % 16; break;
    case 4: c.width = 1 + data[1] % 12; break;
    default: break;
  }
  static const int kDpi[] = {0, -1, -300, 1, 2, 9600, 18, 49, 2401, 715827883, 2147483647, 2400};
  c.dpi = (data[5] & 0x80) ? kDpi[data[5] % 12] : 50 + (data[5] & 0x7f) * 6;
  c.mode = data[6] % 6;
  c.entry = data[7] % 4;
  // Rectangles inside, across an edge, outside and inverted.
  const int W = (int)c.width, H = (int)c.height;
  const int a = data[8] % 3, x = (int)(data[9] * (long)W / 256), y = (int)(data[10] * (long)H / 256);
  switch (data[11] % 4) {
    case 0: c.rect = tagRECT{x / 2, y / 2, x / 2 + (W - x / 2) / 2, y / 2 + (H - y / 2) / 2}; break;
    case 1: c.rect = tagRECT{x - W, y - 10 * a, x + W, y + H}; break;
    case 2: c.rect = tagRECT{W + x, H + y, 2 * W + x, 2 * H + y}; break;
    default: c.rect = tagRECT{x + 10, y + 10, x - 10, y - 10}; break;
  }
  const uint8_t* ink = data + 12;
  const size_t inkSize = size - 12;
  const size_t lb = (c.width + 7) / 8;
  std::vector<uint8_t> page(lb * c.height);
  // The largest pages keep their ink to a band, so that each input stays quick.
  const size_t inked = c.width >= 16000 || c.height >= 10000 ? lb * 64 : page.size();
  for (size_t i = 0; inkSize && i < inked; i++) page[i] = ink[i % inkSize];
  const std::vector<uint8_t> before = page;

  CArea* list = Run(c, page);
  Check(page == before);
  // The working rectangle as the drivers clip it.
  tagRECT r = c.entry == 1 ? c.rect : tagRECT{0, 0, W - 1, H - 1};
  if (c.height < 200) r = tagRECT{0, 0, W - 1, H - 1};
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > W - 1) r.right = W - 1;
  if (r.bottom > H - 1) r.bottom = H - 1;
  for (const CArea* n = list; n; n = n->next) {
    Check(n->left >= r.left && n->top >= r.top && n->right <= r.right && n->bottom <= r.bottom);
    Check(n->left <= n->right && n->top <= n->bottom);
    Check(n->type >= 0 && n->type <= 4);
    Check(n->type != 0 || c.mode == 4);
  }
  // Resolutions outside 50 .. 2400 are refused before anything else.
  if (c.dpi < 50 || c.dpi > 2400) Check(!list);
  if (size % 10 == 0) {
    docseg_alloc_fail_at(1 + (long)(data[size - 1] * 13 + data[size - 2]));
    CArea* failed = Run(c, page);
    docseg_alloc_fail_at(0);
    Check(!failed || Same(failed, list));
    DelLink(failed);
  }
  DelLink(list);
  return 0;
}
