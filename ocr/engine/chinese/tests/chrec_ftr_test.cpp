// Glyph normalisation and raw features: integer sine and root, map sizes, centroid parameters,
// rejected boxes, the linear fallback, the clear outer ring, Kirsch and mesh counts, compression.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "chrec_ftr.h"

namespace {

std::vector<uint8_t> Box(int w, int h, int ix, int iy, int iw, int ih) {
  std::vector<uint8_t> img((size_t)w * h, 0);
  for (int y = iy; y < iy + ih; ++y)
    for (int x = ix; x < ix + iw; ++x) img[(size_t)y * w + x] = 1;
  return img;
}

// A ring-shaped glyph (a thick "口") that takes the nonlinear path.
std::vector<uint8_t> Ring(int w, int h, int stroke) {
  std::vector<uint8_t> img((size_t)w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke) img[(size_t)y * w + x] = 1;
  return img;
}

}  // namespace

TEST(GlyphNormalise, IntegerSineAndRoot) {
  struct Case {
    int32_t angle, expected;
  } cases[] = {{0, 0}, {256, 724}, {512, 1024}, {1024, 0}, {1536, -1024}, {2048, 0}, {2, (2 * 0 + 2 * 12) >> 2}, {5, (3 * 12 + 1 * 25) >> 2}};
  for (const Case& c : cases) EXPECT_EQ(IntSin(c.angle), c.expected) << c.angle;
  EXPECT_EQ(IntSin(768), IntSin(256));
  EXPECT_EQ(IntSin(1280), -IntSin(256));
  EXPECT_EQ(_sqrt(170), 13u);
  EXPECT_EQ(_sqrt(1024), 32u);
  EXPECT_EQ(_sqrt(0), 0u);
  // A zero sine (coinciding or opposite part centroids) gives no amplitude; the clamp is 162.
  EXPECT_EQ(SineAmp(0), 0);
  EXPECT_EQ(SineAmp(512), 0);
  EXPECT_EQ(SineAmp(256), 0);
  EXPECT_EQ(SineAmp(500), 162);
  EXPECT_EQ(SineAmp(10), -162);
}

TEST(GlyphNormalise, MapSizeOfThinAndSquareBoxes) {
  struct Case {
    int16_t w, h;
    STRUCTMAPSIZE expected;
  } cases[] = {
      {10, 60, {25, 62, 19, 1}},
      {60, 10, {62, 25, 1, 19}},
      {40, 40, {62, 62, 1, 1}},
      {1, 200, {3, 62, 30, 1}},
  };
  for (const Case& c : cases) {
    STRUCT_IMG_BOUND b{0, (int16_t)(c.w - 1), 0, (int16_t)(c.h - 1), c.w, c.h};
    STRUCTMAPSIZE m;
    ASSERT_EQ(GetMapSize(&b, 64, &m), 0u);
    EXPECT_EQ(m.mappedWidth, c.expected.mappedWidth) << c.w << "x" << c.h;
    EXPECT_EQ(m.mappedHeight, c.expected.mappedHeight) << c.w << "x" << c.h;
    EXPECT_EQ(m.xOffset, c.expected.xOffset) << c.w << "x" << c.h;
    EXPECT_EQ(m.yOffset, c.expected.yOffset) << c.w << "x" << c.h;
  }
}

