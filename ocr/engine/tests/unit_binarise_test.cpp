// Binarisation: the tile rule against an independent reading of it, 1-bit copies, inversion, errors.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <random>
#include <vector>

#include "imagebin.h"
#include "page_render.h"

namespace {

// ---- An independent implementation of the tile rule, written plainly, for comparison ----

int RefGlobalOtsu(const std::vector<uint64_t>& h) {
  // n and s total the pixel count and the grey sum, so that in the loop the upper class comes by
  // subtraction from the lower one.
  double n = 0, s = 0;
  for (int i = 0; i < 256; ++i) n += h[i], s += (double)i * h[i];
  double best = 0, score = 0;
  int answer = 0;
  for (int t = 0; t < 256; ++t) {
    double nl = 0, sl = 0;
    for (int i = 0; i <= t; ++i) nl += h[i], sl += (double)i * h[i];
    // When one side is empty, score keeps the value of an earlier t; the strict comparison below
    // means such a leftover cannot win. A page of a single level therefore answers 0.
    if (nl > 0 && n - nl > 0) {
      double d = sl / nl - (s - sl) / (n - nl);
      score = d * d * nl * (n - nl);
    }
    // Equal scores keep the lowest t: with just the levels 20 and 200, every t from 20 to 199
    // scores the same and the answer is 20.
    if (score > best) best = score, answer = t;
  }
  return answer;
}

// The two sides of a split at t: nl and ml are the count and mean of the levels up to and
// including t, nh and mh those above it.
struct ClassStats {
  uint64_t nl = 0, nh = 0;
  double ml = 0, mh = 0;
};

ClassStats Split(const std::vector<uint64_t>& h, int t) {
  ClassStats c;
  uint64_t sl = 0, sh = 0;
  for (int i = 0; i < 256; ++i) {
    if (i <= t) c.nl += h[i], sl += (uint64_t)i * h[i];
    else c.nh += h[i], sh += (uint64_t)i * h[i];
  }
  // An empty side gets mean 0, which is no real grey level, so a caller has to look at the counts
  // before it uses the difference of the means.
  c.ml = c.nl >= 1 ? (double)sl / c.nl : 0;
  c.mh = c.nh >= 1 ? (double)sh / c.nh : 0;
  return c;
}

// Finds the threshold of one tile; g is the page's global split, which decides when the tile's own
// histogram says too little. Pixels at or below the result become ink, so 255 makes the whole tile
// ink and 0 leaves ink only at level 0.
int RefTileThreshold(const std::vector<uint8_t>& tile, int g) {
  std::vector<uint64_t> h(256, 0);
  for (uint8_t v : tile) ++h[v];
  int best = 0;
  int64_t bestScore = -1;
  // Only even thresholds are tried. Starting bestScore at -1 lets t = 0 win with a score of 0,
  // which is what a flat tile ends with.
  for (int t = 0; t <= 254; t += 2) {
    ClassStats c = Split(h, t);
    // The score is cut to an integer before it is compared, so splits that differ only in the
    // fraction tie, and the lower t is kept.
    int64_t score = (int64_t)((double)(c.nl * c.nh) * (c.ml - c.mh) * (c.ml - c.mh));
    if (score > bestScore) bestScore = score, best = t;
  }
  ClassStats c = Split(h, best);
  int distinct = 0;
  uint64_t total = 0, sum = 0;
  for (int i = 0; i < 256; ++i) distinct += h[i] != 0, total += h[i], sum += (uint64_t)i * h[i];
  double mean = (double)sum / total;
  // Without 16 levels between the means the tile counts as flat and its mean decides for all of
  // it. The limit is the higher of g / 2 and g - 64: for g = 150 these are 75 and 86, so a mean of
  // 80 gives 255 and a mean of 100 gives 0.
  if (c.nl == 0 || c.nh == 0 || c.mh - c.ml < 16) return (mean < g / 2 || mean < g - 64) ? 255 : 0;
  // Here the lighter side holds under a tenth of the darker one's pixels, say 300 against 4000,
  // while the tile as a whole is about as light as g or lighter: the large class is paper, not
  // ink.
  if (c.nh * 10 < c.nl && distinct > 10 && mean > g - 16) return 0;
  // When even the darker class is on average lighter than g, both are shades of paper, and the
  // page's split replaces the tile's.
  if (c.ml > g) return g;
  return best;
}

// One byte per pixel, 1 = ink.
std::vector<uint8_t> RefBinarise(const GreyPage& p) {
  const int W = p.width, H = p.height;
  std::vector<uint64_t> h(256, 0);
  for (uint8_t v : p.pixels) ++h[v];
  int levels = 0;
  for (uint64_t c : h) levels += c != 0;
  int g;
  bool common;
  // A page of pure 0 and 255 skips Otsu and is cut at 128; one with fewer than 80 levels uses the
  // global Otsu split in every tile.
  if (h[0] + h[255] == (uint64_t)W * H) g = 128, common = true;
  else g = RefGlobalOtsu(h), common = levels < 80;
  // One tile per started 65 pixels, at most 20, with the wider tiles first. For n = 131 the count
  // is 3, wide is 44 and full is 131 % 3 = 2, giving 44, 44 and 43.
  auto spans = [](int n) {
    int count = std::min((n + 64) / 65, 20);
    int wide = (n + count - 1) / count, full = n % count ? n % count : count;
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) widths.push_back(i < full ? wide : wide - 1);
    return widths;
  };
  std::vector<uint8_t> ink((size_t)W * H, 0);
  int y0 = 0;
  for (int th : spans(H)) {
    int x0 = 0;
    for (int tw : spans(W)) {
      std::vector<uint8_t> tile;
      for (int y = y0; y < y0 + th; ++y)
        for (int x = x0; x < x0 + tw; ++x) tile.push_back(p.pixels[(size_t)y * W + x]);
      int t = common ? g : RefTileThreshold(tile, g);
      for (int y = y0; y < y0 + th; ++y)
        for (int x = x0; x < x0 + tw; ++x) ink[(size_t)y * W + x] = p.pixels[(size_t)y * W + x] <= t;
      x0 += tw;
    }
    y0 += th;
  }
  // White text on dark ground: judged on the packed bytes.
  size_t rowBytes = (W + 7) / 8;
  // These count whole bytes of the packed page, not pixels, because the inversion rule below is
  // defined on bytes.
  uint64_t full = 0, empty = 0, mixed = 0;
  for (int y = 0; y < H; ++y)
    for (size_t j = 0; j < rowBytes; ++j) {
      int b = 0;
      for (int k = 0; k < 8; ++k) {
        // Positions past the right edge stay 0, so the last byte of a row whose width is not a
        // multiple of 8 can never count as full.
        int x = (int)j * 8 + k;
        if (x < W && ink[(size_t)y * W + x]) b |= 0x80 >> k;
      }
      if (b == 0xFF) ++full;
      else if (b == 0) ++empty;
      else ++mixed;
    }
  // Both conditions must hold before the page is inverted. With 1000 full, 600 empty and 300 mixed
  // bytes, 900 / 9 = 100 and 600 * 1.5 = 900 are both below 1000 and it flips; with 700 empty
  // bytes, 1050 is not, and it stays.
  if ((empty + mixed) / 9 < full && empty * 1.5 < full)
    for (auto& v : ink) v ^= 1;
  return ink;
}

