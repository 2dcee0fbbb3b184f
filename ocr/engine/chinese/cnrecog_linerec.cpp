// The MP50 line recogniser: per box a symbol-or-character decision from the box size, the glyph cut
// and normalised, the classifier's candidate lists merged (in vertical text with a symbol reading
// of the glyph turned back), the look-alike rules, and at the end the line rules.
#include "cnrecog_linerec.h"

#include <stdlib.h>
#include <string.h>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "line_postproc.h"

namespace {

const uint16_t kYi = 3222;          // 一
const uint16_t kUnderscore = 9640;  // _
const uint16_t kEmDash = 9827;      // —
const uint16_t kFirstSymbol = 9578;

// A candidate list: ten classes and ten distances, best first; CN_CODE_END ends a shorter list.
struct Candidates {
  uint16_t code[CN_CANDIDATES];
  uint16_t dist[CN_CANDIDATES];
};

int Length(const Candidates& c) {
  int n = 0;
  while (n < CN_CANDIDATES && c.code[n] != CN_CODE_END) ++n;
  return n;
}

uint16_t Plus20(uint16_t d) { return (uint16_t)(d > 65515 ? 65535 : d + 20); }

void EndAfter(Candidates* c, int n) {
  if (n < CN_CANDIDATES) c->code[n] = CN_CODE_END;
}

void FromRecord(const tagINDEX& r, Candidates* c) {
  memcpy(c->code, r.code, sizeof c->code);
  memcpy(c->dist, r.dist, sizeof c->dist);
}

void FromSymbol(const MP30_SYMBOL_RESULT& s, Candidates* c) {
  memcpy(c->code, s.code, sizeof c->code);
  memcpy(c->dist, s.distance, sizeof c->dist);
}

void DelSame(Candidates* c, int window) {
  uint16_t list[2 * CN_CANDIDATES];
  memcpy(list, c->code, sizeof c->code);
  memcpy(list + CN_CANDIDATES, c->dist, sizeof c->dist);
  int remaining = Length(*c);
  if (window > remaining) window = remaining;
  CandiDelSame(list, window, &remaining);
  memcpy(c->code, list, sizeof c->code);
  memcpy(c->dist, list + CN_CANDIDATES, sizeof c->dist);
}

// Merges two lists by distance into ten entries; an entry of b goes first only when strictly nearer.
void MergeByDistance(const Candidates& a, const Candidates& b, Candidates* out) {
  const int na = Length(a), nb = Length(b);
  int i = 0, j = 0, n = 0;
  while (n < CN_CANDIDATES && (i < na || j < nb)) {
    const bool takeB = i >= na || (j < nb && b.dist[j] < a.dist[i]);
    out->code[n] = takeB ? b.code[j] : a.code[i];
    out->dist[n] = takeB ? b.dist[j] : a.dist[i];
    (takeB ? j : i)++;
    ++n;
  }
  for (int k = n; k < CN_CANDIDATES; ++k) out->dist[k] = 0;
  EndAfter(out, n);
}

}  // namespace

bool LineBoxSymbolLike(int mode, int w, int h, int halfW, int halfH) {
  // A box under half the line's typical width and height is no Chinese character, whatever the
  // resolution: the pixel bounds below only hold a comma to the sign classifier up to about 300 dpi,
  // above it the character classifier read '，' as 乡 or 事 on every line.
  if (w < halfW && h < halfH) return true;
  if (mode == CN_LINE_MODE_HORIZONTAL) {
    const bool testT = h < 14 && 1.15 * h < (double)(halfH + 2);
    if (h >= (5 * w) / 2) return w <= 20 || testT;
    if (h < 2 * (w - 1)) return (w < 8 && h < 8) || testT;
    return (w <= 20 && w < halfW) || (w < 8 && h < 8) || testT;
  }
  return (w <= 20 && h >= (5 * w) / 2) || (h >= 2 * (w - 1) && w <= 20 && w < halfW) || (w < 8 && h < 8) ||
         (h < 14 && 1.15 * h < (double)(halfH + 1));
}

