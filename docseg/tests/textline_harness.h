// A page run up to the clustering of its horizontal text lines, as the segmentation does it: the
// large components classed (large_cnc_harness.h), the free components merged into characters, the
// plain regions gathered and cut into lines, the lines moved by attribute with the page's line gap,
// and the horizontal array filled and clustered as the horizontal pass that comes first. The
// settling of text against tables and pictures is not run: the corpus pages keep their text clear
// of both.
#ifndef DOCSEG_TESTS_TEXTLINE_HARNESS_H
#define DOCSEG_TESTS_TEXTLINE_HARNESS_H

#include "Region.h"
#include "hText.h"
#include "large_cnc_harness.h"

struct TextLineRun : LargeCNCRun {
  CRegionArray Regions, HList, VList;
  CHTextRegionArray HLines;
  int nHLineGap = 0;
  int cutLines = 0;  // regions of attribute 1 after the line cutting, before any were moved

  TextLineRun(const Page& page, int dpi, int mode = 0) : LargeCNCRun(page, dpi, mode) {}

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

    // Lines by attribute, with the page's line gap.
    long long gaps = 0;
    int counted = 0;
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion* r = Regions.At(i);
      if (r->attribute != CRegion::HTEXT && r->attribute != CRegion::VTEXT) continue;
      if (r->attribute == CRegion::HTEXT && r->nLineGap) {
        gaps += r->nLineGap;
        counted++;
      }
      if (!Move(Regions, i, r->attribute == CRegion::HTEXT ? HList : VList)) return DOCSEG_FAILED;
    }
    nHLineGap = counted ? (int)(gaps / counted) : Max(f.nH1_2, d.nHLineGap);
    if (HList.nSize > VList.nSize * 3 / 2)
      for (int i = VList.nSize - 1; i >= 0; i--)
        if (VList.At(i)->IsLittleRegion(f) && !Move(VList, i, HList)) return DOCSEG_FAILED;
    for (int i = HList.nSize - 1; i >= 0; i--)
      if (HLines.AddRegion(*HList.At(i), 2) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    CRect page(d.PageMap.nLeft, d.PageMap.nTop, d.PageMap.nRight, d.PageMap.nBottom);
    for (int i = 0; i < Regions.nSize; i++)
      if (!Regions.At(i)->IsCornerDust(1, page, f) && HLines.AddRegion(*Regions.At(i), 2) == (int)DOCSEG_FAILED)
        return DOCSEG_FAILED;
    return 0;
  }

  // The clustering and the moves after it: 0 or DOCSEG_FAILED.
  int Cluster(int io = 0) {
    const STRU_FONTTYPE f = doc->Font;
    const int r = HLines.ClusterTextLines(nHLineGap, Drawings, Tables, Pictures, HRules, VRules, HList, f, io, nullptr);
    if (r != 0) return r;
    HList.PickRegions();
    Regions.PickRegions();
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion* region = Regions.At(i);
      if ((region->attribute == CRegion::HTEXT && region->IsRegularText(f, 1)) || region->nFlag)
        if (!Move(Regions, i, HList)) return DOCSEG_FAILED;
    }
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
};

#endif
