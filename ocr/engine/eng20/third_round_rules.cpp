// The cross-piece rules of the third round: before each dynamic programme a piece is compared with the
// pieces sharing its cut lines (a whole against its parts, a mark against the letter beside it).
#include <stdlib.h>
#include <string.h>

#include "letter_split.h"
#include "third_round_dynamic.h"

namespace {

// Carries one pass's context through the rules and owns nothing. Rules act in two ways: a piece's
// measure of -2 strikes out the piece being visited, while the value table raises or lowers its
// neighbours. Most rules take three pieces around one line: a left part L, a right part S and the
// whole W they make up.
struct Rules {
  _dynrecogrst* dyn;
  CSegData* block;
  ENG20Array* features;
  TGlobalData* g;
  int first, last;

  // An index outside the table gives null like an empty cell, so callers need one test for both.
  // IsNew has no such check and must be given valid lines.
  CSegData* At(int a, int b) const { return a >= 0 && b >= 0 && a < kDynLines && b < kDynLines ? dyn->piece[a][b] : nullptr; }
  bool IsNew(int a, int b) const { return dyn->count[a][b] == 1; }
  bool Ink(int k) const { return IsConnectedSegPoint(block, k) != 0; }
  CSplitLine* Line(int k) const { return GetSplitLine(block, k); }
};

bool Has(const CSegData* p) { return p && p->count > 0; }
bool Reads(const CSegData* p, uint16_t c) { return Has(p) && p->code[0] == c; }
bool Italic(const CSegData* p) { return Has(p) && (p->attr[0] & 1); }
int InkH(const CSegData* p) { return p->inkBottom - p->inkTop + 1; }
int Width(const CSegData* p) { return p->box.right - p->box.left + 1; }
// A measure of -1 counts as good too; only -2 and values above 100 are ruled out.
bool Good(const CSegData* p) { return Has(p) && p->measure <= 100 && p->measure != -2; }
bool IsMarkGroup(uint16_t c) { return c == '\'' || c == ',' || c == '.'; }

// The partner lies at the top of S: its ink top is near one of S's ink rows.
bool AtTop(const CSegData* partner, const CSegData* s) {
  // For a partner 40 high the bound is 4: with s on rows 5 to 10, a partner top at row 2 is near
  // enough (3 < 4), one at row 1 is not.
  const int t = partner->inkTop;
  int d = 0;
  if (t < s->inkTop) d = s->inkTop - t;
  else if (t > s->inkBottom) d = t - s->inkBottom;
  const int bound = RealHeight((CSegData*)partner) / 10 > 2 ? RealHeight((CSegData*)partner) / 10 : 2;
  return d < bound;
}

bool HasCandidate(const CSegData* p, uint16_t c) {
  // The search looks at no more than the first ten candidates.
  for (int q = 0; p && q < p->count && q < 10; ++q)
    if (p->code[q] == c) return true;
  return false;
}

// The -2 becomes kDynNone in the value table when the main loop finishes with this piece.
void Invalidate(CSegData* s) { s->measure = -2; }

int16_t ClampMeasure(int64_t v) { return (int16_t)(v > 32767 ? 32767 : v); }

// The product is formed in 64 bits and capped to fit the field: 20000 becomes 32767, not a
// negative number.
void DoubleMeasure(CSegData* s) { s->measure = ClampMeasure(2 * (int64_t)s->measure); }

// value = max(value, 2 x measure of by); an invalid cell stays invalid.
void Penalise(Rules& r, int a, int b, const CSegData* by) {
  // The value can only rise: with a measure of 40, a value of 30 becomes 80 and one of 90 stays.
  // The piece's own measure is untouched, so later rules in this pass still compare the original.
  int32_t& v = r.dyn->value[a][b];
  if (v == kDynNone || !by || by->measure == -2) return;
  if (v < 2 * by->measure) v = 2 * by->measure;
}

// Makes the whole just better than the better of its parts, provided it was no better already.
// Parts of 30 and 45 with a whole of 60 give the whole 29.
void PreferWhole(Rules& r, int a, int b, const CSegData* L, const CSegData* S) {
  CSegData* W = r.At(a, b);
  int32_t& v = r.dyn->value[a][b];
  if (!W || v == kDynNone) return;
  const int t = L->measure < S->measure ? L->measure : S->measure;
  // As t is the smaller measure, one struck-out part is enough to stop the rule.
  if (t == -2 || t > W->measure) return;
  const int want = t == -1 ? 0 : t - 1;
  if (want < v) v = want;
  // The measure follows the value, so rules that look at W later in the pass see the improved
  // figure.
  W->measure = ClampMeasure(v);
}

// Makes the whole just worse than the worse of its parts, unless it already is. Parts of 30 and 45
// with a whole of 40 give the whole a value of 46.
void PreferParts(Rules& r, int a, int b, const CSegData* L, const CSegData* S) {
  CSegData* W = r.At(a, b);
  int32_t& v = r.dyn->value[a][b];
  if (!W || v == kDynNone) return;
  const int t = L->measure > S->measure ? L->measure : S->measure;
  if (t == -2 || t < W->measure) return;
  if (v < t + 1) v = t + 1;
}

// Caps both value and measure. The measure has to come down as well, because the main loop raises
// a value to the piece's measure when it visits that cell, which would undo the cap for a cell
// still ahead.
void LowerTo(Rules& r, int a, int b, int bound) {
  CSegData* W = r.At(a, b);
  int32_t& v = r.dyn->value[a][b];
  if (!W || v == kDynNone) return;
  if (bound < v) v = bound;
  W->measure = ClampMeasure(v);
}

// The mark S before R is part of the wider piece V = S + R: both sloped and read alike, S above the
// middle of R's ink, and R's ink top not below S's or V a small letter.
bool SlopedWholeOf(const CSegData* S, const CSegData* R, const CSegData* V) {
  // The middle row is compared doubled to avoid rounding: with R's ink on rows 10 to 40, S must
  // end by row 24.
  return R->measure != -2 && Italic(R) && Italic(V) && R->code[0] == V->code[0] &&
         2 * S->inkBottom < R->inkTop + R->inkBottom &&
         (R->inkTop <= S->inkTop || (V->code[0] >= 'a' && V->code[0] <= 'z'));
}

// Rules of a mark-group piece, a period, comma or apostrophe, against its neighbours.
void MarkRules(Rules& r, CSegData* S, int i, int j, bool isNew) {
  // Looks for signs that the mark is really a shred of a letter. The cases depend on which side
  // was cut through ink: only the right, the left, or neither. Striking out the mark often goes
  // with penalising the letter it came from, so that the split as a whole loses to the uncut
  // piece.
  const uint16_t c = S->code[0];
  const int ih = InkH(S);
  if (!r.Ink(i) && r.Ink(j)) {
    const int cut = r.Line(j)->lowerY - r.Line(j)->upperY;
    // Once S is found to be a sliver of a wider sloped piece V, every later pair R, V that reads
    // alike is lowered too: the wider readings (the whole 'n' beside its left half 'r') keep no
    // higher value than the narrowest one.
    bool sliver = false;
    // Normally the walk ends once S is struck out; after a sliver it goes on, just to lower the
    // remaining wider pieces.
    for (int m = j + 1; m <= r.last && (S->measure != -2 || sliver); ++m) {
      CSegData* R = r.At(j, m);
      CSegData* V = r.At(i, m);
      if (sliver) {
        if (R && V && SlopedWholeOf(S, R, V)) LowerTo(r, i, m, R->measure - 1 > 0 ? R->measure - 1 : 0);
        continue;
      }
      if (Has(R) && isNew) {
        const bool rNew = r.IsNew(j, m);
        const int rh = InkH(R) - 1;
        const int bound = ih / 2 > 1 ? ih / 2 : 1;
        // A cut longer than half the mark's ink height means it was torn from R. A newly built R
        // at least ten times as high rules the mark out by itself: with a mark of 4 ink rows, from
        // 41 rows on.
        if ((cut > bound && (!rNew || rh < 10 * ih)) || (rNew && rh >= 10 * ih)) Invalidate(S);
      }
      if (!R || !V || S->measure == -2) continue;
      // A mark above an n that turns it into h, or above an o that turns it into b, is the top of
      // the letter's stem.
      if (((Reads(R, 'n') && Reads(V, 'h')) || (Reads(R, 'o') && Reads(V, 'b'))) && V->measure < 100 &&
          S->inkTop < R->inkTop)
        Invalidate(S);
      else if (Reads(R, 'J') && Reads(V, 'J') && V->measure < 100)
        Invalidate(S);
      else if (SlopedWholeOf(S, R, V)) {
        Invalidate(S);
        // The wider piece must end up below its right part: with R at 40, V gets at most 39, and
        // never less than 0.
        LowerTo(r, i, m, R->measure - 1 > 0 ? R->measure - 1 : 0);
        sliver = true;
      }
    }
  }
  if (r.Ink(i)) {
    for (int k = i - 1; k >= r.first && S->measure != -2; --k) {
      CSegData* L = r.At(k, i);
      CSegData* W = r.At(k, j);
      // At least one of the three pieces must be new in this pass; a trio of old pieces is passed
      // over.
      if (!(isNew || r.IsNew(k, i) || r.IsNew(k, j))) continue;
      if (Has(L)) {
        const int bound = ih / 2 > 1 ? ih / 2 : 1;
        if (InkH(L) - 1 >= 10 * ih || r.Line(i)->pathCount > bound) {
          Invalidate(S);
          break;
        }
      }
      if (!L) continue;
      // A mark low beside F, f or r may be the lower part of something cut apart. An r must also
      // reach beyond the mark's right edge.
      if (!r.Ink(j) && (Reads(L, 'F') || Reads(L, 'f') || (Reads(L, 'r') && L->box.right > S->box.right)) &&
          2 * S->inkTop > L->inkTop + L->inkBottom) {
        Invalidate(S);
        Penalise(r, k, i, L);
      }
      // An upright stroke with a mark that together read as L: the mark is the foot, so the stroke
      // alone is penalised.
      if (Reads(W, 'L') && (Reads(L, '1') || Reads(L, 'I') || Reads(L, 'L') || Reads(L, 'l'))) Penalise(r, k, i, L);
      if (!r.Ink(j) && Reads(L, 'r') && Reads(W, 'n')) {
        Invalidate(S);
        Penalise(r, k, i, L);
      }
      if (Italic(L) && Reads(L, 'b') && Italic(W) && Reads(W, 'k')) Penalise(r, k, i, L);
      if (c == '.' && (Reads(L, 't') || (Italic(L) && Italic(W))) && L->inkBottom >= S->inkBottom &&
          L->inkBottom >= r.Line(i)->lowerY) {
        Invalidate(S);
        Penalise(r, k, i, L);
      }
      if ((c == ',' || c == '.') && W && Italic(L) && Italic(W) &&
          (L->code[0] == W->code[0] || (Reads(L, 'v') && Reads(W, 'u'))) && S->box.left < L->box.right) {
        Invalidate(S);
        Penalise(r, k, i, L);
      }
      // If the letter reads the same with the comma attached, the comma is probably a piece of it.
      // A whole at 139 still qualifies beside a letter at 120, one at 140 does not.
      if (c == ',' && isNew && Has(W) && Has(L) && W->code[0] == L->code[0] &&
          (W->measure <= 99 || W->measure <= L->measure + 19))
        Invalidate(S);
    }
  } else if (c == ',' || c == '.') {
    // Neither side cut: a stroke of an 'a' split off below its bowl.
    for (int k = i - 1; k >= r.first && !r.Ink(j); --k) {
      // An a that reads as a both with and without the mark, and reaches lower than it, has lost
      // the mark from its own stroke.
      CSegData* L = r.At(k, i);
      CSegData* W = r.At(k, j);
      if (Reads(L, 'a') && Reads(W, 'a') && L->inkBottom > S->inkBottom) {
        Invalidate(S);
        Penalise(r, k, i, L);
        break;
      }
    }
  }
  if (isNew)
    for (int m = j + 1; m <= r.last; ++m) {
      CSegData* V = r.At(i, m);
      // A T less than three and a half times as high as the mark at its left edge is doubtful:
      // beside a mark of 10 rows, a T of 34 rows has its value doubled.
      if (Reads(V, 'T') && 2 * InkH(V) < 7 * ih) Penalise(r, i, m, V);
    }
}

// A dash may be a bar torn from a larger letter, so it is tested against the wholes it forms to
// the left and then to the right. Depending on the case the dash is struck out, or the part left
// of it is penalised with the whole's measure.
void DashRules(Rules& r, CSegData* S, int i, int j, bool isNew) {
  const int w = Width(S), h = RealHeight(S);
  // Cut through ink at both ends, a dash must be at least one and a half times as wide as high and
  // have half its width clear between the cuts. At height 6 a width of 8 fails (16 < 18) and 9
  // passes the first test.
  if (isNew && r.Ink(i) && r.Ink(j) &&
      (2 * w < 3 * h || r.Line(j)->rightPartLeft - r.Line(i)->leftPartRight < w / 2)) {
    Invalidate(S);
    return;
  }
  if (r.Ink(i))
    for (int k = i - 1; k >= r.first && S->measure != -2; --k) {
      CSegData* W = r.At(k, j);
      CSegData* L = r.At(k, i);
      // The bar lies at the top of a well-read whole, as in T, or is the crossbar of a t or f. An
      // E whose left part reads F has likewise lost its lowest bar.
      if (Good(W) && ((isNew && AtTop(W, S)) || Reads(W, 't') || Reads(W, 'f'))) Invalidate(S);
      else if (Reads(W, 'E') && Reads(L, 'F')) Invalidate(S);
      else if (isNew && L && Reads(W, '+') && Reads(L, '+') &&
               (4 * (L->box.right - S->box.left) > w || Width(L) >= 2 * w))
        Penalise(r, k, i, W);
      else if (isNew && L && Reads(W, 'L') && (Reads(L, '1') || Reads(L, 'I') || Reads(L, 'l')) &&
               ((r.Line(i)->flags & 8) || S->box.left < L->box.right ||
                r.Line(i)->lowerY - r.Line(i)->upperY + 1 < h))
        Penalise(r, k, i, W);
      else if (isNew && L && Italic(W) && Reads(W, 'k') && Italic(L) && Reads(L, 'b'))
        Penalise(r, k, i, W);
    }
  if (r.Ink(j) && S->measure != -2) {
    if (isNew && (r.Line(j)->flags & 0x400)) {
      Invalidate(S);
      return;
    }
    // The same top-bar and crossbar test for wholes that extend to the right of the dash.
    for (int m = j + 1; m <= r.last; ++m) {
      CSegData* V = r.At(i, m);
      if (Good(V) && ((isNew && AtTop(V, S)) || Reads(V, 't') || Reads(V, 'f'))) {
        Invalidate(S);
        return;
      }
    }
  }
}

// The first of S's ink rows with no ink between the cuts of lines i and j, or -1.
int FirstBlankRow(const Rules& r, const CSegData* S, int i, int j) {
  // The edges of the two lines bound the search, so ink of neighbouring pieces in the same row is
  // ignored. A row where the bounds cross has no columns to test and counts as blank.
  const CSegData* b = r.block;
  if (!b->pixels) return -1;
  CSplitLine* Li = r.Line(i);
  CSplitLine* Lj = r.Line(j);
  const int rows = b->box.bottom - b->box.top + 1, last = b->box.right - b->box.left;
  for (int y = S->inkTop < 0 ? 0 : S->inkTop; y <= S->inkBottom && y < rows; ++y) {
    const int from = Li ? (Li->rightEdge[y] > 0 ? Li->rightEdge[y] : 0) : 0;
    const int to = Lj ? (Lj->leftEdge[y] < last ? Lj->leftEdge[y] : last) : last;
    bool ink = false;
    for (int x = from; x <= to && x < b->width && !ink; ++x) ink = b->pixels[(size_t)y * b->width + x] != 0;
    if (!ink) return y;
  }
  return -1;
}

// A ':' or ';' whose gap between its dots is where a cut ran through ink is two shreds of one stroke.
bool GapOnInkCut(const Rules& r, const CSegData* S, int i, int j) {
  const int y = FirstBlankRow(r, S, i, j);
  if (y < 0) return false;
  const int lines[2] = {i, j};
  for (int k : lines) {
    if (!r.Ink(k)) continue;
    const CSplitLine* l = r.Line(k);
    // Both ends are excluded: a cut from row 10 to row 20 matches a gap on rows 11 to 19.
    if (l->upperY < y && y < l->lowerY) return true;
  }
  return false;
}

// Finds the first measured m whose two gaps both lie within W's columns. The pointer still belongs
// to the feature list, and null is a valid answer for WordRec3_IsSus_rn.
CFeature_m* FeatureCovering(Rules& r, const CSegData* W) {
  for (int k = 0; r.features && k < r.features->nSize; ++k) {
    CFeature_m* f = (CFeature_m*)r.features->pData[k];
    if (f && W->box.left <= f->hole[0].left && f->hole[1].right <= W->box.right) return f;
  }
  return nullptr;
}

// Chooses between a whole letter and its parts by what they read as. It runs for whatever is not a
// dash, underscore or equals sign, so surviving marks pass through it too.
void LetterRules(Rules& r, CSegData* S, int i, int j, bool isNew) {
  const uint16_t c = S->code[0];
  const uint8_t rep = r.g->representativeChar[c & 0xFF];
  const int mid2 = S->inkTop + S->inkBottom;  // twice S's middle ink row
  // If a t can be cut through ink so that one part reads like l, that part is only its stem and is
  // penalised.
  if (c == 't' && r.Ink(j)) {
    for (int m = i + 1; m < j; ++m) {
      if (!r.Ink(m)) continue;
      for (int side = 0; side < 2; ++side) {
        const int a = side ? m : i, b = side ? j : m;
        CSegData* p = r.At(a, b);
        if (Has(p) && p->measure != -2 && r.g->representativeChar[p->code[0] & 0xFF] == 'l') Penalise(r, a, b, p);
      }
    }
  }
  // A u whose right cut ends above its middle may be joined to something at the top. It is doubted
  // unless the next piece reads t, or is narrow and tall enough to be a letter by itself.
  if (c == 'u' && isNew && r.Ink(j) && 2 * r.Line(j)->lowerY < mid2) {
    bool change = true;
    for (int m = j + 1; m <= r.last; ++m) {
      CSegData* p = r.At(j, m);
      if (p) {
        if (Reads(p, 't')) change = false;
        if (!change || 2 * Width(p) > 3 * Width(S)) break;
        continue;
      }
      // A stretch with no piece in the table is cut out temporarily just to get its size. For a u
      // of 20 by 20, a neighbour up to 29 wide and at least 25 high speaks for keeping the u.
      CSegData* cut = SplitToChar(r.block, nullptr, j, m, r.g, 1);
      if (!cut) continue;
      const bool blocks = 2 * Width(cut) < 3 * Width(S) && 10 * RealHeight(cut) > 12 * RealHeight(S);
      DeleteCSegData(cut);
      if (blocks) {
        change = false;
        break;
      }
    }
    if (change && S->measure != -2) DoubleMeasure(S);
  }
  if (c == 'm') {
    for (int m = i + 1; m < j; ++m) {
      CSegData* a = r.At(i, m);
      CSegData* b = r.At(m, j);
      // An m that also splits into n and a part with a joined mark, in either order, is doubted,
      // since m alone leaves the mark unexplained. A cut through ink starting at or above the
      // middle does not count as such a split.
      const bool pair = (Reads(a, 'n') && b && b->markMerged) || (Reads(b, 'n') && a && a->markMerged);
      if (!pair) continue;
      if (r.Ink(m) && 2 * r.Line(m)->upperY <= mid2) continue;
      if (S->measure != -2) DoubleMeasure(S);
      break;
    }
  }
  if (c == 'i' && S->markMerged) {
    for (int k = i - 1; k >= r.first; --k) {
      CSegData* W = r.At(k, j);
      CSegData* L = r.At(k, i);
      if (!W) continue;
      if (!(isNew || r.IsNew(k, j) || r.IsNew(k, i))) continue;
      // An n or u that ends in a dotted i cannot explain the dot, so its value is doubled.
      if (S->measure < 101 && r.Ink(i) && (Reads(W, 'n') || Reads(W, 'u'))) Penalise(r, k, j, W);
      if (S->measure >= 100 || !L) continue;
      if (Reads(W, 'h')) PreferParts(r, k, j, L, S);
      else if (Reads(W, 0xFC) && Reads(L, 't') && L->measure <= 79 &&
               10 * (S->bodyTop - L->bodyTop) > RealHeight(S))
        PreferParts(r, k, j, L, S);
      else if (Reads(L, 'i') && r.Ink(i)) {
        const int a = 2 * W->measure, b = L->measure + S->measure;
        // Both sides of the choice must average below 100: twice the whole and the sum of the
        // parts are each tested against 200.
        if ((a > b ? a : b) < 200) PreferWhole(r, k, j, L, S);
      }
    }
  }
  if (c == 'n' && r.Ink(i)) {
    bool dotted = false;
    for (int m = i + 1; m < j; ++m)
      if (Reads(r.At(m, j), 'i') && r.At(m, j)->markMerged) dotted = true;
    for (int k = i - 1; k >= r.first && !dotted; --k) {
      CSegData* W = r.At(k, j);
      CSegData* L = r.At(k, i);
      if (!Reads(W, 'm') || !Reads(L, 'r')) continue;
      if (!(isNew || r.IsNew(k, j) || r.IsNew(k, i))) continue;
      const int a = 2 * W->measure, b = L->measure + S->measure;
      const int hi = a > b ? a : b, lo = a > b ? b : a;
      // Two poor readings are compared only if they are close: 240 against 210 passes (2520 >
      // 2400), 240 against 200 does not.
      if (!(hi < 200 || 12 * lo > 10 * hi)) continue;
      // Line i is where the m would be cut into r and n. The test of its gaps or edges then
      // decides which side gets the better value.
      if (WordRec3_IsSus_rn(W, r.block, i, FeatureCovering(r, W))) PreferParts(r, k, j, L, S);
      else PreferWhole(r, k, j, L, S);
    }
  }
  // An italic a cut through the hairlines between its bowl and its stem stays whole.
  if (r.Ink(i)) {
    for (int k = i - 1; k >= r.first; --k) {
      CSegData* W = r.At(k, j);
      CSegData* L = r.At(k, i);
      if (Has(W) && W->measure >= 0 && L && L->measure >= 0 && S->measure >= 0 && ReadAsItalicA(W, *L, *S))
        PreferWhole(r, k, j, L, S);
    }
  }
  if ((rep == 'l' || rep == 't') && r.Ink(i)) {
    for (int k = i - 1; k >= r.first; --k) {
      CSegData* W = r.At(k, j);
      CSegData* L = r.At(k, i);
      if (!W || !L) continue;
      const int a = 2 * W->measure, b = L->measure + S->measure;
      // A c followed by a straight stroke that together read d is kept whole if both readings are
      // fair and the left end is not itself an ink cut.
      if (Reads(W, 'd') && Reads(L, 'c') && (a > b ? a : b) < 200 && !r.Ink(k)) PreferWhole(r, k, j, L, S);
      // A sloped stroke or slash can be the right arm of a v whose left arm was read as a mark.
      // That mark must start within a sixth of the v's height from its top; the v is then set just
      // below the stroke's measure.
      if ((Italic(S) || c == '/') && S->measure != -2 && Has(W) &&
          r.g->representativeChar[W->code[0] & 0xFF] == 'v' && W->measure <= 99 && W->measure > S->measure &&
          Has(L) && r.g->markLevel[L->code[0] & 0xFF] && 6 * (L->inkTop - W->inkTop) < RealHeight(W))
        LowerTo(r, k, j, S->measure - 1 > 0 ? S->measure - 1 : 0);
    }
  }
  // The right stem of an 'H' whose left stem and bar were read as pieces of their own.
  if (rep == 'l' && r.Ink(i) && HasCandidate(S, 'I')) {
    for (int k = i - 1; k >= r.first; --k) {
      CSegData* W = r.At(k, j);
      if (!Reads(W, 'H') || W->measure < 0 || W->measure > 100 || !(isNew || r.IsNew(k, j))) continue;
      for (int m = k + 1; m < i; ++m) {
        CSegData* stem = r.At(k, m);
        if (!r.Ink(m) || !Has(stem) || stem->measure < 0 || r.g->representativeChar[stem->code[0] & 0xFF] != 'l' ||
            !HasCandidate(stem, 'I') || !Reads(r.At(m, i), '-'))
          continue;
        // Stem, bar and stem may each read better than the H they form, so the H gets half the
        // smaller of its own and the left stem's measure: 60 and 50 give 25.
        LowerTo(r, k, j, (W->measure < stem->measure ? W->measure : stem->measure) / 2);
        break;
      }
    }
  }
  if (c == 'J' && r.Ink(i)) {
    for (int k = i - 1; k >= r.first; --k) {
      CSegData* W = r.At(k, j);
      CSegData* L = r.At(k, i);
      if (!W || !L) continue;
      const int a = 2 * W->measure, b = L->measure + S->measure;
      // The three J cases are tails of wider letters: c + J for g, a straight stroke + J for U,
      // and a sloped J inside y.
      if (Reads(W, 'g') && Reads(L, 'c') && (a > b ? a : b) <= 199) PreferWhole(r, k, j, L, S);
      const int foot = RealHeight(W) > 1 ? RealHeight(W) : 1;
      if (Reads(W, 'U') && W->measure <= 99 && Has(L) && r.g->representativeChar[L->code[0] & 0xFF] == 'l' &&
          W->inkBottom - r.Line(i)->lowerY <= foot)
        PreferWhole(r, k, j, L, S);
      if (Italic(S) && Reads(W, 'y') && W->measure < 100 && W->measure >= S->measure)
        LowerTo(r, k, j, S->measure - 1 > 0 ? S->measure - 1 : 0);
    }
  }
}

void PieceRules(Rules& r, CSegData* S, int i, int j, bool isNew) {
  // A reference, so the change from grave accent to apostrophe alters the piece itself and sends
  // it through the mark rules below.
  uint16_t& c = S->code[0];
  if (c == '`') c = '\'';
  // A symbol with ink cuts on both sides is a fragment from inside a stroke. Dash, underscore and
  // slash are exempt, as they can touch their neighbours.
  if (r.g->symbolClass[c & 0xFF] && c != '-' && c != '_' && c != '/' && S->measure != -2 && r.Ink(i) && r.Ink(j)) {
    Invalidate(S);
    return;
  }
  if (IsMarkGroup(c)) MarkRules(r, S, i, j, isNew);
  if (S->measure == -2) return;
  if ((c == ':' || c == ';') && isNew && (r.Ink(i) || r.Ink(j)) && GapOnInkCut(r, S, i, j)) {
    Invalidate(S);
    return;
  }
  if (c == ':' && isNew) {
    const int base = r.g->lineMetrics[2], top = r.g->lineMetrics[0], mean = r.g->lineMetrics[1];
    // A colon taller than the space from top to base, or starting above the second metric, is
    // doubted. A second metric of 0 or -2 is taken as unset and skips that comparison.
    if (RealHeight(S) > base - top || (mean != 0 && mean != -2 && S->box.top < mean))
      DoubleMeasure(S);
  }
  if (c == '-' || c == '_') DashRules(r, S, i, j, isNew);
  else if (c == '=' && r.Ink(i)) {
    for (int k = i - 1; k >= r.first; --k) {
      CSegData* W = r.At(k, j);
      if (Good(W) && AtTop(W, S) && (Reads(W, 'F') || Reads(W, 'f'))) Invalidate(S);
    }
  } else {
    LetterRules(r, S, i, j, isNew);
  }
}

}  // namespace

