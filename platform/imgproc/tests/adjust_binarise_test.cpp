// Colour adjustment (neutral values change nothing; each value moves pixels the documented way)
// and binarisation into black text on white.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZtImgProc.h"
#include "page_drawing.h"

using namespace drawing;

namespace {

// Every byte of the image's pixel rows, for exact comparison.
std::vector<ZtByte> Bytes(ZtImage image) {
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(image, &data);
  // Rows are taken at their full widthStep, so bytes after the last pixel of a row are copied too
  // and an in-place change there would also fail the comparison.
  return std::vector<ZtByte>(data, data + static_cast<std::size_t>(info.widthStep) * info.height);
}

// The bytes depend only on the seed, so a failing page can be made again exactly. The fill covers
// whole rows, including what follows the last pixel, and the width of 61 makes a 1-bit row end
// inside a byte (7 × 8 + 5).
ImagePtr NoisePage(ZtUInt type, ZtUInt origin, std::uint32_t seed) {
  ImagePtr page = NewPage(61, 37, type, 200, Colour{0, 0, 0}, origin);
  ZtImageInfo info;
  ZtBase_GetImageInfo(page.get(), &info);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(page.get(), &data);
  std::uint32_t s = seed;
  for (std::size_t i = 0; i < static_cast<std::size_t>(info.widthStep) * info.height; ++i) {
    s = s * 1664525u + 1013904223u;
    // The top byte is used because the low bits of this kind of generator are poor: with an odd
    // multiplier and an odd increment the lowest bit merely alternates. The 32-bit overflow in the
    // step above is the intended modulus.
    data[i] = static_cast<ZtByte>(s >> 24);
  }
  return page;
}

// The neutral arguments are brightness 0, contrast 0 and gamma 1. Both ways of calling are tried,
// with source and destination the same image and with a separate destination, for six types and
// both row orders.
TEST(AdjustColors, NeutralValuesLeaveEveryPixelUnchanged) {
  for (ZtUInt type = 1; type <= 6; ++type)
    for (ZtUInt origin : {ZTBASE_IMGORIGIN_TOP, ZTBASE_IMGORIGIN_BOTTOM}) {
      SCOPED_TRACE("type " + std::to_string(type) + " origin " + std::to_string(origin));
      ImagePtr page = NoisePage(type, origin, type * 10 + origin);
      // The copy has to be taken before the first call, which writes into the page itself.
      const std::vector<ZtByte> before = Bytes(page.get());
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageAdjustColors(page.get(), page.get(), 0, 0, 1.0f));
      EXPECT_EQ(before, Bytes(page.get())) << "in place";

      ZtImage dst = nullptr;
      ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_CreateImage(61, 37, type, origin, &dst));
      // From here the handle is released on every way out, including an ASSERT that leaves the
      // test early.
      ImagePtr owned(dst);
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageAdjustColors(page.get(), dst, 0, 0, 1.0f));
      EXPECT_EQ(before, Bytes(page.get())) << "the source stays as it was";
      // Source and destination are compared by pixel and not by byte, because the noise after each
      // row's last pixel is no part of the picture and need not reach the destination. ASSERT
      // stops at the first difference instead of reporting up to 2257 of them.
      for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 61; ++x) {
          ZtImagePixel a, b;
          ZtBase_GetImagePixel(page.get(), x, y, &a);
          ZtBase_GetImagePixel(dst, x, y, &b);
          ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.alpha == b.alpha) << x << "," << y;
        }
    }
}

