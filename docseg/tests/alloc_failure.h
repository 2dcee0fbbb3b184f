// Every allocation of one run failed in turn: the run must report failure (DOCSEG_FAILED) or give
// its normal result, and the sanitizer build finds no leak. The loop ends with the first run that
// asked for fewer allocations than the one failed, which must give the normal result.
#ifndef DOCSEG_TESTS_ALLOC_FAILURE_H
#define DOCSEG_TESTS_ALLOC_FAILURE_H

#include <gtest/gtest.h>

#include "Doc.h"
#include "alloc.h"

template <class Run>
void FailEachAllocation(Run run, int normal) {
  for (long n = 1;; n++) {
    docseg_alloc_fail_at(n);
    const int r = run();
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    if (asked < n) {
      EXPECT_EQ(normal, r);
      break;
    }
    EXPECT_TRUE(r == normal || r == (int)DOCSEG_FAILED) << "allocation " << n << " gave " << r;
  }
}

#endif
