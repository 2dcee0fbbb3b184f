// Squared distances between 64-byte features: the table form and the vectorised form.
#include "mp30.h"

namespace mvmp30 {

int32_t MMXGetDistance(const uint8_t* a, const uint8_t* b, int length) {
  int32_t sum = 0;
  for (int i = 0; i < length; ++i) sum += AbsSqrtmy[a[i] - b[i] + 255];
  return sum;
}

// The same sum from multiplications: 16-bit differences whose products are added in pairs into
// 32-bit lanes (the multiply-add of every vector unit), so that the compiler keeps the 64 bytes in
// vector registers; a test compares it with the table form.
int32_t Distance64(const uint8_t* a, const uint8_t* b) {
  int32_t sum = 0;
  for (int i = 0; i < kFeature; ++i) {
    const int16_t d = (int16_t)((int16_t)a[i] - (int16_t)b[i]);
    sum += (int32_t)d * (int32_t)d;
  }
  return sum;
}

}  // namespace mvmp30