// The expected levels can be worked out by hand. Brightness is added and clamped: 30 - 50 gives 0.
// Contrast 64 scales the distance from 128 by 1.5: 64 becomes 128 - 96 = 32, and 192 becomes 224.
// Contrast -127 leaves 1/128 of that distance, so 0 becomes 127. Gamma is the exponent 1/gamma on
// the level divided by 255: with 2.0, 64 becomes about 128, while 0 and 255 stay fixed.
TEST(AdjustColors, EachValueMovesGreyLevelsAsDocumented) {
  struct Case {
    int brightness, contrast;
    float gamma;
    ZtByte in, out;
  } cases[] = {
      {50, 0, 1.0f, 100, 150},   {-50, 0, 1.0f, 30, 0},     {200, 0, 1.0f, 100, 255},  // added, clamped
      {0, 64, 1.0f, 64, 32},     {0, 64, 1.0f, 192, 224},   {0, 64, 1.0f, 128, 128},   // stretched about 128
      {0, -127, 1.0f, 0, 127},   {0, 0, 2.0f, 64, 128},     {0, 0, 0.5f, 128, 64},     // gamma
      {0, 0, 2.0f, 0, 0},        {0, 0, 2.0f, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("b " + std::to_string(c.brightness) + " c " + std::to_string(c.contrast) + " g " +
                 std::to_string(c.gamma) + " in " + std::to_string(c.in));
    ImagePtr page = NewPage(4, 4, ZTBASE_IMGTYPE_RGBA, 100, Colour{c.in, c.in, c.in});
    ZtByte* data = nullptr;
    ZtBase_GetImageData(page.get(), &data);
    // 77 is neither an input nor an expected level in the table, so a colour value written over
    // alpha would be noticed.
    data[3] = 77;  // alpha of the first pixel
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageAdjustColors(page.get(), page.get(), c.brightness, c.contrast, c.gamma));
    // One level of tolerance leaves the rounding free: gamma 2.0 takes 64 to about 127.7.
    EXPECT_NEAR(c.out, data[0], 1);
    EXPECT_NEAR(c.out, data[2], 1);
    EXPECT_EQ(77, data[3]) << "alpha stays";
  }
  // 1-bit pages follow what black and white become.
  ImagePtr binary = NewPage(16, 2, ZTBASE_IMGTYPE_BINARY, 100, Colour{255, 255, 255});
  // White drops to 55 and black stays at 0; both are dark, so the 1-bit page has to turn black
  // throughout.
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageAdjustColors(binary.get(), binary.get(), -200, 0, 1.0f));
  EXPECT_EQ(0, GetPixel(binary.get(), 5, 1).r);

  ImagePtr other = NewPage(5, 4, ZTBASE_IMGTYPE_RGBA, 100, Colour{0, 0, 0});
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAdjustColors(binary.get(), other.get(), 0, 0, 1.0f));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAdjustColors(other.get(), other.get(), 0, 0, 0.0f));
  // NaN needs its own case because it compares false with everything, so a plain test for gamma <=
  // 0 would let it through.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAdjustColors(other.get(), other.get(), 0, 0, std::nanf("")));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAdjustColors(nullptr, other.get(), 0, 0, 1.0f));
}

TEST(Binarization, TextBecomesBlackOnWhiteAcrossShadingInItsOwnType) {
  for (ZtUInt type : {ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGTYPE_BGRA}) {
    SCOPED_TRACE("type " + std::to_string(type));
    // Paper shading from 235 to 135 and faint text on it, a large dark photo block, and dark text.
    ImagePtr page = NewPage(400, 300, type, 150, Colour{235, 235, 235});
    // The shading goes on before the texts and the block, so these keep their exact levels; the
    // faint text at 110 stays darker than the darkest paper at 135.
    Gradient(page.get(), 100);
    DrawText(page.get(), 20, 40, 3, "FAINT TEXT ON SHADE", Colour{110, 110, 110});
    DrawText(page.get(), 20, 100, 3, "DARK TEXT 123", Colour{20, 20, 20});
    // The point checked at the end, 310,230, lies at least 50 pixels inside this block. A
    // threshold drawn only from close neighbours would find nothing but even grey there and could
    // turn it white.
    FillRect(page.get(), 250, 180, 120, 100, Colour{40, 40, 40});
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageBinarization(page.get(), page.get(), 4, 120, 51, 41));
    ZtImageInfo info;
    ZtBase_GetImageInfo(page.get(), &info);
    EXPECT_EQ(type, info.type);
    EXPECT_EQ(400u, info.width);
    // Wrong pixels are counted and checked once, so a failure gives one number and not up to
    // 120000 messages.
    int notBlackOrWhite = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const Colour c = GetPixel(page.get(), x, y);
        if (!((c.r == 0 && c.g == 0 && c.b == 0) || (c.r == 255 && c.g == 255 && c.b == 255))) ++notBlackOrWhite;
      }
    EXPECT_EQ(0, notBlackOrWhite);
    // Strokes of both texts are black; the paper between and around them is white, also where it is shaded.
    EXPECT_EQ(0, GetPixel(page.get(), 20 + 1, 40 + 1).r) << "'F' of the faint text";
    EXPECT_EQ(0, GetPixel(page.get(), 20 + 1, 100 + 1).r) << "'D' of the dark text";
    EXPECT_EQ(255, GetPixel(page.get(), 300, 20).r) << "shaded paper";
    EXPECT_EQ(255, GetPixel(page.get(), 10, 250).r) << "bright paper";
    // The inside of the dark block stays black.
    EXPECT_EQ(0, GetPixel(page.get(), 310, 230).r);
  }
  ImagePtr a = NewPage(10, 10, ZTBASE_IMGTYPE_GRAY, 100, Colour{0, 0, 0});
  ImagePtr b = NewPage(11, 10, ZTBASE_IMGTYPE_GRAY, 100, Colour{0, 0, 0});
  // Only the third argument differs from the accepted call on the same image below, so the refusal
  // is due to the 3 in place of 4.
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgProc_ImageBinarization(a.get(), a.get(), 3, 120, 51, 41));
  // The images differ by a single column, which is enough for the pair to be refused.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageBinarization(a.get(), b.get(), 4, 120, 51, 41));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageBinarization(a.get(), a.get(), 4, 120, 51, 41)) << "smaller than the window";
}

}  // namespace
