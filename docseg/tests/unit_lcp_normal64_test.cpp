// Blob normalisation of the character check: the ink box found as the character check finds it,
// each axis stretched on its own, the outer rows and columns white.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "lcp_normal64.h"

namespace {

// A packed 1-bit blob, rows of (width + 7) / 8 bytes, most significant bit first.
struct Blob {
  int width, height;
  std::vector<unsigned char> bits;
  Blob(int w, int h) : width(w), height(h), bits((size_t)((w + 7) / 8) * h, 0) {}
  void Set(int x, int y) { bits[(size_t)y * ((width + 7) / 8) + x / 8] |= (unsigned char)(0x80 >> (x % 8)); }
  void Box(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y);
  }
};

struct Glyph {
  unsigned char px[64 * 64];
  int Ink(int top = 0, int bottom = 63) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < 64; ++x) n += px[y * 64 + x];
    return n;
  }
  bool OuterRingWhite() const {
    for (int i = 0; i < 64; ++i)
      if (px[i] || px[63 * 64 + i] || px[i * 64] || px[i * 64 + 63]) return false;
    return true;
  }
};

TEST(LcpNormal64, InkOnlyInTheUpperHalfKeepsTheFullHeightBelow) {
  // 10 x 20, ink in rows 2..5: top 2, bottom 19, so the ink fills rows 1 to about 62 * 4 / 18.
  Blob b(10, 20);
  b.Box(0, 2, 9, 5);
  Glyph g;
  EXPECT_EQ(LCP_Normal64(b.bits.data(), g.px, 10, 20), 0);
  // Output row r samples source row 2 + (r - 1) * 18 / 62: rows 1..14 fall in 2..5.
  for (int r = 1; r <= 62; ++r) {
    const int source = 2 + (r - 1) * 18 / 62;
    EXPECT_EQ(g.px[r * 64 + 20], source <= 5 ? 1 : 0) << r;
  }
  EXPECT_EQ(g.Ink(15, 63), 0);
  EXPECT_TRUE(g.OuterRingWhite());
}

TEST(LcpNormal64, InkTouchingTheEdgesMovesInFromColumnsZeroAnd63) {
  // A solid box fills every column: column 0's ink goes to column 1, column 63's to 62.
  Blob b(30, 30);
  b.Box(0, 0, 29, 29);
  Glyph g;
  LCP_Normal64(b.bits.data(), g.px, 30, 30);
  for (int r = 1; r <= 62; ++r) {
    EXPECT_EQ(g.px[r * 64 + 1], 1);
    EXPECT_EQ(g.px[r * 64 + 62], 1);
  }
  EXPECT_EQ(g.Ink(), 62 * 62);
  EXPECT_TRUE(g.OuterRingWhite());
  // A one-column stroke at the blob's left edge and a dot at its right edge.
  Blob s(20, 20);
  s.Box(0, 0, 0, 19);
  s.Set(19, 15);
  LCP_Normal64(s.bits.data(), g.px, 20, 20);
  EXPECT_EQ(g.px[10 * 64 + 0], 0);
  EXPECT_EQ(g.px[10 * 64 + 1], 1);
  EXPECT_TRUE(g.OuterRingWhite());
}

TEST(LcpNormal64, EachAxisIsStretchedOnItsOwn) {
  // Specks, rules and bars of any shape become a near-solid box.
  struct Case {
    int w, h;
  } cases[] = {{1, 1}, {3, 2}, {40, 2}, {2, 40}, {150, 150}, {9, 17}};
  for (const Case& c : cases) {
    Blob b(c.w, c.h);
    b.Box(0, 0, c.w - 1, c.h - 1);
    Glyph g;
    LCP_Normal64(b.bits.data(), g.px, c.w, c.h);
    EXPECT_EQ(g.Ink(), 62 * 62) << c.w << "x" << c.h;
  }
}

TEST(LcpNormal64, PaddingBitsAndEmptyOrBadSizes) {
  // Bits past the width in the last byte of a row are not ink.
  Blob b(5, 8);
  for (unsigned char& v : b.bits) v = 0x07;  // only padding bits
  Glyph g;
  memset(g.px, 7, sizeof g.px);
  LCP_Normal64(b.bits.data(), g.px, 5, 8);
  EXPECT_EQ(g.Ink(), 0);
  memset(g.px, 7, sizeof g.px);
  EXPECT_EQ(LCP_Normal64(b.bits.data(), g.px, 0, 8), 0);
  EXPECT_EQ(g.Ink(), 0);
  memset(g.px, 7, sizeof g.px);
  EXPECT_EQ(LCP_Normal64(nullptr, g.px, 5, -1), 0);
  EXPECT_EQ(g.Ink(), 0);
}

}  // namespace
