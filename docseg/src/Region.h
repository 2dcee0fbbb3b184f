// Regions: groups of connected components with a box and a kind, and the owning region array with
// the merges, moves and tests the segmentation applies to them.
#ifndef DOCSEG_REGION_H
#define DOCSEG_REGION_H

#include <stdint.h>

#include "Doc.h"
#include "NCRec.h"
#include "array.h"
#include "rect.h"

class CRegion {
 public:
  enum ATTRIBUTE : int32_t {
    PLAIN = 0,
    HTEXT = 1,
    VTEXT = 2,
    PICTURE = 3,
    TABLE = 6,
    DRAWING = 7,
    HRULE = 8,
    VRULE = 9,
  };

  CRect rect;           // the region's box, inclusive
  _Array CNCNoArray;    // BlockIndex pointers; the region does not own the components
  ATTRIBUTE attribute;
  int32_t nCharHeight;  // set by SetRegionFont
  int32_t nLineNum;
  int32_t nLineGap;
  int32_t nCrossGap;
  int32_t nFlag;

  CRegion(const CRect& r, ATTRIBUTE kind);
  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

  int Count() const { return CNCNoArray.nSize; }
  BlockIndex* Cnc(int i) const { return (BlockIndex*)CNCNoArray.pData[i]; }
  // Appends a component and makes this its owner; 0 when the array cannot grow.
  BOOL AddCnc(BlockIndex* c);

  void ReadAttr(CRegion& src);
  // 0 when other is empty, 1 when its components moved here, DOCSEG_FAILED (nothing moved) when
  // this array cannot grow.
  int MergeRegion(CRegion& other);
  int UnionRect();
  CRect CalRect();
  // As MergeRegion: DOCSEG_FAILED (nothing moved) when other's array cannot grow.
  int SubtractToOther(CRegion& other, CRect& r, int recompute);
  int CombineInterText(CRegion& other, int mode);
  int SetRegionFont(STRU_FONTTYPE font);
  BOOL IsRegularText(STRU_FONTTYPE font, int direction);
  BOOL IsSingleLine(int direction, STRU_FONTTYPE font);
  BOOL IsHTileBlock(CRegion& other, STRU_FONTTYPE font);
  // 0, or DOCSEG_FAILED (nothing merged) when the marks cannot be had.
  int CombineInterCNC();
  BOOL IsCornerDust(int direction, CRect& page, STRU_FONTTYPE font);
  BOOL IsLittleNoise(STRU_FONTTYPE font);
  int IsText(Doc* doc, STRU_FONTTYPE font);

  // Text orientation and line cutting (Split.cpp). The gap arrays receive the white gaps of the
  // projection in page coordinates, the cut position in nCenter; entries are appended after those
  // already counted and never beyond the array's capacity.
  // 1, or DOCSEG_FAILED (arrays unchanged) when the mark buffers cannot be had.
  int ProjectLine(lineARRAY& rows, lineARRAY& cols, int minGap, STRU_FONTTYPE font, BOOL combine,
                  CRect* filter = nullptr);
  // The projection of rectangle r (the region's rect when null) of the doc's page map into the
  // caller's mark buffers (r's rows and columns); an array already holding entries is left alone.
  void ProjectLineByMap(Doc& doc, lineARRAY& rows, lineARRAY& cols, int minGap, unsigned char* rowMarks,
                        unsigned char* colMarks, STRU_FONTTYPE font, int& direction, int combine, int mark,
                        CRect* r, int combineGap);
  // 1 when either array ends with at least 3 entries, else 0; sets the attribute and nLineGap.
  // DOCSEG_FAILED as ProjectLine.
  int GetTextOrientation(lineARRAY& rows, lineARRAY& cols, STRU_FONTTYPE font);
  // Cuts the region into line regions appended to out (which owns them): 1 when cut, 0 when left
  // whole, DOCSEG_FAILED when memory ran out (the cells made so far are in out, the rest stays).
  int CutToTextLine(CRegionArray& out, STRU_FONTTYPE font);
  BOOL IsLittleRegion(STRU_FONTTYPE font);

