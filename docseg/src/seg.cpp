// The page segmentation Doc::Seg: cleaning, components, non-text, text lines, titles, discrete
// characters and the conversion of what survives into the caller's CArea list.
#include <string.h>

#include "alloc.h"
#include "inimp30.h"
#include "seg.h"

int MVMP30_Exit(void** handle);

namespace {

// A short name for the failure code. The steps below return it or 0, and a few helper calls also
// answer with small positive counts or flags that are not errors.
constexpr int kFailed = DOCSEG_FAILED;

inline int Max(int a, int b) { return a > b ? a : b; }

// Repeats step at most n times while it answers 1 (or, with anyNonZero, anything but 0): 0 or
// DOCSEG_FAILED.
template <class Step>
int Repeat(int n, bool anyNonZero, Step step) {
  // Running out of rounds is not an error: the caller gets 0, as it does when a step settles
  // early. The limit just stops a step that keeps reporting change.
  for (int k = 0; k < n; k++) {
    const int r = step();
    if (r == kFailed) return r;
    if (anyNonZero ? r == 0 : r != 1) break;
  }
  return 0;
}

// Destroys every region of an owning array through the region routine, so that no component is
// left naming a freed region.
void DestroyAll(CRegionArray& a) {
  // The array still holds the freed pointers until RemoveAll drops them, so nothing may read its
  // entries between the two steps.
  for (int i = 0; i < a.nSize; i++) DestroyRegion(a.At(i));
  a.RemoveAll();
}

// An empty region passes, so the caller in ClassRest tests for at least two components first.
bool NarrowPieces(CRegion& r, int limit) {
  for (int k = 0; k < r.Count(); k++)
    if (r.Cnc(k)->rect.Width() > limit) return false;
  return true;
}

// The picture keeps at least 20 pixels from every side of the working rectangle.
bool WellInside(const CRect& r, const MAPINFO& m) {
  return r.left - m.nLeft >= 20 && r.top - m.nTop >= 20 && m.nRight - r.right >= 20 && m.nBottom - r.bottom >= 20;
}

}  // namespace

// page covers the whole map from the origin, not the working rectangle nLeft..nBottom, and it is
// the reference for the corner dust tests. CncMap starts without bits, so the destructor has no
// buffer of ours to release if Prepare stops early.
SegPipeline::SegPipeline(Doc& doc)
    : d(doc), CncMap(), FreeCNCs(16, 16), nOrient(1), bManyRules(0), nWideFlat(0),
      page(0, 0, doc.PageMap.nWidth, doc.PageMap.nHeight) {
  Titles.nDpi = doc.nDpi;
}

// The line lists are emptied before the regions they were filled from are destroyed. The region
// arrays own whatever the steps left unplaced, so a run that stops halfway is released here too.
// Each region must therefore be in one array at a time.
SegPipeline::~SegPipeline() {
  HLines.RemoveAll();
  VLines.RemoveAll();
  for (CRegionArray* a : {&Tables, &Pictures, &HRules, &VRules, &Drawings, &Regions, &HList, &VList,
                          static_cast<CRegionArray*>(&Titles)})
    DestroyAll(*a);
  docseg_free(CncMap.pBits);
}

// Cleans the page, labels the components on a widened copy and measures font height and line gap.
// The order matters: the copy is taken after the cuts, so it lacks the removed borders, and the
// font height is set before DelPot and GetLineGap run.
int SegPipeline::Prepare() {
  if (d.nMode == 1) {
    d.CutBookSide(2);
    d.CutBookSide(10);
  }
  d.CutBlackRubbish();
  d.CutBlackRubbish();
  d.CutSide();
  // The struct copy briefly shares the bits of PageMap. The next line replaces the pointer even
  // when the allocation fails, so the destructor cannot free the page's own bits.
  CncMap = d.PageMap;
  CncMap.pBits = (uint8_t*)docseg_malloc((size_t)CncMap.nBitsSize);
  if (!CncMap.pBits) return kFailed;
  memcpy(CncMap.pBits, d.PageMap.pBits, (size_t)CncMap.nBitsSize);
  if (d.CompressMap() != 0) return kFailed;
  d.DilateMap(CncMap);
  if (!cnc.CreateNCRec(CncMap.pBits, CncMap.nWidth, CncMap.nHeight) || !cnc.RecNameCard()) return kFailed;
  d.PickTinyBlocks(cnc);
  // No component belongs to a region yet. The region code reads this link later, so it has to
  // start out null.
  for (int i = 0; i < cnc.nCNCNum; i++) cnc.pCNCs[i].pRegion = nullptr;
  int h = d.nFontHeight;
  // Too few components of one height to trust: a common body size at the usual resolutions.
  if (d.GetFont(cnc, h) < 10) h = 30;
  d.SetFontHeight(h);
  // Specks are removed from the small map and then from the full page. A non-zero answer from
  // either ends the step with that same value.
  int r = d.DelPot(d.SmallMap);
  if (r == 0) r = d.DelPot(d.PageMap);
  if (r != 0) return r;
  d.GetFrame(d.SmallMap, 1);
  return d.GetLineGap(d.SmallMap) == kFailed ? kFailed : 0;
}

