// Tests of the image object: creation and wrapping rules, strides, pixel reads, region and resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image_test_util.h"

using namespace imagetest;

namespace {

// A non-null marker that is compared but must never be used as an image. Unlike nullptr, it also
// reveals a failing call that sets the out-parameter to null.
ZtImage const kSentinel = reinterpret_cast<ZtImage>(0x1);

// One row of the creation table. With nullOut the call gets no out-parameter, so the later
// sentinel check holds trivially and the result code is what counts.
struct CreateCase {
  const char* what;
  ZtUInt width, height, type, origin;
  bool nullOut;
  ZtResult expected;
};

TEST(ImageObject, CreateRefusesBadArgumentsAndSizesThatOverflow) {
  // The overflow rows show why sizes need wider arithmetic than 32 bits: 0xFFFFFFF0 + 31 wraps to
  // 15, and 65536 * 65537 wraps to 65536, both of which look harmless. The last row needs 262144
  // bytes and shows that a large width alone is no reason to refuse.
  const CreateCase cases[] = {
      {"null out-parameter", 4, 4, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, true, ZTBASE_ERR_INVALIDARG},
      {"width 0", 0, 4, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, false, ZTBASE_ERR_INVALIDARG},
      {"height 0", 4, 0, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, false, ZTBASE_ERR_INVALIDARG},
      {"origin 0", 4, 4, ZTBASE_IMGTYPE_GRAY, 0, false, ZTBASE_ERR_INVALIDARG},
      {"origin 3", 4, 4, ZTBASE_IMGTYPE_GRAY, 3, false, ZTBASE_ERR_INVALIDARG},
      {"type 0", 4, 4, 0, ZTBASE_IMGORIGIN_TOP, false, ZTBASE_ERR_INVALIDARG},
      {"type 7", 4, 4, 7, ZTBASE_IMGORIGIN_BOTTOM, false, ZTBASE_ERR_INVALIDARG},
      // Row bits that wrap in 32 bits would give a tiny stride and a buffer far too small.
      {"gray width * 8 = 2^33", 0x40000000u, 1, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, false,
       ZTBASE_ERR_INVALIDARG},
      {"RGBA width * 32 = 2^32", 0x08000000u, 1, ZTBASE_IMGTYPE_RGBA, ZTBASE_IMGORIGIN_TOP, false,
       ZTBASE_ERR_INVALIDARG},
      {"binary width + 31 wraps", 0xFFFFFFF0u, 1, ZTBASE_IMGTYPE_BINARY, ZTBASE_IMGORIGIN_TOP, false,
       ZTBASE_ERR_INVALIDARG},
      {"stride * height > 2^32", 65536, 65537, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, false,
       ZTBASE_ERR_INVALIDARG},
      {"RGBA 100000 x 100000", 100000, 100000, ZTBASE_IMGTYPE_RGBA, ZTBASE_IMGORIGIN_BOTTOM, false,
       ZTBASE_ERR_INVALIDARG},
      {"wide gray is accepted", 65536, 4, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, false,
       ZTBASE_ERR_OK},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case, so a handle from an earlier call can't be mistaken for a write by
    // this one.
    ZtImage image = kSentinel;
    EXPECT_EQ(ZtBase_CreateImage(c.width, c.height, c.type, c.origin, c.nullOut ? nullptr : &image), c.expected);
    if (c.expected == ZTBASE_ERR_OK) {
      // Stops the test before the marker could be passed to DestroyImage, which would treat it as
      // a real object.
      ASSERT_NE(image, kSentinel);
      EXPECT_EQ(ZtBase_DestroyImage(image), ZTBASE_ERR_OK);
    } else {
      EXPECT_EQ(image, kSentinel) << "out-parameter written on failure";
    }
  }
}

// The stride is the row's bits rounded up to a multiple of 32, in bytes. Ten RGB pixels take 240
// bits or 30 bytes and get 32; 33 binary pixels spill into a second group of four bytes and get 8.
TEST(ImageObject, OwningImagePadsRowsToFourBytes) {
  struct Case {
    ZtUInt width, type, stride;
  } const cases[] = {
      {10, ZTBASE_IMGTYPE_RGB, 32}, {1, ZTBASE_IMGTYPE_BINARY, 4}, {32, ZTBASE_IMGTYPE_BINARY, 4},
      {33, ZTBASE_IMGTYPE_BINARY, 8}, {5, ZTBASE_IMGTYPE_GRAY, 8}, {4, ZTBASE_IMGTYPE_GRAY, 4},
      {1, ZTBASE_IMGTYPE_BGR, 4},     {3, ZTBASE_IMGTYPE_RGBA, 12}, {7, ZTBASE_IMGTYPE_BGRA, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeName(c.type)) + " width " + std::to_string(c.width));
    ImagePtr image = MakeImage(c.width, 3, c.type, ZTBASE_IMGORIGIN_BOTTOM);
    ASSERT_TRUE(image);
    const ZtImageInfo info = InfoOf(image.get());
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, 3u);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(info.widthStep, c.stride);
    EXPECT_EQ(info.origin, ZTBASE_IMGORIGIN_BOTTOM);
    // A new image starts with its region covering the whole picture and with a resolution of 96 x
    // 96.
    const ZtImageRoi roi = RoiOf(image.get());
    EXPECT_EQ(roi.left, 0u);
    EXPECT_EQ(roi.top, 0u);
    EXPECT_EQ(roi.right, c.width);
    EXPECT_EQ(roi.bottom, 3u);
    ZtUInt xDpi = 0, yDpi = 0;
    ASSERT_EQ(ZtBase_GetImageDpi(image.get(), &xDpi, &yDpi), ZTBASE_ERR_OK);
    EXPECT_EQ(xDpi, 96u);
    EXPECT_EQ(yDpi, 96u);
    // The whole buffer is writable (ASan checks the size).
    ZtByte* data = nullptr;
    ASSERT_EQ(ZtBase_GetImageData(image.get(), &data), ZTBASE_ERR_OK);
    // Writes the padding too: for RGB of width 10 that is 32 * 3 = 96 bytes, not just the 90 that
    // hold pixels.
    std::memset(data, 0xA5, static_cast<std::size_t>(c.stride) * 3);
  }
}

