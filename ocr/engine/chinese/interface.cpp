// The Chinese recognition driver: blocks to an LABlock list, the lines of every block found and read,
// the post-steps, the output codes, and each block's chain cut into the caller's text lines.
#include <stdlib.h>
#include <string.h>

#include "chinese_driver.h"
#include "cnocr_rowseg.h"
#include "ocr_handle.h"

namespace {

// An engine that is null or has no callback never cancels.
bool Stop(const tagocrhandle* engine) { return engine && engine->pfnCancel && engine->pfnCancel(); }

// One LABlock per inner record, in order; null when memory ran out.
LABlock* MakeBlockList(const _cinnerblockinfo* blocks, int count) {
  // tail points at the link to fill next, so the blocks keep the order of the records. A count of
  // 0 also gives null, which the caller could not tell from a memory failure.
  LABlock* head = nullptr;
  LABlock** tail = &head;
  for (int i = 0; i < count; ++i) {
    LABlock* b = (LABlock*)malloc(sizeof(LABlock));
    if (!b) {
      DelAreaLink(head);
      return nullptr;
    }
    LABlockInit(b);
    b->left = blocks[i].iRect.left;
    b->top = blocks[i].iRect.top;
    b->right = blocks[i].iRect.right;
    b->bottom = blocks[i].iRect.bottom;
    b->layout = (int16_t)(blocks[i].nLayoutType == 1 ? 1 : 0);
    b->textType = (int16_t)(blocks[i].nTextType == 1 ? 1 : 0);
    *tail = b;
    tail = &b->next;
  }
  return head;
}

// Lines of a chain: a new line starts wherever the line number changes (line numbers are 8-bit, so a
// block of more than 256 lines wraps them; a change is what counts).
int CountLines(const _indexchar* chain) {
  int lines = 0;
  // No 8-bit line number equals -1, so the first character always opens a line.
  int current = -1;
  for (const _indexchar* c = chain; c; c = c->next)
    if (c->idx.bLineNo != current) {
      current = c->idx.bLineNo;
      ++lines;
    }
  return lines;
}

// Turns a position along and across the text into page edges, both inclusive. In vertical text
// wTop is the right edge: wTop 100 with sHeight 20 gives left 81 and right 100.
TOCRRECT CharBox(const tagINDEX& x, bool vertical) {
  const int across = x.wTop, along = x.wLeft, ae = (uint16_t)x.sHeight, al = (uint16_t)x.sWidth;
  if (vertical) return TOCRRECT{across - ae + 1, along, across, along + al - 1};
  return TOCRRECT{along, across, along + al - 1, across + ae - 1};
}

}  // namespace

// Cuts one block's chain into lines that the record then owns. An empty chain succeeds and leaves
// the record as it was; false means memory ran out.
bool CutLines(const BLOCKCHAR* r, _cinnerblockinfo* record) {
  const int lines = CountLines(r->chars);
  if (lines == 0) return true;
  TOCRTextLine* out = (TOCRTextLine*)calloc((size_t)lines, sizeof(TOCRTextLine));
  if (!out) return false;
  // The array is attached before its lines are filled, so the failure path below can hand
  // everything to CInnerBlockInfoFree; calloc leaves the pointers of lines not yet reached null.
  record->pLines = out;
  record->nLineNum = lines;
  const bool vertical = r->layout == 1;
  const _indexchar* c = r->chars;
  for (int li = 0; li < lines && c; ++li) {
    const int lineNo = c->idx.bLineNo;
    const _indexchar* first = c;
    int n = 0;
    for (const _indexchar* k = c; k && k->idx.bLineNo == lineNo; k = k->next)
      if (n < CN_OUTPUT_LINE_CHARS) ++n;
    TOCRTextLine* line = &out[li];
    // The extra zeroed element leaves a 0 after the last code.
    line->pCodes = (unsigned short*)calloc((size_t)n + 1, sizeof(unsigned short));
    line->pDistances = (unsigned short*)calloc((size_t)n + 1, sizeof(unsigned short));
    line->pCharRects = (TOCRRECT*)calloc((size_t)(n > 0 ? n : 1), sizeof(TOCRRECT));
    if (!line->pCodes || !line->pDistances || !line->pCharRects) {
      CInnerBlockInfoFree(record);
      record->nLineNum = 0;
      return false;
    }
    line->nCharNum = n;
    int kept = 0;
    TOCRRECT last = {0, 0, 0, 0};
    for (; c && c->idx.bLineNo == lineNo; c = c->next) {
      // The loop must still walk over the dropped characters, or they would be taken for the start
      // of the next line.
      if (kept >= CN_OUTPUT_LINE_CHARS) continue;  // the rest of an over-long line is dropped
      const bool none = c->idx.code[0] == CN_CODE_END;
      line->pCodes[kept] = none ? (unsigned short)CN_SPACE_CODE : c->idx.code[0];
      line->pDistances[kept] = none ? 0 : c->idx.dist[0];
      last = CharBox(c->idx, vertical);
      line->pCharRects[kept] = last;
      ++kept;
    }
    // The line's start and its extent across the text come from its first character, its end from
    // the last one kept.
    const tagINDEX& f = first->idx;
    if (vertical)
      line->iRect = TOCRRECT{f.wLineTop - f.wLineHeight + 1, f.wLineStart, f.wLineTop, last.bottom};
    else
      line->iRect = TOCRRECT{f.wLineStart, f.wLineTop, last.right, f.wLineTop + f.wLineHeight - 1};
  }
  return true;
}

