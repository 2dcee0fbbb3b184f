// Half-width recognition: the four outer profiles of a 32 x 32 sample matched against the built-in
// templates, the best matches confirmed by shape tests on profiles and stroke counts, and size tests
// against the line's real height. Returns an ASCII code or 0.
#include <string.h>

#include "exnewcut.h"
#include "half_width_templates.h"

// Nibble distance: 0 when either side is 15 (any) or they differ by at most 2, 1 up to 5, else 2.
#define DW_ROW(a)                                                                                               \
  DW(a, 0), DW(a, 1), DW(a, 2), DW(a, 3), DW(a, 4), DW(a, 5), DW(a, 6), DW(a, 7), DW(a, 8), DW(a, 9), DW(a, 10), \
      DW(a, 11), DW(a, 12), DW(a, 13), DW(a, 14), DW(a, 15)
// A difference of 4, as in DW(3, 7), costs 1 and DW(0, 9) costs 2, while a 15 on either side costs
// nothing.
#define DW(a, b) ((a) == 15 || (b) == 15 ? 0 : ((a) > (b) ? (a) - (b) : (b) - (a)) <= 2 ? 0 : ((a) > (b) ? (a) - (b) : (b) - (a)) <= 5 ? 1 : 2)
const int32_t distw[256] = {DW_ROW(0),  DW_ROW(1),  DW_ROW(2),  DW_ROW(3), DW_ROW(4),  DW_ROW(5),
                            DW_ROW(6),  DW_ROW(7),  DW_ROW(8),  DW_ROW(9), DW_ROW(10), DW_ROW(11),
                            DW_ROW(12), DW_ROW(13), DW_ROW(14), DW_ROW(15)};
#undef DW
#undef DW_ROW

