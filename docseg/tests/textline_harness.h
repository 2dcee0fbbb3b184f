// A page run through the text steps of the segmentation: the large components classed
// (large_cnc_harness.h), the free components merged into characters, the plain regions gathered and
// cut into lines, the lines moved by attribute with the page's line gaps, the two clustering passes
// in the page's order, then the titles (oriented from the page map, gathered, clustered and handed
// back), the classing of what is left, and the discrete passes on the refilled arrays. The settling
// of text against tables and pictures is not run: the corpus pages keep their text clear of both.
#ifndef DOCSEG_TESTS_TEXTLINE_HARNESS_H
#define DOCSEG_TESTS_TEXTLINE_HARNESS_H

#include "Region.h"
#include "Title.h"
#include "hText.h"
#include "inimp30.h"
#include "large_cnc_harness.h"
#include "vText.h"

int MVMP30_Exit(void** handle);

// Intersection over union of two inclusive boxes: how the corpus tests match regions to truth.
inline double IoU(const CRect& a, const CRect& b) {
  const double w = (a.right < b.right ? a.right : b.right) - (a.left > b.left ? a.left : b.left) + 1;
  const double h = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top) + 1;
  if (w <= 0 || h <= 0) return 0;
  const double inter = w * h;
  const double ua = (a.Width() + 1.0) * (a.Height() + 1.0), ub = (b.Width() + 1.0) * (b.Height() + 1.0);
  return inter / (ua + ub - inter);
}

struct TextLineRun : LargeCNCRun {
  CRegionArray Regions, HList, VList;
  CHTextRegionArray HLines;
  CVTextRegionArray VLines;
  CTitleArray Titles;
  int nHLineGap = 0, nVLineGap = 0;
  int nOrient = 1;     // 2 when the page holds more vertical than horizontal lines
  int bManyRules = 0;  // the corpus pages have no rule-like regions to speak of
  int cutLines = 0;    // regions of attribute 1 after the line cutting, before any were moved
  int titlesPicked = 0, titlesBack = 0;  // title candidates gathered, and handed back as text

  TextLineRun(const Page& page, int dpi, int mode = 0) : LargeCNCRun(page, dpi, mode) {}
  ~TextLineRun() { MVMP30_Exit(&doc->hMP30); }

