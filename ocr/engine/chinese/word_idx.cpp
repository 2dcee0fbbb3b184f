// Word-index drivers: each line of a block cut out of the page, segmented and read by WordSeg, and its
// characters moved onto the page and collected into the block's chain with line numbers.
#include <stdlib.h>
#include <string.h>

#include "cnocr_rowseg.h"
#include "exnewcut.h"
#include "mixenglish.h"
#include "ocr_handle.h"

void FreeChainIdx(_indexchar* chain) {
  while (chain) {
    _indexchar* n = chain->next;
    free(chain);
    chain = n;
  }
}

namespace {

enum { kOutOfMemory = -1004 };

// The widest run of blank columns of a packed image within [from, to]; -1 when none.
int WidestGap(const uint8_t* img, int w, int h, int from, int to) {
  size_t stride = ((size_t)w + 7) / 8;
  int best = -1, bestLen = 0, runStart = -1;
  for (int x = from; x <= to + 1; x++) {
    bool blank = x <= to;
    if (blank)
      for (int y = 0; y < h; y++)
        if (img[(size_t)y * stride + (size_t)x / 8] & (0x80 >> (x & 7))) {
          blank = false;
          break;
        }
    if (blank) {
      if (runStart < 0) runStart = x;
    } else if (runStart >= 0) {
      if (x - runStart > bestLen) {
        bestLen = x - runStart;
        best = (runStart + x - 1) / 2;
      }
      runStart = -1;
    }
  }
  return best;
}

struct LineReader {
  tagocrhandle* engine;
  __pGlobal_var* work;
  int mode;
};

// Segments one packed line image (w x h) into work->chars; a line longer than word segmentation takes
// is cut at its widest blank gaps into byte-aligned pieces read in order. Records keep line-image
// coordinates. Returns the number of records, -1 when memory ran out.
int ReadLineImage(const LineReader& lr, const uint8_t* img, int w, int h) {
  size_t stride = ((size_t)w + 7) / 8;
  INDEX* all = nullptr;
  int total = 0;
  int start = 0;
  while (start < w) {
    int end = w;  // exclusive
    if (w - start > CN_LINE_PIECE_MAX) {
      int cut = WidestGap(img, w, h, start + CN_LINE_PIECE_MAX / 2, start + CN_LINE_PIECE_MAX - 1);
      if (cut < 0) cut = start + CN_LINE_PIECE_MAX - 1;
      end = cut & ~7;  // pieces start on a byte
      if (end <= start) end = start + (CN_LINE_PIECE_MAX & ~7);
    }
    int pw = end - start;
    size_t ps = ((size_t)pw + 7) / 8;
    uint8_t* piece = (uint8_t*)calloc(ps * (size_t)h, 1);
    if (!piece) {
      free(all);
      return -1;
    }
    for (int y = 0; y < h; y++) memcpy(piece + (size_t)y * ps, img + (size_t)y * stride + (size_t)start / 8, ps);
    if (pw & 7)
      for (int y = 0; y < h; y++) piece[(size_t)y * ps + ps - 1] &= (uint8_t)(0xFF00 >> (pw & 7));
    int n = WordSeg(lr.engine, (char*)piece, pw, h, nullptr, lr.mode, lr.work);
    free(piece);
    if (start == 0 && end == w) return n;  // the whole line in one piece: records stay in work
    if (n > 0) {
      INDEX* grown = (INDEX*)realloc(all, (size_t)(total + n) * sizeof(INDEX));
      if (!grown) {
        free(all);
        return -1;
      }
      all = grown;
      for (int i = 0; i < n; i++) {
        all[total + i] = lr.work->chars[i];
        all[total + i].wLeft = (uint16_t)(all[total + i].wLeft + start);
      }
      total += n;
    }
    start = end;
  }
  if (total > CN_LINE_CHARS) total = CN_LINE_CHARS;  // the line record holds this many
  if (total) memcpy(lr.work->chars, all, (size_t)total * sizeof(INDEX));
  free(all);
  return total;
}

void Progress(tagocrhandle* engine, __pGlobal_var* work) {
  work->nLineCounter++;
  TOCRProgressFunc progress = engine ? engine->pfnProgress : nullptr;
  int total = work->nLineTotal, done = work->nLineCounter;
  if (!progress || total == 0) return;
  int p = 5 * done / total;
  if (p != 5 * (done - 1) / total) progress(40 + 10 * p);
}

// Appends count records of the line as nodes; false when a node could not be allocated.
bool AppendLine(_indexchar*** tail, __pGlobal_var* work, int count, const _line* l, bool vertical, int lineNo,
                int stripTop, int stripLeft) {
  _indexchar* first = nullptr;
  for (int i = 0; i < count; i++) {
    INDEX* rec = &work->chars[i];
    if (vertical) {
      rec->wLineTop = (uint16_t)l->right;
      rec->wLineHeight = (uint16_t)(l->right - l->left + 1);
      int localTop = rec->wTop;
      rec->wTop = (uint16_t)(l->right - localTop);
      rec->wLeft = (uint16_t)(rec->wLeft + l->top);
      rec->wLineStart = (uint16_t)l->top;
    } else {
      rec->wLineTop = (uint16_t)l->top;
      rec->wLineHeight = (uint16_t)(l->bottom - l->top + 1);
      rec->wTop = (uint16_t)(rec->wTop + stripTop);
      rec->wLeft = (uint16_t)(rec->wLeft + stripLeft);
      rec->wLineStart = (uint16_t)l->left;
    }
    rec->bLineNo = (uint8_t)lineNo;
    rec->bIndexInLine = (uint8_t)i;
    _indexchar* node = (_indexchar*)malloc(sizeof(_indexchar));
    if (!node) return false;
    INDEXCHAINInit(node);
    node->idx = *rec;
    node->next = nullptr;
    **tail = node;
    *tail = &node->next;
    if (!first) first = node;
  }
  for (_indexchar* n = first; n; n = n->next) n->idx.bLineChars = (uint8_t)count;
  return true;
}

bool DigitWiderThanHigh(const __pGlobal_var* work, int count) {
  for (int i = 0; i < count; i++) {
    const INDEX& r = work->chars[i];
    if (r.code[0] >= 9593 && r.code[0] <= 9602 && (uint16_t)r.sHeight < (uint16_t)r.sWidth) return true;
  }
  return false;
}

_indexchar* Drive(tagocrhandle* engine, uint8_t* page, int width, int height, _line* lines, __pGlobal_var* work,
                  int* status, bool vertical) {
  if (status) *status = 0;
  if (!page || !lines || !work) return nullptr;
  TOCRCancelFunc cancel = engine ? engine->pfnCancel : nullptr;
  LineReader lr = {engine, work, vertical ? CN_MODE_VERTICAL : CN_MODE_HORIZONTAL};
  _indexchar* chain = nullptr;
  _indexchar** tail = &chain;
  int lineNo = 0;
  for (_line* l = lines; l; l = l->next) {
    work->nClassifierCalls = 0;
    uint8_t* img = nullptr;
    int w = 0, h = 0;
    tagRECT sr = {0, 0, 0, 0};
    if (vertical) {
      if (GetVerLine(page, width, height, l, &img, &w, &h) != 0) img = nullptr;
    } else {
      GetImgRowBlock(page, width, height, tagRECT{l->left, l->top, l->right, l->bottom}, l->rects, l->count, &img, &sr);
      w = (int)(sr.right - sr.left + 1);
      h = (int)(sr.bottom - sr.top + 1);
    }
    // A line whose image cannot be made is lost alone; the characters of earlier lines stay.
    if (!img) continue;
    int count = ReadLineImage(lr, img, w, h);
    if (count < 0) {
      free(img);
      FreeChainIdx(chain);
      if (status) *status = kOutOfMemory;
      return nullptr;
    }
    if (count == 0) {
      free(img);
      continue;
    }
    for (int i = 0; i < count; ++i) work->chars[i].wMark = 0;
    if (!vertical && MergeSplitRadicals(engine, img, w, h, work->chars, &count) == kOutOfMemory) {
      free(img);
      FreeChainIdx(chain);
      if (status) *status = kOutOfMemory;
      return nullptr;
    }
    if (work->nLatinRuns) {
      if (vertical) {
        if (!DigitWiderThanHigh(work, count))
          RecgEngInLine(engine, img, w, h, tagRECT{0, 0, w - 1, h - 1}, work->chars, &count, work);
      } else {
        GetImage(page, width, height, sr, img);
        RecgEngInLine(engine, img, w, h, tagRECT{0, 0, w - 1, h - 1}, work->chars, &count, work);
      }
      if (count > CN_LINE_CHARS) count = CN_LINE_CHARS;
    }
    Progress(engine, work);
    free(img);
    if (count > 0) {
      _line clipped = *l;
      if (!AppendLine(&tail, work, count, &clipped, vertical, lineNo, (int)sr.top, (int)sr.left)) {
        FreeChainIdx(chain);
        if (status) *status = kOutOfMemory;
        return nullptr;
      }
      lineNo++;
    }
    if (cancel && cancel()) {
      FreeChainIdx(chain);
      return nullptr;
    }
  }
  return chain;
}

}  // namespace

_indexchar* GetHorWordIdx(tagocrhandle* engine, uint8_t* page, int width, int height, _line* lines,
                          __pGlobal_var* work, int* status) {
  return Drive(engine, page, width, height, lines, work, status, false);
}

_indexchar* GetVerWordIdx(tagocrhandle* engine, uint8_t* page, int width, int height, _line* lines,
                          __pGlobal_var* work, int* status) {
  return Drive(engine, page, width, height, lines, work, status, true);
}
