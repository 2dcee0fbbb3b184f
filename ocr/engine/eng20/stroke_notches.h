// Notched stroke edges of scanned glyphs, filled.
#ifndef ENG20_STROKE_NOTCHES_H
#define ENG20_STROKE_NOTCHES_H

#include <stdint.h>

// Fills in place the notches of a packed 1-bit image (rows of (width + 7) / 8 bytes, most significant
// bit first, 1 = ink): a notch is a white pixel on a stroke's side edge between two ink pixels of its
// column, with ink beside it on the stroke's side and white on the other, where that white pixel has
// no ink both above and below it (a slit or a hole stays open). The notches are found on the image as it
// was handed in. Returns the number filled, or -1 when memory ran out (the image is left as it was).
int FillStrokeNotches(uint8_t* image, int width, int height);

#endif
