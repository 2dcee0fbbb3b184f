// Reading order of a region array: horizontal text top to bottom within overlapping columns and
// then left to right, vertical text right to left within overlapping rows and then top to bottom.
//
// A region must come before another when their columns (rows for vertical text) overlap and it is
// the upper (the right-hand) one, ties going to the later region on entry. The relation is a cheap
// pairwise test, so it is recomputed rather than kept in an n x n table: the extra memory is linear
// in the number of regions and the order is the same.
#include <string.h>

#include "Region.h"
#include "alloc.h"

namespace {

struct Key {
  int lo, hi;     // span whose overlap relates two regions (columns, or rows for vertical text)
  int rank;       // smaller rank comes first when related (top, or minus left)
  int pick;       // smaller pick goes first among the ready ones (left, or top)
};

// p must come before q (p != q, indices on entry).
inline bool Before(const Key* k, int p, int q) {
  if (k[p].hi < k[q].lo || k[q].hi < k[p].lo) return false;
  return k[p].rank < k[q].rank || (k[p].rank == k[q].rank && p > q);
}

}  // namespace

int CRegionArray::RectOrder(int mode) {
  const int n = nSize;
  if ((mode != 1 && mode != 2) || n <= 1) return DOCSEG_OK;
  Key* key = (Key*)docseg_calloc((size_t)n, sizeof(Key));
  int* pending = (int*)docseg_calloc((size_t)n, sizeof(int));  // unplaced predecessors; -1 placed
  void** order = (void**)docseg_calloc((size_t)n, sizeof(void*));
  if (!key || !pending || !order) {
    docseg_free(key);
    docseg_free(pending);
    docseg_free(order);
    return DOCSEG_FAILED;
  }
  for (int i = 0; i < n; i++) {
    const CRect& r = At(i)->rect;
    key[i] = mode == 1 ? Key{r.left, r.right, r.top, r.left} : Key{r.top, r.bottom, -r.left, r.top};
  }
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      if (Before(key, i, j)) pending[j]++;
      else if (Before(key, j, i)) pending[i]++;
    }
  for (int p = 0; p < n; p++) {
    int best = -1;
    for (int i = 0; i < n; i++)
      if (pending[i] == 0 && (best < 0 || key[i].pick < key[best].pick)) best = i;
    // The relation has no cycles, so some region is always ready.
    order[p] = pData[best];
    pending[best] = -1;
    for (int i = 0; i < n; i++)
      if (pending[i] > 0 && Before(key, best, i)) pending[i]--;
  }
  memcpy(pData, order, sizeof(void*) * (size_t)n);
  docseg_free(key);
  docseg_free(pending);
  docseg_free(order);
  return DOCSEG_OK;
}
