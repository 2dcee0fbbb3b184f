// Vertical positions of a word's characters: the initial sets, the neighbour pair test, the narrowing
// pass, the old-style-figure test and the fallback reference-line group.
#include "char_positions.h"

#include <stdlib.h>
#include <string.h>

namespace {

// ClassCount and GetChRelativePos see only the bits listed here. A new position class must be
// added to this array as well as to PairFits.
const uint8_t kClasses[5] = {ENG20_POS_TALL, ENG20_POS_XHEIGHT, ENG20_POS_DESCEND, ENG20_POS_TALLDESC,
                             ENG20_POS_HALFTALL};

// 0 means the position is unknown, 1 that it is settled, and 2 or more that it is still open.
int ClassCount(uint8_t set) {
  int n = 0;
  for (uint8_t c : kClasses) n += (set & c) ? 1 : 0;
  return n;
}

// Starts at 1 because code[0] is the reading already chosen; only its rivals are searched, up to
// index 9.
bool HasOther(const _charinfo* c, int code) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == code) return true;
  return false;
}

bool IsLetter(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= 0xC0 && code <= 0xFF && code != 0xD7 && code != 0xF7);
}

bool MarkedLanguage(const TGlobalData* g) {
  return g->languageLoaded[104] || g->languageLoaded[103] || g->languageLoaded[111];
}

int Abs(int v) { return v < 0 ? -v : v; }
int Max(int a, int b) { return a > b ? a : b; }

// Heights and thresholds of one pair, all from the first character's height.
struct PairMeasure {
  // ta, ba and tb, bb are the tops and bottoms of the first and second character; Ha and Hb are
  // their heights counting both edge rows. The d and e values are fractions of h = ba - ta with
  // different rounding: for h = 21, d5 is 25/5 = 5 but e5 is 24/5 = 4.
  int ta, ba, tb, bb, Ha, Hb, tol, d10, d6, d8, d5, e5, d4;
  bool Near(int x, int y, int t) const { return Abs(x - y) <= Max(tol, t); }
  // Coordinates grow downwards, so this asks that x lie below y by at least t, and always by more
  // than tol. With tol 2, a threshold of 1 still needs three pixels.
  bool Lower(int x, int y, int t) const { return x - y >= Max(tol + 1, t); }
};

