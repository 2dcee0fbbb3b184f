// Conversions of floating values to integers and fixed-point words that stay defined for any input.
#ifndef NUMBER_CONVERT_H
#define NUMBER_CONVERT_H

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero, saturated at the int range; NaN gives 0.
inline int saturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// A SANE fixed-point word (16 fraction bits) as a double.
inline double unfix(int32_t word) { return static_cast<double>(word) / 65536.0; }

// x as a fixed-point word, truncated toward zero; 2147483647 outside the 32-bit range (NaN included).
inline int32_t toFixed(double x) {
  const double word = x * 65536.0;
  if (!(word >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        word <= static_cast<double>(std::numeric_limits<int32_t>::max())))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(word);
}

#endif
