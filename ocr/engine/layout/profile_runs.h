// Run-length lists of 0/1 profiles, shared by the title, text and attribute tests.
#ifndef PROFILE_RUNS_H
#define PROFILE_RUNS_H

#include "layout_array.h"

// Fills values and lengths with the runs of equal entries of flags (both arrays start with room for
// 10 and grow by 10). Returns 0 or 0x0FFFFFFF; the caller frees both arrays.
uint32_t Doc_ProfileRuns(const int* flags, int n, intARRAY* values, intARRAY* lengths);
// Selection sort of the entries first, first + step, ... up to last (inclusive), ascending.
void Doc_SortEvery(int32_t* items, int first, int last, int step);

#endif
