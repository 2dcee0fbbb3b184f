// The vertical text-line array: order and insertion of columns, their neighbour records (the shared
// fill in the turned frame), the stacking of a column onto the one on its right, the paragraph pass,
// the row split of column blocks, the clustering driver and the joining of large single characters.
#include "vText.h"

#include "alloc.h"
#include "contract.h"

namespace {

const char kSource[] = "docseg/vText";
const char kSplit[] = "int CVTextRegionArray::SplitRegion(CRegionArray&, STRU_FONTTYPE)";

inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline long long Min64(long long a, long long b) { return a < b ? a : b; }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline bool Failed(int r) { return r == (int)DOCSEG_FAILED; }

// Lets go of every component of a region that still names it, and empties its array.
void Release(CRegion& r) {
  for (int k = 0; k < r.Count(); k++)
    if (r.Cnc(k)->pRegion == &r) r.Cnc(k)->pRegion = nullptr;
  r.CNCNoArray.RemoveAll();
}

// Character heights within a factor 2 of each other.
inline bool Within2(int a, int b) { return a < 2 * b && b / 2 < a; }

}  // namespace

int CVTextRegionArray::Sort(SORTBY by) {
  if (by == 3) SortAlong();
  return 0;
}

int CVTextRegionArray::AddRegion(CRegion& r, SORTBY by) {
  nDArraySize = -1;
  if (by == 0 || nSize == 0) return Add(&r) < 0 ? (int)DOCSEG_FAILED : 1;
  if (by != 3) return 0;
  return AddAlong(r);
}

void CVTextRegionArray::SwapGaps() {
  for (int i = 0; i < nDArraySize; i++) {
    STRU_LINEDIST& R = pDArray[i];
    const int32_t t = R.nUpGap;
    R.nUpGap = R.nDownGap;
    R.nDownGap = t;
  }
}

void CVTextRegionArray::SwapNearestGaps() {
  for (int i = 0; i < nDArraySize; i++) {
    STRU_LINEDIST& R = pDArray[i];
    const int32_t t = R.nUpNearestGap;
    R.nUpNearestGap = R.nDownNearestGap;
    R.nDownNearestGap = t;
  }
}

int CVTextRegionArray::FillVDArray(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                   CRegionArray& HRules, CRegionArray& VRules, STRU_FONTTYPE Font, BOOL bNearest) {
  (void)Drawings;  // handed on by every caller, never an obstacle
  // Every region counts as an obstacle: no rule is a stroke of a column.
  const int r = FillRecords(Tables, Pictures, HRules, VRules, Font, 0, 0);
  if (Failed(r)) return r;
  SwapGaps();
  if (bNearest == 1) FindNearest();
  return 0;
}

int CVTextRegionArray::FillOtherHD(int i, CRegionArray& Other) {
  FillOther(i, Other, 0);
  return 0;
}

int CVTextRegionArray::FindNearest() {
  if (!pDArray || nDArraySize != nSize) return 0;
  SwapNearestGaps();
  CTextLineArray::FindNearest();
  SwapNearestGaps();
  return 0;
}

int CVTextRegionArray::Merge2Lines(int i, int j, STRU_FONTTYPE Font, BOOL bCheck) {
  return StackChain(i, j, Font, bCheck);
}

bool CVTextRegionArray::RefuseStack(int i, int j, int step, STRU_FONTTYPE Font, BOOL bCheck) {
  STRU_LINEDIST& Ri = pDArray[i];
  CRegion& a = *At(i);
  CRegion& b = *At(j);
  const int hi = a.nCharHeight, hj = b.nCharHeight, ni = a.nLineNum, nj = b.nLineNum;
  const int gi = a.nLineGap, gj = b.nLineGap, G = nPageLineGap;
  const long long gap = Ri.nUpGap;
  if (bCheck == 1 && step == 0 && HeightsApart(hi, hj, 2, Font)) return true;
  const int t = (2 * hj < hi || hi < hj / 2) ? 3 : 6;
  if (ni >= 2 && gap >= (long long)t * gi / 2 && gi > G / 2) return true;
  if (nj >= 2 && gap >= (long long)t * gj / 2 && gj > G / 2) return true;
  if (ni == 1 && nj == 1) {
    if (gap > 2LL * G && !(2 * hj / 3 < hi && hi < 3 * hj / 2)) return true;
    if (gap > 3LL * G) return true;
  }
  if ((long long)b.rect.Width() + gap >= Ri.nDownOther) return true;
  return false;
}

