// Cutting blocks into text strips, and shrinking rectangles onto their ink.
#ifndef BLOCK_CUT_H
#define BLOCK_CUT_H

#include "crossings.h"

// Cut one block into horizontal (vertical) strips appended to rects with mark index; the block's
// points are released.
uint32_t Doc_hCutBlock(_doc* doc, block_str* block, rectARRAY* rects, int index);
uint32_t Doc_vCutBlock(_doc* doc, block_str* block, rectARRAY* rects, int index);
uint32_t Doc_CompressRect(_doc* doc, const MAPINFO* map, rectARRAY* rects);

#endif
