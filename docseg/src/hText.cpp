// The horizontal text-line array: order, insertion and removal of lines, the neighbour records
// (lines and non-text regions on every side), and the two joins every pass is built from: stacking
// a line onto the one above it and joining a line beside another.
#include "hText.h"

#include <string.h>

#include "alloc.h"
#include "contract.h"

namespace {

const char kSource[] = "docseg/hText";

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

const STRU_LINEDIST kFresh = {nullptr, nullptr, kNoGap, kNoGap, kNoGap, kNoGap, -1, -1, -1, -1,     -1,    -1,
                              -1,      -1,      kNoGap, kNoGap, kNoGap, kNoGap, -1, -1, -1, kNoGap, kNoGap};

// Edges of a and b each less than d apart.
inline bool Aligned(const CRect& a, const CRect& b, int d) {
  return Abs(a.left - b.left) < d && Abs(a.right - b.right) < d;
}

}  // namespace

CTextLineArray::~CTextLineArray() { docseg_free(pDArray); }

void CTextLineArray::SortAlong() {
  for (int i = 0; i + 1 < nSize; i++)
    for (int j = i + 1; j < nSize; j++)
      if (Box(j).top < Box(i).top) {
        void* t = pData[i];
        pData[i] = pData[j];
        pData[j] = t;
        nDArraySize = -1;  // the records no longer match the places
      }
}

int CTextLineArray::AddAlong(CRegion& r) {
  const int top = Frame(r.rect).top;
  for (int i = 0; i < nSize; i++)
    if (Box(i).top > top) return InsertAt(i, &r) ? 1 : (int)DOCSEG_FAILED;
  return Add(&r) < 0 ? (int)DOCSEG_FAILED : 0;
}

int CHTextRegionArray::Sort(SORTBY by) {
  if (by == 2) SortAlong();
  return 0;
}

int CHTextRegionArray::AddRegion(CRegion& r, SORTBY by) {
  nDArraySize = -1;
  if (by == 0 || nSize == 0) return Add(&r) < 0 ? (int)DOCSEG_FAILED : 1;
  if (by != 2) return 0;
  return AddAlong(r);
}

int CTextLineArray::PickRegions(int nPick) {
  if (nPick < 0 || nPick > 2) return 0;
  // The records name lines by their place at the fill: they are read (and kept in step with the
  // lines) only while the block still matches the array.
  const bool records = pDArray && nDArraySize == nSize;
  int kept = 0;
  for (int i = 0; i < nSize; i++) {
    CRegion* r = At(i);
    const bool merged = records && pDArray[i].nMergedTo >= 0;
    const bool empty = r->Count() == 0;
    if ((nPick == 0 && merged) || (nPick == 1 && empty) || (nPick == 2 && (merged || empty))) {
      // A merged line has handed its components on; any left would name a line that is gone.
      for (int k = 0; k < r->Count(); k++)
        if (r->Cnc(k)->pRegion == r) r->Cnc(k)->pRegion = nullptr;
      r->CNCNoArray.RemoveAll();
      continue;
    }
    pData[kept] = pData[i];
    if (records) pDArray[kept] = pDArray[i];
    kept++;
  }
  nSize = kept;
  if (records) nDArraySize = kept;
  CompressMem();
  return 0;
}

BOOL CTextLineArray::AssignDArray() {
  docseg_free(pDArray);
  nDArraySize = 0;
  pDArray = (STRU_LINEDIST*)docseg_calloc((size_t)(nSize > 0 ? nSize : 1), sizeof(STRU_LINEDIST));
  if (!pDArray) return 0;
  nDArraySize = nSize;
  return 1;
}

int CHTextRegionArray::FillHDArray(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                                   CRegionArray& HRules, CRegionArray& VRules, STRU_FONTTYPE Font, int& io,
                                   BOOL bNearest) {
  (void)Drawings;  // handed on by every caller, never an obstacle
  // Short rules are strokes of the text (dashes, bars) rather than obstacles.
  return FillRecords(Tables, Pictures, HRules, VRules, Font, io == 1 ? 2 * Font.nH10 : Font.nH5, bNearest);
}

