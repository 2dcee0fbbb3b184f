// Degradations of rendered glyphs that a scanned page shows: threshold, blur, one-pixel erosion and
// dilation, speckle, cut-off box edges. Every choice comes from a seeded generator of its own.
#ifndef MKMODELS_AUGMENT_H
#define MKMODELS_AUGMENT_H

#include <stdint.h>

#include "render.h"

namespace mkmodels {

// splitmix64: the same numbers on every platform and standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 (n > 0).
  int Below(int n) { return (int)(Next() % (uint64_t)n); }
  // Uniform in [0, 1).
  double Unit() { return (double)(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

// Seed of one sample from the builder's seed and the sample's coordinates.
uint64_t SampleSeed(uint64_t seed, int classIndex, int font, int variant);

// How one training sample is drawn and degraded.
struct Degradation {
  int pixels = 44;        // em size
  double degrees = 0;     // rotation
  bool blur = false;      // 3 x 3 box blur of the coverage before thresholding
  int threshold = 128;    // coverage at or above is ink
  int morph = 0;          // -1 erosion, 0 none, 1 dilation (one pixel, four-neighbourhood)
  int speckle = 0;        // number of pixels flipped next to the strokes
  int cutSide = -1;       // -1 none, else 0 left, 1 top, 2 right, 3 bottom: the box edge cut off
  int cutPixels = 0;
  // Scanned-page look (scan variants): the coverage blurred by a Gaussian of this many pixels, its
  // levels stretched so that coverage at or below levelLow is paper and at or above levelHigh full ink,
  // noise of this amplitude added, then cut at the Otsu split of the glyph's box with its margin, as
  // the engine's tile binariser cuts a page (thin strokes of a light scan are lost there, bold ones
  // merge).
  double sigma = 0;
  int levelLow = 0;
  int levelHigh = 255;
  int noise = 0;
  // The look of a 200 dpi scan on top of it: the glyph rendered this many times its size (pixels)
  // and area-resampled down before the blur, as a scanner's sensor averages finer detail; the
  // grey image through a JPEG round trip of this quality (0: none), its 8 x 8 blocks placed at an
  // offset of jpegPhase pixels; and the cut made at the Otsu split of a page tile, mostly paper
  // around the glyph, rather than of the glyph's own box.
  double oversample = 1;
  int jpegQuality = 0;
  int jpegPhaseX = 0, jpegPhaseY = 0;
  bool tileCut = false;
};

// A random degradation for variant >= 1 (variant 0 is the clean 44-pixel render at threshold 128).
Degradation DrawDegradation(Rng* rng, int variant);
// A random scanned-page degradation: 28 to 50 pixels (10.5 points at 190 to 350 dpi), drawn at 1.5
// times that size and resampled down, blur, light or dark levels, noise, a JPEG round trip at
// quality 75 to 85 and the cut of a page tile.
Degradation DrawScanDegradation(Rng* rng);

// Area resampling of grey coverage by 1 / factor (factor >= 1): each output pixel is the mean of
// the source area it covers.
Bitmap AreaResample(const Bitmap& g, double factor);
// A JPEG round trip of grey values (0 = paper) through libjpeg at quality 1..100, the 8 x 8 blocks
// starting at (-phaseX, -phaseY).
void JpegRoundTrip(Bitmap* g, int quality, int phaseX, int phaseY);

// Turns grey coverage into a 0/1 glyph cut to its ink box as the degradation says; false when no
// ink is left.
bool Degrade(const Bitmap& grey, const Degradation& d, Rng* rng, Bitmap* out);

// Cuts a 0/1 bitmap to its ink box; false when it holds no ink.
bool CropToInk(Bitmap* b);

// The part of a bitmap from (x, y), width by height pixels (inside the bitmap); its ascent is 0.
Bitmap CutPart(const Bitmap& b, int x, int y, int width, int height);

}  // namespace mkmodels

#endif
