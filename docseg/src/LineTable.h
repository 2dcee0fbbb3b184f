// The grid test of a ruled table: outer rules that meet, straight and spanning inner rules, and
// few solid blobs inside.
#ifndef DOCSEG_LINETABLE_H
#define DOCSEG_LINETABLE_H

#include "NCRec.h"
#include "linecross.h"
#include "rect.h"

// 1 when the sorted lines (first and last of each array the outer rules) make a table grid of box,
// f being the character height; with frameOnly 1 the outer rules alone decide. Else 0.
int lineComposeTable(const CRect& box, const lineARRAY& hLines, const lineARRAY& vLines, int f, CNCRec& cnc,
                     int frameOnly);

#endif
