// The gap arrays of a region's projection: merging white gaps that only a thin band of ink
// separates. The projections themselves and the line cutting are members of CRegion (Region.h).
#ifndef DOCSEG_SPLIT_H
#define DOCSEG_SPLIT_H

#include "docseg.h"
#include "linecross.h"

// Row gaps (top, bottom) and column gaps (left, right): a gap whose start lies less than gap
// pixels below (right of) the end of the kept gap before it is absorbed into that one, whose cut
// position becomes the middle of the merged span. Arrays of fewer than 3 entries stay as they are.
// 1 when anything merged.
BOOL CombineNearHLines(lineARRAY& gaps, int gap);
BOOL CombineNearVLines(lineARRAY& gaps, int gap);

#endif
