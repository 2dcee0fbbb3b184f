// Candidate check and measure of a segment: the segment is classified (through the per-word result
// cache), its candidate list corrected by proportion, word-height and line-metric rules, and its
// certainty condensed into one measure that every cutting decision of the engine compares.
#include <stdlib.h>
#include <string.h>

#include "eng20_classifier.h"
#include "word_recognition.h"

namespace {

const uint16_t kRemoved = 256;  // above every character code: marks a candidate to be compacted away
const int kConvertLimit = 16000; // bytes of the word's shared packing buffer

inline bool Set(int32_t line) { return line != -2; }
inline bool Special(int c) { return c < 20 || (c >= 26 && c <= 30); }
inline int Abs(int v) { return v < 0 ? -v : v; }

bool Loaded(TGlobalData* g, int code) { return g->languageLoaded[code] != 0; }

// The working state of one check: the segment's candidates and a keep flag per candidate.
struct Check {
  CSegData* seg;
  TGlobalData* g;
  int n;
  int keep[10];
  uint8_t Repr(int i) const { return seg->code[i] < 256 ? g->representativeChar[seg->code[i]] : 0; }
  uint16_t C(int i) const { return seg->code[i]; }
  void Rewrite(uint16_t from, uint16_t to) {
    for (int i = 0; i < n; ++i)
      if (seg->code[i] == from) seg->code[i] = to;
  }
  void Drop(uint16_t code) {
    for (int i = 0; i < n; ++i)
      if (seg->code[i] == code) keep[i] = 0;
  }
};

// Marks of `Check` (markLevel) of a code, 0 for codes outside the tables.
uint8_t MarkOf(TGlobalData* g, int c) { return c < 256 ? g->markLevel[c] : 0; }

// Whether the middle row of the segment's ink is blank: the gap between the bars of an '=', where a
// division sign has its bar.
bool MiddleRowBlank(const CSegData* s, int w) {
  const int y = (s->inkTop + s->inkBottom) / 2;
  if (s->inkTop < 0 || s->inkBottom - s->inkTop < 2 || y > s->box.bottom - s->box.top) return false;
  for (int x = 0; x < w; ++x)
    if (s->pixels[(size_t)y * w + x]) return false;
  return true;
}

// Ink columns of row y of the segment (leftmost to rightmost ink, inclusive), 0 for a blank row.
int RowSpan(const CSegData* s, int w, int y) {
  int left = -1, right = -1;
  for (int x = 0; x < w; ++x)
    if (s->pixels[(size_t)y * w + x]) {
      if (left < 0) left = x;
      right = x;
    }
  return left < 0 ? 0 : right - left + 1;
}

// Whether a tall stroke runs as its bare stem up to its top: every row of the top quarter of the ink
// but the first spans the stem's width, or a pixel more. The stem's width is the narrowest row of the
// lower half. An f has its hook there, wider than the stem; a tall t of a geometric sans took the f's
// templates, sloped or upright alike (a row's span does not grow with the slope). An f whose hook broke
// off a scan keeps a top that tapers, narrower than its stem.
bool StemToTheTop(const CSegData* s, int w) {
  const int top = s->inkTop, bottom = s->inkBottom, h = bottom - top + 1;
  if (top < 0 || h < 12 || bottom > s->box.bottom - s->box.top) return false;
  int stem = w + 1;
  for (int y = top + h / 2; y <= bottom - h / 8; ++y) {
    const int span = RowSpan(s, w, y);
    if (span > 0 && span < stem) stem = span;
  }
  if (stem > w) return false;
  for (int y = top + 1; y < top + h / 4; ++y) {
    const int span = RowSpan(s, w, y);
    if (span < stem || span > stem + 1) return false;
  }
  return true;
}

// No z stands three times as tall as it is wide. The sloped stem of an italic l, hooked at its foot,
// runs the way a z's diagonal does and takes its upright templates once the classifier's
// normalisation has widened the narrow piece. A piece read z first so loses its z readings when
// another reading is left.
void NoNarrowZ(Check& k) {
  bool other = false;
  for (int i = 0; i < k.n && !other; ++i) other = k.keep[i] && k.Repr(i) != 'z';
  if (other)
    for (int i = 0; i < k.n; ++i)
      if (k.Repr(i) == 'z') k.keep[i] = 0;
}

// Shape rules by the segment's proportions and the word's height.
void ShapeRules(Check& k, int w, int hr, int D) {
  CSegData* s = k.seg;
  TGlobalData* g = k.g;
  const int Wi = g->wordInkBox[1] - g->wordInkBox[0];
  // A division sign's bar crosses its middle; ink with a blank middle row is the two bars of an '='
  // (a speck above or below a scanned '=' took the sign's template), or a colon's dots when it is tall.
  if (MiddleRowBlank(s, w)) k.Rewrite(0xF7, '=');
  if (hr < w) k.Rewrite(':', '=');
  else if (hr > 3 * w) k.Rewrite('=', ':');
  if (hr > 5 * w || w < 4) {
    k.Drop('t');
    k.Drop('f');
  }
  if (k.C(0) == 'f') {
    bool t = false;
    for (int i = 1; i < k.n && !t; ++i) t = k.C(i) == 't';
    if (t && StemToTheTop(s, w))
      for (int i = 0; i < k.n; ++i)
        if (k.C(i) == 'f' || k.C(i) == 't') s->code[i] = k.C(i) == 'f' ? 't' : 'f';
  }
  if (w >= 4 && hr > 3 * w && (k.Repr(0) == '.' || k.Repr(0) == 'l')) {
    for (int i = 0; i < k.n; ++i)
      if (k.Repr(i) == '.' && k.C(i) != '\'' && k.C(i) != ',') k.keep[i] = 0;
    k.Drop('~');
  } else if (k.Repr(0) == 'l' && Wi >= 3 * hr && 2 * hr < 3 * w) {
    for (int i = 0; i < k.n; ++i)
      if (k.Repr(i) == 'l') s->code[i] = '.';
  }
  // 1.1 and 1.2 times the height, in tenths.
  if (k.Repr(0) == '.' && (w < 7 || 10 * w < 11 * hr)) {
    k.Rewrite('-', '.');
    k.Rewrite('_', '.');
  } else if (k.Repr(0) == '.' && w >= 7 && 10 * w > 12 * hr) {
    for (int i = 0; i < k.n; ++i)
      if (k.Repr(i) == '.' && k.C(i) != '-' && k.C(i) != '_') s->code[i] = '-';
  } else if (hr > 2 * w) {
    for (int i = 0; i < k.n; ++i)
      if ((s->attr[i] & 1) && k.Repr(i) == 'z') k.keep[i] = 0;
    if (hr > 3 * w && k.Repr(0) == 'z') NoNarrowZ(k);
  }
  if (hr < 6 && MarkOf(g, k.C(0)) != 0 && w <= 2 * hr) {
    k.Rewrite('-', '.');
    k.Rewrite('_', '.');
  } else if (k.C(0) == '~' && w <= hr + 1 && (hr < 9 || D > 4 * hr)) {
    k.Rewrite('~', '.');
  }
  if (D < 3 * hr && D >= 27) {
    k.Drop('-');
    k.Drop('.');
    k.Drop('_');
  }
  if (w < 7) {
    k.Drop(228);
    k.Drop(229);
    k.Drop(246);
  }
  if (k.C(0) == 'W' || k.C(0) == 'w') {
    k.Drop('V');
    k.Drop('v');
  }
  // A capital Y spreads its arms at least half as wide as it stands; a glyph narrower is a stroke (the
  // second stroke of a fixed-pitch straight double quote read 'Y').
  if (2 * w < hr) k.Drop('Y');
  if (w < (hr + 2) / 3 && !(s->attr[0] & 1)) k.Rewrite('L', 'l');
  k.Rewrite('`', '\'');
}

// Code page 1252 letters whose mark stands above the letter as ink of its own: the grave, acute,
// circumflex, tilde, diaeresis and caron letters (the ring of A/a, often set onto the apex, and the
// cedilla, the stroke and the ligatures are not among them).
bool MarkAboveLetter(uint16_t c) {
  if (c == 138 || c == 154 || c == 142 || c == 158 || c == 159) return true;  // Š š Ž ž Ÿ
  if (c < 192 || c > 255) return false;
  switch (c) {
    case 197: case 198: case 199: case 208: case 215: case 216: case 222: case 223:  // Å Æ Ç Ð × Ø Þ ß
    case 229: case 230: case 231: case 240: case 247: case 248: case 254:            // å æ ç ð ÷ ø þ
      return false;
    default:
      return true;
  }
}

// The pieces of the marks a segment carries apart from its letter: 8-connected pieces of ink not
// joined to the ink of its bottom row, all lying in the top third of that letter's rows (the two dots
// of a capital A may flank its apex, so no blank row need part them from it). 0 when there are none,
// or when such ink reaches lower (pieces that all stand on the bottom, a paren touching a one, carry
// no mark); -1 when the walk has no memory. With ring, whether a single piece closes round a hole.
int MarkPiecesApart(CSegData* s, bool* ring = nullptr) {
  if (ring) *ring = false;
  const int h = GetRealHeight(s);
  const int w = s->box.right - s->box.left + 1;
  if (!s->pixels || w <= 0 || h <= 0) return -1;
  const uint8_t* ink = s->pixels + (size_t)s->inkTop * w;
  const size_t area = (size_t)w * (size_t)h;
  uint8_t* seen = (uint8_t*)calloc(area, 1);
  int32_t* stack = (int32_t*)malloc(area * sizeof(int32_t));
  if (!seen || !stack) {
    free(seen);
    free(stack);
    return -1;
  }
  size_t top = 0;
  int lowest = 0, highest = h;  // the rows a walk reached
  auto walk = [&](uint8_t label) {
    while (top > 0) {
      const int32_t p = stack[--top];
      const int y = p / w, x = p % w;
      if (y < highest) highest = y;
      if (y > lowest) lowest = y;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int ny = y + dy, nx = x + dx;
          if (ny < 0 || ny >= h || nx < 0 || nx >= w) continue;
          const size_t q = (size_t)ny * w + nx;
          if (ink[q] && !seen[q]) {
            seen[q] = label;
            stack[top++] = (int32_t)q;
          }
        }
    }
  };
  int bottom = h - 1;
  while (bottom > 0) {
    bool any = false;
    for (int x = 0; x < w && !any; ++x) any = ink[(size_t)bottom * w + x] != 0;
    if (any) break;
    --bottom;
  }
  for (int x = 0; x < w; ++x) {
    const size_t p = (size_t)bottom * w + x;
    if (ink[p]) {
      seen[p] = 1;
      stack[top++] = (int32_t)p;
    }
  }
  walk(1);
  const int limit = highest + (bottom - highest + 1) / 3;
  int pieces = 0;
  for (size_t p = 0; p < area && pieces >= 0; ++p) {
    if (!ink[p] || seen[p]) continue;
    seen[p] = 2;
    stack[top++] = (int32_t)p;
    lowest = 0;
    highest = h;
    walk(2);
    pieces = lowest <= limit ? pieces + 1 : -2;
  }
  if (ring && pieces == 1) {
    // The background inside the mark's box that no path from the box's edge reaches is its hole.
    int left = w, right = -1, upper = h, lower = -1;
    for (size_t p = 0; p < area; ++p)
      if (seen[p] == 2) {
        const int y = (int)(p / w), x = (int)(p % w);
        left = x < left ? x : left;
        right = x > right ? x : right;
        upper = y < upper ? y : upper;
        lower = y > lower ? y : lower;
      }
    auto push = [&](int x, int y) {
      const size_t q = (size_t)y * w + x;
      if (seen[q] != 2 && seen[q] != 3) {
        seen[q] = 3;
        stack[top++] = (int32_t)q;
      }
    };
    for (int x = left; x <= right; ++x) {
      push(x, upper);
      push(x, lower);
    }
    for (int y = upper; y <= lower; ++y) {
      push(left, y);
      push(right, y);
    }
    while (top > 0) {
      const int32_t p = stack[--top];
      const int y = p / w, x = p % w;
      if (x > left) push(x - 1, y);
      if (x < right) push(x + 1, y);
      if (y > upper) push(x, y - 1);
      if (y < lower) push(x, y + 1);
    }
    for (int y = upper; y <= lower && !*ring; ++y)
      for (int x = left; x <= right && !*ring; ++x) *ring = seen[(size_t)y * w + x] != 2 && seen[(size_t)y * w + x] != 3;
  }
  free(seen);
  free(stack);
  return pieces < 0 ? 0 : pieces;
}

