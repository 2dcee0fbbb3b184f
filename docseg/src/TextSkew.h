// The skew measures' shared pieces: box lists that grow, the long-rule skew, the projection search
// that settles the slope, and the chain fit of word boxes of the whole-area word skew.
#ifndef DOCSEG_TEXTSKEW_H
#define DOCSEG_TEXTSKEW_H

#include "Doc.h"
#include "NCRec.h"
#include "linecross.h"

// Grows a box list by step records; false (the list released and emptied) when it cannot.
bool GrowRects(rectARRAY& a, int step);
// Appends r's box, growing by step when full; false when the list could not grow (it is released).
bool AppendRect(rectARRAY& a, const CRect& r, int step);

// Word skew's tile side: 300 in mode 1, the smaller of 8 x font and dpi in mode 2, else 0.
int WordTileSize(int mode, int font, int dpi);
// The rise of the pooled tile slants, poolA read as horizontal text and poolB as vertical: the
// more consistent pool (the fuller one when the other is small), the mean of its values within
// one deviation of its mean. 0 with rise written, 1 too few or too scattered values; vertical,
// when given, tells whether the column pool was chosen.
int PoolRise(const int* poolA, int nA, const int* poolB, int nB, int& rise, bool* vertical = nullptr);
// What a tile gives for its row and column slants: 3 both, 1 the row slant, 2 the column slant,
// 0 none (values within -249 .. 249 count, the other one must then be unmeasured, 251 or more).
int ClassifySlants(int row, int col);

// The rise per 2000 of the text rows (rows true) or columns of map's working rectangle by the
// projection of narrow strips: 0 with rise written; 1 when no slope within word skew's range
// scores more than clear times the mean of the slopes tried; DOCSEG_FAILED when memory runs out.
int ProjectionSkew(const MAPINFO& map, bool rows, double clear, int& rise);

// Skew of the longest horizontal line of hlines, probed at both ends on map (vlines is not read):
// 0 found, 1 not found; run and rise are written on the way.
int GetLineSkew(MAPINFO& map, lineARRAY& hlines, lineARRAY& vlines, int& run, int& rise);

// Chains of boxes of height about h: the longest chain's fitted slope as a rise per 2000, when it
// has five boxes or more. Search grows the chain group (count members) through unused links of the
// n x n adjacency (1 a link, 2 used) and returns the new count; SlantAngle fits the chain (ended by
// -1) and returns 1 when it wrote rise.
void GetSlant(rectARRAY& boxes, int& run, int& rise, int h);
int Search(int* group, int n, int* adjacency, int& count);
int SlantAngle(int* group, rectARRAY& boxes, int& run, int& rise);

// Points of the border skew: count in use, capacity, the points.
struct pointARRAY {
  int32_t nNum;
  int32_t nMaxNum;
  tagPOINT* pPoint;
};

#endif
