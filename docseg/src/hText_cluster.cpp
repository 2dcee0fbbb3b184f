// The clustering of horizontal text lines: pieces of one line joined side by side (sectors),
// overlapping lines united, fractions joined around their bar, dashes dropped from the rules, table
// notes marked, lines stacked into paragraphs, and the driver that runs these passes, each a bounded
// number of times, before the column split.
#include "alloc.h"
#include "hText.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline long long Min64(long long a, long long b) { return a < b ? a : b; }

// Passes return 1 for a change and DOCSEG_FAILED when memory ran out; the driver stops on the latter.
inline bool Failed(int r) { return r == (int)DOCSEG_FAILED; }

// The part of S under the right piece against the part under the left piece differs by more than
// half a character, or S reaches beyond both outer ends: S is a line spanning a gap between the two
// pieces rather than one ending under it.
bool Spans(const CRect& s, const CRect& left, const CRect& right, const STRU_FONTTYPE& f) {
  return Abs((s.right - right.left) - (left.right - s.left)) > f.nH1_2 || (right.right < s.right && s.left < left.left);
}

inline bool Unequal(int wa, int wb) { return wa > 1.5 * wb || wa < wb / 1.5; }

}  // namespace

int CHTextRegionArray::CombineSectors(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                      CRegionArray& HRules, CRegionArray& VRules, STRU_FONTTYPE Font, int& io) {
  const int r = FillHDArray(Drawings, Tables, Pictures, HRules, VRules, Font, io, 0);
  return Failed(r) ? r : SectorPass(Font);
}

int CTextLineArray::SectorPass(STRU_FONTTYPE Font) {
  const long long G = nPageLineGap;
  int changed = 0, r = 0;
  for (int i = 0; i < nSize; i++) {
    STRU_LINEDIST& R = D(i);
    if (R.nMergedTo >= 0) continue;
    CRegion& a = *At(i);

    // A piece on the left (on the right) is joined when the lines above and below both see the two
    // as one, or through a line that spans the gap between them, or when the gap is a word space.
    // The right side asks for wider evidence gaps. A column's piece above may lie further off
    // after a spanning column than a line's piece on the left.
    auto sector = [&](bool right) -> int {
      const int o = right ? R.nRightLine : R.nLeftLine;
      if (o < 0) return 0;
      STRU_LINEDIST& RO = D(o);
      const CRect other = Box(o), self = Box(i);
      const int downOut = right ? R.nDownOutRight : R.nDownOutLeft, upOut = right ? R.nUpOutRight : R.nUpOutLeft;
      const bool downSpan = downOut >= 0 && downOut == (right ? RO.nDownOutLeft : RO.nDownOutRight);
      const bool upSpan = upOut >= 0 && upOut == (right ? RO.nUpOutLeft : RO.nUpOutRight);
      const long long margin = G + (right ? Font.nH1 : Font.nH1_2);
      const bool below = downSpan || (GapBelow(R) > margin && GapBelow(RO) > margin);
      const bool above = upSpan || (GapAbove(R) > margin && GapAbove(RO) > margin);
      const int gap = right ? R.nRightGap : R.nLeftGap;
      const CRect& leftPiece = right ? self : other;
      const CRect& rightPiece = right ? other : self;
      bool join;
      if (below && above && gap < (right ? Font.nH2 : Font.nH3)) {
        join = true;
      } else {
        int S = -1;
        if (downSpan && Spans(Box(downOut), leftPiece, rightPiece, Font))
          S = downOut;
        else if (upSpan && Spans(Box(upOut), leftPiece, rightPiece, Font))
          S = upOut;
        const int unequalLimit = !right && bTurned ? Font.nH3 : Font.nH2;
        if (S >= 0)
          join = gap < (Unequal(self.Width(), other.Width()) ? unequalLimit : Font.nH1_2);
        else
          join = gap < Font.nH1_2;
      }
      return join ? SideJoin(i, o, right ? 1 : 0, Font) : 0;
    };
    for (bool right : {false, true}) {
      r = sector(right);
      if (Failed(r)) return r;
      changed |= r == 1;
    }

    // Edge straightening: an indented first line widened to the margin of the line below, a short
    // last line to the right edge of the line above (or below).
    const CRect self = Box(i);
    if (R.nDownOutLeft >= 0) {
      const CRect b = Box(R.nDownOutLeft);
      const int d = self.left - b.left;
      if (Abs(b.right - self.right) < Font.nH1 && d > 0 && d < Font.nH4 && (long long)Font.nH1 + d < R.nLeftGap &&
          d < R.nLeftOther) {
        SetFrameEdge(a, false, b.left);
        changed = 1;
      }
    }
    if (R.nUpOutRight >= 0) {
      const CRect t = Box(R.nUpOutRight);
      const CRect now = Box(i);
      const int d = t.right - now.right;
      if (Abs(t.left - now.left) < Font.nH1 && d > 0 && (long long)Font.nH1 + d < R.nRightGap && d < R.nRightOther) {
        SetFrameEdge(a, true, t.right);
        changed = 1;
      }
    }
    if (R.nDownOutRight >= 0 && 1.5 * GapBelow(R) < GapAbove(R)) {
      const CRect b = Box(R.nDownOutRight);
      const CRect now = Box(i);
      const int d = b.right - now.right;
      if (Abs(b.left - now.left) < Font.nH1 && d > 0 && (long long)Font.nH1 + d < R.nRightGap && d < R.nRightOther) {
        SetFrameEdge(a, true, b.right);
        changed = 1;
      }
    }
  }
  return changed;
}

