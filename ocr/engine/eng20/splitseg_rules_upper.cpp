// Letter rules of the right-to-left splitting for capitals, digits, punctuation pieces and ligatures, with
// the settling of small marks that runs on every trial piece before the letter rules.
#include <stdlib.h>

#include "eng20_engine.h"
#include "splitseg.h"
#include "splitseg_common.h"
#include "word_recognition.h"

namespace {

// Weighs one trial piece, cut between split indexes L and R, against candidates that share its
// right end but start further right, at lefts[k]. The smaller measure is the better reading, so a
// rule decides either by refusing one side or by setting its measure one step from the other's.
// PermuteSmallSeg settles marks and returns a code to the caller, while the letter rules look at
// the piece's best code and return at once when it is not theirs. Much hangs on whether an index
// is a cut through ink or a gap, and the rules change piece and cands in place.
int Width(const OUT_PUT& r) { return r.box.right - r.box.left + 1; }

int MiddleRow(const OUT_PUT& r) { return (r.inkTop + r.inkBottom) / 2; }

bool Connected(CSegData* seg, int k) { return IsConnectedSegPoint(seg, k) != 0; }

// Some index L+1 .. R-1 is a gap (or the right edge), so the piece holds separate parts.
bool InnerGap(CSegData* seg, int L, int R) {
  for (int k = L + 1; k < R; ++k)
    if (!Connected(seg, k)) return true;
  return false;
}

// The cut at a candidate's left index begins (its upper end lies) above the row.
bool CutBeginsAbove(CSegData* seg, int s, int row) { return Connected(seg, s) && GetSplitUpperY(seg, s) < row; }

// The first ink row of the piece in which the segment holds no ink between the two cuts; -1 for none.
int FirstEmptyRow(CSegData* seg, CSegData* piece, int L, int R) {
  // Indexes below 0 and from n upward stand for the segment's own edges, so no split line is
  // looked up for them. Capping at width - 1 keeps the scan inside the pixel row.
  const int n = SplitLineCount(seg), rows = seg->box.bottom - seg->box.top + 1;
  const int last = min(seg->box.right - seg->box.left, seg->width - 1);
  if (!seg->pixels) return -1;
  for (int y = max(piece->inkTop, 0); y <= piece->inkBottom && y < rows; ++y) {
    // Where the two cuts meet or cross, a exceeds e, the scan does not run, and the row counts as
    // empty: a = 7 and e = 6 returns y.
    const int a = max(L < 0 ? 0 : GetSplitLine(seg, L)->rightEdge[y], 0);
    const int e = min(R >= n ? last : GetSplitLine(seg, R)->leftEdge[y], last);
    const uint8_t* row = seg->pixels + (size_t)y * seg->width;
    bool ink = false;
    for (int x = a; x <= e && !ink; ++x) ink = row[x] != 0;
    if (!ink) return y;
  }
  return -1;
}

// Settles a ':' or ';' piece in two stages: first the result code and small penalties against
// quote candidates, then a test whether a cut through ink spans the blank row between the two
// marks.
void ColonRule(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, CSegData* right,
               int* result) {
  const bool cL = Connected(seg, L), cR = Connected(seg, R);
  if (piece->measure < 40 && (!cR || (right && BestCode(right) == '\''))) {
    // In italic pieces each apostrophe candidate costs the piece one point, which can only tip a
    // near tie.
    if (Italic(*piece))
      for (int k = 0; k < count; ++k)
        if (BestCode(&cands[k]) == '\'') piece->measure = (int16_t)(piece->measure + 1);
    *result = cL ? 0 : 1;
    const int c = BestCode(piece);
    if (c != ':' && c != ';') return;
  }
  if (Italic(*piece))
    for (int k = 0; k < count; ++k)
      if (BestCode(&cands[k]) == '"') piece->measure = (int16_t)(piece->measure + 1);
  // With gaps on both sides there is no cut through ink to compare with the blank row, so the
  // piece stands.
  if (!cL && !cR) return;
  const int y = FirstEmptyRow(seg, piece, L, R);
  if (y < 0 || y >= piece->inkBottom) return;
  // The left cut takes precedence when both sides are connected. With a cut from row 5 to row 20,
  // a first empty row of 12 refuses the piece, while one of 22 keeps it.
  const int k = cL ? L : R;
  if (y > GetSplitUpperY(seg, k) && y < GetSplitLowerY(seg, k)) Refuse(*piece);
}

// The piece's left column against cut s: the '.' candidate is as wide as the piece's part before s.
bool DotFitsCut(CSegData* seg, CSegData* piece, const OUT_PUT& c, int s) {
  const CSplitLine* line = GetSplitLine(seg, s);
  const double w = Width(c);
  // leftPartRight counts from the segment's left edge, whereas box.left shares the frame of
  // seg->box, hence the subtraction. The line must be real, which the caller tests before calling.
  const double span = line->leftPartRight - (piece->box.left - seg->box.left) + 1;
  return line->rightPartLeft < line->leftPartRight && w < 1.2 * line->leftPartRight - (piece->box.left - seg->box.left) + 1 &&
         span < 1.2 * w && 3 * InkHeight(c) < 2 * w;
}

// Decides between a well-read piece of the ':' class and a '.' class candidate that starts at a
// gap, which may be just one of the piece's own parts.
void ColonClassRule(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != ':' || piece->measure > 39) return;
  const bool equals = BestCode(piece) == '=';
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k];
    if (ClassOf(g, BestCode(&c)) != '.' || Connected(seg, s)) continue;
    // A dot with measure 1 beside a piece other than '=' goes straight to the else branch and is
    // put behind the piece. Other cases need the geometric fit first, and failing it costs only
    // '=' its place.
    if (equals || c.measure != 1) {
      if (RealLine(seg, s) && DotFitsCut(seg, piece, c, s))
        c.measure = (int16_t)(piece->measure + 1);
      else if (equals)
        Refuse(*piece);
    } else {
      // One point more than the piece is enough to lose: a piece at 12 puts the dot at 13.
      c.measure = (int16_t)(piece->measure + 1);
    }
  }
}

}  // namespace

