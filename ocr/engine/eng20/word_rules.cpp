// Word rules of post-processing: '%' from a circle pair, numbers, capital words, English letter
// fixes with speck removal, the field-mode filter and two-glyph symbols.
#include "word_rules.h"

#include <stdlib.h>
#include <string.h>

#include "post_process.h"
#include "word_list.h"

namespace {

int Abs(int v) { return v < 0 ? -v : v; }
int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }

int Code(const _charinfo* c) { return c && c->count > 0 ? c->code[0] & 0xFF : 0; }
int BoxHeight(const _charinfo* c) { return c->box.bottom - c->box.top; }
int BoxWidth(const _charinfo* c) { return c->box.right - c->box.left; }
bool IsDigit(int code) { return code >= '0' && code <= '9'; }
bool IsSmall(int code) { return (code >= 'a' && code <= 'z') || (code >= 0xDF && code <= 0xFF && code != 0xF7); }
bool IsCapital(int code) { return (code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7); }
bool IsLetter(int code) { return IsSmall(code) || IsCapital(code); }
bool IsVowel(int code, const char* vowels) { return code && strchr(vowels, code) != nullptr; }

bool HasOther(const _charinfo* c, int code) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == code) return true;
  return false;
}

// An 'l' whose readings hold an 'I' about as near as the 'l' itself: in faces whose l and I are one
// stroke the two readings lie within a few points (2 and 3 in the sans faces of training), while a
// typewriter or serif l, with its flag and foot, leaves the I 36 points behind or more.
const int kLookAlikeIMargin = 20;
bool LooksLikeCapitalI(const _charinfo* c) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == 'I') return c->dist[k] <= c->dist[0] + kLookAlikeIMargin;
  return false;
}

int FirstOtherDigit(const _charinfo* c) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (IsDigit(c->code[k])) return c->code[k];
  return 0;
}

// Brings candidate k to the front, the first one taking its place.
void SwapToFront(_charinfo* c, int k) {
  const uint16_t code = c->code[0], dist = c->dist[0];
  c->code[0] = c->code[k];
  c->dist[0] = c->dist[k];
  c->code[k] = code;
  c->dist[k] = dist;
}

bool SwapInOther(_charinfo* c, int code) {
  for (int k = 1; k < c->count && k < 10; ++k) {
    if (c->code[k] != code) continue;
    SwapToFront(c, k);
    return true;
  }
  return false;
}

// Heights of the word's letters and digits (box height + 1): neighbours must differ by under 3.
bool OneHeight(const int* heights, int n) {
  for (int k = 1; k < n; ++k)
    if (Abs(heights[k] - heights[k - 1]) >= 3) return false;
  return true;
}

}  // namespace

void WordRemoveChar(_wordinfo* word, _charinfo* prev, _charinfo* c) {
  if (prev) prev->next = c->next; else word->chars = c->next;
  free(c);
  --word->charCount;
}

void WordMergeNext(_wordinfo* word, _charinfo* a) {
  _charinfo* b = a->next;
  a->box.right = b->box.right;
  a->flags &= ~0x300u;
  a->flags |= b->flags & 0x20u;
  a->next = b->next;
  free(b);
  --word->charCount;
}

void PostProc_Percent(_wordinfo* word, TGlobalData* g) {
  if (!word || !g) return;
  for (_charinfo* p = word->chars; p && p->next && p->next->next; p = p->next) {
    _charinfo* slash = p->next;
    _charinfo* n = slash->next;
    if (Code(slash) != '/') continue;
    const int pc = Code(p), nc = Code(n);
    if (!((g->representativeChar[pc] == 'o' && p->count > 0) || pc == 0xB0)) continue;
    if (n->count <= 0 || g->representativeChar[nc] != 'o') continue;
    if (!(slash->box.left < p->box.right && n->box.left < slash->box.right)) continue;
    if (!(p->box.top + p->box.bottom < 2 * n->box.top)) continue;
    p->code[0] = '%';
    p->count = 1;
    p->box.bottom = n->box.bottom;
    WordRemoveChar(word, p, slash);
    WordMergeNext(word, p);
  }
}