// A letter read with a mark above it needs that mark as ink apart from the letter, or a close match:
// an unmarked glyph that lies nearest to an accented class (an italic a to u-acute, "(1" to
// O-diaeresis) is no accented letter. Small glyphs, whose marks may touch, are left to the classifier.
// A face may set an accent onto its letter (the acute of a capital O): an accented class that the
// glyph lies this near stays without a mark apart. The unmarked glyphs that came out accented lay
// 110 and more from their accented class; such a touching O-acute lies about 30 from its own.
const int kTouchingMarkDistance = 60;

// Returns the pieces of the marks apart, or -1 when they were not counted; ring as MarkPiecesApart.
int MarkApartRule(Check& k, int hr, bool* ring) {
  *ring = false;
  if (hr < 12) return -1;
  bool marked = false;
  for (int i = 0; i < k.n && !marked; ++i) marked = k.keep[i] && MarkAboveLetter(k.C(i));
  if (!marked) return -1;
  const int pieces = MarkPiecesApart(k.seg, ring);
  if (pieces == 0)
    for (int i = 0; i < k.n; ++i)
      if (MarkAboveLetter(k.C(i)) && k.seg->dist[i] >= kTouchingMarkDistance) k.keep[i] = 0;
  return pieces;
}

// The letter under a mark (code page 1252), or 0.
char BaseLetter(uint16_t c) {
  static const char kBase[] = "AAAAAAACEEEEIIIIDNOOOOO OUUUUY  aaaaaaaceeeeiiiidnooooo ouuuuy y";
  if (c == 138 || c == 154) return c == 138 ? 'S' : 's';
  if (c == 142 || c == 158) return c == 142 ? 'Z' : 'z';
  if (c == 159) return 'Y';
  return c >= 192 && c <= 255 && kBase[c - 192] != ' ' ? kBase[c - 192] : 0;
}

