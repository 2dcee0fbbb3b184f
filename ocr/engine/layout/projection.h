// Rows and columns of a band of the page from ink profiles, for the skew estimate.
#ifndef PROJECTION_H
#define PROJECTION_H

#include <stdint.h>

#include "imagebin.h"  // tagRECT

// One run: start and the position just after it, relative to the band's top (rows) or left (columns).
struct _rownode {
  int16_t start;
  int16_t end;
  _rownode* next;
};

// One run of a profile inside the division: first entry and the entry just after it.
struct DocRun {
  int first, second;
};

void RowNodeInit(_rownode* node);
void DelRowNode(_rownode* head);

int ProjectionOntoXAxis(const uint8_t* page, unsigned long width, unsigned long height, tagRECT band, int16_t* out);
int ProjectionOntoYAxis(const uint8_t* page, unsigned long width, unsigned long height, tagRECT band, int16_t* out);
int GetIntesityOnYAxis(const uint8_t* page, unsigned long width, unsigned long height, tagRECT band, int16_t* out);
// 0 when memory ran out, else 1.
int GetIntesityOnXAxis(const uint8_t* page, int width, int height, tagRECT band, int16_t* out);
// Partial selection sort: positions lo and hi hold the values of those ranks, the positions between
// them the values of the ranks between.
int qpsort(int16_t* a, long n, long lo, long hi);
_rownode* RowDivide(const uint8_t* page, int width, int height, tagRECT band);
_rownode* ColDivide(const uint8_t* page, int width, int height, tagRECT band);
// Null when the band has no rows (columns), or when memory ran out: then *noMemory, if given, is true.
_rownode* RowSegment(const uint8_t* page, int width, int height, tagRECT band, bool horizontal,
                     bool* noMemory = nullptr);

#endif
