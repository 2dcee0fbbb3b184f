// Run-length encoding of 0/1 profiles and the stepped selection sort of their run lengths.
#include "profile_runs.h"

#include <utility>

#include "layout_doc.h"

// Splits a 0/1 profile into parallel lists of run values and lengths, so 0 0 1 1 1 gives values 0,
// 1 and lengths 2, 3, and sorts every step-th entry of a list in place.
uint32_t Doc_ProfileRuns(const int* flags, int n, intARRAY* values, intARRAY* lengths) {
  intARRAYInit(values);
  intARRAYInit(lengths);
  if (!intARRAY_SetSize(values, 10) || !intARRAY_SetSize(lengths, 10)) return DOC_FAILED;
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && flags[j] == flags[i]) ++j;
    if (values->count >= values->capacity) {
      intARRAY_Increase(values, 10);
      intARRAY_Increase(lengths, 10);
      if (!values->items || !lengths->items) return DOC_FAILED;
    }
    values->items[values->count++] = flags[i];
    lengths->items[lengths->count++] = j - i;
    i = j;
  }
  return 0;
}

void Doc_SortEvery(int32_t* items, int first, int last, int step) {
  for (int p = first; p <= last; p += step) {
    int best = p;
    // step must be positive or the loops never end; entries between the steps keep their places.
    for (int q = p + step; q <= last; q += step)
      if (items[q] < items[best]) best = q;
    if (best != p) std::swap(items[p], items[best]);
  }
}