// Runs its tests in a fixed order, reading the best code again between them because earlier steps
// may have altered the piece. A ':' or ';' goes through ColonRule and then skips ahead to the
// punctuation tests. The result stays 0 unless a test sets 1 or 4.
int PermuteSmallSeg(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                    int* lefts, CSegData* right, TGlobalData* g) {
  int result = 0;
  const bool cL = Connected(seg, L), cR = Connected(seg, R);
  int c = BestCode(piece);
  bool toPunct = false;
  if (c == ':' || c == ';') {
    ColonRule(seg, piece, L, R, cands, count, right, &result);
    toPunct = true;
  }
  c = BestCode(piece);
  if (!toPunct && c == '=' && count > 0) {
    // The dot must be narrower than two thirds of the '=': at a piece width of 12, a dot 7 wide
    // refuses it (21 < 24) and one 8 wide does not.
    for (int k = 0; k < count; ++k)
      if (BestCode(&cands[k]) == '.' && !Connected(seg, lefts[k]) && 3 * Width(cands[k]) < 2 * Width(*piece))
        Refuse(*piece);
  }
  if (!toPunct && c == '"' && piece->measure < 80 && !cL && !cR) {
    // A dot that starts at a cut through ink must not beat a free-standing quote. With the quote
    // at 30 and the dot at 12 the quote becomes 11, and then only a dot below 11 lowers it
    // further.
    for (int k = 0; k < count; ++k)
      if (ClassOf(g, BestCode(&cands[k])) == '.' && cands[k].measure < piece->measure && Connected(seg, lefts[k]))
        piece->measure = (int16_t)(cands[k].measure - 1);
  }
  c = BestCode(piece);
  bool skipToPunct = false;
  // The bound of 256 protects the markLevel lookup, and L >= 0 leaves out the segment's first
  // piece, which has no left neighbour.
  if (!toPunct && R == L + 1 && c < 256 && g->markLevel[c] && !cL && !cR && L >= 0) {
    int near = -1;
    // Boxes with top -1 are passed over, so the distance is taken to the nearest usable box on the
    // left.
    for (int k = L; k >= 0 && near < 0; --k)
      if (boxes[k].top != -1) near = k;
    // The required distance is a quarter of the word height but at most 3 columns: height 8 asks
    // for 2, height 20 for 3.
    if (near >= 0 && piece->box.left - seg->box.left >= boxes[near].right + min(3, g->wordPixelsHeight / 4) &&
        piece->measure <= 39) {
      if (c == '\'' || c == '-')
        skipToPunct = true;
      else
        result = 1;
    }
  }
  c = BestCode(piece);
  if (!toPunct && !skipToPunct && (c == '>' || c == ')') && cR) result = 4;
  c = BestCode(piece);
  bool colonClass = true;  // the colon-class rule follows unless the punctuation tests send elsewhere
  bool lClass = true;
  if (IsPunct(g, c)) {
    bool direct = false;
    // These three signs consist of separate parts, so an inner gap is no evidence against them as
    // it is for other punctuation.
    if (c != ':' && c != ';' && c != '"') {
      if (R - L >= 2 && piece->measure < 40 && InnerGap(seg, L, R)) Refuse(*piece);
      // Strokes like these may touch both neighbours, so they bypass the refusal below for pieces
      // connected on both sides.
      if (c == '-' || c == '/' || c == '_') direct = true;
    }
    if (!direct) {
      if (piece->measure < 40) {
        if (cL && cR) {
          result = 4;
          Refuse(*piece);
          // Both branches drop the colon-class rule; the 'l' rule is dropped only for the ':'
          // class.
          if (ClassOf(g, c) == ':')
            colonClass = lClass = false;
          else
            colonClass = false;
        }
      } else {
        colonClass = lClass = false;
      }
    }
  }
  if (colonClass) ColonClassRule(seg, piece, cands, count, lefts, g);
  if (lClass && ClassOf(g, BestCode(piece)) == 'l' && piece->measure < 40) {
    for (int k = 0; k < count; ++k) {
      OUT_PUT& cand = cands[k];
      if (BestCode(&cand) == '.' && cand.measure == 1 && Connected(seg, lefts[k]))
        cand.measure = (int16_t)(piece->measure + 1);
      else if (BestCode(&cand) == 't')
        cand.measure = (int16_t)max(piece->measure - 1, cand.measure / 2);
    }
  }
  // A quote that is only part of the segment must not exceed half its height: in a segment 30
  // high, 16 is refused and 15 stays.
  if (BestCode(piece) == '"' && (L >= 0 || R < SplitLineCount(seg)) && RealHeight(seg) < 2 * RealHeight(piece))
    Refuse(*piece);
  return result;
}

