// The Western recognition driver: one Western engine call per block, results turned into text lines.
#include <stdlib.h>

#include "ocr_handle.h"

namespace {

// A line keeps whole words until this many characters have been collected.
const int kLineCharLimit = 401;

// Code-page 1252 bytes that leave the engine as Unicode values.
uint16_t OutputCode(uint16_t byte) {
  switch (byte) {
    case 0x80: return 0x20AC;  // euro sign
    case 0x89: return 0x2030;  // per mille sign
    case 0x81: return 0xFFE5;  // the engine's yen sign
    case 0x8D: return 0x2116;  // the engine's numero sign
    default: return byte;
  }
}

struct LineBuilder {
  uint16_t* codes = nullptr;
  uint16_t* dists = nullptr;
  TOCRRECT* boxes = nullptr;
  int count = 0, capacity = 0;

  bool Push(uint16_t code, uint16_t dist, TOCRRECT box) {
    if (count + 1 >= capacity) {  // room for the closing 0 as well
      int grown = capacity ? capacity * 2 : 64;
      uint16_t* c = (uint16_t*)realloc(codes, sizeof(uint16_t) * grown);
      if (c) codes = c;
      uint16_t* d = (uint16_t*)realloc(dists, sizeof(uint16_t) * grown);
      if (d) dists = d;
      TOCRRECT* b = (TOCRRECT*)realloc(boxes, sizeof(TOCRRECT) * grown);
      if (b) boxes = b;
      if (!c || !d || !b) return false;
      capacity = grown;
    }
    codes[count] = code;
    dists[count] = dist;
    boxes[count] = box;
    ++count;
    return true;
  }
  void Release() {
    free(codes);
    free(dists);
    free(boxes);
    codes = dists = nullptr;
    boxes = nullptr;
  }
};

// Fills one output line from a Western result line; false when memory ran out (nothing is kept).
bool FillLine(const _lineinfo* in, TOCRTextLine* out) {
  LineBuilder b;
  int prevRight = in->box.left;
  bool ok = true;
  for (const _wordinfo* w = in->words; w && ok && b.count < kLineCharLimit; w = w->next) {
    int spaces = w->spaceCount;
    if (spaces > 0) {
      int gap = w->box.left - prevRight - 1;
      int width = gap / spaces > 1 ? gap / spaces : 1;
      for (int j = 0; j < spaces && ok; ++j) {
        int left = prevRight + 1 + j * width;
        ok = b.Push(0x0020, 0, TOCRRECT{left, w->box.top, left + width - 1, w->box.bottom});
      }
    }
    for (const _charinfo* c = w->chars; c && ok; c = c->next) {
      TOCRRECT box = {c->box.left, c->box.top, c->box.right, c->box.bottom};
      if (c->count == 0) ok = b.Push(0x0020, 0, box);
      else ok = b.Push(OutputCode(c->code[0]), c->dist[0], box);
    }
    prevRight = w->box.right;
  }
  // A line without characters still gets its closing 0 and an (empty) box array.
  if (ok && b.count == 0 && b.capacity == 0) {
    b.codes = (uint16_t*)malloc(sizeof(uint16_t));
    b.dists = (uint16_t*)malloc(sizeof(uint16_t));
    b.boxes = (TOCRRECT*)malloc(sizeof(TOCRRECT));
    ok = b.codes && b.dists && b.boxes;
  }
  if (!ok) {
    b.Release();
    return false;
  }
  b.codes[b.count] = 0;
  b.dists[b.count] = 0;
  out->pCodes = b.codes;
  out->pDistances = b.dists;
  out->pCharRects = b.boxes;
  out->nCharNum = b.count;
  out->iRect = TOCRRECT{in->box.left, in->box.top, in->box.right, in->box.bottom};
  return true;
}

}  // namespace

int FbsEngRecEngine(tagocrhandle* engine, uint8_t* page, int width, int height, _cinnerblockinfo* blocks,
                    int count, int type) {
  if (!engine || !page || !blocks || count <= 0) return OCR_ERR_ARGUMENT;
  if (width < 6 || height < 6) return OCR_ERR_IMAGE;
  if (OcrCancelled(engine)) return OCR_OK;
  OcrReportProgress(engine, 0);
  _recblock* node = (_recblock*)calloc(1, sizeof(_recblock));
  if (!node) return OCR_ERR_MEMORY;
  if (OcrCancelled(engine)) {
    free(node);
    return OCR_OK;
  }
  int result = OCR_OK;
  for (int k = 0; k < count; ++k) {
    _cinnerblockinfo* block = &blocks[k];
    node->box.top = (int16_t)block->iRect.top;
    node->box.bottom = (int16_t)block->iRect.bottom;
    node->box.left = (int16_t)block->iRect.left;
    node->box.right = (int16_t)block->iRect.right;
    node->next = nullptr;
    _regioninfo* regions = nullptr;
    if (type == 0) {
      if (count == 1 && block->nTextType == 1)
        regions = MV_ENG20_RECOGLINE_ENGSTR(engine->pWesternEngine, page, width, height, node);
      else
        regions = MV_ENG20_RECOGIMG_ENGSTR(engine->pWesternEngine, page, width, height, node, engine->pfnProgress,
                                           engine->pfnCancel);
    }
    OcrReportProgress(engine, 100 * (k + 1) / (count + 1));
    if (!regions) continue;
    int lines = regions->lineCount;
    if (lines > 0) {
      block->pLines = (TOCRTextLine*)calloc((size_t)lines, sizeof(TOCRTextLine));
      if (!block->pLines) {
        block->nLineNum = 0;
        result = OCR_ERR_MEMORY;
        MV_ENG20_FREERGNINFO_ENGSTR(regions);
        break;
      }
      block->nLineNum = lines;
      int i = 0;
      for (const _lineinfo* line = regions->lines; line && i < lines; line = line->next, ++i) {
        if (!FillLine(line, &block->pLines[i])) {
          result = OCR_ERR_MEMORY;
          break;
        }
      }
    }
    MV_ENG20_FREERGNINFO_ENGSTR(regions);
  }
  free(node);
  OcrReportProgress(engine, 100);
  return result;
}
