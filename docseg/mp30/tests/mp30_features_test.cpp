// The recogniser's glyph preparation and raw features: thickening of thin glyphs, the two stroke
// layers of a scan line, the feature of a blank glyph.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "mp30.h"
#include "synthetic_mp30_model.h"

namespace {

using namespace mvmp30;

struct Glyph {
  uint8_t px[kGlyphBytes] = {0};
  void Box(int top, int left, int bottom, int right) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) px[y * kSide + x] = 1;
  }
  int Ink() const {
    int n = 0;
    for (uint8_t p : px) n += p;
    return n;
  }
};

TEST(Mp30Features, ThinGlyphsAreThickenedFilledOnesAreNot) {
  struct Case {
    const char* what;
    int boxes[3][4];  // top, left, bottom, right; unused rows zero
    int inkAfter;
  };
  const Case cases[] = {
      // A one-pixel horizontal stroke of 40 (columns 10..49, row 30): row 29 gets columns 9..50,
      // row 30 gains column 9.
      {"horizontal stroke", {{30, 10, 30, 49}}, 40 + 42 + 1},
      // A one-pixel cross: every pixel is contour.
      {"cross", {{10, 32, 50, 32}, {30, 12, 30, 52}}, -1},
      // A filled 20 x 20 square: 76 contour pixels of 400, not more than half.
      {"filled square", {{20, 20, 39, 39}}, 400},
      {"blank", {}, 0},
  };
  for (const Case& c : cases) {
    Glyph g;
    for (const auto& b : c.boxes)
      if (b[2] || b[3]) g.Box(b[0], b[1], b[2], b[3]);
    const int before = g.Ink();
    PreImg(g.px, 64, 64);
    if (c.inkAfter >= 0)
      EXPECT_EQ(g.Ink(), c.inkAfter) << c.what;
    else
      EXPECT_GT(g.Ink(), before) << c.what;
  }
}

TEST(Mp30Features, ThickeningSpreadsOnlyTheInkPresentOnEntry) {
  Glyph g;
  g.px[20 * kSide + 20] = 1;
  ThickenImg(g.px, 64, 64);
  // The pixel inks its upper-left, upper, upper-right and left neighbours, and nothing more.
  EXPECT_EQ(g.Ink(), 5);
  EXPECT_EQ(g.px[19 * kSide + 19] + g.px[19 * kSide + 20] + g.px[19 * kSide + 21] + g.px[20 * kSide + 19], 4);
  // Pixels in the two outer rows and columns do not spread; small images are left alone.
  Glyph edge;
  edge.px[1 * kSide + 30] = 1;
  edge.px[30 * kSide + 62] = 1;
  ThickenImg(edge.px, 64, 64);
  EXPECT_EQ(edge.Ink(), 2);
  uint8_t small[7 * 7] = {0};
  small[3 * 7 + 3] = 1;
  ThickenImg(small, 7, 7);
  int ink = 0;
  for (uint8_t p : small) ink += p;
  EXPECT_EQ(ink, 1);
}

TEST(Mp30Features, ScanLineLayers) {
  // Short vertical strokes: the pixel met on row 10 has ink above and below (pattern 0x44), which
  // the second plane's table marks.
  const int kVertical = 0x44;
  ASSERT_EQ(Kirsch1[kVertical], 1);
  auto expectCell = [&](const std::vector<uint8_t>& cell, int layer, bool hit) {
    const uint8_t* tables[] = {Kirsch0, Kirsch1, Kirsch2, Kirsch3};
    for (int q = 0; q < 4; ++q) EXPECT_EQ(cell[256 * layer + 64 * q], hit ? tables[q][kVertical] : 0) << layer << q;
  };
  Glyph g;
  g.Box(9, 5, 11, 5);
  std::vector<uint8_t> cell(512, 0);
  Scan2Layers64Img(g.px, 10 * kSide + 0, 63, 1, cell.data());
  // One stroke: layer 0 only.
  expectCell(cell, 0, true);
  expectCell(cell, 1, false);
  // A second stroke adds to layer 1, once.
  g.Box(9, 20, 11, 20);
  g.Box(9, 30, 11, 30);
  std::fill(cell.begin(), cell.end(), 0);
  Scan2Layers64Img(g.px, 10 * kSide + 0, 63, 1, cell.data());
  expectCell(cell, 0, true);
  expectCell(cell, 1, true);
  // Ink on the start pixel counts as the first ink; neighbours outside the image are white.
  Glyph border;
  border.Box(9, 0, 11, 0);
  std::fill(cell.begin(), cell.end(), 0);
  Scan2Layers64Img(border.px, 10 * kSide + 0, 63, 1, cell.data());
  expectCell(cell, 0, true);
  expectCell(cell, 1, false);
  // A scan without ink adds nothing.
  Glyph blank;
  std::fill(cell.begin(), cell.end(), 0);
  Scan2Layers64Img(blank.px, 10 * kSide, 63, 1, cell.data());
  for (uint8_t v : cell) EXPECT_EQ(v, 0);
}

TEST(Mp30Features, BlankGlyphGivesZeroRawFeaturesAndTheMiddleValue) {
  mp30test::SyntheticModel model(5);
  Glyph g;
  uint8_t raw[kRawFeature], feature[kFeature];
  memset(raw, 0xAA, sizeof raw);
  ComputeFeature(model.db.data(), g.px, raw, feature);
  for (int i = 0; i < kRawFeature; ++i) EXPECT_EQ(raw[i], 0) << i;
  for (int i = 0; i < kFeature; ++i) EXPECT_EQ(feature[i], 128) << i;
  EXPECT_EQ(g.Ink(), 0);
}

TEST(Mp30Features, MeshCountsAndDoubledRowCells) {
  Glyph g;
  g.Box(8, 8, 11, 11);  // one full 4 x 4 block: mesh cell (2, 2)
  uint8_t mesh[256];
  Extract_256MeshFtr_64Img(g.px, mesh);
  EXPECT_EQ(mesh[2 * 16 + 2], 16);
  int total = 0;
  for (uint8_t v : mesh) total += v;
  EXPECT_EQ(total, 16);
  uint8_t kirsch[512];
  EXPECT_EQ(Extract_512KirschFtr_64Img(g.px, kirsch), 1);
  // Row and column cells are doubled, so they are even; every byte stays far below 128.
  for (int q = 0; q < 8; ++q)
    for (int c = 0; c < 32; ++c) EXPECT_EQ(kirsch[64 * q + c] % 2, 0);
  for (uint8_t v : kirsch) EXPECT_LT(v, 128);
}

}  // namespace