// Tells whether the two boxes are placed as classes A and B would be. For a first box 10..30 and a
// second 17..30, h is 20 and d6 is 4: tall with x-height fits, since the bottoms agree and the top
// is 7 lower, while tall with tall fails because 7 exceeds the allowed 2.
bool PairFits(const PairMeasure& m, uint8_t A, uint8_t B) {
  const int ta = m.ta, ba = m.ba, tb = m.tb, bb = m.bb, Ha = m.Ha, Hb = m.Hb;
  switch (A) {
    case ENG20_POS_TALL:
      switch (B) {
        case ENG20_POS_TALL: return m.Near(ba, bb, m.d10) && m.Near(ta, tb, m.d10);
        case ENG20_POS_XHEIGHT: return m.Near(ba, bb, m.d10) && m.Lower(tb, ta, m.d6);
        case ENG20_POS_TALLDESC: return m.Near(ta, tb, m.d10) && m.Lower(bb, ba, m.d6);
        // Both boxes are about equally high here, and the second is simply shifted down, so both
        // of its edges must be lower.
        case ENG20_POS_DESCEND: return m.Near(Ha, Hb, m.d10) && m.Lower(tb, ta, m.d6) && m.Lower(bb, ba, m.d6);
        case ENG20_POS_HALFTALL: return m.Near(ba, bb, m.d10) && m.Lower(tb, ta, m.d6);
      }
      break;
    case ENG20_POS_XHEIGHT:
      switch (B) {
        case ENG20_POS_XHEIGHT: return m.Near(ba, bb, m.d8) && m.Near(ta, tb, m.d8);
        case ENG20_POS_TALL: return m.Near(ba, bb, m.d8) && m.Lower(ta, tb, m.d5);
        // The height ratio limits how far the second may descend: with Ha = 14, Hb can be at most
        // 23, since 3 * 23 = 69 is below 70.
        case ENG20_POS_DESCEND: return 3 * Hb < 5 * Ha && m.Near(ta, tb, m.d8) && m.Lower(bb, ba, m.d4);
        case ENG20_POS_TALLDESC: return m.Lower(ta, tb, m.d4) && m.Lower(bb, ba, m.d4);
        case ENG20_POS_HALFTALL: return m.Near(ba, bb, m.d8) && m.Lower(ta, tb, m.e5);
      }
      break;
    case ENG20_POS_DESCEND:
      switch (B) {
        case ENG20_POS_DESCEND: return m.Near(ba, bb, m.d10) && m.Near(ta, tb, m.d10);
        case ENG20_POS_TALLDESC: return m.Near(ba, bb, m.d10) && m.Lower(ta, tb, m.e5);
        case ENG20_POS_XHEIGHT: return 3 * Ha < 5 * Hb && m.Near(ta, tb, m.d10) && m.Lower(ba, bb, m.d6);
        case ENG20_POS_TALL:
        case ENG20_POS_HALFTALL: return m.Near(Ha, Hb, m.d10) && m.Lower(ta, tb, m.d6) && m.Lower(ba, bb, m.d6);
      }
      break;
    case ENG20_POS_TALLDESC:
      switch (B) {
        case ENG20_POS_TALLDESC: return m.Near(ba, bb, m.d10) && m.Near(ta, tb, m.d10);
        // Needs three pixels even for small print, where Lower would accept two with tol at 1.
        case ENG20_POS_DESCEND: return m.Near(ba, bb, m.d10) && tb - ta >= Max(3, m.d6);
        case ENG20_POS_TALL: return m.Near(ta, tb, m.d10) && m.Lower(ba, bb, m.d6);
        case ENG20_POS_XHEIGHT:
        case ENG20_POS_HALFTALL: return m.Lower(ba, bb, m.d6) && m.Lower(tb, ta, m.d6);
      }
      break;
    case ENG20_POS_HALFTALL:
      switch (B) {
        case ENG20_POS_HALFTALL: return m.Near(ba, bb, m.d10) && m.Near(ta, tb, m.d10);
        // A 't' can nearly reach the tall letters, so a height difference of tol is accepted when
        // the top isn't clearly higher.
        case ENG20_POS_TALL: return m.Near(ba, bb, m.d8) && (m.Lower(ta, tb, m.e5) || Hb - Ha >= m.tol);
        case ENG20_POS_XHEIGHT: return m.Near(ba, bb, m.d10) && m.Lower(tb, ta, m.d6);
        case ENG20_POS_DESCEND: return m.Near(Ha, Hb, m.d10) && m.Lower(tb, ta, m.d6) && m.Lower(bb, ba, m.d6);
        case ENG20_POS_TALLDESC: return m.Lower(ta, tb, m.e5) && m.Lower(bb, ba, m.d4);
      }
      break;
  }
  return false;
}

// Pairings that fit alone but do not settle the characters' positions.
bool Indecisive(uint8_t A, uint8_t B) {
  // These pairings still narrow both sets in GetChRelativePos, but it returns 0 for them, so
  // PostProc_GetBaseLineByPos takes no lines from such a pair.
  return (A == ENG20_POS_TALLDESC && B == ENG20_POS_TALLDESC) || (A == ENG20_POS_TALLDESC && B == ENG20_POS_XHEIGHT) ||
         (A == ENG20_POS_XHEIGHT && B == ENG20_POS_TALLDESC) || (A == ENG20_POS_DESCEND && B == ENG20_POS_TALL) ||
         (A == ENG20_POS_TALL && B == ENG20_POS_DESCEND) || (A == ENG20_POS_HALFTALL && B == ENG20_POS_HALFTALL);
}