namespace {

const int kSide = 32;
const int kRejected = 100;
const int kNeverScored = 200;   // the templates of & and * are never matched
// Marks a repeated class in EOCR_rec_sort, so it must stay above every real score: 64 bytes of two
// nibbles at 2 each give at most 256.
const int kDuplicate = 9999;
const int kKept = 10;
const int kSecondOne = 62;      // the second template of 1

// A distance has to fit one nibble, and 15 is kept for "any", so 14 stands for 14 and more, blank
// rows included.
int Clip14(int v) { return v > 14 ? 14 : v; }

// Joins two scales: f describes the 32 x 32 sample, while w, h, top and rh are the sizes the
// caller passed in. Both feature functions must have filled f first. RR(r) and CR(r) count the
// rows and columns crossed by r ink stretches; HL, HR, HT and HB count those at blank distance v
// from one side.
struct Shape {
  const HalfWidthArea* f;
  int w, h, top, rh;
  bool vertical;
  int RR(int r) const { return r < 16 ? f->histRowStretches[r] : 0; }
  int CR(int r) const { return r < 16 ? f->histColStretches[r] : 0; }
  int HL(int v) const { return f->histLeft[v]; }
  int HR(int v) const { return f->histRight[v]; }
  int HT(int v) const { return f->histTop[v]; }
  int HB(int v) const { return f->histBottom[v]; }
  int HCI(int c) const { return f->histColInk[c]; }
  bool AnyCol(int a, int b, bool (*p)(const Shape&, int)) const {
    for (int x = a; x <= b; ++x)
      if (p(*this, x)) return true;
    return false;
  }
  // The comparison is strict, so RowsWithInkOver(29) counts rows with at least 30 of their 32
  // cells inked.
  int RowsWithInkOver(int n) const {
    int k = 0;
    for (int y = 0; y < kSide; ++y) k += f->rowInk[y] > n;
    return k;
  }
  // Both ends of the range are included and neither is checked, so a and b must lie within 0 to
  // 31.
  bool SomeRow(int a, int b, int what, int over) const {  // what: 0 ink, 1 left, 2 right
    for (int y = a; y <= b; ++y) {
      const int v = what == 0 ? f->rowInk[y] : what == 1 ? f->left[y] : f->right[y];
      if (v > over) return true;
    }
    return false;
  }
  bool SomeCol(int a, int b, int what, int over) const {  // what: 0 ink, 1 top, 2 bottom
    for (int x = a; x <= b; ++x) {
      const int v = what == 0 ? f->colInk[x] : what == 1 ? f->top[x] : f->bottom[x];
      if (v > over) return true;
    }
    return false;
  }
  bool SomeColEquals(int a, int b, bool top, int v) const {
    for (int x = a; x <= b; ++x)
      if ((top ? f->top[x] : f->bottom[x]) == v) return true;
    return false;
  }
  bool SomeColBelow(int a, int b, bool top, int v) const {
    for (int x = a; x <= b; ++x)
      if ((top ? f->top[x] : f->bottom[x]) < v) return true;
    return false;
  }
  bool FootTouches() const { return SomeColEquals(15, 18, false, 0) || HB(0) + HB(1) <= 1; }
};

// Shared by 3 and s: enough columns must cross three strokes, few may cross four, and a middle
// column must have ink in the last two rows. Only s also needs at least three rows that stop short
// of the right side.
bool STests(const Shape& s, bool isS) {
  if (s.SomeCol(0, 7, 0, 29) || s.SomeRow(18, 26, 2, 17)) return false;
  if (!(s.CR(2) + s.CR(3) >= 10 && s.CR(3) >= 6 && s.RR(3) <= 4 && s.RR(4) <= 2 && s.CR(4) <= 2)) return false;
  if (!s.SomeColBelow(14, 18, false, 2)) return false;
  return !isS || s.HR(0) < 30;
}

// The right-side test is the opening bracket's: the stem of a closing bracket is its right side in
// every row (the closing bracket has the mirror test on the left side of its own).
bool BracketTests(const Shape& s, bool opening) {
  return s.h < 7 * s.w && s.SomeRow(28, 31, 0, 29) && s.RR(3) + s.RR(4) <= 6 && s.RowsWithInkOver(29) < 29 &&
         s.HT(0) > 14 && (!opening || s.HR(0) + s.HR(1) < 17);
}

// Used for n and as a first filter for both square brackets: few rows or columns may cross three
// to five strokes, and one of the first ten rows needs ink in its first three cells.
bool NTests(const Shape& s) {
  bool leftNear = false;
  for (int y = 0; y <= 9; ++y) leftNear = leftNear || s.f->left[y] < 3;
  return s.CR(3) + s.CR(4) + s.CR(5) <= 4 && s.RR(3) + s.RR(4) + s.RR(5) <= 4 && leftNear &&
         s.RowsWithInkOver(29) < 29;
}

// Shape tests of one candidate; false rejects it. score may be lowered by the rules that do so.
bool ShapeTests(const Shape& s, char c, int tmpl, int* score) {
  const HalfWidthArea& f = *s.f;
  // Rules that look at candidates above the score limit.
  if (c == '`' && *score > 60 && s.RR(0) + s.RR(1) > 30 && *score < 90) *score = 59;
  // There is no upper bound here, so a colon among the candidates at 110 also drops to 50. A
  // lowered score falls under the limit below, so the character's own case still has to pass.
  if ((c == ':' || c == ';') && *score > 60 && s.CR(4) + s.CR(5) + s.CR(6) <= 1 && s.RR(0) >= 8 && s.CR(3) <= 1)
    *score = 50;
  if (c == '/' && *score > 60 && s.RR(0) + s.RR(1) > 30 && f.maxHistLeft < 18 && *score < 91) *score = 50;
  if (c == '9' && !(s.h >= (5 * s.w) / 4)) return false;
  if (c == 'k' || c == 'J' || c == 'f' || c == '\'') return false;
  if (c == 'r' && !s.vertical) return false;
  // Testing stops above 60 because HalfRecDecide refuses a best score of 61 or more anyway.
  if (*score > 60) return true;
  switch (c) {
    case '2': return s.HL(0) + s.HL(1) < 20;
    case '6':
      return s.CR(3) >= 3 && s.CR(4) + s.CR(5) <= 9 && s.FootTouches() && s.CR(4) + s.CR(5) <= 3 && s.CR(3) > 7 &&
             !s.SomeRow(21, 27, 2, 14);
    case 'e': return s.CR(3) >= 3 && s.CR(4) + s.CR(5) <= 9 && s.h <= (3 * s.w) / 2 && s.FootTouches();
    case '`': return s.top >= s.rh / 3;
    case '9':
      if (*score < 60) return s.SomeColEquals(13, 18, true, 0) && s.CR(4) <= 3 && s.CR(3) + s.CR(4) >= 4;
      return true;
    case '?': {
      if (!s.SomeColEquals(13, 18, true, 0)) return false;
      if (*score <= 59 && s.CR(4) > 3) return false;
      // A blank row has a left distance of kSide, so a gap in the first fifteen rows refuses the
      // question mark.
      for (int y = 0; y <= 14; ++y)
        if (f.left[y] >= kSide) return false;
      return s.RR(3) + s.RR(4) < 5;
    }
    case 'g':
      if (!s.SomeColEquals(13, 18, true, 0)) return false;
      if (*score <= 59 && s.CR(4) > 3) return false;
      return s.SomeColEquals(14, 18, false, 0) && s.RR(3) + s.RR(4) > 4 && s.CR(3) + s.CR(4) > 3 &&
             s.CR(5) + s.CR(6) == 0 && s.RR(3) <= 2 && !s.SomeCol(0, 9, 0, 29) && !s.SomeCol(25, 31, 0, 29);
    case '3': return s.CR(3) >= 5 && STests(s, false);
    case 's': return STests(s, true);
    case 'd': {
      int farRight = 0;
      for (int y = 5; y <= 28; ++y) farRight += f.right[y] > 14;
      return s.CR(4) + s.CR(5) <= 3 && s.CR(3) > 7 && farRight <= 2 && s.SomeCol(24, 31, 0, 29) &&
             s.RR(2) + s.RR(3) >= 8;
    }
    case 'z': return !s.SomeRow(10, 21, 0, 20) && s.HL(0) + s.HL(1) <= 17 && s.HCI(30) + s.HCI(31) + s.HCI(32) < 2;
    case 'o': case '0': case 'a': {
      // These bounds hold for all three round shapes. After them a needs only its height limit,
      // while o and 0 go through stricter tests; of those two only o is held to a height limit, so
      // a tall ring can be 0 but not o.
      if (!(s.CR(4) + s.CR(5) == 0 && s.RR(2) + s.RR(3) > 4 && s.CR(2) + s.CR(3) >= 7)) return false;
      if (c == 'a') return s.h < (3 * s.w) / 2;
      if (!(s.CR(3) <= 7 && s.RR(3) + s.RR(4) <= 5)) return false;
      int tb20 = 0;
      for (int x = 0; x < kSide; ++x) tb20 += f.top[x] >= 20;
      if (!(s.RR(1) < 18 && tb20 < 2)) return false;
      return c == '0' || s.h <= (3 * s.w) / 2;
    }
    case ':': return s.RR(2) + s.RR(3) < 10 && s.RR(0) >= 3;
    case 'i': {
      for (int y = 27; y <= 31; ++y)
        if (f.rowInk[y] > 27 || f.right[y] == 0) return true;
      return false;
    }
    case 'I': return !s.SomeRow(10, 21, 0, 26) && s.h < 5 * s.w;
    case '5':
      return s.CR(4) + s.CR(5) <= 2 && s.CR(2) + s.CR(3) >= 10 && s.CR(3) >= 6 && !s.SomeRow(21, 27, 2, 14) &&
             s.RR(0) <= 2;
    case 'b': return !s.SomeRow(21, 27, 2, 14) && s.RR(2) + s.RR(3) >= 3;
    case 'h': return s.HB(0) + s.HB(1) + s.HB(2) < 20;
    case 'n': return NTests(s);
    case '[': return NTests(s) && BracketTests(s, true);
    case ']': {
      if (!(NTests(s) && s.HT(0) >= 15 && BracketTests(s, false))) return false;
      return s.h > (3 * s.w) / 2 && s.SomeRow(28, 31, 0, 28) && s.RowsWithInkOver(29) <= 28 && s.HL(0) <= 17;
    }
    case 'p': {
      // Finds the lowest of rows 0 to 20 that touches the right side, the end of the bowl. It must
      // lie in rows 7 to 15; when no row touches, -1 fails the test.
      int last = -1;
      for (int y = 0; y <= 20; ++y)
        if (f.right[y] == 0) last = y;
      return last >= 7 && last <= 15 && s.w <= (4 * s.h) / 5 && s.RR(2) >= 3;
    }
    case '8':
      return s.CR(5) + s.CR(6) == 0 && s.RR(3) <= 2 && !s.SomeCol(0, 9, 0, 29) && !s.SomeCol(25, 31, 0, 29) &&
             !s.SomeRow(10, 21, 0, 29) && !s.SomeColEquals(0, 2, false, 0) &&
             [&] {
               for (int y = 28; y <= 31; ++y)
                 if (f.left[y] == 0) return false;
               return true;
             }() &&
             s.SomeColEquals(13, 18, true, 0) && s.FootTouches();
    case 'm':
      return s.RR(3) >= 10 && s.CR(3) + s.CR(4) + s.CR(5) <= 4 && s.HR(0) + s.HR(1) >= 17 && s.h < (3 * s.w) / 2 &&
             s.SomeCol(6, 25, 2, 9);
    case 'x': return s.HT(0) < 20;
    case 'y': return s.HT(0) + s.HT(1) + s.HT(2) + s.HT(3) < 28;
    case 'c': return s.h < 3 * s.w && s.CR(3) + s.CR(4) <= 10 && s.CR(2) >= 7 && s.RR(3) == 0;
    case '!': return s.RR(2) + s.RR(3) < 2;
    case 'q': return !s.SomeRow(5, 17, 1, 13) && !s.SomeCol(14, 18, 1, 13) && s.RR(3) + s.RR(4) <= 4 && s.HL(0) <= 17;
    case '7': return s.SomeRow(0, 10, 0, 27) && !s.SomeCol(17, 20, 0, 27) && s.RR(0) <= 2;
    case 'u':
      return !s.SomeRow(13, 18, 0, 20) && s.SomeColBelow(0, 13, true, 4) && s.SomeCol(13, 18, 1, 10) &&
             !s.SomeRow(10, 30, 1, 11);
    case '1': {
      if (!(s.RR(0) < 8 && s.RR(2) + s.RR(3) <= 7 && s.h >= 3 * s.w)) return false;
      // A blank distance over 18 in rows 2 to 10 refuses the 1. From row 8 on, ink in the first
      // two cells ends the check, so with left[8] = 1 a left[9] of 25 is not looked at.
      for (int y = 2; y <= 10; ++y) {
        if (y > 7 && f.left[y] < 2) break;
        if (f.left[y] > 18) return false;
      }
      return tmpl != kSecondOne || *score < 51;
    }
    case '4': {
      if (!(s.SomeRow(14, 27, 0, 29) && s.RR(2) + s.RR(3) >= 5)) return false;
      // Counts the rows with two or more stretches from row 8 down to the first nearly full row,
      // the crossbar, which is itself included. Without such a row the count runs to the foot.
      int crossed = 0;
      for (int y = 8; y < kSide; ++y) {
        crossed += f.rowStretches[y] >= 2;
        if (f.rowInk[y] > 29) break;
      }
      return crossed >= 3;
    }
    case '(': case ')': return s.RR(0) == 0 && s.CR(3) <= 5;
    case '<': return !s.vertical || (s.RR(0) <= 1 && s.CR(3) <= 5 && !s.SomeCol(16, 31, 0, 17));
    case 'j': return s.RR(0) >= 1;
    default: return true;
  }
}

}  // namespace

