// The candidate pieces of the third round's dynamic programme: cutting and recognising the stretches
// between cut lines, the stop of the widening, the lines dropped under good pieces, and piece values.
#include <stdlib.h>
#include <string.h>

#include "letter_split.h"
#include "third_round_dynamic.h"
#include "word_recognition.h"

namespace {

// Both edges are inclusive, so left 10 and right 14 give 5.
int Width(const tagENG20RECT& r) { return r.right - r.left + 1; }

int InkHeight(const CSegData* p) { return p->inkBottom - p->inkTop + 1; }

// Only the first candidate's attribute counts here, while PieceValue takes a majority over all
// candidates.
int IsItalic(const CSegData* p) { return p->count > 0 && (p->attr[0] & 1) ? 1 : 0; }

// Codes 20 to 25 are left out on purpose of this range test; IfStopCombine handles them by
// themselves.
int IsSpecial(uint16_t code) { return code < 20 || (code >= 26 && code <= 30); }

int IsLetterOrDigit(uint16_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

// An index past the end falls back to the last distance, so with one candidate Dist(p, 2) equals
// Dist(p, 0).
int Dist(const CSegData* p, int k) {
  if (p->count <= 0) return 0;
  return p->dist[k < p->count ? k : p->count - 1];
}

// True when the two sides of the cut do not overlap horizontally, so a vertical line could
// separate them.
int Straight(const CSplitLine* line) { return line->rightPartLeft > line->leftPartRight; }

int Reads(const CSegData* p, uint16_t code) { return p && p->count > 0 && p->code[0] == code; }

// Keeps the piece's reading but not its pixels, which lie in the block's shared buffer.
void DetachPixels(CSegData* p) {
  // Nothing is freed here; a piece that owns its pixels keeps its pointer.
  if (p && !p->ownsPixels) p->pixels = nullptr;
}

// The value of one piece (or alternative) from its candidates: the measure eased by how far the
// rival readings lie, then weighed for marked letters and tall strokes.
int PieceValue(_dynrecogrst* dyn, CSegData* block, CSegData* p, int i, int j, bool alternative, TGlobalData* g) {
  // Alternatives are stored mirrored, with i greater than j, so the line span has to be put in
  // order first.
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  int italicVotes = 0;
  for (int k = 0; k < p->count; ++k)
    if (p->attr[k] & 1) ++italicVotes;
  const bool italic = 2 * italicVotes > p->count;
  const bool special = IsSpecial(p->code[0]);
  // These switches change g for the table lookups below and are undone in reverse order at the
  // end. A return added in between would leave g switched for the next piece.
  if (italic) Change2Italic_Sector(g);
  if (special) Change2Pinyin_Sector(g);

  const bool unmeasured = p->measure == ENG20_NOT_MEASURED;
  const int d0 = Dist(p, 0), d1 = Dist(p, 1), d2 = Dist(p, 2);
  // A piece nothing measured starts from half its first distance, the third round's own measure.
  int64_t m = unmeasured ? d0 / 2 : p->measure;
  const uint8_t rep0 = g->representativeChar[p->code[0] & 0xFF];
  int k = 1;
  // Candidates that share the first one's representative are no rivals. The loop skips them, so k
  // ends as the index of the first real rival, or as count when there is none; in italics an 'a'
  // also passes as a look-alike of 'u'.
  while (k < p->count) {
    const uint8_t rep = g->representativeChar[p->code[k] & 0xFF];
    if (rep != rep0 && !(italic && rep0 == 'u' && p->code[k] == 'a')) break;
    ++k;
  }
  // Without a rival, the last distance plus 10 stands in for the rival's distance.
  const int64_t r = k < p->count ? p->dist[k] : (int64_t)Dist(p, p->count - 1) + 10;
  // d0 may be a saturated distance, so the square is formed in 64 bits.
  const int64_t d0sq = (int64_t)d0 * d0 * 100;
  // The penalty grows as the rival comes closer. With d0 = 40, a rival at 100 gives 160000 / 10000
  // = 16, and one at 20 gives 160000 / 2500 = 64. The floor of 2500 also prevents a division by
  // zero, and from 301 on the divisor stays at 90000.
  const int64_t pen = r < 301 ? d0sq / (r * r > 2500 ? r * r : 2500) : d0sq / 90000;
  // Look-alikes among the leading candidates support the reading, so two or three of them give
  // half their average distance: 40 and 44 give 84 / 4 = 21.
  const int64_t q = k == 1 ? d0 : (k == 2 ? (d0 + d1) / 4 : (d0 + d1 + d2) / 6);
  // The easing can only lower m, and by no more than half. With m = 60, q = 21 and a penalty of
  // 16, t is 37, above the floor of 30, so m becomes 37.
  const int64_t t = q + pen > m / 2 ? q + pen : m / 2;
  if (t < m) m = t;
  // A poor first distance is charged again: 200 adds 25.
  if (d0 >= 151) m += (d0 - 150) / 2;
  // Stays true when no line lies between lo and hi.
  bool allInk = true;
  for (int s = lo + 1; s < hi; ++s)
    if (!IsConnectedSegPoint(block, s)) allInk = false;
  // For these readings a close rival is not held against the piece: q caps m without the penalty.
  if ((p->code[0] >= 0xC0 && p->code[0] <= 0xFF) || special || (italic && allInk)) m = m < q ? m : q;

  if (g->dottedClass[p->code[0] & 0xFF] && p->count > 0 && m < 201) {
    if (!alternative && hi - lo >= 2) {
      const int middle = (2 * p->inkTop + InkHeight(p) - 1) / 2;
      for (int s = lo + 1; s < hi && !p->markMerged; ++s) {
        CSegData* a = dyn->piece[lo][s];
        CSegData* b = dyn->piece[s][hi];
        if (!a || !b) continue;
        const bool apart = a->inkBottom < b->inkTop || b->inkBottom < a->inkTop;
        const int lower = a->inkBottom > b->inkBottom ? a->inkBottom : b->inkBottom;
        if (apart && lower < middle) p->markMerged = 1;
      }
    }
    // A merged mark supports a dotted reading, more strongly for a narrow shape: width 4 and
    // height 12 halve m, width 8 and height 12 leave three quarters.
    if (p->markMerged) m = 2 * Width(p->box) < InkHeight(p) ? m / 2 : 3 * m / 4;
  }

  const int top = g->lineMetrics[0], base = g->lineMetrics[2];
  // A lone stroke between neighbouring lines that fills at least nine tenths of the height from
  // top to base is favoured. The value -2 stands for a missing reference line, which rules the
  // test out.
  if (rep0 == 'l' && hi - lo == 1 && top != -2 && base != -2 && 10 * InkHeight(p) >= 9 * (base - top + 1)) {
    const int h = RealHeight(p);
    bool keep = false;
    // A stroke narrower than a quarter of its height is halved at once. A wider one keeps its
    // value if a bounding line cuts through ink over at least an eighth of the height, or if ink
    // reaches more than a quarter below that cut.
    if (4 * Width(p->box) >= h)
      for (int s = 0; s < 2 && !keep; ++s) {
        const int line = s ? hi : lo;
        if (!IsConnectedSegPoint(block, line)) continue;
        CSplitLine* L = GetSplitLine(block, line);
        if (L->lowerY - L->upperY >= (h + 7) / 8 || p->inkBottom - L->lowerY > (h + 7) / 4) keep = true;
      }
    if (!keep) m /= 2;
  }
  // Makes up for the halved start of an unmeasured piece.
  if (unmeasured) m *= 2;
  // The caller stores the result in a 16-bit measure, so a larger value would wrap.
  if (m > 32767) m = 32767;
  if (special) Change2NoPinyin_Sector(g);
  if (italic) Change2NoItalic_Sector(g);
  return (int)m;
}

}  // namespace

// Values the pieces that start at line i, together with their mirrored alternatives, and flags the
// lines where a good piece ends. WordRec3_CanidateRec starts a later row only at a flagged line,
// so this must run before it moves on.
void ComputeDistCoeffi(_dynrecogrst* dyn, CSegData* block, int i, int last, int limit, TGlobalData* g) {
  if (!dyn || !block || !g) return;
  for (int j = i + 1; j <= last && j < kDynLines; ++j)
    for (int side = 0; side < 2; ++side) {
      const int a = side ? j : i, b = side ? i : j;
      CSegData* p = dyn->piece[a][b];
      if (!p) continue;
      if (p->measure == -2) {
        dyn->value[a][b] = kDynNone;
        continue;
      }
      // A piece without candidates becomes '~' at 1000, so it keeps a value but is very costly. It
      // skips the flagging below and opens no new row.
      if (p->count <= 0) {
        p->count = 1;
        p->code[0] = '~';
        p->dist[0] = 1000;
        p->measure = 1000;
        dyn->value[a][b] = 1000;
        continue;
      }
      // A piece valued earlier already carries its final measure; running PieceValue on it again
      // would apply the adjustments twice.
      if (dyn->value[a][b] != kDynNone) {
        dyn->value[a][b] = p->measure;
        continue;
      }
      const int m = PieceValue(dyn, block, p, a, b, side == 1, g);
      p->measure = (int16_t)m;
      dyn->value[a][b] = m;
      // Readings with a mark level get twice the room: with a limit of 100, a value of 180 still
      // flags the line for them but not for others.
      const int bound = g->markLevel[p->code[0] & 0xFF] ? 2 * limit : limit;
      if (m <= bound && j < block->splitLines->nSize) GetSplitLine(block, j)->flags |= kLineGoodEnd;
    }
}

// Returns 1 when the piece ending at prevEnd is convincing enough that widening to the new piece
// should end. Both must already be measured, since their measures are compared.
int IfStopCombine(CSegData* block, CSegData* prev, int prevEnd, CSegData* piece, int w, int limit, TGlobalData* g) {
  if (!prev || !piece || !g) return 0;
  const bool good = prev->measure < limit;
  if (prev->count > 0 && g->dottedClass[prev->code[0] & 0xFF] && prev->markMerged && !IsItalic(prev) &&
      !piece->markMerged && prev->measure < piece->measure) {
    // The dotted piece is kept when the new one reaches further right than the old one is high, or
    // whenever a single seed dictionary is in use.
    const int edges = abs(prev->box.right - piece->box.right);
    if (g->seedDictCount == 1 || InkHeight(prev) < edges) return 1;
  }
  // Past this point prev must be below the limit and the wider piece above twice the limit;
  // anything less clear lets the widening go on.
  if (!good || piece->measure <= 2 * limit) return 0;
  const int width = prev->box.right - prev->box.left;
  // A full-width letter that ends at a clean gap stops the widening, unless its shape may be the
  // start of a wider one, as 'v' is of 'w'.
  if (prev->count > 0 && IsLetterOrDigit(prev->code[0]) && width >= w && !IsConnectedSegPoint(block, prevEnd))
    return strchr("1CIJLNTVcfilnrtuvz", (char)prev->code[0]) ? 0 : 1;
  return prev->count > 0 && width >= 2 * w && prev->code[0] >= 20 && prev->code[0] <= 25 ? 1 : 0;
}

// Flags the inner lines that a good piece from line i makes needless. Pieces already in the table
// stay, but WordRec3_CanidateRec no longer starts or ends new ones at a dropped line.
void CheckInvaild(_dynrecogrst* dyn, int i, int j, CSegData* block, tagENG20RECT*, int limit, TGlobalData* g) {
  if (!dyn || !block || !g) return;
  for (int e = j; e > i; --e) {
    CSegData* whole = dyn->piece[i][e];
    // The -2 test is needed because that marker would otherwise pass as a very good measure.
    if (!whole || whole->measure == -2 || whole->measure >= limit) continue;
    CSplitLine* Le = GetSplitLine(block, e);
    for (int m = e - 1; m > i; --m) {
      CSplitLine* Lm = GetSplitLine(block, m);
      if (Lm->flags & kLineDropped) continue;
      CSegData* part = dyn->piece[i][m];
      // Of two lines that end almost at the same column, the one with less overlap between its
      // sides wins. With overlaps of 1 at e and 4 at m, m is dropped, provided it has at least
      // half as many paths as e.
      bool drop = !IsItalic(whole) && Le->leftPartRight - Lm->leftPartRight < 2 &&
                  Le->leftPartRight - Le->rightPartLeft < Lm->leftPartRight - Lm->rightPartLeft &&
                  2 * Lm->pathCount >= Le->pathCount;
      drop = drop || (Reads(part, 'j') && Reads(whole, 'i'));
      drop = drop || (Reads(whole, 'f') && (!Straight(Lm) || Reads(part, 'f')));
      drop = drop || (Reads(whole, 't') && !Straight(Lm) && !IsItalic(whole));
      const bool wLike = whole->count > 0 && g->representativeChar[whole->code[0] & 0xFF] == 'w';
      const bool vLike = part && part->count > 0 && g->representativeChar[part->code[0] & 0xFF] == 'v';
      // A 'v' inside a 'w' gives up its line when the cut's upper end lies high in the ink: at
      // height 20, a cut starting 6 above the ink bottom exceeds 5 and is dropped.
      if (!drop && wLike && vLike && IsConnectedSegPoint(block, m))
        drop = part->inkBottom - GetSplitUpperY(block, m) > InkHeight(part) / 4;
      if (drop) Lm->flags |= kLineDropped;
    }
  }
}

namespace {

// The sliver between the previous end line and line j adds nothing when it is empty, a speck, or no
// taller than the cuts that bound it.
bool SliverAddsNothing(CSegData* block, unsigned char* pixels, int from, int to, TGlobalData* g) {
  CSplitLine* a = GetSplitLine(block, from);
  CSplitLine* b = GetSplitLine(block, to);
  const int ca = a->lowerY - a->upperY, cb = b->lowerY - b->upperY;
  const int shorter = ca < cb ? ca : cb, longer = ca < cb ? cb : ca;
  // The cuts count as similar when the longer is under 1.2 times the shorter: 10 and 11 pass, 10
  // and 12 do not.
  const bool close = 10 * longer < 12 * shorter;
  CSegData* sliver = SplitToChar(block, pixels, from, to, g, 1);
  bool nothing;
  if (!sliver) nothing = close;
  else nothing = IsSmallDot(sliver, g) || (10 * InkHeight(sliver) < 12 * shorter && close);
  DeleteCSegData(sliver);
  return nothing;
}

// A piece must be narrower than twice its height unless it is low, at most half the block height.
// With H = 40, a piece 50 wide and 24 high fails. The other two tests bound the width of
// capital-high and x-high pieces, and each is skipped when its reference height is -2.
bool WithinShapeLimits(CSegData* p, int H, int capH, int xh) {
  const int h = InkHeight(p), b = Width(p->box);
  if (!(b < 2 * h || 2 * h <= H)) return false;
  if (!(capH == -2 || 6 * h <= 5 * capH || 2 * b < 3 * capH)) return false;
  if (xh != -2 && 4 * h < 5 * xh && xh < 2 * h && b >= 2 * xh) return false;
  return true;
}

// Touching in a single column counts as covered, so one stretch does not get a second 'm' feature.
bool CoveredByFeature(ENG20Array* features, CSegData* p) {
  for (int k = 0; features && k < features->nSize; ++k) {
    CFeature_m* f = (CFeature_m*)features->pData[k];
    if (f && f->box.left <= p->box.right && p->box.left <= f->box.right) return true;
  }
  return false;
}

// The mirrored alternative of a piece with the mark flag; null when it cannot be had.
CSegData* MakeAlternative(CSegData* block, CSegData* piece, CSegData* reading, unsigned char* pixels, int i, int j,
                          TGlobalData* g) {
  CSegData* alt = SplitToChar(block, pixels, i, j, g, 1);
  if (!alt) return nullptr;
  const int H = block->box.bottom - block->box.top + 1;
  const int small = RealHeight(piece) < Width(piece->box) ? RealHeight(piece) : Width(piece->box);
  // With no reading and clean gaps on both sides, a small piece is measured by itself; in the
  // other cases the reading saved by the measuring step is taken over.
  if (reading->count <= 0 && !IsConnectedSegPoint(block, i) && !IsConnectedSegPoint(block, j)) {
    if (2 * small < H) CheckMeasure(alt, g, 1, 1);
  } else {
    CSegDataAssign(alt, *reading);
  }
  DetachPixels(alt);
  return alt;
}

}  // namespace

void WordRec3_CanidateRec(_dynrecogrst* dyn, ENG20Array* features, CSegData* block, int limit, int capH, int xh,
                          int w, tagENG20RECT* boxes, unsigned char* pixels, TGlobalData* g) {
  if (!dyn || !block || !block->splitLines || !g) return;
  // Keeps every line index below kDynLines, the size the table loops rely on.
  const int n = block->splitLines->nSize < kDynLines ? block->splitLines->nSize : kDynLines - 1;
  const int H = block->box.bottom - block->box.top + 1;
  for (int i = 0; i + 1 < n; ++i) {
    if (i > 0) {
      const uint32_t f = GetSplitLine(block, i)->flags;
      if (!(f & kLineGoodEnd) || (f & kLineDropped)) continue;
    }
    CSegData* prev = nullptr;
    int prevEnd = i, lastJ = i;
    for (int j = i + 1; j < n; ++j) {
      CSplitLine* Lj = GetSplitLine(block, j);
      const bool endsBefore = (Lj->flags & 0x2000) != 0;
      lastJ = j;
      if (Lj->flags & kLineDropped) continue;
      // A slot already filled is not recognised again, but it still serves as the previous piece
      // for the next widening.
      if (dyn->piece[i][j]) {
        prev = dyn->piece[i][j];
        prevEnd = j;
        if (endsBefore) {
          dyn->lineFlags[j] |= kLineEndBefore;
          break;
        }
        continue;
      }
      // When both sides of the new end line lie within an eighth of the previous width and the
      // sliver between adds nothing, the earlier result is copied instead of recognised again. For
      // a width of 24 that allows 3 columns. prev and prevEnd stay as they were, so small shifts
      // cannot add up over several lines.
      if (prev && prev->measure <= 50 && prev->measure >= -1) {
        CSplitLine* Lp = GetSplitLine(block, prevEnd);
        const int eighth = Width(prev->box) / 8;
        if (abs(Lj->rightPartLeft - Lp->rightPartLeft) <= eighth &&
            abs(Lj->leftPartRight - Lp->leftPartRight) <= eighth &&
            SliverAddsNothing(block, pixels, prevEnd, j, g)) {
          CSegData* copy = NewCSegData();
          if (copy) {
            Copy_SegData(copy, *prev, g);
            dyn->piece[i][j] = copy;
            dyn->count[i][j] = 1;
            CSegData* prevAlt = dyn->piece[prevEnd][i];
            // The mirrored alternative has to follow its piece, from [prevEnd][i] to [j][i].
            if (prevAlt && (dyn->piece[j][i] = NewCSegData()) != nullptr) {
              Copy_SegData(dyn->piece[j][i], *prevAlt, g);
              dyn->count[j][i] = 1;
            }
          }
          if (endsBefore) {
            dyn->lineFlags[j] |= kLineEndBefore;
            break;
          }
          continue;
        }
      }
      CSegData* piece = SplitToChar(block, pixels, i, j, g, 1);
      if (!piece) continue;
      // If only a speck lies between this cut through ink and the clean gap at the next line, this
      // end is skipped and the piece up to the gap takes the speck in. At height 32 the speck may
      // be 4 by 4.
      if (IsConnectedSegPoint(block, j) && j + 1 < n && !IsConnectedSegPoint(block, j + 1) && boxes) {
        const int eighth = RealHeight(piece) / 8;
        if (Width(boxes[j]) <= eighth && boxes[j].bottom - boxes[j].top + 1 <= eighth) {
          DeleteCSegData(piece);
          continue;
        }
      }
      // A failed shape ends the row, because further widening only adds width; the stuck-segment
      // test below skips just this end line.
      if (!WithinShapeLimits(piece, H, capH, xh)) {
        DeleteCSegData(piece);
        break;
      }
      if (IsSmallStickedSeg(block, piece, i, j)) {
        DeleteCSegData(piece);
        continue;
      }
      CSegData* reading = NewCSegData();
      if (!reading) {
        DeleteCSegData(piece);
        break;
      }
      WordRec3_MeasureSeg(block, piece, reading, i, j, boxes, g);
      // Must follow the measuring, whose result it compares. The refused piece never enters the
      // table.
      if (prev && IfStopCombine(block, prev, prevEnd, piece, w, limit, g)) {
        DeleteCSegData(piece);
        DeleteCSegData(reading);
        break;
      }
      if (Reads(piece, 'm') && features && !CoveredByFeature(features, piece)) {
        CFeature_m* f = PostProc_Check_m(piece);
        // The array keeps the feature once it is added, so it is freed here only when adding
        // fails.
        if (f && ArrayAdd(features, f) < 0) free(f);
      }
      // Has to wait until the measuring and the 'm' check are done with the piece; the alternative
      // cuts its own pixels anew.
      DetachPixels(piece);
      dyn->piece[i][j] = piece;
      dyn->count[i][j] = 1;
      if (piece->markMerged) {
        CSegData* alt = MakeAlternative(block, piece, reading, pixels, i, j, g);
        if (alt) {
          dyn->piece[j][i] = alt;
          dyn->count[j][i] = 1;
        }
      }
      DeleteCSegData(reading);
      prev = piece;
      prevEnd = j;
      // Tested after storing, so a piece may end at this line but none from this row crosses it.
      if (Lj->flags & kLineNoCross) {
        dyn->lineFlags[j] |= kLineNoCross;
        break;
      }
      if (endsBefore) {
        dyn->lineFlags[j] |= kLineEndBefore;
        break;
      }
    }
    const int last = lastJ < n - 1 ? lastJ : n - 1;
    // The order matters: CheckInvaild compares the measures that this call has just rewritten with
    // their final values. Rows ended early by a break still come through here.
    ComputeDistCoeffi(dyn, block, i, last, limit, g);
    CheckInvaild(dyn, i, last, block, boxes, limit, g);
  }
}
