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

}  // namespace

int FindRepeatedBlocks(const TOCRBlockInfo* blocks, int count, int* firstOf) {
  // An open-addressed table of block indices, at most half full: a caller's list of a million
  // blocks is looked through once, where sorting it cost more than reading the page.
  size_t slots = 16;
  while (slots < (size_t)count * 2) slots *= 2;
  int* table = (int*)malloc(sizeof(int) * slots);
  if (!table) return OCR_ERR_MEMORY;
  memset(table, 0xFF, sizeof(int) * slots);  // -1: empty
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    size_t at = (size_t)HashBlock(blocks[i]) & (slots - 1);
    // Blocks enter in list order, so the one found is the earliest of its kind.
    while (table[at] >= 0 && !SameBlock(blocks[table[at]], blocks[i])) at = (at + 1) & (slots - 1);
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