// Measures the blank distance from each side of the sample, one byte per cell and non-zero for
// ink. Rows fill entries 0 to 31 of high and low, columns 32 to 63; high takes the left or top
// distance and low the right or bottom, both in the upper nibble. Left 3 and right 20 give code
// 0x3E, so high is 0x30 and low 0xE0.
void WKFeatureGet(const unsigned char* sample, __pGlobal_var* work) {
  HalfWidthArea& f = work->half;
  // The histograms are counted up in place, so a reused work area would otherwise add the previous
  // sample's counts.
  memset(f.histLeft, 0, sizeof f.histLeft);
  memset(f.histRight, 0, sizeof f.histRight);
  memset(f.histTop, 0, sizeof f.histTop);
  memset(f.histBottom, 0, sizeof f.histBottom);
  for (int y = 0; y < kSide; ++y) {
    const unsigned char* row = sample + y * kSide;
    int l = 0;
    while (l < kSide && !row[l]) ++l;
    // This scan stops at 31, so a blank row has left 32 but right 31, the same right value as a
    // row inked only in cell 0. The bottom scan does likewise.
    int r = 0;
    while (r < kSide - 1 && !row[kSide - 1 - r]) ++r;
    f.left[y] = (int16_t)l;
    f.right[y] = (int16_t)r;
    ++f.histLeft[l];
    ++f.histRight[r];
    const int code = Clip14(l) << 4 | Clip14(r);
    f.high[y] = (uint8_t)(code & 0xF0);
    f.low[y] = (uint8_t)((code & 0x0F) << 4);
  }
  for (int x = 0; x < kSide; ++x) {
    int t = 0;
    while (t < kSide && !sample[t * kSide + x]) ++t;
    int b = 0;
    while (b < kSide - 1 && !sample[(kSide - 1 - b) * kSide + x]) ++b;
    f.top[x] = (int16_t)t;
    f.bottom[x] = (int16_t)b;
    ++f.histTop[t];
    ++f.histBottom[b];
    const int code = Clip14(t) << 4 | Clip14(b);
    f.high[kSide + x] = (uint8_t)(code & 0xF0);
    f.low[kSide + x] = (uint8_t)((code & 0x0F) << 4);
  }
  f.maxHistLeft = 0;
  for (int v = 0; v <= kSide; ++v)
    if (f.histLeft[v] > f.maxHistLeft) f.maxHistLeft = f.histLeft[v];
  // sumTop[v] becomes the number of columns whose first ink lies at row v or higher up; sumTop[32]
  // is 32, as blank columns count there.
  int running = 0;
  for (int v = 0; v <= kSide; ++v) {
    running += f.histTop[v];
    f.sumTop[v] = (int16_t)running;
  }
}