bool Diaeresis(uint16_t c) {
  return c == 196 || c == 203 || c == 207 || c == 214 || c == 220 || c == 228 || c == 235 || c == 239 || c == 246 ||
         c == 252 || c == 255 || c == 159;
}

// A diaeresis is two pieces of ink, a grave, acute, circumflex or tilde one: a first reading whose
// mark does not have the pieces counted above gives way to the next candidate of the same letter
// whose mark has (a capital A's two dots read as a grave in a sloped face, a grave as a diaeresis).
// A single mark closed round a hole over an a is a ring, where a loaded language writes one (a sloped
// A with its ring read with a circumflex: "MÂL").
void MarkPiecesRule(CSegData* s, int pieces, bool ring, TGlobalData* g) {
  if ((pieces != 1 && pieces != 2) || s->count < 1) return;
  const uint16_t c0 = s->code[0];
  if (pieces == 1 && ring && (c0 == 194 || c0 == 226) &&
      (Loaded(g, 102) || Loaded(g, 107) || Loaded(g, 108) || Loaded(g, 109))) {
    const uint16_t ringed = c0 == 194 ? 197 : 229;
    for (int j = 0; j < s->count; ++j)
      if (s->code[j] == c0) s->code[j] = ringed;
    return;
  }
  if (s->count < 2) return;
  const char base = BaseLetter(c0);
  if (!base || !MarkAboveLetter(c0) || Diaeresis(c0) == (pieces == 2)) return;
  for (int i = 1; i < s->count; ++i) {
    const uint16_t c = s->code[i];
    if (BaseLetter(c) != base || !MarkAboveLetter(c) || Diaeresis(c) != (pieces == 2)) continue;
    for (int j = 0; j < s->count; ++j)
      if (s->code[j] == c0) s->code[j] = c;
    return;
  }
}