int SegPipeline::CutLarge() {
  if (d.CutLargeCNC(CncMap, cnc, Tables, Pictures, FreeCNCs, HRules, VRules, Drawings) == kFailed) return kFailed;
  // The component map is not needed past this point. Clearing the pointer keeps the destructor
  // from freeing the same block again. When CutLargeCNC fails, the bits stay and the destructor
  // releases them.
  docseg_free(CncMap.pBits);
  CncMap.pBits = nullptr;
  return 0;
}

void SegPipeline::Recount() {
  int h2 = 0;
  // With the large components gone the height is measured again, but it replaces the one from
  // Prepare if at least 101 components back it. With 100 or fewer the earlier height stays.
  if (d.GetFont(cnc, h2) >= 101) d.SetFontHeight(h2);
}

// Builds the first regions: free components near each other are merged, the regions are cut into
// text lines and pick up further components, and what is still free is added as plain blocks. It
// must follow CutLarge and Recount, which supply FreeCNCs and the final font height.
int SegPipeline::Characters() {
  const STRU_FONTTYPE f = d.Font;
  // The reach sideways comes from the gap between vertical lines and the reach downwards from the
  // gap between horizontal ones, with three quarters of the font height as the floor. With nH3_4
  // at 22 and nVLineGap at 31, tH is 30; with nVLineGap at 15 it is 22.
  const int tH = Max(f.nH3_4, d.nVLineGap - 1), tV = Max(f.nH3_4, d.nHLineGap - 1);
  for (int i = 0; i + 1 < FreeCNCs.nSize; i++) {
    BlockIndex& a = *(BlockIndex*)FreeCNCs.pData[i];
    for (int j = i + 1; j < FreeCNCs.nSize; j++) {
      BlockIndex& b = *(BlockIndex*)FreeCNCs.pData[j];
      // Leaving the loop here relies on FreeCNCs being ordered by top edge: once one b lies too
      // far below a, the later ones are taken to do so as well. An unordered list would lose
      // merges.
      if (b.rect.top - a.rect.bottom > tV + 1) break;
      // A component to the left of a gives a negative distance and passes this test, so
      // MergeCharacter has to judge that case itself.
      if (b.rect.left - a.rect.right <= tH + 1 && d.MergeCharacter(a, b, Regions, 1, tH, 1, tV) == kFailed)
        return kFailed;
    }
  }
  nWideFlat = 0;
  for (int i = 0; i < Regions.nSize; i++) {
    Regions.At(i)->SetRegionFont(f);
    // Counts regions wider than ten font heights yet lower than half of one, which is the shape of
    // a rule. The count picks the order of work below, and from eight on it sets bManyRules for
    // Discrete.
    nWideFlat += Regions.At(i)->rect.Width() > f.nH10 && Regions.At(i)->rect.Height() < f.nH1_2;
  }
  bManyRules = nWideFlat >= 8;

  auto pick = [&](CRegion& region) {
    // An answer of 2 asks for another round, since the region has changed and may now reach more
    // components. Eleven rounds are the limit, and the region's font data is refreshed once at the
    // end.
    for (int k = 0; k < 11; k++) {
      const int r = d.PickCNCToRegion(region, cnc, 1, 0);
      if (r == kFailed) return false;
      if (r != 2) break;
    }
    region.SetRegionFont(f);
    return true;
  };
  auto pickAll = [&]() {
    for (int i = 0; i < Regions.nSize; i++)
      if (!pick(*Regions.At(i))) return false;
    return true;
  };
  auto cutAll = [&]() {
    const int n = Regions.nSize;  // the lines cut off are not cut again
    for (int i = 0; i < n; i++)
      if (Regions.At(i)->attribute == CRegion::PLAIN && Regions.At(i)->CutToTextLine(Regions, f) == kFailed)
        return false;
    return true;
  };
  // With no pictures and at least four flat wide regions, components are picked up before the cut
  // into lines; otherwise the cut comes first. The arrays are tidied between the two steps in both
  // orders.
  if (Pictures.nSize == 0 && nWideFlat >= 4) {
    if (!pickAll()) return kFailed;
    Regions.PickRegions();
    if (!cutAll()) return kFailed;
  } else {
    if (!cutAll()) return kFailed;
    Regions.PickRegions();
    if (!pickAll()) return kFailed;
  }
  Regions.PickRegions();
  // Components that found no region are not dropped: whatever FreeCNCs holds after this call
  // enters Regions as a plain block.
  d.PickCNCs(FreeCNCs);
  for (int i = 0; i < FreeCNCs.nSize; i++)
    if (Regions.AddBlock(*(BlockIndex*)FreeCNCs.pData[i], CRegion::PLAIN, nullptr) < 0) return kFailed;
  return 0;
}

