// The measure of a trial piece of the letter splitting: dots, accents and diaeresis joined from the
// word's marks, tiny and flat pieces read as punctuation or dropped, and the tests on cut lines they use.
#include <stdlib.h>

#include "eng20_engine.h"
#include "splitseg.h"
#include "splitseg_common.h"
#include "word_recognition.h"

// A measuring function set in g replaces CheckMeasure entirely; without one, or with a null g,
// CheckMeasure does the work. JoinMarks and MeasureSeg both measure through here, so a piece is
// judged by the same function before and after a join.
int SplitMeasure(CSegData* piece, TGlobalData* g, int lineCheck, int fullHeight) {
  if (g && g->splitMeasure) return g->splitMeasure(piece, g, lineCheck, fullHeight);
  return CheckMeasure(piece, g, lineCheck, fullHeight);
}

// Answers 0 both for a cut through no ink (flag 0x40) and for an index that is no cut line, so the
// edges of the segment, such as L = -1, count as free sides. A result of 1 also proves that k is
// in range, which callers rely on before they read the line's rows.
int IsConnectedSegPoint(CSegData* seg, int k) {
  if (!seg || !seg->splitLines || k < 0 || k >= seg->splitLines->nSize) return 0;
  return (GetSplitLine(seg, k)->flags & 0x40) ? 0 : 1;
}

// Has no range check of its own: k must name a real cut line, which a preceding
// IsConnectedSegPoint test ensures in this file.
int GetSplitUpperY(CSegData* seg, int k) { return GetSplitLine(seg, k)->upperY; }

int GetSplitLowerY(CSegData* seg, int k) { return GetSplitLine(seg, k)->lowerY; }

int SplitLineCount(CSegData* seg) { return seg && seg->splitLines ? seg->splitLines->nSize : 0; }

// With no candidates code[0] may be left over from an earlier reading, so the count decides.
int BestCode(const OUT_PUT* r) { return r->count > 0 ? r->code[0] : 0; }

// Codes are 16 bits wide but the class table is used for 0 to 255 only; anything beyond gets class
// 0.
int ClassOf(TGlobalData* g, int code) { return code >= 0 && code < 256 ? g->representativeChar[code] : 0; }

int TakesMarkAbove(TGlobalData* g, int code) { return code >= 0 && code < 256 && g->dottedClass[code] ? 1 : 0; }

bool Italic(const OUT_PUT& r) { return (r.attr[0] & 1) != 0; }

void Refuse(OUT_PUT& r) { r.measure = ENG20_REFUSED; }

int InkHeight(const OUT_PUT& r) { return r.inkBottom - r.inkTop + 1; }

bool RealLine(CSegData* seg, int k) { return k >= 0 && k < SplitLineCount(seg); }

int IsPunct(TGlobalData* g, int code) { return code >= 0 && code < 256 && g->symbolClass[code] ? 1 : 0; }

int OneOf(int c, const char* set) {
  // The cast keeps characters above 127 positive, so they compare equal to codes. A c of 0 matches
  // nothing, because the loop stops at the terminator.
  for (; *set; ++set)
    if (c == (uint8_t)*set) return 1;
  return 0;
}

void SetPunctuation(OUT_PUT* r, int code) {
  r->code[0] = (uint16_t)code;
  r->dist[0] = 2;
  r->count = 1;
  r->measure = 1;
}

// The mark list changes owner here, so each copy must end in DropSaved, whether or not the reading
// was restored in between.
OUT_PUT SaveReading(CSegData* piece) {
  OUT_PUT saved;
  OUT_PUTInit(&saved);
  OUT_PUTAssign(&saved, *piece);
  return saved;
}

// Clearing the dot flag matters to the callers: after an undone join CombineDot skips its last
// check, and MeasureSeg goes on to Other_CombineDot as if nothing had been joined.
void RestoreReading(CSegData* piece, OUT_PUT& saved) {
  CSegDataAssign(piece, saved);
  piece->markMerged = 0;
}

void DropSaved(CSegData* piece, OUT_PUT& saved) {
  // The copy took the piece's mark list; the piece gets it back unless a join gave it a new one.
  if (!saved.markList) return;
  if (!piece->markList) piece->markList = saved.markList;
  else free(saved.markList);
  saved.markList = nullptr;
}