// Protects a piece read as code 23 or 24 from being broken up: if its right part reads as 'l' or
// 'i' and the rest reads as code 20, that right part is refused. A piece with an inner gap is
// refused outright.
void PermuteCombineSeg(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                       uint8_t* buffer, TGlobalData* g) {
  if (InnerGap(seg, L, R)) {
    Refuse(*piece);
    return;
  }
  const int c = BestCode(piece);
  if (piece->measure >= 100 || (c != 23 && c != 24)) return;
  for (int k = 0; k < count; ++k) {
    const int ck = BestCode(&cands[k]);
    if ((ck != 'l' && ck != 'i') || cands[k].measure >= 100) continue;
    // Builds the remainder from L to the candidate's start, since only the right part has been
    // read so far. If this fails, the remaining candidates are left as they are.
    CSegData* part = SplitToChar(seg, buffer, L, lefts[k], g, 1);
    if (!part) return;
    SplitMeasure(part, g, 1, 1);
    const bool ff = BestCode(part) == 20 && part->measure < 100;
    // Only the flag is needed from here on, so the trial part is released before either way out of
    // the loop body.
    DeleteCSegData(part);
    if (ff) {
      Refuse(cands[k]);
      return;
    }
  }
}

// A '3' cut out of the right side is refused when its cut starts above the middle. With ink from
// row 4 to 24 the middle is 14, so a cut starting at 10 refuses it and one at 14 does not.
void PermuteSeg_B(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts) {
  const int c = BestCode(piece);
  if ((c != 'B' && c != '6' && c != 223) || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k)
    if (BestCode(&cands[k]) == '3' && CutBeginsAbove(seg, lefts[k], MiddleRow(*piece))) Refuse(cands[k]);
}