// The flags replace single arguments by null while the description stays filled in, so each null
// case has no second reason to fail.
struct WrapCase {
  const char* what;
  ZtImageInfo info;
  bool nullData, nullInfo, nullOut;
  ZtResult expected;
};

// Wrapped memory needs whole bytes per row but no padding to four: 10 binary pixels fit in 2
// bytes, and 10 RGB pixels need exactly 30. Pairs one byte apart pin down that limit, and wider
// strides are accepted as well.
TEST(ImageObject, WrapChecksStrideAndSizes) {
  const WrapCase cases[] = {
      {"binary 10 wide, stride 2", {10, 3, ZTBASE_IMGTYPE_BINARY, 2, 1}, false, false, false, ZTBASE_ERR_OK},
      {"binary 10 wide, stride 1", {10, 3, ZTBASE_IMGTYPE_BINARY, 1, 1}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"RGB 10 wide, stride 30", {10, 3, ZTBASE_IMGTYPE_RGB, 30, 2}, false, false, false, ZTBASE_ERR_OK},
      {"RGB 10 wide, stride 29", {10, 3, ZTBASE_IMGTYPE_RGB, 29, 2}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"RGBA 3 wide, stride 12", {3, 3, ZTBASE_IMGTYPE_RGBA, 12, 1}, false, false, false, ZTBASE_ERR_OK},
      {"RGBA 3 wide, stride 11", {3, 3, ZTBASE_IMGTYPE_RGBA, 11, 1}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"gray unpadded stride 5", {5, 3, ZTBASE_IMGTYPE_GRAY, 5, 1}, false, false, false, ZTBASE_ERR_OK},
      {"wider stride", {5, 3, ZTBASE_IMGTYPE_GRAY, 40, 1}, false, false, false, ZTBASE_ERR_OK},
      {"null data", {5, 3, ZTBASE_IMGTYPE_GRAY, 5, 1}, true, false, false, ZTBASE_ERR_INVALIDARG},
      {"null info", {5, 3, ZTBASE_IMGTYPE_GRAY, 5, 1}, false, true, false, ZTBASE_ERR_INVALIDARG},
      {"null out-parameter", {5, 3, ZTBASE_IMGTYPE_GRAY, 5, 1}, false, false, true, ZTBASE_ERR_INVALIDARG},
      {"width 0", {0, 3, ZTBASE_IMGTYPE_GRAY, 5, 1}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"height 0", {5, 0, ZTBASE_IMGTYPE_GRAY, 5, 1}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"origin 3", {5, 3, ZTBASE_IMGTYPE_GRAY, 5, 3}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"type 7", {5, 3, 7, 5, 1}, false, false, false, ZTBASE_ERR_INVALIDARG},
      {"stride * height > 2^32", {16, 0x10001, ZTBASE_IMGTYPE_GRAY, 0x10000, 1}, false, false, false,
       ZTBASE_ERR_INVALIDARG},
      // width * 8 wraps to 0, so a wrapped minimum stride would accept any stride.
      {"gray width * 8 = 2^32", {0x20000000u, 1, ZTBASE_IMGTYPE_GRAY, 40, 1}, false, false, false,
       ZTBASE_ERR_INVALIDARG},
  };
  // Large enough for the accepted cases, the biggest of which takes 40 * 3 = 120 bytes. The huge
  // sizes in the table are expected to be refused, so they need no memory of their own.
  std::vector<ZtByte> memory(160, 0x5A);
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    ZtImage image = kSentinel;
    EXPECT_EQ(ZtBase_CreateImageWithData(c.nullData ? nullptr : memory.data(), c.nullInfo ? nullptr : &c.info,
                                         c.nullOut ? nullptr : &image),
              c.expected);
    if (c.expected != ZTBASE_ERR_OK) {
      EXPECT_EQ(image, kSentinel);
      // Skips the owner below, which would otherwise try to destroy the marker.
      continue;
    }
    ImagePtr owned(image);
    const ZtImageInfo info = InfoOf(image);
    // The caller's stride is kept as given, such as 5 for gray, and not rounded up as it is for an
    // owning image.
    EXPECT_EQ(info.widthStep, c.info.widthStep);
    EXPECT_EQ(info.origin, c.info.origin);
    ZtByte* data = nullptr;
    ASSERT_EQ(ZtBase_GetImageData(image, &data), ZTBASE_ERR_OK);
    // The same address proves that the image refers to the caller's memory and made no copy.
    EXPECT_EQ(data, memory.data());
    EXPECT_EQ(RoiOf(image).right, c.info.width);
    EXPECT_EQ(RoiOf(image).bottom, c.info.height);
  }
}

