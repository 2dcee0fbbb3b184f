/* Public interface of libdocseg, the document segmentation library: the output node of a
 * segmentation, the rectangle record, the form structure and the truth type shared with callers. */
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

/* One cell of a form: its place in the grid of table lines, its inner rectangle (pixels inside the
 * ruling), which sides are ruled and how thick those rules are (pixels, 0 for none). */
typedef struct SFormCell {
  int32_t col0;        /* vertical position on the left */
  int32_t row0;        /* row; equal to the row's index in SForm.cells */
  int32_t col1;        /* vertical position closing the cell on the right (col0 + 1 unless merged) */
  int32_t row1;        /* row0 + 1 */
  int32_t left;        /* inner edges */
  int32_t top;
  int32_t right;
  int32_t bottom;
  int32_t ruledLeft;   /* 1 when a ruling line borders that side */
  int32_t ruledTop;
  int32_t ruledRight;
  int32_t ruledBottom;
  int32_t attrLeft;    /* thickness of that side's line */
  int32_t attrTop;
  int32_t attrRight;
  int32_t attrBottom;
  int32_t reserved;    /* 0 */
  int32_t cellStart;   /* 0 when the cell continues the one above it (no rule between them) */
} SFormCell;

/* The structure of a form: rowCount rows, row r holding cellCounts[r] cells from left to right in
 * cells[r]. The library allocates it and frees it with every array it holds. */
typedef struct SForm {
  int32_t rowCount;
  int32_t colCount;    /* column bands of the table */
  int32_t* cellCounts;
  SFormCell** cells;
} SForm;

/* Entry points of the library: plain C names, visible from the shared library. */
#ifndef DOCSEG_API
#define DOCSEG_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The cell structure of a form in a 1-bit image (1 = ink, most significant bit leftmost, rows of
 * (w + 7) / 8 bytes), through its ruling lines or, failing that, its ink projections. 1 with *form
 * a new SForm that the caller frees with FreeFormStructure, and the ruling that was used erased
 * from bits; 0 with *form null (untouched when form is null) and bits as it was. w and h must lie
 * in 1 .. 32767; x is not used. */
DOCSEG_API int GetFormStructure(unsigned char* bits, int w, int h, int x, SForm** form);
/* Frees a form of GetFormStructure with every array it holds and sets *form to null; a null form
 * or *form does nothing. Returns 1. */
DOCSEG_API int FreeFormStructure(SForm** form);
/* How far a 1-bit page (1 = ink, most significant bit leftmost, rows of (width + 7) / 8 bytes) is
 * turned: rise / run is the slope of its horizontal lines, positive when the content descends to
 * the right. 0 found; 1 not found; 0x0FFFFFFE a bad argument (null pointer, a side <= 0, a dpi
 * outside 50 .. 2400),
 * a page wider than 16000 or higher than 10000, or no ink; 0x0FFFFFFF out of memory. On any
 * non-zero result *run is 2000 and *rise 0 (through the pointers that are valid). *third is set to
 * 0; reserved is not read. */
DOCSEG_API int skew(unsigned char* bits, void* reserved, int width, int height, int dpi, int* run, int* rise,
                    int* third);

/* The mode and text direction argument of the segmentation: an int passed by address, a
 * reference for C++ callers and a pointer for C callers (the same calling convention). It must
 * point to an int; its value on entry is not read. */
#ifdef __cplusplus
#define DOCSEG_IO int&
#else
#define DOCSEG_IO int*
#endif

/* Page segmentation of a packed 1-bit page into its text, picture and table areas.
 *
 * bits: rows of (width + 7) / 8 bytes, height of them, first row on top, most significant bit
 * leftmost, 1 = ink. (The suite's own 1-bit image type stores 1 = white: such a caller inverts
 * the bits first.) The bits past the last column of a row are ignored, and the buffer is only
 * read.
 * dpi: the page's resolution, 50 to 2400. mode: 0 plain; 1 book pages (side shadows removed, wide
 * rules kept as pictures, rules near the bottom and pictures near the edges dropped); 2 no
 * vertical text (everything read as horizontal lines, pictures near the edges dropped); 4 the
 * page frame only, as one area of type 0; any other value runs as 0.
 * io: set to the mode, then to the text direction the text steps settle on.
 *
 * The result is the first area in reading order (horizontal text, its pictures and tables, then
 * the vertical text, its pictures and tables), every area inside the working rectangle. It is
 * null on failure and when nothing was found: a null bits, a zero width or height or a dpi
 * outside 50 .. 2400; a page wider than 16000 or higher than 10000; a segRect rectangle with nothing inside the
 * page; or out of memory. A page under 200 rows is not segmented: it gives one area of type 2
 * covering the whole page, whatever the rectangle. The list is the caller's until it hands it to
 * DelLink. Calls on different pages may run at the same time. */
DOCSEG_API CArea* seg(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, DOCSEG_IO io);
/* As seg, within rect (inclusive; clipped to the page). */
DOCSEG_API CArea* segRect(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode,
                          tagRECT rect, DOCSEG_IO io);
/* As seg; path is never read and may be null. */
DOCSEG_API CArea* segPath(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode,
                          char* path, DOCSEG_IO io);
/* Frees every node of a list from seg, segRect or segPath; null does nothing. */
DOCSEG_API void DelLink(CArea* list);

#ifdef __cplusplus
}
#endif

#endif