// The order counts: the flag is set and the piece measured again before SetTouchFlag, which looks
// at both the flag and the new code. The old reading is overwritten, so a caller that may want to
// undo the join saves it first.
int JoinMarks(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g, int lineCheck, int fullHeight) {
  const int joined = AddDot(piece, g, 1);
  if (joined <= 0) return 0;
  piece->markMerged = 1;
  SplitMeasure(piece, g, lineCheck, fullHeight);
  SetTouchFlag(seg, piece, L, R, g);
  return joined;
}

namespace {

// Looks up the component behind the first entry of the mark list; null when there is no list, no
// entry or an index outside the word's components.
ENG20BlockIndex* FirstJoined(CSegData* piece, TGlobalData* g) {
  if (!piece->markList || !g->wordComponents) return nullptr;
  const int index = piece->markList[0];
  if (index == 0xFFFF || index >= g->wordComponents->nSize) return nullptr;
  return (ENG20BlockIndex*)g->wordComponents->pData[index];
}

// After a join that added one component: 1 when the joined reading was undone, because one narrow dot
// does not make a diaeresis (and an u-umlaut read before the join stays as it was read).
int CheckDiaeresis(CSegData* piece, OUT_PUT& saved, TGlobalData* g) {
  static const uint8_t kDiaeresis[] = {196, 203, 207, 214, 220, 228, 235, 239, 246, 252, 255};
  const int c = BestCode(piece), b = BestCode(&saved);
  if (c == 252 && b == 252) {
    RestoreReading(piece, saved);
    return 1;
  }
  bool two = false;
  for (uint8_t d : kDiaeresis) two = two || c == d;
  // The join stands when the result is not a two-dot letter, or when the reading before it already
  // took a mark above.
  if (!two || TakesMarkAbove(g, b)) return 0;
  ENG20BlockIndex* dot = FirstJoined(piece, g);
  // Only a narrow component disproves the diaeresis. With a dot 4 pixels wide, a piece whose box
  // edges lie 12 or more apart is restored; a wider mark may hold both dots in one component and
  // is kept.
  if (!dot || piece->box.right - piece->box.left < 3 * (dot->box.right - dot->box.left + 1)) return 0;
  RestoreReading(piece, saved);
  return 1;
}

// The dot step of a flat or hyphen piece: joins the word's marks unless L cuts through ink; a joined
// '=' stands when its mark is about as wide as the piece, any other joined reading must measure better.
int FlatDots(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g, int w, int v) {
  // Saving takes the mark list out of the piece, so DropSaved below runs whether or not anything
  // was joined. The caller's result v passes through unchanged.
  OUT_PUT saved = SaveReading(piece);
  if (!IsConnectedSegPoint(seg, L) && JoinMarks(seg, piece, L, R, g, 1, 1) > 0) {
    ENG20BlockIndex* mark = FirstJoined(piece, g);
    const bool equals =
        BestCode(piece) == '=' && mark &&
        abs((mark->box.right - mark->box.left + 1) - (piece->box.right - piece->box.left)) < w / 4;
    if (!equals) CheckDotChar(piece, saved);
  }
  DropSaved(piece, saved);
  return v;
}

int InkTopRow(const CSegData* s) { return s->box.top + s->inkTop; }
int InkBottomRow(const CSegData* s) { return s->box.top + s->inkBottom; }

}  // namespace