int CTextLineArray::FillRecords(CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                                CRegionArray& VRules, STRU_FONTTYPE Font, int shortRule, BOOL bNearest) {
  if (!AssignDArray()) return DOCSEG_FAILED;
  for (int i = 0; i < nSize; i++)
    if (At(i)->Count() > 0) pDArray[i] = kFresh;
  for (int i = 0; i < nSize; i++) {
    CRegion* a = At(i);
    if (a->Count() == 0) continue;
    STRU_LINEDIST& R = pDArray[i];
    int g = Max(nPageLineGap, a->nLineGap);
    if (g == 0) g = Font.nH1;
    const long long reach = (long long)g + Font.nH1;
    const CRect ri = Box(i);
    for (int j = i + 1; j < nSize; j++) {
      CRegion* b = At(j);
      if (b->Count() == 0) continue;
      const CRect rj = Box(j);
      const int gap = rj.top - ri.bottom;
      if (gap > reach) break;
      STRU_LINEDIST& Rj = pDArray[j];
      const bool across = HOverlap(ri, rj);
      if (across && gap >= 0) {
        R.nDownGap = Min(R.nDownGap, gap);
        if (R.nDownOutLeft < 0 && rj.left < ri.left - Font.nH1_2) R.nDownOutLeft = j;
        if (R.nDownOutRight < 0 && rj.right > ri.right + Font.nH1_2) R.nDownOutRight = j;
        if (R.nDownAlign < 0 && Aligned(ri, rj, Font.nH1)) R.nDownAlign = j;
        if (gap < 2LL * Rj.nUpGap) {
          Rj.nUpGap = Min(Rj.nUpGap, gap);
          if (Rj.nUpOutLeft < 0 && ri.left < rj.left - Font.nH1_2) Rj.nUpOutLeft = i;
          if (Rj.nUpOutRight < 0 && ri.right > rj.right + Font.nH1_2) Rj.nUpOutRight = i;
          if (Rj.nUpAlign < 0 && Aligned(ri, rj, Font.nH1)) Rj.nUpAlign = i;
        }
      }
      if (!(across && gap < 0) && (long long)rj.bottom - ri.top < (long long)ri.Height() + rj.Height() - 1) {
        // A pair side by side, d apart: each becomes the other's nearest line on that side.
        auto side = [&](STRU_LINEDIST& onRight, int rightLine, STRU_LINEDIST& onLeft, int leftLine, int d) {
          if (d <= 0) return;
          if (onRight.nLeftLine < 0 || d < onRight.nLeftGap) {
            onRight.nLeftLine = leftLine;
            onRight.nLeftGap = d;
          }
          if (onLeft.nRightLine < 0 || d < onLeft.nRightGap) {
            onLeft.nRightLine = rightLine;
            onLeft.nRightGap = d;
          }
        };
        side(R, i, Rj, j, ri.left - rj.right);
        side(Rj, j, R, i, rj.left - ri.right);
      }
    }
    FillOther(i, Tables, shortRule);
    FillOther(i, Pictures, shortRule);
    FillOther(i, HRules, shortRule);
    FillOther(i, VRules, shortRule);
    if (pOtherText) FillOther(i, *pOtherText, shortRule);
  }
  if (bNearest == 1) FindNearest();
  return 0;
}

int CHTextRegionArray::FillOtherHD(int i, CRegionArray& Other, STRU_FONTTYPE Font, int& io) {
  FillOther(i, Other, io == 1 ? 2 * Font.nH10 : Font.nH5);
  return 0;
}

void CTextLineArray::FillOther(int i, CRegionArray& Other, int shortRule) {
  if (!pDArray || i < 0 || i >= nDArraySize) return;
  STRU_LINEDIST& R = pDArray[i];
  const CRect a = Box(i);
  for (int k = 0; k < Other.nSize; k++) {
    CRegion* o = Other.At(k);
    if (o == At(i)) continue;
    if (o->attribute == CRegion::HRULE && o->rect.Width() < shortRule) continue;
    const CRect b = Frame(o->rect);
    if (HOverlap(b, a)) {
      int d = b.top - a.bottom;
      if (d > 0 && d < R.nDownOther) {
        R.pDownOther = o;
        R.nDownOther = d;
      } else {
        d = a.top - b.bottom;
        if (d > 0 && d < R.nUpOther) {
          R.pUpOther = o;
          R.nUpOther = d;
        }
      }
    } else if (VOverlap(b, a)) {
      int d = a.left - b.right;
      if (d > 0 && d < R.nLeftOther) {
        R.nLeftOther = d;
      } else {
        d = b.left - a.right;
        if (d > 0 && d < R.nRightOther) R.nRightOther = d;
      }
    }
  }
}

