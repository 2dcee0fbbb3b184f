// The per-letter splitting of touching Latin characters as the second and third recognition rounds call
// it: the right-to-left split of a segment along its cut lines, and the services on its pieces
// (splitseg.h).
#ifndef ENG20_LETTER_SPLIT_H
#define ENG20_LETTER_SPLIT_H

#include "splitseg.h"

// Splits a segment of touching characters from right to left along its cut lines and appends the pieces,
// new CSegData records owned by the caller, to `pieces` from left to right: 1 when it split, 0 when it
// did not (nothing added). Either way the segment's cut-line array is freed and its pointer nulled; the
// segment itself stays the caller's.
int SplitSegR2L(CSegData* segment, ENG20Array& pieces, TGlobalData* g);

#endif
