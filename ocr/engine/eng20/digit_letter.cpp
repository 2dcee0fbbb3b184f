// The digit-or-letter decision of a word: 0 / O / o, 1 / I / l, 2 / Z, 1 / i, 5 / S, 6 / ó, from the
// marks (capital, small, digit) that every character gets and refreshes from left to right, with the
// repairs of split and joined glyphs ('(' ')' for '0', 'U' or italic 'H' for two 'l', '=' for ':').
#include <stdlib.h>
#include <string.h>

#include "post_process.h"
#include "word_list.h"
#include "word_rules.h"

namespace {

int Code(const _charinfo* c) { return c && c->count > 0 ? c->code[0] & 0xFF : 0; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAZ(int c) { return c >= 'A' && c <= 'Z'; }
bool Isaz(int c) { return c >= 'a' && c <= 'z'; }
bool IsLetterCode(int c) { return IsAZ(c) || Isaz(c) || (c >= 192 && c <= 255 && c != 215 && c != 247); }
bool In(int c, const char* set) { return c && strchr(set, c) != nullptr; }

bool Candidate(const _charinfo* c, int code) {
  for (int k = 0; k < c->count && k < 10; ++k)
    if (c->code[k] == code) return true;
  return false;
}

// Whether one of the first i characters reads `code`.
bool OpenedBefore(_charinfo* const* ch, int i, int code) {
  for (int k = 0; k < i; ++k)
    if (Code(ch[k]) == code) return true;
  return false;
}

// A section number read with brackets for its ones: nothing but digits, points and ']' (a comma,
// semicolon or colon may end it), with at least one point, none first and no two side by side:
// "].", "].].", "2.],", "].]].".
bool SectionNumber(const int* code, int n) {
  int end = n;
  if (end > 0 && (code[end - 1] == ',' || code[end - 1] == ';' || code[end - 1] == ':')) --end;
  bool point = false;
  for (int i = 0; i < end; ++i) {
    const int c = code[i];
    if (c == '.') {
      if (i == 0 || code[i - 1] == '.') return false;
      point = true;
    } else if (c != ']' && !IsDigit(c)) {
      return false;
    }
  }
  return point;
}

// Makes `code` the first reading when it is a candidate.
bool TakeCandidate(_charinfo* c, int code) {
  for (int k = 0; k < c->count && k < 10; ++k) {
    if (c->code[k] != code) continue;
    const uint16_t cd = c->code[0], d = c->dist[0];
    c->code[0] = c->code[k];
    c->dist[0] = c->dist[k];
    c->code[k] = cd;
    c->dist[k] = d;
    return true;
  }
  return false;
}

struct DigLett {
  _wordinfo* word;
  TGlobalData* g;
  int n;
  _charinfo** ch;
  int* code;
  int* h;
  uint8_t *cap, *sml, *dig;
  int avgH = 0, avgW = 0, firstLetter = -1, italic = 0;
  bool digitsSeen = false, smallSoFar = false, capStep2 = false;

  int WordH() const { return word->box.bottom - word->box.top + 1; }
  // i is as tall as k.
  bool AsTall(int i, int k) const { return 9 * h[k] < 10 * h[i]; }
  bool CapitalFirst() const {
    return firstLetter >= 0 && cap[firstLetter] && !(firstLetter + 1 < n && cap[firstLetter + 1]);
  }
  void Set(int i, int c) {
    ch[i]->code[0] = (uint16_t)c;
    code[i] = c;
  }
  void MarkFor(int i, int c) {
    if (c == '0' || c == '1' || c == '2' || c == '6') {
      dig[i] = 1;
      digitsSeen = true;
    }
    if (c == 'O' || c == 'I') cap[i] = 1;
    if (c == 'l') {
      sml[i] = 1;
      smallSoFar = true;
    }
  }
  void Decide(int i, int c) {
    if (!TakeCandidate(ch[i], c)) Set(i, c);
    code[i] = Code(ch[i]);
    MarkFor(i, c);
  }
  void Complete(int i) {
    const int c = code[i];
    if (IsDigit(c) && 2 * h[i] > WordH()) {
      dig[i] = 1;
      digitsSeen = true;
    }
    if (Isaz(c)) {
      sml[i] = 1;
      smallSoFar = true;
    }
    if (IsAZ(c)) cap[i] = 1;
  }
  bool TwoBack(int i, const char* between) const { return i >= 2 && dig[i - 2] && In(code[i - 1], between); }
  // The word is one character and a period at its line's start: a numbered item's label ("0.", "1.").
  bool NumberedLabel(int i) const {
    return i == 0 && n == 2 && code[1] == '.' && g->currentLine && g->currentLine->words == word;
  }

  void Classify(bool marksSmall);
  void ZeroOrO(int i);
  void SmallO(int i);
  void OneOrEll(int i);
  bool DigitRule(int i);
  bool TallRule(int i);
  bool ReadsEll(int i, bool onlyEll);
  bool LeftScanEll(int i, bool& toFinal);
  void FinalCheck(int i);
  void Nearest(int i, bool smallInsteadOfCapital);
  void InsertCopy(int i);
  void MergeParens(int i);
};

void DigLett::Classify(bool marksSmall) {
  int sumH = 0, sumW = 0, tall = 0;
  for (int i = 0; i < n; ++i) {
    _charinfo* c = ch[i];
    code[i] = Code(c);
    h[i] = c->box.bottom - c->box.top + 1;
    const int cd = code[i];
    if ((IsAZ(cd) && cd != 'I' && cd != 'O' && cd != 'Z') || (cd >= 192 && cd <= 222 && cd != 215)) {
      cap[i] = 1;
      if (marksSmall) capStep2 = true;
    }
    if (cd == '1' && c->count == 1) dig[i] = 1;
    if (!marksSmall) continue;
    if (cd >= '2' && cd <= '9' && 2 * h[i] > WordH()) {
      dig[i] = 1;
      sumH += h[i];
      sumW += c->box.right - c->box.left + 1;
      ++tall;
    }
    if ((Isaz(cd) && cd != 'l' && cd != 'o' && cd != 'z' && !(cd == 'i' && c->count == 1)) || cd == 223 ||
        (cd < 20 && c->count > 0) || (cd >= 26 && cd <= 30) || (cd >= 224 && cd != 247))
      sml[i] = 1;
    if (cd == 148 && c->dist[0] > 90) Set(i, 'i');
    if (firstLetter < 0 && (IsAZ(cd) || Isaz(cd) || IsDigit(cd) || cd >= 192)) firstLetter = i;
  }
  if (!marksSmall) return;
  if (tall) {
    avgH = sumH / tall;
    avgW = sumW / tall;
    digitsSeen = true;
  }
  for (int i = 0; i < n; ++i) smallSoFar = smallSoFar || sml[i] || code[i] == 'o';
}

void DigLett::ZeroOrO(int i) {
  const bool tallEnough = 10 * h[i] > 9 * avgH;
  const int w1 = ch[i]->box.right - ch[i]->box.left + 1;
  // A numbered item's label: the ring of "0." is narrower than a capital O, which is about as wide as
  // it is tall (the templates put the O first for both).
  if (NumberedLabel(i) && code[i] == 'O' && Candidate(ch[i], '0') && 4 * w1 < 3 * h[i]) return Decide(i, '0');
  const int before = i > 0 ? code[i - 1] : 0, after = i + 1 < n ? code[i + 1] : 0;
  if (avgW > 0 && tallEnough) {
    if (5 * w1 < 6 * avgW && (IsDigit(before) || IsDigit(after))) return Decide(i, '0');
    if (3 * w1 >= 4 * avgW && (IsLetterCode(before) || (IsLetterCode(after) && after != 'O'))) return Decide(i, 'O');
  }
  if (i + 1 < n) {
    if ((i > 0 && dig[i - 1]) || TwoBack(i, ",.")) return Decide(i, '0');
    for (int j = i + 1; j < n; ++j) {
      if (dig[j]) return Decide(i, '0');
      if (cap[j]) return Decide(i, 'O');
      if (sml[j]) {
        if (code[i] == '0') Decide(i, 'O');
        return;
      }
    }
  }
  if (TwoBack(i, "',-./")) return Decide(i, '0');
  if (dig[i]) return;
  for (int k = i - 1; k >= 0; --k) {
    if (dig[k] || sml[k]) return Decide(i, '0');
    if (cap[k]) return Decide(i, 'O');
  }
}

void DigLett::SmallO(int i) {
  for (int j = i + 1; j < n; ++j) {
    if (g->xHeightClass[code[j] & 0xFF] && AsTall(j, i)) return;
    if ((i > 0 && dig[i - 1] && AsTall(i, i - 1)) || (TwoBack(i, ",.") && AsTall(i, i - 2))) return Decide(i, '0');
    if (dig[j] && AsTall(i, j)) return Decide(i, '0');
    if (cap[j] && !dig[j] && AsTall(i, j)) return Decide(i, 'O');
  }
  if (TwoBack(i, "',-./") && AsTall(i, i - 2)) return Decide(i, '0');
  if (dig[i]) return;
  for (int k = i - 1; k >= 0; --k) {
    if (g->xHeightClass[code[k] & 0xFF] && AsTall(k, i)) return;
    if (dig[k] && AsTall(i, k)) return Decide(i, '0');
    if (cap[k] && AsTall(i, k)) return Decide(i, 'O');
  }
}

bool DigLett::TallRule(int i) {
  if (Candidate(ch[i], 'l')) {
    for (int k = 0; k < ch[i]->count && k < 10; ++k)
      if (ch[i]->code[k] == '1') ch[i]->code[k] = 'l';
    code[i] = Code(ch[i]);
    return false;
  }
  if (Candidate(ch[i], '1')) {
    Decide(i, '1');
    return true;
  }
  return false;
}

bool DigLett::DigitRule(int i) {
  if (firstLetter >= 0 && firstLetter < i && IsAZ(code[firstLetter]) && 10 * h[firstLetter] <= 9 * h[i])
    return TallRule(i);
  if (Candidate(ch[i], '1')) {
    Decide(i, '1');
    return true;
  }
  return false;
}

// Reads the codes in order for an 'l' or, before any digit was seen, a '1'; finding one makes the
// character 'l'. onlyEll: only an 'l' counts.
bool DigLett::ReadsEll(int i, bool onlyEll) {
  for (int k = 0; k < ch[i]->count && k < 10; ++k) {
    const int c = ch[i]->code[k];
    if (c == 'l' || (c == '1' && !digitsSeen && !onlyEll)) {
      Decide(i, 'l');
      return true;
    }
  }
  return false;
}

bool DigLett::LeftScanEll(int i, bool& toFinal) {
  toFinal = true;
  if (dig[i] || i == 0) return false;
  for (int k = i - 1; k >= 0; --k) {
    if (dig[k]) {
      if (Candidate(ch[i], '1')) {
        Decide(i, '1');
        toFinal = false;
        return true;
      }
      continue;
    }
    if (k > 0 && cap[k]) {
      if (Candidate(ch[i], 'I')) {
        Decide(i, 'I');
        toFinal = false;
        return true;
      }
      return false;
    }
    if (sml[k]) {
      if (ReadsEll(i, i == firstLetter)) {
        toFinal = false;
        return true;
      }
      continue;
    }
    if (In(code[k], "',-./")) return false;
  }
  return false;
}

void DigLett::FinalCheck(int i) {
  if (code[i] != 'l' || smallSoFar || CapitalFirst()) return;
  _charinfo* c = ch[i];
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == 'I') {
      dig[i] = 0;
      return;
    }
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == '1') {
      c->code[0] = '1';
      c->code[k] = 'l';
      code[i] = '1';
      return;
    }
}