namespace {

// Per-line buffers and the state the per-box steps share.
struct LineScratch {
  const tagocrhandle* engine;
  int mode;
  uint8_t* glyph;        // the box cut, largest box width x height bytes
  uint8_t norm[MP30_NORM_SIDE * MP30_NORM_SIDE];
  uint8_t* turned;       // the normalised glyph turned back, on first use
  uint8_t feature[MP30_FEATURE];
  bool haveFeature;
  int gw, gh;            // glyph size as normalised
  int symbolCount;       // symbol recognitions so far
};

void Feature(LineScratch* s) {
  if (!s->haveFeature) {
    MVMP30_EXTRACTFTR_CN(s->engine, s->norm, s->feature);
    s->haveFeature = true;
  }
}

void SymbolOf(const tagocrhandle* engine, const uint8_t* feature, int w, int h, Candidates* out) {
  MP30_SYMBOL_RESULT r;
  memset(&r, 0, sizeof r);
  r.code[0] = (uint16_t)w;
  r.code[1] = (uint16_t)h;
  MVMP30_Symbol_RECG_EDOC(engine, feature, &r);
  FromSymbol(r, out);
}

// Symbol reading of the normalised glyph turned a quarter counter-clockwise (vertical text); false
// without memory.
bool TurnedSymbol(LineScratch* s, Candidates* out) {
  if (s->turned == NULL) {
    s->turned = (uint8_t*)malloc(MP30_NORM_SIDE * MP30_NORM_SIDE);
    if (s->turned == NULL) return false;
  }
  for (int r = 0; r < MP30_NORM_SIDE; ++r)
    for (int c = 0; c < MP30_NORM_SIDE; ++c)
      s->turned[(MP30_NORM_SIDE - 1 - c) * MP30_NORM_SIDE + r] = s->norm[r * MP30_NORM_SIDE + c];
  uint8_t feature[MP30_FEATURE];
  MVMP30_EXTRACTFTR_CN(s->engine, s->turned, feature);
  SymbolOf(s->engine, feature, s->gh, s->gw, out);
  return true;
}

// The vertical choice between a symbol list and the turned glyph's symbol list.
bool ChooseTurnedSymbol(LineScratch* s, const tagINDEX& rec, Candidates* first) {
  Candidates turned;
  if (!TurnedSymbol(s, &turned)) return false;
  const uint16_t d0 = turned.dist[0];
  if (first->code[0] == kYi) {
    turned.code[2] = kYi;
    turned.dist[2] = Plus20(d0);
    turned.dist[1] = d0;
  }
  const uint16_t t = turned.code[0];
  if (t == 9760 || t == 9762 || t == 9678 || t == 9732 || t == 9733) {
    first->code[1] = t;
    first->dist[1] = Plus20(first->dist[0]);
    if (!(first->dist[0] < turned.dist[0])) *first = turned;
  } else if (t == kYi && s->gh > 5 * s->gw && s->gh >= (2 * rec.wLineHeight) / 3) {
    first->code[0] = kEmDash;
    first->dist[0] = turned.dist[0];
    EndAfter(first, 1);
  } else if (!(first->dist[0] < turned.dist[0])) {
    *first = turned;
  }
  return true;
}

// Symbol-like glyph: the list to store; false without memory.
bool ReadSymbol(LineScratch* s, const tagINDEX& rec, Candidates* out) {
  if (rec.code[0] >= kFirstSymbol && rec.code[0] != CN_CODE_END && rec.dist[0] < CN_LINE_SCORE_LIMIT) {
    FromRecord(rec, out);
  } else {
    Feature(s);
    SymbolOf(s->engine, s->feature, s->gw, s->gh, out);
  }
  ++s->symbolCount;
  bool accepted;
  const uint16_t s0 = out->dist[0];
  if (out->code[0] == kYi && 4 * ((int)rec.wTop - (int)rec.wLineTop) > 3 * (int)rec.wLineHeight) {
    out->code[0] = kUnderscore;
    accepted = s0 < CN_LINE_SCORE_LIMIT;
  } else if (out->code[0] == kYi) {
    accepted = s0 < 70 || (s0 < CN_LINE_SCORE_LIMIT && s->gw >= 4 * s->gh);
  } else if (out->code[0] == 9659 && out->code[1] == 9589 && rec.sHeight < 7) {
    out->code[0] = 9589;
    out->code[1] = 9659;
    accepted = s0 < CN_LINE_SCORE_LIMIT;
  } else {
    const uint16_t c = out->code[0];
    accepted = s0 < CN_LINE_SCORE_LIMIT && c != 9760 && c != 9761 && c != 9638;
  }
  if (!accepted && s->mode == CN_LINE_MODE_VERTICAL && !ChooseTurnedSymbol(s, rec, out)) return false;
  DelSame(out, 4);
  return true;
}

// Character glyph: the list to store; false without memory.
bool ReadCharacter(LineScratch* s, const tagINDEX& rec, Candidates* out) {
  if (rec.code[0] == CN_CODE_END) {
    Feature(s);
    MP30_CHAR_RESULT r;
    MVMP30_CHAR_RECG_64_EDOC(s->engine, s->feature, &r);
    memcpy(out->code, r.rawClass, sizeof out->code);
    memcpy(out->dist, r.distance, sizeof out->dist);
  } else {
    FromRecord(rec, out);
  }
  const bool vertical = s->mode == CN_LINE_MODE_VERTICAL;
  const uint16_t c = out->code[0], sc = out->dist[0];
  // 0 accept, 1 symbol trial (horizontal) or turned trial (vertical), 2 turned trial only.
  int action;
  if (sc >= CN_LINE_SCORE_LIMIT) action = 1;
  else if (c == kYi) action = sc < 171 ? 0 : (vertical ? 2 : 0);
  else if (c == 9638) action = vertical ? (sc < 171 ? 0 : 2) : 1;
  else if (c == 9760) action = 1;
  else if ((c >= 9579 && c != CN_CODE_END) || c == 3652) action = vertical ? 0 : 1;
  else action = 0;

  if (action == 1 && !vertical) {
    Feature(s);
    Candidates symbol, merged;
    SymbolOf(s->engine, s->feature, s->gw, s->gh, &symbol);
    MergeByDistance(*out, symbol, &merged);
    *out = merged;
    DelSame(out, CN_CANDIDATES);
    return true;
  }
  if (action != 0) {
    Candidates turned;
    if (!TurnedSymbol(s, &turned)) return false;
    bool keepCharacter;
    if (out->code[0] == 657 && turned.code[0] == 9617) keepCharacter = s->gh > (2 * s->gw) / 3;
    else keepCharacter = out->dist[0] < turned.dist[0] && out->dist[0] < 400;
    if (!keepCharacter) {
      *out = turned;
      return true;
    }
  }
  DelSame(out, CN_CANDIDATES);
  return true;
}

// Stores a list into the record: distances / 4, repeated classes removed in place.
void Store(const Candidates& list, tagINDEX* rec) {
  const int n = Length(list);
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    bool seen = false;
    for (int j = 0; j < kept && !seen; ++j) seen = rec->code[j] == list.code[k];
    if (seen) continue;
    rec->code[kept] = list.code[k];
    rec->dist[kept] = (uint16_t)(list.dist[k] >> 2);
    ++kept;
  }
  for (int k = kept; k < CN_CANDIDATES; ++k) {
    rec->code[k] = 0;
    rec->dist[k] = 0;
  }
  if (kept < CN_CANDIDATES) rec->code[kept] = CN_CODE_END;
  if ((rec->code[0] == 9606 || rec->code[0] == 9754) && rec->code[1] == 657 && rec->dist[1] - rec->dist[0] >= 21)
    rec->dist[1] = (uint16_t)(rec->dist[0] + 20);
}