// Neighbour test of an old-style digit: letters other than g i l I o z, and an 'l' or 'I' a quarter
// taller than the digit, show that the digits are lining figures.
bool NeighbourAllowsOldStyle(const _charPosinfo* records, int n, int i) {
  // The caller has already checked that records[i].character is set.
  const _engrect& box = records[i].character->box;
  const int height = box.bottom - box.top + 1;
  // The step of 2 visits just the left and right neighbours; a missing one, at the end of the
  // word, is no objection.
  for (int k = i - 1; k <= i + 1; k += 2) {
    if (k < 0 || k >= n) continue;
    const _charinfo* c = records[k].character;
    if (!c || c->count <= 0) continue;
    const int code = c->code[0];
    if (!IsLetter(code)) continue;
    if (code == 'l' || code == 'I') {
      // For a digit 20 pixels high, a neighbouring 'l' of 25 or more rules out old-style figures.
      if (4 * (c->box.bottom - c->box.top + 1) >= 5 * height) return false;
    } else if (code != 'g' && code != 'i' && code != 'o' && code != 'z') {
      return false;
    }
  }
  return true;
}

}  // namespace

void BaselineReset(_baseline* group) {
  for (int k = 0; k < 4; ++k) group->line[k] = -2;
  group->evidence = 0;
  group->count = 0;
  group->second = -1;
}

// Writes one record per character visited and returns their number, so records needs room for
// word->charCount entries. A character that can't be judged still gets its record, with classes 0,
// which keeps record i matched to the i-th character.
int PostProc_InitCharPos(_charPosinfo* records, _wordinfo* word, TGlobalData* g) {
  if (!records || !word || !g) return 0;
  int n = 0;
  const _charinfo* prev = nullptr;
  for (_charinfo* c = word->chars; c && n < word->charCount; prev = c, c = c->next, ++n) {
    _charPosinfo* r = &records[n];
    r->character = c;
    r->top = c->box.top;
    r->bottom = c->box.bottom;
    r->noMark = 0;
    r->classes = 0;
    if (c->count <= 0) continue;
    const int code = c->code[0] & 0xFF;
    uint8_t classes = g->positionClass[code];
    const bool italic = (c->flags & 1) != 0;
    // An italic 'f' may reach below the baseline, so that position is added to its usual ones.
    if (code == 'f' && italic) classes |= ENG20_POS_TALLDESC;
    // With 's' or 'a' among its rivals, the '8' may really be a small letter, so x-height has to
    // stay possible.
    if (code == '8' && (HasOther(c, 's') || HasOther(c, 'a'))) classes |= ENG20_POS_XHEIGHT;
    if (code == 'a') {
      for (int k = 1; k < c->count && k < 10; ++k) {
        const int other = c->code[k] & 0xFF;
        // A rival from the 'o' group, which includes '0', means the 'a' may be a misread tall
        // character.
        if (other != 'a' && (g->representativeChar[other] == 'o' || other == '8')) {
          classes |= ENG20_POS_TALL;
          break;
        }
      }
    }
    // Replaces the set instead of adding to it: the glyph is then placed as a '7', tall or
    // descending, and no longer as an 'l'.
    if (code == 'l' && italic && HasOther(c, '7')) classes = g->positionClass['7'];
    if ((code == 'i' || code == 'l') && prev && prev->box.top == c->box.top && prev->box.bottom == c->box.bottom &&
        prev->box.left == c->box.left && prev->box.right == c->box.right)
      continue;  // the same glyph read twice
    if (g->representativeChar[code] == 'u' && MarkedLanguage(g)) continue;
    if (classes && g->dottedClass[code]) {
      // The upper half of the flags holds the distance from the top of the box to the letter body.
      // Moving the top down by it lets an accented letter be compared as if it were bare: top 10
      // with offset 6 becomes 16.
      const int offset = (int)(c->flags >> 16);
      if (offset) {
        r->top = (int16_t)(r->top + offset);
      } else {
        r->noMark = 1;
        // Without an offset the box can't be split into mark and body. An 'i' or 'j' is then
        // judged with its dot, as tall or tall-descending; other marked letters drop out with an
        // empty set.
        classes = (code == 'i' || code == 'j') ? (ENG20_POS_TALL | ENG20_POS_TALLDESC) : 0;
      }
    }
    r->classes = classes;
  }
  return n;
}

