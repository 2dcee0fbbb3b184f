// A page run up to the classification of its large components by the segmentation's own steps: the
// page map cleaned, the dilated copy labelled into components, the character height, the speck
// removal, the frame and the line gaps; then Doc::CutLargeCNC with the segmentation's region
// arrays. Tests of the later steps start from the arrays it leaves.
#ifndef DOCSEG_TESTS_LARGE_CNC_HARNESS_H
#define DOCSEG_TESTS_LARGE_CNC_HARNESS_H

#include <string.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "page_util.h"
#include "seg.h"

// The page record the pipeline works on, made before the pipeline that refers to it.
struct HarnessDoc {
  Doc* doc;
  HarnessDoc(const Page& page, int dpi, int mode) {
    doc = static_cast<Doc*>(operator new(sizeof(Doc)));
    DocInit(*doc);
    doc->PageMap = MapOf(page);
    doc->nDpi = dpi;
    doc->nMode = mode;
  }
  ~HarnessDoc() {
    doc->~Doc();
    operator delete(doc);
  }
  HarnessDoc(const HarnessDoc&) = delete;
  HarnessDoc& operator=(const HarnessDoc&) = delete;
};

struct LargeCNCRun : HarnessDoc {
  SegPipeline seg;
  MAPINFO& cncMap;
  CNCRec& cnc;
  CRegionArray &Tables, &Pictures, &HRules, &VRules, &Drawings;
  CCNCArray& FreeCNCs;

  // The page is copied; dpi and mode as the entry point sets them.
  LargeCNCRun(const Page& page, int dpi, int mode = 0)
      : HarnessDoc(page, dpi, mode), seg(*doc), cncMap(seg.CncMap), cnc(seg.cnc), Tables(seg.Tables),
        Pictures(seg.Pictures), HRules(seg.HRules), VRules(seg.VRules), Drawings(seg.Drawings),
        FreeCNCs(seg.FreeCNCs) {}

  // The steps before the classification: 0, DOCSEG_FAILED or DOCSEG_TOO_LARGE as the segmentation
  // would stop.
  int Prepare() { return seg.Prepare(); }

  // A page taken as it is: labelled undilated, character height h, no cleaning. For small drawn
  // pages whose sizes the test sets.
  int PrepareAsDrawn(int h) {
    cncMap = doc->PageMap;
    cncMap.pBits = (uint8_t*)docseg_malloc((size_t)cncMap.nBitsSize);
    if (!cncMap.pBits) return DOCSEG_FAILED;
    memcpy(cncMap.pBits, doc->PageMap.pBits, (size_t)cncMap.nBitsSize);
    if (!cnc.CreateNCRec(cncMap.pBits, cncMap.nWidth, cncMap.nHeight) || !cnc.RecNameCard()) return DOCSEG_FAILED;
    doc->SetFontHeight(h);
    return 0;
  }

  // The classification itself (the copy's bits are released after it, as the segmentation does).
  int Cut() { return seg.CutLarge(); }
};

#endif
