// Crossing table of horizontal and vertical lines and the block outlines they bound.
#ifndef CROSSINGS_H
#define CROSSINGS_H

#include "layout_doc.h"

struct cross_str {
  int32_t x, y;        // middles of the vertical and the horizontal line
  int32_t row, column; // line indices
  uint8_t state;       // 0 no crossing, 1 crossing, 2 first corner of a traced block
};

struct cross_TAB {
  int32_t rows, columns;
  cross_str* cells;  // rows x columns, row-major
};

struct corner_str {
  int32_t x, y, row, column;
  int32_t direction;  // how the trace reached the point; 1 for the first
};

struct block_str {
  int32_t count, capacity;
  int32_t kind;  // 0 made, 1 horizontal text, 2 vertical text
  corner_str* points;
};

struct blockARRAY {
  int32_t count, capacity;
  block_str* items;
};

// Results of one trace step.
enum { DOC_TRACE_CLOSED = 0, DOC_TRACE_OTHER_BLOCK = 2, DOC_TRACE_DEAD_END = 3, DOC_TRACE_TOO_DEEP = 4 };

void cross_TABInit(cross_TAB* tab);
cross_str* cross_TAB_SetSize(cross_TAB* tab, int rows, int columns);
void cross_TABFree(cross_TAB* tab);
void block_strInit(block_str* b);
uint32_t block_str_Create(block_str* b);
void block_str_Increase(block_str* b, int k);
void block_strFree(block_str* b);
void blockARRAYInit(blockARRAY* a);
block_str* blockARRAY_SetSize(blockARRAY* a, int k);
void blockARRAY_Increase(blockARRAY* a, int k);
void blockARRAYFree(blockARRAY* a);

// Two lines cross when the horizontal's top or bottom lies in the vertical's rows and the vertical's
// left or right in the horizontal's columns.
bool DocLinesCross(const line_str& h, const line_str& v);
uint32_t Doc_Pre_GetCross(lineARRAY* hlines, lineARRAY* vlines);
void Doc_GetCross(const lineARRAY* hlines, const lineARRAY* vlines, cross_TAB* tab);
// Traces every block; a trace of more than 200 crossings gives up that block only.
uint32_t Doc_GetBlock(_doc* doc, cross_TAB* tab, blockARRAY* blocks);
uint32_t Doc_search(_doc* doc, block_str* block, cross_TAB* tab, int direction, int row, int column, int depth);
uint32_t Doc_adjust(blockARRAY* blocks);

#endif
