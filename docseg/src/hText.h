// The horizontal text lines of a page (CHTextRegionArray): the neighbour record of every line
// (STRU_LINEDIST), the stacking and side-by-side joins of two lines, and the clustering of the lines
// into whole lines, paragraphs and column blocks.
#ifndef DOCSEG_HTEXT_H
#define DOCSEG_HTEXT_H

#include <stdint.h>

#include "Region.h"
#include "array.h"

// Sort key of Sort and AddRegion: 0 no order (append), 2 ascending top edge (the horizontal
// array), 3 descending right edge (the vertical array).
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

// The lines of one orientation (CRegion) as the clustering sees them: the base of the horizontal
// and the vertical array. A vertical array works on its columns turned a quarter (Box): the column
// on the left becomes the line below, the piece above within a column the piece on the left, so the
// record fill, the nearest lines, the overlap pass and the side join serve both orientations.
// Points at lines that the pipeline's region arrays own; merging moves components between them and
// leaves the emptied ones to their owners. The record block is owned.
class CTextLineArray : public _Array {
 public:
  CRegionArray* pOtherText;  // text of the other orientation, an obstacle; may be null
  STRU_LINEDIST* pDArray;    // one record per line as of the last fill; null before it
  int32_t nPageLineGap;      // the page's mean gap between text lines of this orientation
  int32_t nDArraySize;       // lines the record block was filled for

  explicit CTextLineArray(bool turned)
      : _Array(16, 16), pOtherText(nullptr), pDArray(nullptr), nPageLineGap(0), nDArraySize(0), bTurned(turned) {}
  virtual ~CTextLineArray();
  CTextLineArray(const CTextLineArray&) = delete;
  CTextLineArray& operator=(const CTextLineArray&) = delete;

  CRegion* At(int i) const { return (CRegion*)pData[i]; }
  // The line's box in the array's frame: as it is for horizontal text, turned for vertical text.
  CRect Box(int i) const { return Frame(At(i)->rect); }
  CRect Frame(const CRect& r) const { return bTurned ? CRect(r.top, -r.right, r.bottom, -r.left) : r; }

  // Removes merged lines (0: by the records of the last fill) or empty lines (1); 2 both.
  int PickRegions(int nPick);
  // 1, or 0 when the block cannot be had (no block then).
  BOOL AssignDArray();
  int FindNearest();
  int CombineInterLines();

  // The record of line i.
  STRU_LINEDIST& D(int i) { return pDArray[i]; }

 protected:
  // Exchange sort and ordered insertion along the frame's top edge (see AddRegion).
  void SortAlong();
  int AddAlong(CRegion& r);
  // The records of every line against the other lines and the obstacles of every array but the
  // first; rules shorter than shortRule are strokes of the text and no obstacle. 0, or
  // DOCSEG_FAILED when the block cannot be had.
  int FillRecords(CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules, CRegionArray& VRules,
                  STRU_FONTTYPE Font, int shortRule, BOOL bNearest);
  void FillOther(int i, CRegionArray& Other, int shortRule);
  // Joins line j beside line i (nSide 1: j after i in the frame, 0: before). Lines whose character
  // heights differ by more than a factor 2 are joined across more than apartGap only when their
  // cross sizes are within 1.5 times (on the near side only, unless eitherSide). The joined line
  // becomes kind; carryFlag carries a table note's flag over.
  int JoinSector(int i, int j, int nSide, STRU_FONTTYPE Font, int apartGap, bool eitherSide,
                 CRegion::ATTRIBUTE kind, bool carryFlag);

