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

bool SameBlock(const TOCRBlockInfo& a, const TOCRBlockInfo& b) {
  return a.iRect.left == b.iRect.left && a.iRect.top == b.iRect.top && a.iRect.right == b.iRect.right &&
         a.iRect.bottom == b.iRect.bottom && a.nLayoutType == b.nLayoutType;
}

struct BlockKey {
  TOCRBlockInfo block;
  int index;  // position in the caller's list
};

int CompareKeys(const void* a, const void* b) {
  const BlockKey* x = (const BlockKey*)a;
  const BlockKey* y = (const BlockKey*)b;
  const int fx[6] = {x->block.iRect.left, x->block.iRect.top, x->block.iRect.right, x->block.iRect.bottom,
                     x->block.nLayoutType, x->index};
  const int fy[6] = {y->block.iRect.left, y->block.iRect.top, y->block.iRect.right, y->block.iRect.bottom,
                     y->block.nLayoutType, y->index};
  for (int i = 0; i < 6; ++i)
    if (fx[i] != fy[i]) return fx[i] < fy[i] ? -1 : 1;
  return 0;
}

// Sorted by rectangle, layout and then position, the first of each run is the earliest of its kind.
int FindRepeatedBlocksBySorting(const TOCRBlockInfo* blocks, int count, int* firstOf) {
  BlockKey* keys = (BlockKey*)malloc(sizeof(BlockKey) * (size_t)count);
  if (!keys) return OCR_ERR_MEMORY;
  for (int i = 0; i < count; ++i) keys[i] = BlockKey{blocks[i], i};
  qsort(keys, (size_t)count, sizeof(BlockKey), CompareKeys);
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    if (i == 0 || !SameBlock(keys[i].block, keys[i - 1].block)) {
      ++distinct;
      firstOf[keys[i].index] = keys[i].index;
    } else {
      firstOf[keys[i].index] = firstOf[keys[i - 1].index];
    }
  }
  free(keys);
  return distinct;
}

}  // namespace

uint64_t HashBlock(const TOCRBlockInfo& b) {
  const int fields[5] = {b.iRect.left, b.iRect.top, b.iRect.right, b.iRect.bottom, b.nLayoutType};
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int f : fields) {
    h ^= (uint32_t)f;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h;
}

int FindRepeatedBlocks(const TOCRBlockInfo* blocks, int count, int* firstOf) {
  // An open-addressed table of block indices, at most half full: a caller's list of a million
  // blocks is looked through once, where sorting it cost more than reading the page. Rectangles
  // chosen to collide in the table would make every look-up walk the table; past a few steps a
  // block on average the list is sorted instead, whose cost no choice of rectangles changes.
  size_t slots = 16;
  while (slots < (size_t)count * 2) slots *= 2;
  int* table = (int*)malloc(sizeof(int) * slots);
  if (!table) return OCR_ERR_MEMORY;
  memset(table, 0xFF, sizeof(int) * slots);  // -1: empty
  const long stepLimit = 8L * count + 64;
  long steps = 0;
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    size_t at = (size_t)HashBlock(blocks[i]) & (slots - 1);
    // Blocks enter in list order, so the one found is the earliest of its kind.
    while (table[at] >= 0 && !SameBlock(blocks[table[at]], blocks[i])) {
      at = (at + 1) & (slots - 1);
      if (++steps > stepLimit) {
        free(table);
        return FindRepeatedBlocksBySorting(blocks, count, firstOf);
      }
    }
    if (table[at] >= 0) {
      firstOf[i] = table[at];
    } else {
      table[at] = i;
      firstOf[i] = i;
      ++distinct;
    }
  }
  free(table);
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
