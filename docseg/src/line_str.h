// line_str: one band of a line search (a ruling line, a stroke or a white gap).
#ifndef DOCSEG_LINE_STR_H
#define DOCSEG_LINE_STR_H

#include <stdint.h>

struct line_str {
  int32_t left;    // the band's box, inclusive
  int32_t top;
  int32_t right;
  int32_t bottom;
  int32_t nCenter; // centre row of a horizontal band, centre column of a vertical one
  int32_t nMark;
};

#endif