// Runs the rules over all pieces between the two lines, then writes the resulting values back as
// measures. last is itself a line index and must be below kDynLines.
void PostProcDynamicRst(_dynrecogrst* dyn, int first, int last, CSegData* block, unsigned char*,
                        ENG20Array* features, TGlobalData* g) {
  if (!dyn || !block || !g || first >= last || last >= kDynLines) return;
  Rules r{dyn, block, features, g, first, last};
  // Going by start line means a whole W has been visited before its right part S, so changes S
  // makes to W's value are not overwritten by a later visit.
  for (int i = first; i < last; ++i)
    for (int j = i + 1; j <= last; ++j)
      for (int side = 0; side < 2; ++side) {
        // The second round takes the mirrored alternative. It gets the same i and j, so it is
        // compared with the main readings of its neighbours.
        const int a = side ? j : i, b = side ? i : j;
        CSegData* S = dyn->piece[a][b];
        if (!S) continue;
        if (S->count > 0) PieceRules(r, S, i, j, r.IsNew(a, b));
        int32_t& v = dyn->value[a][b];
        // A piece's own measure can raise its value but not lower it, so a penalty set earlier by
        // a neighbour survives.
        if (S->measure == -2) v = kDynNone;
        else if (v == kDynNone || v < S->measure) v = S->measure;
      }
  // The write-back waits until all rules have run, as they compare measures without the penalties.
  // It covers the main readings; the alternatives keep their own measures.
  for (int i = first; i < last; ++i)
    for (int j = i + 1; j <= last; ++j)
      if (dyn->piece[i][j]) dyn->piece[i][j]->measure = dyn->value[i][j] == kDynNone ? -2 : ClampMeasure(dyn->value[i][j]);
}