int CTextLineArray::FindNearest() {
  if (!pDArray || nDArraySize != nSize) return 0;
  for (int i = 0; i < nSize; i++) {
    if (At(i)->Count() == 0) continue;
    const CRect a = Box(i);
    for (int j = i + 1; j < nSize; j++) {
      if (At(j)->Count() == 0) continue;
      const CRect b = Box(j);
      const int gap = b.top - a.bottom;
      if (gap < 0 || !HOverlap(a, b)) continue;
      if (gap < pDArray[i].nDownNearestGap) {
        pDArray[i].nDownNearest = j;
        pDArray[i].nDownNearestGap = gap;
      }
      if (gap < pDArray[j].nUpNearestGap) {
        pDArray[j].nUpNearest = i;
        pDArray[j].nUpNearestGap = gap;
      }
    }
  }
  return 0;
}

int CHTextRegionArray::Merge2Lines(int i, int j, STRU_FONTTYPE Font, BOOL bCheck) {
  return StackChain(i, j, Font, bCheck);
}

bool CHTextRegionArray::RefuseStack(int i, int j, int step, STRU_FONTTYPE Font, BOOL bCheck) {
  STRU_LINEDIST& Ri = pDArray[i];
  STRU_LINEDIST& Rj = pDArray[j];
  CRegion& a = *At(i);
  CRegion& b = *At(j);
  const int hi = a.nCharHeight, hj = b.nCharHeight, ni = a.nLineNum, nj = b.nLineNum;
  const int gi = a.nLineGap, gj = b.nLineGap, G = nPageLineGap;
  const bool bothBlocks = ni >= 2 && nj >= 2;
  if (bCheck == 1 && step == 0 && HeightsApart(hi, hj, 2, Font) && !bothBlocks) return true;
  if (HeightsApart(hi, hj, 3, Font) && !bothBlocks) return true;
  const int k = Rj.nDownAlign;
  if (k >= 0 && k < nDArraySize && Rj.nDownGap < Ri.nDownGap / 2) {
    const int hk = At(k)->nCharHeight;
    if (Abs(hj - hk) < Abs(hi - hj)) return true;  // j goes better with the line below it
  }
  const int t = (hj * 1.5 < hi || hi < hj / 1.5) ? 3 : 5;
  if (ni >= 2 && Ri.nDownGap >= (long long)t * gi / 2 && gi > G / 2) return true;
  if (nj >= 2 && Ri.nDownGap >= (long long)t * gj / 2 && gj > G / 2) return true;
  if (ni == 1 && nj == 1) {
    if (Ri.nDownGap > 2LL * G && !(2 * hj / 3 < hi && hi < 3 * hj / 2)) return true;
    if (Ri.nDownGap > Font.nH3_2) return true;
  }
  if (a.nFlag == 0 && b.nFlag != 0) return true;  // a table note is never stacked under ordinary text
  if ((long long)b.rect.Height() + Ri.nDownGap >= Ri.nDownOther) return true;
  return false;
}

