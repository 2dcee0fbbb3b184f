// MVOCR_Recognize and MVOCR_RecognizeBlock: caller's blocks to inner records, driver, text regions.
#include <stdlib.h>

#include "block_checks.h"
#include "imagebin.h"
#include "ocr_handle.h"

namespace {

void FreeInnerRecords(_cinnerblockinfo* records, int count) {
  if (!records) return;
  for (int i = 0; i < count; ++i) CInnerBlockInfoFree(&records[i]);
  free(records);
}

int RunDriver(tagocrhandle* engine, uint8_t* page, int width, int height, _cinnerblockinfo* records, int count,
              const uint8_t* grey) {
  if (ChineseActive(engine))
    return FbsChRecEngine(engine, page, width, height, records, count, WesternActive(engine) ? 0 : 1);
  if (WesternActive(engine)) return FbsEngRecEngine(engine, page, width, height, records, count, 0, grey);
  return OCR_OK;
}

// Width and height of a binary page image from its big-endian header.
void ReadHeader(const uint8_t* image, int* width, int* height) {
  *width = (image[0] << 8) | image[1];
  *height = (image[2] << 8) | image[3];
}

bool SideOk(int side) { return side >= OCR_MIN_SIDE && side <= OCR_MAX_SIDE; }

void ShiftRect(TOCRRECT* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// A single Western line gets room for its ascenders and descenders.
void WidenWesternLine(tagRECT* rect, int height) {
  const int64_t h = rect->bottom - rect->top;
  const int64_t top = rect->top - h / 3;
  const int64_t bottom = rect->bottom + (rect->bottom - top) / 3;
  rect->top = top > 0 ? top : 0;
  rect->bottom = bottom < height ? bottom : height - 1;
}

void ShiftLines(TOCRTextRgn* region, int dx, int dy) {
  for (int i = 0; i < region->nLineNum; ++i) {
    TOCRTextLine* line = &region->pLines[i];
    ShiftRect(&line->iRect, dx, dy);
    for (int c = 0; c < line->nCharNum; ++c) ShiftRect(&line->pCharRects[c], dx, dy);
  }
}

// Reports progress 10 and binarises the rectangle. A stop on the cancel callback, during the
// binarisation or right after a failed one, is an empty success (0 with a null image): a
// half-binarised block is never read.
int BinariseRegion(tagocrhandle* engine, const unsigned char* image, int width, int height, TColorType colour,
                   tagRECT rect, uint8_t** out, uint16_t* bw, uint16_t* bh) {
  *out = nullptr;
  OcrReportProgress(engine, 10);
  const int rc = FbsBtMp2BinFastBlock(engine, image, width, height, colour, rect, OCR_BACKGROUND_AUTO, out, bw, bh);
  if (rc == OCR_OK) return OCR_OK;
  free(*out);
  *out = nullptr;
  if (rc == OCR_STATUS_CANCELLED || OcrCancelled(engine)) return OCR_OK;
  return rc;
}

// A rectangle of the turned block image (ImageRotate of a w x h image by turn) on the unturned one.
void UnturnRect(TOCRRECT* r, int turn, int w, int h) {
  const TOCRRECT t = *r;
  if (turn == OCR_ROTATE_180)
    *r = TOCRRECT{w - 1 - t.right, h - 1 - t.bottom, w - 1 - t.left, h - 1 - t.top};
  else if (turn == OCR_ROTATE_90_CCW)  // turned (X, Y) came from (w - 1 - Y, X)
    *r = TOCRRECT{w - 1 - t.bottom, t.left, w - 1 - t.top, t.right};
  else if (turn == OCR_ROTATE_90_CW)  // turned (X, Y) came from (Y, h - 1 - X)
    *r = TOCRRECT{t.top, h - 1 - t.right, t.bottom, h - 1 - t.left};
}

// Moves the drivers' lines into the caller's regions: region i takes the lines of the record of its
// rectangle (slot[firstOf[i]]); a repeated rectangle gets a copy of its first region's lines.
int HandOutRegions(_cinnerblockinfo* records, const int* firstOf, const int* slot, int count, TOCRTextRgn** regions) {
  TOCRTextRgn* out = (TOCRTextRgn*)calloc((size_t)count, sizeof(TOCRTextRgn));
  if (!out) return OCR_ERR_MEMORY;
  for (int i = 0; i < count; ++i) {
    _cinnerblockinfo* record = &records[slot[firstOf[i]]];
    out[i].iRect = record->iRect;
    out[i].nLayoutType = record->nLayoutType;
    out[i].nIndex = record->nIndex;
    out[i].nLineNum = record->nLineNum;
    if (firstOf[i] == i) {
      out[i].pLines = record->pLines;
      record->pLines = nullptr;
      continue;
    }
    if (CopyTextLines(out[firstOf[i]].pLines, out[firstOf[i]].nLineNum, &out[i].pLines) != OCR_OK) {
      for (int j = 0; j < i; ++j) FreeTextLines(out[j].pLines, out[j].nLineNum);
      free(out);
      return OCR_ERR_MEMORY;
    }
  }
  *regions = out;
  return OCR_OK;
}

int RecognizePage(void* handle, unsigned char* binImage, TOCRRecognizeSetting setting, TOCRBlockInfo* blocks,
                  int* blockCount, TOCRTextRgn** regions, int* rotation, TOCRProgressFunc progress) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  if (!engine) return OCR_ERR_HANDLE;
  if (!binImage || !blocks || !blockCount || !regions || !rotation || *blockCount < 1) return OCR_ERR_ARGUMENT;
  *regions = nullptr;
  *rotation = OCR_ROTATE_NONE;
  OcrBeginProgress(engine, progress);
  if (engine->nChineseLanguage == 0 && engine->nWesternLanguage == 0) return OCR_ERR_NO_DATABASE;
  int width, height;
  ReadHeader(binImage, &width, &height);
  if (!SideOk(width) || !SideOk(height)) return OCR_ERR_IMAGE;
  if (OcrCancelled(engine)) return OCR_OK;
  // Every rectangle is checked against the page before a pixel is read.
  TOCRBlockInfo* checked = nullptr;
  int rc = ClipBlocksToPage(blocks, *blockCount, width, height, &checked);
  if (rc != OCR_OK) return rc;

  uint8_t* turnedImage = nullptr;
  TOCRBlockInfo* turnedBlocks = nullptr;
  int turnedCount = 0;
  const TOCRBlockInfo* source = checked;
  int count = *blockCount;
  uint8_t* page = binImage + 4;
  _cinnerblockinfo* records = nullptr;
  int* firstOf = nullptr;
  int* slot = nullptr;
  int distinct = 0;
  auto release = [&]() {
    FreeInnerRecords(records, distinct);
    free(firstOf);
    free(slot);
    free(turnedImage);
    free(turnedBlocks);
    free(checked);
  };
  if (setting.nAutoRotate == 1) {
    int turn = OCR_ROTATE_NONE;
    rc = ImageRotateAnalyse(engine, binImage, checked, count, progress, &turnedImage, &turnedBlocks, &turnedCount,
                            &turn);
    if (rc != OCR_OK) {
      release();
      return rc;
    }
    if (turn != OCR_ROTATE_NONE && turnedImage && turnedBlocks && turnedCount > 0) {
      ReadHeader(turnedImage, &width, &height);
      if (!SideOk(width) || !SideOk(height)) {
        release();
        return OCR_ERR_IMAGE;
      }
      source = turnedBlocks;
      count = turnedCount;
      page = turnedImage + 4;
      *blockCount = turnedCount;
      *rotation = turn;
    }
  }

  // One inner record per distinct rectangle: a block given many times is read once.
  firstOf = (int*)malloc(sizeof(int) * (size_t)count);
  slot = (int*)malloc(sizeof(int) * (size_t)count);
  if (!firstOf || !slot) {
    release();
    return OCR_ERR_MEMORY;
  }
  const int kinds = FindRepeatedBlocks(source, count, firstOf);
  if (kinds < 0) {
    release();
    return kinds;
  }
  records = (_cinnerblockinfo*)calloc((size_t)kinds, sizeof(_cinnerblockinfo));
  if (!records) {
    release();
    return OCR_ERR_MEMORY;
  }
  distinct = kinds;
  for (int i = 0, next = 0; i < count; ++i) {
    if (firstOf[i] != i) continue;
    slot[i] = next;
    records[next].iRect = source[i].iRect;
    records[next].nLayoutType = source[i].nLayoutType;
    records[next].nIndex = source[i].nIndex;
    ++next;
  }
  // The grey of the last layout, when this is the very 1-bit page it made and it is read unturned.
  const uint8_t* grey = nullptr;
  if (engine->pLaidGrey && page == binImage + 4 && width == engine->nLaidWidth && height == engine->nLaidHeight &&
      BinImagePrint(binImage, width, height) == engine->nLaidPrint)
    grey = engine->pLaidGrey;
  rc = RunDriver(engine, page, width, height, records, distinct, grey);
  if (rc == OCR_OK) rc = HandOutRegions(records, firstOf, slot, count, regions);
  if (rc == OCR_OK) {
    // A repeated block keeps its own position in the reading order.
    for (int i = 0; i < count; ++i) (*regions)[i].nIndex = source[i].nIndex;
  }
  release();
  return rc;
}

int RecognizeOneBlock(void* handle, const unsigned char* image, int width, int height, TColorType colour,
                      TOCRLayoutBlockInfo block, int nAutoRotate, TOCRTextRgn** region, int* rotation,
                      TOCRProgressFunc progress) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  if (!engine) return OCR_ERR_HANDLE;
  if (!image || !region || !rotation) return OCR_ERR_ARGUMENT;
  *rotation = OCR_ROTATE_NONE;
  OcrBeginProgress(engine, progress);
  *region = nullptr;
  if (engine->nChineseLanguage == 0 && engine->nWesternLanguage == 0) return OCR_ERR_HANDLE;
  if (!SideOk(width) || !SideOk(height)) return OCR_ERR_IMAGE;

