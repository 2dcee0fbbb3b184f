// Word rules by reference lines: small or capital look-alikes by height, comma or apostrophe, hyphen,
// dot or underscore by position, ordinal indicators, accented capitals against small letters, the
// 'w' split into '\' and 'v', and pieces of broken strokes read as marks inside a word.
#include <stdlib.h>
#include <string.h>

#include "line_finding.h"
#include "word_recognition.h"
#include "word_rules.h"

namespace {

int Abs(int v) { return v < 0 ? -v : v; }
int Max(int a, int b) { return a > b ? a : b; }
int Code(const _charinfo* c) { return c && c->count > 0 ? c->code[0] & 0xFF : 0; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int BoxH(const _charinfo* c) { return c->box.bottom - c->box.top; }
int BoxW(const _charinfo* c) { return c->box.right - c->box.left + 1; }
void UnionBox(_engrect* a, const _engrect& b) {
  if (b.top < a->top) a->top = b.top;
  if (b.bottom > a->bottom) a->bottom = b.bottom;
  if (b.left < a->left) a->left = b.left;
  if (b.right > a->right) a->right = b.right;
}

bool Candidate(const _charinfo* c, int code) {
  for (int k = 0; k < c->count && k < 10; ++k)
    if (c->code[k] == code) return true;
  return false;
}

void Final(_charinfo* c, int code) {
  c->code[0] = (uint16_t)code;
  c->count = 1;
}

bool MarkedLanguage(const TGlobalData* g) {
  return g->languageLoaded[104] || g->languageLoaded[103] || g->languageLoaded[111];
}

// The height test of an accented capital against its small letter, by the whole glyph.
void SimilarTest(_charinfo* c, int up, int low, const _baseline* groups, int count) {
  const int code = Code(c), Hc = BoxH(c);
  if (code != up && code != low) return;
  for (int k = 0; k < count; ++k) {
    const _baseline& gr = groups[k];
    const int* l = gr.line;
    const int T = l[2] - l[0], X = Abs(l[2] - l[1] + 1);
    const bool ev1 = gr.evidence & 1, ev2 = gr.evidence & 2;
    if (code == up) {
      bool slashedO = up == 0xD8;
      if (ev1) {
        if (Hc > T + 2) return Final(c, up);
        if (slashedO) {
          if (5 * Hc < 4 * T) return Final(c, low);
        } else {
          if (Hc <= T + 1) return Final(c, low);
          if (ev2) {
            if (Hc + 2 < 3 * X / 2) return Final(c, low);
            if (3 * X / 2 < Hc) return Final(c, up);
          }
          continue;
        }
      }
      if (!ev2) continue;
      if (slashedO) {
        if (5 * X / 4 > Hc + 1) return Final(c, low);
        if (3 * X / 2 < Hc) return Final(c, up);
      } else if (!ev1) {
        if (3 * X / 2 > Hc + 2) return Final(c, low);
        if (3 * X / 2 < Hc) return Final(c, up);
      }
    } else {
      if (ev1) {
        if (Hc > T + 2) return Final(c, up);
        if (Hc < T - 1) return Final(c, low);
      }
      if (ev2) {
        if (3 * X / 2 > Hc + 2) return Final(c, low);
        if (Hc > 3 * X / 2) return Final(c, up);
      }
    }
  }
}

const uint8_t kAccentPairs[][2] = {{199, 231}, {204, 236}, {206, 238}, {205, 237}, {207, 239},
                                   {210, 242}, {211, 243}, {212, 244}, {213, 245}, {214, 246},
                                   {219, 251}, {217, 249}, {218, 250}, {220, 252}, {216, 248}};

// Where a glyph stands against one group: 1 short (x-height), 2 tall, 0 undecided.
int Stands(const _charinfo* c, const _baseline& gr) {
  const int* l = gr.line;
  const int top = c->box.top, bottom = c->box.bottom;
  const bool onBase = Abs(bottom - l[2]) <= 2;
  if (((gr.evidence & 1) && onBase && top > l[0] + 2) || ((gr.evidence & 2) && onBase && top >= l[1] - 1) ||
      ((gr.evidence & 4) && top >= l[1] - 1 && bottom < l[3] - 2))
    return 1;
  if (onBase && (((gr.evidence & 1) && Abs(top - l[0]) <= 1) || ((gr.evidence & 2) && l[1] - top > 2))) return 2;
  return 0;
}

int StandsByGroups(const _charinfo* c, const _baseline* groups, int count) {
  for (int k = 0; k < count; ++k) {
    const int s = Stands(c, groups[k]);
    if (s) return s;
  }
  return 0;
}

// A 'w' read as two pieces ('\' and 'v', or 'v' and a dot or hyphen) is joined.
void MergeSplitW(_wordinfo* word, const _baseline* groups, int count, TGlobalData* g) {
  for (_charinfo* c = word->chars; c && c->next; c = c->next) {
    _charinfo* n = c->next;
    const int cc = Code(c), nc = Code(n);
    int code = 0;
    if (cc == '\\' && (nc == 'v' || nc == 'V')) {
      const int s = StandsByGroups(c, groups, count);
      if (s == 1 && nc == 'v') code = g->wordCaseClass == 32 ? 'W' : 'w';
      if (s == 2 && nc == 'V') code = 'W';
    } else if (c->count > 0 && g->representativeChar[cc] == 'v' &&
               (nc == '-' || (n->count > 0 && g->representativeChar[nc] == '.')) && Abs(c->box.top - n->box.top) <= 1) {
      const int s = StandsByGroups(c, groups, count);
      code = s == 1 ? 'w' : s == 2 ? 'W' : 0;
    }
    if (!code) continue;
    WordMergeNext(word, c);
    c->code[0] = (uint16_t)code;
  }
}

// A small mark raised beside a letter or digit after it is an ordinal indicator ('º', 'ª').
void Ordinal(_wordinfo* word, _charPosinfo* records, int i, int shortCount, int shortSum, TGlobalData* g) {
  _charinfo* c = records[i].character;
  const int hb = BoxH(c) + 1, W = word->box.bottom - word->box.top;
  if (3 * (W + 1) < 5 * hb) return;
  if (word->box.bottom - c->box.bottom <= 3 * (c->box.top - word->box.top)) return;
  if (shortCount > 0 && 3 * (shortSum / shortCount) < 4 * hb) return;
  const _charPosinfo* p = &records[i - 1];
  if (i > 1 && g->symbolClass[Code(p->character)]) p = &records[i - 2];
  if (!p->classes) return;
  const _charPosinfo& r = records[i];
  const int hr = r.bottom - r.top + 1;
  const int m = r.top < p->top ? r.top : p->top;
  const int P = p->bottom - m + 1, d = r.top - m;
  bool convert;
  if (d >= P / 4) convert = 4 * (r.bottom - m) <= P && hr / 3 < p->top - r.top;
  else convert = hr / 3 < p->top - r.top || (3 * d < p->bottom - r.bottom && 2 * hr <= p->bottom - p->top);
  if (!convert) return;
  records[i].classes = 0;
  c->code[0] = Code(c) == 'a' ? 0xAA : 0xB0;
}

// Comma or apostrophe by the word's box.
void CommasByWordBox(_wordinfo* word) {
  const int W = word->box.bottom - word->box.top;
  _charinfo* p = nullptr;
  for (_charinfo* c = word->chars; c; p = c, c = c->next) {
    const int cc = Code(c);
    if ((cc == ',' || cc == '.') && W >= 2 * (BoxH(c) + 1) && c->box.top < word->box.top + W / 4) {
      c->code[0] = '\'';
    } else if (cc == '\'') {
      if (3 * (BoxH(c) + 1) < 2 * (W + 1) && c->box.top > word->box.top + W / 2) {
        c->code[0] = ',';
      } else if (p && Code(p) == '.') {
        const int span = Max(Abs(p->box.top - c->box.bottom) + 1, Abs(p->box.bottom - c->box.top) + 1);
        if (span < 2 * Max(BoxH(p) + 1, BoxH(c) + 1)) c->code[0] = ',';
      }
    }
  }
}

// Per cent of the box of c down to row `last` (the box's bottom when past it) that is ink on the page of
// the running call; -1 without a page.
int InkShare(const _charinfo* c, TGlobalData* g, int last = 1 << 30) {
  if (!g->pageImage) return -1;
  const _engrect& b = c->box;
  const int bottom = last < b.bottom ? last : b.bottom;
  const long area = (long)(b.right - b.left + 1) * (bottom - b.top + 1);
  if (area <= 0) return -1;
  long ink = 0;
  for (int y = b.top; y <= bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      ink += ENG20GetImgPixel(g->pageImage, g->pageWidth, g->pageHeight, x, y) != 0;
  return (int)(100 * ink / area);
}

// The base line under a mark that follows letter i - 1 of the word: the highest bottom of the last
// three letters before it that stand on the base line (a round letter's bowl hangs a row below it),
// -2 without one. A word's group is measured at its first letters and lies a row or more off at the far
// end of a long word on a turned line.
int BaseLineBefore(const _charPosinfo* records, int i) {
  int base = -2;
  for (int k = i - 1, seen = 0; k >= 0 && seen < 3; --k) {
    const _charPosinfo& q = records[k];
    if (!q.character || q.character->count <= 0) continue;
    if (q.classes != ENG20_POS_XHEIGHT && q.classes != ENG20_POS_TALL) continue;
    if (base == -2 || q.bottom < base) base = q.bottom;
    ++seen;
  }
  return base;
}

// The last page row of the run of ink rows that starts at the top of c's box: a speck that a blank row
// parts from the mark below it is no part of the mark's height. The box's bottom without a page.
int InkRunBottom(const _charinfo* c, TGlobalData* g) {
  const _engrect& b = c->box;
  if (!g->pageImage) return b.bottom;
  for (int y = b.top; y <= b.bottom; ++y) {
    bool ink = false;
    for (int x = b.left; x <= b.right && !ink; ++x)
      ink = ENG20GetImgPixel(g->pageImage, g->pageWidth, g->pageHeight, x, y) != 0;
    if (!ink) return y - 1;
  }
  return b.bottom;
}

// Hyphen, dot, underscore, comma and apostrophe by the reference lines.
void MarksByLines(_charPosinfo* records, int i, const _baseline* groups, int count, TGlobalData* g) {
  _charPosinfo& r = records[i];
  const _charPosinfo* prev = i > 0 ? &records[i - 1] : nullptr;
  _charinfo* c = r.character;
  const int cc = Code(c);
  const int top = r.top, bottom = r.bottom;
  if (cc == '-') {
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      if ((groups[k].evidence & 3) && l[2] - bottom < 3)
        return Final(c, 2 * BoxW(c) <= 3 * (BoxH(c) + 1) ? '.' : '_');
      if ((groups[k].evidence & 4) && bottom < (l[3] + l[1]) / 2) return;
    }
  } else if (cc == '_') {
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      if (((groups[k].evidence & 3) && l[2] - bottom > 3) || ((groups[k].evidence & 4) && bottom < (l[3] + l[1]) / 2))
        return Final(c, '-');
    }
  } else if (cc == '.' && prev && prev->character && prev->classes) {
    // A period sits on the base line; a mark whose head stands above it, whose lower third or more
    // hangs below it and whose ink leaves much of its box blank (no round dot) is a comma (a comma
    // drawn as a slanted stroke without a round head reads '.'): two rows below and under 55 % ink,
    // or three rows and under 70 %. The base line is the lower of the letter's before it and the line
    // the letters just before it stand on (the group's when that is far from it); the mark ends at its
    // first blank row (a speck under a period is no tail). Lines read one by one (the Latin runs of a
    // Chinese line, whose ideographic comma hangs there too) are left to their caller. After a letter
    // that hangs below the base line ("using,", "authorship,") the line alone tells the base.
    const bool hangs = (prev->classes & (ENG20_POS_DESCEND | ENG20_POS_TALLDESC)) != 0;
    const int near = BaseLineBefore(records, i);
    const int runBottom = InkRunBottom(c, g), inkBottom = bottom - (c->box.bottom - runBottom);
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      if (!(groups[k].evidence & 3) || l[2] == -2) continue;
      const int above = l[1] != -2 ? l[1] : l[0];
      const bool local = near != -2 && above != -2 && 3 * Abs(near - l[2]) <= l[2] - above;
      const int base = hangs ? (local ? near : l[2]) : Max(local ? near : l[2], prev->bottom);
      const int h = inkBottom - top + 1;
      const int below = inkBottom - base;
      if (top < base - 1 && below >= 2 && 3 * (base - top) <= 2 * h) {
        const int share = g->lineMode == 0 ? InkShare(c, g, runBottom) : -1;
        if (share >= 0 && (share < 55 || (below >= 3 && share < 70))) Final(c, ',');
      }
      return;
    }
  } else if (cc == '\'' || cc == ',') {
    const int comma = c->count >= 2 && c->code[1] == '.' ? '.' : ',';
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      int low = 0;  // 1: it hangs low (a comma), -1: it stands high (an apostrophe)
      const int dB = l[2] - bottom;
      if (ev & 1) {
        const int dT = top - l[0], T = l[2] - l[0];
        if (2 * dB < dT && dT >= T / 3) low = 1;
        else if (dB > 2 * dT && dB >= T / 3) low = -1;
      }
      if (!low && (ev & 2)) {
        const int dT = top - l[1], X = l[2] - l[1];
        if (2 * dB < dT && dT >= X / 3) low = 1;
        else if (top <= l[1] && dB >= X / 3) low = -1;
      }
      if (!low && (ev & 4)) {
        if ((l[3] - l[1]) / 4 <= top - l[1]) low = 1;
        else if (top <= l[1] && (l[2] - l[1]) / 2 <= l[2] - bottom) low = -1;
      }
      if (!low) continue;
      if (cc == '\'' && low == 1) Final(c, comma);
      if (cc == ',' && low == -1) Final(c, '\'');
      return;
    }
  }
}

