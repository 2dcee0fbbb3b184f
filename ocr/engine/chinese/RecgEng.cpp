// Latin runs in Chinese lines, per line: the driver that turns a recognised line's records into a
// one-line result and back, the per-region roads (whole line to the Western engine, or Latin blocks
// found, read and merged) and the line statistics that choose the road.
#include <stdlib.h>
#include <string.h>

#include "mixenglish.h"

namespace {

// The character's box measures without +1: h across the text direction, w along it.
void CharExtents(const _charinfocn* c, bool vertical, int64_t* h, int64_t* w) {
  if (vertical) {
    *h = c->right - c->left;
    *w = c->bottom - c->top;
  } else {
    *h = c->bottom - c->top;
    *w = c->right - c->left;
  }
}

// The line class from the counts of StatisticRgn: N characters, K confident Chinese, A ASCII, L
// letters, S symbols (integer divisions throughout).
int LineClass(bool vertical, int N, int K, int A, int L, int S) {
  const int Ap = A + S;
  auto last = [&] { return N < 16 ? (L < (N + 2) / 3 ? 3 : 2) : 2; };
  if (N == 0) return vertical ? 1 : 2;
  if (N < 100) {
    if (N >= 11) {
      if (Ap >= 9 * N / 10 && K <= (N < 50 ? N / 10 : 5)) return 0;
      if (N > 30 && K <= N / 20 && Ap >= 4 * N / 5) return 0;
    }
    if (!vertical) return S + L >= 3 * N / 4 && K < (N + 5) / 6 ? 1 : last();
    if (N >= 11 && K <= (N > 59 ? N / 10 : 5) && Ap >= 4 * N / 5) return 0;
    return S + L >= N / 2 ? 1 : last();
  }
  if (Ap > 9 * N / 10 - N / 30 && K < (N < 820 ? N / 20 : 40)) return 0;
  if (K < 6 && Ap > 4 * N / 5) return 0;
  if (!vertical) return Ap >= 3 * N / 4 ? 1 : 2;
  const int B = N < 980 ? N / 20 + 2 : 50;
  if (Ap >= 3 * N / 4) return K <= B ? 0 : 1;
  return Ap >= N / 2 ? 1 : 2;
}

// The first strip column after the last character that ends left of the box in the box's line (the
// region's line with a character across the box's middle row, else its first), 0 when none does: a
// block grown leftwards stops there, whatever rows that character takes (、 sits below the letters).
int64_t RightOfCharBefore(const _regioninfocn* r, const tagRECT& box) {
  const int64_t shift = r->left >= 0 ? r->left / 8 * 8 : -((-r->left + 7) / 8 * 8);
  const int64_t middle = (box.top + box.bottom) / 2 + r->top;
  const _lineinfocn* line = r->lines;
  for (const _lineinfocn* l = r->lines; l && line == r->lines; l = l->next)
    for (const _charinfocn* c = l->chars; c; c = c->next)
      if (c->top <= middle && middle <= c->bottom) {
        line = l;
        break;
      }
  int64_t limit = 0;
  for (const _charinfocn* c = line ? line->chars : nullptr; c; c = c->next)
    if (c->right - shift < box.left && c->right - shift + 1 > limit) limit = c->right - shift + 1;
  return limit;
}

}  // namespace

