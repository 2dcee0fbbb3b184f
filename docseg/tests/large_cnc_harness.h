// A page run up to the classification of its large components, as the segmentation does it: the
// page map cleaned, the dilated copy labelled into components, the character height, the speck
// removal, the frame and the line gaps; then Doc::CutLargeCNC with the region arrays the
// segmentation hands it. Tests of the later steps start from the arrays it leaves.
#ifndef DOCSEG_TESTS_LARGE_CNC_HARNESS_H
#define DOCSEG_TESTS_LARGE_CNC_HARNESS_H

#include <string.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "page_util.h"

struct LargeCNCRun {
  Doc* doc;
  MAPINFO cncMap{};
  CNCRec cnc;
  CRegionArray Tables, Pictures, HRules, VRules, Drawings;
  CCNCArray FreeCNCs{16, 16};

  // The page is copied; dpi and mode as the entry point sets them.
  LargeCNCRun(const Page& page, int dpi, int mode = 0) {
    doc = static_cast<Doc*>(operator new(sizeof(Doc)));
    DocInit(*doc);
    doc->PageMap = MapOf(page);
    doc->nDpi = dpi;
    doc->nMode = mode;
  }
  ~LargeCNCRun() {
    docseg_free(cncMap.pBits);
    doc->~Doc();
    operator delete(doc);
  }
  LargeCNCRun(const LargeCNCRun&) = delete;
  LargeCNCRun& operator=(const LargeCNCRun&) = delete;

  // The steps before the classification: 0, DOCSEG_FAILED or DOCSEG_TOO_LARGE as the segmentation
  // would stop.
  int Prepare() {
    Doc& d = *doc;
    if (d.nMode == 1) {
      d.CutBookSide(2);
      d.CutBookSide(10);
    }
    d.CutBlackRubbish();
    d.CutBlackRubbish();
    d.CutSide();
    if (!CopyPageMap()) return DOCSEG_FAILED;
    d.CompressMap();
    d.DilateMap(cncMap);
    if (!Label(cncMap)) return DOCSEG_FAILED;
    d.PickTinyBlocks(cnc);
    for (int i = 0; i < cnc.nCNCNum; i++) cnc.pCNCs[i].pRegion = nullptr;
    int h = 0;
    d.GetFont(cnc, h);
    d.SetFontHeight(h < 10 ? 30 : h);
    int r = d.DelPot(d.SmallMap);
    if (r == 0) r = d.DelPot(d.PageMap);
    if (r != 0) return r;
    d.GetFrame(d.SmallMap, 1);
    d.GetLineGap(d.SmallMap);
    return 0;
  }

  // A page taken as it is: labelled undilated, character height h, no cleaning. For small drawn
  // pages whose sizes the test sets.
  int PrepareAsDrawn(int h) {
    if (!CopyPageMap() || !Label(cncMap)) return DOCSEG_FAILED;
    doc->SetFontHeight(h);
    return 0;
  }

  int Cut() {
    return doc->CutLargeCNC(cncMap, cnc, Tables, Pictures, FreeCNCs, HRules, VRules, Drawings);
  }

 private:
  bool CopyPageMap() {
    cncMap = doc->PageMap;
    cncMap.pBits = (uint8_t*)docseg_malloc((size_t)cncMap.nBitsSize);
    if (!cncMap.pBits) return false;
    memcpy(cncMap.pBits, doc->PageMap.pBits, (size_t)cncMap.nBitsSize);
    return true;
  }
  bool Label(MAPINFO& m) { return cnc.CreateNCRec(m.pBits, m.nWidth, m.nHeight) && cnc.RecNameCard(); }
};

#endif