void DigLett::OneOrEll(int i) {
  const int before = i > 0 ? code[i - 1] : 0;
  // "l." is no word: a numbered item's label is "1." when the one is a candidate or the stroke is wider
  // than half its height, as no l is.
  if (NumberedLabel(i) && code[i] == 'l' &&
      (Candidate(ch[i], '1') || 2 * (ch[i]->box.right - ch[i]->box.left + 1) > h[i]))
    return Decide(i, '1');
  // Alone in brackets right after a name, as a manual page's section follows it ("tac(1)"): a digit.
  if (i >= 2 && before == '(' && i + 1 < n && code[i + 1] == ')' && (sml[i - 2] || cap[i - 2]) &&
      Candidate(ch[i], '1'))
    return Decide(i, '1');
  const bool tryI = n == 1 || (i == 0 && n == 2 && code[1] == '\'') ||
                    (i == 0 && n == 3 && code[1] == '\'' && (code[2] == 'm' || code[2] == 'd')) ||
                    (i == 1 && code[0] == '"') ||
                    (before == '-' && firstLetter >= 0 && IsAZ(code[firstLetter])) ||
                    (before == '\'' && !(i + 1 == n - 1 && code[i + 1] == 'l')) ||
                    (i == n - 1 && i > 0 && In(before, ",.") && (i == 1 || !dig[i - 2]));
  if (tryI) {
    if (Candidate(ch[i], 'I')) return Decide(i, 'I');
  } else if (i > 0 && i < n - 1 && cap[i - 1] && cap[i + 1]) {
    return Decide(i, 'I');
  }
  bool toFinal = true;
  if (i == n - 1) {
    if (TwoBack(i, "',-./") && Candidate(ch[i], '1')) return Decide(i, '1');
    LeftScanEll(i, toFinal);
    if (toFinal) FinalCheck(i);
    return;
  }
  for (int j = i + 1; j < n; ++j) {
    if (i > 0 && dig[i - 1]) {
      if (DigitRule(i)) return;
      continue;
    }
    if (dig[j] || (j == i + 1 && (code[j] == 'O' || code[j] == '0') && smallSoFar && !capStep2)) {
      const bool done = (avgH > 0 && 9 * h[i] >= 10 * avgH) ? TallRule(i) : DigitRule(i);
      if (done) return;
      continue;
    }
    if (cap[j]) {
      if (Candidate(ch[i], 'I')) return Decide(i, 'I');
      continue;
    }
    if (sml[j] && !In(before, ",.")) {
      if (i == firstLetter && (code[i] == 'I' || code[i] == 'l')) return;
      bool found = false;
      for (int k = 0; k < ch[i]->count && k < 10 && !found; ++k) {
        const int c = ch[i]->code[k];
        if (c == 'l') found = true;
        else if (c == '1' && !digitsSeen) {
          if (i == firstLetter && n < 4) break;  // a short word's first '1' lets the scan go on
          found = true;
        }
      }
      if (found) return Decide(i, 'l');
      continue;
    }
    if (In(code[j], "-'/")) break;
  }
  if (TwoBack(i, "',-./") && Candidate(ch[i], '1')) return Decide(i, '1');
  LeftScanEll(i, toFinal);
  if (toFinal) FinalCheck(i);
}