// Sorts the piece from cheap tests to dear ones: small specks, flat strokes, strokes whose cut
// flags suggest a hyphen, and only then a full reading with its marks. A result of 4 stands for
// noise, for an 'l' sliced from larger ink, or for a piece without a measure.
int MeasureSeg(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, TGlobalData* g) {
  if (IsSmallDot(piece, g)) {
    const int r = HandleSmallSeg(seg, piece, L, R, g);
    SetTouchFlag(seg, piece, L, R, g);
    return r;
  }
  const int h = RealHeight(piece), w = piece->box.right - piece->box.left + 1, H = g->wordPixelsHeight;
  const int n = SplitLineCount(seg);
  const int cL = IsConnectedSegPoint(seg, L), cR = IsConnectedSegPoint(seg, R);
  // For a word 40 pixels high, a piece up to 10 high counts as flat; at height 8 it must be at
  // least 16 wide. A strip cut through ink on both sides is not taken here.
  if (h <= max(6, H / 4) && w >= 2 * h && !(cL && cR)) {
    SetPunctuation(piece, '-');
    SetTouchFlag(seg, piece, L, R, g);
    const int v = (cL || cR) ? 0 : (InkTopRow(piece) > H / 3 ? 1 : 0);
    return FlatDots(seg, piece, L, R, g, w, v);
  }
  if (w >= 2 * h && boxes) {
    // Edges yield no flags, so the tests below can ask about L and R without reading outside the
    // cut lines.
    auto flags = [&](int k) { return k >= 0 && k < n ? GetSplitLine(seg, k)->flags : 0u; };
    auto real = [&](int k) { return k >= 0 && k < n; };
    const bool rightOpen = R >= n || R < 0 || (flags(R) & 0x40) || (flags(R) & 0x10);
    const bool leftOpen = L < 0 || (real(L) && ((flags(L) & 0x40) || (flags(L) & 8)));
    bool hyphen = false;
    // boxes[L + 1] is the slice just right of cut L, and boxes[R] the one just left of cut R. If
    // that end slice is nearly as tall as the whole piece, the piece is flat all along: with rows
    // 10 to 16 in the slice, a piece up to 9 high passes.
    if (real(L) && (flags(L) & 8) && rightOpen && boxes[L + 1].bottom - boxes[L + 1].top + 3 >= h) hyphen = true;
    else if (leftOpen && real(R) && (flags(R) & 0x10) && boxes[R].bottom - boxes[R].top + 3 >= h) hyphen = true;
    if (hyphen) {
      SetPunctuation(piece, '-');
      SetTouchFlag(seg, piece, L, R, g);
      return FlatDots(seg, piece, L, R, g, w, 0);
    }
  }
  // Each step works on the reading the one before it left: touch bits, then a against o, then the
  // marks. The language-specific joins run only if CombineDot kept no mark, and the check of codes
  // 204 and 236 comes last because a join may produce them.
  SplitMeasure(piece, g, 1, 1);
  SetTouchFlag(seg, piece, L, R, g);
  Dist_a_o(seg, piece, R, g);
  CombineDot(seg, piece, L, R, g);
  if (!piece->markMerged) Other_CombineDot(seg, piece, L, R, g);
  Europe_CandiCheck(seg, piece, L, R);
  // An 'l' whose left cut runs through ink over nearly its full height is a slice of something
  // wider: at height 30, a cut spanning 27 rows or more.
  if (BestCode(piece) == 'l' && cL && GetSplitLowerY(seg, L) - GetSplitUpperY(seg, L) >= h - 3) return 4;
  if (piece->measure == ENG20_NOT_MEASURED) return 4;
  return 0;
}