namespace {

// A piece that starts under the arms of the 'F' before it (past its first quarter, not past its right
// edge), ends within a third of its width after it, and lies in its lower half on its base line.
bool FootUnderArms(const _charinfo* f, const _charinfo* piece) {
  const int w = BoxWidth(f) + 1, h = BoxHeight(f) + 1;
  const bool underArms = 4 * (piece->box.left - f->box.left) > w && piece->box.left <= f->box.right &&
                         3 * (piece->box.right - f->box.right) <= w;
  const bool atFoot =
      8 * Abs(piece->box.bottom - f->box.bottom) <= Max(16, h) && 2 * (piece->box.top - f->box.top) > h;
  return Code(f) == 'F' && underArms && atFoot;
}

}  // namespace

void PostProc_FootOfE(_wordinfo* word, TGlobalData* g) {
  if (!word || !g || !g->wordList || word->charCount <= 1 || word->charCount > 63) return;
  // The word's letters with every such 'F' and its piece read as one 'E', marks at its ends left out.
  char text[64];
  int len = 0, feet = 0;
  bool letters = true;
  for (const _charinfo* c = word->chars; c && len < 63; c = c->next) {
    if (c->next && FootUnderArms(c, c->next)) {
      text[len++] = 'e';
      ++feet;
      c = c->next;
      continue;
    }
    const int code = Code(c);
    if (IsLetter(code) && code < 128) {
      text[len++] = (char)(IsCapital(code) ? code + 32 : code);
    } else if (len > 0 && c->next) {
      letters = false;  // a mark inside the word
    } else if (len > 0) {
      break;
    }
  }
  text[len] = 0;
  if (feet == 0 || !letters || len < 2 || FindWordENGDict(g->wordList, text, len) != 1) return;
  for (_charinfo* f = word->chars; f && f->next; f = f->next) {
    _charinfo* piece = f->next;
    if (!FootUnderArms(f, piece)) continue;
    const uint16_t dist = f->dist[0];  // the whole glyph is as close to the 'E' as the 'F' was
    if (!SwapInOther(f, 'E')) {
      f->code[0] = 'E';
      f->count = 1;
    }
    f->dist[0] = dist;
    if (piece->box.right < f->box.right) piece->box.right = f->box.right;
    WordMergeNext(word, f);
  }
}

void PostProc_DigtalWord(_wordinfo* word, TGlobalData* g) {
  if (!word || !g || word->charCount <= 0) return;
  int* heights = (int*)malloc((size_t)word->charCount * sizeof(int));
  if (!heights) return;
  int h = 0;
  bool numeric = true, ends = false;
  for (_charinfo* c = word->chars; c && !ends; c = c->next) {
    const int code = Code(c);
    if (code >= 'a' && code <= 'z' && !g->upperTwin[code] && code != 'l' && code != 'o') ends = true;
    else if (IsCapital(code) && code != 'O' && code != 'I') numeric = false;
    if (!ends && (IsLetter(code) || IsDigit(code)) && h < word->charCount) heights[h++] = BoxHeight(c) + 1;
  }
  const bool sameHeight = OneHeight(heights, h);
  free(heights);
  if (ends || !numeric || !sameHeight) return;
  bool digit = false;
  for (_charinfo* c = word->chars; c; c = c->next) {
    const int code = Code(c);
    if (IsDigit(code)) {
      digit = true;
      continue;
    }
    if (!IsLetter(code)) continue;
    bool pass = false;
    switch (code) {
      case 'B': pass = FirstOtherDigit(c) != 0; break;
      case 'l':
      case 'I': pass = HasOther(c, '1'); break;
      case 'O':
      case 'o': pass = true; break;
      case 'a': pass = (c->count > 1 && (IsDigit(c->code[1]) || c->code[1] == 'o')) || (c->count > 2 && IsDigit(c->code[2])); break;
      case 'S':
      case 's': pass = FirstOtherDigit(c) != 0 || (c->flags & 4); break;
      case 'C':
      case 'c': pass = c->next && c->next->box.left <= c->box.right; break;
      default: break;
    }
    if (!pass) return;
  }
  if (!digit) return;
  for (_charinfo* c = word->chars; c; c = c->next) {
    switch (Code(c)) {
      case 'l':
      case 'I': c->code[0] = '1'; break;
      case 'O':
      case 'o':
      case 'C':
      case 'c': c->code[0] = '0'; break;
      case 'B': c->code[0] = '8'; break;
      case 'a':
        if (c->count > 1 && IsDigit(c->code[1])) c->code[0] = c->code[1];
        else if (c->count > 2 && IsDigit(c->code[2])) c->code[0] = c->code[2];
        else c->code[0] = '0';
        break;
      case 'S':
      case 's': {
        const int d = FirstOtherDigit(c);
        if (d) c->code[0] = (uint16_t)d;
        else if (c->flags & 4) c->code[0] = '5';
        break;
      }
      default: break;
    }
  }
}