// 'Z' and a doubtful 'i': the nearest marked character decides, to the right first.
void DigLett::Nearest(int i, bool smallMark) {
  const uint8_t* letterMark = smallMark ? sml : cap;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = pass == 0 ? i + 1 : i - 1; pass == 0 ? k < n : k >= 0; k += pass == 0 ? 1 : -1) {
      if (dig[k]) return Decide(i, smallMark ? '1' : '2');
      if (letterMark[k]) {
        if (smallMark) sml[i] = 1; else cap[i] = 1;
        return;
      }
    }
  }
}

// A copy of character i after it (same box, candidates and flags), outside the work arrays.
void DigLett::InsertCopy(int i) {
  _charinfo* copy = (_charinfo*)malloc(sizeof(_charinfo));
  if (!copy) return;
  *copy = *ch[i];
  ch[i]->next = copy;
  ++word->charCount;
}

void DigLett::MergeParens(int i) {
  _charinfo* a = ch[i];
  _charinfo* b = ch[i + 1];
  const int m1 = abs(a->box.top - b->box.bottom) + 1, m2 = abs(a->box.bottom - b->box.top) + 1;
  const int m = m1 > m2 ? m1 : m2;
  if (!(5 * (b->box.right - a->box.left + 1) < 6 * avgW && 5 * h[i] < 6 * avgH && 5 * h[i + 1] < 6 * avgH &&
        4 * avgH < 5 * m && 5 * m < 6 * avgH))
    return;
  a->code[0] = '0';
  a->count = 1;
  a->box.right = b->box.right;
  if (b->box.top < a->box.top) a->box.top = b->box.top;
  if (b->box.bottom > a->box.bottom) a->box.bottom = b->box.bottom;
  a->next = b->next;
  free(b);
  --word->charCount;
  for (int k = i + 1; k + 1 < n; ++k) {
    ch[k] = ch[k + 1];
    code[k] = code[k + 1];
    h[k] = h[k + 1];
    cap[k] = cap[k + 1];
    sml[k] = sml[k + 1];
    dig[k] = dig[k + 1];
  }
  --n;
  code[i] = '0';
  h[i] = a->box.bottom - a->box.top + 1;
}

