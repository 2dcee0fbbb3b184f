// Reading order of text blocks and the removal of small overlaps between final areas.
#ifndef READING_ORDER_H
#define READING_ORDER_H

#include "layout_doc.h"

// Mode 1 horizontal text, 2 vertical text, 3 vertical titles; other modes change nothing.
uint32_t Doc_RectOrder(_doc* doc, rectARRAY* blocks, int mode);
int Doc_adjustRect(rectARRAY* areas);

#endif