int CTextLineArray::StackChain(int i, int j, STRU_FONTTYPE Font, BOOL bCheck) {
  if (!pDArray || i < 0 || j < 0 || i >= nDArraySize || j >= nDArraySize || i == j) return 0;
  // The aligned lines below j follow it one after the other, each tested as j was without the
  // factor-2 check; the first refusal ends the column.
  int result = 0;
  for (int step = 0; j >= 0 && j < nDArraySize && j != i; step++) {
    STRU_LINEDIST& Ri = pDArray[i];
    STRU_LINEDIST& Rj = pDArray[j];
    CRegion& a = *At(i);
    CRegion& b = *At(j);
    if (Rj.nMergedTo >= 0 || RefuseStack(i, j, step, Font, bCheck)) break;
    const int ni = a.nLineNum, nj = b.nLineNum, gi = a.nLineGap, gj = b.nLineGap;
    const long long gap = GapBelow(Ri);
    const int merged = a.MergeRegion(b);
    if (merged == DOCSEG_FAILED) return merged;
    if (merged != 1) break;
    const CRegion::ATTRIBUTE kind = bTurned ? CRegion::VTEXT : CRegion::HTEXT;
    if (b.attribute == kind && a.attribute != kind) a.attribute = kind;
    long long g = ((long long)(ni - 1) * gi + (long long)(nj - 1) * gj + gap) / Max(ni + nj - 1, 1);
    if (g > kNoGap) g = kNoGap;
    a.nLineGap = (int)g;
    DOCSEG_CHECK(a.nLineGap >= 0, "GetAt(i)->nLineGap >= 0", bTurned ? "docseg/vText" : kSource,
                 bTurned ? "BOOL CVTextRegionArray::Merge2Lines(int, int, STRU_FONTTYPE, BOOL)"
                         : "BOOL CHTextRegionArray::Merge2Lines(int, int, STRU_FONTTYPE, BOOL)");
    GapBelow(Ri) = GapBelow(Rj);
    Ri.nDownOther = Rj.nDownOther;
    a.nLineNum = ni + nj;
    if (!bTurned) a.SetRegionFont(Font);  // a column keeps its height until its pass sets it
    Rj.nMergedTo = i;
    if (step == 0) result = 1;
    if (Rj.nDownAlign <= j) break;  // records name lines below only; anything else ends the column
    j = Rj.nDownAlign;
  }
  return result;
}

int CHTextRegionArray::Merge2Sector(int i, int j, int nSide, STRU_FONTTYPE Font) {
  return JoinSector(i, j, nSide, Font, Font.nH4_5, false, CRegion::HTEXT, true);
}

int CTextLineArray::JoinSector(int i, int j, int nSide, STRU_FONTTYPE Font, int apartGap, bool eitherSide,
                               CRegion::ATTRIBUTE kind, bool carryFlag) {
  if (!pDArray || i < 0 || j < 0 || i >= nDArraySize || j >= nDArraySize || i == j) return 0;
  STRU_LINEDIST& Ri = pDArray[i];
  STRU_LINEDIST& Rj = pDArray[j];
  if (Ri.nMergedTo != -1 || Rj.nMergedTo != -1) return 0;
  CRegion& a = *At(i);
  CRegion& b = *At(j);
  const CRect ra = Box(i), rb = Box(j);
  const bool apart = HeightsApart(a.nCharHeight, b.nCharHeight, 2, Font);
  // Lines of unequal type far apart still join when their cross sizes match.
  auto matched = [&]() {
    const int ha = ra.Height(), hb = rb.Height();
    return ha < 3 * hb / 2 && ha > 2 * hb / 3;
  };
  if (nSide == 1) {
    // Nothing non-text in the way on either side.
    if (!((long long)rb.Width() + Ri.nRightGap < Ri.nRightOther &&
          (long long)ra.Width() + Rj.nLeftGap < Rj.nLeftOther))
      return 0;
    if (apart && Ri.nRightGap > apartGap && !(eitherSide && matched())) return 0;
    Ri.nRightLine = Rj.nRightLine;
    Ri.nDownOutRight = Rj.nDownOutRight;
    Ri.nUpOutRight = Rj.nUpOutRight;
    Ri.nRightGap = Rj.nRightGap;
    Ri.nRightOther = Rj.nRightOther;
  } else {
    if (!((long long)rb.Width() + Ri.nLeftGap < Ri.nLeftOther &&
          (long long)ra.Width() + Rj.nRightGap < Rj.nRightOther))
      return 0;
    if (apart && Ri.nLeftGap > apartGap && !matched()) return 0;
    Ri.nLeftLine = Rj.nLeftLine;
    Ri.nDownOutLeft = Rj.nDownOutLeft;
    Ri.nUpOutLeft = Rj.nUpOutLeft;
    Ri.nLeftGap = Rj.nLeftGap;
    Ri.nLeftOther = Rj.nLeftOther;
  }
  // A line never names itself as its own neighbour after taking the other's side.
  if (Ri.nRightLine == i) Ri.nRightLine = -1;
  if (Ri.nLeftLine == i) Ri.nLeftLine = -1;
  Rj.nMergedTo = i;
  const int merged = a.MergeRegion(b);
  if (merged != 1) return merged;
  if (carryFlag && b.nFlag) a.nFlag = 1;
  a.nLineGap = Max(a.nLineGap, b.nLineGap);
  a.nLineNum = Max(a.nLineNum, b.nLineNum);
  a.attribute = kind;
  return 1;
}
