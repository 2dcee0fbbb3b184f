// The OCR engine's page skew estimate behind plain types, for the skew benchmark (the two
// libraries' rectangle headers cannot meet in one source).
#include <math.h>

#include "skew.h"

// The engine's angle in degrees (positive: the text descends to the right); false when it ran out
// of memory.
bool OcrcorePageSkew(const unsigned char* bits, int width, int height, double* deg) {
  long scale = 0, slope = 0;
  if (PageSkew(bits, nullptr, (unsigned long)width, (unsigned long)height, 0, &scale, &slope) != 0) return false;
  *deg = atan2((double)slope, (double)scale) * 180 / M_PI;
  return true;
}
