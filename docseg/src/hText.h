// The horizontal text lines of a page (CHTextRegionArray): the neighbour record of every line
// (STRU_LINEDIST), the stacking and side-by-side joins of two lines, and the clustering of the lines
// into whole lines, paragraphs and column blocks.
#ifndef DOCSEG_HTEXT_H
#define DOCSEG_HTEXT_H

#include <stdint.h>

#include "Region.h"
#include "array.h"

// Sort key of Sort and AddRegion: 0 no order (append), 2 ascending top edge (3 is the vertical
// array's key).
typedef int32_t SORTBY;

// Line i's neighbours at the time of a fill. Gaps are differences of rectangle edges (for a line j
// below i: j.top - i.bottom); kNoGap means no such neighbour, -1 no such line. Indices name places
// in the array at the time of the fill.
struct STRU_LINEDIST {
  CRegion* pDownOther;   // nearest non-text region below
  CRegion* pUpOther;     // nearest non-text region above
  int32_t nDownOther;    // gap to pDownOther
  int32_t nUpOther;      // gap to pUpOther
  int32_t nLeftOther;    // gap to the nearest non-text region on the left
  int32_t nRightOther;   // the same on the right
  int32_t nUpOutLeft;    // first line above reaching more than nH1_2 further left
  int32_t nUpOutRight;   // ... further right
  int32_t nDownOutLeft;  // the same below
  int32_t nDownOutRight;
  int32_t nLeftLine;     // nearest line on the left, in the same row
  int32_t nRightLine;    // nearest line on the right
  int32_t nDownAlign;    // first line below whose edges are each within nH1 of this line's
  int32_t nUpAlign;      // the same above
  int32_t nLeftGap;      // gap to nLeftLine
  int32_t nRightGap;     // gap to nRightLine
  int32_t nDownGap;      // smallest gap to an overlapping line below
  int32_t nUpGap;        // smallest gap to an overlapping line above
  int32_t nMergedTo;     // the line this one was merged into; -1 while it stands
  int32_t nUpNearest;    // nearest overlapping line above
  int32_t nDownNearest;  // nearest overlapping line below
  int32_t nDownNearestGap;
  int32_t nUpNearestGap;
};

// 2^30 - 1: large enough to lose every comparison with a real gap, small enough that the sums of
// the passes (a width or a height added, or twice the value) stay within 32 bits.
const int32_t kNoGap = 0x3FFFFFFF;

// Points at the lines (CRegion) that the pipeline's region arrays own; merging moves components
// between them and leaves the emptied ones to their owners. The record block is owned.
class CHTextRegionArray : public _Array {
 public:
  CRegionArray* pOtherText;  // text of the other orientation, an obstacle; may be null
  STRU_LINEDIST* pDArray;    // one record per line as of the last fill; null before it
  int32_t nPageLineGap;      // the page's mean gap between horizontal text lines
  int32_t nDArraySize;       // lines the record block was filled for

  CHTextRegionArray() : _Array(16, 16), pOtherText(nullptr), pDArray(nullptr), nPageLineGap(0), nDArraySize(0) {}
  ~CHTextRegionArray();

  CRegion* At(int i) const { return (CRegion*)pData[i]; }

  // The clustering driver: 0, or DOCSEG_FAILED when a record block, a split buffer or a merge could
  // not be had (the regions stay consistent and owned by their arrays).
  int ClusterTextLines(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                       CRegionArray& HRules, CRegionArray& VRules, CRegionArray& HList, STRU_FONTTYPE Font, int& io,
                       CRegionArray* pOther);

  // Splits blocks at column gaps; the pieces that become lines go to Out, which owns them. 0, or
  // DOCSEG_FAILED.
  int SplitRegion(CRegionArray& Out, STRU_FONTTYPE Font);
  int Sort(SORTBY by);
  // 1 when added (in order for key 2, at the end otherwise), 0 when key 2 put it at the end or
  // another key refused it, DOCSEG_FAILED when the array cannot grow.
  int AddRegion(CRegion& r, SORTBY by);
  // Removes merged lines (0: by the records of the last fill) or empty lines (1); 2 both.
  int PickRegions(int nPick);
  // 1, or 0 when the block cannot be had (no block then).
  BOOL AssignDArray();
  // 0, or DOCSEG_FAILED when the record block cannot be had.
  int FillHDArray(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                  CRegionArray& VRules, STRU_FONTTYPE Font, int& io, BOOL bNearest);
  int FillOtherHD(int i, CRegionArray& Other, STRU_FONTTYPE Font, int& io);
  int FindNearest();
  // 1 when joined, 0 when refused, DOCSEG_FAILED when the merge could not grow the line.
  int Merge2Lines(int i, int j, STRU_FONTTYPE Font, BOOL bCheck);
  int Merge2Sector(int i, int j, int nSide, STRU_FONTTYPE Font);

  // The passes; each 1 when it changed something, 0 when not, DOCSEG_FAILED as above.
  int CombineSectors(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                     CRegionArray& VRules, STRU_FONTTYPE Font, int& io);
  int CombineInterLines();
  int CombineEquation(CRegionArray& HRules, STRU_FONTTYPE Font);
  int PickHLineInText(CRegionArray& HRules, STRU_FONTTYPE Font);
  // 0 or DOCSEG_FAILED.
  int FindTableNote(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                    CRegionArray& VRules, STRU_FONTTYPE Font, int& io);
  int CombineLines(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& VRules,
                   CRegionArray& HRules, STRU_FONTTYPE Font, int& io);

  // The record of line i.
  STRU_LINEDIST& D(int i) { return pDArray[i]; }
};

// Overlap of two rectangles across (columns) and down (rows): the spans share more than one pixel.
inline bool HOverlap(const CRect& a, const CRect& b) {
  const long long d1 = (long long)a.left - b.right, d2 = (long long)a.right - b.left;
  const long long m = (d1 < 0 ? -d1 : d1) > (d2 < 0 ? -d2 : d2) ? (d1 < 0 ? -d1 : d1) : (d2 < 0 ? -d2 : d2);
  return m < (long long)a.Width() + b.Width() - 1;
}
inline bool VOverlap(const CRect& a, const CRect& b) {
  const long long d1 = (long long)a.top - b.bottom, d2 = (long long)a.bottom - b.top;
  const long long m = (d1 < 0 ? -d1 : d1) > (d2 < 0 ? -d2 : d2) ? (d1 < 0 ? -d1 : d1) : (d2 < 0 ? -d2 : d2);
  return m < (long long)a.Height() + b.Height() - 1;
}

// Character heights a and b more than a factor k apart, the smaller one above half a character.
inline bool HeightsApart(int a, int b, int k, const STRU_FONTTYPE& f) {
  return (k * b < a && b > f.nH1_2) || (a < b / k && a > f.nH1_2);
}

#endif
