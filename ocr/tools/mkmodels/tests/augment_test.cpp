// The scanned look of the training glyphs: the area resampling of a finer render, the JPEG round
// trip and the cut of a page tile.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "augment.h"

namespace {

using mkmodels::Bitmap;

Bitmap Grey(int width, int height, uint8_t value) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.pixels.assign((size_t)width * height, value);
  return b;
}

int Sum(const Bitmap& b) {
  int s = 0;
  for (uint8_t p : b.pixels) s += p;
  return s;
}

TEST(AreaResample, EachPixelIsTheMeanOfTheAreaItCovers) {
  // One column of full ink in a 3 x 3 image: by 1.5, the two output columns each cover half of it.
  Bitmap g = Grey(3, 3, 0);
  for (int y = 0; y < 3; ++y) g.pixels[(size_t)y * 3 + 1] = 255;
  const Bitmap r = mkmodels::AreaResample(g, 1.5);
  ASSERT_EQ(r.width, 2);
  ASSERT_EQ(r.height, 2);
  for (uint8_t p : r.pixels) EXPECT_EQ(p, 85);
  // A uniform grey stays itself, and the ink of a glyph-sized image is kept (up to rounding).
  const Bitmap flat = mkmodels::AreaResample(Grey(45, 30, 200), 1.5);
  EXPECT_EQ(flat.width, 30);
  EXPECT_EQ(flat.height, 20);
  for (uint8_t p : flat.pixels) EXPECT_EQ(p, 200);
  Bitmap bars = Grey(66, 66, 0);
  for (int y = 5; y < 61; ++y)
    for (int x : {10, 11, 30, 50, 51, 52}) bars.pixels[(size_t)y * 66 + x] = 255;
  const Bitmap small = mkmodels::AreaResample(bars, 1.5);
  EXPECT_NEAR(Sum(small) * 2.25, Sum(bars), 0.01 * Sum(bars));
}

TEST(JpegRoundTrip, BlocksKeepTheirMeanAndLoseMoreAtLowerQuality) {
  // Paper comes back as it is at any block phase, and so does solid ink in whole blocks.
  for (int phase : {0, 3}) {
    Bitmap paper = Grey(20, 20, 0);
    mkmodels::JpegRoundTrip(&paper, 80, phase, phase);
    for (uint8_t p : paper.pixels) EXPECT_EQ(p, 0);
  }
  Bitmap ink = Grey(16, 16, 255);
  mkmodels::JpegRoundTrip(&ink, 80, 0, 0);
  for (uint8_t p : ink.pixels) EXPECT_GE(p, 254);
  // A stroke's sharp edges ring: the error grows as the quality falls, while the ink stays.
  Bitmap stroke = Grey(32, 32, 0);
  for (int y = 4; y < 28; ++y)
    for (int x = 13; x < 17; ++x) stroke.pixels[(size_t)y * 32 + x] = 255;
  int last = -1;
  for (int quality : {100, 90, 80, 50}) {
    Bitmap b = stroke;
    mkmodels::JpegRoundTrip(&b, quality, 2, 5);
    int error = 0;
    for (size_t i = 0; i < b.pixels.size(); ++i) error += abs(b.pixels[i] - stroke.pixels[i]);
    EXPECT_GT(error, last) << quality;
    EXPECT_NEAR(Sum(b), Sum(stroke), 0.05 * Sum(stroke)) << quality;
    last = error;
  }
}

TEST(ScanDegradation, TheCutIsMadeOverAPageTileNotTheGlyphsOwnBox) {
  // A bold glyph that fills its box, with a lighter stroke in it (a thin stroke of a light scan):
  // its own box is mostly ink, so its own split falls between the light and the dark ink and drops
  // the light stroke; the tile around it is mostly paper and splits between paper and ink.
  Bitmap grey = Grey(30, 30, 255);
  for (int y = 0; y < 30; ++y)
    for (int x = 10; x < 20; ++x) grey.pixels[(size_t)y * 30 + x] = 120;
  mkmodels::Degradation d;
  d.sigma = 0.3;
  d.noise = 0;
  d.threshold = 0;
  for (bool tile : {false, true}) {
    d.tileCut = tile;
    mkmodels::Rng rng(7);
    Bitmap out;
    ASSERT_TRUE(mkmodels::Degrade(grey, d, &rng, &out));
    ASSERT_EQ(out.width, 30);
    for (int y = 2; y < out.height - 2; ++y) {
      EXPECT_EQ(out.at(5, y), 1) << tile;
      EXPECT_EQ(out.at(14, y), tile ? 1 : 0) << tile;
    }
  }
  // The scanned draws carry the 200 dpi look.
  mkmodels::Rng rng(11);
  for (int i = 0; i < 20; ++i) {
    const mkmodels::Degradation s = mkmodels::DrawScanDegradation(&rng);
    EXPECT_DOUBLE_EQ(s.oversample, 1.5);
    EXPECT_GE(s.jpegQuality, 75);
    EXPECT_LE(s.jpegQuality, 85);
    EXPECT_TRUE(s.tileCut);
  }
}

}  // namespace
