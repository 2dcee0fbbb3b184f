// Latin runs in Chinese lines: short runs of doubtful half-width pieces, which are often a Chinese
// character the segmentation cut apart, are read again as one character by the Chinese classifier.
#include <stdlib.h>
#include <string.h>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "mixenglish.h"

namespace {

enum { GLYPH_BYTES = 64 * 64, MAX_RUN = 5, DOUBT_DIST = 70, NEIGHBOUR_DIST = 60 };

bool IsRunCode(uint16_t code) {
  return code >= CN_SINGLE_BYTE || (code > CN_ASCII_FIRST && code <= CN_ASCII_LAST && !InAsciiSpec(code));
}

bool Acceptable(uint16_t code) {
  return code < CN_ASCII_FIRST || (code >= CN_SYMBOL_FIRST && code <= CN_SYMBOL_LAST) || code == CN_ASCII_FIRST ||
         InAsciiSpec(code);
}

// The line's character at position i of the region's list.
_charinfocn* At(_regioninfocn* region, int i) {
  _charinfocn* c = region->lines ? region->lines->chars : nullptr;
  while (c && i-- > 0) c = c->next;
  return c;
}

// Cuts the window out of the strip and normalises it; 1 with the glyph, 0 when the window gives no
// glyph, -1004 when memory ran out.
int CutGlyph(const uint8_t* image, int width, int height, tagRECT win, uint8_t* glyph) {
  const int64_t B = (win.right + 8) / 8 - win.left / 8, rows = win.bottom - win.top + 1;
  uint8_t* packed = (uint8_t*)calloc((size_t)(B * rows), 1);
  uint8_t* bytes = (uint8_t*)calloc((size_t)(B * 8 * rows), 1);
  if (!packed || !bytes) {
    free(packed), free(bytes);
    return -1004;
  }
  GetImage(image, width, height, win, packed);
  for (int64_t y = 0; y < rows; ++y)
    for (int64_t x = 0; x < B * 8; ++x) bytes[y * B * 8 + x] = (packed[y * B + x / 8] >> (7 - x % 8)) & 1;
  const int ok = MVMP30_Normal_64Ex(glyph, bytes, (int)(B * 8), (int)rows);
  free(packed), free(bytes);
  return ok == 1 ? 1 : 0;
}

}  // namespace

int FindSplitRuns(const _charproperty* props, const uint8_t* west, int n, int64_t lineHeight, SplitRun* runs) {
  int found = 0;
  int s = -1, L = 0, m = 400;
  bool note = false;
  for (int i = 0; i <= n; ++i) {
    if (i < n && IsRunCode(props[i].code)) {
      if (s < 0) s = i, L = 0, m = 400, note = false;
      if (props[i].dist >= DOUBT_DIST) ++L;
      if (west[i]) note = true;
      if (props[i].dist < m) m = props[i].dist;
      continue;
    }
    if (s < 0) continue;
    const int first = s, e = i - 1, r = e - s + 1;
    const bool endsLine = i == n;
    s = -1;
    if (r > MAX_RUN || note) continue;
    if (first > 0 && props[first - 1].dist >= NEIGHBOUR_DIST && !endsLine && props[e + 1].dist >= NEIGHBOUR_DIST)
      continue;
    if (!(L >= 1 && (r - L <= 1 || 2 * L >= r))) continue;
    if (r == 1 && 3 * (props[first].box.right - props[first].box.left + 1) < lineHeight) continue;
    runs[found++] = {first, e, m};
  }
  return found;
}

