// Glyph normalisation and features: the centre feature of an empty glyph, the sampling modes, the
// direction table, the edge-column clean-up, the clamps of the transform, and the fast forms of the
// normalisation, mesh and directional counts against their plain pixel-by-pixel definitions.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "eng20_features.h"
#include "eng20_fixtures.h"

namespace {

struct Record {
  TGlobalData* g;
  Record() {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(g);
  }
  ~Record() { free(g); }
};

int NormOnes(const uint8_t* norm) {
  int n = 0;
  for (int i = 0; i < 4096; ++i) n += norm[i];
  return n;
}

BitImage Checkerboard(int w, int h) {
  BitImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + y) % 2 == 0) img.Set(x, y);
  return img;
}

// The direction table as the feature format fixes it.
const uint32_t kDirections[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 3, 0, 3,
    0, 1, 9, 1, 0, 1, 9, 1, 0, 1, 9, 1, 0, 1, 9, 1,
    0, 9, 8, 8, 12, 13, 8, 8, 0, 11, 8, 8, 12, 13, 8, 8,
    0, 1, 8, 9, 12, 1, 8, 9, 0, 1, 8, 9, 12, 1, 8, 9,
    0, 0, 12, 12, 4, 4, 4, 4, 6, 7, 14, 0, 4, 4, 4, 4,
    0, 1, 13, 1, 4, 5, 4, 5, 6, 1, 0, 1, 4, 5, 5, 0,
    0, 9, 8, 8, 4, 4, 12, 12, 6, 0, 8, 8, 4, 4, 12, 0,
    0, 1, 8, 9, 4, 5, 12, 0, 6, 1, 0, 0, 4, 0, 0, 0,
    0, 0, 0, 0, 6, 6, 6, 6, 2, 2, 2, 2, 2, 2, 2, 2,
    3, 1, 11, 1, 13, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 0,
    0, 9, 8, 8, 14, 0, 8, 8, 2, 2, 10, 10, 2, 2, 10, 0,
    3, 1, 8, 9, 0, 1, 8, 0, 2, 3, 10, 0, 2, 0, 0, 0,
    0, 0, 12, 12, 4, 4, 4, 4, 2, 2, 2, 2, 3, 3, 3, 0,
    3, 1, 0, 1, 4, 1, 4, 0, 2, 3, 2, 0, 6, 0, 0, 0,
    0, 9, 8, 8, 4, 4, 12, 0, 2, 2, 10, 0, 6, 0, 0, 0,
    0, 1, 8, 0, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
};

// The normalisation, mesh and directional counts written pixel by pixel as their definitions read,
// for comparison with the engine's word-at-a-time forms.
struct PlainFeatures {
  uint8_t norm[64 * 64] = {}, contour[64 * 64] = {}, mesh[64] = {}, directions[196] = {};
  int inkWidth = 0, inkHeight = 0;