// Tries every pairing of the classes still open and keeps, on each side, those that occur in a
// fitting pairing. It returns 1 only if exactly one pairing fits and is decisive. A return of 0
// may still have narrowed the sets; they stay as they were only when nothing fits.
int GetChRelativePos(_charPosinfo* a, _charPosinfo* b, TGlobalData* g) {
  if (!a || !b || !g || !a->classes || !b->classes || !a->character || !b->character) return 0;
  const _charinfo* ca = a->character;
  const _charinfo* cb = b->character;
  if (ca->dist[0] >= 101 || cb->dist[0] >= 101) return 0;
  // Outside the third round, a character with a single reading takes no part in the comparison.
  if (g->thirdRoundMode == 0 && (ca->count < 2 || cb->count < 2)) return 0;
  PairMeasure m;
  m.ta = a->top;
  m.ba = a->bottom;
  m.tb = b->top;
  m.bb = b->bottom;
  // The thresholds come from the first character alone, so swapping the arguments can change the
  // result.
  const int h = m.ba - m.ta;
  m.Ha = h + 1;
  m.Hb = m.bb - m.tb + 1;
  // One pixel of play when both characters are under 16 pixels high, otherwise two.
  m.tol = Max(m.Ha, m.Hb) < 16 ? 1 : 2;
  m.d10 = (h + 6) / 10;
  m.d6 = (h + 4) / 6;
  m.d8 = (h + 5) / 8;
  m.d5 = (h + 4) / 5;
  m.e5 = (h + 3) / 5;
  m.d4 = (h + 3) / 4;
  uint8_t setA = 0, setB = 0, lastA = 0, lastB = 0;
  int fits = 0;
  for (uint8_t A : kClasses) {
    if (!(a->classes & A)) continue;
    for (uint8_t B : kClasses) {
      if (!(b->classes & B) || !PairFits(m, A, B)) continue;
      // Example: an 'o' at 17..30, open between tall and x-height, before a tall 'h' at 10..30.
      // Tall with tall fails on the tops, 7 apart against 2 allowed; x-height with tall needs a
      // gap of 3 and fits. The 'o' is settled and the result is 1.
      setA |= A;
      setB |= B;
      lastA = A;
      lastB = B;
      ++fits;
    }
  }
  if (!fits) return 0;
  a->classes = setA;
  b->classes = setB;
  return (fits == 1 && !Indecisive(lastA, lastB)) ? 1 : 0;
}

// Returns 1 when every digit counted in total sits where an old-style figure would and at least
// one reading supports that style. Otherwise it returns 0 and, as a side effect, strikes the
// old-style positions from the records.
int PostProc_CheckOldStyleFigures(_charPosinfo* records, int n, TGlobalData*) {
  if (!records || n <= 0) return 0;
  int total = 0, fitting = 0, oldStyle = 0;
  bool lining = false;
  for (int i = 0; i < n && !lining; ++i) {
    const _charinfo* c = records[i].character;
    if (!c || c->count <= 0) continue;
    const uint8_t set = records[i].classes;
    const bool xOnly = (set & ENG20_POS_XHEIGHT) && !(set & ENG20_POS_TALL);
    const bool descOnly = (set & ENG20_POS_DESCEND) && !(set & ENG20_POS_TALL);
    switch (c->code[0]) {
      case '1':
      case '2': {
        ++total;
        fitting += xOnly ? 1 : 0;
        bool allOnes = true;
        for (int k = 1; k < c->count && k < 10; ++k) allOnes = allOnes && c->code[k] == '1';
        // A '1' supports the style only when it has no rival reading other than '1'; a '2' always
        // does.
        if (c->code[0] == '2' || allOnes) ++oldStyle;
        break;
      }
      case '3':
      case '4':
      case '5':
      case '7':
        ++total;
        ++oldStyle;
        fitting += descOnly ? 1 : 0;
        break;
      case '6':
      // These rise like lining figures in either style, so they are not tested for position and
      // don't enter total.
      case '8': ++oldStyle; break;
      case '9':
        if (!NeighbourAllowsOldStyle(records, n, i)) {
          lining = true;
          break;
        }
        // A '9' is tested but doesn't raise oldStyle, so a word of nines alone can't return 1.
        ++total;
        fitting += descOnly ? 1 : 0;
        break;
      case 'o':
      case 'z':
        if (!NeighbourAllowsOldStyle(records, n, i)) {
          lining = true;
          break;
        }
        // An 'o' or 'z' not settled below tall height is passed over instead of counting as a
        // misfit.
        if (xOnly) {
          ++total;
          ++fitting;
        }
        break;
      default: break;
    }
  }
  if (!lining && oldStyle > 0 && total > 0 && total == fitting) return 1;
  for (int i = 0; i < n; ++i) {
    const _charinfo* c = records[i].character;
    if (!c || c->count <= 0) continue;
    const int code = c->code[0];
    // A digit whose only class was the one removed ends with an empty set and places no line later
    // on.
    if (code == '3' || code == '4' || code == '5' || code == '7') records[i].classes &= (uint8_t)~ENG20_POS_DESCEND;
    if (code == '2') records[i].classes &= (uint8_t)~ENG20_POS_XHEIGHT;
  }
  return 0;
}