int CTextLineArray::UniteOverlaps(int times) {
  PickRegions(0);
  for (int k = 0; k < times; k++) {
    const int r = CombineInterLines();
    if (Failed(r)) return r;
    if (r != 1) break;
  }
  PickRegions(1);
  return 0;
}

int CTextLineArray::StackParagraphs(STRU_FONTTYPE Font) {
  for (int i = 0; i < nSize; i++) At(i)->SetRegionFont(Font);
  // Every aligned run of lines under a line joins it.
  bool stacked = false;
  for (int i = 0; i < nSize; i++) {
    if (D(i).nMergedTo >= 0) continue;
    if (D(i).nDownAlign >= 0) {
      const int r = StackChain(i, D(i).nDownAlign, Font, 0);
      if (Failed(r)) return r;
      stacked |= r == 1;
    }
    At(i)->SetRegionFont(Font);
  }
  return stacked ? 1 : 0;
}

void CTextLineArray::Straighten(int i, int out, int otherSide, bool right, STRU_FONTTYPE Font) {
  if (out < 0 || (otherSide >= 0 && otherSide != out)) return;
  STRU_LINEDIST& R = D(i);
  const CRect o = Box(out), a = Box(i);
  const int d = right ? o.right - a.right : a.left - o.left;
  int32_t& gap = right ? R.nRightGap : R.nLeftGap;
  int32_t& room = right ? R.nRightOther : R.nLeftOther;
  if (d <= 0 || !(d < (long long)gap - Font.nH1_2 && d < room)) return;
  SetFrameEdge(*At(i), right, right ? o.right : o.left);
  gap -= d;
  room -= d;
}

int CTextLineArray::CombineInterLines() {
  // In top order (the usual case) no line below the first one starting under a line's bottom can
  // meet it, since that line only grows by lines it meets.
  bool sorted = true;
  for (int i = 1; i < nSize && sorted; i++) sorted = Box(i - 1).top <= Box(i).top;
  int any = 0;
  for (int i = 0; i < nSize; i++) {
    CRegion& a = *At(i);
    if (a.Count() == 0) continue;
    for (int j = i + 1; j < nSize; j++) {
      CRegion& b = *At(j);
      if (sorted && Box(j).top > Box(i).bottom) break;
      if (b.Count() == 0 || !IntersectRect(a.rect, b.rect)) continue;
      const int r = a.MergeRegion(b);
      if (Failed(r)) return r;
      any |= r == 1;
    }
  }
  return any;
}