// Rows of the line's ascender letters that no digit resembles (b d h k read closely), their median; 0
// when the line has none.
int AscenderRows(const _lineinfo* line) {
  int rows[64], n = 0;
  for (const _wordinfo* w = line ? line->words : nullptr; w; w = w->next)
    for (const _charinfo* c = w->chars; c && n < 64; c = c->next)
      if (In(Code(c), "bdhk") && c->dist[0] < 40) rows[n++] = c->box.bottom - c->box.top + 1;
  return PostProc_MedianOf(rows, n);
}

// Whether the word list knows the word's letters with every one and 'l' candidate written 'l' (marks
// at its ends left out); false for a word with other characters or without a word list.
bool KnownWithElls(_charinfo* const* ch, int n, TGlobalData* g) {
  char text[64];
  int from = 0, to = n, k = 0;
  while (from < to && !IsLetterCode(Code(ch[from])) && Code(ch[from]) != '1') ++from;
  while (to > from && !IsLetterCode(Code(ch[to - 1])) && Code(ch[to - 1]) != '1') --to;
  if (to - from < 2 || to - from > 63 || !g->wordList) return false;
  for (int i = from; i < to; ++i) {
    const int c = Code(ch[i]) == '1' ? 'l' : Code(ch[i]);
    if (!IsLetterCode(c) || c > 127) return false;
    text[k++] = (char)(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  text[k] = 0;
  return FindWordENGDict(g->wordList, text, k) == 1;
}

// The median width of the line's upright l's that are surely l's: those of words the word list knows
// as read (a one the templates rank as 'l' is as wide as its flag makes it, and the words it stands in,
// "xll", "l.l", are no words); 0 without two of them. *count: the line's upright l's of every word (at
// most 64 are looked at).
int LetterEllWidth(const _lineinfo* line, TGlobalData* g, int* count) {
  int widths[64], n = 0, all = 0;
  for (const _wordinfo* w = line ? line->words : nullptr; w; w = w->next) {
    _charinfo* ch[64];
    int k = 0, ells = 0;
    for (_charinfo* c = w->chars; c && k < 64; c = c->next) {
      ch[k++] = c;
      ells += Code(c) == 'l' && !(c->flags & 1) ? 1 : 0;
    }
    all += ells;
    if (ells == 0 || !KnownWithElls(ch, k, g)) continue;
    for (int i = 0; i < k && n < 64; ++i)
      if (Code(ch[i]) == 'l' && !(ch[i]->flags & 1)) widths[n++] = ch[i]->box.right - ch[i]->box.left + 1;
  }
  *count = all < 64 ? all : 64;
  return n >= 2 ? PostProc_MedianOf(widths, n) : 0;
}

// An upright 'l' with '1' among its readings that stops short of the line's ascenders and is as wide
// as a flag and foot make it is the digit: the templates take the one of many faces for an 'l', and the
// letter rules then keep it among letters ("x11", "(1)"). Where the one is as tall as the ascenders
// (the faces of the Times kind), its flag still makes it wider than the line's l's: a sixth and two
// columns wider than the median of its sure l's, on a line with at least four l's, two of them sure,
// in a word that the word list does not know as read with l's (a blurred scan thickens some l's of
// "shall" as much) and with '1' among its first three readings (a speck inside a scanned word
// leaves it unknown). A one the
// templates read as one keeps its reading by the same signs.
void OneByShape(_charinfo* c, int ascender, int ellWidth, int ells, bool knownWord) {
  const int h = c->box.bottom - c->box.top + 1, w = c->box.right - c->box.left + 1;
  if ((Code(c) != 'l' && Code(c) != '1') || (c->flags & 1) || !Candidate(c, '1') || ascender <= 0) return;
  const bool shortOne = 100 * h <= 93 * ascender && 100 * w >= 38 * h;
  bool oneClose = false;  // '1' among the first three readings: a one the templates rank high
  for (int k = 0; k < c->count && k < 3; ++k) oneClose = oneClose || c->code[k] == '1';
  const bool wideOne =
      !knownWord && oneClose && ells >= 4 && ellWidth > 0 && 6 * w >= 7 * ellWidth && w >= ellWidth + 2;
  if (!shortOne && !wideOne) return;
  TakeCandidate(c, '1');
  c->count = 1;
}

// The line's letters of x-height (a c e m n o r s u v w x z read closely): the median of their rows, and
// for the letter nearest to column x its bottom row (-1 when the line has none).
int XHeightRows(const _lineinfo* line, const TGlobalData* g, int x, int* nearBottom) {
  int rows[64], n = 0, nearest = -1;
  *nearBottom = -1;
  for (const _wordinfo* w = line ? line->words : nullptr; w; w = w->next)
    for (const _charinfo* c = w->chars; c; c = c->next) {
      const int cd = Code(c);
      if (!In(cd, "acemnorsuvwxz") || !g->xHeightClass[cd] || c->dist[0] >= 40) continue;
      if (n < 64) rows[n++] = c->box.bottom - c->box.top + 1;
      const int dx = abs((c->box.left + c->box.right) / 2 - x);
      if (nearest < 0 || dx < nearest) {
        nearest = dx;
        *nearBottom = c->box.bottom;
      }
    }
  return PostProc_MedianOf(rows, n);
}

// The glyph stands between the line's base line and mean line: no more than an eighth taller than the
// line's x-height letters, with its foot within a fifth of their height of the nearest one's, on a line
// whose ascenders (ascender, 0 for none) stand a quarter above them.
bool AtXHeight(const _charinfo* c, const _lineinfo* line, int ascender, const TGlobalData* g) {
  int bottom = -1;
  const int xh = XHeightRows(line, g, (c->box.left + c->box.right) / 2, &bottom);
  const int h = c->box.bottom - c->box.top + 1;
  return xh > 0 && ascender > 0 && 4 * ascender >= 5 * xh && 8 * h <= 9 * xh && 5 * abs(c->box.bottom - bottom) <= xh;
}

// An '8', '&' or 'B' that stands between the line's base line and mean line is a small letter: digits,
// the ampersand and capitals rise to the capitals' height in every face, and where a page's face draws
// its 's' and 'a' with heavy round ends (an old book face at 150 dpi), the templates, and the page's own
// templates learned from them, take them for '8', '&' and 'B' in almost every word. Such a glyph reads
// 's' or 'a', the one the word list knows the word with (tried over at most four of them; alone, it is
// the word "a"); without one, an '8' is 's' and an '&' is 'a', and a 'B' (a small capital is about as
// small) stays. A word with a digit of the digits' height is a number and keeps them all.
void SmallLetterByHeight(_charinfo* const* ch, int n, TGlobalData* g) {
  bool needsWord = false, any = false;
  for (int i = 0; i < n && !any; ++i) any = In(Code(ch[i]), "8&B");
  if (!any) return;
  const _lineinfo* line = g->currentLine;
  const int ascender = AscenderRows(line);
  int at[4], first[4], count = 0;  // first: the letter tried first, the other one is the other of 's' 'a'
  for (int i = 0; i < n; ++i)
    if (IsDigit(Code(ch[i])) && !AtXHeight(ch[i], line, ascender, g)) return;  // a number keeps its digits
  for (int i = 0; i < n && count < 4; ++i) {
    const int cd = Code(ch[i]);
    if ((cd != '8' && cd != '&' && cd != 'B') || !AtXHeight(ch[i], line, ascender, g)) continue;
    needsWord = needsWord || cd == 'B';
    first[count] = cd == '&' ? 'a' : 's';
    at[count++] = i;
  }
  if (count == 0) return;
  // The word between the marks at its ends.
  int from = 0, to = n;
  while (from < at[0] && !IsLetterCode(Code(ch[from])) && !IsDigit(Code(ch[from]))) ++from;
  while (to - 1 > at[count - 1] && !IsLetterCode(Code(ch[to - 1])) && !IsDigit(Code(ch[to - 1]))) --to;
  int chosen = -1;  // bit k set: the k-th glyph reads the other letter
  if (to - from == 1) {
    chosen = first[0] == 'a' ? 0 : 1;
  } else if (g->wordList && to - from < 64) {
    char text[64];
    for (int row = 0; row < (1 << count) && chosen < 0; ++row) {
      int k = 0, len = 0;
      bool letters = true;
      for (int i = from; i < to; ++i) {
        int c = Code(ch[i]);
        if (k < count && at[k] == i) {
          c = (row >> k) & 1 ? 'a' + 's' - first[k] : first[k];
          ++k;
        }
        if (!IsAZ(c) && !Isaz(c)) letters = false;
        text[len++] = (char)(IsAZ(c) ? c + 32 : c);
      }
      text[len] = 0;
      if (letters && FindWordENGDict(g->wordList, text, len) == 1) chosen = row;
    }
  }
  if (chosen < 0 && needsWord) return;
  for (int k = 0; k < count; ++k) {
    _charinfo* c = ch[at[k]];
    const int letter = chosen > 0 && ((chosen >> k) & 1) ? 'a' + 's' - first[k] : first[k];
    c->code[0] = (uint16_t)letter;
    c->code[1] = (uint16_t)('a' + 's' - letter);
    c->dist[1] = c->dist[0];
    c->count = 2;
  }
}

// A '0' of x-height in a word of letters with no other digit is an 'o' (the word "so" of the same
// face read "s0"); lining digits are as tall as the capitals.
void SmallOByHeight(_charinfo* const* ch, int n, TGlobalData* g) {
  int zeros = 0, digits = 0, letters = 0;
  for (int i = 0; i < n; ++i) {
    const int cd = Code(ch[i]);
    zeros += cd == '0' ? 1 : 0;
    digits += IsDigit(cd) ? 1 : 0;
    letters += IsLetterCode(cd) ? 1 : 0;
  }
  if (zeros != 1 || digits != 1 || letters == 0) return;
  const _lineinfo* line = g->currentLine;
  const int ascender = AscenderRows(line);
  for (int i = 0; i < n; ++i) {
    if (Code(ch[i]) != '0' || !AtXHeight(ch[i], line, ascender, g)) continue;
    if (!TakeCandidate(ch[i], 'o')) {
      ch[i]->code[0] = 'o';
      ch[i]->count = 1;
    }
  }
}

// A capital whose small letter has its shape (C O S U V W X Z) and that stands at x-height in a word
// with a small letter of another shape is that small letter: "Was" and "qUality" of the old book face,
// whose capitals rise to the ascenders. A word of such shapes alone (small capitals) is left.
void SmallTwinByHeight(_charinfo* const* ch, int n, TGlobalData* g) {
  bool small = false, twin = false;
  for (int i = 0; i < n; ++i) {
    small = small || (Isaz(Code(ch[i])) && !In(Code(ch[i]), "cosuvwxz"));
    twin = twin || In(Code(ch[i]), "COSUVWXZ");
  }
  if (!small || !twin) return;
  const _lineinfo* line = g->currentLine;
  const int ascender = AscenderRows(line);
  for (int i = 0; i < n; ++i) {
    const int cd = Code(ch[i]);
    if (!In(cd, "COSUVWXZ") || !AtXHeight(ch[i], line, ascender, g)) continue;
    if (!TakeCandidate(ch[i], cd + 32)) ch[i]->code[0] = (uint16_t)(cd + 32);
  }
}

}  // namespace

void PostProc_DigLett(_wordinfo* word, TGlobalData* g) {
  if (!word || !g || word->charCount <= 0) return;
  const int n = word->charCount;
  _charinfo** ch = (_charinfo**)malloc((size_t)n * sizeof(_charinfo*));
  int* ints = (int*)malloc((size_t)n * 2 * sizeof(int));
  uint8_t* marks = (uint8_t*)calloc((size_t)n * 3, 1);
  if (!ch || !ints || !marks) {
    free(ch);
    free(ints);
    free(marks);
    return;
  }
  DigLett d{word, g, 0, ch, ints, ints + n, marks, marks + n, marks + 2 * n};
  for (_charinfo* c = word->chars; c && d.n < n; c = c->next) ch[d.n++] = c;

  // 1. Italic statistics: a word mostly set in italics reads '/' and a narrow 'L' as 'l'.
  int letters = 0, confident = 0;
  for (int i = 0; i < d.n; ++i) {
    const int c = Code(ch[i]);
    const bool isItalic = (ch[i]->flags & 1) != 0;
    d.italic += isItalic ? 1 : 0;
    if (isItalic && ch[i]->dist[0] < 110 && !(g->representativeChar[c] == 'l' && c != 'L')) ++confident;
    if (IsLetterCode(c) || IsDigit(c)) ++letters;
  }
  const bool italicWord =
      !(letters < 2 || (d.n != 2 && 3 * d.italic < 2 * letters && (confident == 0 || 3 * d.italic < letters)));
  for (int i = 0; i < d.n; ++i) {
    _charinfo* c = ch[i];
    const int cd = Code(c);
    const bool isItalic = (c->flags & 1) != 0;
    if (italicWord) {
      if (cd == '/' && c->box.right - c->box.left < 8 && i > 0 && !IsDigit(Code(ch[i - 1]))) {
        c->code[0] = 'l';
        c->flags |= 1;
      } else if (cd == 'L' && isItalic && 2 * (c->box.right - c->box.left + 1) <= c->box.bottom - c->box.top) {
        for (int k = 1; k < c->count && k < 10; ++k)
          if (c->code[k] == 'l') {
            TakeCandidate(c, 'l');
            break;
          }
      } else if (cd == '7' && !isItalic) {
        for (int k = 1; k < c->count && k < 10; ++k)
          if (c->code[k] == '1') {
            TakeCandidate(c, '1');
            break;
          }
      }
    } else if (isItalic && g->representativeChar[cd] == 'l' && cd != 'L') {
      for (int k = 0; k < c->count && k < 10; ++k)
        if (c->code[k] == '/' || c->code[k] == '7') {
          TakeCandidate(c, c->code[k]);
          c->flags &= ~1u;
          break;
        }
    }
  }

  const int ascender = AscenderRows(g->currentLine);
  int ells = 0;
  const int ellWidth = LetterEllWidth(g->currentLine, g, &ells);
  const bool known = KnownWithElls(ch, d.n, g);
  for (int i = 0; i < d.n; ++i) OneByShape(ch[i], ascender, ellWidth, ells, known);
  SmallLetterByHeight(ch, d.n, g);
  SmallOByHeight(ch, d.n, g);
  SmallTwinByHeight(ch, d.n, g);

  // 2. Marks; a word with no tall digit and no small letter is first written in one case.
  d.Classify(true);
  bool anySmall = false;
  for (int i = 0; i < d.n; ++i) anySmall = anySmall || d.sml[i];
  if (d.avgH == 0 && !anySmall && !d.smallSoFar) {
    PostProc_CAPWord(word, g);
    d.Classify(false);
  }
  // 3. A leading '5' before a letter is an 'S'.
  if (d.n >= 2 && d.code[0] == '5' && ch[0]->count >= 2 && (d.cap[1] || d.sml[1]) &&
      (Candidate(ch[0], 'S') || Candidate(ch[0], 's'))) {
    d.Set(0, 'S');
  }

  // 4. Conversions, left to right, each seeing the decisions before it.
  for (int i = 0; i < d.n; ++i) {
    _charinfo* c = ch[i];
    const int cd = d.code[i];
    const int w1 = c->box.right - c->box.left + 1;
    if (cd == '0' || cd == 'O' || (cd == 'o' && d.avgH > 0 && 10 * d.h[i] > 9 * d.avgH)) {
      d.ZeroOrO(i);
    } else if (cd == 'o') {
      d.SmallO(i);
    } else if (cd == '1' || cd == 'I' || cd == 'l') {
      d.OneOrEll(i);
    } else if (cd == 'Z') {
      d.Nearest(i, false);
    } else if (cd == 'i') {
      if (c->dist[0] >= 41) d.Nearest(i, true);
    } else if (cd == '(' && i + 1 < d.n && d.code[i + 1] == ')') {
      d.MergeParens(i);
    } else if (cd == 'U' && c->count == 1 && 5 * d.h[i] > 6 * w1) {
      int mark = 0;  // 1 small, 2 digit or capital
      for (int k = i - 1; k >= 0 && !mark; --k) mark = d.sml[k] ? 1 : (d.dig[k] || d.cap[k]) ? 2 : 0;
      if (!mark && 3 * w1 < 2 * d.h[i])
        for (int k = i + 1; k < d.n && !mark; ++k) mark = d.sml[k] ? 1 : (d.dig[k] || d.cap[k]) ? 2 : 0;
      if (mark == 1) {
        d.Set(i, 'l');
        d.cap[i] = 0;
        d.InsertCopy(i);
      }
    } else if (cd == ']' && !OpenedBefore(ch, i, '[') &&
               ((Candidate(c, '1') && ((i + 1 < d.n && (d.code[i + 1] == '.' || IsDigit(d.code[i + 1]))) ||
                                       (i > 0 && IsDigit(d.code[i - 1])))) ||
                (i + 1 < d.n && SectionNumber(d.code, d.n)))) {
      // A bracket that closes nothing, beside a digit or before a period (a numbered line's "1."), is the
      // one of a sloped serif face, whose flag and foot the templates take for the bracket's arms; in a
      // section number ("].]." for "1.1.") it is one whether or not the templates offer the digit, but
      // not at the word's end, where it closes a bracket opened words or lines before ("2.1.]").
      if (!TakeCandidate(c, '1')) d.Set(i, '1');
      d.dig[i] = 1;
    } else if (cd == '=') {
      if (!(c->box.right - c->box.left >= 10 && c->box.bottom - c->box.top < 2 * w1)) d.Set(i, ':');
    } else if (cd == 'H' && (c->flags & 1) && i > 0 && i < d.n - 2 && d.sml[i + 1] && !d.cap[i - 1]) {
      d.cap[i] = 0;
      if (d.n < 3 * d.italic) {
        if (d.n >= 5) {
          d.Set(i, 'l');
          d.InsertCopy(i);
        }
      } else {
        d.Set(i, '/');
        d.InsertCopy(i);
      }
    } else if (cd == '6' && i > 0 && i < d.n - 1 && c->count > 1 && (c->code[1] == 0xD3 || c->code[1] == 0xF3) &&
               !d.dig[i - 1] && !d.dig[i + 1]) {
      d.Set(i, 0xF3);
      d.dig[i] = 0;
    } else if (cd == 0xF3 && i > 0 && i < d.n - 2 && c->count > 1 && c->code[1] == '6' && (d.dig[i - 1] || d.dig[i + 1])) {
      d.Set(i, '6');
    } else if (cd >= 204 && cd <= 220 && cd != 215 && i > 0 && d.sml[i - 1]) {
      d.Set(i, cd + 32);
    }
    d.code[i] = Code(ch[i]);
    if (!(cd == '(' && d.code[i] == '0')) d.Complete(i);
  }
  free(ch);
  free(ints);
  free(marks);
}
