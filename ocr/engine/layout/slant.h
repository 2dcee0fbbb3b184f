// Slant correction: the binarised page turned by the measured skew, in 1/1024 fixed point.
#ifndef SLANT_H
#define SLANT_H

#include <stdint.h>

// Fills dst (dstW x dstH packed) with src turned so that lines of slope -negSlope / c become level.
// Returns 0, or 1 when src is null or a buffer cannot be obtained (dst is then left blank).
int SlantPntImage(const uint8_t* src, int srcW, int srcH, uint8_t* dst, int dstW, int dstH, int c, int negSlope);

#endif
