/* Public interface of libdocseg, the document segmentation library: the output node of a
 * segmentation, the rectangle record and the truth type shared with callers. */
#ifndef DOCSEG_H
#define DOCSEG_H

#include <stdint.h>

/* Truth value of the library: a 32-bit integer, 1 or 0. */
typedef int32_t BOOL;

/* Inclusive rectangle: right and bottom are the last column and row inside it. */
typedef struct tagRECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} tagRECT;

/* One area of a segmented page, in reading order. Every node is a heap object of its own; the
 * list returned by a segmentation belongs to the caller until it hands it to DelLink. */
typedef struct CArea {
  int32_t left;
  int32_t top;
  int32_t right;  /* last column, inclusive */
  int32_t bottom; /* last row, inclusive */
  int32_t type;   /* 0 page frame, 1 picture, 2 horizontal text, 3 vertical text, 4 table */
  struct CArea* next;
} CArea;

#endif
