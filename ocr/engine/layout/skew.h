// Page skew estimate: windows of the text box, their text direction and the drift of their rows.
#ifndef SKEW_H
#define SKEW_H

#include <stdint.h>

#include "imagebin.h"  // tagRECT

// *scale = 2000 and *slope = the tangent of the text lines times 2000 (0 when unsure). Answers 0, or -1
// when memory ran out (slope 0). GetRect answers 0 when memory ran out, Word_Dir 0 (else 1 horizontal,
// 2 vertical), WordSkew -1 (else 0 measured, 1 unsure); GetSlantXY sets *dy to -2.
int PageSkew(const uint8_t* page, void* ignored, unsigned long width, unsigned long height, long ignored2,
             long* scale, long* slope);
int GetRect(const uint8_t* page, unsigned long width, unsigned long height, tagRECT* box);
int WordSkew(const uint8_t* page, unsigned long width, unsigned long height, long* slope, tagRECT box);
int Word_Dir(const uint8_t* page, tagRECT window, int width, int height, int minSize);
int Rect_WordSkew_H(const uint8_t* page, unsigned long width, unsigned long height, tagRECT window, long* value);
int Rect_WordSkew_V(const uint8_t* page, unsigned long width, unsigned long height, tagRECT window, long* value);
void GetSlantXY(const uint8_t* page, unsigned long width, unsigned long height, tagRECT window, bool horizontal,
                long* dx, long* dy);

#endif