// Rules by the running line metrics of the text line. Returns true when the mark position rule
// is to follow (false: the segment is as tall as most of the word).
void LineMetricRules(Check& k, int w, int h, int hr) {
  CSegData* s = k.seg;
  TGlobalData* g = k.g;
  const int32_t* L = g->lineMetrics;
  const int L0 = L[0], L1 = L[1], L2 = L[2], L3 = L[3];
  if (L2 <= 0) return;
  const int ih = s->inkBottom - s->inkTop;
  const int T = s->inkTop + g->wordRect[1], B = s->inkBottom + g->wordRect[1];
  const int xh = L2 - L1 + 1, over = h - xh, capH = L2 - L0;
  const int c0 = k.C(0);
  int tall = 0, decisive = 1, nearCap = 1;
  if (over > xh / 8) {
    decisive = ((g->lineMetricState & 1) && ih - capH <= xh / 6) ? 1 : (over > xh / 5);
    bool compareDescender = true;
    if (Set(L0)) {
      const int dAsc = Abs(ih - capH);
      nearCap = capH - ih <= (L1 - L0) / 3;
      if (c0 == 't' && Set(L1) && over < (L1 - L0 + 2) / 2) {
        if (Abs(over) < dAsc) {
          tall = 0;
          decisive = 0;
          compareDescender = false;
        }
      } else {
        if (Abs(Abs(over) - dAsc) >= 2) decisive = 1;
        if (Abs(over) < dAsc) {
          tall = 0;
          compareDescender = false;
        }
      }
    } else {
      nearCap = 1;
    }
    if (compareDescender) {
      if (!Set(L3)) {
        tall = 1;
      } else {
        const int dDesc = Abs(ih - (L3 - L1));
        tall = c0 == 'i' ? 1 : Abs(over) >= dDesc;
        decisive = Abs(Abs(over) - dDesc) >= 2;
      }
    }
  }
  const int isShort = (Set(L1) && 4 * h < 3 * xh) || (Set(L0) && capH >= 3 * h);
  const bool lowQuote = Loaded(g, 104) || Loaded(g, 110);
  const bool umlautU = Loaded(g, 104) || Loaded(g, 105) || Loaded(g, 110) || Loaded(g, 111);
  for (int i = 0; i < k.n; ++i) {
    uint16_t c = s->code[i];
    if (c == 'g' || c == 'y' || c == '#' || c == '&' || c == ';' || c == '@') continue;
    const int ml = MarkOf(g, c);
    if (ml && isShort) {
      if (ml == 1 && T < L1) {
        if (c == ',') s->code[i] = '\'';
        else k.keep[i] = 0;
      } else if (ml == 2 && B >= L2) {
        if (c == '\'') s->code[i] = ',';
        else if (c == '"' && lowQuote) s->code[i] = 132;
        else k.keep[i] = 0;
      } else {
        if (c == ',' && T - L1 < L2 - B) s->code[i] = '\'';
        else if (c == '\'' && L2 - B < T - L1) s->code[i] = ',';
      }
      continue;
    }
    if (ml) {
      if (tall) k.keep[i] = 0;
      if (c != '*') {
        if (c == ',' || c == '\'') {
          const int lo = B < L2 ? B : L2, hi = T > L1 ? T : L1;
          if (3 * (L2 - L1) < 4 * (lo - hi)) k.keep[i] = 0;
        } else if (3 * (L2 - L1) < 4 * ih) {
          k.keep[i] = 0;
        }
      }
    } else if (isShort) {
      if (c == '=') {
        if (3 * w < 2 * hr) k.keep[i] = 0;
      } else if (c != '<' && c != '>') {
        k.keep[i] = 0;
      }
    }
    if (c == '~' && !isShort && (tall || 3 * (L2 - L1) < 4 * ih)) k.keep[i] = 0;
    if (decisive) {
      c = s->code[i];
      const int cc = c < 256 ? c : 0;
      if (g->bothWaysClass[cc] && !tall) k.keep[i] = 0;
      if (tall) {
        if (g->xHeightClass[cc] && !g->dottedClass[cc]) k.keep[i] = 0;
        else if (g->markLevel[cc]) k.keep[i] = 0;
        if (c == 'u' && nearCap && !umlautU) k.keep[i] = 0;
        if (c == 196 && Loaded(g, 104) && Set(L0) && 4 * capH < 5 * ih) k.keep[i] = 0;
      } else if (g->sectorClass[cc] & 5) {
        if (c == 't') {
          if (h <= xh) k.keep[i] = 0;
        } else if (c == 'i' || Special(c) || c == '<' || c == '>') {
        } else if (c >= 'A' && c <= 'Z' && !(g->sectorClass[cc] & 4) && (g->lineMetricState & 16)) {
        } else if (g->sizeOnlyCaseClass[cc]) {
          if (g->lowerTwin[cc]) s->code[i] = g->lowerTwin[cc];
        } else {
          k.keep[i] = 0;
        }
      }
    }
    c = s->code[i];
    if (c == 't' && h <= xh) k.keep[i] = 0;
    if (c == 'i' && over <= xh / 6) k.keep[i] = 0;
  }
  if (c0 == 'u' && k.n >= 2)
    for (int i = 1; i < k.n; ++i)
      if (s->code[i] == 252) s->code[i] = 'u';
  if (!tall) return;
  int il = k.Repr(0) == 'l' || k.Repr(0) == 'i';
  for (int i = 1; i < k.n && !il; ++i) {
    if (s->dist[i] > 2 * s->dist[0]) break;
    if (k.Repr(i) == 'l' || k.Repr(i) == 'i') il = 1;
  }
  const int foot = Abs(B - L2 + 1);
  const bool letterHeight =
      (Set(L0) && ((Set(L3) && 7 * (L3 - L0 + 1) >= 8 * h) || (Set(L1) && L2 - L1 >= 6 * foot) ||
                   5 * (L2 - L0 + 1) >= 6 * h)) ||
      (!Set(L0) && Set(L1) && L2 - L1 >= 6 * foot) || (Set(L3) && 5 * (L3 - L1 + 1) >= 6 * h) || 4 * h < 5 * xh;
  if (letterHeight) {
    if (il)
      for (int i = 0; i < k.n; ++i) {
        if (s->code[i] == 'j') s->code[i] = 'i';
        else if (s->code[i] < 256 && g->bothWaysClass[s->code[i]]) k.keep[i] = 0;
      }
    return;
  }
  for (int i = 0; i < k.n; ++i)
    if (k.Repr(i) == 'w') k.keep[i] = 0;
  if (L1 - T > xh / 5 && B - L2 > xh / 5)
    for (int i = 0; i < k.n; ++i) {
      const uint16_t c = s->code[i];
      const int cc = c < 256 ? c : 0;
      const bool stays = g->symbolClass[cc] || g->bothWaysClass[cc] || (c >= 192 && c <= 255) || c < 31 ||
                         c == 'J' || c == 'Q' || c == 'f' || c == 'g' || (c == 'p' && (s->attr[i] & 1));
      if (!stays) k.keep[i] = 0;
    }
}