// Narrows the sets in place by comparing neighbours. The work is done on a compact copy, so
// characters without usable classes are skipped and those on either side of them are compared
// directly.
void PostProc_GetCharPos(_charPosinfo* records, int n, TGlobalData* g) {
  if (!records || !g || n <= 1) return;
  // Sized from the word: words rebuilt from a line's gaps can be far longer than any fixed array.
  int* from = (int*)malloc((size_t)n * sizeof(int));
  _charPosinfo* rec = (_charPosinfo*)calloc((size_t)n, sizeof(_charPosinfo));
  // If memory runs out, the records stay as they were and wordPosScratch isn't updated.
  if (!from || !rec) {
    free(from);
    free(rec);
    return;
  }
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const _charinfo* c = records[i].character;
    if (!records[i].classes || !c || c->dist[0] >= 101) continue;
    // Remembers where each compact entry came from, for the copy back at the end.
    from[m] = i;
    rec[m++] = records[i];
  }
  if (m >= 2) {
    // Runs from right to left, with the right character passed first, so its height sets the
    // thresholds.
    for (int i = m - 1; i >= 1; --i) {
      if (!rec[i].classes || !rec[i - 1].classes) continue;
      if (ClassCount(rec[i].classes) == 1 && ClassCount(rec[i - 1].classes) == 1) continue;
      const uint8_t before = rec[i].classes;
      GetChRelativePos(&rec[i], &rec[i - 1], g);
      // When this character has just been narrowed and its right neighbour is still open, the new
      // knowledge is carried back to the right, over ground the main loop has already passed.
      if (i < m - 1 && rec[i].classes != before && ClassCount(rec[i + 1].classes) >= 2) {
        for (int j = i + 1;; ++j) {
          const uint8_t was = rec[j].classes;
          GetChRelativePos(&rec[j - 1], &rec[j], g);
          // Stops at the last character, when a step changes nothing, or when the next character
          // is already settled or empty. The end test must come first, since rec[j + 1] doesn't
          // exist there.
          if (j == m - 1 || rec[j].classes == was || ClassCount(rec[j + 1].classes) < 2) break;
        }
      }
    }
    // Has to run before the copy back, because it may strike classes from rec.
    g->wordPosScratch = PostProc_CheckOldStyleFigures(rec, m, g);
    for (int k = 0; k < m; ++k) records[from[k]] = rec[k];
  }
  free(from);
  free(rec);
}