// Clears up overlaps between text and non-text. Tables go first, then pictures, which may also
// absorb text close by. Afterwards components inside the regions are combined and thin upright
// regions are handed to VRules.
int SegPipeline::Settle() {
  const STRU_FONTTYPE f = d.Font;
  for (int t = 0; t < Tables.nSize; t++) {
    CRegion& table = *Tables.At(t);
    const int r = Repeat(10, false, [&]() {
      // Any region that reports a change makes the whole round count as changed, so the regions
      // before it are checked against the same table again, up to ten rounds.
      int any = 0;
      for (int i = 0; i < Regions.nSize; i++) {
        const int s = Regions.At(i)->SubtractInterNoneText(table);
        if (s == kFailed) return kFailed;
        any |= s;
      }
      return any;
    });
    if (r == kFailed) return r;
  }

  // Pictures in sweeps: a merge of two pictures may bring new text under the merged one.
  int visits = 0;
  bool merged = false;
  do {
    // A sweep visits every picture; the count of visits bounds only the further sweeps.
    for (int p = 0; p < Pictures.nSize; p++, visits++) {
      CRegion& picture = *Pictures.At(p);
      int r = Repeat(10, false, [&]() {
        int any = 0;
        for (int i = 0; i < Regions.nSize; i++) {
          CRegion& region = *Regions.At(i);
          int s = region.SubtractInterNoneText(picture);
          if (s == kFailed) return kFailed;
          any |= s;
          // A flagged picture also draws in regions that are merely near it; the others take just
          // what they intersect.
          if (picture.nFlag) {
            s = region.PickNearToNoneText(picture, f);
            if (s == kFailed) return kFailed;
            any |= s;
          }
        }
        return any;
      });
      if (r == kFailed) return r;
      r = Pictures.CombineIntersect();
      if (r == kFailed) return r;
      if (r == 1) {
        // Tidying may shorten Pictures, so the loop reads nSize afresh and the picture reference
        // taken above must not be used after this point.
        Pictures.PickRegions();
        merged = true;
      }
    }
  } while (merged && visits < 10 && Pictures.nSize > 0);
  Regions.PickRegions();

  // These loops run downwards so that an entry leaving the array does not shift those still to be
  // visited.
  for (int i = Pictures.nSize - 1; i >= 0; i--) {
    CRegion& p = *Pictures.At(i);
    if ((p.rect.Width() < f.nH8 || p.rect.Height() < f.nH8) && p.CombineInterCNC() == kFailed) return kFailed;
  }
  for (int i = Regions.nSize - 1; i >= 0; i--) {
    CRegion& r = *Regions.At(i);
    if (r.rect.Width() > f.nH2 && r.rect.Height() > f.nH2 && r.CombineInterCNC() == kFailed) return kFailed;
  }
  for (int i = Regions.nSize - 1; i >= 0; i--) {
    CRegion& r = *Regions.At(i);
    // Taller than five font heights and narrower than half of one: this is an upright rule, not
    // text, and must leave Regions before the orientation is decided.
    if (r.rect.Height() > f.nH5 && r.rect.Width() < f.nH1_2 && !Regions.MoveTo(i, VRules)) return kFailed;
  }
  return 0;
}

