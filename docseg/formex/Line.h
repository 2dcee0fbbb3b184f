// Ruling strokes of a form page: the banded stroke scan that collects candidate pieces of ruling
// lines, and the form skew measured on the longest solid horizontal rule.
#ifndef DOCSEG_FORMEX_LINE_H
#define DOCSEG_FORMEX_LINE_H

#include "FormEx.h"
#include "Image.h"

namespace formex {

// One pass over the inclusive rectangle in bands of 8 rows: creates hSolid, hThin, vSolid and
// vThin in the context and joins every solid or thin ruling piece to them. 1, or 0 when memory
// runs out (the lists made so far stay in the context, see OverflowHandle). Uses work rows 0..23.
int ScanRulingStrokes(void* ctx, CImage* img, int x0, int y0, int x1, int y1);

// Skew from the longest solid horizontal rule in the inclusive rectangle: 1 with dx, dy (run and
// rise of that rule) and the context's rotation set; 0 (rotation identity, dx, dy untouched) when
// the rectangle is narrower than 20 pixels, no rule is found, the longest is level, or memory runs
// out.
int GetmySkew(void* ctx, int x0, int y0, int x1, int y1, CImage* img, int& dx, int& dy);
// The same over a whole image given as rows of width / 8 bytes (the last column and row left out);
// the fourth argument is not read and the image only read.
int GetFormSkew(unsigned char* bits, int width, int height, int, int& dx, int& dy);

}  // namespace formex

#endif