// Moves a block from region to strip coordinates (the strip starts at the region's byte column).
void LineBoxToStrip(_line* b, const _regioninfocn* r, bool vertical) {
  if (vertical) {
    const int64_t l = b->left, t = b->top, rt = b->right, bt = b->bottom;
    b->left = l - r->top;
    b->right = rt - r->top;
    b->top = r->right - bt;
    b->bottom = r->right - t;
  } else {
    const int64_t shift = r->left >= 0 ? r->left / 8 * 8 : -((-r->left + 7) / 8 * 8);
    b->left -= shift;
    b->right -= shift;
    b->top -= r->top;
    b->bottom -= r->top;
  }
  if (b->left < 0) b->left = 0;
  if (b->top < 0) b->top = 0;
}
void StatisticRgn(_regioninfocn* region, int* referenceSize
, int* meanHeight, int* meanWidth, int* lineClass,
                  tagRECT* bands) {
  const bool vertical = (region->vertical & 1) != 0;
  int lines = 0;
  int64_t sumLine = 0;
  for (_lineinfocn* l = region->lines; l; l = l->next, ++lines) sumLine += vertical ? l->right - l->left : l->bottom - l->top;
  const int64_t H = lines ? sumLine / lines : 0;
  const int64_t w0 = H < 40 ? H / 2 : 20;
  int N = 0, K = 0, A = 0, L = 0, S = 0;
  int64_t sumH = 0, sumW = 0;
  int k = 0;
  for (_lineinfocn* l = region->lines; l; l = l->next, ++k) {
    // The band runs across the text direction: rows of a horizontal line, columns of a vertical one.
    const int64_t lo = vertical ? l->left : l->top, hi = vertical ? l->right : l->bottom;
    int64_t bandTop = hi, bandBottom = lo;
    bool confident = false;
    for (_charinfocn* c = l->chars; c; c = c->next) {
      int64_t h, w;
      CharExtents(c, vertical, &h, &w);
      const uint16_t code = c->code[0];
      const bool shape = vertical ? (6 * w < 10 * h && 10 * h < 15 * w) : (7 * w < 10 * h && 10 * h < 14 * w);
      if (shape && code < CN_ASCII_FIRST && !InAsciiSpec(code) && c->dist[0] <= 73 && (H < 40 ? h > H / 2 : h >= 21) &&
          w > w0) {
        ++K;
        sumH += h;
        sumW += w;
        const int64_t clo = vertical ? c->left : c->top, chi = vertical ? c->right : c->bottom;
        if (clo < bandTop) bandTop = clo;
        if (chi > bandBottom) bandBottom = chi;
        confident = true;
      }
      if (IsSingleByte(code)) {
        ++A;
        L += IsEngLetA(code - CN_SINGLE_BYTE);
      } else if (code > CN_ASCII_FIRST && code <= CN_ASCII_LAST && !InAsciiSpec(code)) {
        ++A;
        L += IsEngLetSn(code);
      } else if ((code >= CN_SYMBOL_FIRST && code <= CN_SYMBOL_LAST) || IsAsciiSpec(code)) {
        ++S;
      }
      ++N;
    }
    if (bands) {
      bands[k].top = confident ? bandTop : lo;
      bands[k].bottom = confident ? bandBottom : hi;
    }
  }
  const int cls = LineClass(vertical, N, K, A, L, S);
  *lineClass = cls;
  const bool fewConfident = N <= 49 ? K <= N / 5 : K < 11;
  if (cls == 0 || fewConfident || K == 0) {
    *referenceSize = *meanHeight = *meanWidth = (int)H;
  } else if (!vertical) {
    *referenceSize = *meanHeight = (int)(sumH / K);
    *meanWidth = (int)(sumW / K);
  } else {
    *referenceSize = *meanWidth = (int)(sumH / K);  // across the column
    *meanHeight = (int)(sumW / K);                  // along it
  }
}

_regioninfocn* RecRgnEng(tagocrhandle* engine, unsigned char* strip, int width, int height, _regioninfocn** region,
                         int modeConstant, int callKind, int* meanHeight, int* meanWidth, int* status) {
  *meanHeight = *meanWidth = 0;
  *status = 2;
  _regioninfocn* r = *region;
  if (!r || !r->lines || r->lineCount <= 0) return r;
  int lines = 0;
  for (_lineinfocn* l = r->lines; l; l = l->next) ++lines;
  tagRECT* bands = (tagRECT*)calloc((size_t)lines, sizeof(tagRECT));
  if (!bands) return r;
  const bool vertical = (r->vertical & 1) != 0;
  tagmixenginfo mix = {modeConstant, callKind, 0, 0, 0, 0, 0};
  StatisticRgn(r, &mix.referenceSize, &mix.meanHeight, &mix.meanWidth, &mix.lineClass, bands);
  *meanHeight = mix.meanHeight;
  *meanWidth = mix.meanWidth;
  _line* blocks = nullptr;
  bool wholeLine = mix.lineClass == 0;
  _regioninfoeng* western = nullptr;
  if (callKind == 2) {
    if (!wholeLine) *status = mix.lineClass;
  } else if (!wholeLine) {
    int allLatin = 0;
    if (GetEngBlockList(&allLatin, r, &blocks, bands, mix)) {
      const int size = mix.referenceSize >= 61 ? 40 : mix.referenceSize;
      for (_line* b = blocks; b; b = b->next) {
        LineBoxToStrip(b, r, vertical);
        tagRECT box = {b->left, b->top, b->right, b->bottom};
        ExpandEngBlock(strip, size, width, height, &box);
        if (!vertical) GrowOverFlatStrokes(strip, width, height, RightOfCharBefore(r, box), &box);
        b->left = box.left, b->top = box.top, b->right = box.right, b->bottom = box.bottom;
      }
      if (blocks) {
        _charinfocn* latin =
            GetEngRecogResult(engine, &western, strip, width, height, blocks, r, mix.meanHeight, mix.meanWidth);
        if (latin) IntegrateEngBlock(r, &latin, mix.referenceSize, mix.meanHeight, mix.meanWidth);
      }
      GetBackEng20RefuChar(r);
      StatisticRgn(r, &mix.referenceSize, &mix.meanHeight, &mix.meanWidth, &mix.lineClass, bands);
      *meanHeight = mix.meanHeight;
      *meanWidth = mix.meanWidth;
      if (mix.lineClass == 0) {
        // A line that became Latin is read once more as a whole; the blocks' Western reading is
        // handed on only when every character of the line had been taken as Latin.
        wholeLine = true;
        if (!allLatin) {
          MV_ENG20_FREERGNINFO_ENGSTR(western);
          western = nullptr;
        }
      } else {
        *status = mix.lineClass;
      }
    }
  }
  if (wholeLine) {
    mix.singleLine = 0;
    mix.lineClass = 0;
    GetRgnEngRecogRes(engine, strip, width, height, &r, western, mix);
    western = nullptr;  // freed by the whole-line road
    *status = 0;
  }
  MV_ENG20_FREERGNINFO_ENGSTR(western);
  FreeLine(blocks);
  free(bands);
  *region = r;
  return r;
}