// Tolerance of the case-twin passes for one group.
int TwinTolerance(const int* l) {
  if (l[2] == -2) return (l[1] != -2 && l[3] != -2) ? Max(3, (l[3] - l[1]) / 8) : 3;
  if (l[0] == -2) return l[1] != -2 ? Max(3, (l[2] - l[1]) / 4) : 3;
  int u = Max(3, (l[2] - l[0]) / 8);
  if (l[1] != -2) u = Max(u, (l[1] - l[0]) / 2);
  return u;
}

// An 'i' made from a capital look-alike may be an 'r' (ink touching on the right, or the shape of one
// on the page, a fixed-pitch one with a foot bar too) or a 't'.
int SmallI(_charinfo* c, bool hasT, int bottom, int H, const _baseline* groups, int count, TGlobalData* g) {
  if ((c->flags & 0x20) || Is_r(c, g) || Is_FootedR(c, g)) return 'r';
  if (!hasT && !(c->flags & 1)) return 'i';
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    if (l[1] == -2 || l[2] == -2) continue;
    if (Abs(bottom - l[2]) <= 2 && H - (l[2] - l[1]) >= Max(2, (l[2] - l[1]) / 5)) return 't';
  }
  return 'i';
}

bool HasSmallLetter(const _wordinfo* word) {
  for (const _charinfo* c = word->chars; c; c = c->next)
    if (Code(c) >= 'a' && Code(c) <= 'z') return true;
  return false;
}

