// Connected components of a page (CNCRec, BlockIndex, CCNCArray) and the small rectangle lists of
// the table and skew code (rectARRAY).
#ifndef DOCSEG_NCREC_H
#define DOCSEG_NCREC_H

#include <stdint.h>

#include "array.h"
#include "rect.h"

class CRegion;

// One 8-connected component.
struct BlockIndex {
  CRect rect;          // inclusive box
  int64_t nPixelNum;   // pixels covered by its runs; -1 marks one set aside by the table test
  CRegion* pRegion;    // the region owning it, null while free
};

// The components not yet taken into a region (BlockIndex pointers).
typedef _Array CCNCArray;

// Labels a page into components. The record owns pImage (until the labelling has run), pCNCs and
// the adopted pAddCNCs; regions point into both arrays, so they stay in place for the page's life.
class CNCRec {
 public:
  uint8_t* pImage;
  int32_t nWidth;
  int32_t nHeight;
  int32_t nLineBytes;
  int32_t nCNCNum;
  BlockIndex* pCNCs;
  int32_t nAddNum;
  BlockIndex* pAddCNCs;
  // Component records of the rules made from ruling lines rather than from components: not labelled
  // ink, so no search of the components visits them; they live as long as the record, since rule
  // regions point at them.
  int32_t nLineCNCNum;
  BlockIndex* pLineCNCs;

  CNCRec();
  virtual ~CNCRec();
  CNCRec(const CNCRec&) = delete;
  CNCRec& operator=(const CNCRec&) = delete;

  // Copies the page (rows of (width + 7) / 8 bytes); 1, or 0 when the size is negative or the copy
  // cannot be had.
  int CreateNCRec(uint8_t* bits, int width, int height);
  // Labels the copy and releases it; 1 when the labelling succeeded, else 0 (no components).
  int RecNameCard();
  // 1 on success (a page without ink included), 0 when memory ran out (no components).
  int GetRunLength();
  // Adopts n pieces (a block of docseg_malloc), clears their regions and orders them by top.
  int AddCNCs(BlockIndex* pieces, int n);
  // n zeroed rule records replacing the store (the old block is freed); null when memory ran out.
  BlockIndex* NewLineCNCs(int n);
};

// Records of the rectangle lists: the box and three values carried along unread.
struct rect_str {
  int32_t left;
  int32_t top;
  int32_t right;   // inclusive
  int32_t bottom;  // inclusive
  int32_t nExtra[3];
};

struct rectARRAY {
  int32_t nNum;     // records in use
  int32_t nMaxNum;  // records the block holds
  rect_str* pRect;
};

#endif