// Sorts the regions with a known direction into HList and VList, derives the line gaps from them
// and sets the main direction of the page. The rest stay in Regions for Cluster.
int SegPipeline::Orient() {
  const STRU_FONTTYPE f = d.Font;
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
    if (!Regions.MoveTo(i, v ? VList : HList)) return kFailed;
  }
  // The mean gap uses the regions that have one. Gaps of 10, 14 and 15 give 39 / 3 = 13. Without
  // any, the old gap is kept but not below half the font height, which also avoids a division by
  // zero.
  d.nHLineGap = counted[0] ? (int)(gaps[0] / counted[0]) : Max(f.nH1_2, d.nHLineGap);
  d.nVLineGap = counted[1] ? (int)(gaps[1] / counted[1]) : Max(f.nH1_2, d.nVLineGap);
  // A tie, two empty lists included, counts as horizontal.
  nOrient = HList.nSize < VList.nSize ? 2 : 1;
  if (nOrient == 2) bManyRules = 0;
  // Little vertical regions on a mainly horizontal page are taken as horizontal text. The division
  // rounds down: with 3 vertical regions the limit is 4, so 5 horizontal ones are needed.
  if (HList.nSize > VList.nSize * 3 / 2)
    for (int i = VList.nSize - 1; i >= 0; i--)
      if (VList.At(i)->IsLittleRegion(f) && !VList.MoveTo(i, HList)) return kFailed;
  // The line arrays are filled after the lists are settled, so that a region moved just above is
  // entered under its new direction.
  for (int i = HList.nSize - 1; i >= 0; i--)
    if (HLines.AddRegion(*HList.At(i), 2) == kFailed) return kFailed;
  for (int i = VList.nSize - 1; i >= 0; i--)
    if (VLines.AddRegion(*VList.At(i), 3) == kFailed) return kFailed;
  return 0;
}

int SegPipeline::Cluster(int& io) {
  for (int pass = 0; pass < 2; pass++) {
    const bool first = pass == 0;
    // The main direction goes first. With nOrient 1 the passes run horizontal then vertical, with
    // 2 the other way round. The order matters because the first pass hands its leftovers to the
    // second.
    const int r = (nOrient == 1) == first ? HorizontalPass(io, first) : VerticalPass(first);
    if (r != 0) return r;
  }
  return 0;
}

// On the first pass the undecided regions are added to HLines beforehand; on the second,
// VerticalPass has already added its leftovers. The other direction's list is passed to the
// clustering just on the second pass.
int SegPipeline::HorizontalPass(int& io, bool first) {
  const STRU_FONTTYPE f = d.Font;
  if (first)
    for (int i = 0; i < Regions.nSize; i++)
      if (!Regions.At(i)->IsCornerDust(1, page, f) && HLines.AddRegion(*Regions.At(i), 2) == kFailed) return kFailed;
  const int r = HLines.ClusterTextLines(d.nHLineGap, Drawings, Tables, Pictures, HRules, VRules, HList, f, io,
                                        first ? nullptr : &VList);
  if (r != 0) return r;
  HList.PickRegions();
  Regions.PickRegions();
  for (int i = Regions.nSize - 1; i >= 0; i--) {
    CRegion* region = Regions.At(i);
    // Regular horizontal text and flagged regions are settled in HList. On the first pass the
    // others also enter VLines while staying in Regions, so that the vertical pass can try them.
    if ((region->attribute == CRegion::HTEXT && region->IsRegularText(f, 1)) || region->nFlag) {
      if (!Regions.MoveTo(i, HList)) return kFailed;
    } else if (first && !region->IsCornerDust(2, page, f) && VLines.AddRegion(*region, 3) == kFailed) {
      return kFailed;
    }
  }
  return 0;
}

// The mirror of HorizontalPass, except that a flag alone does not settle a region here: it must be
// regular vertical text.
int SegPipeline::VerticalPass(bool first) {
  const STRU_FONTTYPE f = d.Font;
  if (first)
    for (int i = 0; i < Regions.nSize; i++)
      if (!Regions.At(i)->IsCornerDust(2, page, f) && VLines.AddRegion(*Regions.At(i), 3) == kFailed) return kFailed;
  const int r = VLines.ClusterTextLines(d.nVLineGap, Drawings, Tables, Pictures, HRules, VRules, VList, f,
                                        first ? nullptr : &HList);
  if (r != 0) return r;
  VList.PickRegions();
  Regions.PickRegions();
  for (int i = Regions.nSize - 1; i >= 0; i--) {
    CRegion* region = Regions.At(i);
    if (region->attribute == CRegion::VTEXT && region->IsRegularText(f, 2)) {
      if (!Regions.MoveTo(i, VList)) return kFailed;
    } else if (first && !region->IsCornerDust(1, page, f) && HLines.AddRegion(*region, 2) == kFailed) {
      return kFailed;
    }
  }
  return 0;
}