void PermuteSeg_D(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts) {
  if (BestCode(piece) != 'D' || piece->measure >= 100 || Connected(seg, L)) return;
  for (int k = 0; k < count; ++k) {
    const int c = BestCode(&cands[k]);
    // The bracket is set directly behind the 'D' instead of being refused, so it remains as the
    // next choice.
    if ((c == ')' || c == '>') && Connected(seg, lefts[k])) cands[k].measure = (int16_t)(piece->measure + 1);
  }
}

void PermuteSeg_F(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData*) {
  if (BestCode(piece) != 'F' || piece->measure >= 100 || Connected(seg, L) || Connected(seg, R)) return;
  for (int k = 0; k < count; ++k) {
    const int c = BestCode(&cands[k]);
    if ((c == '=' || c == ':') && CutBeginsAbove(seg, lefts[k], MiddleRow(*piece))) Refuse(cands[k]);
  }
}

void PermuteSeg_G(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts) {
  if (BestCode(piece) != 'G' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k) {
    const int s = lefts[k];
    // Must precede the GetSplitLine call below, which relies on a real line at s.
    if (!RealLine(seg, s)) continue;
    OUT_PUT& c = cands[k];
    const int centre = (c.box.left + c.box.right) / 2 - seg->box.left;
    // At a gap the candidate counts only if its centre lies left of the left part's right edge,
    // that is, if the two overlap in columns.
    if (!Connected(seg, s) && !(centre < GetSplitLine(seg, s)->leftPartRight)) continue;
    if (c.inkTop - piece->inkTop > (piece->inkTop + piece->inkBottom) / 3) Refuse(c);
  }
}

// Here the 'H' itself is refused, in favour of splitting off a stroke. A reading of 30 or better
// is left alone.
void PermuteSeg_H(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (BestCode(piece) != 'H' || piece->measure < 31 || piece->measure > 99) return;
  const int h = InkHeight(*piece);
  for (int k = 0; k < count; ++k) {
    const OUT_PUT& c = cands[k];
    const int s = lefts[k], code = BestCode(&c);
    const bool clean = !Connected(seg, s);
    // The cut is low if it starts within the bottom quarter: with height 20 and ink bottom 30, a
    // start at 26 qualifies (16 < 20) and one at 25 does not.
    const bool low = !clean && 4 * (piece->inkBottom - GetSplitUpperY(seg, s)) < h;
    const bool near = abs(c.measure - piece->measure) <= 19;
    bool refuse = false;
    if (ClassOf(g, code) == 'l' || code == '/')
      refuse = (clean || low) && near;
    else if (code == 'i')
      refuse = clean || low;
    else if (code == 'f')
      refuse = clean || near;
    if (refuse) {
      Refuse(*piece);
      return;
    }
  }
}

