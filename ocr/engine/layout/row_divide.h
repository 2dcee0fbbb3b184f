// Division of a rectangle of the page into text rows or columns by projection (the Chinese chain's
// band division).
#ifndef ROW_DIVIDE_H
#define ROW_DIVIDE_H

#include <stdint.h>

#include "imagebin.h"
#include "projection.h"

// The division request; the rectangle must lie inside the image.
struct _crowdivide {
  int16_t top, bottom, left, right;  // inclusive page pixels
  int32_t mode;                      // 1 rows, 0 columns
  const uint8_t* image;              // packed 1-bit page
  int16_t width, height;
};

int CRowDivide_DoDivide(_crowdivide* d, _rownode** out);
int CRowDivide_RowDivide(_crowdivide* d, tagRECT r, _rownode** out, int unused);
int CRowDivide_ColDivide(_crowdivide* d, tagRECT r, _rownode** out, int unused);
int CRowDivide_ProjectionOntoYAxis(_crowdivide* d, tagRECT r, int16_t* out);
int CRowDivide_ProjectionOntoXAxis(_crowdivide* d, tagRECT r, int16_t* out);
int CRowDivide_GetIntesityOnYAxis(_crowdivide* d, tagRECT r, int16_t* out);
int CRowDivide_GetIntesityOnXAxis(_crowdivide* d, tagRECT r, int16_t* out);
void CRowDivide_FreeRow(_rownode* list);
int InsertRowFromProjection(const int16_t* profile, int n, int threshold, int* count, _rownode** list);
int FilterNarrLine(_rownode** list, int* count, int minimum);
int CombineDisconnet(_rownode** list, int* count, int a, int b);
int GetMeanRowList(_rownode** list, int* count, int16_t* buffer);
int CalcuMeanRowHeight(_rownode* list, int count, int16_t* buffer);

#endif