int CHTextRegionArray::CombineEquation(CRegionArray& HRules, STRU_FONTTYPE Font) {
  int any = 0;
  for (int k = HRules.nSize - 1; k >= 0; k--) {
    CRegion* rule = HRules.At(k);
    const CRect b = rule->rect;
    int num = -1, den = -1, side = -1;
    for (int i = 0; i < nSize; i++) {
      if (At(i)->Count() == 0) continue;
      const CRect& r = At(i)->rect;
      const int dl = r.left - b.left, dr = b.right - r.right;
      if (dl > -Font.nH1_2 && dr > -Font.nH1_2 && Abs(dl - dr) < Font.nH1) {
        const int above = b.top - r.bottom, below = r.top - b.bottom;
        if (above > 0 && above < Font.nH2_3) num = i;
        if (below > 0 && below < Font.nH2_3) den = i;
      } else {
        const int up = b.top - r.top, down = r.bottom - b.bottom, gap = b.left - r.right;
        if (up >= 1 && down >= 1 && Abs(up - down) < Font.nH1 && gap > 0 && gap < Font.nH1) side = i;
      }
    }
    if (num < 0 || den < 0) continue;
    const int narrower = At(num)->rect.Width() < At(den)->rect.Width() ? At(num)->rect.Width() : At(den)->rect.Width();
    if (!(b.Width() - Font.nH4 < narrower)) continue;
    int r = At(num)->MergeRegion(*At(den));
    if (Failed(r)) return r;
    if (side >= 0) {
      r = At(num)->MergeRegion(*At(side));
      if (Failed(r)) return r;
    }
    DestroyRegion(rule);
    HRules.RemoveAt(k);
    any = 1;
  }
  if (any) PickRegions(1);
  return any;
}

int CHTextRegionArray::PickHLineInText(CRegionArray& HRules, STRU_FONTTYPE Font) {
  int any = 0;
  for (int k = HRules.nSize - 1; k >= 0; k--) {
    const CRect b = HRules.At(k)->rect;
    for (int i = 0; i < nSize; i++) {
      const CRect& r = At(i)->rect;
      if (r.top > b.bottom) break;
      if (r.bottom < b.top || At(i)->Count() == 0) continue;
      if (b.top > r.top + Font.nH1_2 && b.bottom < r.bottom - Font.nH1_2 && b.left > r.left - Font.nH1_2 &&
          b.right < r.right + Font.nH1_2) {
        // A stroke of the text, such as a dash.
        DestroyRegion(HRules.At(k));
        HRules.RemoveAt(k);
        any = 1;
        break;
      }
    }
  }
  return any;
}

int CHTextRegionArray::FindTableNote(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                     CRegionArray& HRules, CRegionArray& VRules, STRU_FONTTYPE Font, int& io) {
  const int r = FillHDArray(Drawings, Tables, Pictures, HRules, VRules, Font, io, 1);
  if (Failed(r)) return r;
  // A record is valid for lines that had components at the fill (the others are all zero).
  auto valid = [&](int x) { return x >= 0 && x < nSize && D(x).nMergedTo == -1; };
  // The first non-text region below line x, following the nearest lines below at most three steps.
  auto regionBelow = [&](int x) -> CRegion* {
    for (int step = 0; valid(x); step++) {
      if (D(x).pDownOther) return D(x).pDownOther;
      if (step == 3) break;
      x = D(x).nDownNearest;
    }
    return nullptr;
  };
  auto mark = [&](CRegion& line) {
    line.nFlag = 1;
    line.UnionRect();
  };
  bool joined = false;
  for (int i = nSize - 1; i >= 0; i--) {
    if (!valid(i) || At(i)->Count() == 0) continue;
    STRU_LINEDIST& R = D(i);
    CRegion& a = *At(i);
    if (R.pDownOther && R.pDownOther->attribute == CRegion::TABLE &&
        (long long)a.rect.Height() + R.nDownOther < R.nDownNearestGap && R.nDownOther < Font.nH1) {
      // Closer to the table below than to any line, and less than a character above it.
      mark(a);
    } else if (valid(R.nDownNearest) && R.nDownNearestGap <= (long long)Font.nH1 + 3) {
      // Right above a table note, against the same table, and nested with it: a note of two lines.
      const int k = R.nDownNearest;
      CRegion* T = D(k).pDownOther;
      if (!T && valid(D(k).nDownNearest)) T = D(D(k).nDownNearest).pDownOther;
      CRegion& below = *At(k);
      if (T && below.nFlag) {
        const CRect c = a.CalRect();
        const CRect& kr = below.rect;
        const bool edge = Abs(c.left - T->rect.left) <= Font.nH2_3 || Abs(c.right - T->rect.right) <= Font.nH2_3;
        const bool nested = (kr.left < c.left && c.right < kr.right) || (c.left < kr.left && kr.right < c.right);
        if (edge && nested) mark(a);
      }
    }
    if (i + 1 < nSize && a.nFlag && At(i + 1)->nFlag && At(i + 1)->Count() > 0) {
      CRegion& b = *At(i + 1);
      const long long apart = Abs(a.rect.top - b.rect.bottom) > Abs(a.rect.bottom - b.rect.top)
                                  ? Abs(a.rect.top - b.rect.bottom)
                                  : Abs(a.rect.bottom - b.rect.top);
      if (regionBelow(i) == regionBelow(i + 1) && apart < (long long)a.rect.Height() + b.rect.Height() - Font.nH1_3) {
        const int m = a.MergeRegion(b);
        if (Failed(m)) return m;
        a.UnionRect();
        b.rect = a.rect;
        joined = true;
      }
    }
  }
  if (joined) PickRegions(1);
  return 0;
}

