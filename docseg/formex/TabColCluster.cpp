// Records of the unruled-form path, their slot arrays and the clustering of gaps into column lines.
#include "TabColCluster.h"

#include <stdlib.h>
#include <string.h>

#include "alloc.h"

namespace formex {

namespace {

// Blank gaps from successive rows are filed into column lines here, and weak column lines are
// pruned afterwards. Both levels, gaps in a column line and column lines in a cluster, rest on the
// same slot templates, with thin typed wrappers on top. TABCOLCLUSTERAddSort compares a gap with
// each column line's left, right and centre, so TABCOLCLUSTERCalcCenter has to run after a filing
// before the next gap is judged. Ownership goes downwards: freeing a cluster frees its column
// lines, and these free their gaps.
constexpr int kSlotGrowth = 50;

template <class T>
void FreeChain(T* p) {
  while (p) {
    T* n = p->next;
    docseg_free(p);
    p = n;
  }
}

// The slot arrays of column lines and of the column-line array share one body: slots, grow,
// count and capacity.
template <class A, class E>
void SlotInit(A* a, E**& slots) {
  slots = (E**)docseg_malloc(sizeof(E*) * kSlotGrowth);
  a->capacity = slots ? kSlotGrowth : 0;
  a->count = 0;
  a->grow = kSlotGrowth;
}

// An n of 0 means the default step, so 50 slots become 100. Capacity is a 16-bit field, hence the
// refusal above 32767. The old pointer is replaced only after realloc succeeds, which keeps the
// array usable on failure.
template <class A, class E>
int SlotIncrease(A* a, E**& slots, int n) {
  if (n == 0) n = a->grow;
  int cap = a->capacity + n;
  if (cap > 32767 || cap <= 0) return 0;
  E** s = (E**)docseg_realloc(slots, sizeof(E*) * cap);
  if (!s) return 0;
  slots = s;
  a->capacity = (int16_t)cap;
  return 1;
}

template <class A, class E>
int SlotAdd(A* a, E**& slots, E* e) {
  if (a->count >= a->capacity && !SlotIncrease(a, slots, 0)) return -1;
  slots[a->count] = e;
  return a->count++;
}

// Inserting inside the array builds a new block one slot larger, even when spare slots exist: with
// count 3 and i 1 it copies one pointer, stores e, then copies the other two. At or past the end
// it writes in place and fills skipped slots with null, so readers of the array may meet null
// entries.
template <class A, class E>
int SlotInsertAt(A* a, E**& slots, int i, E* e) {
  if (i < 0) return 0;
  if (i < a->count) {
    if (a->capacity + 1 > 32767) return 0;
    E** s = (E**)docseg_malloc(sizeof(E*) * (a->capacity + 1));
    if (!s) return 0;
    memcpy(s, slots, sizeof(E*) * i);
    s[i] = e;
    memcpy(s + i + 1, slots + i, sizeof(E*) * (a->count - i));
    docseg_free(slots);
    slots = s;
    a->count++;
    a->capacity++;
    return 1;
  }
  if (i >= a->capacity) {
    int n = i - a->capacity + 1;
    if (n < a->grow) n = a->grow;
    if (!SlotIncrease(a, slots, n)) return 0;
  }
  for (int k = a->count; k < i; ++k) slots[k] = nullptr;
  slots[i] = e;
  a->count = (int16_t)(i + 1);
  return 1;
}

// Shrinks only when more than one growth step is spare, leaving exactly one step free: count 49 of
// capacity 100 gives 99. A failed realloc just keeps the larger block.
template <class A, class E>
void SlotCompress(A* a, E**& slots) {
  if (a->capacity - a->count <= a->grow) return;
  int cap = a->count + a->grow;
  E** s = (E**)docseg_realloc(slots, sizeof(E*) * cap);
  if (!s) return;
  slots = s;
  a->capacity = (int16_t)cap;
}

// An index out of range is ignored. The element itself is not freed, only its slot is closed.
template <class A, class E>
void SlotRemoveAt(A* a, E**& slots, int i) {
  if (i < 0 || i >= a->count) return;
  memmove(slots + i, slots + i + 1, sizeof(E*) * (a->count - i - 1));
  a->count--;
  SlotCompress(a, slots);
}

// Negative when the ranges are apart and 0 when they share one edge; 10..20 against 15..30 gives
// 5.
int Overlap(int l0, int r0, int l1, int r1) { return (r0 < r1 ? r0 : r1) - (l0 > l1 ? l0 : l1); }

}  // namespace

void RowNodeInit(_rownode* n) { n->next = nullptr; }
void FreeRow(_rownode* list) { FreeChain(list); }
void TABCOLINENODE_Init(_tabcolinenode* n) {
  n->runs = nullptr;
  n->count = 0;
  n->next = nullptr;
}
void TABCOLINENODE_Free(_tabcolinenode* list) {
  while (list) {
    _tabcolinenode* n = list->next;
    FreeRow(list->runs);
    docseg_free(list);
    list = n;
  }
}
void ROWPOSInit(_rowposi* p) {
  p->firstCol = p->lastCol = p->x1 = p->x2 = 0;
  p->attr = 0;
  p->next = nullptr;
}
void FreeRowPosi(_rowposi* list) { FreeChain(list); }
void TABROWLINEInit(_tabrowline* l) {
  l->segments = l->rulings = nullptr;
  l->next = nullptr;
  l->flag = 0;
  l->y = l->ymin = l->ymax = 0;
}
void TABROWLINEFree(_tabrowline* list) {
  while (list) {
    _tabrowline* n = list->next;
    FreeRowPosi(list->segments);
    FreeRowPosi(list->rulings);
    docseg_free(list);
    list = n;
  }
}
int COLINEPOSIInit(_colineposi* p) {
  p->ruled = 0;
  p->attr = 1;
  p->next = nullptr;
  return 1;
}
void FreeCol(_colineposi* list) { FreeChain(list); }
void TABCOLISTInit(_tabcolist* l) {
  l->lines = nullptr;
  l->count = 0;
  l->next = nullptr;
}
void TABCOLISTFree(_tabcolist* list) {
  while (list) {
    _tabcolist* n = list->next;
    FreeCol(list->lines);
    docseg_free(list);
    list = n;
  }
}

void TABCOLINEInit(_tabcoline* c) {
  SlotInit(c, c->gaps);
  c->inserted = 0;
  c->center = c->left = c->right = 0;
}
void TABCOLINEFree(_tabcoline* c) {
  if (!c) return;
  for (int i = 0; i < c->count; ++i) docseg_free(c->gaps[i]);
  docseg_free(c->gaps);
  c->gaps = nullptr;
  c->count = c->capacity = 0;
}
int TABCOLINEArrayIncrease(_tabcoline* c, int n) { return SlotIncrease(c, c->gaps, n); }
int TABCOLINEArrayAdd(_tabcoline* c, void* g) { return SlotAdd(c, c->gaps, (_tabcolgap*)g); }
int TABCOLINEArrayInsertAt(_tabcoline* c, int i, void* g) {
  return SlotInsertAt(c, c->gaps, i, (_tabcolgap*)g);
}
void TABCOLINEArrayRemoveAt(_tabcoline* c, int i) { SlotRemoveAt(c, c->gaps, i); }
void TABCOLINEArrayCompressMem(_tabcoline* c) { SlotCompress(c, c->gaps); }

void TABCOLCLUSTERInit(_tabcolcluster* a) { SlotInit(a, a->lines); }
// Count and pointer are reset at the end because the driver frees its cluster once after building
// the column lists and again on its exit path.
void TABCOLCLUSTERFree(_tabcolcluster* a) {
  if (!a) return;
  for (int i = 0; i < a->count; ++i) {
    TABCOLINEFree(a->lines[i]);
    docseg_free(a->lines[i]);
  }
  docseg_free(a->lines);
  a->lines = nullptr;
  a->count = a->capacity = 0;
}
int TABCOLCLUSTERArrayIncrease(_tabcolcluster* a, int n) { return SlotIncrease(a, a->lines, n); }
int TABCOLCLUSTERAdd(_tabcolcluster* a, void* l) { return SlotAdd(a, a->lines, (_tabcoline*)l); }
int TABCOLCLUSTERInsertAt(_tabcolcluster* a, int i, void* l) {
  return SlotInsertAt(a, a->lines, i, (_tabcoline*)l);
}
void TABCOLCLUSTERRemoveAt(_tabcolcluster* a, int i) { SlotRemoveAt(a, a->lines, i); }
void TABCOLCLUSTERArrayCompressMem(_tabcolcluster* a) { SlotCompress(a, a->lines); }
void TABCOLCLUSTERCompressMem(_tabcolcluster* a) { TABCOLCLUSTERArrayCompressMem(a); }

void DeleteColine(_tabcolcluster* a, int i) {
  // The pointer has to be fetched before the removal, which shifts the following lines into slot
  // i.
  _tabcoline* c = a->lines[i];
  TABCOLCLUSTERRemoveAt(a, i);
  TABCOLINEFree(c);
  docseg_free(c);
}

// Null slots are stepped over and a gap of an equal row goes after the existing ones: rows 0, 2, 3
// with a new row 1 insert at 1. Other code relies on this row order, such as the driver's test for
// consecutive rows.
int InsertGapByRow(_tabcoline* c, _tabcolgap* g) {
  int i = 0;
  while (i < c->count && (!c->gaps[i] || c->gaps[i]->row <= g->row)) ++i;
  if (i >= c->count) return TABCOLINEArrayAdd(c, g) >= 0;
  return TABCOLINEArrayInsertAt(c, i, g);
}

int ColineHasRow(const _tabcoline* c, int r) {
  for (int i = 0; i < c->count; ++i)
    if (c->gaps[i] && c->gaps[i]->row == r) return 1;
  return 0;
}

namespace {

// A new column line holding g, inserted at position i of the array (appended when i is count).
int NewColine(_tabcolcluster* a, int i, _tabcolgap*& g) {
  _tabcoline* c = (_tabcoline*)docseg_malloc(sizeof(_tabcoline));
  if (!c) return 0;
  TABCOLINEInit(c);
  // On this failure g still belongs to the caller, unlike the failure further down.
  if (!c->gaps || TABCOLINEArrayAdd(c, g) < 0) {
    docseg_free(c->gaps);
    docseg_free(c);
    return 0;
  }
  c->center = g->center;
  c->left = g->left;
  c->right = g->right;
  int ok = i >= a->count ? TABCOLCLUSTERAdd(a, c) >= 0 : TABCOLCLUSTERInsertAt(a, i, c);
  if (!ok) {
    // The column line already holds g: release it once, with the line.
    TABCOLINEFree(c);
    docseg_free(c);
    g = nullptr;
    return 0;
  }
  return 1;
}

}  // namespace

// Column lines are tried from left to right. One that g touches by at least 4 columns may take g,
// lose it to its right neighbour, or take g2 instead; if none accepts, g starts a new column line.
// Gaps are appended, so row order within a line depends on the caller filing row by row.
int TABCOLCLUSTERAddSort(_tabcolcluster* a, _tabcolgap*& g, _tabcolgap* g2, int H) {
  if (a->count == 0) return NewColine(a, 0, g);
  int half = (g->right - g->left + 1) / 2;
  int limit = 2 * H < 40 ? 2 * H : 40;
  for (int i = 0; i < a->count; ++i) {
    _tabcoline* c = a->lines[i];
    int W = c->right - c->left + 1;
    if (abs(c->center - g->center) >= half + W / 2) continue;
    int ov = Overlap(g->left, g->right, c->left, c->right);
    if (ov < 4) continue;
    if (g2 && abs(c->center - g2->center) < (g2->right - g2->left + 1) / 2 + W / 2) {
      int ov2 = Overlap(g2->left, g2->right, c->left, c->right);
      if (ov2 >= ov || (g2->left >= c->left - 4 && g2->right <= c->right + 4))
        return TABCOLINEArrayAdd(c, g2) >= 0 ? 2 : 0;
    }
    if (i == a->count - 1) return TABCOLINEArrayAdd(c, g) >= 0 ? 1 : 0;
    _tabcoline* d = a->lines[i + 1];
    int Wd = d->right - d->left + 1;
    int minW = W < 2 * Wd / 3 ? W : 2 * Wd / 3;
    if (abs(d->center - g->center) >= Wd / 2 + half ||
        Overlap(g->left, g->right, d->left, d->right) <= minW)
      return TABCOLINEArrayAdd(c, g) >= 0 ? 1 : 0;
    if (d->right - d->left <= limit) return TABCOLINEArrayAdd(c, g) >= 0 ? 1 : 0;
  }
  // The new line goes before the first one whose gaps all end to the right of g's left edge, which
  // keeps the array ordered by x.
  int at = a->count;
  for (int i = 0; i < a->count; ++i) {
    _tabcoline* c = a->lines[i];
    int all = 1;
    for (int k = 0; k < c->count; ++k)
      if (c->gaps[k] && c->gaps[k]->right <= g->left) all = 0;
    if (all) {
      at = i;
      break;
    }
  }
  return NewColine(a, at, g);
}

// The number of gaps a line needs grows with R: more than 1 for R below 4, more than 2 for 4 or 5,
// more than R / 2 beyond, so 9 rows ask for 5. A line below that survives only with a wide gap,
// and if other lines exist that gap must be its first and lie in row 0.
int TABCOLCLUSTERDelRect(_tabcolcluster* a, int R, int H) {
  int minGaps = R < 4 ? 1 : (R <= 5 ? 2 : R / 2);
  int narrow = 2 * H < 40 ? 2 * H : 40;
  int wideFirst = H < 50 ? H : 50;
  int thin = H >= 16 ? 8 : H / 2;
  int removed = 0;
  for (int i = 0; i < a->count;) {
    _tabcoline* c = a->lines[i];
    int drop = 0;
    if (c->count <= minGaps) {
      int allNarrow = 1;
      for (int k = 0; k < c->count; ++k)
        if (c->gaps[k]->right - c->gaps[k]->left > narrow) allNarrow = 0;
      if (allNarrow) {
        drop = 1;
      } else if (a->count > 1) {
        _tabcolgap* f = c->count > 0 ? c->gaps[0] : nullptr;
        drop = !(f && f->row == 0 && f->right - f->left > wideFirst);
      }
    }
    // A second test drops lines whose common blank strip is very thin, unless they appear in more
    // than half of the rows.
    if (!drop && c->right - c->left < thin && c->count <= R / 2) drop = 1;
    if (drop) {
      DeleteColine(a, i);
      removed = 1;
    } else {
      ++i;
    }
  }
  return removed;
}

// The result is the strip shared by all gaps: 100..130 and 110..150 give 110..130 with centre 120.
// If the gaps have no common strip, left ends up greater than right, a state the driver checks
// for.
void TABCOLCLUSTERCalcCenter(_tabcolcluster* a) {
  for (int i = 0; i < a->count; ++i) {
    _tabcoline* c = a->lines[i];
    if (c->count == 0) continue;
    int l = -32768, r = 32767;
    for (int k = 0; k < c->count; ++k) {
      if (!c->gaps[k]) continue;
      if (c->gaps[k]->left > l) l = c->gaps[k]->left;
      if (c->gaps[k]->right < r) r = c->gaps[k]->right;
    }
    c->left = (int16_t)l;
    c->right = (int16_t)r;
    c->center = (int16_t)((l + r) / 2);
  }
}

}  // namespace formex