int CVTextRegionArray::CombineSectors(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                      CRegionArray& HRules, CRegionArray& VRules, STRU_FONTTYPE Font) {
  const int r = FillVDArray(Drawings, Tables, Pictures, HRules, VRules, Font, 0);
  return Failed(r) ? r : SectorPass(Font);
}

int CVTextRegionArray::CombineLines(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                    CRegionArray& VRules, CRegionArray& HRules, STRU_FONTTYPE Font) {
  Sort(3);
  int r = FillVDArray(Drawings, Tables, Pictures, VRules, HRules, Font, 0);
  if (Failed(r)) return r;
  r = StackParagraphs(Font);
  if (r != 1) return r;

  PickRegions(0);
  Sort(3);
  r = FillVDArray(Drawings, Tables, Pictures, VRules, HRules, Font, 1);
  if (Failed(r)) return r;
  for (int i = 0; i < nSize; i++) {
    STRU_LINEDIST& R = D(i);
    if (R.nMergedTo >= 0) continue;
    CRegion& a = *At(i);
    // A block of regular columns keeps its own top and bottom.
    if (!(a.IsRegularText(Font, 2) && !a.IsSingleLine(2, Font))) {
      Straighten(i, R.nDownOutLeft, R.nDownOutRight, false, Font);
      Straighten(i, R.nUpOutLeft, R.nUpOutRight, false, Font);
      Straighten(i, R.nDownOutRight, R.nDownOutLeft, true, Font);
      Straighten(i, R.nUpOutRight, R.nUpOutLeft, true, Font);
    }

    // The piece above joins through a column on either side that spans both.
    // Once joined, the piece above is gone: the later joins are for a piece not yet joined.
    const int L = R.nLeftLine;
    bool joinedL = false;
    for (int side = 0; side < 2 && L >= 0 && !joinedL; side++) {
      const int s = side == 0 ? R.nDownOutLeft : R.nUpOutLeft;
      if (s < 0) continue;
      STRU_LINEDIST& RL = D(L);
      CRegion& l = *At(L);
      int t;
      if (At(s)->nLineNum >= 2)
        t = At(s)->nLineGap;
      else if (a.nLineNum >= 2 && l.nLineNum >= 2)
        t = Max(a.nLineGap, l.nLineGap);
      else if (a.nLineNum >= 2)
        t = a.nLineGap;
      else if (l.nLineNum >= 2)
        t = l.nLineGap;
      else
        t = Font.nH1;
      const int sRL = side == 0 ? RL.nDownOutRight : RL.nUpOutRight;
      const int g = side == 0 ? R.nUpGap : R.nDownGap, gL = side == 0 ? RL.nUpGap : RL.nDownGap;
      if (sRL != s || !(g < 1.5 * t && gL < 1.5 * t)) continue;
      // Not when a column nearer on that side stands between the two pieces' reach.
      bool blocked;
      if (side == 0)
        blocked = (R.nUpNearest >= 0 && At(R.nUpNearest)->rect.left < l.rect.right) ||
                  (RL.nUpNearest >= 0 && At(RL.nUpNearest)->rect.left < a.rect.right);
      else
        blocked = (R.nDownNearest >= 0 && At(R.nDownNearest)->rect.right > l.rect.left) ||
                  (RL.nDownNearest >= 0 && At(RL.nDownNearest)->rect.right > a.rect.left);
      if (blocked) continue;
      r = Merge2Sector(i, L, 0, Font);
      if (Failed(r)) return r;
      joinedL = r == 1;
    }

    // The piece above joins by position.
    if (L >= 0 && !joinedL && R.nLeftGap < Font.nH3 && Within2(a.nCharHeight, At(L)->nCharHeight)) {
      STRU_LINEDIST& RL = D(L);
      CRegion& l = *At(L);
      const CRect& ar = a.rect;
      const CRect& lr = l.rect;
      const bool band = ar.left - Min64(R.nDownOther, R.nUpNearestGap) < lr.left &&
                        lr.right < ar.right + Min64(R.nUpOther, R.nDownNearestGap) &&
                        lr.left - Min64(RL.nDownOther, RL.nUpNearestGap) < ar.left &&
                        ar.right < lr.right + Min64(RL.nUpOther, RL.nDownNearestGap);
      if (band && !(a.IsRegularText(Font, 2) && l.IsRegularText(Font, 2))) {
        const bool shared = R.nUpNearest == RL.nUpNearest || R.nDownNearest == RL.nDownNearest ||
                            (R.pUpOther && R.pUpOther == RL.pUpOther && R.nUpOther < R.nDownNearestGap &&
                             R.pUpOther->attribute != CRegion::VRULE) ||
                            (R.pDownOther && R.pDownOther == RL.pDownOther && R.nDownOther < R.nUpNearestGap &&
                             R.pDownOther->attribute != CRegion::VRULE);
        if (shared) {
          r = Merge2Sector(i, L, 0, Font);
          if (Failed(r)) return r;
        }
      }
    }
  }

  r = UniteOverlaps(12);
  if (Failed(r)) return r;
  return 1;
}