int CHTextRegionArray::CombineLines(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                    CRegionArray& VRules, CRegionArray& HRules, STRU_FONTTYPE Font, int& io) {
  Sort(2);
  int r = FillHDArray(Drawings, Tables, Pictures, VRules, HRules, Font, io, 0);
  if (Failed(r)) return r;
  r = StackParagraphs(Font);
  if (r != 1) return r;

  PickRegions(0);
  Sort(2);
  r = FillHDArray(Drawings, Tables, Pictures, VRules, HRules, Font, io, 1);
  if (Failed(r)) return r;
  for (int i = 0; i < nSize; i++) {
    STRU_LINEDIST& R = D(i);
    if (R.nMergedTo >= 0) continue;
    CRegion& a = *At(i);

    // A heading at the top of the page is not widened to the margin of a much larger line standing
    // well to its left.
    bool keep = false;
    if (R.nDownOutLeft >= 0) {
      const CRegion& b = *At(R.nDownOutLeft);
      keep = i == 0 && io == 1 && a.nCharHeight > Font.nH1 && b.nCharHeight >= Font.nH2 - 5 &&
             b.nCharHeight > a.nCharHeight && a.rect.left - b.rect.CenterPoint().x > 300 &&
             a.rect.Width() < b.rect.Width();
    }
    if (!keep) Straighten(i, R.nDownOutLeft, R.nDownOutRight, false, Font);
    Straighten(i, R.nUpOutLeft, R.nUpOutRight, false, Font);
    Straighten(i, R.nDownOutRight, R.nDownOutLeft, true, Font);
    Straighten(i, R.nUpOutRight, R.nUpOutLeft, true, Font);

    // Joins on the left through a line spanning both pieces, below and then above.
    auto joinLeft = [&]() { return Merge2Sector(i, R.nLeftLine, 0, Font); };
    for (int side = 0; side < 2; side++) {
      const int L = R.nLeftLine;
      const int s = side == 0 ? R.nDownOutLeft : R.nUpOutLeft;
      if (L < 0 || s < 0) continue;
      STRU_LINEDIST& RL = D(L);
      CRegion& l = *At(L);
      const CRect& S = At(s)->rect;
      int t;
      if (At(s)->nLineNum >= 2)
        t = At(s)->nLineGap;
      else if (a.nLineNum >= 2 && l.nLineNum >= 2)
        t = a.nLineGap > l.nLineGap ? a.nLineGap : l.nLineGap;
      else if (a.nLineNum >= 2)
        t = a.nLineGap;
      else if (l.nLineNum >= 2)
        t = l.nLineGap;
      else
        t = Font.nH1;
      const int sRL = side == 0 ? RL.nDownOutRight : RL.nUpOutRight;
      const int g = side == 0 ? R.nDownGap : R.nUpGap, gL = side == 0 ? RL.nDownGap : RL.nUpGap;
      bool joined = false;
      if (sRL == s && g < 1.5 * t && gL < 1.5 * t && Spans(S, l.rect, a.rect, Font)) {
        r = joinLeft();
        if (Failed(r)) return r;
        joined = r == 1;
      }
      if (!joined && a.IsRegularText(Font, 1) && l.IsLittleRegion(Font) && S.left - Font.nH1_2 < l.rect.left) {
        r = joinLeft();
        if (Failed(r)) return r;
      }
    }

    // Joins on the right of small pieces that end within the line below (above).
    for (int side = 0; side < 2; side++) {
      const int Q = R.nRightLine;
      const int s = side == 0 ? R.nDownOutRight : R.nUpOutRight;
      if (Q < 0 || s < 0) continue;
      if (a.IsRegularText(Font, 1) && At(Q)->IsLittleRegion(Font) &&
          At(Q)->rect.right < At(s)->rect.right + Font.nH1_2) {
        r = Merge2Sector(i, Q, 1, Font);
        if (Failed(r)) return r;
      }
    }

    // Joins on the left by position.
    if (R.nLeftLine >= 0 && R.nLeftGap < Font.nH3) {
      const int L = R.nLeftLine;
      STRU_LINEDIST& RL = D(L);
      CRegion& l = *At(L);
      const CRect& ar = a.rect;
      const CRect& lr = l.rect;
      const bool band = ar.top - Min64(R.nUpOther, R.nUpNearestGap) < lr.top &&
                        lr.bottom < ar.bottom + Min64(R.nDownOther, R.nDownNearestGap) &&
                        lr.top - Min64(RL.nUpOther, RL.nUpNearestGap) < ar.top &&
                        ar.bottom < lr.bottom + Min64(RL.nDownOther, RL.nDownNearestGap);
      if (band && !(a.IsRegularText(Font, 1) && l.IsRegularText(Font, 1))) {
        const bool shared = (R.nDownNearest >= 0 && R.nDownNearest == RL.nDownNearest) ||
                            (R.nUpNearest >= 0 && R.nUpNearest == RL.nUpNearest) ||
                            (R.pDownOther && R.pDownOther == RL.pDownOther && R.nDownOther < R.nDownNearestGap &&
                             R.pDownOther->attribute != CRegion::HRULE) ||
                            (R.pUpOther && R.pUpOther == RL.pUpOther && R.nUpOther < R.nUpNearestGap &&
                             R.pUpOther->attribute != CRegion::HRULE);
        if (shared) {
          r = joinLeft();
          if (Failed(r)) return r;
        }
      }
    }
    if (R.nLeftLine >= 0 && R.nLeftGap < Font.nH3_2 &&
        (a.IsLittleRegion(Font) || At(R.nLeftLine)->IsLittleRegion(Font))) {
      r = joinLeft();
      if (Failed(r)) return r;
    }
    if (R.nLeftLine >= 0 && R.nLeftGap < Font.nH1_2) {
      r = joinLeft();
      if (Failed(r)) return r;
    }
    a.SetRegionFont(Font);
  }

  r = UniteOverlaps(12);
  if (Failed(r)) return r;
  return 1;
}

