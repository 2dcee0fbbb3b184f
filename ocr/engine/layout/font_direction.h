// Character height of a page and writing direction of a block.
#ifndef FONT_DIRECTION_H
#define FONT_DIRECTION_H

#include "components.h"
#include "layout_doc.h"

// Writes the character height (page pixels) estimated from the component heights.
uint32_t Doc_GetFont(_doc* doc, const DocCNCRec* components, int* height);
// 1 horizontal, 2 vertical, 0 undecided or an empty window, -1 when memory ran out. image: packed window of rows of width / 8 bytes.
int Doc_Word_Dir(_doc* doc, const uint8_t* image, int width, int height, int font, int ratio, int* horizontal,
                 int* vertical);

#endif