namespace {

// A number with points between its digits ("1.1.", "1.5.", "1.10."): every letter or digit of the word
// is a digit or a stroke of the l class, a point or comma stands between two of them, and one of them
// is read as a digit, or every stroke has a '1' among its readings. The strokes are then ones.
bool PointedNumber(_wordinfo* word, const TGlobalData* g) {
  bool digit = false, ones = true, seen = false, pointAfterSeen = false, pointBetween = false;
  for (const _charinfo* c = word->chars; c; c = c->next) {
    const int code = Code(c);
    if (IsLetter(code) || IsDigit(code)) {
      if (!IsDigit(code) && !(g->representativeChar[code] == 'l' && code != 'L')) return false;
      digit = digit || IsDigit(code);
      bool one = IsDigit(code);
      for (int k = 1; k < c->count && k < 10 && !one; ++k) one = c->code[k] == '1';
      ones = ones && one;
      pointBetween = pointBetween || pointAfterSeen;
      seen = true;
    } else if (code == '.' || code == ',') {
      pointAfterSeen = pointAfterSeen || seen;
    }
  }
  if (!pointBetween || !(digit || ones)) return false;
  for (_charinfo* c = word->chars; c; c = c->next)
    if (!IsDigit(Code(c)) && (IsLetter(Code(c)))) SwapInOther(c, '1');
  return true;
}

}  // namespace

void PostProc_CAPWord(_wordinfo* word, TGlobalData* g) {
  if (!word || !g || word->charCount <= 0) return;
  int* heights = (int*)malloc((size_t)word->charCount * sizeof(int));
  if (!heights) return;
  int h = 0, lRecorded = 0, oRecorded = 0;
  bool anyL = false, small = false, capital = false;
  for (_charinfo* c = word->chars; c; c = c->next) {
    const int code = Code(c);
    const bool lClass = g->representativeChar[code] == 'l' && code != 'L' && c->count > 0;
    const bool oClass = g->representativeChar[code] == 'o' && c->count > 0;
    if (lClass) {
      // Drop repeated candidates so that a later swap brings a new reading forward.
      int kept = 0;
      for (int k = 1; k < c->count && k < 10; ++k) {
        bool seen = c->code[k] == c->code[0];
        for (int m = 1; m <= kept && !seen; ++m) seen = c->code[m] == c->code[k];
        if (seen) continue;
        ++kept;
        c->code[kept] = c->code[k];
        c->dist[kept] = c->dist[k];
      }
      c->count = (int16_t)(kept + 1);
      if (code != '/') anyL = true;
    }
    if (code == 223 || (code < 20 && c->count > 0) || (code >= 26 && code <= 30) || (code >= 224 && code != 247)) {
      free(heights);
      return;
    }
    if (IsLetter(code) || IsDigit(code)) {
      heights[h++] = BoxHeight(c) + 1;
      lRecorded += lClass ? 1 : 0;
      oRecorded += oClass ? 1 : 0;
      if (IsSmall(code)) small = true;
      if (IsCapital(code)) capital = true;
    }
  }
  const bool sameHeight = h >= 2 && OneHeight(heights, h);
  free(heights);
  if (!sameHeight) return;
  if (lRecorded + oRecorded == h && oRecorded > 0) return;
  if (lRecorded == h - 1 && IsCapital(Code(word->chars))) return;
  // Its zeros are no capital O either.
  if (anyL && PointedNumber(word, g)) return;
  if (anyL) {
    for (_charinfo* c = word->chars; c; c = c->next) {
      const int code = Code(c);
      if (code == 'l') SwapInOther(c, 'I');
      else if (code == '1') {
        if (c->count >= 2) SwapInOther(c, 'I');
      } else if (g->upperTwin[code]) c->code[0] = g->upperTwin[code];
    }
    return;
  }
  if (small && capital)
    for (_charinfo* c = word->chars; c; c = c->next)
      if (IsCapital(Code(c)) && g->lowerTwin[Code(c)]) c->code[0] = g->lowerTwin[Code(c)];
}

