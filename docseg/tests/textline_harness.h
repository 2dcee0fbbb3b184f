// A page run through the text steps of the segmentation, by the segmentation's own steps: the large
// components classed (large_cnc_harness.h), the free components merged into characters, the plain
// regions gathered and cut into lines, the text settled against the tables and pictures it
// overlaps, the lines moved by attribute with the page's line gaps, the two clustering passes in
// the page's order, then the titles (oriented from the page map, gathered, clustered and handed
// back), the classing of what is left, and the discrete passes on the refilled arrays.
#ifndef DOCSEG_TESTS_TEXTLINE_HARNESS_H
#define DOCSEG_TESTS_TEXTLINE_HARNESS_H

#include "Region.h"
#include "Title.h"
#include "hText.h"
#include "inimp30.h"
#include "large_cnc_harness.h"
#include "seg_eval.h"
#include "vText.h"

// How the corpus tests match regions to truth: intersection over union of two inclusive boxes.
using segeval::IoU;

int MVMP30_Exit(void** handle);

struct TextLineRun : LargeCNCRun {
  CRegionArray &Regions, &HList, &VList;
  CHTextRegionArray& HLines;
  CVTextRegionArray& VLines;
  CTitleArray& Titles;
  int nHLineGap = 0, nVLineGap = 0;      // the page's line gaps as the clustering receives them
  int cutLines = 0;  // regions of attribute 1 after the line cutting, before any were moved
  int titlesPicked = 0, titlesBack = 0;  // title candidates gathered, and handed back as text

  TextLineRun(const Page& page, int dpi, int mode = 0)
      : LargeCNCRun(page, dpi, mode), Regions(seg.Regions), HList(seg.HList), VList(seg.VList), HLines(seg.HLines),
        VLines(seg.VLines), Titles(seg.Titles) {}
  ~TextLineRun() { MVMP30_Exit(&doc->hMP30); }

  // Everything up to the line arrays as the clustering receives them: 0 or the code the
  // segmentation would stop with.
  int PrepareLines() {
    int r = Prepare();
    if (r == 0) r = Cut();
    if (r != 0) return r;
    seg.Recount();
    if ((r = seg.Characters()) != 0) return r;
    for (int i = 0; i < Regions.nSize; i++) cutLines += Regions.At(i)->attribute == CRegion::HTEXT;
    if ((r = seg.Settle()) != 0) return r;
    r = seg.Orient();
    nHLineGap = doc->nHLineGap;
    nVLineGap = doc->nVLineGap;
    return r;
  }

  // The two clustering passes and the moves after each: 0 or DOCSEG_FAILED.
  int Cluster(int io = 0) { return seg.Cluster(io); }

  // The steps after the clustering: titles, the classing of the rest and the discrete passes. 0 or
  // DOCSEG_FAILED.
  int Finish(int io = 0) {
    if (!doc->hMP30 && !InitializeMP30Path(&doc->hMP30)) return DOCSEG_FAILED;
    int r = seg.OrientTitles(io);
    if (r == 0) r = seg.GatherTitles(io);
    if (r != 0) return r;
    titlesPicked = Titles.nSize;
    const int before = HList.nSize + VList.nSize;
    if ((r = seg.ClusterTitles(io)) != 0) return r;
    titlesBack = HList.nSize + VList.nSize - before;
    if ((r = seg.ClassRest(io)) == 0 && (r = seg.SettleLists()) == 0) r = seg.Discrete(io);
    return r;
  }
};

#endif