// Destroying the image must neither release nor change memory it was only given. The vector frees
// these bytes itself at the end, so a release by the image would be a second free.
TEST(ImageObject, DestroyingWrappedImageLeavesCallerMemory) {
  std::vector<ZtByte> memory(4 * 3);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<ZtByte>(i * 7);
  const std::vector<ZtByte> before = memory;
  const ZtImageInfo info = {4, 3, ZTBASE_IMGTYPE_GRAY, 4, ZTBASE_IMGORIGIN_TOP};
  ZtImage image = nullptr;
  ASSERT_EQ(ZtBase_CreateImageWithData(memory.data(), &info, &image), ZTBASE_ERR_OK);
  // Column 2 of row 1 is byte 4 + 2 = 6, holding 42. This shows the image was really reading the
  // memory before it was destroyed.
  EXPECT_EQ(PixelAt(image, 2, 1).r, memory[4 + 2]);
  // Destroyed by hand because the check below has to come afterwards; an ImagePtr on the same
  // handle would destroy it twice.
  EXPECT_EQ(ZtBase_DestroyImage(image), ZTBASE_ERR_OK);
  EXPECT_EQ(memory, before);
}

// Binary pixels start at the highest bit of a byte: x = 1 is mask 0x80 >> 1 = 0x40, and x = 15 is
// the lowest bit of byte 1. The value 0xBF sets every bit but that of x = 1, so a wrong mask reads
// white instead of black.
TEST(ImageObject, PixelReadsFollowEachTypesLayout) {
  struct Case {
    ZtUInt type;
    // Bytes that a case doesn't list are zero. For colour types the tested pixel is the second
    // one, at byte 3 or 4, so a wrong pixel size gives a different result.
    ZtByte raw[8];  // the first bytes of the top row
    ZtUInt x;
    ZtImagePixel expected;
  } const cases[] = {
      {ZTBASE_IMGTYPE_BINARY, {0x40}, 1, {255, 255, 255, 0}},
      {ZTBASE_IMGTYPE_BINARY, {0xBF}, 1, {0, 0, 0, 0}},
      {ZTBASE_IMGTYPE_BINARY, {0x00, 0x01}, 15, {255, 255, 255, 0}},
      {ZTBASE_IMGTYPE_GRAY, {9, 77}, 1, {77, 77, 77, 0}},
      {ZTBASE_IMGTYPE_BGR, {0, 0, 0, 10, 20, 30}, 1, {30, 20, 10, 0}},
      {ZTBASE_IMGTYPE_RGB, {0, 0, 0, 10, 20, 30}, 1, {10, 20, 30, 0}},
      {ZTBASE_IMGTYPE_BGRA, {0, 0, 0, 0, 10, 20, 30, 40}, 1, {30, 20, 10, 40}},
      {ZTBASE_IMGTYPE_RGBA, {0, 0, 0, 0, 10, 20, 30, 40}, 1, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TypeName(c.type));
    for (ZtUInt origin : {ZTBASE_IMGORIGIN_TOP, ZTBASE_IMGORIGIN_BOTTOM}) {
      ImagePtr image = MakeImage(16, 3, c.type, origin);
      ASSERT_TRUE(image);
      // Must come before the known bytes are placed, or it would overwrite them. Random data
      // elsewhere makes a read from a wrong row unlikely to match.
      FillRandom(image.get(), 3);
      // A binary row of 16 pixels has a stride of 4, so copying all eight bytes would run past the
      // row, and with a bottom origin past the whole buffer.
      std::memcpy(RawRow(image.get(), 0), c.raw, std::min<std::size_t>(sizeof c.raw, InfoOf(image.get()).widthStep));
      EXPECT_EQ(PixelAt(image.get(), c.x, 0), c.expected) << "origin " << origin;
    }
  }
}