// Cuts box (x, y, w, h) of the line into 0/1 bytes; vertical lines turn it a quarter clockwise.
void CutGlyph(const uint8_t* image, int stride, int x, int y, int w, int h, int mode, uint8_t* glyph) {
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = image + (size_t)(y + r) * stride + x;
    if (mode == CN_LINE_MODE_HORIZONTAL) {
      uint8_t* dst = glyph + (size_t)r * w;
      for (int c = 0; c < w; ++c) dst[c] = src[c] != 0;
    } else {
      for (int c = 0; c < w; ++c) glyph[(size_t)c * h + (h - 1 - r)] = src[c] != 0;
    }
  }
}

bool PoorRecord(const tagINDEX& r) {
  const uint16_t c = r.code[0];
  return (c >= 3755 && c <= 6720) ? r.dist[0] >= 55 : r.dist[0] >= 75;
}

bool Alphanumeric(uint16_t c) {
  return (c >= 9593 && c <= 9602) || (c >= 9610 && c <= 9635) || (c >= 9642 && c <= 9667);
}

}  // namespace

int CandiDelSame(uint16_t* list, int count, int* remaining) {
  if (list == NULL || remaining == NULL) return -1;
  uint16_t* code = list;
  uint16_t* dist = list + CN_CANDIDATES;
  if (*remaining > CN_CANDIDATES) *remaining = CN_CANDIDATES;
  if (count > *remaining) count = *remaining;
  for (int j = 1; j < count;) {
    bool repeated = false;
    for (int k = 0; k < j && !repeated; ++k) repeated = code[k] == code[j];
    if (!repeated) {
      ++j;
      continue;
    }
    memmove(code + j, code + j + 1, (size_t)(CN_CANDIDATES - 1 - j) * sizeof *code);
    memmove(dist + j, dist + j + 1, (size_t)(CN_CANDIDATES - 1 - j) * sizeof *dist);
    code[CN_CANDIDATES - 1] = CN_CODE_END;
    dist[CN_CANDIDATES - 1] = 0;
    --count;
    --*remaining;
  }
  if (*remaining >= 0 && *remaining < CN_CANDIDATES) code[*remaining] = CN_CODE_END;
  return *remaining;
}

