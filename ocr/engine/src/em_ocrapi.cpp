// The engine handle, the language switch, the free functions and MVOCR_LayoutAnalyze.
#include <stdlib.h>
#include <string.h>

#include "em_ocrapi.h"
#include "imagebin.h"
#include "layout_entry.h"
#include "ocr_handle.h"

namespace {

// The engine record lives here from creation to release, together with the languages it reads and
// the entry point for page layout. A handle starts zeroed, is given languages by
// MVOCR_SetActiveLanguage, and must go back through MVOCR_ExitEngine. Chinese tables are pointers
// into constant models, while the Western engine is an owned object that has to be terminated. The
// record also carries the cancel and progress callbacks and a grey image kept from layout, which
// is dropped when the next layout starts. Buffers handed to the caller are returned through the
// free functions.
bool IsChinese(int code) { return code == OCR_LANG_CHINESE_SIMPLIFIED || code == OCR_LANG_CHINESE_TRADITIONAL; }
bool IsWestern(int code) { return code >= OCR_LANG_ENGLISH && code <= OCR_LANG_PINYIN; }

// Reads a list ended by -1 into a Chinese code and a Western code (0 = none). Returns 0 or -1002; the
// whole list is judged before the engine changes, so a bad list leaves every language as it was.
int ParseLanguageList(const int* list, int* chinese, int* western) {
  *chinese = 0;
  *western = 0;
  // An element is read only after the one before it proved not to be the end mark, so a short list
  // is not read past its -1.
  if (list[0] == OCR_LANG_END) return OCR_OK;
  int x = list[0];
  if (list[1] == OCR_LANG_END) {
    if (IsChinese(x)) *chinese = x;
    else *western = x;
  } else {
    int y = list[1];
    // Two codes are the most a list may hold: one Chinese and one Western, in either order.
    if (list[2] != OCR_LANG_END) return OCR_ERR_LANGUAGE;
    if (IsChinese(x)) {
      if (IsChinese(y)) return OCR_ERR_LANGUAGE;
      *chinese = x;
      *western = y;
    } else {
      if (IsWestern(x) && IsWestern(y)) return OCR_ERR_LANGUAGE;
      *western = x;
      if (IsChinese(y)) *chinese = y;
    }
  }
  // A code that is not Chinese was stored as Western unjudged, so an unknown single code is
  // refused here.
  if (*western != 0 && !IsWestern(*western)) return OCR_ERR_LANGUAGE;
  return OCR_OK;
}

// Pointer and language code are cleared together, since SwitchLanguages compares the code to
// decide whether the running engine can stay.
void StopWesternEngine(tagocrhandle* engine) {
  if (engine->pWesternEngine) MV_ENG20_Term(engine->pWesternEngine);
  engine->pWesternEngine = nullptr;
  engine->nWesternLanguage = 0;
}

}  // namespace

bool OcrCancelled(const tagocrhandle* engine) { return engine && engine->pfnCancel && engine->pfnCancel(); }

void OcrBeginProgress(tagocrhandle* engine, TOCRProgressFunc progress) {
  engine->pfnProgress = progress;
  // Starting below zero lets a first report of 0 percent through.
  engine->nProgressReported = -1;
}

void OcrReportProgress(tagocrhandle* engine, int percent) {
  // Progress does not run backwards: after 40, a report of 30 is dropped, while a second 40 is
  // passed on.
  if (!engine || !engine->pfnProgress || percent < engine->nProgressReported) return;
  engine->nProgressReported = percent;
  engine->pfnProgress(percent);
}

// Clearing the pointer makes a repeated call harmless.
void ForgetLaidGrey(tagocrhandle* engine) {
  free(engine->pLaidGrey);
  engine->pLaidGrey = nullptr;
  engine->nLaidWidth = engine->nLaidHeight = 0;
  engine->nLaidPrint = 0;
}