// Expands a packed page, most significant bit leftmost and rows padded to whole bytes, to one 0/1
// byte per pixel without the padding.
std::vector<uint8_t> Unpack(const uint8_t* bits, int w, int h) {
  std::vector<uint8_t> px((size_t)w * h);
  size_t rb = (w + 7) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[(size_t)y * w + x] = (bits[y * rb + x / 8] >> (7 - x % 8)) & 1;
  return px;
}

// The unused low bits of each row's last byte must be 0. For w = 45 the mask is 0xFF >> 5 = 0x07;
// a multiple of 8 returns first, since its mask of 0xFF would test real pixels.
void ExpectPaddingClear(const uint8_t* bits, int w, int h) {
  if (w % 8 == 0) return;
  size_t rb = (w + 7) / 8;
  uint8_t pad = (uint8_t)(0xFF >> (w % 8));
  for (int y = 0; y < h; ++y) ASSERT_EQ(0, bits[y * rb + rb - 1] & pad) << "row " << y;
}

// Runs the function under test without an engine handle and unpacks its result, which the caller
// has to free. A missing page comes back as an empty vector, which Differences reports as a
// mismatch.
std::vector<uint8_t> Binarise(const GreyPage& p, int colour = OCR_COLOR_GRAY) {
  uint8_t* out = nullptr;
  EXPECT_EQ(0, FbsBtMp2BinFast(nullptr, p.pixels.data(), p.width, p.height, colour, &out));
  if (!out) return {};
  ExpectPaddingClear(out, p.width, p.height);
  std::vector<uint8_t> px = Unpack(out, p.width, p.height);
  free(out);
  return px;
}

