// Combining and filtering candidate rectangles of the layout (reduced-map pixels).
#ifndef RECT_COMBINE_H
#define RECT_COMBINE_H

#include "layout_doc.h"

// Column ranges meet when a.left <= b.left < a.right or b.left <= a.left < b.right (right end open).
bool DocColsMeet(const rect_str& a, const rect_str& b);
bool DocRowsMeet(const rect_str& a, const rect_str& b);
bool DocRectsMeet(const rect_str& a, const rect_str& b);

uint32_t Doc_KickRect(rectARRAY* a, int minArea, int minSide);
uint32_t Doc_InterRect(rectARRAY* obstacles, rectARRAY* a);
uint32_t Doc_AddRect(rectARRAY* dst, rectARRAY* src);
uint32_t Doc_CombineSelf(rectARRAY* a, int dx, int dy);
uint32_t Doc_CombineSelf_dis(rectARRAY* a, int dx, int dy);
uint32_t Doc_CombineSelf_dis_Pic(rectARRAY* a, int dx, int dy, rectARRAY* obstacles);
uint32_t Doc_GetRect(rect_str** out, int* outCount, int* flags, rectARRAY* a);
uint32_t Doc_CombineRect(_doc* doc, rectARRAY* a, int dist, int mode);
uint32_t Doc_CombineText(_doc* doc, rectARRAY* text, rectARRAY* pictures);
uint32_t Doc_apart_Text(rectARRAY* text, rectARRAY* hText, rectARRAY* vText);

#endif
