// Matrix compression of raw glyph features shared by the OCR engine and the segmentation library.
#include "mp30_transform.h"

#include <stddef.h>

namespace mvmp30 {

// Unsigned accumulation keeps the low 32 bits of the 64-bit sum without signed overflow; blocks of
// 32 let the compiler keep the lanes in vector registers.
int32_t MMXArrayMulti(const uint8_t* bytes, const int16_t* coefficients, int n) {
  uint32_t sum = 0;
  for (int block = 0; block + 32 <= n; block += 32) {
    uint32_t part = 0;
    for (int j = 0; j < 32; ++j) part += (uint32_t)((int32_t)bytes[block + j] * (int32_t)coefficients[block + j]);
    sum += part;
  }
  return (int32_t)sum;
}

void Transform(const uint8_t* raw, const int16_t* coefficients, uint8_t* out, int n, int m, int shift) {
  for (int j = 0; j < m; ++j) {
    const int32_t dot = MMXArrayMulti(raw, coefficients + (size_t)j * (size_t)n, n);
    const int32_t v = (dot >> shift) + 128;
    out[j] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

}  // namespace mvmp30
