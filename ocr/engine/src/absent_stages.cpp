// Weak answers of the stages that are not built into the library yet; a stage's own definition,
// linked into the library, takes their place.
#include "ocr_handle.h"

#define OCR_WEAK __attribute__((weak))

// Orientation analysis: every page and block is taken as upright.
OCR_WEAK int ImageRotateAnalyse(tagocrhandle*, uint8_t*, TOCRBlockInfo*, int, TOCRProgressFunc,
                                uint8_t** turnedImage, TOCRBlockInfo** turnedBlocks, int* turnedCount,
                                int* rotation) {
  *turnedImage = nullptr;
  *turnedBlocks = nullptr;
  *turnedCount = 0;
  *rotation = OCR_ROTATE_NONE;
  return OCR_OK;
}
OCR_WEAK int ImageRotateAnalyseBlock(tagocrhandle*, uint8_t*, int, int, TOCRLayoutBlockInfo, TOCRProgressFunc,
                                     uint8_t** turned, int* turnedWidth, int* turnedHeight, int* rotation) {
  *turned = nullptr;
  *turnedWidth = 0;
  *turnedHeight = 0;
  *rotation = OCR_ROTATE_NONE;
  return OCR_OK;
}