// Each stored row holds its own number, so the value read names the row. Picture row y lies in
// stored row 3 - 1 - y, so y = 0 reads 3.
TEST(ImageObject, BottomOriginReadsTopPictureRowFromLastStoredRow) {
  // The fourth byte of each row is padding with the value 0, which no expected pixel has.
  ZtByte memory[3 * 4] = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
  const ZtImageInfo info = {3, 3, ZTBASE_IMGTYPE_GRAY, 4, ZTBASE_IMGORIGIN_BOTTOM};
  ZtImage image = nullptr;
  ASSERT_EQ(ZtBase_CreateImageWithData(memory, &info, &image), ZTBASE_ERR_OK);
  ImagePtr owned(image);
  EXPECT_EQ(PixelAt(image, 0, 0).r, 3);
  EXPECT_EQ(PixelAt(image, 1, 1).r, 2);
  EXPECT_EQ(PixelAt(image, 2, 2).r, 1);
}

// Valid positions end at (4,3) in a 5 x 4 image. The checks use the first column and the first row
// beyond it.
TEST(ImageObject, PixelReadOutsideImageIsRefused) {
  ImagePtr image = MakeImage(5, 4, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP);
  ASSERT_TRUE(image);
  SetRoi(image.get(), 1, 1, 2, 2);  // the region plays no part in pixel reads
  ZtImagePixel pixel = {1, 2, 3, 4};
  EXPECT_EQ(ZtBase_GetImagePixel(image.get(), 4, 3, &pixel), ZTBASE_ERR_OK);
  // Remembers the one successful read, since the refused calls after it must leave the output as
  // it was.
  const ZtImagePixel read = pixel;
  EXPECT_EQ(ZtBase_GetImagePixel(image.get(), 5, 0, &pixel), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtBase_GetImagePixel(image.get(), 0, 4, &pixel), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtBase_GetImagePixel(image.get(), 0, 0, nullptr), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(pixel, read);
}

// The region is half open: {7, 5, 8, 6} holds just the last pixel of the 8 x 6 image. Edges one
// past the limit, empty regions and reversed edges are refused in both directions.
TEST(ImageObject, RegionMustLieInsideImage) {
  struct Case {
    ZtImageRoi roi;
    ZtResult expected;
  } const cases[] = {
      {{0, 0, 8, 6}, ZTBASE_ERR_OK},          {{7, 5, 8, 6}, ZTBASE_ERR_OK},
      {{2, 1, 5, 4}, ZTBASE_ERR_OK},          {{0, 0, 9, 6}, ZTBASE_ERR_INVALIDARG},
      {{0, 0, 8, 7}, ZTBASE_ERR_INVALIDARG},  {{3, 0, 3, 6}, ZTBASE_ERR_INVALIDARG},
      {{0, 2, 8, 2}, ZTBASE_ERR_INVALIDARG},  {{5, 0, 4, 6}, ZTBASE_ERR_INVALIDARG},
      {{0, 5, 8, 4}, ZTBASE_ERR_INVALIDARG},
  };
  ImagePtr image = MakeImage(8, 6, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP);
  ASSERT_TRUE(image);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.roi.left << "," << c.roi.top << "," << c.roi.right << "," << c.roi.bottom);
    // Puts a known region in place before each attempt, so a refused call can be seen to keep it.
    // Without this, the result would depend on the case before.
    SetRoi(image.get(), 1, 1, 3, 3);
    EXPECT_EQ(ZtBase_SetImageROI(image.get(), &c.roi), c.expected);
    const ZtImageRoi now = RoiOf(image.get());
    // Expects the new region after success and the one set above after a refusal, with no clipping
    // to the image.
    const ZtImageRoi want = c.expected == ZTBASE_ERR_OK ? c.roi : ZtImageRoi{1, 1, 3, 3};
    EXPECT_EQ(std::memcmp(&now, &want, sizeof now), 0);
  }
  // The last case was refused, so the region is still {1, 1, 3, 3} and the reset has something to
  // undo.
  ASSERT_EQ(ZtBase_ResetImageROI(image.get()), ZTBASE_ERR_OK);
  const ZtImageRoi whole = RoiOf(image.get());
  EXPECT_EQ(whole.left, 0u);
  EXPECT_EQ(whole.top, 0u);
  EXPECT_EQ(whole.right, 8u);
  EXPECT_EQ(whole.bottom, 6u);
}