// Vectors of different size give SIZE_MAX, so that a missing or wrongly sized page cannot pass for
// an equal one.
size_t Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return SIZE_MAX;
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// A grey page with smooth shading and dark strokes, so that tiles get their own thresholds.
GreyPage ShadedPage(int w, int h, unsigned seed) {
  GreyPage p;
  p.width = w;
  p.height = h;
  p.pixels.resize((size_t)w * h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The ground brightens by up to 90 to the right and darkens by up to 40 downwards, with
      // noise of -10 to 10. Strokes lie 110 lower and could fall to about -9, hence the clamp.
      int v = 150 + (x * 90) / w - (y * 40) / h + (int)(rng() % 21) - 10;
      if ((x / 7 + y / 11) % 5 == 0 && (y % 11) < 3) v -= 110;
      p.pixels[(size_t)y * w + x] = (uint8_t)std::max(0, std::min(255, v));
    }
  return p;
}

TEST(TileSpans, WidthsFollowTheGridRule) {
  // n, tile count, width of the wide tiles, how many are wide
  struct Case {
    int n, count, wide, wideCount;
  } cases[] = {{130, 2, 65, 2}, {131, 3, 44, 2}, {65, 1, 65, 1}, {6, 1, 6, 1},
               {1400, 20, 70, 20}, {2480, 20, 124, 20}, {2481, 20, 125, 1}, {32767, 20, 1639, 7}};
  for (const Case& c : cases) {
    // BinTileSpans writes one boundary more than there are tiles, so the limit of 20 tiles needs
    // 21 entries.
    int start[21];
    ASSERT_EQ(c.count, BinTileSpans(c.n, start)) << c.n;
    EXPECT_EQ(c.n, start[c.count]);
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(i < c.wideCount ? c.wide : c.wide - 1, start[i + 1] - start[i]) << c.n << " tile " << i;
  }
}

TEST(Binarise, MatchesTheTileRuleOnARenderedTextPage) {
  GreyPage page;
  // The PDF fills a light grey rectangle from y = 600 to 780 and goes back to black for the text.
  // The first two groups of lines start inside that band, the Courier line on white paper below
  // it.
  std::string content = "0.85 g 40 600 515 180 re f 0 g\n" +
                        PdfTextLines({"Binarisation of a scanned page turns grey into ink.",
                                      "The quick brown fox jumps over the lazy dog 0123456789.",
                                      "Tiles of about sixty-five pixels get their own split."},
                                     56, 760, 12) +
                        PdfTextLines({"Times text on a light grey band, 10 points.", "(parentheses) and punctuation;"},
                                     56, 740 - 100, 10, "F2") +
                        PdfTextLines({"Courier 9 point monospace line"}, 56, 300, 9, "F3");
  ASSERT_TRUE(RenderPdfPage(content, 150, &page)) << "pdftoppm could not render the test page";
  ASSERT_EQ(1240, page.width);
  std::vector<uint8_t> ours = Binarise(page), ref = RefBinarise(page);
  EXPECT_EQ(0u, Differences(ours, ref));
  size_t inked = 0;
  for (uint8_t v : ours) inked += v;
  EXPECT_GT(inked, 5000u) << "the text became ink";
  EXPECT_LT(inked, ours.size() / 10) << "the grey band did not";
}