int ReRecgIdx(tagocrhandle* engine, unsigned char* image, int width, int height, tagRECT, INDEX* records,
              int* count, __pGlobal_var* work) {
  if (!engine || !image || !records || !count || !work || width < 0 || height < 0) return -1005;
  const int N = *count < CN_PASS_CHARS ? (*count > 0 ? *count : 0) : CN_PASS_CHARS;
  if (N == 0 || width == 0 || height == 0) return 0;
  uint8_t* glyph = (uint8_t*)malloc(GLYPH_BYTES);
  if (!glyph) return -1004;
  _regioninfocn* region = nullptr;
  if (TransINDEX2RgnInfo(records, N, &region, work) != 0 || !region) {
    free(glyph);
    return -1004;
  }
  region->vertical = 0;
  _charproperty props[CN_PASS_CHARS];
  uint8_t west[CN_PASS_CHARS];
  int i = 0;
  for (_charinfocn* c = region->lines->chars; c && i < N; c = c->next, ++i) {
    props[i].box = {c->left, c->top, c->right, c->bottom};
    props[i].dist = c->dist[0];
    props[i].code = c->code[0];
    west[i] = (c->flags & CN_WESTERN_READ) ? 1 : 0;
  }
  const int n = i;
  MP30_CHAR_RESULT result;
  memset(&result, 0xFF, sizeof(result));
  uint8_t feature[64];
  SplitRun runs[CN_PASS_CHARS];
  const int found = FindSplitRuns(props, west, n, records[0].wLineHeight, runs);
  int removed = 0, rc = 0;
  for (int q = 0; q < found && rc == 0; ++q) {
    const int first = runs[q].first, e = runs[q].last, r = e - first + 1, m = runs[q].minDist;
    const bool endsLine = e == n - 1;
    int64_t top = props[first].box.top, bottom = props[first].box.bottom;
    for (int k = first; k <= e; ++k) {
      if (props[k].box.top < top) top = props[k].box.top;
      if (props[k].box.bottom > bottom) bottom = props[k].box.bottom;
    }
    // The cut window comes from the records: keep it inside the strip.
    tagRECT win = {props[first].box.left, top, endsLine ? width - 1 : props[e + 1].box.left, bottom};
    if (win.left < 0) win.left = 0;
    if (win.top < 0) win.top = 0;
    if (win.right > width - 1) win.right = width - 1;
    if (win.bottom > height - 1) win.bottom = height - 1;
    if (win.right < win.left || win.bottom < win.top) continue;
    const int cut = CutGlyph(image, width, height, win, glyph);
    if (cut < 0) rc = -1004;
    if (cut <= 0) continue;  // a window that gives no glyph leaves only its own run unread
    MVMP30_EXTRACTFTR_CN(engine, glyph, feature);
    MVMP30_CHAR_RECG_64_EDOC(engine, feature, &result);
    int k = 0;
    for (; k < CN_CANDIDATES && k < MP30_CANDIDATES && result.code[k] != 0xFFFF; ++k)
      result.distance[k] = (uint16_t)(result.code[k] >= 9578 && result.code[k] <= 9827 ? result.distance[k] / 5
                                                                                     : result.distance[k] / 4);
    if (k == 0 || result.distance[0] >= (m > 60 ? m : 60) || !Acceptable(result.code[0])) continue;
    _charinfocn* head = At(region, first - removed);
    if (!head) continue;
    head->right = props[e].box.right;
    head->top = top;
    head->bottom = bottom;
    head->count = (uint16_t)k;
    for (int j = 0; j < CN_CANDIDATES; ++j) {
      head->code[j] = j < k ? result.code[j] : (uint16_t)CN_CODE_END;
      head->dist[j] = j < k ? result.distance[j] : 0;
    }
    for (int j = 0; j < r - 1 && head->next; ++j) {
      _charinfocn* gone = head->next;
      head->next = gone->next;
      FreeChar(gone);
    }
    removed += r - 1;
  }
  free(glyph);
  if (rc != 0) {
    DeleteRgn_Cn(region);
    return rc;
  }
  region->vertical = work->nMode == CN_MODE_HORIZONTAL ? 0 : 1;
  region->lines->count = (int16_t)CountCharNum(region->lines->chars);
  rc = TransRgn2INDEX(region, records, count);
  DeleteRgn_Cn(region);
  return rc;
}