int CVTextRegionArray::PieceKind(CRegion& piece, CRegion& col, int gapAfter, STRU_FONTTYPE Font) {
  (void)gapAfter;
  (void)Font;
  if (piece.Count() == 0) return -1;
  // The character height as copied: no SetRegionFont on a piece of a column.
  piece.ReadAttr(col);
  const int hL = piece.nCharHeight, wP = piece.rect.Width(), pitch = hL + piece.nLineGap;
  return pitch > 0 && wP > 3 * hL / 2 + piece.nLineGap && piece.Count() > 4 * (wP / pitch) / 5 ? 1 : 0;
}

int CVTextRegionArray::SplitRegion(CRegionArray& Out, STRU_FONTTYPE Font) {
  const int columns = nSize;
  for (int ci = columns - 1; ci >= 0; ci--) {
    CRegion& col = *At(ci);
    if (col.Count() == 0) continue;
    const int hL = col.nCharHeight, m = Max(hL, Font.nH1);
    const CRect box = col.rect;
    const int H = box.Height() + 1;
    if (H <= 0) continue;

    // Row occupancy of the components at least 5 pixels high, with the cuts of the gaps.
    void* block = docseg_calloc((size_t)H, sizeof(int) + 1);
    if (!block) return DOCSEG_FAILED;
    int* cuts = (int*)block;
    unsigned char* npHDot = (unsigned char*)(cuts + H);
    for (int k = 0; k < col.Count(); k++) {
      const CRect& c = col.Cnc(k)->rect;
      if (c.Height() < 5 || c.top < box.top) continue;
      // A component reaching below the column's box (a box moved by the straightening) is clipped
      // to the table.
      const int from = c.top - box.top, to = Min(c.top - box.top + c.Height(), H - 1);
      if (from > to) continue;
      DOCSEG_CHECK(to + 1 <= H, "Block.rect.top - rect.top+Block.rect.Height()+1 <= npHDot", kSource, kSplit);
      for (int y = from; y <= to; y++) npHDot[y] = 1;
    }
    // Gaps taller than three quarters of a character cut at their middle, a piece at least three
    // characters high before each cut and after the last.
    int lead = 0, last = 0;
    const int nCuts = LineCuts(npHDot, H, m, 3 * m, cuts, nullptr, lead, last);
    if (nCuts < 0) {
      docseg_free(block);
      continue;
    }
    const int trail = H - 1 - last;
    col.rect.top = box.top + lead;
    col.rect.bottom = box.bottom - trail;
    const int pieces = nCuts + 1;
    if (pieces < 2 || pieces > 3 || col.nLineNum < 2) {
      docseg_free(block);
      continue;
    }

    const int r = SplitPieces(col, box, cuts, nullptr, pieces, lead, last, Out, Font);
    if (Failed(r)) {
      docseg_free(block);
      return r;
    }
    Release(col);
    docseg_free(block);
  }
  return 0;
}