TEST(Binarise, MatchesTheTileRuleOnShadedPagesOfManySizes) {
  // The sizes cover a single small tile, uneven tiles (131), the cap of 20 tiles (1301 and 1311),
  // and widths with and without padding bits.
  const int sizes[][2] = {{8, 8}, {130, 70}, {131, 131}, {200, 9}, {1301, 97}, {777, 1311}};
  unsigned seed = 1;
  for (const auto& s : sizes) {
    GreyPage p = ShadedPage(s[0], s[1], seed++);
    EXPECT_EQ(0u, Differences(Binarise(p), RefBinarise(p))) << s[0] << "x" << s[1];
  }
}

TEST(Binarise, ColourPixelsAreTheMeanOfTheirChannels) {
  GreyPage grey = ShadedPage(300, 120, 7);
  GreyPage colour;
  colour.width = grey.width;
  colour.height = grey.height;
  std::mt19937 rng(3);
  for (uint8_t v : grey.pixels) {
    // three channels whose integer mean is v
    int a = std::max(0, std::min(255, (int)v + (int)(rng() % 31) - 15));
    // b mirrors a around v, and c takes what is left of 3 * v, so the sum is exact: v = 100 with a
    // = 110 gives b = 90 and c = 100. Where clamping pushes c out of range, as v = 5 with a = 20
    // does (c = -5), all three become v.
    int b = std::max(0, std::min(255, (int)v - ((int)v - a)));
    int c = 3 * v - a - b;
    if (c < 0 || c > 255) a = b = c = v;
    colour.pixels.insert(colour.pixels.end(), {(uint8_t)a, (uint8_t)b, (uint8_t)c});
  }
  EXPECT_EQ(0u, Differences(Binarise(colour, OCR_COLOR_RGB), Binarise(grey)));
}

TEST(Binarise, TwoLevelAndFewLevelPagesUseOneThreshold) {
  GreyPage two = ShadedPage(200, 150, 11);
  for (uint8_t& v : two.pixels) v = v < 100 ? 0 : 255;
  std::vector<uint8_t> ink = Binarise(two);
  for (size_t i = 0; i < ink.size(); ++i) ASSERT_EQ(two.pixels[i] == 0, ink[i] == 1) << i;

  // 60 distinct levels: the global Otsu split everywhere.
  GreyPage few = ShadedPage(260, 200, 12);
  // v / 5 is at most 51, so the levels are multiples of 4 plus 10, up to 214: at most 52 of them,
  // below the limit of 80 for a common threshold.
  for (uint8_t& v : few.pixels) v = (uint8_t)((v / 5) * 4 + 10);
  std::vector<uint64_t> h(256, 0);
  int levels = 0;
  // A level is counted when its bin is still 0, that is, the first time it is met.
  for (uint8_t v : few.pixels) levels += h[v]++ == 0;
  ASSERT_LT(levels, 80);
  int g = RefGlobalOtsu(h);
  ink = Binarise(few);
  for (size_t i = 0; i < ink.size(); ++i) ASSERT_EQ(few.pixels[i] <= g, ink[i] == 1) << i;
}