  // Everything up to the horizontal array as the clustering receives it: 0 or the code the
  // segmentation would stop with.
  int PrepareLines() {
    int r = Prepare();
    if (r == 0) r = Cut();
    if (r != 0) return r;
    Doc& d = *doc;
    int h2 = 0;
    if (d.GetFont(cnc, h2) >= 101) d.SetFontHeight(h2);
    const STRU_FONTTYPE f = d.Font;

    // Free components joined into characters.
    const int tH = Max(f.nH3_4, d.nVLineGap - 1), tV = Max(f.nH3_4, d.nHLineGap - 1);
    for (int i = 0; i + 1 < FreeCNCs.nSize; i++) {
      BlockIndex& a = *(BlockIndex*)FreeCNCs.pData[i];
      for (int j = i + 1; j < FreeCNCs.nSize; j++) {
        BlockIndex& b = *(BlockIndex*)FreeCNCs.pData[j];
        if (b.rect.top - a.rect.bottom > tV + 1) break;
        if (b.rect.left - a.rect.right <= tH + 1) d.MergeCharacter(a, b, Regions, 1, tH, 1, tV);
      }
    }
    int wideFlat = 0;
    for (int i = 0; i < Regions.nSize; i++) {
      Regions.At(i)->SetRegionFont(f);
      wideFlat += Regions.At(i)->rect.Width() > f.nH10 && Regions.At(i)->rect.Height() < f.nH1_2;
    }

    // Components gathered into the regions and the plain regions cut into lines.
    auto pick = [&](CRegion& region) {
      for (int k = 0; k < 11 && d.PickCNCToRegion(region, cnc, 1, 0) == 2; k++) {
      }
      region.SetRegionFont(f);
    };
    auto cutAll = [&]() {
      const int n = Regions.nSize;
      for (int i = 0; i < n; i++)
        if (Regions.At(i)->attribute == CRegion::PLAIN &&
            Regions.At(i)->CutToTextLine(Regions, f) == (int)DOCSEG_FAILED)
          return false;
      return true;
    };
    if (Pictures.nSize == 0 && wideFlat >= 4) {
      for (int i = 0; i < Regions.nSize; i++) pick(*Regions.At(i));
      Regions.PickRegions();
      if (!cutAll()) return DOCSEG_FAILED;
    } else {
      if (!cutAll()) return DOCSEG_FAILED;
      Regions.PickRegions();
      for (int i = 0; i < Regions.nSize; i++) pick(*Regions.At(i));
    }
    Regions.PickRegions();
    d.PickCNCs(FreeCNCs);
    for (int i = 0; i < FreeCNCs.nSize; i++)
      if (Regions.AddBlock(*(BlockIndex*)FreeCNCs.pData[i], CRegion::PLAIN, nullptr) < 0) return DOCSEG_FAILED;
    for (int i = 0; i < Regions.nSize; i++) cutLines += Regions.At(i)->attribute == CRegion::HTEXT;

    // Lines by attribute, with the page's line gaps.
    long long gaps[2] = {0, 0};
    int counted[2] = {0, 0};
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion* r = Regions.At(i);
      if (r->attribute != CRegion::HTEXT && r->attribute != CRegion::VTEXT) continue;
      const int v = r->attribute == CRegion::VTEXT;
      if (r->nLineGap) {
        gaps[v] += r->nLineGap;
        counted[v]++;
      }
      if (!Move(Regions, i, v ? VList : HList)) return DOCSEG_FAILED;
    }
    nHLineGap = counted[0] ? (int)(gaps[0] / counted[0]) : Max(f.nH1_2, d.nHLineGap);
    nVLineGap = counted[1] ? (int)(gaps[1] / counted[1]) : Max(f.nH1_2, d.nVLineGap);
    nOrient = HList.nSize < VList.nSize ? 2 : 1;
    if (nOrient == 2) bManyRules = 0;
    if (HList.nSize > VList.nSize * 3 / 2)
      for (int i = VList.nSize - 1; i >= 0; i--)
        if (VList.At(i)->IsLittleRegion(f) && !Move(VList, i, HList)) return DOCSEG_FAILED;
    for (int i = HList.nSize - 1; i >= 0; i--)
      if (HLines.AddRegion(*HList.At(i), 2) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    for (int i = VList.nSize - 1; i >= 0; i--)
      if (VLines.AddRegion(*VList.At(i), 3) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    // The plain regions go into the array of the pass that comes first.
    for (int i = 0; i < Regions.nSize; i++)
      if (!Regions.At(i)->IsCornerDust(nOrient, PageRectRef(), f) &&
          (nOrient == 1 ? HLines.AddRegion(*Regions.At(i), 2) : VLines.AddRegion(*Regions.At(i), 3)) ==
              (int)DOCSEG_FAILED)
        return DOCSEG_FAILED;
    return 0;
  }

  // The two clustering passes and the moves after each: 0 or DOCSEG_FAILED.
  int Cluster(int io = 0) {
    for (int pass = 0; pass < 2; pass++) {
      const bool first = pass == 0;
      const int r = (nOrient == 1) == first ? HorizontalPass(io, first) : VerticalPass(first);
      if (r != 0) return r;
    }
    return 0;
  }

  // The steps after the clustering: titles, the classing of the rest and the discrete passes. 0 or
  // DOCSEG_FAILED.
  int Finish(int io = 0) {
    Doc& d = *doc;
    const STRU_FONTTYPE f = d.Font;
    if (!d.hMP30 && !InitializeMP30Path(&d.hMP30)) return DOCSEG_FAILED;
    for (CRegionArray* a : {&Regions, &HList, &VList})
      for (int i = a->nSize - 1; i >= 0; i--)
        if (a->At(i)->GetTitleOrientationByMap(doc, f, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    for (int i = HList.nSize - 1; i >= 0; i--) {
      CRegion& r = *HList.At(i);
      if (r.attribute == CRegion::VTEXT &&
          (r.nFlag || (r.nLineNum == 1 && r.rect.Width() < 5 * r.nCharHeight / 3))) {
        if (!Move(HList, i, VList)) return DOCSEG_FAILED;
        continue;
      }
      if (r.attribute != CRegion::VTEXT && r.nFlag) continue;
      CRegionArray* to = nullptr;
      if (!r.IsRegularText(f, 1))
        to = &Regions;
      else if (r.attribute == CRegion::PICTURE && r.nLineNum == 1)
        to = &Regions;
      else if (r.attribute == CRegion::VTEXT)
        to = &VList;
      if (to && !Move(HList, i, *to)) return DOCSEG_FAILED;
    }
    Titles.nDpi = d.nDpi;
    for (int i = VList.nSize - 1; i >= 0; i--) {
      CRegion& r = *VList.At(i);
      const int h = r.rect.Height(), w = r.rect.Width();
      CRegionArray* to = nullptr;
      if (!r.IsRegularText(f, 2) || (r.attribute == CRegion::PICTURE && r.nLineNum == 1))
        to = &Regions;
      else if (r.attribute == CRegion::HTEXT)
        to = &HList;
      else if (w < 3 * h / 2 && w > 2 * h / 3 && r.nLineNum == 1 && r.attribute == CRegion::VTEXT &&
               h < d.nDpi * 400 / 300 && h > f.nH2 && r.Count() < 6)
        to = &Titles;
      if (to && !Move(VList, i, *to)) return DOCSEG_FAILED;
    }
    if (Titles.PickComponent(Regions, f, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    if (Titles.PickComponent(Pictures, f, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    titlesPicked = Titles.nSize;
    if (Titles.Cluster(doc, HRules, VRules, f, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    const int before = HList.nSize + VList.nSize;
    if (Titles.PickTitle(HList, VList, Pictures, f) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    titlesBack = HList.nSize + VList.nSize - before;
    for (int i = Titles.nSize - 1; i >= 0; i--)
      if (Titles.At(i)->attribute != CRegion::PLAIN && !Move(Titles, i, Regions)) return DOCSEG_FAILED;

    // What is left, classed by its kind and size.
    const int t = io == 1 || io == 2 ? f.nH1_2 : f.nH2_3;
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion& r = *Regions.At(i);
      const int W = r.rect.Width(), H = r.rect.Height(), c = r.nCharHeight;
      CRegionArray* to = nullptr;
      if (r.attribute == CRegion::HTEXT && c > f.nH1_2 && W > f.nH2_3 && H > t)
        to = &HList;
      else if (r.attribute == CRegion::VTEXT && c > f.nH1_2 && W > f.nH2_3 && H > f.nH2_3)
        to = &VList;
      else if (r.attribute == CRegion::PICTURE && ((W > f.nH3_2 && H > f.nH3_2) || (W > f.nH4 && H >= f.nH4_5)) &&
               (long long)W * H > f.nH8)
        to = &Pictures;
      else if (H < f.nH1 && H > f.nH1_3 && W > f.nH1_3 && W < f.nH2 && r.IsText(doc, f) == 1)
        to = &HList;
      else if (W < f.nH1 && W > f.nH1_3 && H > f.nH1_3 && H < f.nH5 && r.IsText(doc, f) == 2)
        to = &VList;
      else if (r.attribute == CRegion::PICTURE && H < f.nH3_2 && W > f.nH5_4 && H > f.nH2_3 && c > f.nH2_3 &&
               c < f.nH3_2 && r.Count() >= 2 && NarrowPieces(r, f.nH3_2))
        to = &HList;
      if (to && !Move(Regions, i, *to)) return DOCSEG_FAILED;
    }
    for (int k = 0; k < 31; k++) {
      const int r = HList.CombineInterText(VList, nOrient);
      if (r == (int)DOCSEG_FAILED) return r;
      if (r != 1) break;
    }
    HLines.RemoveAll();
    if (nOrient == 1) {
      for (int i = VList.nSize - 1; i >= 0; i--) {
        CRegion& r = *VList.At(i);
        if (!r.IsRegularText(f, 2) && r.nCharHeight < f.nH2 &&
            !(r.rect.Height() > f.nH8 && r.nCharHeight > f.nH5_4 && r.rect.Width() > f.nH5_4) &&
            !Move(VList, i, HList))
          return DOCSEG_FAILED;
      }
      for (int i = Regions.nSize - 1; i >= 0; i--) {
        CRegion& r = *Regions.At(i);
        if (r.nCharHeight > f.nH2_3 && r.rect.Width() < 2 * r.rect.Height() && r.rect.Width() > r.rect.Height() / 2 &&
            r.Count() == 1 && !Move(Regions, i, HList))
          return DOCSEG_FAILED;
      }
    }

    // The discrete passes, each on its array refilled from its list.
    for (int i = 0; i < HList.nSize; i++) {
      CRegion& r = *HList.At(i);
      if (HLines.AddRegion(r, 2) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      r.attribute = CRegion::HTEXT;
      if (r.GetLineNum(f) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    }
    int r = HLines.CombineDiscrete(nHLineGap, Drawings, Tables, Pictures, HRules, VRules, HList, VList, bManyRules, f, io);
    if (r == (int)DOCSEG_FAILED) return r;
    if (r > 0) HList.PickRegions();
    for (int i = HList.nSize - 1; i >= 0; i--) {
      CRegion* one = HList.At(i);
      if (one->Count() == 1 && one->rect.Width() < 2 * one->rect.Height() &&
          one->rect.Width() > one->rect.Height() / 2 && d.CheckIfChar(one->rect) == 0) {
        DestroyRegion(one);
        HList.RemoveAt(i);
      }
    }
    HLines.RemoveAll();
    VLines.RemoveAll();
    for (int i = 0; i < VList.nSize; i++) {
      CRegion& v = *VList.At(i);
      if (VLines.AddRegion(v, 3) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      v.attribute = CRegion::VTEXT;
      if (v.GetLineNum(f) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    }
    r = VLines.CombineDiscrete(nHLineGap, Drawings, Tables, Pictures, HRules, VRules, VList, HList, f);
    if (r == (int)DOCSEG_FAILED) return r;
    if (r > 0) VList.PickRegions();
    VLines.RemoveAll();
    return 0;
  }

 private:
  static int Max(int a, int b) { return a > b ? a : b; }
  // Moves element i of from to the end of to; false (nothing moved) when to cannot grow.
  static bool Move(CRegionArray& from, int i, CRegionArray& to) {
    if (to.Add(from.At(i)) < 0) return false;
    from.RemoveAt(i);
    return true;
  }
  static bool NarrowPieces(CRegion& r, int limit) {
    for (int k = 0; k < r.Count(); k++)
      if (r.Cnc(k)->rect.Width() > limit) return false;
    return true;
  }
  CRect PageRect() const { return CRect(doc->PageMap.nLeft, doc->PageMap.nTop, doc->PageMap.nRight, doc->PageMap.nBottom); }

  int HorizontalPass(int io, bool first) {
    const STRU_FONTTYPE f = doc->Font;
    const int r = HLines.ClusterTextLines(nHLineGap, Drawings, Tables, Pictures, HRules, VRules, HList, f, io,
                                          first ? nullptr : &VList);
    if (r != 0) return r;
    HList.PickRegions();
    Regions.PickRegions();
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion* region = Regions.At(i);
      if ((region->attribute == CRegion::HTEXT && region->IsRegularText(f, 1)) || region->nFlag) {
        if (!Move(Regions, i, HList)) return DOCSEG_FAILED;
      } else if (first && !region->IsCornerDust(2, PageRectRef(), f) &&
                 VLines.AddRegion(*region, 3) == (int)DOCSEG_FAILED) {
        return DOCSEG_FAILED;
      }
    }
    return 0;
  }

  int VerticalPass(bool first) {
    const STRU_FONTTYPE f = doc->Font;
    const int r = VLines.ClusterTextLines(nVLineGap, Drawings, Tables, Pictures, HRules, VRules, VList, f,
                                          first ? nullptr : &HList);
    if (r != 0) return r;
    VList.PickRegions();
    Regions.PickRegions();
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion* region = Regions.At(i);
      if (region->attribute == CRegion::VTEXT && region->IsRegularText(f, 2)) {
        if (!Move(Regions, i, VList)) return DOCSEG_FAILED;
      } else if (first && !region->IsCornerDust(1, PageRectRef(), f) &&
                 HLines.AddRegion(*region, 2) == (int)DOCSEG_FAILED) {
        return DOCSEG_FAILED;
      }
    }
    return 0;
  }
  // The page's working rectangle, in a place the corner test can take by reference.
  CRect& PageRectRef() {
    page = PageRect();
    return page;
  }
  CRect page;
};

#endif
