// Compression of a raw glyph feature by an integer matrix: the one source that both libocrcore and
// libdocseg compile in, so that each recogniser reduces its raw features with the same arithmetic.
#ifndef MP30_TRANSFORM_H
#define MP30_TRANSFORM_H

#include <stdint.h>

namespace mvmp30 {

// Sum of bytes[i] (unsigned) x coefficients[i] (signed) over the first 32 * (n / 32) entries, in
// blocks of 32; accumulated in 64 bits and returned as its low 32 bits (a remainder of n modulo 32
// is ignored, n below 32 gives 0).
int32_t MMXArrayMulti(const uint8_t* bytes, const int16_t* coefficients, int n);

// For each output j = 0..m-1: the dot product of the n raw bytes with coefficient row j (rows n
// coefficients apart), shifted right arithmetically by shift, plus 128, saturated to 0..255.
// Nothing happens when m is 0 or less.
void Transform(const uint8_t* raw, const int16_t* coefficients, uint8_t* out, int n, int m, int shift);

}  // namespace mvmp30

#endif
