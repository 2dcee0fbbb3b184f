// Tests of the turns, mirror, flip, gray and invert operations on image regions of every type and origin.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image_test_util.h"

using namespace imagetest;

namespace {

using OpFn = ZtResult (*)(ZtImage, ZtImage);

// Coordinates count from the region's top left pixel, not the image's. They are unsigned, so each
// mapping subtracts only what cannot pass zero, as in w - 1 - x with x below w.
struct Point {
  ZtUInt x, y;
};

// One row for each operation: the function under test beside an independent model of it. The test
// builds its expected picture from `where` alone and never from the library's own result.
struct GeometryOp {
  const char* name;
  OpFn fn;
  bool turns;  // result region is H wide and W high; never in place
  Point (*where)(ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h);  // where source pixel (x, y) lands
};

// For a 3 x 2 region, source pixel (0, 0) lands at (2, 0) by Mirror, (0, 1) by Flip and (2, 1) by
// Rotate180. In the 2 x 3 result of the turns it lands at (0, 2) by RotateLeft, (1, 0) by
// RotateRight, (1, 2) by RotateLeftMirror and (0, 0) by RotateRightMirror, which is a plain
// transposition.
const GeometryOp kGeometryOps[] = {
    {"Mirror", ZtBase_ImageMirror, false, [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{w - 1 - x, y}; }},
    {"Flip", ZtBase_ImageFlip, false, [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{x, h - 1 - y}; }},
    {"Rotate180", ZtBase_ImageRotate180, false,
     [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{w - 1 - x, h - 1 - y}; }},
    {"RotateLeft", ZtBase_ImageRotateLeft, true,
     [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{y, w - 1 - x}; }},
    {"RotateRight", ZtBase_ImageRotateRight, true,
     [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{h - 1 - y, x}; }},
    {"RotateLeftMirror", ZtBase_ImageRotateLeftMirror, true,
     [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{h - 1 - y, w - 1 - x}; }},
    {"RotateRightMirror", ZtBase_ImageRotateRightMirror, true,
     [](ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h) { return Point{y, x}; }},
};

// Distinct writes into a second image. NullDst passes no destination and SameDst passes the source
// twice; both must change the source in place.
enum class Target { Distinct, NullDst, SameDst };

// Compares a whole image against expected pixels, reporting the first few differences.
void ExpectPixels(ZtImage image, const std::vector<ZtImagePixel>& want) {
  // `want` holds the whole image row by row from y = 0, width entries to a row, so its size must
  // be width times height.
  const ZtImageInfo info = InfoOf(image);
  int wrong = 0;
  for (ZtUInt y = 0; y < info.height; ++y)
    for (ZtUInt x = 0; x < info.width; ++x) {
      const ZtImagePixel got = PixelAt(image, x, y);
      // The count goes up only on a mismatch, because && stops at an equal pixel. Counting
      // continues past the third difference, though only three are printed.
      if (got != want[y * info.width + x] && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " got " << got << " want " << want[y * info.width + x];
    }
  // This reports the total, which tells a single stray pixel from a picture that is wrong
  // throughout.
  EXPECT_EQ(wrong, 0);
}

// Source images and their regions: 33 is one whole strip of a quarter turn and one column more,
// 64 two whole strips, 19 rows two passes of 8 rows and 3 single rows; regions start inside a
// byte of a binary row.
struct Shape {
  ZtUInt width, height;
  // Left and top are inside the region, right and bottom are one past it: {3, 1, 36, 8} is 33 wide
  // and 7 high.
  ZtImageRoi roi;
};
// The regions measure 33 x 7, 34 x 19, 64 x 3, 1 x 5 and 5 x 1. The last two are narrower than one
// strip and lower than one pass of 8 rows.
const Shape kShapes[] = {
    {37, 9, {3, 1, 36, 8}},
    {40, 21, {5, 1, 39, 20}},
    {66, 3, {1, 0, 65, 3}},
    {3, 6, {1, 1, 2, 6}},
    {9, 2, {2, 1, 7, 2}},
};

// The expected picture is the destination's old content with only the mapped region pixels
// replaced, so a write outside the region shows up as well as a misplaced pixel.
TEST(ImageOps, GeometryMovesEveryRegionPixelAndNothingElse) {
  // Each fill takes the next seed, so a source and its destination are not filled from the same
  // one.
  std::uint32_t seed = 100;
  for (const GeometryOp& op : kGeometryOps)
    for (const Shape& shape : kShapes)
      for (ZtUInt type = 1; type <= 6; ++type)
        for (ZtUInt srcOrigin : {1u, 2u})
          for (ZtUInt dstOrigin : {1u, 2u})
            for (Target target : {Target::Distinct, Target::NullDst, Target::SameDst}) {
              // In place there is one image, so it has one origin and its region keeps its shape.
              // That leaves eight runs for each shape and type of an operation that keeps the
              // shape, and four for a turn.
              if (target != Target::Distinct && (op.turns || dstOrigin != srcOrigin)) continue;
              SCOPED_TRACE(testing::Message()
                           << op.name << " " << TypeName(type) << " " << shape.width << "x" << shape.height
                           << " origins " << srcOrigin << "->" << dstOrigin << " target " << int(target));
              const ZtUInt w = shape.roi.right - shape.roi.left;
              const ZtUInt h = shape.roi.bottom - shape.roi.top;
              ImagePtr src = MakeImage(shape.width, shape.height, type, srcOrigin);
              ASSERT_TRUE(src);
              FillRandom(src.get(), seed++);
              ASSERT_EQ(ZtBase_SetImageROI(src.get(), &shape.roi), ZTBASE_ERR_OK);

              // `distinct` owns the second image and stays empty for the in-place targets; `dst`
              // only borrows, from it or from `src`.
              ImagePtr distinct;
              ZtImage dst = src.get();
              if (target == Target::Distinct) {
                // A quarter turn swaps the sides: a 33 x 7 region needs a 7 x 33 destination.
                const ZtUInt dw = op.turns ? h : w;
                const ZtUInt dh = op.turns ? w : h;
                // The destination region gets a margin of three columns on the left, one on the
                // right, and one row above and below. These pixels must survive the call.
                distinct = MakeImage(dw + 4, dh + 2, type, dstOrigin);
                ASSERT_TRUE(distinct);
                FillRandom(distinct.get(), seed++);
                SetRoi(distinct.get(), 3, 1, 3 + dw, 1 + dh);
                dst = distinct.get();
              }
              // Both copies are taken before the call. In place they start out equal, but they
              // stay separate, so filling `want` does not disturb the source pixels still to be
              // read.
              const std::vector<ZtImagePixel> srcBefore = AllPixels(src.get());
              std::vector<ZtImagePixel> want = AllPixels(dst);
              const ZtImageInfo dstInfo = InfoOf(dst);
              const ZtImageRoi dstRoi = RoiOf(dst);
              for (ZtUInt y = 0; y < h; ++y)
                for (ZtUInt x = 0; x < w; ++x) {
                  const Point p = op.where(x, y, w, h);
                  // Both indexes go from region to image coordinates. With the 37 x 9 shape
                  // mirrored into a distinct image 37 wide, region pixel (0, 0) is read at 1 * 37
                  // + 3 = 40 and expected at x = 32, index 1 * 37 + 3 + 32 = 72.
                  want[(dstRoi.top + p.y) * dstInfo.width + dstRoi.left + p.x] =
                      srcBefore[(shape.roi.top + y) * shape.width + shape.roi.left + x];
                }

              // For NullDst the call gets null while `dst` still points to the source, so the
              // comparison below looks at the image that must have changed.
              ASSERT_EQ(op.fn(src.get(), target == Target::NullDst ? nullptr : dst), ZTBASE_ERR_OK);
              ExpectPixels(dst, want);
              // In place the source is the destination and has just been compared, so only a
              // distinct source must be unchanged.
              if (target == Target::Distinct) ExpectPixels(src.get(), srcBefore);
            }
}

// Wrong sizes and types are expected to give a mismatch, while a null or in-place destination of a
// turn is an invalid argument. The first row is a valid call that shows the setup itself is
// accepted.
TEST(ImageOps, GeometryRefusesWrongDestinations) {
  struct Case {
    const char* what;
    OpFn fn;
    // The sizes are those of the destination region. The type is unused where the width is 0 or
    // 1000.
    ZtUInt dstType, dstWidth, dstHeight;  // 0 width: dst null; 1000: dst = src
    ZtResult expected;
  } const cases[] = {
      {"left into 2 x 3", ZtBase_ImageRotateLeft, ZTBASE_IMGTYPE_RGB, 2, 3, ZTBASE_ERR_OK},
      {"left into 3 x 2", ZtBase_ImageRotateLeft, ZTBASE_IMGTYPE_RGB, 3, 2, ZTBASE_ERR_MISMATCH},
      {"left into 2 x 2", ZtBase_ImageRotateLeft, ZTBASE_IMGTYPE_RGB, 2, 2, ZTBASE_ERR_MISMATCH},
      {"left into another type", ZtBase_ImageRotateLeft, ZTBASE_IMGTYPE_BGR, 2, 3, ZTBASE_ERR_MISMATCH},
      {"left null", ZtBase_ImageRotateLeft, 0, 0, 0, ZTBASE_ERR_INVALIDARG},
      {"left in place", ZtBase_ImageRotateLeft, 0, 1000, 0, ZTBASE_ERR_INVALIDARG},
      {"right in place", ZtBase_ImageRotateRight, 0, 1000, 0, ZTBASE_ERR_INVALIDARG},
      {"right null", ZtBase_ImageRotateRight, 0, 0, 0, ZTBASE_ERR_INVALIDARG},
      {"left mirror null", ZtBase_ImageRotateLeftMirror, 0, 0, 0, ZTBASE_ERR_INVALIDARG},
      {"right mirror in place", ZtBase_ImageRotateRightMirror, 0, 1000, 0, ZTBASE_ERR_INVALIDARG},
      {"right mirror into 3 x 2", ZtBase_ImageRotateRightMirror, ZTBASE_IMGTYPE_RGB, 3, 2, ZTBASE_ERR_MISMATCH},
      {"mirror into 2 x 3", ZtBase_ImageMirror, ZTBASE_IMGTYPE_RGB, 2, 3, ZTBASE_ERR_MISMATCH},
      {"mirror into another type", ZtBase_ImageMirror, ZTBASE_IMGTYPE_RGBA, 3, 2, ZTBASE_ERR_MISMATCH},
      {"flip into 3 x 3", ZtBase_ImageFlip, ZTBASE_IMGTYPE_RGB, 3, 3, ZTBASE_ERR_MISMATCH},
      {"180 into gray", ZtBase_ImageRotate180, ZTBASE_IMGTYPE_GRAY, 3, 2, ZTBASE_ERR_MISMATCH},
      {"gray into 4 x 2", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_RGB, 4, 2, ZTBASE_ERR_MISMATCH},
      {"gray into gray", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_GRAY, 3, 2, ZTBASE_ERR_MISMATCH},
      {"reverse into 3 x 1", ZtBase_ReverseImage, ZTBASE_IMGTYPE_RGB, 3, 1, ZTBASE_ERR_MISMATCH},
      {"reverse into binary", ZtBase_ReverseImage, ZTBASE_IMGTYPE_BINARY, 3, 2, ZTBASE_ERR_MISMATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A 3 x 2 region of an RGB image.
    ImagePtr src = MakeImage(5, 4, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP);
    ASSERT_TRUE(src);
    FillRandom(src.get(), 9);
    SetRoi(src.get(), 1, 1, 4, 3);
    const std::vector<ZtImagePixel> srcBefore = AllPixels(src.get());
    ImagePtr dst;
    ZtImage target = nullptr;
    // This has to come before the test for a nonzero width, or the marker 1000 would be taken for
    // a real size.
    if (c.dstWidth == 1000) {
      target = src.get();
    } else if (c.dstWidth) {
      // The image is one column wider than its region, so the operation has to judge the region's
      // size: \"left into 2 x 3\" succeeds although the image is 3 x 3.
      dst = MakeImage(c.dstWidth + 1, c.dstHeight, c.dstType, ZTBASE_IMGORIGIN_BOTTOM);
      ASSERT_TRUE(dst);
      FillRandom(dst.get(), 10);
      SetRoi(dst.get(), 1, 0, c.dstWidth + 1, c.dstHeight);
      target = dst.get();
    }
    // There is nothing to save for a null destination, and for an in-place one `srcBefore` already
    // holds the pixels.
    const std::vector<ZtImagePixel> dstBefore = dst ? AllPixels(dst.get()) : std::vector<ZtImagePixel>();
    EXPECT_EQ(c.fn(src.get(), target), c.expected);
    // This holds for every row: a refused call changes nothing, even in place, and the accepted
    // one writes into another image.
    EXPECT_EQ(AllPixels(src.get()), srcBefore);
    if (dst && c.expected != ZTBASE_ERR_OK) {
      EXPECT_EQ(AllPixels(dst.get()), dstBefore);
    }
  }
}

bool HasAlpha(ZtUInt type) { return type == ZTBASE_IMGTYPE_BGRA || type == ZTBASE_IMGTYPE_RGBA; }

// Tones leave each pixel where it is, so the model maps a value instead of a position. It also
// receives the old destination pixel, for channels that the operation leaves alone.
struct ToneOp {
  const char* name;
  OpFn fn;
  // Result of source pixel p; `dstBefore` is what the destination held there.
  ZtImagePixel (*result)(ZtUInt type, ZtImagePixel p, ZtImagePixel dstBefore);
};

const ToneOp kToneOps[] = {
    {"Reverse", ZtBase_ReverseImage,
     [](ZtUInt type, ZtImagePixel p, ZtImagePixel) {
       // Alpha is inverted like the colours, so an opaque 255 becomes 0. Types without alpha are
       // expected to read back as 0.
       return ZtImagePixel{ZtByte(255 - p.r), ZtByte(255 - p.g), ZtByte(255 - p.b),
                           HasAlpha(type) ? ZtByte(255 - p.alpha) : ZtByte(0)};
     }},
    {"Grayscale", ZtBase_ImageGrayscale,
     [](ZtUInt type, ZtImagePixel p, ZtImagePixel dstBefore) {
       // This relies on the type numbers: binary and gray must not exceed the gray constant, and
       // the colour types must lie above it.
       if (type <= ZTBASE_IMGTYPE_GRAY) return p;
       // The weights add up to 256, so white stays 255. The shift drops the fraction: pure red
       // gives 76 * 255 = 19380, and 19380 >> 8 is 75.
       const ZtByte g = ZtByte((76u * p.r + 150u * p.g + 30u * p.b) >> 8);
       return ZtImagePixel{g, g, g, dstBefore.alpha};  // the alpha byte is never written
     }},
};

TEST(ImageOps, ToneChangesEveryRegionPixelAndNothingElse) {
  std::uint32_t seed = 500;
  // The region is 11 wide and 4 high; the loops below use these numbers directly, as they do the
  // source width 17.
  const ZtImageRoi roi = {3, 1, 14, 5};
  for (const ToneOp& op : kToneOps)
    for (ZtUInt type = 1; type <= 6; ++type)
      for (ZtUInt srcOrigin : {1u, 2u})
        for (ZtUInt dstOrigin : {1u, 2u})
          for (Target target : {Target::Distinct, Target::NullDst, Target::SameDst}) {
            if (target != Target::Distinct && dstOrigin != srcOrigin) continue;
            SCOPED_TRACE(testing::Message() << op.name << " " << TypeName(type) << " origins " << srcOrigin << "->"
                                            << dstOrigin << " target " << int(target));
            ImagePtr src = MakeImage(17, 6, type, srcOrigin);
            ASSERT_TRUE(src);
            FillRandom(src.get(), seed++);
            ASSERT_EQ(ZtBase_SetImageROI(src.get(), &roi), ZTBASE_ERR_OK);
            ImagePtr distinct;
            ZtImage dst = src.get();
            if (target == Target::Distinct) {
              // The destination region touches the right and bottom edges, so only the first
              // column and first row are left as a margin.
              distinct = MakeImage(12, 5, type, dstOrigin);
              ASSERT_TRUE(distinct);
              FillRandom(distinct.get(), seed++);
              SetRoi(distinct.get(), 1, 1, 12, 5);
              dst = distinct.get();
            }
            const std::vector<ZtImagePixel> srcBefore = AllPixels(src.get());
            std::vector<ZtImagePixel> want = AllPixels(dst);
            const ZtImageInfo dstInfo = InfoOf(dst);
            const ZtImageRoi dstRoi = RoiOf(dst);
            for (ZtUInt y = 0; y < 4; ++y)
              for (ZtUInt x = 0; x < 11; ++x) {
                // `out` still holds the old destination pixel when it is passed to `result`, and
                // is overwritten afterwards. That is how Grayscale finds the alpha to keep; in
                // place it is the source's own.
                ZtImagePixel& out = want[(dstRoi.top + y) * dstInfo.width + dstRoi.left + x];
                out = op.result(type, srcBefore[(roi.top + y) * 17 + roi.left + x], out);
              }
            ASSERT_EQ(op.fn(src.get(), target == Target::NullDst ? nullptr : dst), ZTBASE_ERR_OK);
            ExpectPixels(dst, want);
            if (target == Target::Distinct) ExpectPixels(src.get(), srcBefore);
          }
}

// The expected values are written out, so an error shared by the library and the formulas in
// kToneOps would still show. Green gives 150 * 255 >> 8 = 149 and blue 30 * 255 >> 8 = 29.
TEST(ImageOps, TonesOfSinglePixels) {
  struct Case {
    const char* what;
    OpFn fn;
    ZtUInt type;
    ZtImagePixel in, out;
  } const cases[] = {
      {"reverse RGBA", ZtBase_ReverseImage, ZTBASE_IMGTYPE_RGBA, {10, 20, 30, 255}, {245, 235, 225, 0}},
      {"reverse BGR", ZtBase_ReverseImage, ZTBASE_IMGTYPE_BGR, {10, 20, 30, 0}, {245, 235, 225, 0}},
      {"reverse gray", ZtBase_ReverseImage, ZTBASE_IMGTYPE_GRAY, {0, 0, 0, 0}, {255, 255, 255, 0}},
      {"reverse binary", ZtBase_ReverseImage, ZTBASE_IMGTYPE_BINARY, {255, 255, 255, 0}, {0, 0, 0, 0}},
      {"gray of RGBA red keeps alpha", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_RGBA, {255, 0, 0, 128}, {75, 75, 75, 128}},
      {"gray of BGRA red keeps alpha", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_BGRA, {255, 0, 0, 7}, {75, 75, 75, 7}},
      {"gray of BGR green", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_BGR, {0, 255, 0, 0}, {149, 149, 149, 0}},
      {"gray of RGB blue", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_RGB, {0, 0, 255, 0}, {29, 29, 29, 0}},
      {"gray image unchanged", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_GRAY, {77, 77, 77, 0}, {77, 77, 77, 0}},
      {"binary unchanged", ZtBase_ImageGrayscale, ZTBASE_IMGTYPE_BINARY, {255, 255, 255, 0}, {255, 255, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePtr image = MakeImage(1, 1, c.type, ZTBASE_IMGORIGIN_BOTTOM);
    ASSERT_TRUE(image);
    PutPixel(image.get(), 0, 0, c.in);
    ASSERT_EQ(c.fn(image.get(), nullptr), ZTBASE_ERR_OK);
    EXPECT_EQ(PixelAt(image.get(), 0, 0), c.out);
  }
}

// With one column, w - 1 - x is 0 for the only x, and likewise for one row, so each pixel maps
// onto itself.
TEST(ImageOps, DegenerateRegionsAreUnchanged) {
  struct Case {
    const char* what;
    OpFn fn;
    ZtImageRoi roi;
  } const cases[] = {
      {"mirror of one column", ZtBase_ImageMirror, {2, 0, 3, 5}},
      {"flip of one row", ZtBase_ImageFlip, {0, 2, 9, 3}},
      {"180 of one pixel", ZtBase_ImageRotate180, {4, 4, 5, 5}},
  };
  for (const Case& c : cases)
    for (ZtUInt type = 1; type <= 6; ++type) {
      SCOPED_TRACE(testing::Message() << c.what << " " << TypeName(type));
      ImagePtr image = MakeImage(9, 5, type, ZTBASE_IMGORIGIN_TOP);
      ASSERT_TRUE(image);
      FillRandom(image.get(), type);
      ASSERT_EQ(ZtBase_SetImageROI(image.get(), &c.roi), ZTBASE_ERR_OK);
      const std::vector<ZtImagePixel> before = AllPixels(image.get());
      ASSERT_EQ(c.fn(image.get(), nullptr), ZTBASE_ERR_OK);
      EXPECT_EQ(AllPixels(image.get()), before);
    }
}

// RotateLeft takes (x, y) to (y, 69 - x), and RotateRight on the 70 high result takes that to (69
// - (69 - x), y), which is (x, y) again.
TEST(ImageOps, TurnsUndoEachOther) {
  for (ZtUInt type = 1; type <= 6; ++type) {
    SCOPED_TRACE(TypeName(type));
    ImagePtr src = MakeImage(70, 45, type, ZTBASE_IMGORIGIN_BOTTOM);
    // The sides are swapped and the origin is the opposite one, so each turn also converts between
    // the two row orders.
    ImagePtr turned = MakeImage(45, 70, type, ZTBASE_IMGORIGIN_TOP);
    ImagePtr back = MakeImage(70, 45, type, ZTBASE_IMGORIGIN_BOTTOM);
    ASSERT_TRUE(src && turned && back);
    FillRandom(src.get(), 40 + type);
    const std::vector<ZtImagePixel> original = AllPixels(src.get());
    ASSERT_EQ(ZtBase_ImageRotateLeft(src.get(), turned.get()), ZTBASE_ERR_OK);
    ASSERT_EQ(ZtBase_ImageRotateRight(turned.get(), back.get()), ZTBASE_ERR_OK);
    EXPECT_EQ(AllPixels(back.get()), original);
    // A transposition is its own inverse, so the same operation is applied twice.
    ASSERT_EQ(ZtBase_ImageRotateRightMirror(src.get(), turned.get()), ZTBASE_ERR_OK);
    ASSERT_EQ(ZtBase_ImageRotateRightMirror(turned.get(), back.get()), ZTBASE_ERR_OK);
    EXPECT_EQ(AllPixels(back.get()), original);
  }
}

// Agreement with netpbm's pamflip, run as a subprocess on the same pictures.

struct Netpbm {
  ZtUInt width = 0, height = 0;
  std::vector<ZtImagePixel> pixels;  // as ZtBase_GetImagePixel reads them, alpha 0
};

// Writes the region of `image` as binary PBM (P4, 1 is black), PGM (P5) or PPM (P6).
bool WriteNetpbm(ZtImage image, const std::string& path) {
  const ZtImageInfo info = InfoOf(image);
  const ZtImageRoi roi = RoiOf(image);
  const ZtUInt w = roi.right - roi.left, h = roi.bottom - roi.top;
  std::ostringstream out;
  // Any type other than binary and gray is written as RGB triples, which drops alpha.
  const char* magic = info.type == ZTBASE_IMGTYPE_BINARY ? "P4" : info.type == ZTBASE_IMGTYPE_GRAY ? "P5" : "P6";
  out << magic << "\n" << w << " " << h << "\n";
  if (info.type != ZTBASE_IMGTYPE_BINARY) out << "255\n";
  for (ZtUInt y = 0; y < h; ++y) {
    // Rows of a PBM start on a new byte, with zero bits as padding: 33 pixels take (33 + 7) / 8 =
    // 5 bytes.
    std::vector<ZtByte> bits((w + 7) / 8, 0);
    for (ZtUInt x = 0; x < w; ++x) {
      const ZtImagePixel p = PixelAt(image, roi.left + x, roi.top + y);
      if (info.type == ZTBASE_IMGTYPE_BINARY) {
        // The leftmost pixel is the highest bit: x = 0 sets 0x80 in byte 0 and x = 9 sets 0x40 in
        // byte 1.
        if (p.r == 0) bits[x / 8] |= ZtByte(0x80u >> (x % 8));
      } else if (info.type == ZTBASE_IMGTYPE_GRAY) {
        out.put(char(p.r));
      } else {
        out.put(char(p.r)).put(char(p.g)).put(char(p.b));
      }
    }
    if (info.type == ZTBASE_IMGTYPE_BINARY) out.write(reinterpret_cast<const char*>(bits.data()), bits.size());
  }
  std::ofstream file(path, std::ios::binary);
  file << out.str();
  return bool(file);
}

// Reads a P4, P5 (maxval 255) or P6 (maxval 255) file; false on anything else or a short file.
bool ReadNetpbm(const std::string& path, Netpbm* result) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives an empty text, which fails at the magic number. The extra
  // parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t pos = 0;
  // Returns the next run of characters that are not whitespace, skipping whitespace and # comments
  // before it, and leaves `pos` just behind it. At the end of the text it returns an empty string.
  auto token = [&]() {
    for (;;) {
      while (pos < text.size() && isspace(static_cast<unsigned char>(text[pos]))) ++pos;
      if (pos < text.size() && text[pos] == '#') {
        while (pos < text.size() && text[pos] != '\n') ++pos;
        continue;
      }
      break;
    }
    const std::size_t start = pos;
    while (pos < text.size() && !isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    return text.substr(start, pos - start);
  };
  const std::string magic = token();
  if (magic != "P4" && magic != "P5" && magic != "P6") return false;
  const unsigned long w = std::strtoul(token().c_str(), nullptr, 10);
  const unsigned long h = std::strtoul(token().c_str(), nullptr, 10);
  // strtoul gives 0 for a missing or non-numeric token, so that is caught here too. The upper
  // bound keeps rowBytes * h within a 64-bit size.
  if (w == 0 || h == 0 || w > 100000 || h > 100000) return false;
  // P4 has no maxval. The test for it comes first because calling token() there would swallow
  // raster bytes.
  if (magic != "P4" && token() != "255") return false;
  // Only one byte may be skipped, since the raster itself can begin with a value that looks like
  // whitespace.
  ++pos;  // the single whitespace byte before the raster
  const std::size_t rowBytes = magic == "P4" ? (w + 7) / 8 : magic == "P5" ? w : 3 * w;
  // After a header with no raster `pos` can be one past the end, so it is compared first;
  // otherwise the unsigned subtraction would wrap. Up to here `result` is untouched.
  if (pos > text.size() || text.size() - pos < rowBytes * h) return false;
  const auto* raster = reinterpret_cast<const ZtByte*>(text.data() + pos);
  result->width = ZtUInt(w);
  result->height = ZtUInt(h);
  result->pixels.clear();
  for (std::size_t y = 0; y < h; ++y) {
    const ZtByte* row = raster + y * rowBytes;
    for (std::size_t x = 0; x < w; ++x) {
      if (magic == "P4") {
        // This undoes the bit order of WriteNetpbm. The conditional applies to the masked bit: 1
        // becomes black, 0 becomes white.
        const ZtByte v = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        result->pixels.push_back({v, v, v, 0});
      } else if (magic == "P5") {
        result->pixels.push_back({row[x], row[x], row[x], 0});
      } else {
        result->pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2], 0});
      }
    }
  }
  return true;
}

// Gives each test a temporary directory of its own for the pictures exchanged with pamflip, and
// skips the test where the program cannot be run.
class PamflipAgreement : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("pamflip -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "netpbm's pamflip is not installed";
    std::string pattern = testing::TempDir() + "zt_pamflip_XXXXXX";
    // mkdtemp replaces the six X in the string itself, so it needs a writable buffer.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    // Set only once the directory exists, because TearDown takes an empty `dir_` to mean there is
    // nothing to remove, as after a skip.
    dir_ = pattern;
  }
  void TearDown() override {
    if (dir_.empty()) return;
    std::remove((dir_ + "/in.pnm").c_str());
    std::remove((dir_ + "/out.pnm").c_str());
    // rmdir removes only an empty directory, so both files go first. Removing one that was never
    // written just fails, and that result is ignored.
    rmdir(dir_.c_str());
  }

  // The region of `image` turned by pamflip with `args`.
  bool Pamflip(ZtImage image, const char* args, Netpbm* result) {
    // The names are the same for each call, so every picture overwrites the last and calls must
    // not overlap.
    const std::string in = dir_ + "/in.pnm", out = dir_ + "/out.pnm";
    if (!WriteNetpbm(image, in)) return false;
    // The quotes keep a path with spaces in one piece for the shell; `args` stays unquoted so that
    // it can hold several options.
    const std::string command = std::string("pamflip ") + args + " '" + in + "' > '" + out + "'";
    if (std::system(command.c_str()) != 0) return false;
    return ReadNetpbm(out, result);
  }

  std::string dir_;
};

TEST_F(PamflipAgreement, TurnsMirrorsAndFlipsMatchPamflip) {
  struct Flip {
    const char* name;
    OpFn fn;
    bool turns;
    // For RotateLeftMirror the steps run in order: (x, y) becomes (y, x), then (h - 1 - y, x),
    // then (h - 1 - y, w - 1 - x), as in kGeometryOps.
    const char* args;
  } const flips[] = {
      {"RotateLeft", ZtBase_ImageRotateLeft, true, "-r90"},  // pamflip turns counter-clockwise
      {"RotateRight", ZtBase_ImageRotateRight, true, "-r270"},
      {"Rotate180", ZtBase_ImageRotate180, false, "-r180"},
      {"Mirror", ZtBase_ImageMirror, false, "-lr"},
      {"Flip", ZtBase_ImageFlip, false, "-tb"},
      {"RotateRightMirror", ZtBase_ImageRotateRightMirror, true, "-xy"},
      {"RotateLeftMirror", ZtBase_ImageRotateLeftMirror, true, "-xform=transpose,leftright,topbottom"},
  };
  const Shape shapes[] = {
      {33, 7, {0, 0, 33, 7}},     // one whole strip and one column
      {45, 9, {3, 2, 36, 9}},     // region starting inside a byte of a binary row
      {70, 45, {5, 3, 68, 44}},   // several strips
  };
  // Together these use all three netpbm formats, and BGRA adds a type whose alpha is lost on the
  // way.
  const ZtUInt types[] = {ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_BGRA, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGTYPE_BINARY};
  std::uint32_t seed = 900;
  for (const Flip& flip : flips)
    for (const Shape& shape : shapes)
      for (ZtUInt type : types) {
        // The seed grows by one for each picture and there are four types, so its parity follows
        // the type: RGB and gray get the top origin, BGRA and binary the bottom one.
        const ZtUInt origin = seed % 2 ? ZTBASE_IMGORIGIN_BOTTOM : ZTBASE_IMGORIGIN_TOP;
        SCOPED_TRACE(testing::Message() << flip.name << " " << TypeName(type) << " " << shape.width << "x"
                                        << shape.height << " origin " << origin);
        ImagePtr src = MakeImage(shape.width, shape.height, type, origin);
        ASSERT_TRUE(src);
        FillRandom(src.get(), seed++);
        ASSERT_EQ(ZtBase_SetImageROI(src.get(), &shape.roi), ZTBASE_ERR_OK);
        const ZtUInt w = shape.roi.right - shape.roi.left, h = shape.roi.bottom - shape.roi.top;
        // 3 - origin swaps the two origins, numbered 1 and 2. The destination has exactly the size
        // of the result, so it needs no region and is compared whole.
        ImagePtr dst = flip.turns ? MakeImage(h, w, type, 3 - origin) : MakeImage(w, h, type, 3 - origin);
        ASSERT_TRUE(dst);

        Netpbm want;
        ASSERT_TRUE(Pamflip(src.get(), flip.args, &want));
        ASSERT_EQ(flip.fn(src.get(), dst.get()), ZTBASE_ERR_OK);
        const ZtImageInfo info = InfoOf(dst.get());
        // The sizes must stop the test when they differ, since the loop indexes `want.pixels` by
        // the destination's width and height.
        ASSERT_EQ(want.width, info.width);
        ASSERT_EQ(want.height, info.height);
        int wrong = 0;
        for (ZtUInt y = 0; y < info.height; ++y)
          for (ZtUInt x = 0; x < info.width; ++x) {
            ZtImagePixel got = PixelAt(dst.get(), x, y);
            got.alpha = 0;  // netpbm keeps no alpha
            if (got != want.pixels[y * info.width + x] && ++wrong <= 3)
              ADD_FAILURE() << "pixel " << x << "," << y << " got " << got << " pamflip "
                            << want.pixels[y * info.width + x];
          }
        EXPECT_EQ(wrong, 0);
      }
}

}  // namespace
