// Growable arrays of the layout analysis and the 64-bit rectangle operations.
#include "layout_array.h"

#include <stdlib.h>
#include <string.h>

#include <type_traits>

namespace {

// The four array kinds share one growth rule; only the item type differs.
template <typename Array>
auto SetSize(Array* a, int n, bool zero) -> decltype(a->items) {
  using Item = typename std::remove_pointer<decltype(a->items)>::type;
  a->count = 0;
  // Count and capacity are set before the allocation is known to have worked, so the returned
  // pointer is what tells success from failure.
  a->capacity = n;
  // At least one byte is requested, so n = 0 still gives a non-null pointer and null keeps meaning
  // exhausted memory.
  size_t bytes = n > 0 ? (size_t)n * sizeof(Item) : 1;
  a->items = (Item*)(zero ? calloc(1, bytes) : malloc(bytes));
  return a->items;
}

template <typename Array>
void Increase(Array* a, int k) {
  using Item = typename std::remove_pointer<decltype(a->items)>::type;
  // Growth counts from the capacity, not from the count: with capacity 20, count 5 and k = 10
  // there are 30 slots and 5 items are copied.
  size_t n = (size_t)(a->capacity + k);
  Item* grown = (Item*)malloc(n ? n * sizeof(Item) : 1);
  // The old count and capacity stay in place here, so a null items pointer is the one sign of
  // failure.
  if (!grown) {
    free(a->items);
    a->items = nullptr;
    return;
  }
  // The slots past count are left uninitialised, even in a rect array whose first slots came
  // zero-filled.
  if (a->items && a->count > 0) memcpy(grown, a->items, (size_t)a->count * sizeof(Item));
  free(a->items);
  a->items = grown;
  a->capacity += k;
}

template <typename Array>
void Init(Array* a) {
  a->count = 0;
  a->capacity = 0;
  a->items = nullptr;
}

template <typename Array>
void Free(Array* a) {
  free(a->items);
  a->items = nullptr;
}

}  // namespace

void intARRAYInit(intARRAY* a) { Init(a); }
int32_t* intARRAY_SetSize(intARRAY* a, int n) { return SetSize(a, n, false); }
void intARRAYFree(intARRAY* a) { Free(a); }
void intARRAY_Increase(intARRAY* a, int k) { Increase(a, k); }
// Fills the whole capacity and leaves count alone. The char is sign-extended, so -1 is stored as
// the 32-bit value -1.
void intARRAY_SetValue(intARRAY* a, char v) {
  if (!a->items) return;
  for (int i = 0; i < a->capacity; ++i) a->items[i] = (int32_t)(signed char)v;
}

void pointARRAYInit(pointARRAY* a) { Init(a); }
point_str* pointARRAY_SetSize(pointARRAY* a, int n) { return SetSize(a, n, false); }
void pointARRAYFree(pointARRAY* a) { Free(a); }
void pointARRAY_Increase(pointARRAY* a, int k) { Increase(a, k); }

void rectARRAYInit(rectARRAY* a) { Init(a); }
rect_str* rectARRAY_SetSize(rectARRAY* a, int n) { return SetSize(a, n, true); }
void rectARRAYFree(rectARRAY* a) { Free(a); }
void rectARRAY_Increase(rectARRAY* a, int k) { Increase(a, k); }

void lineARRAYInit(lineARRAY* a) { Init(a); }
line_str* lineARRAY_SetSize(lineARRAY* a, int n) { return SetSize(a, n, false); }
void lineARRAYFree(lineARRAY* a) { Free(a); }
void lineARRAY_Increase(lineARRAY* a, int k) { Increase(a, k); }

void Rect_strInit(rect_str* r) { r->type = 2; }

void CRectInit(_crect* r, int left, int top, int right, int bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

int CRectWidth(_crect r) { return (int)(r.right - r.left); }
int CRectHeight(_crect r) { return (int)(r.bottom - r.top); }

void CRectNormalizeRect(_crect* r) {
  if (r->bottom < r->top) {
    int64_t t = r->top;
    r->top = r->bottom;
    r->bottom = t;
  }
  if (r->right < r->left) {
    int64_t t = r->left;
    r->left = r->right;
    r->right = t;
  }
}

// Intersects r with clip in place. Just r is put in order first; clip is used as given. Disjoint
// ranges leave r inverted: 0..10 clipped by 20..30 becomes left 20, right 10.
void CRectoperator(_crect* r, tagRECT clip) {
  CRectNormalizeRect(r);
  if (clip.left > r->left) r->left = clip.left;
  if (clip.right < r->right) r->right = clip.right;
  if (clip.top > r->top) r->top = clip.top;
  if (clip.bottom < r->bottom) r->bottom = clip.bottom;
}