// Finds the lines of the blocks and reads them into one BLOCKCHAR per block. The work area is
// shared by all blocks and freed on each way out. Null is returned on failure or cancellation, and
// partial results are dropped.
BLOCKCHAR* GetIdx(tagocrhandle* engine, uint8_t* page, int width, int height, LABlock* blocks, int noWestern) {
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (!work) return nullptr;
  work->nMode = CN_MODE_HORIZONTAL;
  // Pages of any width go on: a line too long for the word segmentation is cut into pieces by the
  // word-index drivers.
  OcrReportProgress(engine, 20);
  _blockline* lines = nullptr;
  if (!page || GetRowSegment(page, width, height, blocks, &lines) != 0 || Stop(engine)) {
    FreeBLOCKLine(lines);
    free(work);
    return nullptr;
  }
  OcrReportProgress(engine, 30);
  work->nLatinRuns = noWestern == 0 ? 1 : 0;
  int total = 0;
  for (const _blockline* b = lines; b; b = b->next)
    for (const _line* l = b->lines; l; l = l->next) ++total;
  work->nLineTotal = total;

  BLOCKCHAR* head = nullptr;
  BLOCKCHAR** tail = &head;
  bool failed = false;
  for (_blockline* b = lines; b && !failed; b = b->next) {
    BLOCKCHAR* r = (BLOCKCHAR*)malloc(sizeof(BLOCKCHAR));
    if (!r) {
      failed = true;
      break;
    }
    BLOCKCHARInit(r);
    // This number leads the result back to the caller's record in FbsChRecEngine.
    r->wBlockNo = b->index;
    r->layout = (int16_t)(b->vertical ? 1 : 0);
    int status = 0;
    r->chars = b->vertical ? GetVerWordIdx(engine, page, width, height, b->lines, work, &status)
                           : GetHorWordIdx(engine, page, width, height, b->lines, work, &status);
    *tail = r;
    tail = &r->next;
    // The block is already linked at this point, so FreeIdx releases its characters too when it
    // failed.
    if (status != 0 || Stop(engine)) failed = true;
  }
  FreeBLOCKLine(lines);
  free(work);
  if (failed) {
    FreeIdx(head);
    return nullptr;
  }
  return head;
}

// Runs the whole recognition and writes the lines into blocks. The post-steps work on the
// character chains, so they come before ConvertCode and CutLines. A cancellation returns OCR_OK
// with no lines cut.
int FbsChRecEngine(tagocrhandle* engine, uint8_t* page, int width, int height, _cinnerblockinfo* blocks, int count,
                   int noWestern) {
  if (!page || !blocks || count == 0) return OCR_ERR_ARGUMENT;
  LABlock* list = MakeBlockList(blocks, count);
  if (!list) return OCR_ERR_MEMORY;
  if (Stop(engine)) {
    DelAreaLink(list);
    return OCR_OK;
  }
  BLOCKCHAR* result = GetIdx(engine, page, width, height, list, noWestern);
  AdjustTraditional(result);
  for (BLOCKCHAR* r = result; r; r = r->next)
    if (r->layout == 1) AdjustVerIdx(&r->chars);
  result = AddBlank(VerifySymbol(result));
  DelAreaLink(list);
  if (Stop(engine)) {
    FreeIdx(result);
    return OCR_OK;
  }
  ConvertCode(engine, result);
  for (BLOCKCHAR* r = result; r; r = r->next) {
    // Keeps a block number past the end of the caller's array from being used as an index.
    if (r->wBlockNo >= count) continue;
    if (!CutLines(r, &blocks[r->wBlockNo])) {
      FreeIdx(result);
      OcrReportProgress(engine, 100);
      return OCR_ERR_MEMORY;
    }
  }
  FreeIdx(result);
  OcrReportProgress(engine, 100);
  return OCR_OK;
}