// An upright 'l' class candidate within 19 points wins even with the worse measure: 'J' at 50
// yields to 69 but not to 70.
void PermuteSeg_J(CSegData* piece, OUT_PUT* cands, int count, TGlobalData* g) {
  if (BestCode(piece) != 'J' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k)
    if (ClassOf(g, BestCode(&cands[k])) == 'l' && abs(cands[k].measure - piece->measure) <= 19 && !Italic(cands[k])) {
      Refuse(*piece);
      return;
    }
}

void PermuteSeg_L(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                  int* lefts, int gap) {
  if (BestCode(piece) != 'L' || piece->measure >= 100) return;
  const bool cL = Connected(seg, L);
  if (cL && InkHeight(*piece) > 2 * Width(*piece)) {
    Refuse(*piece);
    return;
  }
  const tagENG20RECT& b = boxes[R];
  const int bw = b.right - b.left;
  if (R - L >= 2) {
    // Handles a last part that is flat, wide or close to its neighbour by going through the
    // candidates. A narrow upright part standing clear goes to the else branch, which looks at
    // cands[0] alone and so depends on the candidate order.
    if (b.bottom - b.top < bw || bw >= RealHeight(seg) / 3 || b.left - boxes[R - 1].right <= bw / 2) {
      for (int k = 0; k < count; ++k) {
        OUT_PUT& c = cands[k];
        const int code = BestCode(&c);
        const bool cs = Connected(seg, lefts[k]);
        if (code == '-' || code == '_') {
          if (!cs) Refuse(*piece);
          else if (!cL) Refuse(c);
        } else if (code == '.' && c.measure == 1 && !cs) {
          Refuse(*piece);
        } else if ((code == '\'' || code == ',') && c.measure < piece->measure && !cs) {
          Refuse(*piece);
        }
      }
    } else if ((gap || cL) &&
               (count > 0 && (cands[0].measure == 1 ||
                              (BestCode(&cands[0]) == ':' && cands[0].measure < 50 && cands[0].inkTop > piece->inkTop + 2)))) {
      Refuse(*piece);
    }
  }
  // Tested again because the rules above may have refused the piece.
  if (BestCode(piece) != 'L' || piece->measure >= 100) return;
  // Exactly two parts, with more than half the last one's width between them, do not form one 'L':
  // at bw = 6 a distance of 4 refuses, 3 does not.
  if (!Connected(seg, R) && L == R - 2 && bw / 2 < b.left - boxes[R - 1].right) {
    Refuse(*piece);
    return;
  }
  if (piece->dist[0] > 100 && L + 1 < R)
    for (int k = L + 2; k <= R; ++k)
      if (boxes[k].top != -1 && boxes[L + 1].top != -1 && boxes[k].bottom > boxes[L + 1].bottom + 2) {
        Refuse(*piece);
        return;
      }
}

void PermuteSeg_M(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g) {
  if (BestCode(piece) != 'M' || piece->measure >= 100 || Connected(seg, L) || Connected(seg, R)) return;
  const int mid = MiddleRow(*piece), h = InkHeight(*piece);
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], code = BestCode(&c), cls = ClassOf(g, code);
    const bool cs = Connected(seg, s);
    bool hasI = false, hasL = false;
    // Alternative readings count too, but no more than the first ten are looked at.
    for (int j = 0; j < c.count && j < 10; ++j) {
      hasI = hasI || c.code[j] == 'I';
      hasL = hasL || c.code[j] == 'l' || c.code[j] == '1';
    }
    if (code == '[' || code == '\\' || (cls == 'l' && !c.markMerged)) {
      // A stroke cut off in the upper half is refused, except when its readings include 'I'
      // without 'l' or '1' and the cut ends in the top sixth. With inkTop 4 and height 30 that
      // means row 9 or above.
      if (cs && GetSplitUpperY(seg, s) <= mid &&
          !(hasI && !hasL && GetSplitLowerY(seg, s) <= piece->inkTop + h / 6))
        Refuse(c);
    } else if ((cls == 'A' || code == '4') && cs && c.measure + 39 >= piece->measure) {
      Refuse(c);
    }
  }
}

