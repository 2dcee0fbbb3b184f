// Projection division of a rectangle of a packed 1-bit page into its text rows or columns, and the
// slant of the text in a rectangle measured from the divisions of its two halves.
#ifndef DOCSEG_ROWDIVIDE_H
#define DOCSEG_ROWDIVIDE_H

#include <stdint.h>

#include "rect.h"

// One row (column) of a division: nStart its first row (column) and nEnd the first one after it,
// both counted from the rectangle's top (left) edge. A division is a list in increasing order,
// each node a block of docseg_malloc that the caller frees.
struct RowNode {
  int32_t nStart;
  int32_t nEnd;
  RowNode* pNext;
};

// Profiles over the rectangle r of a page of w columns (rows of (w + 7) / 8 bytes; h is not
// read): out holds one entry per row (Y) or column (X) of r and is cleared first. The projections
// count ink pixels inside r and return 0 for an empty rectangle, else 1. The intensities are the
// mean ink per inked 8-pixel cell (0 when none) and return 1.
int ProjectionOntoYAxis(unsigned char* bits, int w, int h, tagRECT r, short* out);
int ProjectionOntoXAxis(unsigned char* bits, int w, int h, tagRECT r, short* out);
int GetIntesityOnYAxis(unsigned char* bits, int w, int h, tagRECT r, short* out);
int GetIntesityOnXAxis(unsigned char* bits, int w, int h, tagRECT r, short* out);

// Partial selection: afterwards positions lo .. hi of a[0 .. n-1] hold the values of ranks lo .. hi
// (every value before lo is not greater than a[lo], every value after hi not smaller than a[hi]).
void qpsort(short* a, int n, int lo, int hi);

// The rows (RowDivide) or columns (ColDivide) of r; null when none is found, when r has fewer than
// 3 rows (columns), lies outside the page, or memory runs out.
RowNode* RowDivide(unsigned char* bits, int w, int h, tagRECT r);
RowNode* ColDivide(unsigned char* bits, int w, int h, tagRECT r);
RowNode* RowSegment(unsigned char* bits, int w, int h, tagRECT r, bool rows);
// Frees every node of a list.
void DelRowNode(RowNode* list);

// The slant of the text rows (rows true) or columns of r as the pair (x, y), whose ratio -y / x is
// the slope; y = -1 (x = 250) when nothing could be measured.
void GetSlantXY(unsigned char* bits, tagSIZE size, tagRECT r, bool rows, int& x, int& y);

#endif