// Whether a look-alike with a small twin stands small: 1 small, 0 no change.
int StandsSmall(const _wordinfo* word, int top, int bottom, const _baseline* groups, int count) {
  const int H = bottom - top;
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    const int u = TwinTolerance(l);
    bool ev2Test = true;
    if ((ev & 1) && Abs(bottom - l[2]) <= 2) {
      if (l[2] - l[0] <= u + H) {
        if (Abs(top - l[0]) <= 2) return 0;
      } else {
        bool matches = false;
        for (int m = 0; m < count; ++m) {
          const int* o = groups[m].line;
          const int span = o[2] - o[0];
          matches = matches || ((groups[m].evidence & 1) && Abs(H - span) <= Max(3, span / 8) && Abs(bottom - o[2]) <= 2);
        }
        if (!(matches && !HasSmallLetter(word))) return 1;
        ev2Test = false;
      }
    }
    if (ev2Test && (ev & 2) && Abs(bottom - l[2]) <= 2) {
      if (H - (l[2] - l[1]) < Max(2, (l[2] - l[1]) / 5)) return 1;
    }
    if ((ev & 4) && Abs(top - l[1]) <= 2 && H < l[3] - l[1] - Max(3, (l[3] - l[1]) / 8)) return 1;
  }
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    const int u = TwinTolerance(l);
    if (ev & 1) {
      if (l[2] - l[0] <= u + H) {
        if (l[2] - l[0] < Max(3, (l[2] - l[0]) / 8) + H) return 0;
      } else if (bottom > (l[2] + l[0]) / 2) {
        return 1;
      }
    }
    if ((ev & 2) && Abs((l[2] - l[1]) - H) < Max(2, (l[2] - l[1]) / 5) && bottom > (l[2] + l[1]) / 2) return 1;
    if ((ev & 4) && H + 1 < (l[3] - l[1]) - Max(3, (l[3] - l[1]) / 8) && bottom > ((l[3] - l[1]) / 2 + l[1]) / 2)
      return 1;
  }
  return 0;
}