  PlainFeatures(const BitImage& img, bool plainSampling) {
    const int width = img.width, height = img.height;
    auto ink = [&](int x, int y) { return img.Get(x, y) ? 1 : 0; };
    auto rowInk = [&](int y) {
      for (int x = 0; x < width; ++x)
        if (ink(x, y)) return true;
      return false;
    };
    int top = 0, bottom = height - 1, left = 0, right = width - 1;
    for (int y = 0; y < height; ++y)
      if (rowInk(y)) {
        top = y;
        break;
      }
    for (int y = height - 1; y >= height / 2 + 1; --y)
      if (rowInk(y)) {
        bottom = y;
        break;
      }
    if (bottom < top) bottom = height - 1;
    auto columnInk = [&](int x) {
      for (int y = top; y <= bottom; ++y)
        if (ink(x, y)) return true;
      return false;
    };
    for (int x = 0; x < width; ++x)
      if (columnInk(x)) {
        left = x;
        break;
      }
    for (int x = width - 1; x >= 1; --x)
      if (columnInk(x)) {
        right = x;
        break;
      }
    if (right < left) right = width - 1;
    inkWidth = right - left + 1;
    inkHeight = bottom - top + 1;
    const int s = (inkHeight + 15) / 30;
    const bool point = inkWidth < inkHeight / 3 || plainSampling || s < 2;
    for (int r = 1; r <= 62; ++r) {
      const int sy = top + ((r - 1) * inkHeight) / 62;
      uint8_t* o = norm + r * 64;
      for (int k = 0; k < 64; ++k) {
        const int sx = left + (k * inkWidth) / 64;
        if (point) {
          o[k] = (uint8_t)ink(sx, sy);
          continue;
        }
        const int y0 = sy / s * s, x0 = sx / s * s;
        int count = 0;
        for (int y = y0; y < y0 + s && y < height; ++y)
          for (int x = x0; x < x0 + s && x < width; ++x) count += ink(x, y);
        o[k] = (uint8_t)(count > s * s / 2);
      }
      if (o[0]) o[1] = 1;
      if (o[63]) o[62] = 1;
      o[0] = o[63] = 0;
    }
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) mesh[(y / 8) * 8 + x / 8] = (uint8_t)(mesh[(y / 8) * 8 + x / 8] + norm[y * 64 + x]);
    auto at = [](const uint8_t* image, int x, int y) { return (int)image[y * 64 + x]; };
    for (int y = 1; y < 63; ++y)
      for (int x = 1; x < 63; ++x) {
        const bool interior = at(norm, x - 1, y) && at(norm, x + 1, y) && at(norm, x, y - 1) && at(norm, x, y + 1);
        bool neighbour = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && at(norm, x + dx, y + dy)) neighbour = true;
        contour[y * 64 + x] = (uint8_t)(at(norm, x, y) && !interior && neighbour);
      }
    for (int y = 1; y < 63; ++y)
      for (int x = 1; x < 63; ++x) {
        if (!at(contour, x, y)) continue;
        const int code = at(contour, x + 1, y - 1) * 128 + at(contour, x, y - 1) * 64 + at(contour, x - 1, y - 1) * 32 +
                         at(contour, x - 1, y) * 16 + at(contour, x - 1, y + 1) * 8 + at(contour, x, y + 1) * 4 +
                         at(contour, x + 1, y + 1) * 2 + at(contour, x + 1, y);
        for (int d = 0; d < 4; ++d) {
          if (!((kDirections[code] >> d) & 1)) continue;
          for (int zx = x / 8 - 1; zx <= x / 8; ++zx)
            for (int zy = y / 8 - 1; zy <= y / 8; ++zy)
              if (zx >= 0 && zx < 7 && zy >= 0 && zy < 7) directions[d * 49 + zx * 7 + zy] += 4;
        }
      }
  }
};

}  // namespace

TEST(Eng20Features, FastFormsMatchThePlainDefinitions) {
  // Random glyphs from sparse to solid, narrow to wide and short to tall (block sizes 1 to 6), each
  // with the ordinary and the test driver's sampling.
  Record r;
  unsigned seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int trial = 0; trial < 400; ++trial) {
    const int width = 1 + (int)(next() % 120), height = 1 + (int)(next() % 190), density = 5 + (int)(next() % 90);
    BitImage img(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((int)(next() % 100) < density) img.Set(x, y);
    for (int plain = 0; plain < 2; ++plain) {
      const PlainFeatures want(img, plain != 0);
      r.g->plainSampling = plain;
      std::vector<uint8_t> bits = img.bits;
      int w = 0, h = 0;
      LCP_Normal64(bits.data(), r.g->normGlyph, width, height, w, h, r.g);
      uint8_t mesh[64], directions[196];
      GetMeshFtr(r.g->normGlyph, mesh);
      GetDEF_Ftr(r.g->normGlyph, directions, r.g);
      SCOPED_TRACE(testing::Message() << width << " x " << height << ", density " << density << ", plain " << plain);
      EXPECT_EQ(want.inkWidth, w);
      EXPECT_EQ(want.inkHeight, h);
      EXPECT_EQ(0, memcmp(want.norm, r.g->normGlyph, sizeof want.norm));
      EXPECT_EQ(0, memcmp(want.contour, r.g->contourImage, sizeof want.contour));
      EXPECT_EQ(0, memcmp(want.mesh, mesh, sizeof mesh));
      EXPECT_EQ(0, memcmp(want.directions, directions, sizeof directions));
    }
  }
}

TEST(Eng20Features, EmptyGlyphGivesCentreFeature) {
  Record r;
  std::vector<int16_t> matrix(64 * 260);
  for (size_t i = 0; i < matrix.size(); ++i) matrix[i] = (int16_t)((int)(i * 7919 % 2001) - 1000);
  for (const int16_t* m : {(const int16_t*)pKlTrArray, (const int16_t*)matrix.data()}) {
    r.g->klMatrix = m;
    BitImage img(12, 20);
    uint8_t feature[64];
    int w = 0, h = 0;
    ExtractFtr(img.bits.data(), 12, 20, feature, w, h, r.g);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(127, feature[k]);
    EXPECT_EQ(12, w);
    EXPECT_EQ(20, h);
    EXPECT_EQ(0, NormOnes(r.g->normGlyph));
  }
}

