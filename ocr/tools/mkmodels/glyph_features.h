// Training features made by the engine's own normalisation and feature code, so that a template
// sees exactly what the recogniser computes for the same glyph.
#ifndef MKMODELS_GLYPH_FEATURES_H
#define MKMODELS_GLYPH_FEATURES_H

#include <stdint.h>

#include "render.h"

namespace mkmodels {

enum { kRawFeature = 768, kFeature = 64 };

// Normalises a 0/1 glyph (at most 256 pixels a side) to 64 x 64 and extracts its 768-byte raw
// feature; false when the engine finds no glyph in it.
bool RawFeatureOfGlyph(const Bitmap& ink, uint8_t* raw768);

// Compresses a raw feature with a 64 x 768 matrix as the engine does.
void CompressFeature(const uint8_t* raw768, const int16_t* matrix, uint8_t* out64);

}  // namespace mkmodels

#endif