// A stretch is counted at its last inked cell, the one followed by paper or the edge, so cells 1 1
// 0 1 0 hold two. A line of 32 cells can hold 16 stretches; 15 and 16 share the last histogram
// entry.
void StrokeNumFeatureGet(const unsigned char* sample, __pGlobal_var* work) {
  HalfWidthArea& f = work->half;
  memset(f.histColInk, 0, sizeof f.histColInk);
  memset(f.histRowStretches, 0, sizeof f.histRowStretches);
  memset(f.histColStretches, 0, sizeof f.histColStretches);
  for (int y = 0; y < kSide; ++y) {
    int ink = 0, ends = 0;
    for (int x = 0; x < kSide; ++x) {
      const bool p = sample[y * kSide + x] != 0;
      ink += p;
      ends += p && (x == kSide - 1 || !sample[y * kSide + x + 1]);
    }
    f.rowInk[y] = (int16_t)ink;
    f.rowStretches[y] = (int16_t)ends;
    ++f.histRowStretches[ends > 15 ? 15 : ends];
  }
  for (int x = 0; x < kSide; ++x) {
    int ink = 0, ends = 0;
    for (int y = 0; y < kSide; ++y) {
      const bool p = sample[y * kSide + x] != 0;
      ink += p;
      ends += p && (y == kSide - 1 || !sample[(y + 1) * kSide + x]);
    }
    f.colInk[x] = (int16_t)ink;
    f.colStretches[x] = (int16_t)ends;
    ++f.histColInk[ink];
    ++f.histColStretches[ends > 15 ? 15 : ends];
  }
}