TEST(Binarise, FlatTilesFollowTheGlobalThreshold) {
  struct Case {
    int value, global, threshold;
  } cases[] = {{40, 150, 255}, {200, 150, 0}, {80, 150, 255}, {100, 150, 0}, {100, 170, 255}};
  for (const Case& c : cases) {
    // The tile has one value throughout, so the value is also its mean: 100 is paper under a
    // global split of 150 (limit 86) but ink under 170 (limit 106).
    std::vector<uint8_t> tile(65 * 65, (uint8_t)c.value);
    uint16_t t = 0;
    EXPECT_EQ(1, histogram(65, 65, tile.data(), &t, (uint16_t)c.global));
    EXPECT_EQ(c.threshold, t) << c.value << " under " << c.global;
  }
}

// Tiles along the edge of a shaded box on a page whose ink and paper split at 133: white paper and
// the box's grey (two shades of paper) give no ink of the grey; with ink among them the split is
// Otsu's as before.
TEST(Binarise, TwoShadesOfPaperMakeNoInk) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> levels;  // grey level, pixels (each spread over +-6 levels)
    int least, most;                          // the tile threshold's range
  } cases[] = {
      {"white and grey", {{245, 2000}, {205, 2000}}, 0, 133},
      {"white and a little grey", {{245, 3500}, {205, 500}}, 0, 133},
      {"grey and ink", {{205, 3600}, {20, 400}}, 26, 198},
  };
  for (const Case& c : cases) {
    uint64_t h[256] = {0};
    for (const auto& l : c.levels)
      for (int k = -6; k <= 6; ++k) h[l.first + k] += (uint64_t)l.second / 13;
    const int t = TileThresholdFromHist(h, 133, nullptr);
    // For grey and ink the range 26 to 198 holds exactly the thresholds that part the darkest peak
    // (up to 26) from the grey (from 199).
    EXPECT_GE(t, c.least) << c.name;
    EXPECT_LE(t, c.most) << c.name;
    std::vector<uint8_t> tile;
    // Turns the histogram back into pixels, so that the reference judges the same counts.
    for (int i = 0; i < 256; ++i) tile.insert(tile.end(), h[i], (uint8_t)i);
    EXPECT_EQ(RefTileThreshold(tile, 133), t) << c.name;
  }
}