// Decides by position in the segment: a speck near the top may be a quote or noise, one in the
// lower half a full stop, comma or colon, and a wide one a dash. Rows are counted within the word,
// so the line metrics need wordRect[1] added to the piece's rows.
int HandleSmallSeg(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g) {
  const int W = RealHeight(seg), t0 = InkTopRow(seg);
  const int cL = IsConnectedSegPoint(seg, L), cR = IsConnectedSegPoint(seg, R);
  if (InkTopRow(piece) < t0 + W / 3 && cL) {
    const int before = InkTopRow(piece);
    if (JoinMarks(seg, piece, L, R, g, 1, 1) > 0) {
      // The top row has not moved, so the mark was joined below the speck and the colon is
      // complete.
      if (BestCode(piece) == ':' && piece->measure < 40 && InkTopRow(piece) == before) return 1;
    } else {
      // Nothing to join: a speck cut off the top of a neighbour is noise unless it sits where an
      // ascender's or capital's mark would, between the top line and the x-height line.
      const int top = g->lineMetrics[0], mean = g->lineMetrics[1], lineRow = g->wordRect[1];
      if (top == -2 || mean == -2) return 4;
      if (piece->box.right - piece->box.left + 1 >= 2 * RealHeight(piece)) return 4;
      // With the top line at row 10 and the x-height line at 25, the ink must start within 7 rows
      // of the top line; the next test keeps it from reaching below the x-height line.
      if (abs(InkTopRow(piece) + lineRow - top) >= (mean - top + 1) / 2) return 4;
      if (mean < InkBottomRow(piece) + lineRow) return 4;
    }
  }
  // This replaces whatever reading a join above produced. Later steps depend on it: IsHyphen needs
  // the '-' and the quote rule needs the '.'.
  SetPunctuation(piece, piece->box.right - piece->box.left > RealHeight(piece) + 1 ? '-' : '.');
  if (piece->code[0] == '.' && Is_Comma(piece)) piece->code[0] = ',';
  if (IsHyphen(seg, piece, L, R)) return 1;
  if (IsMeanlessSeg(seg, piece, L, R)) return 4;
  const int middle = (InkTopRow(seg) + InkBottomRow(seg)) / 2;
  if (InkTopRow(piece) > middle) {
    JoinMarks(seg, piece, L, R, g, 1, 1);
    // With ink cut on either side, only a good colon that is free on its left gives 1. With both
    // sides free, everything but a quote does.
    if (cR || cL) {
      if (BestCode(piece) == ':' && piece->measure < 40) return cL ? 0 : 1;
      return 0;
    }
    return BestCode(piece) == '\'' ? 0 : 1;
  }
  if (InkTopRow(piece) == t0 && BestCode(piece) == '.') {
    // A dot level with the top of the segment becomes a quote only when no mark joins it; the full
    // stop stays as second candidate, one distance behind.
    if (JoinMarks(seg, piece, L, R, g, 1, 1) <= 0) {
      piece->code[0] = '\'';
      piece->code[1] = '.';
      piece->dist[1] = (uint16_t)(piece->dist[0] + 1);
      piece->count = 2;
    }
    return 0;
  }
  // Returning here keeps a wide mark in the middle third from becoming a quote in the next test.
  if (InkTopRow(piece) > t0 + W / 3 && InkTopRow(piece) < t0 + 2 * W / 3 &&
      piece->box.right - piece->box.left > RealHeight(piece) + 1) {
    piece->code[0] = '-';
    return 0;
  }
  if (InkBottomRow(piece) < middle) {
    if (BestCode(piece) == '.') {
      piece->code[1] = '.';
      piece->dist[1] = (uint16_t)(piece->dist[0] + 1);
      piece->count = 2;
    }
    piece->code[0] = '\'';
  }
  return 0;
}