int SegPipeline::IntersectPictures(bool third) {
  const STRU_FONTTYPE f = d.Font;
  // The third round repeats the horizontal list after the vertical one has been through the same
  // picture.
  CRegionArray* const lists[3] = {&HList, &VList, &HList};
  for (int p = 0; p < Pictures.nSize; p++) {
    for (int k = 0; k < (third ? 3 : 2); k++) {
      const int r = lists[k]->IntersectPicture(*Pictures.At(p), f);
      if (r == kFailed) return r;
      if (r) lists[k]->PickRegions();
    }
  }
  const int r = Repeat(11, true, [&]() { return Pictures.CombineIntersect(); });
  if (r == kFailed) return r;
  Pictures.PickRegions();
  return 0;
}

int SegPipeline::CombineInterText() {
  return Repeat(31, false, [&]() { return HList.CombineInterText(VList, nOrient); });
}

// Looks at the map again to find each region's direction and then moves it to the list that fits.
// HList is sorted before VList, so a region sent from HList to VList is still checked by the
// second loop.
int SegPipeline::OrientTitles(int& io) {
  const STRU_FONTTYPE f = d.Font;
  for (CRegionArray* a : {&Regions, &HList, &VList})
    for (int i = a->nSize - 1; i >= 0; i--)
      if (a->At(i)->GetTitleOrientationByMap(&d, f, io) == kFailed) return kFailed;
  for (int i = HList.nSize - 1; i >= 0; i--) {
    CRegion& r = *HList.At(i);
    // A single line narrower than five thirds of its character height goes to VList without the
    // regularity test: with a height of 30 the width must be under 50.
    if (r.attribute == CRegion::VTEXT && (r.nFlag || (r.nLineNum == 1 && r.rect.Width() < 5 * r.nCharHeight / 3))) {
      if (!HList.MoveTo(i, VList)) return kFailed;
      continue;
    }
    // Flagged regions that are not vertical stay in HList, even if they would fail the tests
    // below.
    if (r.attribute != CRegion::VTEXT && r.nFlag) continue;
    CRegionArray* to = nullptr;
    if (!r.IsRegularText(f, 1))
      to = &Regions;
    else if (r.attribute == CRegion::PICTURE && r.nLineNum == 1)
      to = &Regions;
    else if (r.attribute == CRegion::VTEXT)
      to = &VList;
    if (to && !HList.MoveTo(i, *to)) return kFailed;
  }
  for (int i = VList.nSize - 1; i >= 0; i--) {
    CRegion& r = *VList.At(i);
    const int h = r.rect.Height(), w = r.rect.Width();
    CRegionArray* to = nullptr;
    if (!r.IsRegularText(f, 2) || (r.attribute == CRegion::PICTURE && r.nLineNum == 1))
      to = &Regions;
    else if (r.attribute == CRegion::HTEXT)
      to = &HList;
    else if (w < 3 * h / 2 && w > 2 * h / 3 && r.nLineNum == 1 && r.attribute == CRegion::VTEXT &&
             h < (long long)d.nDpi * 400 / 300 && h > f.nH2 && r.Count() < 6)
      to = &Titles;
    if (to && !VList.MoveTo(i, *to)) return kFailed;
  }
  return 0;
}

int SegPipeline::GatherTitles(int& io) {
  const STRU_FONTTYPE f = d.Font;
  if (Titles.PickComponent(Regions, f, io) == kFailed || Titles.PickComponent(Pictures, f, io) == kFailed)
    return kFailed;
  return 0;
}

int SegPipeline::ClusterTitles(int& io) {
  const STRU_FONTTYPE f = d.Font;
  if (Titles.Cluster(&d, HRules, VRules, f, io) == kFailed || Titles.PickTitle(HList, VList, Pictures, f) == kFailed)
    return kFailed;
  // Titles whose direction is now known go back to Regions, where ClassRest places them. Those
  // still plain stay in Titles and are destroyed with the pipeline.
  for (int i = Titles.nSize - 1; i >= 0; i--)
    if (Titles.At(i)->attribute != CRegion::PLAIN && !Titles.MoveTo(i, Regions)) return kFailed;
  return 0;
}