// A period or comma high in the word is an apostrophe, an apostrophe low in it a comma.
void MarkPositionRule(Check& k, int h) {
  CSegData* s = k.seg;
  TGlobalData* g = k.g;
  const int Wi = g->wordInkBox[1] - g->wordInkBox[0];
  const int top = s->box.top + s->inkTop - g->wordInkBox[0];
  for (int i = 0; i < k.n; ++i) {
    const int ml = MarkOf(g, s->code[i]);
    if ((ml == 1 && top < h / 2) || (ml == 2 && top >= Wi / 2)) {
      if (s->code[i] == ',') s->code[i] = '\'';
      else if (s->code[i] == '\'') s->code[i] = ',';
    }
  }
}

// Dropped candidates of a kept look-alike come back under its code; the rest are compacted away.
int RestoreAndCompact(Check& k, int firstDigit) {
  CSegData* s = k.seg;
  TGlobalData* g = k.g;
  int adjust = 0;
  if (s->code[0] == 'l' && !k.keep[0] && (s->attr[0] & 1)) {
    int first = -1;
    for (int i = 1; i < k.n && first < 0; ++i)
      if (k.keep[i]) first = i;
    if (first >= 1 && (s->code[first] == 'z' || s->code[first] == 't')) adjust = s->dist[first] - s->dist[0];
  }
  for (int i = 0; i < k.n; ++i) {
    const int d = s->dist[i] + adjust;
    if (k.keep[i]) {
      s->dist[i] = (uint16_t)(d > 65535 ? 65535 : d);
      continue;
    }
    int j = -1;
    for (int t = 0; t < i && i > 0 && j < 0; ++t)
      if (k.keep[t] && k.Repr(t) == k.Repr(i) && CheckSimilar(s->code[i], s->code[t], g)) j = t;
    if (j >= 0) {
      k.keep[i] = 1;
      s->code[i] = s->code[j];
      s->dist[i] = (uint16_t)(d > 65535 ? 65535 : d);
    } else {
      s->code[i] = kRemoved;
    }
  }
  int m = 0;
  for (int i = 0; i < k.n; ++i) {
    if (s->code[i] == kRemoved) continue;
    s->code[m] = s->code[i];
    s->dist[m] = s->dist[i];
    s->attr[m] = s->attr[i];
    ++m;
  }
  for (int i = m; i < k.n; ++i) s->code[i] = 0;
  s->count = (int16_t)m;
  if (g->extraWordRules && m < 10) s->code[9] = (uint16_t)firstDigit;
  return m;
}