namespace {

// Lines a settled pair measures. The first character gives two lines; a second of the listed class
// gives one more, its top (or bottom) moved by the difference of the two characters' other edges.
struct PairLines {
  uint8_t a;
  int topLine, bottomLine;
  // Evidence bits name the classes that measured the lines: 1 tall, 2 x-height, 4 descending, 8
  // tall-descending. A pair adds them up, so tall with x-height gives 3.
  uint8_t evidenceAlone;
  struct Extra {
    uint8_t b;
    int line;
    bool fromTop;
    uint8_t evidence;
  } extra[2];
};

const PairLines kPairLines[] = {
    {ENG20_POS_TALL, 0, 2, 1, {{ENG20_POS_XHEIGHT, 1, true, 3}, {ENG20_POS_TALLDESC, 3, false, 5}}},
    {ENG20_POS_XHEIGHT, 1, 2, 2, {{ENG20_POS_TALL, 0, true, 3}, {ENG20_POS_DESCEND, 3, false, 6}}},
    {ENG20_POS_DESCEND, 1, 3, 4, {{ENG20_POS_TALLDESC, 0, true, 12}, {ENG20_POS_XHEIGHT, 2, false, 6}}},
    {ENG20_POS_TALLDESC, 0, 3, 8, {{ENG20_POS_DESCEND, 1, true, 12}, {ENG20_POS_TALL, 2, false, 9}}},
};

// A half-tall 't' places no line itself; the lines come from its partner alone.
const struct {
  uint8_t b;
  int topLine, bottomLine;
  uint8_t evidence;
} kHalfTallLines[] = {{ENG20_POS_TALL, 0, 2, 1}, {ENG20_POS_XHEIGHT, 1, 2, 2}, {ENG20_POS_DESCEND, 1, 3, 4}};

// Fills the group from a settled pair; false when the pair measures nothing.
bool GroupFromPair(const _charPosinfo& a, const _charPosinfo& b, _baseline* r) {
  for (int k = 0; k < 4; ++k) r->line[k] = -2;
  if (a.classes == ENG20_POS_HALFTALL) {
    for (const auto& h : kHalfTallLines) {
      // A tall-descending partner has no row, so such a pair returns false and the caller goes on
      // searching.
      if (b.classes != h.b) continue;
      r->line[h.topLine] = b.top;
      r->line[h.bottomLine] = b.bottom;
      r->evidence = h.evidence;
      return true;
    }
    return false;
  }
  for (const PairLines& p : kPairLines) {
    if (a.classes != p.a) continue;
    r->line[p.topLine] = a.top;
    r->line[p.bottomLine] = a.bottom;
    r->evidence = p.evidenceAlone;
    for (const PairLines::Extra& x : p.extra) {
      if (b.classes != x.b) continue;
      r->line[x.line] = x.fromTop ? b.top + a.bottom - b.bottom : b.bottom + a.top - b.top;
      r->evidence = x.evidence;
    }
    return true;
  }
  return false;
}

}  // namespace

// Tries all pairs, not only neighbours, and fills groups[0] from the first settled one that gives
// lines; count ends as 0 or 1. Pairs tried on the way may have had their classes narrowed, and the
// records keep that.
void PostProc_GetBaseLineByPos(_charPosinfo* records, int n, _baseline* groups, int& count, TGlobalData* g) {
  count = 0;
  if (!records || !groups || !g) return;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (GetChRelativePos(&records[i], &records[j], g) != 1) continue;
      if (!GroupFromPair(records[i], records[j], &groups[0])) continue;
      count = 1;
      return;
    }
  }
}