// Whether a look-alike with a capital twin stands tall: 1 capital, 2 the twin without making it
// final, 0 no change.
int StandsCapital(int top, int bottom, const _baseline* groups, int count) {
  const int H = bottom - top;
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    if ((ev & 2) && Abs(bottom - l[2]) <= 2) {
      if (H - (l[2] - l[1]) >= Max(3, (l[2] - l[1]) / 4)) return 1;
      if (Abs((l[2] - l[1]) - H) < Max(2, (l[2] - l[1]) / 6)) return 0;
    }
    if ((ev & 1) && Abs(bottom - l[2]) <= 2 && H >= (l[2] - l[0]) - Max(2, (l[2] - l[0]) / 8)) return 1;
    if ((ev & 4) && Abs(top - l[1]) > 2 && l[3] - l[1] < Max(3, (l[3] - l[1]) / 8) + H) return 1;
  }
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    if (ev & 2) {
      if (H - (l[2] - l[1]) >= Max(3, (l[2] - l[1]) / 4)) return 2;
      if (Abs((l[2] - l[1]) - H) < Max(3, (l[2] - l[1]) / 4)) return 0;
    }
    if ((ev & 1) && H > (l[2] - l[0]) - Max(3, (l[2] - l[0]) / 8)) return 1;
    if ((ev & 4) && l[3] - l[1] < Max(3, (l[3] - l[1]) / 8) + H) return 1;
  }
  return 0;
}

void MakeCapital(_charinfo* c, int twin) {
  int digit = 0;
  for (int k = 0; k < c->count && k < 10 && !digit; ++k)
    if (IsDigit(c->code[k])) digit = c->code[k];
  bool laterY = false;
  for (int k = 1; k < c->count && k < 10; ++k) laterY = laterY || c->code[k] == 'Y';
  if (twin == 'V' && laterY) twin = 'Y';
  if (digit) {
    c->code[0] = (uint16_t)twin;
    c->code[1] = (uint16_t)digit;
    c->count = 2;
  } else {
    Final(c, twin);
  }
}

// Capital or small form of a look-alike letter by its height against the lines.
void CaseTwins(_wordinfo* word, _charPosinfo& r, const _baseline* groups, int count, TGlobalData* g) {
  _charinfo* c = r.character;
  const int cc = Code(c), H = r.bottom - r.top;
  const bool oldStyle = g->wordPosScratch == 1;
  if (r.noMark) return;
  if (g->lowerTwin[cc] && g->wordCaseClass != 32) {
    const int twin = g->lowerTwin[cc];
    const bool hasT = twin == 'i' && Candidate(c, 't');
    if (r.classes == ENG20_POS_XHEIGHT) {
      if (oldStyle) {
        if (g->representativeChar[cc] == 'o') c->code[0] = '0';
        else if (g->representativeChar[cc] == 'l') c->code[0] = '1';
        return;
      }
      c->code[1] = (uint16_t)cc;
      if (c->count < 2) c->count = 2;
      c->code[0] = (uint16_t)(twin == 'i' ? SmallI(c, hasT, r.bottom, H, groups, count, g) : twin);
      return;
    }
    if (r.classes == ENG20_POS_TALL) return;
    if (StandsSmall(word, r.top, r.bottom, groups, count))
      Final(c, twin == 'i' ? SmallI(c, hasT, r.bottom, H, groups, count, g) : twin);
    return;
  }
  if (!g->upperTwin[cc]) return;
  const int twin = g->upperTwin[cc];
  if (g->wordCaseClass == 32) {
    c->code[0] = (uint16_t)twin;
    return;
  }
  if (r.classes == ENG20_POS_XHEIGHT) {
    if (oldStyle && cc == 'o') c->code[0] = '0';
    return;
  }
  if (r.classes == ENG20_POS_TALL) return MakeCapital(c, twin);
  const int s = StandsCapital(r.top, r.bottom, groups, count);
  if (s == 1) MakeCapital(c, twin);
  else if (s == 2) c->code[0] = (uint16_t)twin;
}

// A glyph as tall as most of the line is no accent or mark: its mark readings go, and a glyph with
// nothing else becomes the unknown glyph.
void DropMarkReadings(_charinfo* c, const TGlobalData* g) {
  const _lineinfo* line = g->currentLine;
  if (!line || 3 * BoxH(c) < 2 * (line->box.bottom - line->box.top)) return;
  int kept = 0;
  for (int k = 0; k < c->count && k < 10; ++k) {
    if (g->markLevel[c->code[k] & 0xFF]) continue;
    c->code[kept] = c->code[k];
    c->dist[kept++] = c->dist[k];
  }
  if (kept == 0) {
    c->code[0] = '~';
    c->dist[0] = 400;
    kept = 1;
  }
  c->count = (int16_t)kept;
}

// The unknown glyph and the caret by their size against the lines.
void UnknownAndCaret(_charinfo* c, const _baseline* groups, int count) {
  const int cc = Code(c), h = BoxH(c);
  if (cc == '~' && c->count > 1 && h <= 7 && 4 * h > 3 * (BoxW(c) - 1)) return Final(c, '.');
  if (cc != '^' && !(cc == '~' && c->count > 1)) return;
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    const bool big = cc == '~' ? ((ev & 2) && h - 2 > l[2] - l[1]) || ((ev & 1) && 3 * (h + 1) / 2 > Abs(l[2] - l[0])) ||
                                     ((ev & 4) && 3 * (h + 1) / 2 > Abs(l[3] - l[1]))
                               : ((ev & 2) && l[2] - l[1] < h - 2) || ((ev & 1) && Abs(l[2] - l[0]) < 3 * (h + 1) / 2) ||
                                     ((ev & 4) && Abs(l[3] - l[1]) < 3 * (h + 1) / 2);
    if (big) return Final(c, cc == '~' ? 'N' : 'A');
  }
}

