// Ink projections of a 1-bit image (1 = ink, most significant bit leftmost, rows of (w + 7) / 8
// bytes), erasing a rectangle, and the two-rank selection used for robust means.
#ifndef DOCSEG_FORMEX_IMG_H
#define DOCSEG_FORMEX_IMG_H

#include "TabColCluster.h"
#include "docseg.h"

namespace formex {

extern const unsigned char numof1[256];

// out[x - rect.left] = ink of column x over rect's rows; out has right - left + 1 entries and is
// zeroed first. 0 for an empty rectangle or null bits, else 1.
int ProjectionOntoXAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out);
// out[y - rect.top] = ink of row y within rect's columns.
int ProjectionOntoYAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out);
// Per column (last row and column left out): ink divided by the number of 8-row blocks holding it.
int GetIntesityOnXAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out);
// Per row: ink divided by the number of bytes of the row holding it.
int GetIntesityOnYAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out);
void EraseImage(unsigned char* bits, int w, int h, tagRECT rect);
// Hoare's selection for two ranks k1 <= k2: afterwards positions k1..k2 hold the values of ranks
// k1..k2 (ascending, 0-based), smaller values before, larger after. Returns 1.
int qpsort(short* a, int n, int k1, int k2);
// 0 when a run overlaps the gap by 3 or more before the runs pass its end, else 1.
int CheckGapSplit(_rownode gap, _rownode* runs);
unsigned long MV_MemoryRead(void* src, unsigned long offset, void* dst, unsigned long n);

// Robust mean: the mean of the middle third of the n values (ranks n/3 .. 2n/3 - 1), selected in a
// copy held in scratch (n entries). n must be at least 4.
int RobustMean(const short* values, int n, short* scratch);

}  // namespace formex

#endif
