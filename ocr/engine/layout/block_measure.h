// Block measures and compression: empty blocks out, outlines onto band edges and then onto the ink.
#ifndef BLOCK_MEASURE_H
#define BLOCK_MEASURE_H

#include "crossings.h"

int Doc_bw_rate(_doc* doc, const MAPINFO* map, const block_str* block);
uint32_t Doc_PickBlock(_doc* doc, const MAPINFO* map, blockARRAY* blocks);
uint32_t Doc_ReduceBlock(const MAPINFO* map, blockARRAY* blocks, const lineARRAY* hlines, const lineARRAY* vlines);
uint32_t Doc_CompressBlock(_doc* doc, const MAPINFO* map, blockARRAY* blocks);
uint32_t Doc_del_samedot(block_str* block);
void Doc_interArray(_doc* doc, blockARRAY* blocks, const rectARRAY* rects, int* marks);

// Edges of a rectilinear outline that starts with a horizontal edge: horizontal edge j joins points
// 2j and 2j + 1, vertical edge j joins points 2j + 1 and 2j + 2 (the last closes to point 0).
struct DocEdge {
  int32_t lo, hi;  // columns of a horizontal edge, rows of a vertical one (lo <= hi)
  int32_t at;      // its row (horizontal) or column (vertical)
  int32_t line;    // index of the separator line it lies on
};
// Splits an outline; false when it has fewer than 4 or an odd number of points.
bool DocSplitEdges(const block_str* b, DocEdge* h, DocEdge* v, int maxEdges, int* k);
// Writes edge positions back: point 2j takes row h[j].at and column v[j - 1].at, point 2j + 1 row
// h[j].at and column v[j].at.
void DocApplyEdges(block_str* b, const DocEdge* h, const DocEdge* v, int k);

#endif