// Braces, brackets and back slashes standing as letters take a reading of the right height.
void Brackets(_wordinfo* word, const _baseline* groups, int count, const TGlobalData* g) {
  for (_charinfo* c = word->chars; c; c = c->next) {
    const int cc = Code(c);
    if (cc != '{' && cc != '}' && cc != '[' && cc != '\\' && cc != ']') continue;
    const int top = c->box.top, bottom = c->box.bottom, H = bottom - top;
    int s = 0;
    for (int k = 0; k < count && !s; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      const bool onBase = Abs(bottom - l[2]) <= 2;
      if (((ev & 1) && onBase && top > l[0] + 2) || ((ev & 2) && onBase && top >= l[1] - 1) ||
          ((ev & 4) && top >= l[1] - 1 && bottom < l[3] - 2))
        s = 1;
      else if (onBase && (H <= l[2] - l[0] + 1 || (ev & 2)))
        s = 2;
    }
    if (!s) continue;
    const uint8_t* table = s == 1 ? g->xHeightClass : g->tallClass;
    if (table[cc] || cc == 't') continue;
    for (int k = 1; k < c->count && k < 10; ++k) {
      const int other = c->code[k] & 0xFF;
      if (!table[other] && other != 't') continue;
      c->code[0] = (uint16_t)other;
      break;
    }
  }
}

// 'i' or 'j' by where the glyph ends against the lines; a slash standing as a letter is an italic 'l'.
void DottedAndSlash(_charPosinfo& r, const _charinfo* prev, const _baseline* groups, int count) {
  _charinfo* c = r.character;
  const int cc = Code(c), top = r.top, bottom = r.bottom, H = bottom - top, boxH = BoxH(c);
  if (cc == 'j' && r.noMark) {
    if (r.classes == ENG20_POS_TALL) return Final(c, 'i');
    if (r.classes == ENG20_POS_TALLDESC) return;
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      if (ev & 1) {
        if (Abs(l[2] - bottom) <= 2 && H <= l[2] - l[0] + 1) return Final(c, 'i');
        if (bottom > l[2] + 2 && H > l[2] - l[0] + 2) return;
      }
      if (ev & 4) {
        if (bottom + 2 < l[3] && Abs(H - (l[3] - l[1])) <= 2) return Final(c, 'i');
        if (Abs(l[3] - bottom) <= 2 && H > l[3] - l[1] + 2) return;
      }
      if ((ev & 2) && bottom - l[2] < 3 && top + H / 5 <= l[1]) return Final(c, 'i');
    }
  } else if (cc == 'j') {
    if (r.classes == ENG20_POS_XHEIGHT) return Final(c, 'i');
    if (r.classes == ENG20_POS_DESCEND) return;
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      if (ev & 1) {
        if (Abs(c->box.bottom - l[2]) <= 2 && boxH <= l[2] - l[0] + 1) return Final(c, 'i');
        if (c->box.bottom > l[2] + 2 && boxH > l[2] - l[0] + 2) return;
      }
      if (ev & 2 || ev & 4) {
        if (Abs(top - l[1]) > 2) continue;
        if (ev & 4) {
          if (bottom + 2 < l[3]) return Final(c, 'i');
          if (Abs(l[3] - bottom) <= 2) return;
        }
        if ((ev & 2) && bottom - l[2] < 3) return Final(c, 'i');
      }
    }
  } else if (cc == 'i') {
    const bool sameLeft = prev && prev->box.left == c->box.left;
    if (!r.noMark) {
      if (r.classes == ENG20_POS_DESCEND) return Final(c, 'j');
      if (r.classes == ENG20_POS_XHEIGHT || sameLeft) return;
      for (int k = 0; k < count; ++k) {
        const int* l = groups[k].line;
        const uint8_t ev = groups[k].evidence;
        if (((ev & 1) && c->box.bottom - l[2] > 3 && l[2] - l[0] + 2 < boxH) ||
            ((ev & 4) && Abs(top - l[1]) <= 2 && Abs(bottom - l[3]) <= 2))
          return Final(c, 'j');
      }
    } else {
      if (r.classes == ENG20_POS_TALLDESC) return Final(c, 'j');
      if (r.classes == ENG20_POS_TALL || sameLeft) return;
      for (int k = 0; k < count; ++k) {
        const int* l = groups[k].line;
        if ((groups[k].evidence & 1) && bottom - l[2] > 3 && l[2] - l[0] + 2 < H) return Final(c, 'j');
      }
    }
  } else if (cc == '/' && !(c->count > 1 && c->code[1] == '/')) {
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      bool ell = false;
      if (ev & 1) {
        if (Abs(bottom - l[2]) <= 2 && H <= l[2] - l[0] + 1) ell = true;
        else if (bottom > l[2] + 2 && H > l[2] - l[0] + 2) return;
      }
      if (!ell && (ev & 4)) {
        if (bottom + 2 < l[3]) ell = true;
        else if (Abs(l[3] - bottom) <= 2 && l[3] - l[1] + 2 < H) return;
      }
      if (!ell && (ev & 2) && Abs(bottom - l[2]) <= 2) ell = true;
      if (!ell) continue;
      c->code[0] = 'l';
      c->code[1] = '/';
      if (c->count < 2) c->count = 2;
      c->flags |= 1;
      return;
    }
  }
}

// An 'a' with a '0' or '8' reading that stands as tall as a digit is that digit.
void DigitA(_charPosinfo& r, const _baseline* groups, int count, const TGlobalData* g) {
  _charinfo* c = r.character;
  if (Code(c) != 'a' || g->wordCaseClass == 32) return;
  int digit = 0;
  for (int k = 1; k < c->count && k < 10 && !digit; ++k)
    if (c->code[k] == '0' || c->code[k] == '8') digit = c->code[k];
  if (!digit || r.classes == ENG20_POS_XHEIGHT) return;
  if (r.classes == ENG20_POS_TALL) {
    c->code[0] = (uint16_t)digit;
    return;
  }
  const int top = r.top, bottom = r.bottom, H = bottom - top;
  for (int pass = 0; pass < 2; ++pass) {
    const int floor = pass == 0 ? 2 : 3;
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      const bool onBase = pass == 1 || Abs(bottom - l[2]) <= 2;
      const bool offMean = pass == 1 || Abs(top - l[1]) > 2;
      if ((ev & 2) && onBase) {
        if (H - (l[2] - l[1]) >= Max(3, (l[2] - l[1]) / 4)) {
          c->code[0] = (uint16_t)digit;
          return;
        }
        if (Abs((l[2] - l[1]) - H) < Max(floor, (l[2] - l[1]) / 4)) return;
      }
      const int T = l[2] - l[0], slack = Max(floor, T / 8);
      const bool tall = pass == 0 ? H >= T - slack : H > T - slack;
      if (((ev & 1) && onBase && tall) || ((ev & 4) && offMean && l[3] - l[1] < Max(3, (l[3] - l[1]) / 8) + H)) {
        c->code[0] = (uint16_t)digit;
        return;
      }
    }
  }
}