// The mark joined on top of a stem leans like an acute, not round like a dot.
bool AcuteOnStem(CSegData* s) {
  int rows = 0;
  const int tilt = MarkTilt(s, &rows);
  return rows > 1 && tilt <= -rows;
}

// The vowel with an acute for one with a diaeresis (code page 1252), or 0.
uint16_t AcuteOf(uint16_t c) {
  static const uint16_t kPairs[][2] = {{203, 201}, {207, 205}, {214, 211}, {220, 218},
                                       {235, 233}, {239, 237}, {246, 243}, {252, 250}};
  for (const auto& p : kPairs)
    if (p[0] == c) return p[1];
  return 0;
}

// The letter with a tilde for an a or o with a grave, acute or circumflex (code page 1252), or 0.
uint16_t TildeOf(uint16_t c) {
  switch (c) {
    case 192: case 193: case 194: return 195;  // À Á Â -> Ã
    case 224: case 225: case 226: return 227;  // à á â -> ã
    case 210: case 211: case 212: return 213;  // Ò Ó Ô -> Õ
    case 242: case 243: case 244: return 245;  // ò ó ô -> õ
    default: return 0;
  }
}

// Accent and serif rules of the loaded languages on the first candidate.
void LanguageRules(Check& k) {
  CSegData* s = k.seg;
  TGlobalData* g = k.g;
  const int m = s->count;
  if (m <= 0) return;
  const uint16_t c0 = s->code[0];
  auto every = [&](uint16_t from, uint16_t to) {
    for (int i = 0; i < m; ++i)
      if (s->code[i] == from) s->code[i] = to;
  };
  if ((c0 == '1' || c0 == 'I' || c0 == 'l') && !(s->attr[0] & 5)) {
    const int r = Decide_Syl_Il1(s);
    if (r == 1) s->code[0] = 'I';
    else if (r == 3) s->code[0] = '1';
  } else if (c0 == 229 && (Loaded(g, 102) || Loaded(g, 107)) && Is_syl_a2point(s)) {
    every(229, 228);
  } else if ((c0 == 204 || c0 == 205 || c0 == 236 || c0 == 237) &&
             (Loaded(g, 105) || Loaded(g, 106) || Loaded(g, 111)) && Is_syl_i(s)) {
    uint16_t plain = 'i';
    for (int i = 1; i < m; ++i)
      if (s->code[i] < 128) {
        plain = s->code[i];
        break;
      }
    for (int i = 0; i < m; ++i) {
      const uint16_t c = s->code[i];
      if (c == 204 || c == 205 || c == 236 || c == 237) s->code[i] = plain;
    }
  } else if (c0 == 'i' && s->markMerged && (Loaded(g, 105) || Loaded(g, 106) || Loaded(g, 111)) &&
             AcuteOnStem(s)) {
    // The templates of a sloped face take the joined stem and acute for a dotted i by a few points.
    for (int i = 1; i < m; ++i)
      if (s->code[i] == 237) {
        const uint16_t d = s->dist[0];
        s->code[i] = s->code[0];
        s->dist[0] = s->dist[i];
        s->dist[i] = d;
        s->code[0] = 237;
        break;
      }
  } else if (Loaded(g, 110) && !Loaded(g, 103) && s->markMerged && AcuteOnStem(s) && AcuteOf(c0)) {
    // Dutch sets its stressed vowels with an acute ("één", "vóór"), which its letters lack: the
    // nearest class holds a diaeresis, but a single leaning mark is none.
    s->code[0] = AcuteOf(c0);
  } else if (c0 == 224 && Loaded(g, 107) && Is_syl_a1round(s)) {
    every(224, 229);
  } else if (TildeOf(c0) && Loaded(g, 111) && Decide_Syl(s) == 5) {
    // A wavy mark over an a or an o is a tilde, however the templates put it (a capital A with a
    // tilde came out with an acute or a circumflex: "OPÇÁO").
    every(c0, TildeOf(c0));
  } else if ((c0 == 234 || c0 == 235) && Loaded(g, 103) && Decide_Syl(s) == 4) {
    every(234, 233);
    every(235, 233);
  }
}

