// Table-line search of the unruled-form path: one scan of a rectangle in bands of 8 rows collects
// horizontal and vertical pieces of ruling, files them into the context's table lines and erases
// them from the image.
#ifndef DOCSEG_FORMEX_FINDLINE_H
#define DOCSEG_FORMEX_FINDLINE_H

#include "FormEx.h"
#include "Image.h"

namespace formex {

// -1 when the rectangle is narrower than 20 pixels or the buffers cannot be had (image unchanged),
// else 0 with hLines/vLines and their positions filled and every piece erased from bits. Memory
// that runs out during the scan is recorded in the context (outOfMemory).
int SearchTabLine(void* ctx, unsigned char* bits, int width, int height, int left, int top,
                  int right, int bottom);
// Rows y0 .. y1 - 1, bytes x0 / 8 .. x1 / 8 packed into dst (complemented when inv), pixels left of
// x0 and right of x1 cleared; returns bytes per row times rows.
int GetImgBlock(unsigned char* bits, int width, int height, int x0, int y0, int x1, int y1,
                char* dst, ImgBlkInfo* info, int inv);
// x0 just left of the first ink pixel and x1 the last ink pixel of the byte run s..e of row.
void GetAccurateX(unsigned char* row, int s, int e, int left, list_line* line);
// Erases every piece of line (three rows or columns about it) and empties its chain.
void EliminateVerHorLine(unsigned char* bits, list_line* line, int height, int width);
// Insert node into the chain after head (through the prev links) by decreasing length.
void InsertHLine(line_node* head, line_node* node);
void InsertVLine(line_node* head, line_node* node);

}  // namespace formex

#endif