void PostProc_FiltChinese(_wordinfo* word) {
  if (!word || word->charCount < 2) return;
  const int n = word->charCount;
  uint8_t* marked = (uint8_t*)calloc((size_t)n, 1);
  int* dist = (int*)malloc((size_t)n * sizeof(int));
  _charinfo** chars = (_charinfo**)malloc((size_t)n * sizeof(_charinfo*));
  if (!marked || !dist || !chars) {
    free(marked);
    free(dist);
    free(chars);
    return;
  }
  int m = 0;
  for (_charinfo* c = word->chars; c && m < n; c = c->next, ++m) {
    chars[m] = c;
    marked[m] = (c->count == 1 && c->code[0] == '~') ? 1 : 0;
    dist[m] = c->count > 0 ? c->dist[0] : 0;  // the whole 16-bit distance: 300 is weak
    if (Code(c) == ':' || Code(c) == '(') dist[m] /= 2;
  }
  // An unreadable glyph takes with it what touches it and the weak glyphs close beside it.
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < m; ++i) {
      if (!marked[i]) continue;
      for (int j = i - 1; j <= i + 1; j += 2) {
        if (j < 0 || j >= m || marked[j]) continue;
        const _charinfo* left = chars[j < i ? j : i];
        const _charinfo* right = chars[j < i ? i : j];
        const int gap = right->box.left - left->box.right;
        if (gap <= 1 || (dist[j] >= 101 && gap <= 6)) {
          marked[j] = 1;
          changed = true;
        }
      }
    }
  }
  _charinfo* prev = nullptr;
  for (int i = 0; i < m; ++i) {
    if (marked[i]) WordRemoveChar(word, prev, chars[i]);
    else prev = chars[i];
  }
  int count = 0;
  for (_charinfo* c = word->chars; c; c = c->next) ++count;
  word->charCount = (int16_t)count;
  free(marked);
  free(dist);
  free(chars);
}