// The look-alike entries a measure loosens for its call, restored on every way out.
struct LooseEntries {
  TGlobalData* g;
  uint8_t saved[5];
  static constexpr uint8_t kCodes[5] = {34, 'n', 'k', 'j', 'd'};
  explicit LooseEntries(TGlobalData* rec) : g(rec) {
    for (int i = 0; i < 5; ++i) saved[i] = g->representativeChar[kCodes[i]];
  }
  ~LooseEntries() {
    for (int i = 0; i < 5; ++i) g->representativeChar[kCodes[i]] = saved[i];
  }
};
constexpr uint8_t LooseEntries::kCodes[5];

// The ink of the segment is two bars one over the other, each inked across most of the segment and
// more than twice as wide as thick: an '=', as wide as two narrow letters, which is one character
// even in a word of '=' alone (a word as flat as the segment, where the width test takes it for many).
bool TwoBars(const CSegData* seg, int w) {
  const int rows = seg->box.bottom - seg->box.top + 1;
  int bars = 0, thickness = 0;
  bool inBar = false;
  for (int y = 0; y < rows; ++y) {
    int ink = 0;
    for (int x = 0; x < w; ++x) ink += seg->pixels[(size_t)y * w + x] != 0;
    if (ink > 0 && 4 * ink < 3 * w) return false;
    if (ink > 0) {
      if (!inBar) ++bars, thickness = 0;
      inBar = true;
      if (2 * ++thickness >= w) return false;
    } else {
      inBar = false;
    }
  }
  return bars == 2;
}

}  // namespace

bool CheckSimilar(unsigned short x, unsigned short y, TGlobalData* g) {
  const unsigned lo = x < y ? x : y, hi = x < y ? y : x;
  static const char kCaseTwins[] = "CKOPSUVWXZ";
  if (lo < 128 && strchr(kCaseTwins, (int)lo) && lo != 0 && hi == lo + 32) return true;
  if (lo == '0' && (hi == 'O' || hi == 'o')) return true;
  const bool wide = (lo >= 192 && lo <= 255) || (hi >= 192 && hi <= 255) || Special((int)lo) || Special((int)hi);
  return wide && g && lo < 256 && hi < 256 && g->representativeChar[lo] == g->representativeChar[hi];
}

