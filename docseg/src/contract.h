// Contract checks of libdocseg: conditions that only a programming error can break. They stay on in
// release builds; a broken one prints its text, the source and the function, and stops.
#ifndef DOCSEG_CONTRACT_H
#define DOCSEG_CONTRACT_H

#include <stdio.h>
#include <stdlib.h>

#define DOCSEG_CHECK(cond, text, source, function)                                  \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      fprintf(stderr, "%s: %s: Assertion `%s' failed.\n", source, function, text); \
      abort();                                                                      \
    }                                                                               \
  } while (0)

#endif