namespace {

struct Box {
  int top, bottom, left, right;
};

Box Union(const _charinfo* a, const _charinfo* b) {
  return {Min(a->box.top, b->box.top), Max(a->box.bottom, b->box.bottom), Min(a->box.left, b->box.left),
          Max(a->box.right, b->box.right)};
}

bool IsDotClass(const TGlobalData* g, int code) { return g->representativeChar[code] == '.'; }

// Whether two stacked dots are the head and the broken-off tail of a comma: the lower piece lies wholly
// under a base line the upper one reaches (a colon's lower dot stands on the base line), overlapping
// or touching it in columns. On a thin scan of a light sloped face the comma's hairline tail breaks.
bool CommaTailUnderBaseLine(const _charinfo* a, const _charinfo* b, const _baseline* groups, int count) {
  const _charinfo* up = a->box.top <= b->box.top ? a : b;
  const _charinfo* low = up == a ? b : a;
  if (low->box.left > up->box.right + 1 || up->box.left > low->box.right + 1) return false;
  for (int k = 0; k < count; ++k) {
    const int* l = groups[k].line;
    if (!(groups[k].evidence & 3) || l[2] < 0) continue;
    if (low->box.top > l[2] + 1 && up->box.bottom >= l[2] - 1 && (l[1] < 0 || up->box.top > l[1])) return true;
  }
  return false;
}

// Whether a pair of dots may be read as a colon: a vertical gap, the reference lines allowing it.
// The strict form is the one of the stand-alone colon rule.
bool DotsStacked(const _charinfo* a, const _charinfo* b, const _baseline* groups, int count, bool strict) {
  if (CommaTailUnderBaseLine(a, b, groups, count)) return false;
  const Box u = Union(a, b);
  const int ha = BoxHeight(a), hb = BoxHeight(b);
  const int span = u.bottom - u.top + 1;
  if (!strict) {
    if (!(ha + 1 + hb + 1 < span)) return false;
    if (!(Abs(a->box.left - b->box.left) < Abs(a->box.top - b->box.top))) return false;
    if (b->box.left > a->box.right + 1) return false;
    if (!(ha < 2 * (hb + 1) && hb < 2 * (ha + 1))) return false;
  } else {
    if (!(span > ha + hb)) return false;
    if (!(BoxWidth(a) + BoxWidth(b) + 1 >= u.right - u.left)) return false;
  }
  const int uh = u.bottom - u.top + 1;
  for (int k = 0; k < count; ++k) {
    const _baseline& gr = groups[k];
    const int* l = gr.line;
    if (!strict) {
      if ((gr.evidence & 1) && Abs(l[2] - a->box.bottom) <= 2 && 6 * (l[2] - l[0] + 1) < 5 * uh) return false;
      if ((gr.evidence & 2) && Abs(l[2] - u.bottom) <= 2 && l[1] - u.top > 2) return false;
    } else {
      if (gr.evidence & 1) {
        if (Abs(b->box.bottom - l[2]) <= 2 && hb <= l[2] - l[0] + 1) return false;
        if ((gr.evidence & 2) && l[1] - b->box.top > 2) return false;
      } else if ((gr.evidence & 2) && Abs(b->box.bottom - l[2]) <= 2 && l[1] - b->box.top > 2) {
        return false;
      }
    }
    if ((gr.evidence & 4) && l[3] - u.bottom > 2 && l[1] - u.top > 2) return false;
  }
  return true;
}

bool Apostrophe(const _charinfo* c) { return c && Code(c) == '\''; }

// Three apostrophes in a row: the middle one, standing at the word's top, joins its nearer neighbour.
bool JoinMiddleApostrophe(_wordinfo* word, _charinfo* left) {
  _charinfo* mid = left->next;
  _charinfo* right = mid->next;
  const int H = word->box.bottom - word->box.top + 1;
  if (Abs(mid->box.top - word->box.top) > Max(H / 10, 2)) return false;
  const int gapL = mid->box.left - left->box.right, gapR = right->box.left - mid->box.right;
  const int limit = BoxHeight(mid) + 1;
  _charinfo* a = nullptr;
  if (gapL < gapR && gapL <= limit) a = left;
  else if (gapR < gapL && gapR <= limit) a = mid;
  if (!a) return false;
  const int top = Min(a->box.top, a->next->box.top), bottom = Max(a->box.bottom, a->next->box.bottom);
  WordMergeNext(word, a);
  a->code[0] = '"';
  a->box.top = (int16_t)top;
  a->box.bottom = (int16_t)bottom;
  return true;
}

}  // namespace