namespace {

// How a character of one settled class joins the reference-line groups. A group measured by the same
// class takes it when the span agrees; a group measured by another class takes it when one edge
// agrees and the spans nest as the classes say, and is then shifted onto the character.
struct GroupJoin {
  uint8_t bit;             // evidence bit of this class
  int lo, hi;              // lines the class spans
  bool spanFromBox;        // the same-class span is compared with the character's own box
  bool fromLast;           // search the groups from the last one
  struct Partner {
    uint8_t bit;
    int anchor;            // line compared with the character's edge
    bool anchorTop;        // the character's top (else its bottom) meets that line
    int lo, hi;            // span of the group compared with the character's height
    bool characterInside;  // the character is shorter than that span (else taller)
  } partner[2];
};

const GroupJoin kJoinXHeight = {ENG20_POS_XHEIGHT, 1, 2, false, true, {{1, 2, false, 0, 2, true}, {4, 1, true, 1, 3, true}}};
const GroupJoin kJoinTall = {ENG20_POS_TALL, 0, 2, false, false, {{8, 0, true, 0, 3, true}, {2, 2, false, 1, 2, false}}};
const GroupJoin kJoinTallDesc = {8, 0, 3, true, false, {{1, 0, true, 0, 2, false}, {4, 3, false, 1, 3, false}}};
const GroupJoin kJoinDescend = {4, 1, 3, true, false, {{8, 3, false, 0, 3, true}, {2, 1, true, 1, 2, false}}};

// A group that already has this class is only compared, within one pixel, and isn't altered.
// Otherwise the first partner row that matches adds the character's lines to the group.
bool GroupTakes(_baseline* grp, const GroupJoin& j, const _charPosinfo& r) {
  const int t = r.top, b = r.bottom, hb = b - t;
  if (grp->evidence & j.bit) {
    const int span = j.spanFromBox ? r.character->box.bottom - r.character->box.top : hb;
    return Abs(t - grp->line[j.lo]) <= 1 && Abs((grp->line[j.hi] - grp->line[j.lo]) - span) <= 1;
  }
  for (const GroupJoin::Partner& p : j.partner) {
    if (!(grp->evidence & p.bit)) continue;
    const int edge = p.anchorTop ? t : b;
    if (Abs(edge - grp->line[p.anchor]) > 1) continue;
    const int span = grp->line[p.hi] - grp->line[p.lo];
    // The spans must differ by at least three pixels: inside a tall span of 20, an x-height
    // character may measure 17 at most.
    if (p.characterInside ? !(hb + 2 < span) : !(span < hb - 2)) continue;
    const int d = edge - grp->line[p.anchor];
    for (int k = 0; k < 4; ++k)
      if (k != j.lo && k != j.hi && grp->line[k] != -2) grp->line[k] += d;
    grp->line[j.lo] = t;
    grp->line[j.hi] = b;
    grp->evidence |= j.bit;
    return true;
  }
  return false;
}

// The first group that accepts the character gets it; if none does, the character opens a group of
// its own.
void JoinGroups(_baseline* groups, int& count, const GroupJoin& j, const _charPosinfo& r) {
  for (int k = 0; k < count; ++k) {
    _baseline* grp = &groups[j.fromLast ? count - 1 - k : k];
    if (GroupTakes(grp, j, r)) return;
  }
  // At most nine groups are kept, so the caller's array needs nine entries. A character that would
  // open a tenth is dropped.
  if (count >= 9) return;
  _baseline* grp = &groups[count++];
  for (int k = 0; k < 4; ++k) grp->line[k] = -2;
  grp->line[j.lo] = r.top;
  grp->line[j.hi] = r.bottom;
  grp->evidence = j.bit;
}

bool IsAsciiLetter(int code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }

int LetterTolerance(const _charinfo* c) { return Max(2, (c->box.bottom - c->box.top) / 8); }

// Case class of a measured word: 64 a word of one letter height after a taller first letter (a
// capitalised word whose case the neighbours settle), 32 all capitals, 16 otherwise.
int WordCaseClass(const _wordinfo* word, const _baseline* groups, int count, int small, int used, int notSmall,
                  int capital, const TGlobalData* g) {
  bool descends = false;
  for (int k = 0; k < count; ++k) descends = descends || (groups[k].evidence & 4);
  // Descending and tall-descending characters raise used but not notSmall, so a single one of them
  // already makes the word 16.
  if (count == 0 || small > 0 || notSmall == 0 || used != notSmall || descends) return 16;
  const _charinfo* c0 = word->chars;
  const _charinfo* c1 = c0 ? c0->next : nullptr;
  if (!c1 || c0->count <= 0 || c1->count <= 0) return 16;
  const int t1 = LetterTolerance(c1);
  // The second letter must share the first one's bottom and start clearly lower, otherwise there
  // is no tall initial to judge by.
  if (!(Abs(c0->box.bottom - c1->box.bottom) <= t1 && c1->box.top - c0->box.top > t1)) return 16;
  if (g->caseShapeClass[c1->code[0] & 0xFF] == 32) return 32;
  const _charinfo* before = c1;
  for (const _charinfo* c = c1->next; c; c = c->next) {
    if (c->count <= 0 || !IsAsciiLetter(c->code[0])) continue;
    const int t = LetterTolerance(c);
    // Each letter is compared with the one before it, not with the second letter, so a slightly
    // slanting line doesn't fail the test.
    if (Abs(c->box.bottom - before->box.bottom) > t || Abs(c->box.top - before->box.top) > t) return 16;
    before = c;
  }
  // capital counts the tall characters with a capital shape. In "Cos" it is 0, as neither 'C' nor
  // the rest shows its case, giving 64. A capital shape anywhere but in the first letter gives 32.
  if (capital == 0 || (capital == 1 && g->caseShapeClass[c0->code[0] & 0xFF] == 32)) return 64;
  return 32;
}

}  // namespace