  tagRECT rect = {block.iRect.left, block.iRect.top, block.iRect.right, block.iRect.bottom};
  if (!ChineseActive(engine) && block.nTextType == 1) WidenWesternLine(&rect, height);
  uint8_t* blockImage = nullptr;
  uint16_t bw = 0, bh = 0;
  int rc = BinariseRegion(engine, image, width, height, colour, rect, &blockImage, &bw, &bh);
  if (rc != OCR_OK || !blockImage) return rc;
  if (OcrCancelled(engine)) {
    free(blockImage);
    return OCR_OK;
  }

  _cinnerblockinfo record = {};
  record.nIndex = 1;
  record.nTextType = block.nTextType;
  int imageWidth = bw, imageHeight = bh;
  int turn = OCR_ROTATE_NONE;
  if (nAutoRotate == 1) {
    uint8_t* turned = nullptr;
    int tw = 0, th = 0;
    rc = ImageRotateAnalyseBlock(engine, blockImage, bw, bh, block, progress, &turned, &tw, &th, &turn);
    if (rc != OCR_OK) {
      free(turned);
      free(blockImage);
      return rc;
    }
    if (turn != OCR_ROTATE_NONE && turned) {
      free(blockImage);
      blockImage = turned;
      imageWidth = tw;
      imageHeight = th;
      record.iRect = {0, 0, tw - 1, th - 1};
      record.nLayoutType = turn == OCR_ROTATE_180 ? block.nLayoutType : (block.nLayoutType == 0 ? 1 : 0);
      *rotation = turn;
    } else {
      free(turned);
      turn = OCR_ROTATE_NONE;
    }
  }
  if (turn == OCR_ROTATE_NONE) {
    record.iRect = {0, 0, (int)(rect.right - rect.left), (int)(rect.bottom - rect.top)};
    record.nLayoutType = block.nLayoutType;
  }
  RemoveNonChar(blockImage, imageWidth, imageHeight);
  rc = RunDriver(engine, blockImage, imageWidth, imageHeight, &record, 1, nullptr);
  if (rc != OCR_OK || OcrCancelled(engine)) {
    CInnerBlockInfoFree(&record);
    free(blockImage);
    return rc;
  }
  TOCRTextRgn* out = (TOCRTextRgn*)calloc(1, sizeof(TOCRTextRgn));
  if (!out) {
    CInnerBlockInfoFree(&record);
    free(blockImage);
    return OCR_ERR_MEMORY;
  }
  out->iRect = block.iRect;
  out->nLayoutType = record.nLayoutType;
  out->nLineNum = record.nLineNum;
  out->nIndex = 1;
  out->pLines = record.pLines;
  record.pLines = nullptr;
  for (int i = 0; i < out->nLineNum; ++i) {
    TOCRTextLine* line = &out->pLines[i];
    UnturnRect(&line->iRect, turn, bw, bh);
    for (int c = 0; c < line->nCharNum; ++c) UnturnRect(&line->pCharRects[c], turn, bw, bh);
  }
  ShiftLines(out, (int)rect.left, (int)rect.top);
  free(blockImage);
  *region = out;
  return OCR_OK;
}

