// Normalisation of a blob's ink to the 64 x 64 glyph of the MP30 recogniser: each axis is
// stretched on its own to the ink box, rows into 1..62 and columns into 0..63 (then pulled in from
// the outer columns), so the outermost rows and columns of the glyph stay white.
#ifndef DOCSEG_LCP_NORMAL64_H
#define DOCSEG_LCP_NORMAL64_H

// glyph: packed 1-bit image of width x height, rows of (width + 7) / 8 bytes, most significant bit
// first, 1 = ink (only read). out: 64 x 64 bytes, row after row, 1 = ink, 0 = background (always
// written; all white for a width or height below 1). Returns 0.
int LCP_Normal64(const unsigned char* glyph, unsigned char* out, int width, int height);

#endif
