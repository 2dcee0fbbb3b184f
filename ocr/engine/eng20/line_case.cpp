// Case and digit context between the words of a line: capitals before a capital word, words of 'l'
// and 'o' shapes beside numbers read as digits, lone commas and apostrophes by height, and the case
// of words without reference lines by the heights of their neighbours.
#include "line_rules.h"
#include "word_rules.h"

namespace {

const uint32_t kClass32 = 0x20, kClass64 = 0x40, kHasLines = 0x80, kThirdRound = 0x400;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(int c) { return IsDigit(c) || IsLower(c) || IsUpper(c); }
int Code(const _charinfo* c) { return c->code[0] & 0xFF; }
int Height(const _charinfo* c) { return c->box.bottom - c->box.top + 1; }
// The height of the letter body: a marked letter's box top is raised by its mark offset.
int BodyHeight(const _charinfo* c) { return c->box.bottom - (c->box.top + (int)(c->flags >> 16)) + 1; }
bool LClass(int code, const TGlobalData* g) { return g->representativeChar[code] == 'l' && code != 'L'; }

void SetFirst(_charinfo* c, int code) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == code) {
      c->code[k] = c->code[0];
      break;
    }
  c->code[0] = (uint16_t)code;
}

void Capitals(_wordinfo* w, const TGlobalData* g) {
  for (_charinfo* c = w->chars; c; c = c->next) {
    const int code = Code(c);
    if (code == '1' || code == 'i' || code == 'l') SetFirst(c, 'I');
    else if (g->upperTwin[code]) SetFirst(c, g->upperTwin[code]);
    else if (IsLower(code)) {
      int capital = 0;
      for (int k = 1; k < c->count && k < 10; ++k)
        if (IsUpper(c->code[k])) capital = c->code[k];
      if (capital) SetFirst(c, capital);
    }
  }
}

// A word of 'l' strokes and rounds that may stand for digits.
bool StrokesAndRounds(const _wordinfo* w, const TGlobalData* g) {
  if (!w->chars) return false;
  if (w->charCount == 1) {
    const int code = Code(w->chars);
    return g->representativeChar[code] == 'o' || code == '\'' || code == ',' || code == '[' || code == ']';
  }
  bool any = false;
  for (const _charinfo* c = w->chars; c; c = c->next) {
    const int code = Code(c);
    if (!IsAlnum(code)) continue;
    if (!LClass(code, g) && code != 'O' && code != 'o' && code != '0') return false;
    any = true;
  }
  return any;
}

const _charinfo* FirstAlnum(const _wordinfo* w) {
  for (const _charinfo* c = w ? w->chars : nullptr; c; c = c->next)
    if (IsAlnum(Code(c))) return c;
  return nullptr;
}

// The digit that the words after w, else the word before, begin with; null when the context is not a
// number.
const _charinfo* DigitContext(const _wordinfo* prev, const _wordinfo* w) {
  const _charinfo* c = nullptr;
  for (const _wordinfo* n = w->next; n && !c; n = n->next) c = FirstAlnum(n);
  if (c && IsDigit(Code(c))) return c;
  c = FirstAlnum(prev);
  return c && IsDigit(Code(c)) ? c : nullptr;
}

void AsDigits(_wordinfo* w, const _charinfo* digit, const TGlobalData* g) {
  if (w->charCount == 1) {
    _charinfo* c = w->chars;
    if (Height(c) > Height(digit) + 1) return;
    for (int k = 1; k < c->count && k < 10; ++k)
      if (LClass(c->code[k] & 0xFF, g)) {
        SetFirst(c, '1');
        return;
      }
    return;
  }
  for (_charinfo* c = w->chars; c; c = c->next) {
    const int code = Code(c);
    if (code == 'O' || code == 'o') SetFirst(c, '0');
    else if (LClass(code, g) && IsAlnum(code)) SetFirst(c, '1');
  }
}

// The first character of the class with two or more candidates and a measurable body; 0 when none.
int ClassHeight(const _wordinfo* w, const uint8_t* table, const TGlobalData* g) {
  for (const _charinfo* c = w ? w->chars : nullptr; c; c = c->next) {
    const int code = Code(c);
    if (!table[code] || c->count < 2) continue;
    if (g->dottedClass[code] && !(c->flags >> 16)) continue;
    return BodyHeight(c);
  }
  return 0;
}

void CaseByHeight(_wordinfo* w, const _wordinfo* const near[4], TGlobalData* g) {
  int X = 0, C = 0;
  for (int i = 0; i < 4 && !X; ++i) X = ClassHeight(near[i], g->xHeightClass, g);
  for (int i = 0; i < 4 && !C; ++i) C = ClassHeight(near[i], g->tallClass, g);
  // One of the two heights is enough for the bound: a line's first word ("c) rename any ...") often
  // has no tall letter among its neighbours, and its c kept the capital reading the classifier gave.
  if (!X && !C) return;
  const int L = 5 * C / 6 > 6 * X / 5 ? 5 * C / 6 : 6 * X / 5;
  bool capital = false;
  for (_charinfo* c = w->chars; c; c = c->next) {
    const int code = Code(c), h = BodyHeight(c);
    int to = 0;
    if (g->dottedClass[code] && !(c->flags >> 16)) {
      if (C) to = h < C ? g->lowerTwin[code] : (h > C + 2 ? g->upperTwin[code] : 0);
    } else {
      to = h > L ? g->upperTwin[code] : (h < L ? g->lowerTwin[code] : 0);
    }
    if (!to) continue;
    SetFirst(c, to);
    capital |= IsUpper(to) || to >= 192;
  }
  if (capital) PostProc_DigLett(w, g);
}

}  // namespace

void PostProc_WordsInLine(_lineinfo* line, TGlobalData* g) {
  if (!line || !g || line->wordCount < 2 || !line->words || !line->words->next) return;
  _wordinfo *before = nullptr, *prev = nullptr;
  for (_wordinfo* w = line->words; w; before = prev, prev = w, w = w->next) {
    if (!w->chars || (g->thirdRoundMode && !(w->flags & kThirdRound))) continue;
    _wordinfo* next = w->next;
    if ((w->flags & kClass64) && next && (next->flags & kClass32)) Capitals(w, g);
    const bool quoteI = w->charCount == 2 && Code(w->chars) == '"' && w->chars->next && Code(w->chars->next) == 'I';
    if (!quoteI && StrokesAndRounds(w, g)) {
      if (const _charinfo* digit = DigitContext(prev, w)) {
        AsDigits(w, digit, g);
        continue;
      }
    }
    if (!quoteI && (w->flags & kHasLines)) continue;
    if (w->charCount == 1 && (Code(w->chars) == ',' || Code(w->chars) == '\'')) {
      const _wordinfo* other = next ? next : prev;
      if (!other) continue;
      _charinfo* c = w->chars;
      const int mine = c->box.top + c->box.bottom, theirs = other->box.top + other->box.bottom;
      if (mine == theirs) continue;
      c->code[0] = mine > theirs ? ',' : '\'';
      c->count = 1;
      continue;
    }
    const _wordinfo* near[4] = {next, prev, next ? next->next : nullptr, before};
    CaseByHeight(w, near, g);
  }
}