_regioninfocn* RecogHVTypeEng(tagocrhandle* engine, unsigned char* image, int width, int height,
                              _regioninfocn* regions, char*, int modeConstant, int callKind, void (*)(char*), int (*)(),
                              int* status) {
  *status = 2;
  if (!regions) return nullptr;
  _regioninfocn* out = nullptr;
  _regioninfocn** tail = &out;
  int meanHeight = 0, meanWidth = 0;
  for (_regioninfocn* rg = regions; rg; rg = rg->next) {
    _regioninfocn* copy = MakeNewRgn(*rg);
    if (!copy) return out;
    if (!copy->lines) {
      *tail = copy;
      tail = &copy->next;
      continue;
    }
    // The region's image cut out of the line image into a zeroed strip of at least 40 rows; the cut
    // is clipped to the line image, rows beyond it stay blank.
    int64_t bytes, rows;
    tagRECT cut;
    if (copy->vertical & 1) {
      bytes = (copy->bottom - copy->top + 8) >> 3;
      rows = copy->right - copy->left + 1;
      cut = {copy->left, copy->top, copy->right, copy->bottom};
    } else {
      const int64_t bottom = copy->bottom + 3 < height - 1 ? copy->bottom + 3 : height - 1;
      bytes = ((copy->right + 8) >> 3) - (copy->left >> 3);
      rows = bottom - copy->top + 1;
      cut = {copy->left, copy->top, copy->right, bottom};
    }
    if (rows < 40) rows = 40;
    if (cut.top < 0) cut.top = 0;
    if (cut.left < 0) cut.left = 0;
    unsigned char* strip = bytes > 0 && rows > 0 ? (unsigned char*)calloc((size_t)bytes * (size_t)rows, 1) : nullptr;
    if (!strip) {
      DeleteRgn_Cn(copy);
      DeleteRgn_Cn(out);
      return nullptr;
    }
    if (copy->vertical & 1) {
      if (cut.right - cut.left + 1 <= rows && (cut.bottom - cut.top + 8) >> 3 <= bytes)
        GetImgCol(image, width, height, cut, strip);
    } else if (cut.bottom - cut.top + 1 <= rows && ((cut.right + 8) >> 3) - (cut.left >> 3) <= bytes) {
      GetImage(image, width, height, cut, strip);
    }
    _regioninfocn* done = RecRgnEng(engine, strip, (int)(bytes * 8), (int)rows, &copy, modeConstant, callKind,
                                    &meanHeight, &meanWidth, status);
    free(strip);
    if (!done) {
      DeleteRgn_Cn(out);
      return nullptr;
    }
    done->next = nullptr;
    *tail = done;
    tail = &done->next;
  }
  if (out) TotalPostProcess_NUMENG(out, meanHeight, meanWidth, *status);
  return out;
}

int RecgEngInLine(tagocrhandle* engine, uint8_t* image, int width, int height, tagRECT rect, INDEX* records,
                  int* count, __pGlobal_var* work) {
  if (!records || !count || !work) return 0;
  const int n = *count;
  SetIndexMark(records, n);
  for (int i = 0; i < n && i < CN_PASS_CHARS; ++i) records[i].wMark &= CN_WHOLE_GLYPH;
  _regioninfocn* region = nullptr;
  int rc = TransINDEX2RgnInfo(records, n, &region, work);
  if (rc != 0) return rc;
  region->left = 0;
  region->top = 0;
  region->right = width - 1;
  region->bottom = height - 1;
  region->lines->left = rect.left;
  region->lines->top = rect.top;
  region->lines->right = rect.right;
  region->lines->bottom = rect.bottom;
  int status = 2;
  _regioninfocn* result =
      RecogHVTypeEng(engine, image, width, height, region, nullptr, CN_MIX_MODE, 1, nullptr, nullptr, &status);
  rc = 0;
  if (result) {
    for (_regioninfocn* r = result; r; r = r->next) r->vertical = work->nMode == CN_MODE_HORIZONTAL ? 0 : 1;
    rc = TransRgn2INDEX(result, records, count);
    if (rc == 0 && status != 0) ReRecgIdx(engine, image, width, height, rect, work->chars, count, work);
    DeleteRgn_Cn(result);
  } else if (status != 0) {
    ReRecgIdx(engine, image, width, height, rect, work->chars, count, work);
  }
  DeleteRgn_Cn(region);
  return rc;
}