void WidthHeightGetIdx(const tagINDEX* records, int count, int* W, int* H) {
  *W = 0;
  *H = 0;
  if (records == NULL || count <= 0) return;
  const int L = records[0].wLineHeight;
  int64_t sumW = 0, sumH = 0, n = 0;
  for (int i = 0; i < count; ++i)
    if (count < 3 || 3 * records[i].sHeight > L) {
      sumW += records[i].sWidth;
      sumH += records[i].sHeight;
      ++n;
    }
  if (n == 0) {  // every box is low: all of them make the averages
    for (int i = 0; i < count; ++i) {
      sumW += records[i].sWidth;
      sumH += records[i].sHeight;
    }
    n = count;
  }
  const int avgW = (int)((sumW + n - 1) / n), avgH = (int)((sumH + n - 1) / n);
  const int q = (avgH + 3) / 4;
  int hmax = 0;
  int64_t midSum = avgH, midCount = 1;
  for (int i = 0; i < count; ++i) {
    const int h = records[i].sHeight;
    if (h > hmax) hmax = h;
    if (3 * h >= 2 * avgH && h <= L) {
      midSum += h;
      ++midCount;
    }
  }
  const int hmid = (int)(midSum / midCount);
  *H = 11 * (hmid < hmax ? hmid : hmax) / 12;
  // The width estimate follows the boxes that are not much wider than high, so that a dash, a rule
  // or two merged characters do not set it.
  int wmax = (2 * avgW) / 3;
  int64_t sum = 0, num = 0;
  for (int i = 0; i < count; ++i) {
    const int w = records[i].sWidth, h = records[i].sHeight;
    if (w > wmax && 2 * w < 3 * h) wmax = w;
    if (w >= h - q && w <= h + q && w >= avgH - q) {
      sum += w;
      ++num;
    }
  }
  int width = num >= 5 ? (int)((sum - wmax + avgW) / (num - 1)) : wmax;
  if (width < 11 || width > 199) width = *H;
  *W = width;
}

int IsBadImage(int count, int i, const tagINDEX* records, int, int limit) {
  if (records == NULL || count < 5) return 0;
  int upto, needed;
  if (i == 4) {
    const int k = count < 20 ? 4 : count / 5;
    if (k < limit) return 0;
    upto = 5;
    needed = 4;
  } else if (i == 9 && count >= 10) {
    const int k = count >= 80 ? 15 : count / 5;
    if (limit < k) return 0;
    upto = 10;
    needed = 8;
  } else {
    return 0;
  }
  int poor = 0;
  for (int r = 0; r < upto; ++r) {
    if (Alphanumeric(records[r].code[0])) return 0;
    poor += PoorRecord(records[r]);
  }
  return poor >= needed;
}