int SegPipeline::ClassRest(int& io) {
  // What is left, classed by its kind and size; what matches no rule is not output.
  const STRU_FONTTYPE f = d.Font;
  const int t = io == 1 || io == 2 ? f.nH1_2 : f.nH2_3;
  for (int i = Regions.nSize - 1; i >= 0; i--) {
    CRegion& r = *Regions.At(i);
    const int W = r.rect.Width(), H = r.rect.Height(), c = r.nCharHeight;
    // The first matching rule wins, so the order of the tests matters. The size checks stand
    // before IsText, which therefore runs on small regions alone; its answer 1 leads to HList and
    // 2 to VList.
    CRegionArray* to = nullptr;
    if (r.attribute == CRegion::HTEXT && c > f.nH1_2 && W > f.nH2_3 && H > t)
      to = &HList;
    else if (r.attribute == CRegion::VTEXT && c > f.nH1_2 && W > f.nH2_3 && H > f.nH2_3)
      to = &VList;
    else if (r.attribute == CRegion::PICTURE && ((W > f.nH3_2 && H > f.nH3_2) || (W > f.nH4 && H >= f.nH4_5)) &&
             (long long)W * H > f.nH8)
      to = &Pictures;
    else if (H < f.nH1 && H > f.nH1_3 && W > f.nH1_3 && W < f.nH2 && r.IsText(&d, f) == 1)
      to = &HList;
    else if (W < f.nH1 && W > f.nH1_3 && H > f.nH1_3 && H < f.nH5 && r.IsText(&d, f) == 2)
      to = &VList;
    else if (r.attribute == CRegion::PICTURE && H < f.nH3_2 && W > f.nH5_4 && H > f.nH2_3 && c > f.nH2_3 &&
             c < f.nH3_2 && r.Count() >= 2 && NarrowPieces(r, f.nH3_2))
      to = &HList;
    if (to && !Regions.MoveTo(i, *to)) return kFailed;
  }
  return 0;
}

// Resolves overlaps once more and, on a horizontal page, brings small irregular vertical regions
// and lone squarish components into HList. HLines is emptied because Discrete fills it anew from
// the final HList.
int SegPipeline::SettleLists() {
  const STRU_FONTTYPE f = d.Font;
  if (IntersectPictures(true) == kFailed || CombineInterText() == kFailed) return kFailed;
  HLines.RemoveAll();
  if (nOrient == 1) {
    for (int i = VList.nSize - 1; i >= 0; i--) {
      CRegion& r = *VList.At(i);
      if (!r.IsRegularText(f, 2) && r.nCharHeight < f.nH2 &&
          !(r.rect.Height() > f.nH8 && r.nCharHeight > f.nH5_4 && r.rect.Width() > f.nH5_4) && !VList.MoveTo(i, HList))
        return kFailed;
    }
    for (int i = Regions.nSize - 1; i >= 0; i--) {
      CRegion& r = *Regions.At(i);
      // The component must be wider than half its height and narrower than twice it: at a height
      // of 20, widths 11 to 39 pass.
      if (r.nCharHeight > f.nH2_3 && r.rect.Width() < 2 * r.rect.Height() && r.rect.Width() > r.rect.Height() / 2 &&
          r.Count() == 1 && !Regions.MoveTo(i, HList))
        return kFailed;
    }
  }
  return 0;
}