// Builds the reference-line groups from records already filled by PostProc_InitCharPos, then
// stores the word's case class. Groups are never merged with each other; they grow only when a
// later character joins them, so the order of the two passes matters.
void PostProc_GetWordBaseLine(_wordinfo* word, _charPosinfo* records, int n, _baseline* groups, int& count,
                              int& tHeight, TGlobalData* g) {
  count = 0;
  tHeight = -1;
  if (!word || !groups || !g || (n > 0 && !records)) return;
  int small = 0, used = 0, notSmall = 0, capital = 0;
  for (int i = 0; i < n; ++i) {
    const _charPosinfo& r = records[i];
    const _charinfo* c = r.character;
    // Only a settled position can place a line, so open and empty sets are left out.
    if (!c || c->count <= 0 || ClassCount(r.classes) != 1 || c->dist[0] == 400) continue;
    const int code = c->code[0] & 0xFF;
    const int shape = g->caseShapeClass[code];
    if (r.classes == ENG20_POS_XHEIGHT) {
      ++used;
      if (shape != 16) ++notSmall; else ++small;
      JoinGroups(groups, count, kJoinXHeight, r);
    } else if (r.classes == ENG20_POS_TALL) {
      // These glyphs are poor witnesses for the tall line, so even when settled as tall they
      // neither join a group nor count towards the case class.
      const bool skipped = (g->representativeChar[code] == 'u' && MarkedLanguage(g)) ||
                           (code == 'L' && HasOther(c, 't')) || code == 't' || code == 'i';
      if (!skipped) {
        ++used;
        if (shape != 16) {
          ++notSmall;
          if (shape == 32) ++capital;
        } else {
          ++small;
        }
        JoinGroups(groups, count, kJoinTall, r);
      }
    }
    // The last 't' not settled as tall wins; without one, tHeight stays -1.
    if (code == 't' && r.classes != ENG20_POS_TALL) tHeight = c->box.bottom - c->box.top + 1;
  }
  // Descending characters come second, so that they can join the groups the x-height and tall ones
  // have opened.
  for (int i = 0; i < n; ++i) {
    const _charPosinfo& r = records[i];
    if (!r.character || r.character->count <= 0) continue;
    if (r.classes == ENG20_POS_TALLDESC) {
      ++used;
      JoinGroups(groups, count, kJoinTallDesc, r);
    } else if (r.classes == ENG20_POS_DESCEND) {
      ++used;
      JoinGroups(groups, count, kJoinDescend, r);
    }
  }
  // A tall-descending glyph alone ('J', an italic 'f') says too little to place the lines.
  int kept = 0;
  // Closes the gaps in place and keeps the order; the slots left over at the end are then reset.
  for (int k = 0; k < count; ++k)
    if (groups[k].evidence != 8) groups[kept++] = groups[k];
  for (int k = kept; k < count; ++k) BaselineReset(&groups[k]);
  count = kept;
  // The fallback runs only when no group survived, and it may still narrow the records.
  if (count == 0) PostProc_GetBaseLineByPos(records, n, groups, count, g);
  if (count > 0) word->flags |= 0x80;
  const int cls = WordCaseClass(word, groups, count, small, used, notSmall, capital, g);
  g->wordCaseClass = (uint8_t)cls;
  // The values 16, 32 and 64 are themselves the bits of mask 0x70, so the old class is cleared
  // first and the other flags, including 0x80, are kept.
  word->flags = (word->flags & ~0x70u) | (uint32_t)cls;
}
