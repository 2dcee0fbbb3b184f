// The vertical text lines of a page (CVTextRegionArray): columns of characters read from top to
// bottom, the columns following one another from right to left. The turned twin of the horizontal
// array: it shares its record fill, nearest columns, overlap pass, piece joins and sector pass, in
// the frame where a column on the left is the line below and the piece above the piece on the left.
#ifndef DOCSEG_VTEXT_H
#define DOCSEG_VTEXT_H

#include "hText.h"

// The records read, for a column: pDownOther / nDownOther the nearest non-text region on the left,
// pUpOther / nUpOther on the right, nLeftOther above, nRightOther below; nLeftLine / nLeftGap the
// piece above in the same column, nRightLine / nRightGap the piece below; nDown* the columns on the
// left, nUp* those on the right; but nUpGap is the smallest gap to an overlapping column on the left
// and nDownGap to one on the right, nUpNearestGap the gap to nDownNearest (the nearest column on the
// left) and nDownNearestGap the gap to nUpNearest (on the right).
class CVTextRegionArray : public CTextLineArray {
 public:
  CVTextRegionArray() : CTextLineArray(true) {}

  // The clustering driver: 0, or DOCSEG_FAILED when a record block, a split buffer or a merge could
  // not be had.
  int ClusterTextLines(int nVLineGap, CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                       CRegionArray& HRules, CRegionArray& VRules, CRegionArray& VList, STRU_FONTTYPE Font,
                       CRegionArray* pOther);
  // Large single characters of a column joined after the pipeline refilled the array: 1 when
  // columns were stacked or joined, else 0, DOCSEG_FAILED when memory ran out.
  int CombineDiscrete(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                      CRegionArray& HRules, CRegionArray& VRules, CRegionArray& VList, CRegionArray& HList,
                      STRU_FONTTYPE Font);
  // Splits blocks at row gaps; the pieces that become columns go to Out, which owns them. 0, or
  // DOCSEG_FAILED.
  int SplitRegion(CRegionArray& Out, STRU_FONTTYPE Font);
  // Key 3: descending right edge.
  int Sort(SORTBY by);
  // 1 when added (before the first column further left for key 3, at the end for key 0 or an empty
  // array), 0 when key 3 put it at the end or another key refused it, DOCSEG_FAILED when the array
  // cannot grow.
  int AddRegion(CRegion& r, SORTBY by);
  // 0, or DOCSEG_FAILED when the record block cannot be had.
  int FillVDArray(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                  CRegionArray& VRules, STRU_FONTTYPE Font, BOOL bNearest);
  int FillOtherHD(int i, CRegionArray& Other);
  int FindNearest();
  // Stacks column j (on the left) into column i: 1, 0 when refused, DOCSEG_FAILED.
  int Merge2Lines(int i, int j, STRU_FONTTYPE Font, BOOL bCheck);
  // nSide 1: the piece j below i, 0: above.
  int Merge2Sector(int i, int j, int nSide, STRU_FONTTYPE Font) { return SideJoin(i, j, nSide, Font); }
  int CombineSectors(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                     CRegionArray& VRules, STRU_FONTTYPE Font);
  int CombineLines(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& VRules,
                   CRegionArray& HRules, STRU_FONTTYPE Font);

 protected:
  bool RefuseStack(int i, int j, int step, STRU_FONTTYPE Font, BOOL bCheck) override;
  int PieceKind(CRegion& piece, CRegion& col, int gapAfter, STRU_FONTTYPE Font) override;

 private:
  // The shared fill names the gaps of the turned frame; the vertical records keep them swapped.
  void SwapGaps();
  void SwapNearestGaps();
};

#endif