uint64_t BinImagePrint(const uint8_t* binImage, int width, int height) {
  // The buffer must hold a 4-byte header before the packed rows. A 100 x 10 image has 4 + 13 * 10
  // = 134 bytes, hashed as 16 words and 6 single bytes.
  const size_t bytes = 4 + PackedImageBytes((size_t)width, (size_t)height);
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {  // eight bytes a step
    uint64_t word;
    // Copying avoids an unaligned 64-bit read.
    memcpy(&word, binImage + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < bytes; ++i) h = (h ^ binImage[i]) * 1099511628211ull;
  return h;
}

int FreeLanguage(tagocrhandle* engine) {
  if (!engine) return OCR_ERR_HANDLE;
  if (IsChinese(engine->nChineseLanguage)) {
    // Nothing is freed, because these point into the built-in models.
    engine->pCharacterClassIndex = nullptr;
    engine->pCompressMatrix = nullptr;
    engine->pBigramIndex = nullptr;
    engine->pBigramList = nullptr;
    engine->pCharacterTemplate = nullptr;
    engine->pFirstLevelTemplate = nullptr;
    engine->pSymbolTemplate = nullptr;
    engine->pClassAttribute = nullptr;
    // Without this reset the next switch to Chinese would skip the binding and leave the pointers
    // null.
    engine->nChineseTablesBound = 0;
    engine->nChineseLanguage = 0;
  }
  if (engine->nWesternLanguage != 0) StopWesternEngine(engine);
  return OCR_OK;
}

extern "C" {

int MVOCR_InitializeEngine(void** handle, TOCRCancelFunc cancel) {
  if (!handle) return OCR_ERR_ARGUMENT;
  *handle = nullptr;
  // Zeroed memory means no language, no tables bound, no Western engine and no kept grey image.
  tagocrhandle* engine = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
  if (!engine) return OCR_ERR_MEMORY;
  engine->pfnCancel = cancel;
  *handle = engine;
  return OCR_OK;
}

// Every database the new languages need is bound or started before the engine switches: a list that
// is refused at any step leaves both languages (and the running Western engine) as they were.
static int SwitchLanguages(tagocrhandle* engine, const int* languages) {
  int chinese = 0, western = 0;
  int rc = ParseLanguageList(languages, &chinese, &western);
  if (rc != OCR_OK) return rc;

  // The Chinese tables are constant models: binding them changes no language.
  if (chinese != 0 && !engine->nChineseTablesBound) {
    rc = BindChineseTables(engine);
    if (rc != OCR_OK) return rc;
    engine->nChineseTablesBound = 1;
  }
  TGlobalData* created = nullptr;
  // An unchanged Western language keeps its running engine and starts no second one.
  if (western != 0 && western != engine->nWesternLanguage) {
    ENG20LangList request = {{0, 0, 0}, 0};
    if (western != OCR_LANG_ENGLISH) {  // English is always loaded
      request.code[0] = western;
      request.count = 1;
    }
    rc = MV_ENG20_Init(&created, request);
    if (rc != OCR_OK) {
      // A failed start may still have handed out an engine, which must be terminated here as
      // nothing else holds it.
      if (created) MV_ENG20_Term(created);
      return rc;
    }
  }

  // No step from here on can be refused. When the new list has no Western code, created is null,
  // so the old engine is stopped and none replaces it.
  engine->nChineseLanguage = chinese;
  if (western != engine->nWesternLanguage) {
    StopWesternEngine(engine);
    engine->pWesternEngine = created;
    engine->nWesternLanguage = western;
  }
  return OCR_OK;
}

int MVOCR_SetActiveLanguage(void* handle, const int* languages) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  if (!engine) return OCR_ERR_HANDLE;
  if (!languages) return OCR_ERR_LANGUAGE;
  return OcrGuardedCall([&] { return SwitchLanguages(engine, languages); });
}

int MVOCR_LayoutAnalyze(void* handle, const unsigned char* image, int width, int height, TColorType colour,
                        int deskew, unsigned char** binImage, TOCRBlockInfo** blocks, int* blockCount) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  if (!engine) return OCR_ERR_HANDLE;
  if (!image || !binImage || !blocks || !blockCount) return OCR_ERR_ARGUMENT;
  *blocks = nullptr;
  *binImage = nullptr;
  *blockCount = 0;
  // The grey image belongs to the previous page, so it goes even when this image is refused below.
  ForgetLaidGrey(engine);
  if (colour != OCR_COLOR_BINARY && colour != OCR_COLOR_GRAY) return OCR_ERR_IMAGE;
  if (width < OCR_MIN_SIDE || height < OCR_MIN_SIDE || width > OCR_MAX_SIDE || height > OCR_MAX_SIDE)
    return OCR_ERR_IMAGE;
  int rc = OcrGuardedCall(
      [&] { return LayoutPage(engine, image, width, height, colour, deskew, binImage, blocks, blockCount); });
  // Any result other than OCR_OK counts, a cancelled run included.
  if (rc != OCR_OK) {
    // Whatever a failed layout had handed out goes back; the caller gets empty outputs.
    free(*binImage);
    free(*blocks);
    *binImage = nullptr;
    *blocks = nullptr;
    *blockCount = 0;
  }
  return rc;
}

void MVOCR_FreeBlocks(void* blocks) {
  if (blocks) free(blocks);
}

void MVOCR_FreeBinImage(unsigned char* image) { MVOCR_FreeBlocks(image); }

void MVOCR_FreeTextRgns(TOCRTextRgn* regions, int count) {
  if (!regions) return;
  // The lines hang from the region records, so they must be freed before the array.
  for (int i = 0; i < count; ++i) FreeTextLines(regions[i].pLines, regions[i].nLineNum);
  free(regions);
}

void MVOCR_ExitEngine(void* handle) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  if (!engine) return;
  // The languages are released first because the Western engine is reachable only through the
  // record freed last.
  OcrGuardedCall([&] { return FreeLanguage(engine); });
  ForgetLaidGrey(engine);
  free(engine);
}

}  // extern "C"