TEST(GlyphNormalise, QuadraticParameters) {
  STRUCTQUADRATICPARA q;
  ASSERT_EQ(GetMapParameters(725, &q), 0u);
  EXPECT_EQ(q.a, 1024);
  EXPECT_EQ(q.b, 0);
  ASSERT_EQ(GetMapParameters(724, &q), 0u);
  EXPECT_EQ(q.a, (724 - 512) * 1024 / (724 - (724 * 724 >> 10)));
  EXPECT_EQ(q.b, 1024 - q.a);
  ASSERT_EQ(GetMapParameters(299, &q), 0u);
  EXPECT_EQ(q.a, -1024);
  EXPECT_EQ(q.b, 2048);
  ASSERT_EQ(GetMapParameters(512, &q), 0u);
  EXPECT_EQ(q.a, 0);
  EXPECT_EQ(q.b, 1024);
  EXPECT_EQ(GetMapParameters(0, &q), MP30_ERR_ARGUMENT);
  EXPECT_EQ(GetMapParameters(1024, &q), MP30_ERR_ARGUMENT);
  // u(0) = 0, u(1) = 1 in 1/2^20 for every centroid.
  for (int c = 1; c < 1024; c += 37) {
    ASSERT_EQ(GetMapParameters(c, &q), 0u);
    EXPECT_EQ(GetMapCoordinate(0, 62, &q, 0), 0);
    EXPECT_EQ(GetMapCoordinate(1024, 62, &q, 0), 62);
  }
}

TEST(GlyphNormalise, InkBoxRejections) {
  STRUCT_IMG_BOUND b;
  std::vector<uint8_t> dot = Box(8, 8, 3, 3, 1, 1);
  EXPECT_EQ(Initialize(dot.data(), 8, 8, &b), MP30_ERR_DEGENERATE);
  std::vector<uint8_t> empty(64, 0);
  EXPECT_EQ(Initialize(empty.data(), 8, 8, &b), MP30_ERR_DEGENERATE);
  std::vector<uint8_t> wide = Box(300, 4, 0, 0, 257, 2);
  EXPECT_EQ(Initialize(wide.data(), 300, 4, &b), MP30_ERR_DEGENERATE);
  STRUCT_IMG_BOUND wideBound{0, 256, 0, 1, 257, 2};
  uint8_t dst[64 * 64];
  EXPECT_EQ(MCBANormalize(dst, 64, 64, wide.data(), 300, 4, &wideBound), MP30_ERR_ARGUMENT);
  std::vector<uint8_t> stroke = Box(20, 40, 9, 5, 1, 30);
  ASSERT_EQ(Initialize(stroke.data(), 20, 40, &b), 0u);
  EXPECT_EQ(b.left, 9);
  EXPECT_EQ(b.right, 9);
  EXPECT_EQ(b.top, 5);
  EXPECT_EQ(b.bottom, 34);
  EXPECT_EQ(b.width, 1);
  EXPECT_EQ(b.height, 30);
}

TEST(GlyphNormalise, ThinStrokeTakesTheLinearFallback) {
  std::vector<uint8_t> stroke = Box(20, 40, 9, 5, 1, 30);
  uint8_t dst[64 * 64];
  ASSERT_EQ(MVMP30_Normal_64Ex(dst, stroke.data(), 20, 40), 1);
  // A 1 x 30 box maps to (sqrt(1024 / 30) x 62) >> 5 = 9 columns at offset 27, rows 1..62.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool ink = y >= 1 && y <= 62 && x >= 27 && x <= 35;
      EXPECT_EQ(dst[y * 64 + x], ink ? 1 : 0) << x << "," << y;
    }
}

TEST(GlyphNormalise, NormalisedGlyphKeepsItsRingClear) {
  const int sizes[][2] = {{30, 30}, {17, 45}, {45, 17}, {256, 256}, {5, 5}};
  for (const auto& s : sizes) {
    std::vector<uint8_t> img = Ring(s[0], s[1], s[0] > 10 ? 3 : 1);
    uint8_t dst[64 * 64];
    ASSERT_EQ(MVMP30_Normal_64Ex(dst, img.data(), s[0], s[1]), 1) << s[0] << "x" << s[1];
    int ink = 0;
    for (int k = 0; k < 64; ++k) {
      EXPECT_EQ(dst[k], 0);
      EXPECT_EQ(dst[63 * 64 + k], 0);
      EXPECT_EQ(dst[k * 64], 0);
      EXPECT_EQ(dst[k * 64 + 63], 0);
    }
    for (int k = 0; k < 64 * 64; ++k) ink += dst[k];
    EXPECT_GT(ink, 100) << s[0] << "x" << s[1];
  }
  uint8_t dst[64 * 64];
  std::vector<uint8_t> blank(100, 0);
  EXPECT_EQ(MVMP30_Normal_64Ex(dst, blank.data(), 10, 10), 0);
  EXPECT_EQ(MVMP30_Normal_64Ex(dst, blank.data(), 10, 0), 0);
}