int CHTextRegionArray::ClusterTextLines(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables,
                                        CRegionArray& Pictures, CRegionArray& HRules, CRegionArray& VRules,
                                        CRegionArray& HList, STRU_FONTTYPE Font, int& io, CRegionArray* pOther) {
  nPageLineGap = nHLineGap;
  pOtherText = pOther;
  for (int pass = 0; pass < 101; pass++) {
    const int r = CombineSectors(Drawings, Tables, Pictures, HRules, VRules, Font, io);
    if (Failed(r)) return r;
    const int c = UniteOverlaps(32);
    if (Failed(c)) return c;
    Sort(2);
    if (r != 1) break;
  }
  int r = CombineEquation(HRules, Font);
  if (Failed(r)) return r;
  r = PickHLineInText(HRules, Font);
  if (Failed(r)) return r;
  r = FindTableNote(Drawings, Tables, Pictures, HRules, VRules, Font, io);
  if (Failed(r)) return r;
  for (int pass = 0; pass < 31; pass++) {
    r = CombineLines(Drawings, Tables, Pictures, VRules, HRules, Font, io);
    if (Failed(r)) return r;
    if (r != 1) break;
  }
  r = SplitRegion(HList, Font);
  if (Failed(r)) return r;
  PickRegions(1);
  r = CombineEquation(HRules, Font);
  if (Failed(r)) return r;
  return 0;
}
