// The automatic crop straightens a page turned on a dark background, cuts it out and fills what
// is left of the background; it refuses pictures without a document and mismatched arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "ZtImgProc.h"
#include "page_drawing.h"

using namespace drawing;

namespace {

// The values are positional and must follow the field order of ZtImgProcAutoCropOptions. Tests
// that need other settings copy this and change fields by name. The 5 is the indent that the size
// checks subtract on both sides.
const ZtImgProcAutoCropOptions kDefaults = {1, 0, 40.0, 8, 5, 0, 1};

// Passes the image's own size and type, so these arguments agree with the picture, and asks for
// the top row first. The caller owns the result; it is empty if the call leaves no image, and the
// code can be had through `result`. The image must be valid, since reading its info is not
// checked.
ImagePtr Crop(ZtImage image, bool crop, bool deskew, bool fill, const ZtImgProcAutoCropOptions& options,
              ZtResult* result = nullptr) {
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  ZtImage out = nullptr;
  const ZtResult r =
      ZtImgProc_ImageAutoCrop(image, crop, deskew, fill, &options, info.width, info.height, info.type, 1, &out);
  if (result) *result = r;
  return ImagePtr(out);
}

// Dark means an average below 100 over the three channels: backing of 15,15,15 sums to 45, under
// the limit of 300, while paper of 240,240,240 sums to 720.
bool IsDark(Colour c) { return c.r + c.g + c.b < 3 * 100; }

// Turns both ways are covered, since a wrong sign in the straightening would double the angle
// instead of removing it.
TEST(AutoCrop, StraightensAndCutsOutAPageTurnedOnADarkBackground) {
  struct Case {
    double degrees;
    ZtUInt type;
  } cases[] = {{3.0, ZTBASE_IMGTYPE_RGB}, {-3.0, ZTBASE_IMGTYPE_RGB}, {3.0, ZTBASE_IMGTYPE_GRAY},
               {-2.0, ZTBASE_IMGTYPE_BGR}, {1.0, ZTBASE_IMGTYPE_RGB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " degrees, type " + std::to_string(c.type));
    ImagePtr scan = TurnedPageOnDark(1000, 1200, 800, 1000, c.degrees, c.type);
    // The drawn page is measured first, so that a fault in the drawing is not taken for one in the
    // crop.
    ASSERT_NEAR(c.degrees, BarAngle(scan.get(), 0), 0.1) << "the test page itself";
    ZtResult r = 0;
    ImagePtr out = Crop(scan.get(), true, true, false, kDefaults, &r);
    ASSERT_EQ(ZTBASE_ERR_OK, r);
    ASSERT_TRUE(out);
    ZtImageInfo info;
    ZtBase_GetImageInfo(out.get(), &info);
    EXPECT_EQ(c.type, info.type);
    EXPECT_EQ(ZTBASE_IMGORIGIN_TOP, info.origin);
    // The page, 800 × 1000, less the 5-pixel indent on each side.
    EXPECT_NEAR(790.0, info.width, 8.0);
    // 1000 less 5 on each side is 990; the 8 pixels of tolerance allow for an edge found slightly
    // off after the turn.
    EXPECT_NEAR(990.0, info.height, 8.0);
    EXPECT_NEAR(0.0, BarAngle(out.get(), 0), 0.2);
    // No dark background is left at the corners.
    const int w = static_cast<int>(info.width), h = static_cast<int>(info.height);
    // Filling was switched off in this call, so light corners have to come from the cut itself and
    // not from paint.
    for (int x : {1, w - 2})
      for (int y : {1, h - 2}) EXPECT_FALSE(IsDark(GetPixel(out.get(), x, y))) << "corner " << x << "," << y;
    ZtUInt xDpi = 0, yDpi = 0;
    ZtBase_GetImageDpi(out.get(), &xDpi, &yDpi);
    EXPECT_EQ(100u, xDpi);
  }
}

TEST(AutoCrop, CropAloneCutsTheUprightPageMinusTheIndent) {
  ImagePtr scan = NewPage(300, 400, ZTBASE_IMGTYPE_RGB, 100, Colour{15, 15, 15});
  FillRect(scan.get(), 40, 60, 200, 250, Colour{240, 240, 240});
  Speckle(scan.get(), 30, 3, Colour{255, 255, 255}, 7);  // bright dust on the backing is not document
  ZtImgProcAutoCropOptions options = kDefaults;
  // One scan serves every indent because each result is a new image. The expected sizes are 200 ×
  // 250, 190 × 240 and 176 × 226.
  for (ZtUInt indent : {0u, 5u, 12u}) {
    options.indent = indent;
    ImagePtr out = Crop(scan.get(), true, false, false, options);
    ASSERT_TRUE(out);
    ZtImageInfo info;
    ZtBase_GetImageInfo(out.get(), &info);
    // The size must match exactly here, as nothing is turned; a speck of dust taken for part of
    // the page would widen the cut.
    EXPECT_EQ(200u - 2 * indent, info.width) << "indent " << indent;
    EXPECT_EQ(250u - 2 * indent, info.height) << "indent " << indent;
  }
}

TEST(AutoCrop, FillPaintsTheBackgroundAroundThePage) {
  // A cream page turned on the dark backing, neither cropped nor straightened.
  ImagePtr scan = TurnedPageOnDark(500, 600, 400, 500, 4.0, ZTBASE_IMGTYPE_RGB);
  ASSERT_NEAR(4.0, BarAngle(scan.get(), 0), 0.1) << "the test page itself";
  struct Case {
    ZtUInt convex, autoColor;
    Colour expected;
  } cases[] = {{1, 0, {255, 255, 255}}, {0, 0, {255, 255, 255}}, {1, 1, {250, 250, 245}}};
  // With autoColor off the fill is expected to be white, whatever convex says; with it on, the
  // cream 250,250,245 is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE("convex " + std::to_string(c.convex) + " autoColor " + std::to_string(c.autoColor));
    ZtImgProcAutoCropOptions options = kDefaults;
    options.convex = c.convex;
    options.autoColor = c.autoColor;
    ImagePtr out = Crop(scan.get(), false, false, true, options);
    ASSERT_TRUE(out);
    ZtImageInfo info;
    ZtBase_GetImageInfo(out.get(), &info);
    EXPECT_EQ(500u, info.width);
    EXPECT_EQ(600u, info.height);
    const Colour corner = GetPixel(out.get(), 2, 2);
    EXPECT_NEAR(c.expected.r, corner.r, 3);
    // Blue is what separates the two fills: 255 and 245 are further apart than the tolerances of 3
    // reach, whereas the accepted ranges for red meet at 252.
    EXPECT_NEAR(c.expected.b, corner.b, 3);
    // The black bar on the page stays.
    EXPECT_NEAR(4.0, BarAngle(out.get(), 0), 0.2);
  }
}