void PermuteSeg_N(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (BestCode(piece) != 'N' || piece->measure >= 100 || Connected(seg, L)) return;
  // The 'v' class candidate keeps its lead only if it is at least 20 points better: against 50, a
  // 31 becomes 51 and a 30 stays.
  for (int k = 0; k < count; ++k)
    if (ClassOf(g, BestCode(&cands[k])) == 'v' && Connected(seg, lefts[k]) && cands[k].measure + 19 >= piece->measure)
      cands[k].measure = (int16_t)(piece->measure + 1);
}

void PermuteSeg_T(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, OUT_PUT* alt,
                  int* altIndex) {
  if (BestCode(piece) != 'T') return;
  const bool cL = Connected(seg, L);
  if (piece->measure <= 49 && !cL)
    for (int k = 0; k < count; ++k) {
      const int code = BestCode(&cands[k]);
      if (code == 'r' || code == 'f') Refuse(cands[k]);
    }
  if (piece->measure <= 49 && cL)
    for (int k = 0; k < count && *altIndex == -2; ++k) {
      OUT_PUT& c = cands[k];
      if (BestCode(&c) != 'r') continue;
      // The worse of two close readings becomes the alternative: 'T' at 20 and 'r' at 35 records
      // the 'r', the reverse records the 'T', and 20 against 40 records nothing.
      if (piece->measure < c.measure && c.measure <= piece->measure + 19) {
        WriteAlternativeFrom(alt, altIndex, c, lefts[k]);
      } else if (c.measure <= piece->measure && piece->measure <= c.measure + 19) {
        WriteAlternative(alt, altIndex, piece, L);
      }
    }
  if (piece->measure > 99) return;
  if (!cL) {
    for (int k = 0; k < count; ++k)
      if (BestCode(&cands[k]) == '-' && Connected(seg, lefts[k])) Refuse(cands[k]);
  } else if (GetSplitUpperY(seg, L) > piece->inkTop + (piece->inkBottom - piece->inkTop) / 3) {
    Refuse(*piece);
  }
}

void PermuteSeg_U(CSegData*, CSegData* piece, int L, OUT_PUT* cands, int count, int*, OUT_PUT* alt, int* altIndex) {
  if (BestCode(piece) != 'U') return;
  for (int k = 0; k < count && *altIndex == -2; ++k)
    if (BestCode(&cands[k]) == 'l' && cands[k].measure <= 59) {
      // Written before the refusal, so the alternative is taken from the piece as it was read. If
      // altIndex is already set on entry, the loop does not run and the 'U' stands.
      WriteAlternative(alt, altIndex, piece, L);
      Refuse(*piece);
      return;
    }
}

void PermuteSeg_7(CSegData* seg, CSegData* piece, int L, int R) {
  // With R - L below 2 there is no inner index to test, and a '7' between two gaps may keep its
  // inner gap.
  if (BestCode(piece) != '7' || R - L < 2 || (!Connected(seg, L) && !Connected(seg, R))) return;
  if (InnerGap(seg, L, R)) Refuse(*piece);
}

// Keeps a well-read mark of the '.' class whole by refusing a smaller mark of that class cut out
// of its ink.
void PermuteSeg_dash(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != '.' || piece->measure >= 50) return;
  for (int k = 0; k < count; ++k)
    if (ClassOf(g, BestCode(&cands[k])) == '.' && Connected(seg, lefts[k])) Refuse(cands[k]);
}

void PermuteSeg_r(CSegData* piece, OUT_PUT* cands, int count) {
  if (BestCode(piece) != 20 || piece->measure >= 50) return;
  // The 'r' need not have the better measure; being below 50 is enough to refuse the piece.
  for (int k = 0; k < count; ++k)
    if (BestCode(&cands[k]) == 'r' && cands[k].measure < 50) {
      Refuse(*piece);
      return;
    }
}