// Sorts in place with the lowest score first, keeps each class once and cuts the list to n.
// classes must end with -1; scores runs beside it without an end mark. Classes 7, 5, 7 with scores
// 30, 20, 10 become 7, 5 with 10, 20. Equal scores keep their order.
int EOCR_rec_sort(int* classes, int* scores, int n) {
  if (classes == NULL || scores == NULL || n < 0) return 0;
  int count = 0;
  while (classes[count] != -1) ++count;
  auto sort = [&] {
    for (int a = 1; a < count; ++a)
      for (int b = a; b > 0 && scores[b] < scores[b - 1]; --b) {
        const int c = classes[b], s = scores[b];
        classes[b] = classes[b - 1];
        scores[b] = scores[b - 1];
        classes[b - 1] = c;
        scores[b - 1] = s;
      }
  };
  sort();
  // After the first sort a class's earliest entry is its best, so the later ones are marked; the
  // second sort moves them behind the real scores, where the count below stops.
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b)
      if (classes[b] == classes[a] && scores[a] != kDuplicate) scores[b] = kDuplicate;
  sort();
  int kept = 0;
  while (kept < count && kept < n && scores[kept] != kDuplicate) ++kept;
  classes[kept] = -1;
  return kept;
}

void HalfTemplateScores(const uint8_t* templates, const HalfWidthArea* features, int* scores) {
  for (int t = 0; t < HALF_TEMPLATES; ++t) {
    int score = 0;
    if (t == 41 || t == 42) {
      score = kNeverScored;
    } else {
      // The upper nibble of a template byte meets the left or top distance, the lower one the
      // right or bottom. Template byte 0x3F against distances 7 and 14 adds 1 + 0.
      const uint8_t* tp = templates + t * 64;
      for (int k = 0; k < 64; ++k)
        score += distw[(tp[k] & 0xF0) | (features->high[k] >> 4)] + distw[((tp[k] & 0x0F) << 4) | (features->low[k] >> 4)];
    }
    scores[t] = score;
  }
}