  // Titles (Title.cpp). The orientation of a title region from the page map: attribute 0 (too
  // small to tell), 1, 2 or 3 (picture-like) with the line count, nLineGap and nCrossGap of that
  // reading. 1, or DOCSEG_FAILED (nothing changed but the character height) when the working
  // buffers cannot be had.
  int GetTitleOrientationByMap(Doc* doc, STRU_FONTTYPE font, int& direction);
  // The line count and nLineGap of a horizontal or vertical region from the projection of its
  // components; other attributes are left alone. 1, or DOCSEG_FAILED (nothing changed).
  int GetLineNum(STRU_FONTTYPE font);

  // Text against pictures and tables (nonetext_overlap.cpp). Each answers 1 when the two regions
  // overlapped (or lay near) and were settled, 0 when they were left alone, DOCSEG_FAILED when a
  // move could not be had (the components are then each in exactly one of the regions).
  // Hands the components under other to it, or the whole region when other sits inside a line.
  int SubtractInterNoneText(CRegion& other);
  // Cuts the band of a text line over picture into a new region of out, settled against the
  // picture, and splits what is left of the line again into out.
  int IntersectPicture(CRegion& picture, CRegionArray& out, STRU_FONTTYPE font);
  // A little plain region within h/2 of other joins it.
  int PickNearToNoneText(CRegion& other, STRU_FONTTYPE font);
};

// Makes a region on the library's heap; null when memory ran out.
CRegion* NewRegion(const CRect& r, CRegion::ATTRIBUTE kind);
// Destroys a region: its components still naming it become free, then the record is freed.
void DestroyRegion(CRegion* region);

// The rule band of a horizontal rule's component: from the first row inked over four fifths of
// its width (else over half of it) down to the last such row, over the component's columns.
// strong, when given, tells whether some row is inked over four fifths of the width.
CRect UnderlineBand(const BlockIndex& c, Doc* doc, BOOL* strong = nullptr);
// Whether a component with that band is characters standing on a thin rule at its bottom: about a
// character tall, sparse, the band at the bottom and thinner than a third of a character.
BOOL CarriesCharacters(const BlockIndex& c, const CRect& band, STRU_FONTTYPE font);

// An array of CRegion pointers that owns its regions.
class CRegionArray : public _Array {
 public:
  CRegionArray() : _Array(16, 16) {}
  ~CRegionArray();

  CRegion* At(int i) const { return (CRegion*)pData[i]; }
  // Moves region i to the end of to; false (nothing moved) when to cannot grow.
  bool MoveTo(int i, CRegionArray& to) {
    if (to.Add(At(i)) < 0) return false;
    RemoveAt(i);
    return true;
  }

  int AddBlock(BlockIndex& c, CRegion::ATTRIBUTE kind, Doc* doc);
  int AddUnderLineBlock(BlockIndex& c, CRegion::ATTRIBUTE kind, Doc* doc, BlockIndex*& pieces, int& n,
                        STRU_FONTTYPE font);
  // Pieces are a block of docseg_malloc (CNCRec::AddCNCs adopts such blocks). count becomes
  // DOCSEG_FAILED when memory ran out.
  BlockIndex* CutUnderlineCNC(CRect box, int& count, Doc* doc, STRU_FONTTYPE font);
  int PickRegions();
  int PickLittleNoise(STRU_FONTTYPE font);
  int CombineIntersect();
  int CombineInterText(CRegionArray& other, int mode);
  int CombineSameLine(CRegionArray& pictures, CRegionArray& tables, CRegionArray& unused);
  // Puts the regions into reading order: mode 1 horizontal text, 2 vertical text. 0, or
  // DOCSEG_FAILED (order unchanged) when the working memory cannot be had.
  int RectOrder(int mode);
  // CRegion::IntersectPicture on every region from the last to the first (the regions it adds are
  // not visited): 1 when some region was cut, 0 when none, DOCSEG_FAILED.
  int IntersectPicture(CRegion& picture, STRU_FONTTYPE font);
};

#endif
