// Run-length labelling of 8-connected components of a packed image.
#ifndef COMPONENTS_H
#define COMPONENTS_H

#include <stdint.h>

// One connected component. Coordinates are 32-bit here: the 8-fold stretched windows of the
// direction test can be wider than 16 bits allow.
struct DocBlockIndex {
  int32_t left, right, top, bottom;  // inclusive
  int64_t area;                      // pixels of its runs
};

struct DocCNCRec {
  const uint8_t* bits;  // not owned
  int32_t width, height, lineBytes;
  int32_t count;
  DocBlockIndex* comps;  // exactly count components, owned; null when there are none
};

void CNCRecInit(DocCNCRec* rec);
void CNCRecFree(DocCNCRec* rec);
int CNCRec_CreateNCRec(DocCNCRec* rec, const uint8_t* bits, int width, int height);
int CNCRec_RecNameCard(DocCNCRec* rec);
// 1 on success (count and comps set), 0 when memory ran out (comps null).
int CNCRec_GetRunLength(DocCNCRec* rec);

#endif