int MVMP50_CHAR_LINE_RECG_RowPntEx(const tagocrhandle* engine, tagINDEX* records, const uint8_t* image, int stride,
                                   int lineHeight, int count, int mode, TOCRProgressFunc progress, int checkFlag,
                                   int badLimit, int* badFlag) {
  if (badFlag != NULL) *badFlag = 0;
  if (records == NULL || image == NULL || count <= 0 || stride <= 0 || lineHeight <= 0) return -1;
  if (mode != CN_LINE_MODE_HORIZONTAL && mode != CN_LINE_MODE_VERTICAL) return -1;
  int maxW = 0, maxH = 0;
  for (int i = 0; i < count; ++i) {
    const tagINDEX& r = records[i];
    if (r.sWidth <= 0 || r.sHeight <= 0) return -1;
    if ((int)r.wLeft + r.sWidth > stride || (int)r.wTop + r.sHeight > lineHeight) return -1;
    const int w = r.sWidth > CN_LINE_MAX_BOX ? (int)CN_LINE_MAX_BOX : r.sWidth;
    const int h = r.sHeight > CN_LINE_MAX_BOX ? (int)CN_LINE_MAX_BOX : r.sHeight;
    if (w > maxW) maxW = w;
    if (h > maxH) maxH = h;
  }
  int W, H;
  WidthHeightGetIdx(records, count, &W, &H);
  const int halfW = W >> 1, halfH = H >> 1;

  LineScratch s;
  s.engine = engine;
  s.mode = mode;
  s.turned = NULL;
  s.symbolCount = 0;
  s.glyph = (uint8_t*)malloc((size_t)maxW * (size_t)maxH);
  if (s.glyph == NULL) return -1;
  int result = count;
  for (int i = 0; i < count; ++i) {
    if (progress != NULL && i >= 1 && (3 * i) / count != (3 * (i - 1)) / count) progress(10 * ((3 * i) / count) + 30);
    tagINDEX& rec = records[i];
    if (rec.sWidth > CN_LINE_MAX_BOX) rec.sWidth = CN_LINE_MAX_BOX;
    if (rec.sHeight > CN_LINE_MAX_BOX) rec.sHeight = CN_LINE_MAX_BOX;
    const int w = rec.sWidth, h = rec.sHeight;
    const bool symbol = LineBoxSymbolLike(mode, w, h, halfW, halfH);
    CutGlyph(image, stride, rec.wLeft, rec.wTop, w, h, mode, s.glyph);
    s.gw = mode == CN_LINE_MODE_HORIZONTAL ? w : h;
    s.gh = mode == CN_LINE_MODE_HORIZONTAL ? h : w;
    s.haveFeature = false;
    if (MVMP30_Normal_64Ex(s.norm, s.glyph, s.gw, s.gh) != 1) {
      PostProcessByCharHei(records, 0);
      result = 0;
      break;
    }
    Candidates list;
    const bool ok = symbol ? ReadSymbol(&s, rec, &list) : ReadCharacter(&s, rec, &list);
    if (!ok) {
      result = -1;
      break;
    }
    Store(list, &rec);
    CharPostProcess(s.norm, MP30_NORM_SIDE, MP30_NORM_SIDE, &rec);
    if (checkFlag == 1 && rec.wLineHeight < 80 && IsBadImage(count, i, records, s.symbolCount, badLimit)) {
      if (badFlag != NULL) *badFlag = 1;
      PostProcessByCharHei(records, 0);
      result = 0;
      break;
    }
  }
  free(s.glyph);
  free(s.turned);
  if (result != count) return result;
  PostProcessByCharHei(records, count);
  if (count < CN_WORD_PAIR_MAX_CHARS) PostProcess(engine, records, count);
  VerifyLine(records, count, H);
  return count;
}