int CheckCandi(CSegData* seg, int fullHeight, unsigned short* codes, unsigned short* dists, int& count, int lineCheck,
               TGlobalData* g) {
  if (!seg || !g || !seg->pixels) return -1;
  seg->count = 0;
  seg->code[0] = '~';
  seg->code[9] = 0;
  const int h = GetRealHeight(seg);
  const int w = seg->box.right - seg->box.left + 1;
  const int hr = fullHeight ? h : h - 1;
  const int D = g->wordBottom - g->wordTop;
  const int Wi = g->wordInkBox[1] - g->wordInkBox[0];
  const int ih = seg->inkBottom - seg->inkTop;
  if (D < 3 * h && seg->box.right - seg->box.left >= 2 * (seg->box.bottom - seg->box.top + 2) && D >= 8 &&
      !TwoBars(seg, w))
    return -1;
  if (w <= 0 || hr <= 0 || (int64_t)h * ((w + 7) / 8) > kConvertLimit) return -1;
  int ink = 0;
  uint8_t* bitmap = Convert(seg->pixels + (size_t)seg->inkTop * w, w, hr, 8, &ink, g->convertBuffer);
  if (!bitmap) return -1;
  struct Release {
    uint8_t* bitmap;
    bool own;
    ~Release() {
      if (own) free(bitmap);
    }
  } release{bitmap, g->convertBuffer == nullptr};

  const int16_t x = (int16_t)(seg->box.left + g->wordRect[0]);
  const int16_t y = (int16_t)(seg->box.top + seg->inkTop + g->wordRect[1]);
  int n = 0;
  if (lookup_hash(x, y, (int16_t)hr, (int16_t)w, seg->code, seg->dist, seg->attr, seg->feature, ink, &n, g) != 0) {
    n = Recognize(bitmap, w, hr, seg->code, seg->dist, seg->attr, seg->feature, g);
    add_hash(x, y, (int16_t)hr, (int16_t)w, seg->code, seg->dist, seg->attr, seg->feature, ink, n, g);
  }
  if (n > 10) n = 10;
  if (n <= 0) {
    count = n;
    seg->count = 0;
    return 0;
  }
  // A narrow upright stroke is an l, or an i when exactly one mark was merged into it.
  const uint16_t c0 = seg->code[0];
  if (!(c0 != 0 && c0 < 128 && strchr("!():;", (int)c0)) && w < 5 && hr > 3 * w) {
    if (!seg->markMerged && w != 4) seg->code[0] = 'l';
    if (seg->markMerged) {
      int marks = 0;
      const int limit = g->wordComponents ? g->wordComponents->nSize : 0;
      for (int i = 0; seg->markList && i < limit && (int16_t)seg->markList[i] >= 0; ++i) ++marks;
      if (marks == 1) {
        seg->code[0] = seg->code[1] = 'i';
        seg->count = 2;
        seg->dist[0] = 10;
        return 2;
      }
    }
  }
  int firstDigit = 0;
  for (int i = 0; i < n; ++i) {
    codes[i] = seg->code[i];
    dists[i] = seg->dist[i];
    if (!firstDigit && seg->code[i] >= '0' && seg->code[i] <= '9') firstDigit = seg->code[i];
  }
  count = n;
  Check k{seg, g, n, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
  ShapeRules(k, w, hr, D);
  bool ring = false;
  const int markPieces = MarkApartRule(k, hr, &ring);
  const uint16_t first = seg->code[0];
  const bool lineRules = first == 228 || first == 229 || first == 246 ||
                         (lineCheck && (seg->dist[0] >= 31 || k.Repr(0) == 'l' || g->symbolClass[first & 0xFF]));
  bool markPosition = true;
  if (lineRules) {
    LineMetricRules(k, w, h, hr);
    markPosition = !(ih > Wi / 2);
  } else if (ih > Wi / 2) {
    for (int i = 0; i < n; ++i)
      if (MarkOf(g, seg->code[i])) k.keep[i] = 0;
    markPosition = false;
  } else if (ih > Wi / 3) {
    k.Drop('.');
  }
  if (markPosition) MarkPositionRule(k, h);
  const int m = RestoreAndCompact(k, firstDigit);
  LanguageRules(k);
  MarkPiecesRule(seg, markPieces, ring, g);
  return m;
}

int CheckMeasure(CSegData* seg, TGlobalData* g, int lineCheck, int fullHeight) {
  if (!seg || !g) return ENG20_NOT_MEASURED;
  seg->measure = ENG20_NOT_MEASURED;
  if (seg->inkTop == -1) GetRealHeight(seg);
  unsigned short codes[10], dists[10];
  int raw = 0;
  const int r = CheckCandi(seg, fullHeight, codes, dists, raw, lineCheck, g);
  if (r <= 0 || seg->count == 0) return ENG20_NOT_MEASURED;
  const int n = seg->count;
  uint16_t* c = seg->code;
  uint16_t* d = seg->dist;
  if (g->thirdRoundMode) {
    seg->measure = (int16_t)(d[0] / 2);
    return seg->measure;
  }
  LooseEntries restore(g);
  uint8_t* repr = g->representativeChar;
  const int64_t d0 = d[0];
  int64_t measure = ENG20_NOT_MEASURED;
  if (n == 1) {
    measure = d[0];
  } else {
    int italic = 0;
    bool italicFirst = false;
    for (int i = 0; i < n; ++i)
      if (seg->attr[i] & 1) {
        ++italic;
        if (c[i] == c[0]) italicFirst = true;
      }
    if ((italic > n / 2 && italicFirst) || g->italicLine) {
      repr[34] = 'u';
      repr['n'] = 'u';
      repr['k'] = repr['h'];
      repr['j'] = 'i';
    }
    if (Special(c[0])) repr['d'] = repr[0];
    auto cls = [&](int i) { return c[i] < 256 ? repr[c[i]] : 0; };
    const int cls0 = cls(0);
    int64_t rival;
    if (cls(1) != cls0) {
      rival = d[1];
    } else if (n == 2) {
      measure = ((int64_t)d[0] + d[1]) / 4;
      rival = (int64_t)d[1] + 10;
    } else if (cls(2) != cls0) {
      rival = d[2];
    } else {
      int run = 3;
      while (run < n && cls(run) == cls0) ++run;
      if (run < (n < 6 ? n : 6)) {
        if (c[0] < 256 && g->markLevel[c[0]]) d[0] = (uint16_t)(d[0] / 2);
        rival = d[run];
      } else {
        if (c[0] != 'w' || d[0] < 300) d[0] = (uint16_t)(d[0] / 2);
        measure = ((int64_t)d[0] + d[1] + d[2]) / 12;
        rival = run < n ? (int64_t)d[run] : (int64_t)d[n - 1] + 10;
      }
    }
    // Certainty: a rival far behind the first candidate makes a small distance count for less.
    const int64_t t = rival < 50 ? 2500 : (rival <= 300 ? rival * rival : 90000);
    const int64_t certainty = 100 * d0 * d0 / t;
    if (certainty < measure) measure = certainty;
  }
  const int64_t dn = d[0];
  if (dn >= 101) {
    if (c[0] == 'm' && (n < 2 || c[1] != 'M')) measure += (dn - 100) / 2;
    if (dn <= 300 && dn >= 151) measure += (dn - 150) / 2;
    if (dn >= 301 && measure < 150) measure = 150;
  }
  if (c[0] < 256 && repr[c[0]] == 'l' && (seg->attr[0] & 1) && !Is_Italic_l(seg))
    seg->attr[0] = (int16_t)(seg->attr[0] & ~1);
  if (c[0] == 'n' && measure >= 41 && !(seg->attr[0] & 1) && !Is_n(seg)) measure = 200;
  seg->measure = (int16_t)(measure > 32767 ? 32767 : measure);
  return seg->measure;
}