TEST(Eng20Features, SamplingModeByInkSize) {
  // A checkerboard survives point sampling; a 2 x 2 block of it holds 2 of 4 pixels, not a majority.
  struct Case {
    int width, height, plain;
    bool ones;
  } cases[] = {
      {40, 44, 0, true},   // block size 1: point sampling
      {40, 45, 0, false},  // block size 2: majority of 2 x 2
      {14, 45, 0, true},   // narrow: 14 < 45 / 3
      {15, 45, 0, false},
      {40, 45, 1, true},  // the test driver's plain sampling
  };
  for (const Case& c : cases) {
    Record r;
    r.g->plainSampling = c.plain;
    BitImage img = Checkerboard(c.width, c.height);
    int w = 0, h = 0;
    EXPECT_EQ(0, LCP_Normal64(img.bits.data(), r.g->normGlyph, c.width, c.height, w, h, r.g));
    EXPECT_EQ(c.height, h);
    EXPECT_EQ(c.ones, NormOnes(r.g->normGlyph) > 0) << c.width << " x " << c.height;
  }
  // Three of four pixels of every aligned block make a majority.
  Record r;
  BitImage img(40, 45);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 40; ++x)
      if (!(x % 2 == 1 && y % 2 == 1)) img.Set(x, y);
  int w = 0, h = 0;
  LCP_Normal64(img.bits.data(), r.g->normGlyph, 40, 45, w, h, r.g);
  // Output row 62 samples source row 44, whose block is clipped to one row of 2 pixels: no majority.
  EXPECT_EQ(61 * 62, NormOnes(r.g->normGlyph));
  for (int x = 1; x < 63; ++x) EXPECT_EQ(0, r.g->normGlyph[62 * 64 + x]);
}

TEST(Eng20Features, InkBoxAndBorders) {
  Record r;
  // Ink only in the top half: the bottom search stops below the middle and the box reaches the end.
  BitImage top(20, 40);
  top.Fill(3, 2, 15, 10);
  int w = 0, h = 0;
  LCP_Normal64(top.bits.data(), r.g->normGlyph, 20, 40, w, h, r.g);
  EXPECT_EQ(38, h);  // rows 2..39
  EXPECT_EQ(13, w);  // columns 3..15
  // A full glyph: columns and rows 0 and 63 stay 0, column 0's ink shows in column 1.
  BitImage full(30, 30);
  full.Fill(0, 0, 29, 29);
  LCP_Normal64(full.bits.data(), r.g->normGlyph, 30, 30, w, h, r.g);
  const uint8_t* n = r.g->normGlyph;
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(0, n[i]);
    EXPECT_EQ(0, n[63 * 64 + i]);
    EXPECT_EQ(0, n[i * 64]);
    EXPECT_EQ(0, n[i * 64 + 63]);
  }
  EXPECT_EQ(1, n[10 * 64 + 1]);
  EXPECT_EQ(1, n[10 * 64 + 62]);
  uint8_t mesh[64];
  GetMeshFtr(r.g->normGlyph, mesh);
  EXPECT_EQ(49, mesh[0]);      // corner block: 7 x 7
  EXPECT_EQ(56, mesh[3]);      // top edge: 7 x 8
  EXPECT_EQ(64, mesh[3 * 8 + 3]);
}

TEST(Eng20Features, DirectionTable) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(kDirections[i], Dot_Orientation[i]) << i;
  EXPECT_EQ(1u, Dot_Orientation[17]);
  EXPECT_EQ(4u, Dot_Orientation[68]);
  EXPECT_EQ(2u, Dot_Orientation[136]);
  EXPECT_EQ(8u, Dot_Orientation[34]);
  EXPECT_EQ(5u, Dot_Orientation[85]);
  EXPECT_EQ(10u, Dot_Orientation[170]);
}

TEST(Eng20Features, DirectionalCounts) {
  Record r;
  uint8_t norm[4096] = {0};
  uint8_t out[196];
  // An isolated pixel is no contour pixel.
  norm[20 * 64 + 20] = 1;
  GetDEF_Ftr(norm, out, r.g);
  for (int i = 0; i < 196; ++i) EXPECT_EQ(0, out[i]);
  EXPECT_EQ(0, r.g->contourImage[20 * 64 + 20]);
  // A horizontal bar of three rows: its middle pixels are interior, its top and bottom rows are
  // horizontal contour (left + right neighbours, code 17 -> 1).
  memset(norm, 0, sizeof(norm));
  for (int y = 19; y <= 21; ++y)
    for (int x = 10; x <= 30; ++x) norm[y * 64 + x] = 1;
  GetDEF_Ftr(norm, out, r.g);
  EXPECT_EQ(0, r.g->contourImage[20 * 64 + 20]);
  EXPECT_EQ(1, r.g->contourImage[19 * 64 + 20]);
  // Pixel (20, 19) lies in block (2, 2): zones (1..2, 1..2), horizontal byte 0 * 49 + zx * 7 + zy.
  EXPECT_GT(out[2 * 7 + 2], 0);
  int vertical = 0;
  for (int i = 98; i < 147; ++i) vertical += out[i];
  EXPECT_GT(vertical, 0);  // the bar's short ends are vertical contour
  // Every count is a multiple of 4.
  for (int i = 0; i < 196; ++i) EXPECT_EQ(0, out[i] % 4);
}

