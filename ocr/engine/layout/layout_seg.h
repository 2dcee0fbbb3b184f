// The layout driver: one binarised page in, its areas in reading order out.
#ifndef LAYOUT_SEG_H
#define LAYOUT_SEG_H

#include "layout_doc.h"

// Lays out a packed page (1 = ink); the list (or null for nothing, a failure or a cancel) goes back
// through DelDocAreaLink.
DocArea* Doc_SegPage(uint8_t* image, uint64_t width, uint64_t height, TOCRCancelFunc cancel);
uint32_t Doc_SegDriver(uint8_t* image, int64_t width, int64_t height, int64_t dpi, int32_t mode, DocArea** out,
                       const _crect* window, TOCRCancelFunc cancel);
uint32_t Doc_Seg(_doc* doc, DocArea** out);

#endif
