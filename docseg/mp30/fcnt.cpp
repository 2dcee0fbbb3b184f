// Sorting of distances with their companions: the partition and quicksort whose tie order the
// recogniser's answers depend on, the partial sort of the gathered list, and the first minimum.
#include "mp30.h"

namespace mvmp30 {

int Get_Min_Value(const int32_t* values, int count) {
  if (count < 2) return 0;
  int best = 0;
  for (int i = 1; i < count; ++i)
    if (values[i] < values[best]) best = i;
  return best;
}

// The upward scan has no bound of its own: it stops at the end marker after the last entry, which
// every caller stores before sorting. Keys equal to the pivot end on its left.
int Partition(int32_t* keys, int32_t* values, int low, int end) {
  const int32_t pivot = keys[low];
  int i = low, j = end;
  for (;;) {
    do ++i;
    while (keys[i] <= pivot);
    do --j;
    while (keys[j] > pivot);
    if (i >= j) break;
    const int32_t k = keys[i];
    keys[i] = keys[j];
    keys[j] = k;
    const int32_t v = values[i];
    values[i] = values[j];
    values[j] = v;
  }
  keys[low] = keys[j];
  keys[j] = pivot;
  const int32_t v = values[low];
  values[low] = values[j];
  values[j] = v;
  return j;
}

void QuickSort(int32_t* keys, int32_t* values, int low, int high) {
  // Recursion on the left part, a loop on the right one.
  while (low < high) {
    const int j = Partition(keys, values, low, high + 1);
    QuickSort(keys, values, low, j - 1);
    low = j + 1;
  }
}

void QuickSortPrefix(int32_t* keys, int32_t* values, int n, int k) {
  if (k >= n || k > kMaxSortPrefix) {
    QuickSort(keys, values, 0, n - 1);
    return;
  }
  if (k <= 0) return;
  // The k + 1 smallest keys, ascending, a key equal to a kept one after it: most keys are larger
  // than the last kept one and leave at the first comparison.
  int32_t smallKeys[kMaxSortPrefix + 1], smallValues[kMaxSortPrefix + 1];
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t key = keys[i];
    if (kept == k + 1 && key >= smallKeys[k]) continue;
    int at = kept < k + 1 ? kept++ : k;
    for (; at > 0 && smallKeys[at - 1] > key; --at) {
      smallKeys[at] = smallKeys[at - 1];
      smallValues[at] = smallValues[at - 1];
    }
    smallKeys[at] = key;
    smallValues[at] = values[i];
  }
  // Equal keys among the first k + 1 are where the partition's own order decides which entries
  // come first: only the whole sort gives that.
  for (int i = 1; i <= k; ++i)
    if (smallKeys[i] == smallKeys[i - 1]) {
      QuickSort(keys, values, 0, n - 1);
      return;
    }
  for (int i = 0; i < k; ++i) {
    keys[i] = smallKeys[i];
    values[i] = smallValues[i];
  }
}

void QSort(Mp30Handle* handle, int32_t* distances, int n, int k, int shift, int stride) {
  enum { kBins = 128 };
  int32_t* classes = distances + stride;
  if (k > n) k = n;
  if (k <= 0) return;
  int counts[kBins] = {0};
  for (int i = 0; i < n; ++i) {
    const int32_t bin = distances[i] >> shift;
    ++counts[bin > kBins - 1 ? kBins - 1 : bin];
  }
  int last = 0;
  for (int running = 0; last < kBins; ++last) {
    running += counts[last];
    if (running >= k) break;
  }
  int32_t* scratchDist = handle->work.scratchDist;
  int32_t* scratchValue = handle->work.scratchValue;
  int copied = 0;
  for (int i = 0; i < n; ++i) {
    int32_t bin = distances[i] >> shift;
    if (bin > kBins - 1) bin = kBins - 1;
    if (bin > last) continue;
    scratchDist[copied] = distances[i];
    scratchValue[copied] = classes[i];
    ++copied;
  }
  scratchDist[copied] = kScratchEndMarker;
  QuickSort(scratchDist, scratchValue, 0, copied - 1);
  for (int i = 0; i < k; ++i) {
    distances[i] = scratchDist[i];
    classes[i] = scratchValue[i];
  }
}

}  // namespace mvmp30