// A column of text beside a scanner's dark margin, a photograph or a shaded box, or on a coloured
// ground (the page's pixels changed only there): the column's ink is that of the plain page, and the
// ground gives none.
TEST(Binarise, WhatLiesBesideTheTextLeavesItsInkAsItWas) {
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back("Column text beside the page's other matter, line " + std::to_string(i));
  GreyPage plain;
  ASSERT_TRUE(RenderPdfPage(PdfTextLines(lines, 40, 780, 9), 300, &plain));
  const std::vector<uint8_t> ref = Binarise(plain);
  const int W = plain.width, H = plain.height;
  std::mt19937 rng(5);
  // Calls f on each pixel of a rectangle whose right and bottom edges are included.
  auto each = [&](GreyPage* p, int l, int t, int r, int b, auto f) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) f(&p->pixels[(size_t)y * W + x], x, y);
  };
  const struct {
    const char* name;
    std::function<void(GreyPage*)> change;
  } cases[] = {
      {"dark margin", [&](GreyPage* p) {
         each(p, W - 140, 0, W - 1, H - 1, [](uint8_t* v, int, int) { *v = 20; });
         each(p, 0, H - 90, W - 1, H - 1, [](uint8_t* v, int, int) { *v = 35; });
       }},
      {"photograph", [&](GreyPage* p) {
         // The wave and the noise stay between 20 and 220, so the cast to a byte cannot wrap.
         each(p, 1400, 500, 2300, 2200, [&](uint8_t* v, int x, int y) {
           *v = (uint8_t)(120 + 80 * sin(x / 37.0) * cos(y / 53.0) + (int)(rng() % 41) - 20);
         });
       }},
      {"shaded box", [&](GreyPage* p) {
         // White becomes 205 and black 20, so the box keeps its text at a lower contrast.
         each(p, 1400, 500, 2300, 2200, [](uint8_t* v, int, int) { *v = (uint8_t)(*v * 185 / 255 + 20); });
       }},
  };
  // The column's box, kept two tiles (about 124 pixels each) clear of what is beside it.
  const int x0 = 150, x1 = 1120, y0 = 230, y1 = 1900;
  auto compare = [&](const std::vector<uint8_t>& ink, size_t* inked) {
    size_t differing = 0;
    *inked = 0;
    // The plain page only lends its coordinates here; its pixels are left alone.
    each(&plain, x0, y0, x1, y1, [&](uint8_t*, int x, int y) {
      const size_t i = (size_t)y * W + x;
      *inked += ink[i];
      differing += ink[i] != ref[i];
    });
    return differing;
  };
  size_t refInk = 0;
  // Comparing the reference with itself must give 0; the call is made for its ink count, which
  // scales the tolerances below.
  ASSERT_EQ(0u, compare(ref, &refInk));
  ASSERT_GT(refInk, 20000u);
  for (const auto& c : cases) {
    GreyPage page = plain;
    c.change(&page);
    // The page's split between ink and paper moves with what is added, and with it the split of a
    // tile that holds only the faint edge of a glyph (a few pixels).
    size_t inked = 0;
    EXPECT_LE(compare(Binarise(page), &inked), refInk / 1000) << c.name;
    EXPECT_GT(inked, refInk * 99 / 100) << c.name;
  }
  // A light blue ground under the whole page, in colour.
  GreyPage colour;
  colour.width = W;
  colour.height = H;
  // White paper becomes (200, 225, 255), with an integer mean of 226, so the thresholds shift and
  // the tolerances are wider than for the grey pages.
  for (uint8_t v : plain.pixels)
    colour.pixels.insert(colour.pixels.end(), {(uint8_t)(v * 200 / 255), (uint8_t)(v * 225 / 255), v});
  const std::vector<uint8_t> ink = Binarise(colour, OCR_COLOR_RGB);
  size_t inked = 0;
  EXPECT_LT(compare(ink, &inked), refInk / 20) << "coloured ground";
  EXPECT_GT(inked, refInk * 9 / 10) << "coloured ground";
  size_t ground = 0;
  // This area lies below and to the right of the column's box, so ink in it would come from the
  // ground.
  for (int y = 2300; y < 3300; ++y)
    for (int x = 1300; x < 2300; ++x) ground += ink[(size_t)y * W + x];
  EXPECT_EQ(0u, ground) << "the coloured ground is no ink";
}

TEST(Binarise, WhiteOnBlackIsInverted) {
  GreyPage p;
  p.width = 160;
  p.height = 90;
  // The dark ground is first taken for ink and only the inversion makes the strokes ink. The 40
  // rows without strokes alone give 800 full bytes, against 160 empty ones, so both conditions for
  // it hold.
  p.pixels.assign((size_t)p.width * p.height, 8);
  for (int y = 20; y < 70; ++y)
    for (int x = 10; x < 150; ++x)
      if ((x / 4) % 3 == 0 || y % 10 < 2) p.pixels[(size_t)y * p.width + x] = 240;
  std::vector<uint8_t> ink = Binarise(p);
  for (size_t i = 0; i < ink.size(); ++i) ASSERT_EQ(p.pixels[i] == 240, ink[i] == 1) << i;
}

