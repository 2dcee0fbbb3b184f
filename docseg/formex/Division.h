// Row and column division of an unruled form by ink projections: text rows from the row profile,
// the mean row height, row lines, and the ink runs of each row band checked against the page's
// column profile. Every threshold comes from the page itself.
#ifndef DOCSEG_FORMEX_DIVISION_H
#define DOCSEG_FORMEX_DIVISION_H

#include "TabColCluster.h"
#include "docseg.h"

namespace formex {

// Appends every run of entries above t to list (count grows by their number); a run open at the
// last entry is not recorded. 1, or 0 when memory ran out (runs made so far stay).
int InsertRowFromProjection(short* profile, int n, int t, int* count, _rownode** list);
int FilterNarrLine(_rownode** list, int* count, int minWidth);
int CombineDisconnet(_rownode** list, int* count, int M, int M2);
// Mean height of the runs; buffer has room for n entries.
int CalcuMeanRowHeight(_rownode* rows, int n, short* buffer);
int TableRowDivide(unsigned char* bits, short w, short h, tagRECT rect, _rownode** rows, int* count,
                   int* H);
int GetTabRowList(_rownode* rows, tagRECT rect, int H, _tabrowline** lines);
int TableColDivide(unsigned char* bits, short w, short h, tagRECT rect, int H, _rownode** runs,
                   int* gapCount);
int GetColineGap(unsigned char* bits, short w, short h, _tabrowline* lines, int* R, int H,
                 _tabcolinenode** perRow, _rownode** bands, short* profile, int* meanInk);

}  // namespace formex

#endif