// A 'v' of unsettled position that ends on the descender line is a 'y'. Only the tall and the
// descender lines decide: a group of the mean and base lines alone cannot tell a 'v' from a 'y' whose
// tail was cut away, so it is not asked.
void DescendingV(_charPosinfo& r, const _baseline* groups, int count) {
  _charinfo* c = r.character;
  if (Code(c) != 'v' || __builtin_popcount(r.classes) < 2) return;
  const int bottom = r.bottom, H = r.bottom - r.top;
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    if (ev & 1) {
      if (Abs(bottom - l[2]) <= 2 && H < l[2] - l[0] - 2) return Final(c, 'v');
      if (bottom > l[2] + 2 && H >= l[2] - l[0] - 1) return Final(c, 'y');
    }
    if (ev & 4) {
      if (l[3] > bottom + 2) return;
      if (Abs(bottom - l[3]) <= 2 && H >= l[3] - l[1] - 1) return Final(c, 'y');
    }
  }
}

// The tolerance of the half-tall test of one group.
int HalfTallTolerance(const int* l) {
  if (l[2] == -2) return l[1] != -2 && l[3] != -2 ? Max(2, (l[3] - l[1]) / 10) : 2;
  if (l[0] == -2) return l[1] != -2 ? Max(2, (l[2] - l[1]) / 6) : 2;
  int u = Max(2, (l[2] - l[0]) / 10);
  if (l[1] != -2) u = Max(u, (l[1] - l[0]) / 3);
  return u;
}

// Whether every ink row of the box on the page starts at its left column or the one after: the stem
// of an L is its leftmost ink from top to foot, where a t's bar reaches left of its stem. False
// without a page.
bool StemIsLeftEdge(const _charinfo* c, const TGlobalData* g) {
  if (!g->pageImage) return false;
  const _engrect& b = c->box;
  for (int y = b.top; y <= b.bottom; ++y) {
    int x = b.left;
    while (x <= b.right && !ENG20GetImgPixel(g->pageImage, g->pageWidth, g->pageHeight, x, y)) ++x;
    if (x <= b.right && x > b.left + 1) return false;
  }
  return true;
}

// A narrow 'L', 'C' or 'c' with a 't' reading that stands half tall against the lines is a 't'. An
// L without a bar left of its stem stays: a sans face sets its capitals lower than its ascenders, and
// on a scan the L stood half tall by the tolerance ("tegal", "tibrary").
void HalfTallT(_charPosinfo& r, const _baseline* groups, int count, const TGlobalData* g) {
  _charinfo* c = r.character;
  const int cc = Code(c);
  if ((cc != 'L' && cc != 'C' && cc != 'c') || g->wordCaseClass == 32) return;
  if (cc == 'L' && StemIsLeftEdge(c, g)) return;
  const int width = c->box.right - c->box.left;
  if (3 * width >= 2 * (BoxH(c) + 1) || !Candidate(c, 't')) return;
  const int top = r.top, bottom = r.bottom, H = bottom - top;
  auto xTest = [&](const int* l, int u) { return H - l[2] + l[1] < u || width < 2 * u; };
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    const int u = HalfTallTolerance(l);
    const bool onBase = Abs(bottom - l[2]) <= 2;
    if (ev & 1) {
      if (onBase) {
        if (H + u <= l[2] - l[0] || ((ev & 2) && xTest(l, u))) return Final(c, 't');
      } else if (bottom > l[2] + 2 && l[2] - l[0] < H + u) {
        return;
      }
    } else if ((ev & 2) && onBase && xTest(l, u)) {
      return Final(c, 't');
    }
  }
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    const uint8_t ev = groups[k].evidence;
    const int u = HalfTallTolerance(l);
    if (width - 1 >= 3 * u) continue;
    if (ev & 1) {
      if (u + H < l[2] - l[0]) {
        if (bottom > (l[2] + l[0]) / 2) return Final(c, 't');
        continue;
      }
      if (H > l[2] - l[0] - Max(3, (l[2] - l[0]) / 8)) return;
    }
    if (ev & 4) {
      const int D = l[3] - l[1], w = Max(3, D / 8);
      if (H + 1 < D - w && bottom > (D / 2 + l[1]) / 2) return Final(c, 't');
    }
  }
}

// An unreadable glyph (or a doubtful 'c', '{', '(') high in its box is an apostrophe; a 'u' or 'n'
// read so in its own word is a double quote. Short words are measured against the next word.
void HighQuote(_wordinfo* word, _charinfo* c) {
  const int cc = Code(c);
  if (!((c->dist[0] == 400 && cc != '"') || ((cc == 'c' || cc == '{' || cc == '(') && c->dist[0] > 100))) return;
  const bool own = word->charCount >= 3;
  if (!own && !word->next) return;
  const _engrect& box = own ? word->box : word->next->box;
  if (box.bottom - box.top > 2 * BoxH(c) && c->box.bottom < (box.top + box.bottom) / 2)
    Final(c, own && (cc == 'u' || cc == 'n') ? '"' : '\'');
}

// A doubtful glyph beside an apostrophe of its height is the other half of a double quote.
void ApostrophePairs(_wordinfo* word) {
  _charinfo* p = nullptr;
  for (_charinfo* c = word->chars; c; p = c, c = c->next) {
    const int cc = Code(c);
    if (c->count <= 0) continue;
    if (!(c->dist[0] == 400 || ((cc == 'c' || cc == '{' || cc == '(') && c->dist[0] > 100))) continue;
    const _charinfo* mate = Code(p) == '\'' ? p : Code(c->next) == '\'' ? c->next : nullptr;
    if (mate && Abs(BoxH(mate) - BoxH(c)) <= 2) Final(c, '\'');
  }
}

