// How much a page must be enlarged for the layout's sizes, which are those of print at 300 dpi.
#ifndef PAGE_SCALE_H
#define PAGE_SCALE_H

#include <stdint.h>

// Sets *scale to 2 when the characters of a packed page (1 = ink) are smaller than the smallest the
// layout measures (a page of 100 to 200 dpi), else 1. Returns 0, or -1 when memory ran out.
int Doc_PageScale(const uint8_t* page, int width, int height, int* scale);
// The height of a packed page's characters (1 = ink) as the layout's font measure takes it: the top
// of the five consecutive heights that hold the most components, in pixels, or 0 when the page has
// too few characters to say. Returns 0, or -1 when memory ran out.
int Doc_TextHeight(const uint8_t* page, int width, int height, int* textHeight);

// A packed page twice as wide and high, every pixel a 2 x 2 square; null when memory ran out.
uint8_t* Doc_DoublePage(const uint8_t* page, int width, int height);
// Back from a doubled page: every pixel of `page` (width x height) takes the top-left pixel of its
// square in `doubled`.
void Doc_HalvePage(const uint8_t* doubled, uint8_t* page, int width, int height);

// A packed page reduced `factor` times in each direction, (width + factor - 1) / factor pixels wide
// and high in *outWidth, *outHeight: a pixel is ink when at least half of its square on the page is.
// The caller frees it; null when memory ran out.
uint8_t* Doc_ReducePage(const uint8_t* page, int width, int height, int factor, int* outWidth, int* outHeight);

#endif