// Tries to join marks to stems, to letters easily confused with a dotted one, and to poor
// readings, then keeps, favours or undoes the result. Halving a measure favours the joined
// reading. The returned copy is the reading before the join; its mark list has already been handed
// back or freed.
OUT_PUT CombineDot(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g) {
  const int c0 = BestCode(piece), k0 = ClassOf(g, c0), d0 = piece->count > 0 ? piece->dist[0] : 0;
  OUT_PUT saved = SaveReading(piece);
  const bool tryJoin = OneOf(k0, "!Jlvz") || c0 == 'L' || c0 == 't' || c0 == 'r' || OneOf(k0, ").[]") ||
                       c0 == 'c' || c0 == 'i' || c0 == 'j' || (c0 == 'd' && d0 > 40) || piece->measure >= 41 ||
                       d0 >= 101;
  const int joined = tryJoin ? JoinMarks(seg, piece, L, R, g, 1, 1) : 0;
  if (joined <= 0) {
    DropSaved(piece, saved);
    return saved;
  }
  const int sm = saved.measure;
  // From here on the piece may already be restored, so code and measure are read again below.
  if (c0 == 'r' && BestCode(piece) == 'r' && piece->measure > sm + 20) RestoreReading(piece, saved);
  const int c = BestCode(piece), m = piece->measure;
  bool skipIJ = false;
  if (k0 == 'v') {
    // A 'v' that turns into a 'y' at 60 ends at 30. Any other result must stay close to the old
    // one: from 5, a joined 16 is undone because it exceeds three times 5, though it is within 20.
    if (ClassOf(g, c) == 'y' && m < 70) piece->measure = (int16_t)(m / 2);
    else if (m > sm + 20 || m > 3 * sm) RestoreReading(piece, saved);
  } else if (m >= 41 && m <= 99) {
    if (c0 == 'd' && c == 'a') {
      piece->measure = (int16_t)(m / 2);
      skipIJ = true;
    } else if (c0 == 'L' && ClassOf(g, c) == 'i') {
      // The i/j rule below can halve the same reading again: an 'L' that becomes 'i' at 60 goes to
      // 30 here and to 15 there if its left side is free.
      piece->measure = (int16_t)(m / 2);
    } else if ((c0 == 'd' || c0 == 'L') && m > sm + 20) {
      RestoreReading(piece, saved);
    }
  }
  if (!skipIJ && (BestCode(piece) == 'i' || BestCode(piece) == 'j')) {
    // A dot over a stem that stands free on its left, or a stem far taller than the ink it was cut
    // through and than it is wide, makes a sure i or j.
    const int span = piece->inkBottom - piece->inkTop, across = piece->box.right - piece->box.left - 1;
    // The free-side test must come first, since the other branch reads cut line L, which does not
    // exist at the segment's edge. With a path count of 5 and a width of 4, the ink must span at
    // least 20 rows.
    const bool clean = !IsConnectedSegPoint(seg, L);
    if (clean || (span >= 4 * GetSplitLine(seg, L)->pathCount && span >= 4 * across))
      piece->measure = (int16_t)(piece->measure / 2);
  }
  if (c0 == 'c') {
    if (BestCode(piece) == 'e' && piece->measure <= 99) {
      piece->measure = (int16_t)(piece->measure / 2);
    } else if (piece->measure > sm + 20) {
      RestoreReading(piece, saved);
      DropSaved(piece, saved);
      return saved;
    }
  } else {
    const int b = BestCode(piece);
    // A join that turns the piece into one of the codes 20 to 25 is undone.
    if (b >= 20 && b <= 25 && piece->count >= 1) {
      RestoreReading(piece, saved);
      DropSaved(piece, saved);
      return saved;
    }
    // Only a single joined component is doubtful; two can be the two dots of a diaeresis.
    if (joined == 1 && CheckDiaeresis(piece, saved, g)) {
      DropSaved(piece, saved);
      return saved;
    }
  }
  if (piece->markMerged &&
      !(g->thirdRoundMode && piece->measure <= 100 && TakesMarkAbove(g, BestCode(piece))))
    CheckDotChar(piece, saved);
  DropSaved(piece, saved);
  return saved;
}

// Runs one join attempt for each loaded language whose letter classes fit the current reading, so
// a join made for one language can change what the next one tests. The count of the last
// successful join decides whether the diaeresis check applies.
OUT_PUT Other_CombineDot(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g) {
  struct LanguageMarks {
    int language;
    const char* classes;
  };
  static const LanguageMarks kMarks[] = {
      {102, "oA"},     {103, "oAEelu"}, {104, "Aou"}, {105, "AENelnou"}, {106, "eAEilou"},
      {107, "Aeo"},    {108, "Ao"},     {109, "AEeo"}, {110, "AEeoilu"}, {111, "AEeoilu"},
      {112, "aeou"},
  };
  OUT_PUT saved = SaveReading(piece);
  int last = 0;
  for (const LanguageMarks& lm : kMarks) {
    if (!g->languageLoaded[lm.language]) continue;
    const int c = BestCode(piece);
    if (!OneOf(ClassOf(g, c), lm.classes) && !(lm.language == 112 && c == 30)) continue;
    const int joined = JoinMarks(seg, piece, L, R, g, 1, 1);
    if (joined > 0) last = joined;
  }
  // If the diaeresis check has already restored the old reading, CheckDotChar is skipped, as there
  // is no join left to judge.
  if (piece->markMerged && (last != 1 || !CheckDiaeresis(piece, saved, g))) CheckDotChar(piece, saved);
  DropSaved(piece, saved);
  return saved;
}