// Joins scattered characters into the text lines, first horizontally and then vertically. Every
// entry takes the direction of its list, whatever attribute it arrived with, and its lines are
// counted under that attribute.
int SegPipeline::Discrete(int& io) {
  const STRU_FONTTYPE f = d.Font;
  for (int i = 0; i < HList.nSize; i++) {
    CRegion& r = *HList.At(i);
    if (HLines.AddRegion(r, 2) == kFailed) return kFailed;
    r.attribute = CRegion::HTEXT;
    if (r.GetLineNum(f) == kFailed) return kFailed;
  }
  int r = HLines.CombineDiscrete(d.nHLineGap, Drawings, Tables, Pictures, HRules, VRules, HList, VList, bManyRules, f,
                                 io);
  if (r == kFailed) return r;
  if (r > 0) HList.PickRegions();
  HLines.RemoveAll();
  for (int i = HList.nSize - 1; i >= 0; i--) {
    CRegion* one = HList.At(i);
    // A lone squarish component is put to the character check and destroyed if that answers 0.
    // DestroyRegion leaves the array entry in place, so RemoveAt has to follow.
    if (one->Count() == 1 && one->rect.Width() < 2 * one->rect.Height() && one->rect.Width() > one->rect.Height() / 2 &&
        d.CheckIfChar(one->rect) == 0) {
      DestroyRegion(one);
      HList.RemoveAt(i);
    }
  }
  VLines.RemoveAll();
  for (int i = 0; i < VList.nSize; i++) {
    CRegion& v = *VList.At(i);
    if (VLines.AddRegion(v, 3) == kFailed) return kFailed;
    v.attribute = CRegion::VTEXT;
    if (v.GetLineNum(f) == kFailed) return kFailed;
  }
  r = VLines.CombineDiscrete(d.nHLineGap, Drawings, Tables, Pictures, HRules, VRules, VList, HList, f);
  if (r == kFailed) return r;
  if (r > 0) VList.PickRegions();
  VLines.RemoveAll();
  return 0;
}

// Gathers pictures, tables and long rules into the list of the main direction, removes noise and
// puts both lists in reading order. What is passed over stays in its own array and does not reach
// the output.
int SegPipeline::Finish() {
  const STRU_FONTTYPE f = d.Font;
  const MAPINFO& m = d.PageMap;
  if (d.nMode == 2) {
    // One horizontal list: vertical lines and long rules become lines of their own.
    for (int i = 0; i < VList.nSize; i++) {
      VList.At(i)->attribute = CRegion::HRULE;
      if (HList.Add(VList.At(i)) < 0) {
        // Entries before i are in both lists at this moment. Taking the last i out of HList leaves
        // them to VList, so the destructor frees each once.
        for (int k = 0; k < i; k++) HList.RemoveAt(HList.nSize - 1);  // no region in both lists
        return kFailed;
      }
    }
    VList.RemoveAll();
    for (int i = HRules.nSize - 1; i >= 0; i--) {
      if (HRules.At(i)->rect.Width() <= f.nH4) continue;
      HRules.At(i)->attribute = CRegion::HRULE;
      if (!HRules.MoveTo(i, HList)) return kFailed;
    }
    if (Repeat(31, true, [&]() { return HList.CombineSameLine(Pictures, Tables, Regions); }) == kFailed) return kFailed;
    // VList is now empty, so the steps below must work on HList whatever direction Orient found.
    nOrient = 1;
  }
  if (IntersectPictures(true) == kFailed || CombineInterText() == kFailed) return kFailed;

  CRegionArray& out = nOrient == 1 ? HList : VList;
  for (int i = Pictures.nSize - 1; i >= 0; i--) {
    if (nOrient == 1 && (d.nMode == 1 || d.nMode == 2) && !WellInside(Pictures.At(i)->rect, m)) continue;
    Pictures.At(i)->attribute = CRegion::PICTURE;
    if (!Pictures.MoveTo(i, out)) return kFailed;
  }
  for (int i = Tables.nSize - 1; i >= 0; i--) {
    Tables.At(i)->attribute = CRegion::TABLE;
    if (!Tables.MoveTo(i, out)) return kFailed;
  }
  if (nOrient == 1) {
    for (int i = HRules.nSize - 1; i >= 0; i--) {
      CRegion& r = *HRules.At(i);
      // In mode 1 a rule ending less than one font height above the bottom of the working
      // rectangle is left out.
      if (r.rect.Width() <= f.nH10 || (d.nMode == 1 && m.nBottom - r.rect.bottom < f.nH1)) continue;
      r.attribute = CRegion::HRULE;
      if (!HRules.MoveTo(i, HList)) return kFailed;
    }
  } else {
    for (int i = VRules.nSize - 1; i >= 0; i--) {
      if (VRules.At(i)->rect.Height() <= f.nH10) continue;
      VRules.At(i)->attribute = CRegion::VRULE;
      if (!VRules.MoveTo(i, VList)) return kFailed;
    }
  }
  HList.PickLittleNoise(f);
  VList.PickLittleNoise(f);
  if (HList.RectOrder(1) == kFailed || VList.RectOrder(2) == kFailed) return kFailed;
  return 0;
}

