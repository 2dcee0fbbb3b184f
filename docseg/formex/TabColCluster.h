// Records of the unruled-form path: ink runs, row lines with their spans, per-row column lists,
// blank gaps and the column lines (clusters) that group gaps lining up across rows, with the two
// growable slot arrays and the clustering of gaps into column lines.
#ifndef DOCSEG_FORMEX_TABCOLCLUSTER_H
#define DOCSEG_FORMEX_TABCOLCLUSTER_H

#include <stdint.h>

namespace formex {

// A run of a profile: start is the first index above the threshold, end the first index after.
struct _rownode {
  int16_t start;
  int16_t end;
  _rownode* next;
};

// The runs of one row band; count is the number of gaps between them.
struct _tabcolinenode {
  _rownode* runs;
  int32_t count;
  _tabcolinenode* next;
};

// A horizontal span on a row line; firstCol..lastCol are the cells it covers (-1 for none).
struct _rowposi {
  int16_t firstCol, lastCol;
  int16_t x1, x2;
  int32_t attr;
  _rowposi* next;
};

// A row line, the boundary between two rows; ymin..ymax is the band within which a ruling line is
// taken as this row line.
struct _tabrowline {
  _rowposi* segments;
  _rowposi* rulings;
  int16_t y;
  int16_t flag;
  int16_t ymin, ymax;
  _tabrowline* next;
};

// One column line as seen in one row; index 0 is the left border.
struct _colineposi {
  int16_t index;
  int16_t x;
  int16_t ytop, ybottom;
  int32_t ruled;
  int32_t attr;
  _colineposi* next;
};

struct _tabcolist {
  _colineposi* lines;
  int32_t count;
  _tabcolist* next;
};

// A blank vertical gap in one row; ruled is 1 when a vertical ruling line backs it, attr then the
// ruling line's dev.
struct _tabcolgap {
  int16_t index;
  int16_t center;
  int16_t row;
  int16_t ytop, ybottom;
  int16_t left, right;
  int32_t ruled;
  int32_t attr;
};

// A column line: the gaps of several rows that line up, in row order. It owns its gaps.
struct _tabcoline {
  _tabcolgap** gaps;
  int16_t grow;
  int16_t count;
  int16_t capacity;
  int16_t center;
  int32_t inserted;  // gaps added across ink when rows were filled in
  int16_t left;
  int16_t right;
};

// The column lines of a form, ordered by x. It owns its column lines.
struct _tabcoline;
struct _tabcolcluster {
  _tabcoline** lines;
  int16_t grow;
  int16_t count;
  int16_t capacity;
};

void RowNodeInit(_rownode* n);
void FreeRow(_rownode* list);
void TABCOLINENODE_Init(_tabcolinenode* n);
void TABCOLINENODE_Free(_tabcolinenode* list);
void ROWPOSInit(_rowposi* p);
void FreeRowPosi(_rowposi* list);
void TABROWLINEInit(_tabrowline* l);
void TABROWLINEFree(_tabrowline* list);
int COLINEPOSIInit(_colineposi* p);
void FreeCol(_colineposi* list);
void TABCOLISTInit(_tabcolist* l);
void TABCOLISTFree(_tabcolist* list);

// Slot arrays start with 50 slots and grow by 50; every growth that fails leaves the array as it
// was and answers 0 (or -1 for Add).
void TABCOLINEInit(_tabcoline* c);
void TABCOLINEFree(_tabcoline* c);  // the gaps and the slots; the record stays the caller's
int TABCOLINEArrayIncrease(_tabcoline* c, int n);
int TABCOLINEArrayAdd(_tabcoline* c, void* gap);
int TABCOLINEArrayInsertAt(_tabcoline* c, int i, void* gap);
void TABCOLINEArrayRemoveAt(_tabcoline* c, int i);  // the gap becomes the caller's
void TABCOLINEArrayCompressMem(_tabcoline* c);

void TABCOLCLUSTERInit(_tabcolcluster* a);
void TABCOLCLUSTERFree(_tabcolcluster* a);  // every column line with its gaps; the record stays
int TABCOLCLUSTERArrayIncrease(_tabcolcluster* a, int n);
int TABCOLCLUSTERAdd(_tabcolcluster* a, void* line);
int TABCOLCLUSTERInsertAt(_tabcolcluster* a, int i, void* line);
void TABCOLCLUSTERRemoveAt(_tabcolcluster* a, int i);  // the column line becomes the caller's
void TABCOLCLUSTERArrayCompressMem(_tabcolcluster* a);
void TABCOLCLUSTERCompressMem(_tabcolcluster* a);

// Files gap (or gap2 in its stead) into a column line: 1 when gap was filed, 2 when gap2 was (the
// caller frees gap), 0 when memory ran out (a gap already held by a failed new column line is
// released and gap set to null).
int TABCOLCLUSTERAddSort(_tabcolcluster* clusters, _tabcolgap*& gap, _tabcolgap* gap2, int H);
// Removes weak column lines; non-zero when any was removed.
int TABCOLCLUSTERDelRect(_tabcolcluster* clusters, int R, int H);
// left = largest gap left, right = smallest gap right, centre between them.
void TABCOLCLUSTERCalcCenter(_tabcolcluster* clusters);

// Frees column line i of the array with its gaps and closes the hole.
void DeleteColine(_tabcolcluster* clusters, int i);
// Inserts gap into c before the first gap of a later row; 1, or 0 when memory ran out.
int InsertGapByRow(_tabcoline* c, _tabcolgap* gap);
// 1 when c holds a gap of row r.
int ColineHasRow(const _tabcoline* c, int r);

}  // namespace formex

#endif
