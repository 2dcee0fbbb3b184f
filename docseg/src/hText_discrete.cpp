// The discrete pass of the horizontal text lines: after titles and pictures are settled, short and
// isolated pieces (single characters, numbers, footnote marks, fragments) join the line on their
// left or the line above them, aligned lines stack into blocks, and on pages full of rule-like
// regions narrow vertical strips beside tall blocks are taken into them.
#include "alloc.h"
#include "hText.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline long long Min64(long long a, long long b) { return a < b ? a : b; }
inline bool Failed(int r) { return r == (int)DOCSEG_FAILED; }
inline bool Within2(int a, int b) { return a < 2 * b && b / 2 < a; }

}  // namespace

int CHTextRegionArray::CombineDiscrete(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables,
                                       CRegionArray& Pictures, CRegionArray& HRules, CRegionArray& VRules,
                                       CRegionArray& HList, CRegionArray& VList, int bManyRules, STRU_FONTTYPE Font,
                                       int& io) {
  (void)HList;  // the array's lines are its regions
  nPageLineGap = nHLineGap;
  pOtherText = &VList;
  int result = 0;

  // Aligned lines stacked into blocks: 1 when any were, DOCSEG_FAILED.
  auto stack = [&]() -> int {
    int r = FillHDArray(Drawings, Tables, Pictures, HRules, VRules, Font, io, 1);
    if (Failed(r)) return r;
    bool merged = false;
    for (int i = 0; i < nSize; i++) {
      if (D(i).nMergedTo == -1 && D(i).nDownAlign >= 0) {
        r = Merge2Lines(i, D(i).nDownAlign, Font, 1);
        if (Failed(r)) return r;
        merged |= r == 1;
      }
    }
    for (int i = 0; i < nSize; i++) At(i)->SetRegionFont(Font);
    if (merged) PickRegions(0);
    return merged ? 1 : 0;
  };
  int r = stack();
  if (Failed(r)) return r;
  result |= r;

  for (int pass = 0; pass < 30; pass++) {
    Sort(2);
    r = FillHDArray(Drawings, Tables, Pictures, HRules, VRules, Font, io, 1);
    if (Failed(r)) return r;
    bool joined = false;
    for (int i = 0; i < nSize; i++) {
      STRU_LINEDIST& R = D(i);
      if (R.nMergedTo >= 0) continue;
      CRegion& a = *At(i);
      const bool aRegular = a.IsRegularText(Font, 1);
      // The line's font and line count after it took another in.
      auto settle = [&]() -> int {
        a.SetRegionFont(Font);
        if (Failed(a.GetLineNum(Font))) return DOCSEG_FAILED;
        joined = true;
        return 1;
      };

      // Line i takes in the line above it (k), its box growing by k's: the free room on every side
      // shrinks by the growth on that side.
      auto joinUp = [&](int k) -> int {
        STRU_LINEDIST& Rk = D(k);
        CRect U = a.rect;
        CRect kr = At(k)->rect;
        ::UnionRect(&U, &kr);
        R.nUpOther -= a.rect.top - U.top;
        R.nLeftOther -= a.rect.left - U.left;
        R.nRightOther -= U.right - a.rect.right;
        R.nUpNearest = Rk.nUpNearest;
        const int m = a.MergeRegion(*At(k));
        if (m != 1) return m;
        Rk.nMergedTo = i;
        return settle();
      };
      auto upward = [&]() -> int {
        const int k = R.nUpNearest;
        if (k < 0 || k == i || !(R.nUpNearestGap < Font.nH2 && R.nUpNearestGap < R.nUpOther)) return 0;
        STRU_LINEDIST& Rk = D(k);
        CRegion& K = *At(k);
        if (Rk.nMergedTo >= 0 || K.Count() == 0) return 0;
        const CRect &ir = a.rect, &kr = K.rect;
        const long long kLeft = Min64(Rk.nLeftGap, Rk.nLeftOther), kRight = Min64(Rk.nRightGap, Rk.nRightOther);
        const long long iLeft = Min64(R.nLeftGap, R.nLeftOther), iRight = Min64(R.nRightGap, R.nRightOther);
        if (!(kr.left - kLeft < ir.left && ir.right < kr.right + kRight && ir.left - iLeft < kr.left &&
              kr.right < ir.right + iRight))
          return 0;
        if (Min64(kLeft, iLeft) <= Font.nH3 && R.nLeftLine != Rk.nLeftLine) return 0;
        if (Min64(kRight, iRight) <= Font.nH3 && R.nRightLine != Rk.nRightLine) return 0;
        const int hi = a.nCharHeight, hk = K.nCharHeight;
        const bool kRegular = K.IsRegularText(Font, 1);
        bool admit;
        if (!aRegular && !kRegular)
          admit = Within2(hi, hk);
        else if ((K.nLineNum < 2 && !aRegular) || (a.nLineNum < 2 && !kRegular))
          admit = 3 * hk / 4 < hi && hi < 4 * hk / 3;
        else
          admit = io == 2 && Within2(hi, hk);
        if (!admit || a.nFlag != 0) return 0;
        if ((hi > Font.nH4 || hk > Font.nH4) && io == 1) return 0;
        // A large heading set well left of a smaller first line stays apart from it.
        if (i == 1 && k == 0 && io == 1 && hk > Font.nH1 && hi >= Font.nH2 - 5 && hi > hk &&
            ir.CenterPoint().x < (long long)kr.left - 300 && kr.Width() < ir.Width())
          return 0;
        return joinUp(k);
      };
      // A line alone in its row under a line of similar type.
      auto loneUpward = [&]() -> int {
        const int k = R.nUpNearest;
        if (k < 0 || k == i || !(R.nUpNearestGap < R.nUpOther)) return upward();
        STRU_LINEDIST& Rk = D(k);
        CRegion& K = *At(k);
        const int hi = a.nCharHeight, hk = K.nCharHeight;
        if (Rk.nMergedTo >= 0 || K.Count() == 0 || !Within2(hi, hk)) return 0;
        if (3 * hi / 2 < hk && hi > Font.nH2_3 && R.nUpNearestGap > 2LL * Max(a.nLineGap, K.nLineGap)) return 0;
        if (Rk.nLeftLine >= 0 || Rk.nRightLine >= 0 || R.nUpGap >= Font.nH1) return upward();
        CRect U = a.rect;
        CRect kr = K.rect;
        ::UnionRect(&U, &kr);
        const CRect& ir = a.rect;
        if (ir.top - (long long)R.nUpOther < U.top && U.bottom < kr.bottom + (long long)Rk.nDownOther &&
            ir.left - (long long)R.nLeftOther < U.left && U.right < ir.right + (long long)R.nRightOther &&
            kr.left - (long long)Rk.nLeftOther < U.left && U.right < kr.right + (long long)Rk.nRightOther &&
            a.nFlag == 0)
          return joinUp(k);
        return upward();
      };

      const int L = R.nLeftLine;
      const long long d = R.nLeftGap;
      // 0 done, 1 left join, 2 upward step, 3 lone upward step.
      int step;
      if (L < 0) {
        step = R.nRightLine >= 0 ? 2 : 3;
      } else if ((io == 1 || io == 2) && d < Font.nH3) {
        step = 1;
      } else {
        STRU_LINEDIST& RL = D(L);
        CRegion& l = *At(L);
        const CRect &ir = a.rect, &lr = l.rect;
        const bool band = ir.top - (long long)R.nUpNearestGap < lr.top &&
                          lr.bottom < ir.bottom + (long long)R.nDownNearestGap &&
                          lr.top - (long long)RL.nUpNearestGap < ir.top &&
                          ir.bottom < lr.bottom + (long long)RL.nDownNearestGap;
        const bool oneLine = a.nLineNum < 2;
        // 4 tile test, 5 large-character test, 6 column test.
        int test = 0;
        if (!band)
          step = 2;
        else if (d < Font.nH1_3)
          step = 1;
        else if (a.IsLittleRegion(Font) && l.IsLittleRegion(Font) && d < Font.nH3 && RL.nLeftGap > Font.nH3 &&
                 R.nRightGap > Font.nH3)
          step = 1;  // two isolated fragments
        else if (d >= Font.nH10)
          step = 2;
        else if (oneLine && ir.Height() <= Font.nH2)
          test = 6;
        else if (oneLine)
          test = d < Font.nH3 ? 4 : 5;
        else if (d < Font.nH3)
          test = 4;
        else
          step = 2;
        if (test == 4) test = a.IsHTileBlock(l, Font) ? 5 : Within2(a.nCharHeight, l.nCharHeight) ? 6 : 5;
        if (test == 5) {
          if (oneLine && ir.Height() >= Font.nH3_2 && l.nLineNum < 2 && a.nCharHeight > Font.nH2 &&
              l.nCharHeight > Font.nH2 && Abs(ir.top - lr.top) < Font.nH1_2 && Abs(ir.bottom - lr.bottom) < Font.nH1_2)
            test = 6;
          else
            step = 2;
        }
        if (test == 6) {
          step = 1;
          // What stands below and above a line: the nearer of a non-text region and a close line.
          struct Near {
            bool set;
            int left, right;
            const void* id;
          };
          auto below = [&](STRU_LINEDIST& X) -> Near {
            if (X.pDownOther && X.nDownOther < X.nDownNearestGap)
              return {true, X.pDownOther->rect.left, X.pDownOther->rect.right, X.pDownOther};
            if (X.nDownNearest >= 0 && X.nDownNearestGap <= Font.nH2)
              return {true, At(X.nDownNearest)->rect.left, At(X.nDownNearest)->rect.right, At(X.nDownNearest)};
            return {false, 0, 0, nullptr};
          };
          auto above = [&](STRU_LINEDIST& X) -> Near {
            if (X.pUpOther && X.nUpOther < X.nUpNearestGap)
              return {true, X.pUpOther->rect.left, X.pUpOther->rect.right, X.pUpOther};
            if (X.nUpNearest >= 0 && X.nUpNearestGap <= Font.nH2)
              return {true, At(X.nUpNearest)->rect.left, At(X.nUpNearest)->rect.right, At(X.nUpNearest)};
            return {false, 0, 0, nullptr};
          };
          const Near ib = below(R), ia = above(R), lb = below(RL), la = above(RL);
          // The two stand in different columns of the page.
          if (ib.set && ia.set && lb.set && la.set && ib.id != lb.id && ia.id != la.id &&
              Abs(ib.left - ia.left) < Font.nH1 && Abs(lb.right - la.right) < Font.nH1 && ib.left < ir.left &&
              lb.right > lr.right)
            step = 0;
          // Aligned lines of different blocks.
          if (step && Abs(ir.top - lr.top) < Font.nH1_2 && Abs(ir.bottom - lr.bottom) < Font.nH1_2 &&
              Abs(a.nLineNum - l.nLineNum) >= 2 && Abs(a.nCharHeight - l.nCharHeight) >= 5)
            step = 0;
          // A small mark beside a block of regular text, or the reverse, with more than a space between.
          if (step && Font.nH2_3 < lr.Width() && lr.Width() < Font.nH3_2 && lr.Height() < ir.Height() / 2 &&
              !l.IsRegularText(Font, 2) && aRegular && d > Font.nH1)
            step = 0;
          if (step && Font.nH2_3 < ir.Width() && ir.Width() < Font.nH3_2 && ir.Height() < lr.Height() / 2 &&
              l.IsRegularText(Font, 1) && !a.IsRegularText(Font, 2) && d > Font.nH1 && io != 1)
            step = 0;
        }
      }
      if (step == 1) {
        r = Merge2Sector(i, L, 0, Font);
        if (Failed(r)) return r;
        if (r == 1 && Failed(settle())) return DOCSEG_FAILED;
        step = 2;
      }
      if (step == 2 || step == 3) {
        r = step == 2 ? upward() : loneUpward();
        if (Failed(r)) return r;
      }
    }
    if (!joined) break;
    result = 1;
    PickRegions(0);
  }

  if (bManyRules) {
    // Narrow strips of text standing right of a tall block, within its height.
    for (int i = 0; i < nSize; i++) {
      CRegion& a = *At(i);
      if (a.Count() == 0 || a.nLineNum < 4) continue;
      const CRect& ir = a.rect;
      for (int k = VList.nSize - 1; k >= 0; k--) {
        CRegion& v = *VList.At(k);
        const CRect& vr = v.rect;
        if (v.nLineNum < 2 && vr.Width() < Font.nH3 && ir.top < vr.top && vr.bottom < ir.bottom &&
            vr.left > ir.right && vr.left - Font.nH2 < ir.right && vr.Height() > 3 * ir.Height() / 4 - Font.nH1_2) {
          r = a.MergeRegion(v);
          if (Failed(r)) return r;
          DestroyRegion(&v);
          VList.RemoveAt(k);
          break;
        }
      }
    }
  }

  r = stack();
  if (Failed(r)) return r;
  return result | r;
}