// Builds the caller's linked list in list order, horizontal entries before vertical ones. The
// caller's pointer is set at the very end: on failure the partial chain is freed and list keeps
// its old value, while a page with nothing to report gives null.
int SegPipeline::Output(CArea*& list) {
  const MAPINFO& m = d.PageMap;
  CArea head{};
  CArea* tail = &head;
  for (int pass = 0; pass < 2; pass++) {
    const CRegionArray& a = pass == 0 ? HList : VList;
    for (int i = 0; i < a.nSize; i++) {
      const CRegion& r = *a.At(i);
      int type = -1;
      switch (r.attribute) {
        // Text counts just in the list of its own direction; text of the other direction, plain
        // regions and upright rules keep -1 and are skipped.
        case CRegion::HTEXT: type = pass == 0 ? 2 : -1; break;
        case CRegion::VTEXT: type = pass == 1 ? 3 : -1; break;
        case CRegion::PICTURE: type = 1; break;
        case CRegion::TABLE: type = 4; break;
        case CRegion::HRULE:
          // Only the book mode keeps wide rules, as pictures.
          if (pass == 0 && d.nMode == 1 && r.rect.Width() > 6 * (m.nRight - m.nLeft) / 10) type = 1;
          break;
        default: break;
      }
      if (type < 0) continue;
      CRect c = r.rect;
      if (c.left < m.nLeft) c.left = m.nLeft;
      if (c.top < m.nTop) c.top = m.nTop;
      if (c.right > m.nRight) c.right = m.nRight;
      if (c.bottom > m.nBottom) c.bottom = m.nBottom;
      // A region wholly outside the working rectangle leaves nothing inside it.
      if (c.left > c.right || c.top > c.bottom) continue;
      CArea* node = (CArea*)docseg_malloc(sizeof(CArea));
      if (!node) {
        DelLink(head.next);
        return kFailed;
      }
      *node = CArea{c.left, c.top, c.right, c.bottom, type, nullptr};
      tail->next = node;
      tail = node;
    }
  }
  list = head.next;
  return 0;
}

// Runs the steps in their fixed order, each relying on the lists and font data left by the one
// before. The first non-zero result skips the rest and is returned.
int SegPipeline::Run(int& io, CArea*& list) {
  int r = Prepare();
  if (r == 0) r = CutLarge();
  if (r == 0) {
    Recount();
    r = Characters();
  }
  if (r == 0) r = Settle();
  if (r == 0) r = Orient();
  if (r == 0) r = Cluster(io);
  if (r == 0) r = IntersectPictures(false);
  if (r == 0) r = OrientTitles(io);
  if (r == 0) r = GatherTitles(io);
  if (r == 0) r = ClusterTitles(io);
  if (r == 0) r = ClassRest(io);
  if (r == 0) r = SettleLists();
  if (r == 0) r = Discrete(io);
  if (r == 0) r = Finish();
  // An allocation failure noted in the Doc along the way becomes the result here, before any area
  // is handed out.
  if (r == 0 && d.nOutOfMemory) r = d.nOutOfMemory;
  if (r == 0) r = Output(list);
  return r;
}

int Doc::Seg(CArea*& list, int& io) {
  io = nMode;
  if (nMode == 4) {
    // The frame alone: the map's rectangle is found on a copy that shares the bits.
    MAPINFO frame = PageMap;
    GetFrame(frame, 10);
    const int left = Max(PageMap.nLeft, frame.nLeft), top = Max(PageMap.nTop, frame.nTop);
    const int right = frame.nRight < PageMap.nRight ? frame.nRight : PageMap.nRight;
    const int bottom = frame.nBottom < PageMap.nBottom ? frame.nBottom : PageMap.nBottom;
    // Both sides must exceed a tenth of an inch, 30 pixels at 300 dpi. A smaller frame still
    // returns 0 but leaves list as it was.
    if (nDpi / 10 < right - left && nDpi / 10 < bottom - top) {
      CArea* a = (CArea*)docseg_malloc(sizeof(CArea));
      if (!a) return DOCSEG_FAILED;
      *a = CArea{left, top, right, bottom, 0, nullptr};
      list = a;
    }
    return 0;
  }
  // Without the recogniser the character check would take every lone component for noise.
  if (!InitializeMP30Path(&hMP30)) return DOCSEG_FAILED;
  int r;
  {
    // The inner block makes the pipeline's destructor run before the recogniser is closed below,
    // and the recogniser is closed on failure as well as on success.
    SegPipeline run(*this);
    r = run.Run(io, list);
  }
  MVMP30_Exit(&hMP30);
  return r;
}