TEST(Eng20Features, SmoothImageLimits) {
  // Column 0 with three ink runs beside a full column 1: cleared when the glyph is tall enough.
  auto glyph = [](int w, int h) {
    BitImage img(w, h);
    for (int y = 0; y < h; ++y) img.Set(1, y);
    for (int y = 0; y < h; y += 4) img.Set(0, y);
    return img;
  };
  BitImage same = glyph(10, 20);
  std::vector<uint8_t> before = same.bits;
  ENG20_smooth_image(same.bits.data(), 10, 20);  // height = 2 x width: untouched
  EXPECT_EQ(before, same.bits);
  BitImage tall = glyph(10, 21);
  ENG20_smooth_image(tall.bits.data(), 10, 21);
  for (int y = 0; y <= 18; ++y) EXPECT_FALSE(tall.Get(0, y)) << y;
  for (int y = 0; y < 21; ++y) EXPECT_TRUE(tall.Get(1, y));
}

TEST(Eng20Features, TransformClamps) {
  // All 260 raw values 255 and one coefficient c in every entry of a row: v = 66,300 c; the output is
  // (v >> 17) + 127 clamped, shifted toward minus infinity; 32,767 overflows 32 bits but not the sum.
  struct Case {
    int16_t c;
    int out;
  } cases[] = {{254, 255}, {252, 254}, {0, 127}, {-248, 1}, {-250, 0}, {-252, 0}, {32767, 255}, {-32768, 0}};
  std::vector<uint8_t> raw(260, 255);
  for (const Case& c : cases) {
    std::vector<int16_t> row(260, c.c);
    uint8_t out = 0;
    KL_Transform(&out, row.data(), raw.data(), 260, 1);
    EXPECT_EQ(c.out, out) << c.c;
  }
  std::vector<int16_t> row(260, 32767);
  EXPECT_EQ(int64_t(260) * 255 * 32767, FeatureDot260(raw.data(), row.data(), 260));
}

TEST(Eng20Features, Morphology) {
  // A plus sign of 255s: the 2-D erosion keeps its centre, the opening restores the arms it can.
  const int w = 5, h = 5;
  uint8_t img[25] = {0};
  for (int i = 0; i < 5; ++i) img[2 * 5 + i] = img[i * 5 + 2] = 255;
  uint8_t dst[25];
  memcpy(dst, img, 25);
  EXPECT_EQ(1, Erosion_2D(dst, img, w, h));
  EXPECT_EQ(255, dst[12]);
  EXPECT_EQ(0, dst[6]);
  memcpy(dst, img, 25);
  EXPECT_EQ(1, Erosion(dst, img, w, h, 0));
  EXPECT_EQ(255, dst[7]);   // vertical arm
  EXPECT_EQ(0, dst[11]);    // horizontal arm: nothing above and below
  EXPECT_EQ(1, Dilation(dst, img, w, h, 1));
  EXPECT_EQ(255, dst[6]);   // beside the vertical arm
  uint8_t one[25] = {0};
  one[12] = 255;
  memcpy(dst, one, 25);
  EXPECT_EQ(1, Dilation_2D(dst, one, w, h));
  for (int i = 0; i < 25; ++i) EXPECT_EQ(i == 12 ? 255 : 0, dst[i]) << i;  // needs ink across and down
  uint8_t corner[25] = {0};
  corner[7] = corner[12] = corner[13] = 255;  // an L: the dilation fills its inner corner
  memcpy(dst, corner, 25);
  Dilation_2D(dst, corner, w, h);
  EXPECT_EQ(255, dst[8]);
  EXPECT_EQ(0, dst[6]);
  OPEN(one, w, h);  // a single pixel does not survive erosion
  EXPECT_EQ(0, one[12]);
  uint8_t tiny[4] = {255, 255, 255, 255};
  OPEN(tiny, 2, 2);  // under 3 rows: left alone
  EXPECT_EQ(255, tiny[0]);
}
