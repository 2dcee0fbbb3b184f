// Raw and compressed features of training glyphs through the engine's functions.
#include "glyph_features.h"

#include <vector>

#include "chrec_ftr.h"

namespace mkmodels {

bool RawFeatureOfGlyph(const Bitmap& ink, uint8_t* raw768) {
  if (ink.width < 1 || ink.height < 1 || ink.width > MP30_MAX_BOX || ink.height > MP30_MAX_BOX) return false;
  uint8_t glyph[MP30_NORM_SIDE * MP30_NORM_SIDE];
  if (MVMP30_Normal_64Ex(glyph, ink.pixels.data(), ink.width, ink.height) != 1) return false;
  MVMP30_RawFeature768(glyph, raw768);
  return true;
}

void CompressFeature(const uint8_t* raw768, const int16_t* matrix, uint8_t* out64) { Transform(raw768, matrix, out64); }

}  // namespace mkmodels
