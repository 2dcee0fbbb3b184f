// Weak answers of the stages that are not built into the library yet; a stage's own definition,
// linked into the library, takes their place.
#include "ocr_handle.h"

#define OCR_WEAK __attribute__((weak))

// Western engine: no language database can be loaded, and nothing is recognised.
OCR_WEAK int MV_ENG20_Init(TGlobalData** engine, ENG20LangList) {
  if (engine) *engine = nullptr;
  return OCR_ERR_NO_DATABASE;
}
OCR_WEAK void MV_ENG20_Term(TGlobalData*) {}
OCR_WEAK _regioninfo* MV_ENG20_RECOGIMG_ENGSTR(TGlobalData*, uint8_t*, int, int, _recblock*, TOCRProgressFunc,
                                               TOCRCancelFunc) {
  return nullptr;
}
OCR_WEAK _regioninfo* MV_ENG20_RECOGLINE_ENGSTR(TGlobalData*, uint8_t*, int, int, _recblock*) { return nullptr; }
OCR_WEAK void MV_ENG20_FREERGNINFO_ENGSTR(_regioninfo*) {}

// Chinese driver: not built into the library yet, so recognition in a Chinese language answers -1007.
OCR_WEAK int FbsChRecEngine(tagocrhandle*, uint8_t*, int, int, _cinnerblockinfo*, int, int) {
  return OCR_ERR_NO_DATABASE;
}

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
