// The engine's growable pointer array and its rectangle and point helpers.
#include <assert.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_records.h"

// A capacity of zero or less succeeds without storage, but ArrayIncrease refuses such an array, so
// ArrayAdd on it returns -1.
int ArrayInit(ENG20Array* array, int capacity, int growBy) {
  array->nGrowBy = growBy;
  array->nSize = 0;
  array->nMaxSize = 0;
  array->pData = nullptr;
  if (capacity <= 0) return 1;
  array->pData = (void**)malloc(sizeof(void*) * (size_t)capacity);
  if (!array->pData) return 0;
  array->nMaxSize = capacity;
  return 1;
}

// Frees the pointer storage only; the items and the array record itself stay with the caller.
void ArrayTerm(ENG20Array* array) {
  if (!array) return;
  free(array->pData);
  array->pData = nullptr;
  array->nSize = 0;
  array->nMaxSize = 0;
}

// Grows by n slots, or by nGrowBy when n is not positive. The new block is filled before the old
// one is freed, so a failed allocation leaves the array usable. The added slots are uninitialised.
int ArrayIncrease(ENG20Array* array, int n) {
  if (!array->pData) return 0;
  int step = n > 0 ? n : array->nGrowBy;
  if (step <= 0) return 0;
  void** grown = (void**)malloc(sizeof(void*) * ((size_t)array->nMaxSize + (size_t)step));
  if (!grown) return 0;
  if (array->nSize > 0) memcpy(grown, array->pData, sizeof(void*) * (size_t)array->nSize);
  free(array->pData);
  array->pData = grown;
  array->nMaxSize += step;
  return 1;
}

// Shrinks only when the spare slots exceed nGrowBy, and leaves that many spare: 10 items in 200
// slots with nGrowBy 50 end up in 60.
void ArrayCompressMem(ENG20Array* array) {
  if (!array->pData || array->nMaxSize - array->nSize <= array->nGrowBy) return;
  int capacity = array->nSize + array->nGrowBy;
  if (capacity <= 0) return;
  void** smaller = (void**)malloc(sizeof(void*) * (size_t)capacity);
  if (!smaller) return;  // the old storage stays in use
  if (array->nSize > 0) memcpy(smaller, array->pData, sizeof(void*) * (size_t)array->nSize);
  free(array->pData);
  array->pData = smaller;
  array->nMaxSize = capacity;
}

// The items are not freed, and a large block shrinks to nGrowBy slots.
void ArrayRemoveAll(ENG20Array* array) {
  array->nSize = 0;
  ArrayCompressMem(array);
}

// Returns the new item's index, or -1 when the array cannot grow.
int ArrayAdd(ENG20Array* array, void* item) {
  if (array->nSize >= array->nMaxSize && !ArrayIncrease(array, 0)) return -1;
  array->pData[array->nSize] = item;
  return array->nSize++;
}

// If dst cannot grow, it keeps the items added so far; src is not changed.
void ArrayMerge(ENG20Array* dst, ENG20Array* src) {
  for (int i = 0; i < src->nSize; ++i)
    if (ArrayAdd(dst, src->pData[i]) < 0) return;
}

// A bad index is the caller's fault: debug builds stop on it, release builds refuse and keep the array.
int ArrayRemoveAt(ENG20Array* array, int index) {
  assert(index >= 0 && index < array->nSize && "nIndex>=0 && nIndex<pArray->nSize");
  if (index < 0 || index >= array->nSize) return 0;
  memmove(array->pData + index, array->pData + index + 1, sizeof(void*) * (size_t)(array->nSize - index - 1));
  --array->nSize;
  return 1;
}

// Inside the array the later items move up by one; at or past the end the array is extended to
// reach the index.
int ArrayInsertAt(ENG20Array* array, int index, void* item) {
  assert(index >= 0 && "nIndex>=0");
  if (index < 0) return 0;
  if (index < array->nSize) {
    if (array->nSize >= array->nMaxSize && !ArrayIncrease(array, 0)) return 0;
    memmove(array->pData + index + 1, array->pData + index, sizeof(void*) * (size_t)(array->nSize - index));
    array->pData[index] = item;
    ++array->nSize;
    return 1;
  }
  if (index >= array->nMaxSize) {
    // The step covers the index even when nGrowBy is smaller. With size 3, 5 slots and nGrowBy 4,
    // index 7 needs 3 more and gets 4, giving 9 slots; items 3 to 6 become null and the size 8.
    int step = max(index - array->nMaxSize + 1, array->nGrowBy);
    if (!ArrayIncrease(array, step)) return 0;
  }
  for (int i = array->nSize; i < index; ++i) array->pData[i] = nullptr;
  array->pData[index] = item;
  array->nSize = index + 1;
  return 1;
}

// The index is not checked; it must lie between 0 and nSize - 1.
void* ArrayGetAt(ENG20Array* array, int index) { return array->pData[index]; }

void UnionRect(tagENG20RECT* a, tagENG20RECT* b) {
  if (b->left < a->left) a->left = b->left;
  if (b->top < a->top) a->top = b->top;
  if (b->right > a->right) a->right = b->right;
  if (b->bottom > a->bottom) a->bottom = b->bottom;
}

// Edges are inclusive, so a rectangle ending at column 10 meets one starting at column 10.
int IntersectRect(tagENG20RECT& a, tagENG20RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom ? 1 : 0;
}

// Without an overlap out is left as it was. The four limits are computed before the assignment, so
// out may be a or b itself.
int IntersectRect(tagENG20RECT& out, tagENG20RECT& a, tagENG20RECT& b) {
  if (!IntersectRect(a, b)) return 0;
  CMyRectAssign(out, max(a.left, b.left), max(a.top, b.top), min(a.right, b.right), min(a.bottom, b.bottom));
  return 1;
}

// Coordinates are stored in 16 bits, so the values must fit that range.
void CMyRectAssign(tagENG20RECT& rect, int left, int top, int right, int bottom) {
  rect.left = (int16_t)left;
  rect.top = (int16_t)top;
  rect.right = (int16_t)right;
  rect.bottom = (int16_t)bottom;
}

void CopyRect(tagENG20RECT* dst, const tagENG20RECT* src) { *dst = *src; }

// Integer division drops the half: left 3 and right 8 give x = 5.
tagENG20POINT GetRectCenterPoint(tagENG20RECT rect) {
  tagENG20POINT p;
  PointAssign(p, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return p;
}

int IsPointEqual(tagENG20POINT a, tagENG20POINT b) { return a.x == b.x && a.y == b.y ? 1 : 0; }

void PointAssign(tagENG20POINT& point, int x, int y) {
  point.x = (int16_t)x;
  point.y = (int16_t)y;
}

int max(int a, int b) { return a > b ? a : b; }
int min(int a, int b) { return a < b ? a : b; }

// The caller releases the result with ArrayTerm and then free, since ArrayTerm leaves the record
// allocated.
ENG20Array* NewENG20Array() {
  ENG20Array* a = (ENG20Array*)malloc(sizeof(ENG20Array));
  if (!a) return nullptr;
  if (!ArrayInit(a, 50, 50)) {
    free(a);
    return nullptr;
  }
  return a;
}