TEST(Binarise, OneBitRectanglesAreShiftedAndInverted) {
  const int w = 45, h = 12;
  size_t rb = (w + 7) / 8;
  std::vector<uint8_t> in(rb * h);
  std::mt19937 rng(5);
  for (uint8_t& b : in) b = (uint8_t)rng();
  struct Case {
    int left, right;
  } cases[] = {{3, 44}, {0, 44}, {8, 30}, {5, 12}, {1, 40}};
  for (const Case& c : cases) {
    // The rectangle includes its right and bottom edges: rows 2 to 11 are ten rows.
    tagRECT r = {c.left, 2, c.right, 11};
    uint8_t* out = nullptr;
    uint16_t ow = 0, oh = 0;
    ASSERT_EQ(0, FbsBtMp2BinFastBlock(nullptr, in.data(), w, h, OCR_COLOR_BINARY, r, OCR_BACKGROUND_KEEP, &out, &ow,
                                      &oh));
    ASSERT_EQ(c.right - c.left + 1, ow);
    ASSERT_EQ(10, oh);
    // The input is random beyond the rectangle too, so this catches neighbouring bits that were
    // copied into the padding.
    ExpectPaddingClear(out, ow, oh);
    std::vector<uint8_t> px = Unpack(out, ow, oh);
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x) {
        int sx = c.left + x, sy = 2 + y;
        // Reads the source bit straight from the packed input; the output must be its inverse
        // whether or not the left edge falls on a byte boundary.
        int inBit = (in[sy * rb + sx / 8] >> (7 - sx % 8)) & 1;
        ASSERT_EQ(inBit ^ 1, px[(size_t)y * ow + x]) << c.left << " " << x << "," << y;
      }
    free(out);
  }
}

TEST(Binarise, BadArgumentsAreRefused) {
  std::vector<uint8_t> img(100 * 100, 128);
  // Starts as a non-null value so that the check below proves a refusal sets the pointer to null;
  // it is put back after each case.
  uint8_t* out = (uint8_t*)1;
  uint16_t w, h;
  struct Case {
    int width, height;
    tagRECT rect;
    int result;
  } cases[] = {
      {100, 100, {0, 0, 4, 99}, -1005},   // 5 pixels wide
      {100, 100, {0, 0, 99, 4}, -1005},
      {7, 100, {0, 0, 6, 99}, -1001},
      {100, 7, {0, 0, 99, 6}, -1001},
      {100, 100, {-1, 0, 50, 50}, -1005},
      {100, 100, {0, 0, 100, 99}, -1005},
      {100, 100, {0, 90, 99, 100}, -1005},
      {100, 100, {0, 0, 5, 5}, 0},
  };
  for (const Case& c : cases) {
    int rc = FbsBtMp2BinFastBlock(nullptr, img.data(), c.width, c.height, OCR_COLOR_GRAY, c.rect, 2, &out, &w, &h);
    EXPECT_EQ(c.result, rc);
    if (rc == 0) free(out);
    else EXPECT_EQ(nullptr, out);
    out = (uint8_t*)1;
  }
  EXPECT_EQ(-1005, FbsBtMp2BinFast(nullptr, nullptr, 10, 10, OCR_COLOR_GRAY, &out));
}

// The callback asks to stop from poll number g_stopAt onwards; both counters are set before each
// run.
int g_polls = 0, g_stopAt = 0;
int CountingCancel() { return ++g_polls >= g_stopAt; }

TEST(Binarise, ACancelledRunReturnsNoPage) {
  GreyPage p = ShadedPage(400, 400, 9);
  tagocrhandle engine = {};
  engine.pfnCancel = CountingCancel;
  // Stops at each of the three polls of a run in turn. If the number of polls changes, this list
  // and the count checked below have to follow.
  for (int stopAt : {1, 2, 3}) {
    g_polls = 0;
    g_stopAt = stopAt;
    uint8_t* out = (uint8_t*)1;
    EXPECT_EQ(OCR_STATUS_CANCELLED, FbsBtMp2BinFast(&engine, p.pixels.data(), p.width, p.height, 1, &out));
    EXPECT_EQ(nullptr, out);
  }
  g_polls = 0;
  g_stopAt = 4;  // never reached: three polls per run
  uint8_t* out = nullptr;
  EXPECT_EQ(0, FbsBtMp2BinFast(&engine, p.pixels.data(), p.width, p.height, 1, &out));
  EXPECT_EQ(3, g_polls);
  free(out);
}

}  // namespace