// Rules for a word without reference lines: unknown glyphs, '^', comma or apostrophe by the word's
// middle, and case by the height of the word's 't'.
void WithoutGroups(_wordinfo* word, _charPosinfo* records, int n, int tHeight, TGlobalData* g) {
  const int wordH = word->box.bottom - word->box.top;
  const int middle = (word->box.top + word->box.bottom) / 2;
  for (int i = 0; i < n; ++i) {
    _charinfo* c = records[i].character;
    if (!c || c->count <= 0) continue;
    const int cc = Code(c), h = BoxH(c), mid = (c->box.top + c->box.bottom) / 2;
    if (cc == '~' && c->count > 1) {
      if (2 * h <= wordH) {
        if (h < 8 && 3 * (c->box.right - c->box.left) < 4 * h) Final(c, '.');
      } else {
        Final(c, 'N');
      }
    } else if (cc == '^' && wordH < 2 * h) {
      Final(c, 'A');
    } else if (cc == 'j' && c->count >= 2 && c->code[1] == 'i') {
      if (Is_i(c, g)) Final(c, 'i');
    } else if (cc == ',' && mid < middle) {
      Final(c, '\'');
    } else if (cc == '\'' && mid > middle) {
      Final(c, ',');
    }
  }
  if (tHeight != -1) {
    for (int i = 0; i < n; ++i) {
      _charinfo* c = records[i].character;
      if (!c || c->count <= 0) continue;
      const int cc = Code(c), H = records[i].bottom - records[i].top;
      if (records[i].noMark) {
        if (g->lowerTwin[cc] && H + 1 < tHeight) c->code[0] = g->lowerTwin[cc];
      } else if (g->upperTwin[cc]) {
        if (H >= tHeight) c->code[0] = g->upperTwin[cc];
      } else if (g->lowerTwin[cc] && H + 1 < tHeight) {
        const int twin = g->lowerTwin[cc];
        Final(c, twin == 'i' && ((c->flags & 0x20) || Is_r(c, g) || Is_FootedR(c, g)) ? 'r' : twin);
      }
    }
  }
  PostProc_CAPWord(word, g);
}

// A '.' or ',' between two letters of a word (neither of them one with a tail below the base line),
// no wider than tall, under a third of their height and in their lower half, whose bottom stands
// above both letters' bottoms and two rows or more above their mean, is a piece broken off a thin
// stroke of a letter (the foot of an italic t, the entry stroke of an m): a mark on the line would
// reach its base line. A piece with no blank column between it and a letter goes back into that
// letter's box; one further from both is dropped.
void JoinRaisedSpecks(_wordinfo* word) {
  auto letter = [](const _charinfo* c) {
    const int cc = Code(c);
    return (cc >= 'a' && cc <= 'z') || (cc >= 'A' && cc <= 'Z') || (cc >= 192 && cc != 215 && cc != 247);
  };
  auto speck = [](const _charinfo* c) { return Code(c) == '.' || Code(c) == ','; };
  _charinfo* p = nullptr;  // the character before c
  _charinfo* l = nullptr;  // the last letter before c, with only specks between
  for (_charinfo* c = word->chars; c;) {
    _charinfo* r = c->next;
    while (r && speck(r)) r = r->next;
    if (l && r && speck(c) && letter(r) && !strchr("gjpqy", Code(l)) && !strchr("gjpqy", Code(r))) {
      const int low = l->box.bottom < r->box.bottom ? l->box.bottom : r->box.bottom;
      const int h = BoxH(l) < BoxH(r) ? BoxH(l) : BoxH(r);
      const int top = l->box.top > r->box.top ? l->box.top : r->box.top;
      if (BoxW(c) <= BoxH(c) + 2 && c->box.bottom + 1 <= low && 2 * c->box.top > top + low &&
          2 * (c->box.bottom + 2) <= l->box.bottom + r->box.bottom && 3 * (BoxH(c) + 1) < h + 1) {
        // A speck a blank column or more from both letters is noise in the gap, which keeps its width.
        const int gapL = c->box.left - l->box.right - 1, gapR = r->box.left - c->box.right - 1;
        if (gapL <= 0 || gapR <= 0) UnionBox(gapL <= gapR ? &l->box : &r->box, c->box);
        _charinfo* n = c->next;
        if (p) p->next = n;
        else word->chars = n;
        free(c);
        --word->charCount;
        c = n;
        continue;
      }
    }
    if (letter(c)) l = c;
    else if (!speck(c)) l = nullptr;
    p = c;
    c = c->next;
  }
}

}  // namespace

void CheckSimilar_1252(_charinfo* c, uint8_t up, uint8_t low, _baseline* groups, int count) {
  if (!c || (count > 0 && !groups) || (c->flags >> 16) != 0 || c->count == 1) return;
  SimilarTest(c, up, low, groups, count);
}

void CheckSimilar_1252_u(_charinfo* c, _baseline* groups, int count, TGlobalData* g) {
  if (!c || !g || c->count <= 0 || g->representativeChar[Code(c)] != 'u' || !MarkedLanguage(g)) return;
  const int Hc = BoxH(c);
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    if ((groups[k].evidence & 3) != 3) continue;
    if (Abs(c->box.bottom - l[2]) <= 2 && Hc - l[2] + l[1] > 2 && Hc - l[2] + l[0] < -2 &&
        5 * (c->box.right - c->box.left) < 6 * (l[2] - l[1] + 1))
      return Final(c, 252);
  }
}