// Zero is stored like any other value and isn't replaced by the default of 96. Different values
// per axis would reveal a swap.
TEST(ImageObject, ResolutionIsStoredAsGiven) {
  ImagePtr image = MakeImage(2, 2, ZTBASE_IMGTYPE_BINARY, ZTBASE_IMGORIGIN_TOP);
  ASSERT_TRUE(image);
  ASSERT_EQ(ZtBase_SetImageDpi(image.get(), 0, 1200), ZTBASE_ERR_OK);
  // Starts at 1 so that the expected 0 must have been written by the call.
  ZtUInt xDpi = 1, yDpi = 1;
  ASSERT_EQ(ZtBase_GetImageDpi(image.get(), &xDpi, &yDpi), ZTBASE_ERR_OK);
  EXPECT_EQ(xDpi, 0u);
  EXPECT_EQ(yDpi, 1200u);
  // Both outputs are required, so a caller can't ask for one axis alone.
  EXPECT_EQ(ZtBase_GetImageDpi(image.get(), nullptr, &yDpi), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtBase_GetImageDpi(image.get(), &xDpi, nullptr), ZTBASE_ERR_INVALIDARG);
}

TEST(ImageObject, NullHandlesAndPointersAreRefused) {
  ImagePtr image = MakeImage(2, 2, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP);
  ASSERT_TRUE(image);
  // A valid handle for cases that test another argument. The ImagePtr keeps ownership, so no case
  // may destroy it.
  ZtImage img = image.get();
  ZtByte* data = nullptr;
  ZtImageInfo info = {};
  ZtImagePixel pixel = {};
  ZtImageRoi roi = {0, 0, 1, 1};
  ZtUInt dpi = 0;
  ZtImage out = nullptr;
  ZtByte memory[4] = {};
  // Describes exactly the four bytes of memory, so nothing but the null argument gives a reason to
  // refuse.
  const ZtImageInfo wrapInfo = {2, 2, ZTBASE_IMGTYPE_GRAY, 2, 1};
  // Wrapping the calls gives functions with different parameters one common form. The lambdas hold
  // references to the locals above and run in the loop below, while those still exist.
  struct Case {
    const char* name;
    std::function<ZtResult()> call;
  } const cases[] = {
      {"DestroyImage", [] { return ZtBase_DestroyImage(nullptr); }},
      {"GetImageData handle", [&] { return ZtBase_GetImageData(nullptr, &data); }},
      {"GetImageData out", [&] { return ZtBase_GetImageData(img, nullptr); }},
      {"GetImageInfo handle", [&] { return ZtBase_GetImageInfo(nullptr, &info); }},
      {"GetImageInfo out", [&] { return ZtBase_GetImageInfo(img, nullptr); }},
      {"GetImagePixel", [&] { return ZtBase_GetImagePixel(nullptr, 0, 0, &pixel); }},
      {"GetImageROI handle", [&] { return ZtBase_GetImageROI(nullptr, &roi); }},
      {"GetImageROI out", [&] { return ZtBase_GetImageROI(img, nullptr); }},
      {"SetImageROI handle", [&] { return ZtBase_SetImageROI(nullptr, &roi); }},
      {"SetImageROI region", [&] { return ZtBase_SetImageROI(img, nullptr); }},
      {"ResetImageROI", [] { return ZtBase_ResetImageROI(nullptr); }},
      {"GetImageDpi", [&] { return ZtBase_GetImageDpi(nullptr, &dpi, &dpi); }},
      {"SetImageDpi", [] { return ZtBase_SetImageDpi(nullptr, 1, 1); }},
      {"CopyImage src", [&] { return ZtBase_CopyImage(nullptr, img); }},
      {"CopyImage dst", [&] { return ZtBase_CopyImage(img, nullptr); }},
      {"CloneImage src", [&] { return ZtBase_CloneImage(nullptr, 0, 0, &out); }},
      {"CloneImage out", [&] { return ZtBase_CloneImage(img, 0, 0, nullptr); }},
      {"CreateImageFromData data", [&] { return ZtBase_CreateImageFromData(nullptr, &wrapInfo, nullptr, 0, 0, &out); }},
      {"CreateImageFromData info", [&] { return ZtBase_CreateImageFromData(memory, nullptr, nullptr, 0, 0, &out); }},
      {"CreateImageFromData out", [&] { return ZtBase_CreateImageFromData(memory, &wrapInfo, nullptr, 0, 0, nullptr); }},
      {"ImageMirror", [] { return ZtBase_ImageMirror(nullptr, nullptr); }},
      {"ImageFlip", [] { return ZtBase_ImageFlip(nullptr, nullptr); }},
      {"ImageRotate180", [] { return ZtBase_ImageRotate180(nullptr, nullptr); }},
      {"ImageRotateLeft", [&] { return ZtBase_ImageRotateLeft(nullptr, img); }},
      {"ImageRotateRight", [&] { return ZtBase_ImageRotateRight(nullptr, img); }},
      {"ImageRotateLeftMirror", [&] { return ZtBase_ImageRotateLeftMirror(nullptr, img); }},
      {"ImageRotateRightMirror", [&] { return ZtBase_ImageRotateRightMirror(nullptr, img); }},
      {"ImageGrayscale", [] { return ZtBase_ImageGrayscale(nullptr, nullptr); }},
      {"ReverseImage", [] { return ZtBase_ReverseImage(nullptr, nullptr); }},
  };
  // The name identifies the failing call, and the loop goes on after a failure so that one run
  // reports them all.
  for (const Case& c : cases) EXPECT_EQ(c.call(), ZTBASE_ERR_INVALIDARG) << c.name;
  // No refused clone or creation may have left a handle here, as nothing would destroy it.
  EXPECT_EQ(out, nullptr);
}

}  // namespace