TEST(GlyphNormalise, PackedImageGivesTheSameGlyph) {
  std::vector<uint8_t> img = Ring(30, 24, 3);
  std::vector<uint8_t> packed(4 * 24, 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x)
      if (img[(size_t)y * 30 + x]) packed[(size_t)y * 4 + x / 8] |= (uint8_t)(0x80 >> (x & 7));
  uint8_t a[64 * 64], b[64 * 64];
  ASSERT_EQ(MVMP30_Normal_64Ex(a, img.data(), 30, 24), 1);
  ASSERT_EQ(MVMP30_Normal_64(b, packed.data(), 30, 24), 1);
  EXPECT_EQ(memcmp(a, b, sizeof a), 0);
  // Ink only in the last two rows is no glyph for the packed entry.
  std::vector<uint8_t> low(4 * 24, 0);
  low[22 * 4] = 0xF0;
  low[23 * 4] = 0xF0;
  EXPECT_EQ(MVMP30_Normal_64(b, low.data(), 30, 24), 0);
}

TEST(GlyphFeatures, KirschAndMeshOfASquare) {
  uint8_t glyph[64 * 64] = {0};
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) glyph[y * 64 + x] = 1;
  uint8_t raw[768];
  MVMP30_RawFeature768(glyph, raw);
  int mesh = 0;
  for (int k = 512; k < 768; ++k) mesh += raw[k];
  EXPECT_EQ(mesh, 400);
  EXPECT_EQ(raw[512 + 5 * 16 + 5], 16);
  // Row 25 scanned from the left meets the square's west edge at (20, 25): neighbours L, UL, DL are
  // clear and the other five set, so west = |0 - 15| = 15 and east = |5 x 3 - 3 x 2| = 9.
  const int west = 1, east = 5, side = 0, line = 25;
  EXPECT_EQ(raw[0 * 256 + west * 32 + side * 8 + line / 8], 15 * 8);  // rows 24..31 all hit the edge
  EXPECT_EQ(raw[0 * 256 + east * 32 + side * 8 + line / 8], 9 * 8);
  // No second layer: the scans meet ink only once within half the glyph.
  for (int k = 256; k < 512; ++k) EXPECT_EQ(raw[k], 0) << k;
}

TEST(GlyphFeatures, CompressionClampsAndShifts) {
  // With every raw byte 1 a row's dot product is the sum of its coefficients.
  std::vector<uint8_t> raw(768, 1);
  std::vector<int16_t> matrix(64 * 768, 0);
  // dot >> 15 plus 128: 127 << 15 gives 255, 128 << 15 clamps to 255, -128 << 15 gives 0, -129 << 15
  // clamps to 0; the shift is arithmetic, so -1 gives 127.
  const int32_t dots[] = {127 << 15, 128 << 15, -(128 << 15), -(129 << 15), 0, (1 << 15) - 1, -1};
  const uint8_t expected[] = {255, 255, 0, 0, 128, 128, 127};
  for (int k = 0; k < 7; ++k) {
    const int32_t share = dots[k] / 768;
    for (int j = 0; j < 768; ++j) matrix[(size_t)k * 768 + j] = (int16_t)share;
    matrix[(size_t)k * 768] = (int16_t)(share + (dots[k] - share * 768));
  }
  uint8_t out[64];
  Transform(raw.data(), matrix.data(), out);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(mp_MMXArrayMulti(raw.data(), matrix.data() + (size_t)k * 768, 768), dots[k]) << k;
    EXPECT_EQ(out[k], expected[k]) << k;
  }
}