void PostProc_Syl(_wordinfo* word, _baseline* groups, int count, TGlobalData* g) {
  if (!word || !g || (count > 0 && !groups)) return;
  _charinfo* before = nullptr;
  for (_charinfo* c = word->chars; c; before = c, c = c->next) {
    if (Code(c) == '=' && 2 * BoxWidth(c) < BoxHeight(c)) c->code[0] = ':';
    if (!Apostrophe(c) || Apostrophe(before)) continue;
    int run = 0;
    for (_charinfo* r = c; Apostrophe(r); r = r->next) ++run;
    if (run == 2) {
      WordMergeNext(word, c);
      c->code[0] = '"';
    } else if (run == 3) {
      JoinMiddleApostrophe(word, c);
    }
  }
  for (_charinfo* a = word->chars; a && a->next; a = a->next) {
    _charinfo* b = a->next;
    const int ca = Code(a), cb = Code(b);
    if (!IsDotClass(g, ca) || !IsDotClass(g, cb) || ca == '-' || ca == '_' || cb == '-' || cb == '_') continue;
    const bool comma = CommaTailUnderBaseLine(a, b, groups, count);
    if (!comma && !DotsStacked(a, b, groups, count, false)) continue;
    const Box u = Union(a, b);
    WordMergeNext(word, a);
    a->code[0] = comma ? ',' : ':';
    a->box.top = (int16_t)u.top;
    a->box.bottom = (int16_t)u.bottom;
    a->box.left = (int16_t)u.left;
    a->box.right = (int16_t)u.right;
  }
  for (_charinfo* a = word->chars; a && a->next; a = a->next) {
    _charinfo* b = a->next;
    const int ca = Code(a);
    if (g->seedDictCount >= 2 && ca == Code(b) && (ca == '<' || ca == '>' || ca == '(' || ca == ')') &&
        a->box.right + 1 >= b->box.left - (BoxWidth(a) + 4) / 4) {
      const bool openGuess = a->count > 1 && a->code[1] == '(';
      int code = ca == '<' || openGuess ? 0xAB : (ca == '>' || ca == ')') ? 0xBB : '(';
      const Box u = Union(a, b);
      WordMergeNext(word, a);
      a->code[0] = (uint16_t)code;
      a->count = 1;
      a->box.top = (int16_t)u.top;
      a->box.bottom = (int16_t)u.bottom;
      continue;
    }
    if ((g->languageLoaded[104] || g->languageLoaded[111]) && ca == ',' && Code(b) == ',') {
      const Box u = Union(a, b);
      if (b->box.right - a->box.left < 2 * (u.bottom - u.top)) {
        WordMergeNext(word, a);
        a->code[0] = 0x84;
        a->box.top = (int16_t)u.top;
        a->box.bottom = (int16_t)u.bottom;
      }
    }
  }
}

void PostProc_Colon(_wordinfo* word, _baseline* groups, int count, TGlobalData* g) {
  if (!word || !g || (count > 0 && !groups)) return;
  for (_charinfo* a = word->chars; a && a->next; a = a->next) {
    _charinfo* b = a->next;
    const int ca = Code(a);
    if (!IsDotClass(g, ca) || ca == '-' || ca == '_' || !IsDotClass(g, Code(b))) continue;
    if (!DotsStacked(a, b, groups, count, true)) continue;
    const _engrect keep = a->box;
    WordMergeNext(word, a);
    a->box = keep;
    a->code[0] = ':';
  }
}

