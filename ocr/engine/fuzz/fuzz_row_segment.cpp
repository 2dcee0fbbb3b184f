// Feeds the line finder random pages and blocks (rectangles, bars and specks drawn from the input),
// then cuts every line's image, horizontal strip or column image, from what it found.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "cnocr_rowseg.h"
#include "fuzz_chinese_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  Reader in{data, size};
  const int width = 8 + in.Int(1600), height = 8 + in.Int(1600);
  const int bytes = (width + 7) / 8;
  std::vector<uint8_t> page((size_t)bytes * height, 0);
  const int shapes = in.Int(300);
  for (int i = 0; i < shapes; ++i) {
    const int x = in.Int(width), y = in.Int(height), w = 1 + in.Int(300), h = 1 + in.Int(120);
    for (int yy = y; yy < y + h && yy < height; ++yy)
      for (int xx = x; xx < x + w && xx < width; ++xx) page[(size_t)yy * bytes + xx / 8] |= (uint8_t)(0x80 >> (xx & 7));
  }
  // Blocks inside the page, as the layout stage hands them over.
  const int n = 1 + in.Int(4);
  std::vector<LABlock> blocks(n);
  for (int i = 0; i < n; ++i) {
    LABlock& b = blocks[i];
    b.left = in.Int(width);
    b.top = in.Int(height);
    b.right = b.left + in.Int(width - (int)b.left);
    b.bottom = b.top + in.Int(height - (int)b.top);
    b.layout = (int16_t)(in.Byte() & 1);
    b.textType = 0;
    b.next = i + 1 < n ? &blocks[i + 1] : nullptr;
  }
  _blockline* out = nullptr;
  if (GetRowSegment(page.data(), width, height, blocks.data(), &out) != 0) abort();
  for (_blockline* b = out; b; b = b->next)
    for (_line* l = b->lines; l; l = l->next) {
      if (l->count < 0 || l->count > CN_LINE_RECTS) abort();
      if (b->vertical) {
        uint8_t* img = nullptr;
        int cw = 0, ch = 0;
        if (GetVerLine(page.data(), width, height, l, &img, &cw, &ch) == 0) free(img);
      } else {
        uint8_t* strip = nullptr;
        tagRECT sr;
        GetImgRowBlock(page.data(), width, height, tagRECT{l->left, l->top, l->right, l->bottom}, l->rects, l->count,
                       &strip, &sr);
        free(strip);
      }
    }
  FreeBLOCKLine(out);
  return 0;
}