int CVTextRegionArray::ClusterTextLines(int nVLineGap, CRegionArray& Drawings, CRegionArray& Tables,
                                        CRegionArray& Pictures, CRegionArray& HRules, CRegionArray& VRules,
                                        CRegionArray& VList, STRU_FONTTYPE Font, CRegionArray* pOther) {
  nPageLineGap = nVLineGap;
  pOtherText = pOther;
  for (int pass = 0; pass < 101; pass++) {
    const int r = CombineSectors(Drawings, Tables, Pictures, HRules, VRules, Font);
    if (Failed(r)) return r;
    const int c = UniteOverlaps(32);
    if (Failed(c)) return c;
    Sort(3);
    if (r != 1) break;
  }
  for (int pass = 0; pass < 31; pass++) {
    const int r = CombineLines(Drawings, Tables, Pictures, VRules, HRules, Font);
    if (Failed(r)) return r;
    if (r != 1) break;
  }
  const int r = SplitRegion(VList, Font);
  if (Failed(r)) return r;
  PickRegions(1);
  return 0;
}

int CVTextRegionArray::CombineDiscrete(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables,
                                       CRegionArray& Pictures, CRegionArray& HRules, CRegionArray& VRules,
                                       CRegionArray& VList, CRegionArray& HList, STRU_FONTTYPE Font) {
  (void)VList;  // the array's columns are its regions
  nPageLineGap = nHLineGap;
  pOtherText = &HList;
  int r = FillVDArray(Drawings, Tables, Pictures, HRules, VRules, Font, 1);
  if (Failed(r)) return r;
  int result = 0;
  bool stacked = false;
  for (int i = 0; i < nSize; i++) {
    if (D(i).nMergedTo != -1 || D(i).nDownAlign < 0) continue;
    r = Merge2Lines(i, D(i).nDownAlign, Font, 1);
    if (Failed(r)) return r;
    if (r == 1) {
      At(i)->SetRegionFont(Font);
      stacked = true;
    }
  }
  if (stacked) {
    PickRegions(0);
    result = 1;
  }
  for (int pass = 0; pass < 30; pass++) {
    Sort(3);
    r = FillVDArray(Drawings, Tables, Pictures, HRules, VRules, Font, 1);
    if (Failed(r)) return r;
    bool joined = false;
    for (int i = 0; i < nSize; i++) {
      STRU_LINEDIST& R = D(i);
      const int L = R.nLeftLine;
      if (R.nMergedTo >= 0 || L < 0) continue;
      STRU_LINEDIST& RL = D(L);
      CRegion& a = *At(i);
      CRegion& l = *At(L);
      const CRect& ar = a.rect;
      const CRect& lr = l.rect;
      const bool band = ar.left - (long long)R.nUpNearestGap < lr.left &&
                        lr.right < ar.right + (long long)R.nDownNearestGap &&
                        lr.left - (long long)RL.nUpNearestGap < ar.left &&
                        ar.right < lr.right + (long long)RL.nDownNearestGap;
      // Two large single characters of one column, edge on edge.
      if (!band || a.nLineNum >= 2 || l.nLineNum >= 2 || ar.Width() < Font.nH3_2 || a.nCharHeight <= Font.nH2 ||
          l.nCharHeight <= Font.nH2 || Abs(ar.left - lr.left) >= Font.nH1_2 || Abs(ar.right - lr.right) >= Font.nH1_2)
        continue;
      r = Merge2Sector(i, L, 0, Font);
      if (Failed(r)) return r;
      if (r == 1) {
        a.SetRegionFont(Font);
        if (Failed(a.GetLineNum(Font))) return DOCSEG_FAILED;
        joined = true;
        result = 1;
      }
    }
    PickRegions(0);
    if (!joined) break;
  }
  return result;
}