namespace {

const char kVowels[] = "aeiouy";
const char kVowelsL[] = "aeilouy";

bool SmallAtoY(int code) { return code >= 'a' && code <= 'y'; }

// Letter-level fixes inside the word, on the work copy of the first codes.
void AccidenceInner(_charinfo** chars, int* code, const int* dist, const int* height, int n, TGlobalData* g) {
  for (int i = 0; i + 1 < n; ++i) {
    const int p = i > 0 ? code[i - 1] : 0, x = code[i + 1];
    if ((code[i] == '!' || code[i] == ']') && (dist[i] >= 81 || g->recogMode != 0)) code[i] = 'l';
    if (i > 0 && dist[i] >= 101 && height[i] < 14 && code[i] == 'e' && IsVowel(p, kVowels) && x == 'h') code[i] = 'c';
    if (code[i] == 'S' && (IsDigit(x) || IsDigit(p))) {
      const int d = FirstOtherDigit(chars[i]);
      if (d) code[i] = d;
    }
  }
  if (n >= 2 && code[n - 1] == 'S' && IsDigit(code[n - 2])) {
    const int d = FirstOtherDigit(chars[n - 1]);
    if (d) code[n - 1] = d;
  }
  for (int i = 1; i + 1 < n; ++i) {
    const int p = code[i - 1], x = code[i + 1];
    if (code[i] == 'L' && IsSmall(p) && HasOther(chars[i], 't')) code[i] = 't';
    if (code[i] == 'l' && height[i] < 16 && BoxHeight(chars[i]) < 24) {
      if (IsLetter(x) && !IsVowel(x, kVowelsL)) {
        const bool consonant = SmallAtoY(p) && !IsVowel(p, kVowelsL);
        if (consonant && !(p == 'l' && x == 's' && i + 1 == n - 1)) code[i] = 'i';
        if (!SmallAtoY(p)) code[i] = 'i';
      }
      if (p == 't' && x == 'o') code[i] = 'i';
    }
    if (code[i] == 'b' && (p == 'c' || p == 'w')) code[i] = 'h';
  }
}

// Fixes of short English words from their first three codes.
void AccidenceWhole(_charinfo** chars, int* code, const int* height, int n, TGlobalData* g) {
  const int c0 = code[0], c1 = code[1], c2 = n > 2 ? code[2] : 0;
  const bool tfl = c0 == 'f' || c0 == 'i' || c0 == 'l' || c0 == 'r';
  if (c0 == 'l' && BoxHeight(chars[0]) < 15) {
    if (!IsVowel(c1, kVowels) && (n == 2 || IsLetter(c2))) code[0] = 'i';
    if (n == 3 && c1 == 'h' && c2 == 'e') code[0] = 't';
  } else if (n == 3) {
    if ((c0 == 'T' || c0 == 't') && c1 == 'h' && (c2 == 'c' || c2 == 's')) code[2] = 'e';
    if ((c0 == 'T' || c0 == 't') && c1 == 'b' && c2 == 'e') code[1] = 'h';
    if (c1 == 'h' && c2 == 'e' && tfl) code[0] = 't';
  } else {
    if (code[n - 1] == 'c' && height[n - 1] < 16 && !IsVowel(code[n - 2], kVowels)) code[n - 1] = 'e';
    if (n == 2 && c0 == 't' && c1 == 'a' && chars[1]->count > 1 && chars[1]->code[1] == 'o') code[1] = 'o';
    // A first glyph read 'l' with no 'I' read about as near is set in a face whose l and I differ:
    // the commands ln, ls and lt stay. Where the two look alike the word is In, Is or It.
    if (n == 2 && c0 == 'l' && (c1 == 's' || c1 == 't' || c1 == 'n') && LooksLikeCapitalI(chars[0])) code[0] = 'I';
  }
  const bool smallL = n == 2 && code[0] == 'l' && !LooksLikeCapitalI(chars[0]);
  const bool shortOther = n == 2 && code[0] != 't' && code[0] != 'l';
  if (!shortOther && !smallL && g->recogMode != 1 && g->recogMode != 3 && code[0] == 'l' &&
      (code[1] == 'm' || code[1] == 'n'))
    code[0] = 'I';
}

}  // namespace