TEST(AutoCrop, NoDocumentAndBadArguments) {
  ImagePtr dark = NewPage(100, 100, ZTBASE_IMGTYPE_GRAY, 100, Colour{10, 10, 10});
  ZtResult r = 0;
  // An evenly dark picture is a valid argument without a document in it, so the code differs from
  // the one for bad arguments.
  EXPECT_FALSE(Crop(dark.get(), true, true, true, kDefaults, &r));
  EXPECT_EQ(ZTIMGPROC_ERR_FAIL, r);

  ImagePtr page = NewPage(100, 100, ZTBASE_IMGTYPE_GRAY, 100, Colour{200, 200, 200});
  ZtImage out = nullptr;
  // Each refused call spoils one argument: the width, the type, the options, the row order, the
  // image and, further down, the threshold.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAutoCrop(page.get(), 1, 0, 0, &kDefaults, 99, 100, 2, 1, &out));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAutoCrop(page.get(), 1, 0, 0, &kDefaults, 100, 100, 4, 1, &out));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAutoCrop(page.get(), 1, 0, 0, nullptr, 100, 100, 2, 1, &out));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAutoCrop(page.get(), 1, 0, 0, &kDefaults, 100, 100, 2, 3, &out));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAutoCrop(nullptr, 1, 0, 0, &kDefaults, 100, 100, 2, 1, &out));
  ZtImgProcAutoCropOptions bad = kDefaults;
  bad.threshold = std::nan("");
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageAutoCrop(page.get(), 1, 0, 0, &bad, 100, 100, 2, 1, &out));
  // None of the refused calls may have set the output. An image left here would also be lost when
  // the next call overwrites the handle.
  EXPECT_EQ(nullptr, out);
  // A page without background is not cut; the result comes bottom row first when asked.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageAutoCrop(page.get(), 1, 0, 0, &kDefaults, 100, 100, 2, 2, &out));
  ASSERT_NE(nullptr, out);
  ZtImageInfo info;
  ZtBase_GetImageInfo(out, &info);
  // The width stays 100 and not 90: the indent of 5 is not taken off when there was no background
  // to cut.
  EXPECT_EQ(100u, info.width);
  EXPECT_EQ(ZTBASE_IMGORIGIN_BOTTOM, info.origin);
  // This handle is not held by an ImagePtr, so it is released by hand; the EXPECT checks before it
  // do not leave the test early.
  ZtBase_DestroyImage(out);
}

}  // namespace