int RecognizeSpecial(void* handle, const unsigned char* image, int width, int height, TColorType colour,
                     TOCRRECT regionRect, int specialType, TOCRTextRgn** region, TOCRProgressFunc progress) {
  tagocrhandle* engine = (tagocrhandle*)handle;
  if (!engine || !WesternActive(engine)) return OCR_ERR_HANDLE;
  if (!image || !region) return OCR_ERR_ARGUMENT;
  *region = nullptr;
  OcrBeginProgress(engine, progress);
  if (!SideOk(width) || !SideOk(height)) return OCR_ERR_IMAGE;
  tagRECT rect = {regionRect.left, regionRect.top, regionRect.right, regionRect.bottom};
  WidenWesternLine(&rect, height);
  uint8_t* blockImage = nullptr;
  uint16_t bw = 0, bh = 0;
  int rc = BinariseRegion(engine, image, width, height, colour, rect, &blockImage, &bw, &bh);
  if (rc != OCR_OK || !blockImage) return rc;
  _cinnerblockinfo record = {};
  record.nIndex = 1;
  record.nTextType = 1;
  record.iRect = {0, 0, (int)(rect.right - rect.left), (int)(rect.bottom - rect.top)};
  // The special field types are read by nothing yet: their regions come back without lines.
  const int type = specialType >= 0 && specialType <= 2 ? specialType + 1 : 0;
  rc = FbsEngRecEngine(engine, blockImage, bw, bh, &record, 1, type);
  free(blockImage);
  if (rc != OCR_OK) {
    CInnerBlockInfoFree(&record);
    return rc;
  }
  TOCRTextRgn* out = (TOCRTextRgn*)calloc(1, sizeof(TOCRTextRgn));
  if (!out) {
    CInnerBlockInfoFree(&record);
    return OCR_ERR_MEMORY;
  }
  out->iRect = regionRect;
  out->nIndex = 1;
  out->nLineNum = record.nLineNum;
  out->pLines = record.pLines;
  record.pLines = nullptr;
  ShiftLines(out, (int)rect.left, (int)rect.top);
  *region = out;
  return OCR_OK;
}

}  // namespace