void CheckT0B2_T1B3(_charPosinfo* r, uint8_t up, uint8_t low, _baseline* groups, int count, _charinfo* previous) {
  if (!r || !r->character || (count > 0 && !groups)) return;
  _charinfo* c = r->character;
  const int code = Code(c);
  const int top = r->top, bottom = r->bottom, H = bottom - top, H1 = H + 1;
  int D = 0, tol = 0;
  auto ForEv = [&](const int* l, int ev) {
    D = ev == 1 ? l[2] - l[0] + 1 : ev == 4 ? l[3] - l[1] + 1 : l[2] - l[1] + 1;
    tol = Max(2, D / (ev == 2 ? 8 : 12));
  };
  if (code == up) {
    if (r->classes == ENG20_POS_DESCEND) return Final(c, low);
    if (r->classes == ENG20_POS_TALL) return;
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      if (ev & 1) {
        ForEv(l, 1);
        if (Abs(l[2] - bottom) <= tol && Abs(l[0] - top) <= tol && H1 < D + tol) return;
        if (H1 <= D + tol && bottom - l[2] + tol >= D / 3) return Final(c, low);
      }
      if (ev & 4) {
        ForEv(l, 4);
        if (Abs(l[3] - bottom) <= tol && Abs(l[1] - top) <= tol && H1 < D + tol) return Final(c, low);
        if (l[1] - top + tol >= D / 3) return;
      }
      if (ev & 2) {
        ForEv(l, 2);
        if (Abs(l[1] - top) <= tol && l[2] < bottom - H / 4) return Final(c, low);
        if (Abs(l[2] - bottom) <= tol && top + H / 4 < l[1]) return;
      }
    }
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      if ((groups[k].evidence & 1) && c->dist[0] > 90 && H1 <= D + tol && l[2] + tol < bottom && l[2] - l[0] - 1 <= H)
        return Final(c, low);
    }
  } else if (code == low && r->classes != ENG20_POS_DESCEND) {
    if (r->classes == ENG20_POS_TALL) return Final(c, up);
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      const uint8_t ev = groups[k].evidence;
      if (ev & 1) {
        ForEv(l, 1);
        if (Abs(l[2] - bottom) <= tol && Abs(l[0] - top) <= tol && H1 < D + tol) return Final(c, up);
        if (bottom - l[2] + tol >= D / 3) return;
      }
      if (ev & 4) {
        ForEv(l, 4);
        if (Abs(l[3] - bottom) <= tol && Abs(l[1] - top) <= tol && H1 < D + tol) return;
        if (l[1] - top + tol >= D / 3) return Final(c, up);
      }
      if (ev & 2) {
        ForEv(l, 2);
        if (Abs(l[1] - top) <= tol && l[2] < bottom - H / 4) return;
        if (Abs(l[2] - bottom) <= tol && top + H / 4 < l[1]) return Final(c, up);
      }
    }
    if (H1 > D + tol || c->dist[0] <= 90) return;
    const bool digitNear = IsDigit(Code(previous)) || IsDigit(Code(c->next));
    for (int k = 0; k < count; ++k) {
      const int* l = groups[k].line;
      if ((groups[k].evidence & 1) && top < l[0] - tol && l[2] - l[0] - 1 <= H && (!IsDigit(up) || digitNear))
        return Final(c, up);
    }
  }
}

void PostProc_WordBaseLine(_wordinfo* word, _charPosinfo* records, int n, _baseline* groups, int count, int tHeight,
                           TGlobalData* g) {
  if (!word || !g || (n > 0 && !records) || (count > 0 && !groups)) return;
  int shortCount = 0, shortSum = 0;
  for (int i = 0; i < n; ++i) {
    _charPosinfo& r = records[i];
    _charinfo* c = r.character;
    if (!c || c->count <= 0) continue;
    int cc = Code(c);
    if (r.classes == ENG20_POS_XHEIGHT && cc != 'a') {
      ++shortCount;
      shortSum += r.bottom - r.top + 1;
    }
    DropMarkReadings(c, g);
    HighQuote(word, c);
    cc = Code(c);
    if (g->wordCaseClass == 32 && (cc == '1' || cc == 'i' || cc == 'l')) c->code[0] = 'I';
    if (g->seedDictCount >= 2 && i >= 1 && count == 0 && (cc == 'O' || cc == 'o' || cc == 'a'))
      Ordinal(word, records, i, shortCount, shortSum, g);
  }
  ApostrophePairs(word);
  CommasByWordBox(word);
  if (count <= 0) return WithoutGroups(word, records, n, tHeight, g);
  for (int i = 0; i < n; ++i) {
    _charPosinfo& r = records[i];
    _charinfo* c = r.character;
    if (!c || c->count <= 0) continue;
    _charinfo* prev = i > 0 ? records[i - 1].character : nullptr;
    if (Code(c) == 'a') {
      bool circle = false;
      for (int k = 1; k < c->count && k < 10; ++k)
        circle = circle || (c->code[k] != 'a' && g->representativeChar[c->code[k] & 0xFF] == 'o');
      if (!circle) continue;
    }
    DottedAndSlash(r, prev, groups, count);
    if (g->wordPosScratch == 0) CheckT0B2_T1B3(&r, '9', 'g', groups, count, prev);
    CheckT0B2_T1B3(&r, 'P', 'p', groups, count, prev);
    CheckT0B2_T1B3(&r, 'Y', 'y', groups, count, prev);
    if (Code(c) == 'J') CheckT0B2_T1B3(&r, 'J', 'j', groups, count, prev);
    DescendingV(r, groups, count);
    HalfTallT(r, groups, count, g);
    MarksByLines(records, i, groups, count, g);
    CaseTwins(word, r, groups, count, g);
    UnknownAndCaret(c, groups, count);
    DigitA(r, groups, count, g);
    CheckSimilar_1252_u(c, groups, count, g);
    for (const uint8_t* pair : kAccentPairs) {
      if ((c->flags >> 16) != 0 || c->count == 1) break;
      SimilarTest(c, pair[0], pair[1], groups, count);
    }
  }
  if (g->thirdRoundMode == 0) MergeSplitW(word, groups, count, g);
  Brackets(word, groups, count, g);
  if (g->lineMode == 0) JoinRaisedSpecks(word);
}
