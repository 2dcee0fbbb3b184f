// Plain records and growable arrays of the layout analysis: rectangles, lines, integers, 64-bit boxes.
#ifndef LAYOUT_ARRAY_H
#define LAYOUT_ARRAY_H

#include <stdint.h>

#include "imagebin.h"  // tagRECT

// One candidate block; reduced-map pixels inside the pipeline.
struct rect_str {
  int32_t left, top, right, bottom;
  int32_t mark;   // -1 separation strips, block index for cut copies, -2 titles in the final lists
  int32_t extra;  // carried along unchanged
  int32_t type;   // 1 picture, 2 horizontal text, 3 vertical text, 4 table
};

// One ruling line or white separator band.
struct line_str {
  int32_t left, top, right, bottom;
  int32_t mid;   // middle row of a horizontal line, middle column of a vertical one
  int32_t flag;  // 1 for a band found by the line scan
};

struct point_str {
  int32_t x, y;
};

struct intARRAY {
  int32_t count, capacity;
  int32_t* items;
};
struct pointARRAY {
  int32_t count, capacity;
  point_str* items;
};
struct rectARRAY {
  int32_t count, capacity;
  rect_str* items;
};
struct lineARRAY {
  int32_t count, capacity;
  line_str* items;
};

// 64-bit rectangle of the layout entry and the page-map operations.
struct _crect {
  int64_t left, top, right, bottom;
};

// init: empty. SetSize: count 0, capacity n, fresh items (rect items zero-filled), returns the items or
// null; called on an empty array only. Free: releases the items, keeps count and capacity. Increase:
// grows the capacity by k keeping the first count items; on failure the old items are freed and items
// is null (callers check items after every growth).
void intARRAYInit(intARRAY* a);
int32_t* intARRAY_SetSize(intARRAY* a, int n);
void intARRAYFree(intARRAY* a);
void intARRAY_Increase(intARRAY* a, int k);
void intARRAY_SetValue(intARRAY* a, char v);

void pointARRAYInit(pointARRAY* a);
point_str* pointARRAY_SetSize(pointARRAY* a, int n);
void pointARRAYFree(pointARRAY* a);
void pointARRAY_Increase(pointARRAY* a, int k);

void rectARRAYInit(rectARRAY* a);
rect_str* rectARRAY_SetSize(rectARRAY* a, int n);
void rectARRAYFree(rectARRAY* a);
void rectARRAY_Increase(rectARRAY* a, int k);

void lineARRAYInit(lineARRAY* a);
line_str* lineARRAY_SetSize(lineARRAY* a, int n);
void lineARRAYFree(lineARRAY* a);
void lineARRAY_Increase(lineARRAY* a, int k);

void Rect_strInit(rect_str* r);

void CRectInit(_crect* r, int left, int top, int right, int bottom);
int CRectWidth(_crect r);
int CRectHeight(_crect r);
void CRectNormalizeRect(_crect* r);
void CRectoperator(_crect* r, tagRECT clip);

#endif
