// The caller's blocks of a page recognition as the drivers may read them: clipped to the page, refused
// when nothing a glyph needs is left of them, and each repeated rectangle read once.
#include "block_checks.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "ocr_handle.h"

int ClipBlocksToPage(const TOCRBlockInfo* blocks, int count, int width, int height, TOCRBlockInfo** clipped) {
  *clipped = nullptr;
  TOCRBlockInfo* out = (TOCRBlockInfo*)malloc(sizeof(TOCRBlockInfo) * (size_t)count);
  if (!out) return OCR_ERR_MEMORY;
  for (int i = 0; i < count; ++i) {
    const TOCRRECT r = blocks[i].iRect;
    // 64-bit, so that no rectangle near the ends of the 32-bit range wraps on the way.
    const int64_t left = r.left > 0 ? r.left : 0, top = r.top > 0 ? r.top : 0;
    const int64_t right = r.right < width - 1 ? r.right : width - 1;
    const int64_t bottom = r.bottom < height - 1 ? r.bottom : height - 1;
    if (r.left > r.right || r.top > r.bottom || right - left + 1 < OCR_MIN_BLOCK_SIDE ||
        bottom - top + 1 < OCR_MIN_BLOCK_SIDE) {
      free(out);
      return OCR_ERR_ARGUMENT;
    }
    out[i] = blocks[i];
    out[i].iRect = TOCRRECT{(int)left, (int)top, (int)right, (int)bottom};
  }
  *clipped = out;
  return OCR_OK;
}

namespace {

struct BlockKey {
  TOCRRECT rect;
  int layout;
  int index;  // position in the caller's list
};

int CompareKeys(const void* a, const void* b) {
  const BlockKey* x = (const BlockKey*)a;
  const BlockKey* y = (const BlockKey*)b;
  const int fx[6] = {x->rect.left, x->rect.top, x->rect.right, x->rect.bottom, x->layout, x->index};
  const int fy[6] = {y->rect.left, y->rect.top, y->rect.right, y->rect.bottom, y->layout, y->index};
  for (int i = 0; i < 6; ++i)
    if (fx[i] != fy[i]) return fx[i] < fy[i] ? -1 : 1;
  return 0;
}

bool SameBlock(const BlockKey& a, const BlockKey& b) {
  return a.rect.left == b.rect.left && a.rect.top == b.rect.top && a.rect.right == b.rect.right &&
         a.rect.bottom == b.rect.bottom && a.layout == b.layout;
}

}  // namespace

int FindRepeatedBlocks(const TOCRBlockInfo* blocks, int count, int* firstOf) {
  BlockKey* keys = (BlockKey*)malloc(sizeof(BlockKey) * (size_t)count);
  if (!keys) return OCR_ERR_MEMORY;
  for (int i = 0; i < count; ++i) keys[i] = BlockKey{blocks[i].iRect, blocks[i].nLayoutType, i};
  // Sorted by rectangle, layout and then position, the first of each run is the earliest of its kind.
  qsort(keys, (size_t)count, sizeof(BlockKey), CompareKeys);
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    if (i == 0 || !SameBlock(keys[i], keys[i - 1])) {
      ++distinct;
      firstOf[keys[i].index] = keys[i].index;
    } else {
      firstOf[keys[i].index] = firstOf[keys[i - 1].index];
    }
  }
  free(keys);
  return distinct;
}

int CopyTextLines(const TOCRTextLine* lines, int count, TOCRTextLine** copy) {
  *copy = nullptr;
  if (!lines || count <= 0) return OCR_OK;
  TOCRTextLine* out = (TOCRTextLine*)calloc((size_t)count, sizeof(TOCRTextLine));
  if (!out) return OCR_ERR_MEMORY;
  for (int i = 0; i < count; ++i) {
    const TOCRTextLine& in = lines[i];
    TOCRTextLine& line = out[i];
    line = in;
    const size_t n = in.nCharNum > 0 ? (size_t)in.nCharNum : 0;
    line.pCodes = (uint16_t*)malloc(sizeof(uint16_t) * (n + 1));
    line.pDistances = (uint16_t*)malloc(sizeof(uint16_t) * (n + 1));
    line.pCharRects = (TOCRRECT*)malloc(sizeof(TOCRRECT) * (n ? n : 1));
    if (!line.pCodes || !line.pDistances || !line.pCharRects) {
      FreeTextLines(out, i + 1);
      return OCR_ERR_MEMORY;
    }
    if (in.pCodes) memcpy(line.pCodes, in.pCodes, sizeof(uint16_t) * (n + 1));
    if (in.pDistances) memcpy(line.pDistances, in.pDistances, sizeof(uint16_t) * (n + 1));
    if (in.pCharRects && n) memcpy(line.pCharRects, in.pCharRects, sizeof(TOCRRECT) * n);
  }
  *copy = out;
  return OCR_OK;
}