void PostProc_Accidence(_wordinfo* word, TGlobalData* g) {
  if (!word || !g || word->charCount < 2) return;
  const int n = word->charCount;
  int* work = (int*)malloc((size_t)n * 3 * sizeof(int));
  _charinfo** chars = (_charinfo**)malloc((size_t)n * sizeof(_charinfo*));
  if (!work || !chars) {
    free(work);
    free(chars);
    return;
  }
  int* code = work;
  int* dist = work + n;
  int* height = work + 2 * n;
  int m = 0;
  for (_charinfo* c = word->chars; c && m < n; c = c->next, ++m) {
    chars[m] = c;
    code[m] = Code(c);
    dist[m] = c->count > 0 ? c->dist[0] : 0;  // the whole 16-bit distance: 300 is weak
    height[m] = BoxHeight(c) + 1;
  }
  if (m >= 2) {
    AccidenceInner(chars, code, dist, height, m, g);
    AccidenceWhole(chars, code, height, m, g);
  }
  const int wordH = word->box.bottom - word->box.top;
  const int middle = (word->box.top + word->box.bottom) / 2;
  const bool field = g->recogMode == 1 || g->recogMode == 3;
  _charinfo* prev = nullptr;
  for (int i = 0; i < m; ++i) {
    _charinfo* c = chars[i];
    if (c->count > 0) c->code[0] = (uint16_t)code[i];
    const int cc = Code(c);
    if ((c->flags & 1) && cc == 0x87) c->code[0] = 'i';
    if (cc == 'f' && i + 1 < m && code[i + 1] == 'h' && HasOther(c, 't')) c->code[0] = 't';
    if (cc == 'L' && (c->flags & 4) && 3 * BoxWidth(c) < BoxHeight(c) && i > 0 &&
        (IsSmall(Code(prev)) || BoxWidth(c) < 8))
      c->code[0] = 'l';
    bool remove = c->count == 1 && cc == '~' && 2 * BoxHeight(c) < wordH;
    if (g->representativeChar[cc] == '.' && c->count > 0 && !(g->extraWordRules && cc == '.')) {
      if (!field && BoxHeight(c) < 2 && BoxWidth(c) < 2) remove = true;
      if (field && c->box.bottom < middle) remove = true;
    }
    if (remove) WordRemoveChar(word, prev, c);
    else prev = c;
  }
  free(work);
  free(chars);
  // Small glyphs by where they stand: a comma or full stop low at the end, an apostrophe high inside.
  for (_charinfo* c = word->chars; c; c = c->next) {
    const int cc = Code(c);
    if (c->count <= 0 || cc == ',' || 2 * BoxHeight(c) >= wordH || BoxWidth(c) >= 5 || cc == ':' || cc == ';') continue;
    if (!c->next) {
      if (c->box.top > middle) c->code[0] = BoxWidth(c) + 2 < BoxHeight(c) ? ',' : '.';
    } else if (c != word->chars && c->box.bottom < middle) {
      c->code[0] = '\'';
    }
  }
}

// The commands ls and ln, set in a face whose l and I are one stroke, come back as "Is" and "In",
// which the word list knows: before an option ("-l", "-s", "-R") the word is the command. The marks that
// open or close the word around its two letters stay as they are.
void PostProc_CommandBeforeOption(_regioninfo* regions) {
  auto opens = [](int c) { return c == '"' || c == '\'' || c == '(' || c == 0x91 || c == 0x93 || c == 0x94; };
  auto closes = [](int c) { return c == '"' || c == '\'' || c == ')' || c == 0x92 || c == 0x94 || c == ','; };
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w && w->next; w = w->next) {
        const _charinfo* o = w->next->chars;
        if (!o || Code(o) != '-' || !o->next || !IsLetter(Code(o->next))) continue;
        _charinfo* first = w->chars;
        while (first && opens(Code(first))) first = first->next;
        if (!first || Code(first) != 'I' || !first->next) continue;
        const int second = Code(first->next);
        if (second != 's' && second != 'n') continue;
        const _charinfo* rest = first->next->next;
        while (rest && closes(Code(rest))) rest = rest->next;
        if (!rest) SwapInOther(first, 'l');
      }
}