// Turns codes 204 and 236 into a plain 'i' when the left cut meets ink only in the upper third,
// roughly, of the piece: at height 30 with the bottom at row 40, a cut that ends above row 20.
void Europe_CandiCheck(CSegData* seg, CSegData* piece, int L, int) {
  if (piece->code[0] != 204 && piece->code[0] != 236) return;
  if (!IsConnectedSegPoint(seg, L)) return;
  const int lowerY = seg->box.top + GetSplitLowerY(seg, L);
  if (lowerY < InkBottomRow(piece) - 2 * RealHeight(piece) / 3) piece->code[0] = 'i';
}

// In the third round, with both lines known, the piece must be under half the x-height as well as
// under a quarter of the word height; neither limit falls below 6. With lines at 20 and 49 and a
// word 40 high, the limits are 15 and 10.
int IsSmallDot(CSegData* piece, TGlobalData* g) {
  const int w = piece->box.right - piece->box.left, ih = piece->inkBottom - piece->inkTop;
  const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
  if (g->thirdRoundMode && mean != -2 && base != -2) {
    const int x = max(6, (base - mean + 1) / 2);
    if (w >= x || ih >= x) return 0;
  }
  const int y = max(6, (g->wordBottom - g->wordTop + 1) / 4);
  if (w >= y) return 0;
  return ih < y ? 1 : 0;
}

// Bits are only added, never cleared, so it can be called again after a join. A cut through no ink
// strictly between L and R means the piece holds separate parts; so does a joined mark on a code
// that takes none above.
void SetTouchFlag(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g) {
  int16_t bits = 0;
  if (IsConnectedSegPoint(seg, L)) bits |= ENG20_ATTR_TOUCH_LEFT;
  if (IsConnectedSegPoint(seg, R)) bits |= ENG20_ATTR_TOUCH_RIGHT;
  for (int k = min(L, R) + 1; k < max(L, R); ++k)
    if (!IsConnectedSegPoint(seg, k)) bits |= ENG20_ATTR_FOREIGN_PARTS;
  if (piece->markMerged && !TakesMarkAbove(g, piece->code[0])) bits |= ENG20_ATTR_FOREIGN_PARTS;
  piece->attr[0] = (int16_t)(piece->attr[0] | bits);
}

int IsHyphen(CSegData* seg, CSegData* piece, int L, int R) {
  return BestCode(piece) == '-' && !IsConnectedSegPoint(seg, L) && !IsConnectedSegPoint(seg, R) &&
                 InkTopRow(piece) > RealHeight(seg) / 3
             ? 1
             : 0;
}

// Noise must start in the top third of the segment and be less than about half its height. For ink
// rows 0 to 30, the piece has to start above row 10 and span at most 14.
int IsMeanlessSeg(CSegData* seg, CSegData* piece, int L, int R) {
  const int ph = piece->inkBottom - piece->inkTop, wh = seg->inkBottom - seg->inkTop;
  const int band = InkTopRow(seg) + wh / 3, w = piece->box.right - piece->box.left;
  if (wh < 2 * (ph + 1) || InkTopRow(piece) >= band) return 0;
  // A speck left of a cut is tested narrower than one right of it.
  if (IsConnectedSegPoint(seg, L) && w < 5 && ph < 5) return 1;
  if (IsConnectedSegPoint(seg, R) && w < 6 && ph < 6) return 1;
  return 0;
}

// Reorders the candidates to exactly o and a and drops the others; the measure stays as it was. At
// height 20, a cut spanning 11 rows keeps 'o' first without asking Is_a.
void Dist_a_o(CSegData* seg, CSegData* piece, int k, TGlobalData* g) {
  if (!g->aoDecision || ClassOf(g, BestCode(piece)) != 'o') return;
  // A cut through ink over more than half the piece's height keeps o first; otherwise the shape test
  // for a decides.
  const bool deepCut =
      IsConnectedSegPoint(seg, k) && GetSplitLowerY(seg, k) - GetSplitUpperY(seg, k) > RealHeight(piece) / 2;
  const bool oFirst = deepCut || !Is_a(piece);
  piece->code[0] = oFirst ? 'o' : 'a';
  piece->code[1] = oFirst ? 'a' : 'o';
  piece->count = 2;
}
