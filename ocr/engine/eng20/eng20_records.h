// Plain records shared by every stage of the Western engine: growable pointer arrays, rectangles and
// points, the per-region style record, and the init / term / delete family of every record.
#ifndef ENG20_RECORDS_H
#define ENG20_RECORDS_H

#include <stdint.h>

#include "eng20_api.h"

// Growable array of pointers. The array never owns its items; the families below free them.
struct ENG20Array {
  void** pData;
  int nGrowBy;
  int nSize;
  int nMaxSize;
};

// Inclusive rectangle, columns first (the engine's own order; _engrect is the callers' order).
struct tagENG20RECT {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

struct tagENG20POINT {
  int16_t x;
  int16_t y;
};

// Style counts of one region of a page call, linked in region order.
struct _regionstyle {
  uint32_t flags;  // bit 2: more than a quarter of the region's words have styleVote2
  uint16_t cutCount[256];
  uint16_t touchCount[256];
  uint16_t codeCount[256];
  uint16_t weakTallCount[256];
  int16_t quality;  // 100 x weak tall results over all results of non-mark codes
  _regionstyle* next;
};

// One point of a segment outline (column and row relative to the segment box).
struct CContourPoint {
  int16_t x;
  int16_t y;
  int8_t direction;
  uint8_t extremum;
  uint8_t kind;
};

struct CContourPointArray {
  CContourPoint* points;
  int count;
  int capacity;
};

// A candidate cut through a segment: per row, the last column of the left piece and the first of the right.
struct CSplitLine {
  int16_t lowerIndex;
  int16_t upperIndex;
  int16_t* leftEdge;
  int16_t* rightEdge;
  int16_t rightPartLeft;
  int16_t leftPartRight;
  int16_t upperY;
  int16_t lowerY;
  uint32_t flags;
  int16_t pathCount;
  int16_t pathMax;
  int16_t pathValue;
};

struct CSplitSector {
  int16_t lowerIndex;
  int16_t upperIndex;
  int16_t cost;
};

struct ENG20BlockIndex;

// Pointer arrays. ArrayInit: 1, or 0 (capacity 0) when memory runs out. ArrayAdd: the new index or -1.
// ArrayRemoveAt / ArrayInsertAt refuse a bad index (assert in debug builds; release builds return 0 and
// leave the array unchanged). A failing growth leaves the array as it was.
int ArrayInit(ENG20Array* array, int capacity, int growBy);
void ArrayTerm(ENG20Array* array);
int ArrayIncrease(ENG20Array* array, int n);
void ArrayCompressMem(ENG20Array* array);
void ArrayRemoveAll(ENG20Array* array);
int ArrayAdd(ENG20Array* array, void* item);
void ArrayMerge(ENG20Array* dst, ENG20Array* src);
int ArrayRemoveAt(ENG20Array* array, int index);
int ArrayInsertAt(ENG20Array* array, int index, void* item);
void* ArrayGetAt(ENG20Array* array, int index);
// A new array record of capacity 50 growing by 50; null when memory runs out.
ENG20Array* NewENG20Array();

// Rectangles (inclusive) and points.
void UnionRect(tagENG20RECT* a, tagENG20RECT* b);
int IntersectRect(tagENG20RECT& a, tagENG20RECT& b);
int IntersectRect(tagENG20RECT& out, tagENG20RECT& a, tagENG20RECT& b);
void CMyRectAssign(tagENG20RECT& rect, int left, int top, int right, int bottom);
void CopyRect(tagENG20RECT* dst, const tagENG20RECT* src);
tagENG20POINT GetRectCenterPoint(tagENG20RECT rect);
int IsPointEqual(tagENG20POINT a, tagENG20POINT b);
void PointAssign(tagENG20POINT& point, int x, int y);
int max(int a, int b);
int min(int a, int b);

// Result lists. Term releases what a record owns and keeps the record; Delete frees the whole list
// from the given node on. All accept null.
void RGNINFOInit(_regioninfo* region);
void RGNINFOTerm(_regioninfo* region);
void DeleteRgn(_regioninfo* regions);
void LINEINFOInit(_lineinfo* line);
void LINEINFOTerm(_lineinfo* line);
void DeleteLine(_lineinfo* lines);
void WORDINFOInit(_wordinfo* word);
void WORDINFOTerm(_wordinfo* word);
void DeleteWord(_wordinfo* words);
void CHARINFOInit(_charinfo* ch);
void CHARINFOTerm(_charinfo* ch);
void RGNSTYLEInit(_regionstyle* style);
void DeleteRGNSTYLE(_regionstyle* styles);

// Outline arrays and cut lines. Init: 1, or 0 (nothing kept) for a null record or no memory.
int ContourPointArrayInit(CContourPointArray* array, int n);
void ContourPointArrayTerm(CContourPointArray* array);
void DeleteContourPointArray(CContourPointArray* array);
int CSplitLineInit(CSplitLine* line, int rows);
void CSplitLineTerm(CSplitLine* line);
void DeleteCSplitLine(CSplitLine* line);
// Frees every split line (sector) of the array and sets its size to 0; a null array is ignored.
void CSplitLineArrayFreeItem(ENG20Array* lines);
void CSplitSectorArrayFreeItem(ENG20Array* sectors);
void DeleteCSplitSectorArray(ENG20Array* sectors);

// Components (see components.h). Init: 1, or 0 when the run array cannot be had.
int BlockIndexInit(ENG20BlockIndex* block);
void BlockIndexTerm(ENG20BlockIndex* block);
void DeleteBlockIndex(ENG20BlockIndex* block);
void CNCArrayTerm(ENG20Array* blocks);

// Suspect images: each item is one malloc block. Delete frees items, storage and the array record.
void DeleteCSuspectImgArray(ENG20Array* images);
void FlushImgArray(ENG20Array* images);

#endif