// Special fields (not exported, not reached by the exports): one widened region of a raw image read
// by the Western driver with the field's recognition type.
int MVOCR_RecognizeSpecialRegion(void* handle, const unsigned char* image, int width, int height, TColorType colour,
                                 TOCRRECT rect, int specialType, TOCRTextRgn** region, TOCRProgressFunc progress) {
  const int rc = OcrGuardedCall(
      [&] { return RecognizeSpecial(handle, image, width, height, colour, rect, specialType, region, progress); });
  if (rc != OCR_OK && region) *region = nullptr;
  return rc;
}

extern "C" {

// A call that fails, or stops on the cancel callback before it has regions, hands out nothing: null
// regions, a count of 0 and no rotation.
int MVOCR_Recognize(void* handle, unsigned char* binImage, TOCRRecognizeSetting setting, TOCRBlockInfo* blocks,
                    int* blockCount, TOCRTextRgn** regions, int* rotation, TOCRProgressFunc progress) {
  const int rc = OcrGuardedCall(
      [&] { return RecognizePage(handle, binImage, setting, blocks, blockCount, regions, rotation, progress); });
  if (rc != OCR_OK || (regions && !*regions)) {
    if (regions) *regions = nullptr;
    if (blockCount) *blockCount = 0;
    if (rotation) *rotation = OCR_ROTATE_NONE;
  }
  return rc;
}

int MVOCR_RecognizeBlock(void* handle, const unsigned char* image, int width, int height, TColorType colour,
                         TOCRLayoutBlockInfo block, int nAutoRotate, TOCRTextRgn** region, int* rotation,
                         TOCRProgressFunc progress) {
  const int rc = OcrGuardedCall([&] {
    return RecognizeOneBlock(handle, image, width, height, colour, block, nAutoRotate, region, rotation, progress);
  });
  if (rc != OCR_OK || (region && !*region)) {
    if (region) *region = nullptr;
    if (rotation) *rotation = OCR_ROTATE_NONE;
  }
  return rc;
}

}  // extern "C"
