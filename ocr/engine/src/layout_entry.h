// The page layout entry behind MVOCR_LayoutAnalyze.
#ifndef LAYOUT_ENTRY_H
#define LAYOUT_ENTRY_H

#include "ocr_handle.h"

// Arguments already checked by the interface layer (sides 8..32767, colour 0 or 1, outputs cleared).
// A page 200 pixels high or more with a side above 8000 is refused with -1001 before any work.
int LayoutPage(tagocrhandle* engine, const uint8_t* image, int width, int height, TColorType colour, int deskew,
               uint8_t** binImage, TOCRBlockInfo** blocks, int* blockCount);

#endif
