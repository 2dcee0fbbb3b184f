// The caller's blocks of a page recognition as the drivers may read them.
#ifndef BLOCK_CHECKS_H
#define BLOCK_CHECKS_H

#include <stdint.h>

#include "em_ocrapi.h"

// Smallest block side a driver reads (in pixels): a glyph needs more room than this to be told apart,
// and the block binarisation refuses anything smaller.
enum { OCR_MIN_BLOCK_SIDE = 6 };

// Copies the blocks with each rectangle clipped to the width x height page into *clipped (the
// caller frees it). -1005 when a rectangle is inverted, lies wholly outside the page or keeps less
// than OCR_MIN_BLOCK_SIDE pixels a side inside it; -1004 when memory runs out; then *clipped is null.
int ClipBlocksToPage(const TOCRBlockInfo* blocks, int count, int width, int height, TOCRBlockInfo** clipped);

// firstOf[i] receives the smallest index of a block with the same rectangle and layout as block i
// (i itself for the first of its kind): the drivers read each rectangle once. Returns the number of
// distinct blocks, or -1004 when memory runs out.
int FindRepeatedBlocks(const TOCRBlockInfo* blocks, int count, int* firstOf);

// The hash by which FindRepeatedBlocks files a block (rectangle and layout).
uint64_t HashBlock(const TOCRBlockInfo& block);

// Deep copy of count text lines into *copy (null for none); -1004 when memory runs out (nothing kept).
int CopyTextLines(const TOCRTextLine* lines, int count, TOCRTextLine** copy);

#endif
