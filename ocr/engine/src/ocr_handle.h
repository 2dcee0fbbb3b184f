// The engine record, the inner block record and the functions the interface layer calls across files.
#ifndef OCR_HANDLE_H
#define OCR_HANDLE_H

#include <stddef.h>
#include <stdint.h>

#include "em_ocrapi.h"
#include "eng20_api.h"

// Internal status of a step that was stopped through the cancel callback: never crosses the interface,
// where it turns into an empty success.
enum { OCR_STATUS_CANCELLED = 1 };

// Smallest and largest page side the interface accepts: the sides are 16-bit inside the engine.
enum { OCR_MIN_SIDE = 8, OCR_MAX_SIDE = 32767 };

struct tagocrhandle {
  int32_t nChineseLanguage;  // 0 none, 1 simplified (GBK), 2 traditional (Big5)
  int32_t nWesternLanguage;  // 0 none, else 101..112
  int32_t nChineseTablesBound;
  TGlobalData* pWesternEngine;
  // MP50 model, fixed offsets into the built-in model
  uint16_t* pCharacterClassIndex;
  int16_t* pCompressMatrix;
  uint16_t* pBigramIndex;
  uint16_t* pBigramList;
  uint8_t* pCharacterTemplate;
  uint8_t* pFirstLevelTemplate;
  uint8_t* pSymbolTemplate;
  uint8_t* pClassAttribute;
  // screen-font model, following its header
  int32_t nScreenCharacterNum;
  uint8_t* pScreenCharacterTemplate;
  uint16_t* pScreenCharacterCodeIdxList;
  int32_t nScreenFirstLevelClassNum;
  uint8_t* pScreenFirstLevelTemplate;
  uint32_t* pScreenFirstLevelMapIndex;
  TOCRCancelFunc pfnCancel;
  TOCRProgressFunc pfnProgress;
};

// One block on its way through a recognition driver; the array belongs to the entry point.
struct _cinnerblockinfo {
  TOCRTextLine* pLines;
  TOCRRECT iRect;
  int32_t nLineNum;
  int32_t nIndex;
  int32_t nLayoutType;
  int32_t nTextType;
};

// Frees the record's lines (not the record).
void CInnerBlockInfoFree(_cinnerblockinfo* record);
// Frees the codes, distances and boxes of count lines and then the line array; null is allowed.
void FreeTextLines(TOCRTextLine* lines, int count);

// True when the engine has a cancel callback and it asks to stop.
bool OcrCancelled(const tagocrhandle* engine);
// Reports progress through the current call's callback, when there is one.
void OcrReportProgress(const tagocrhandle* engine, int percent);

int FreeLanguage(tagocrhandle* engine);

// Built-in Chinese tables. The accessors answer null until the models are compiled in; binding then
// fails with -1007 and leaves every model field null.
const uint8_t* GetBuiltinMP50Model(size_t* size);
const uint8_t* GetBuiltinScreenFontModel(size_t* size);
int BindChineseTables(tagocrhandle* engine);

// Recognition drivers over inner block records; page is packed 1-bit, 1 = ink, no header.
int FbsEngRecEngine(tagocrhandle* engine, uint8_t* page, int width, int height, _cinnerblockinfo* blocks,
                    int count, int type);
int FbsChRecEngine(tagocrhandle* engine, uint8_t* page, int width, int height, _cinnerblockinfo* blocks,
                   int count, int noWestern);
// Removes noise components from a packed block image in place.
void RemoveNonChar(uint8_t* image, int width, int height);
// Page and block orientation; *rotation receives the ROTATETYPE.
int ImageRotateAnalyse(tagocrhandle* engine, uint8_t* binImage, TOCRBlockInfo* blocks, int count,
                       TOCRProgressFunc progress, uint8_t** turnedImage, TOCRBlockInfo** turnedBlocks,
                       int* turnedCount, int* rotation);
int ImageRotateAnalyseBlock(tagocrhandle* engine, uint8_t* image, int width, int height,
                            TOCRLayoutBlockInfo block, TOCRProgressFunc progress, uint8_t** turned,
                            int* turnedWidth, int* turnedHeight, int* rotation);

#endif