  // The cuts of a split along the occupancy dots (n entries, 1 = ink): in the middle of every gap
  // wider than 3m/4 that lies more than minPiece after the previous cut, the last cut dropped when
  // it leaves a piece shorter than minPiece after it (with 3 pieces or more). Fills cuts (and the
  // gap widths when widths is not null), lead and last with the first and the last inked entry;
  // the number of cuts, or -1 when nothing is inked.
  static int LineCuts(const unsigned char* dots, int n, int m, int minPiece, int* cuts, int* widths, int& lead,
                      int& last);
  // Stacks line j (below in the frame) into line i, and then the aligned lines below j in turn,
  // until RefuseStack refuses one: 1 when j was stacked, 0 when refused, DOCSEG_FAILED.
  int StackChain(int i, int j, STRU_FONTTYPE Font, BOOL bCheck);
  // The orientation's tests of Merge2Lines; step 0 for j itself, 1 and on for the lines after it.
  virtual bool RefuseStack(int i, int j, int step, STRU_FONTTYPE Font, BOOL bCheck) = 0;
  // The merged lines dropped, overlapping lines united (at most times passes), the emptied lines
  // dropped: 0, or DOCSEG_FAILED.
  int UniteOverlaps(int times);
  // The stacking of a paragraph pass on records just filled: the character heights set, every line
  // with an aligned line below it stacked without the factor-2 check. 1 when any was, 0 when none,
  // DOCSEG_FAILED.
  int StackParagraphs(STRU_FONTTYPE Font);
  // Cuts line (its box as it was before the trim) into the pieces between the cuts: a piece of its
  // own (PieceKind 1) becomes a line of this array and of Out, a dropped one (-1) is destroyed, the
  // others go into the last piece of its own, back into the line before the first one, or (the
  // last piece with none of its own before it) into Out. 0, or DOCSEG_FAILED.
  int SplitPieces(CRegion& line, const CRect& box, const int* cuts, const int* widths, int pieces, int lead, int last,
                  CRegionArray& Out, STRU_FONTTYPE Font);
  // A piece of a split: -1 dropped, 1 a line of its own, 0 not; takes the line's attribute group.
  // gapAfter is the gap after the piece (0 for the last).
  virtual int PieceKind(CRegion& piece, CRegion& line, int gapAfter, STRU_FONTTYPE Font) = 0;
  // Joins line j beside line i as the array's orientation does (Merge2Sector of either array).
  int SideJoin(int i, int j, int nSide, STRU_FONTTYPE Font) {
    return bTurned ? JoinSector(i, j, nSide, Font, Font.nH1, true, CRegion::VTEXT, false)
                   : JoinSector(i, j, nSide, Font, Font.nH4_5, false, CRegion::HTEXT, true);
  }
  // The joins of the pieces beside every line and the straightening of its edges, on records just
  // filled: 1 when anything changed, 0 when not, DOCSEG_FAILED when a merge could not grow a line.
  int SectorPass(STRU_FONTTYPE Font);
  // Moves line i's edge (the right one, else the left, in the frame) out to line out's when out
  // reaches further on that side only (otherSide unset or out), within the gap to the line beside
  // less half a character and within the free room; both shrink by the shift.
  void Straighten(int i, int out, int otherSide, bool right, STRU_FONTTYPE Font);
  // The smallest gaps to overlapping lines below and above in the frame: the vertical array's
  // records keep them under each other's names.
  int32_t& GapBelow(STRU_LINEDIST& r) const { return bTurned ? r.nUpGap : r.nDownGap; }
  int32_t& GapAbove(STRU_LINEDIST& r) const { return bTurned ? r.nDownGap : r.nUpGap; }
  // Sets the frame's left (right) edge of r.
  void SetFrameEdge(CRegion& r, bool right, int v) const {
    if (bTurned)
      (right ? r.rect.bottom : r.rect.top) = v;
    else
      (right ? r.rect.right : r.rect.left) = v;
  }

  bool bTurned;
};

class CHTextRegionArray : public CTextLineArray {
 public:
  CHTextRegionArray() : CTextLineArray(false) {}

  // The clustering driver: 0, or DOCSEG_FAILED when a record block, a split buffer or a merge could
  // not be had (the regions stay consistent and owned by their arrays).
  int ClusterTextLines(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                       CRegionArray& HRules, CRegionArray& VRules, CRegionArray& HList, STRU_FONTTYPE Font, int& io,
                       CRegionArray* pOther);
  // Joins short and isolated pieces to the line on their left or above them after the pipeline
  // refilled the array: 1 when any line was stacked or joined, else 0, DOCSEG_FAILED when memory
  // ran out. Strips of VList taken into tall blocks are destroyed and removed from VList.
  int CombineDiscrete(int nHLineGap, CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures,
                      CRegionArray& HRules, CRegionArray& VRules, CRegionArray& HList, CRegionArray& VList,
                      int bManyRules, STRU_FONTTYPE Font, int& io);

  // Splits blocks at column gaps; the pieces that become lines go to Out, which owns them. 0, or
  // DOCSEG_FAILED.
  int SplitRegion(CRegionArray& Out, STRU_FONTTYPE Font);
  int Sort(SORTBY by);
  // 1 when added (in order for key 2, at the end otherwise), 0 when key 2 put it at the end or
  // another key refused it, DOCSEG_FAILED when the array cannot grow.
  int AddRegion(CRegion& r, SORTBY by);
  // 0, or DOCSEG_FAILED when the record block cannot be had.
  int FillHDArray(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                  CRegionArray& VRules, STRU_FONTTYPE Font, int& io, BOOL bNearest);
  int FillOtherHD(int i, CRegionArray& Other, STRU_FONTTYPE Font, int& io);
  // 1 when joined, 0 when refused, DOCSEG_FAILED when the merge could not grow the line.
  int Merge2Lines(int i, int j, STRU_FONTTYPE Font, BOOL bCheck);
  int Merge2Sector(int i, int j, int nSide, STRU_FONTTYPE Font);

  // The passes; each 1 when it changed something, 0 when not, DOCSEG_FAILED as above.
  int CombineSectors(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                     CRegionArray& VRules, STRU_FONTTYPE Font, int& io);
  int CombineEquation(CRegionArray& HRules, STRU_FONTTYPE Font);
  int PickHLineInText(CRegionArray& HRules, STRU_FONTTYPE Font);
  // 0 or DOCSEG_FAILED.
  int FindTableNote(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& HRules,
                    CRegionArray& VRules, STRU_FONTTYPE Font, int& io);
  int CombineLines(CRegionArray& Drawings, CRegionArray& Tables, CRegionArray& Pictures, CRegionArray& VRules,
                   CRegionArray& HRules, STRU_FONTTYPE Font, int& io);

 protected:
  bool RefuseStack(int i, int j, int step, STRU_FONTTYPE Font, BOOL bCheck) override;
  int PieceKind(CRegion& piece, CRegion& line, int gapAfter, STRU_FONTTYPE Font) override;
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