// ---- Image helpers --------------------------------------------------------------------------------

void GetImageBlk(const uint8_t* image, int width, int height, tagRECT rect, uint8_t* target) {
  if (!image || !target || rect.right < rect.left || rect.bottom < rect.top) return;
  // Rows are packed eight pixels to a byte, leftmost in the highest bit: a width of 10 takes 2
  // bytes, and x = 10 is bit 0x20 of byte 1.
  const size_t stride = ((size_t)width + 7) / 8;
  const int64_t w = rect.right - rect.left + 1;
  const size_t out = ((size_t)w + 7) / 8;
  // Clearing first leaves the parts of the rectangle outside the page blank. The target must hold
  // this many bytes.
  memset(target, 0, out * (size_t)(rect.bottom - rect.top + 1));
  for (int64_t y = rect.top; y <= rect.bottom; ++y) {
    if (y < 0 || y >= height) continue;
    for (int64_t x = rect.left; x <= rect.right; ++x) {
      if (x < 0 || x >= width) continue;
      if (image[(size_t)y * stride + (size_t)x / 8] & (0x80 >> (x & 7))) {
        const int64_t tx = x - rect.left;
        target[(size_t)(y - rect.top) * out + (size_t)tx / 8] |= (uint8_t)(0x80 >> (tx & 7));
      }
    }
  }
}

// Tells whether enough of a lies in b. Normally over half of its width and height must overlap; a
// flat box (ah < 6) needs any overlap in height, a narrow one (aw < 4) a single column. With a
// spanning 0 to 20 and b starting at 8, iw is 12, over the 10 needed.
int InBox(tagRECT a, tagRECT b) {
  const int64_t il = a.left > b.left ? a.left : b.left;
  const int64_t ir = a.right < b.right + 1 ? a.right : b.right + 1;
  const int64_t it = a.top > b.top ? a.top : b.top;
  const int64_t ib = a.bottom < b.bottom + 1 ? a.bottom : b.bottom + 1;
  const int64_t iw = ir - il, ih = ib - it;
  const int64_t aw = a.right - a.left, ah = a.bottom - a.top;
  if (ah < 6) return ih > 0 && iw > aw / 2 ? 1 : 0;
  if (aw >= 4) {
    if (ih <= ah / 2) return 0;
    return iw > aw / 2 ? 1 : 0;
  }
  return ih > ah / 2 && iw >= 1 ? 1 : 0;
}

// Blanks everything outside the blocks by clearing the page and putting their pixels back from a
// copy. Overlapping blocks do no harm, and an empty list blanks the page. When the copy cannot be
// allocated, the image stays unchanged.
int ClipImageRegion(uint8_t* image, int width, int height, const LABlock* blocks) {
  if (!image || width <= 0 || height <= 0) return OCR_ERR_ARGUMENT;
  const size_t stride = ((size_t)width + 7) / 8, bytes = stride * (size_t)height;
  uint8_t* copy = (uint8_t*)malloc(bytes);
  if (!copy) return OCR_ERR_MEMORY;
  memcpy(copy, image, bytes);
  memset(image, 0, bytes);
  for (const LABlock* b = blocks; b; b = b->next) {
    // Edges are inclusive and clipped to the page; a block wholly outside it ends up with an empty
    // range.
    int64_t bottom = b->bottom > height - 1 ? height - 1 : b->bottom;
    int64_t right = b->right > width - 1 ? width - 1 : b->right;
    int64_t top = b->top < 0 ? 0 : b->top, left = b->left < 0 ? 0 : b->left;
    for (int64_t y = top; y <= bottom; ++y)
      for (int64_t x = left; x <= right; ++x) {
        const size_t at = (size_t)y * stride + (size_t)x / 8;
        image[at] |= (uint8_t)(copy[at] & (0x80 >> (x & 7)));
      }
  }
  free(copy);
  return OCR_OK;
}