// Decides in two rounds: the ten closest classes are taken, the shape tests reject some or improve
// their scores, and a second sort finds the winner. A result of 0 means no half-width reading.
int HalfRecDecide(const int* templateScores, const HalfWidthArea* features, int width, int height, int top, int bottom,
                  int realHeight, int mode) {
  if (templateScores == NULL || features == NULL) return 0;
  const HalfWidthArea& f = *features;
  int classes[HALF_TEMPLATES + 1], scores[HALF_TEMPLATES + 1], from[128];
  for (int c = 0; c < 128; ++c) from[c] = -1;
  for (int t = 0; t < HALF_TEMPLATES; ++t) {
    classes[t] = (unsigned char)half_str[t];
    scores[t] = templateScores[t];
    // The template a character's best score comes from (the first on ties).
    const int c = (unsigned char)half_str[t] & 0x7F;
    // This has to be settled before the sort reorders and drops entries; ShapeTests needs the
    // index to tell the two templates of 1 apart.
    if (from[c] < 0 || templateScores[t] < templateScores[from[c]]) from[c] = t;
  }
  classes[HALF_TEMPLATES] = -1;
  int n = EOCR_rec_sort(classes, scores, kKept);
  if (n <= 0) return 0;
  const bool vertical = mode == CN_MODE_VERTICAL;
  const char best = (char)classes[0];
  // The refusals before the shape tests look at the closest match alone and end the decision,
  // without trying the next candidate.
  if (vertical && (best == ':' || best == ';' || best == '?')) return 0;
  if (!vertical && (best == '[' || best == ']') && width < 6) return 0;
  if (scores[0] >= kRejected) return 0;
  Shape s = {&f, width, height, top, realHeight, vertical};
  for (int k = 0; k < n; ++k) {
    const char c = (char)classes[k];
    if (!ShapeTests(s, c, from[classes[k] & 0x7F], &scores[k])) scores[k] = kRejected;
  }
  n = EOCR_rec_sort(classes, scores, kKept);
  if (n <= 0 || scores[0] >= 61) return 0;
  char c = (char)classes[0];
  const int rh = realHeight;
  // The scaled sample no longer shows real size, so it is checked here. With rh = 30 an i may be
  // at most 20 high and a d must be at least 16. A refusal gives 0, not the runner-up.
  switch (c) {
    case 'i': if (height > (2 * rh) / 3) return 0; break;
    case ')': if (height < rh / 2) return 0; break;
    case 'o': if (width < height / 3) return 0; break;
    case 'd': if (!(height > rh / 2)) return 0; break;
    case 'n': if (!(bottom > (3 * rh) / 4)) return 0; break;
    case '3': if (height >= 4 * width || width < 10) return 0; break;
    case 'z': if (height > 4 * width) return 0; break;
    case '0': if (height < rh / 2) return 0; break;
    case ',': if (height > (2 * rh) / 3) return 0; break;
    case '[': if (height < rh / 2) return 0; break;
    // Scaling to 32 x 32 hides the size difference between a 9 and a comma, so a 9 under half the
    // line's height becomes a comma.
    case '9': if (height < rh / 2) c = ','; break;
    case 'p': case 'j': return 0;
    default: break;
  }
  // Checked again because the second sort may have brought another candidate to the front.
  if (vertical && (c == ':' || c == ';' || c == '`')) return 0;
  return (unsigned char)c;
}

// The sample must already be 32 x 32, while the sizes describe the character in its line. Both
// feature calls overwrite work->half and must come before scoring and deciding.
int Half_Rec(unsigned char* sample, int width, int height, int top, int bottom, int realHeight, int mode,
             __pGlobal_var* work) {
  if (sample == NULL || work == NULL) return 0;
  WKFeatureGet(sample, work);
  StrokeNumFeatureGet(sample, work);
  int scores[HALF_TEMPLATES];
  HalfTemplateScores(eeelib, &work->half, scores);
  return HalfRecDecide(scores, &work->half, width, height, top, bottom, realHeight, mode);
}
