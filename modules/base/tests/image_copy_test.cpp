// Tests of region copies between all image types and origins, clones and owning copies of caller memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image_test_util.h"

using namespace imagetest;

namespace {

// Decides in ExpectedConversion whether the source alpha is carried over. The types that answer
// false read back with alpha 0, which must not end up in a four-channel destination as a
// transparent pixel.
bool HasAlpha(ZtUInt type) { return type == ZTBASE_IMGTYPE_BGRA || type == ZTBASE_IMGTYPE_RGBA; }

// What ZtBase_GetImagePixel should read from a destination of type `to` after copying a source
// pixel of type `from` that reads as `p`, by the conversion tables of the image family.
ZtImagePixel ExpectedConversion(ZtUInt from, ZtUInt to, ZtImagePixel p) {
  // The weights add up to 256, so equal channels come through unchanged: 90 gives 256 * 90 =
  // 23040, and 23040 >> 8 is 90. White gives 65280, so the sum still fits a byte after the shift.
  const unsigned weighted = 76u * p.r + 150u * p.g + 30u * p.b;  // p.r = p.g = p.b for binary and gray
  // The shift truncates instead of rounding. Pure red gives 76 * 255 = 19380, which is 75.7 in
  // units of 256 and becomes 75.
  const ZtByte gray = static_cast<ZtByte>(weighted >> 8);
  ZtByte level = 0;  // value for binary and gray destinations
  switch (to) {
    case ZTBASE_IMGTYPE_BINARY:
      // A binary source reads as 0 or 255, so its level passes straight through without a
      // threshold.
      if (from == ZTBASE_IMGTYPE_BINARY)
        level = p.r;
      else if (from == ZTBASE_IMGTYPE_GRAY)
        level = p.r >= 128 ? 255 : 0;
      else
        level = weighted >= 32768 ? 255 : 0;
      // Types without alpha are expected to read back with alpha 0, and the exact pixel
      // comparisons depend on that.
      return {level, level, level, 0};
    case ZTBASE_IMGTYPE_GRAY:
      // Relies on binary and gray having the lowest type values. For those two sources any channel
      // already is the level.
      level = from <= ZTBASE_IMGTYPE_GRAY ? p.r : gray;
      return {level, level, level, 0};
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_RGB:
      return {p.r, p.g, p.b, 0};
    default:
      // The two types with alpha land here. Alpha is kept between them, while a source without
      // alpha becomes opaque.
      return {p.r, p.g, p.b, HasAlpha(from) ? p.alpha : ZtByte{255}};
  }
}

// Runs 6 x 6 types with 2 x 2 origins, 144 copies in all, and compares the full destination each
// time. Pixels inside the region must follow ExpectedConversion, and pixels outside must keep
// their old value.
TEST(ImageCopy, AllTypePairsAndOriginsFollowConversionTables) {
  const ZtUInt types[] = {1, 2, 3, 4, 5, 6};
  const ZtUInt origins[] = {ZTBASE_IMGORIGIN_TOP, ZTBASE_IMGORIGIN_BOTTOM};
  // Regions 14 x 4 that start and end inside a byte of a binary row, at different offsets.
  const ZtImageRoi srcRoi = {3, 1, 17, 5};
  // Both regions must stay the same size, since CopyImage refuses a mismatch. In a binary row the
  // source starts at bit 3 and the destination at bit 5, so bits have to be shifted by two and the
  // neighbours in the edge bytes preserved.
  const ZtImageRoi dstRoi = {5, 2, 19, 6};
  std::uint32_t seed = 1;
  for (ZtUInt from : types)
    for (ZtUInt to : types)
      for (ZtUInt srcOrigin : origins)
        for (ZtUInt dstOrigin : origins) {
          SCOPED_TRACE(testing::Message() << TypeName(from) << " origin " << srcOrigin << " -> " << TypeName(to)
                                          << " origin " << dstOrigin);
          ImagePtr src = MakeImage(19, 6, from, srcOrigin);
          ImagePtr dst = MakeImage(23, 7, to, dstOrigin);
          ASSERT_TRUE(src && dst);
          // A new seed for every fill keeps source and destination from starting with the same
          // content, which could hide a copy that did nothing.
          FillRandom(src.get(), seed++);
          FillRandom(dst.get(), seed++);
          ASSERT_EQ(ZtBase_SetImageROI(src.get(), &srcRoi), ZTBASE_ERR_OK);
          ASSERT_EQ(ZtBase_SetImageROI(dst.get(), &dstRoi), ZTBASE_ERR_OK);
          // The source keeps its default 96 x 96, so a copy that also carried over the resolution
          // would show up in the checks below.
          ASSERT_EQ(ZtBase_SetImageDpi(dst.get(), 200, 300), ZTBASE_ERR_OK);
          // Has to be taken after the fill and before the copy, because it supplies the expected
          // values outside the region.
          const std::vector<ZtImagePixel> before = AllPixels(dst.get());

          ASSERT_EQ(ZtBase_CopyImage(src.get(), dst.get()), ZTBASE_ERR_OK);

          int wrong = 0;
          for (ZtUInt y = 0; y < 7; ++y)
            for (ZtUInt x = 0; x < 23; ++x) {
              // Right and bottom are exclusive: columns 5 to 18 and rows 2 to 5 count as inside.
              const bool inside = x >= dstRoi.left && x < dstRoi.right && y >= dstRoi.top && y < dstRoi.bottom;
              // Moves a destination position back to its source: (5,2) maps to (3,1) and (18,5) to
              // (16,4). The unsigned subtractions run only for inside pixels, so they can't wrap.
              // The snapshot is indexed row by row from the top, 23 pixels a row.
              const ZtImagePixel want =
                  inside ? ExpectedConversion(
                               from, to,
                               PixelAt(src.get(), x - dstRoi.left + srcRoi.left, y - dstRoi.top + srcRoi.top))
                         : before[y * 23 + x];
              const ZtImagePixel got = PixelAt(dst.get(), x, y);
              // Counts each mismatch but prints just the first three, so one broken conversion
              // doesn't flood the log with up to 161 messages.
              if (got != want && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside") << " got " << got
                              << " want " << want;
            }
          EXPECT_EQ(wrong, 0);
          // A copy changes pixels only: type, origin, region and resolution of the destination
          // must be as they were set before.
          const ZtImageInfo info = InfoOf(dst.get());
          EXPECT_EQ(info.type, to);
          EXPECT_EQ(info.origin, dstOrigin);
          const ZtImageRoi roi = RoiOf(dst.get());
          EXPECT_EQ(std::memcmp(&roi, &dstRoi, sizeof roi), 0);
          // Zero start values make the checks fail if the getter writes nothing, as its result
          // isn't tested here.
          ZtUInt xDpi = 0, yDpi = 0;
          ZtBase_GetImageDpi(dst.get(), &xDpi, &yDpi);
          EXPECT_EQ(xDpi, 200u);
          EXPECT_EQ(yDpi, 300u);
        }
}

// Uses literal results instead of ExpectedConversion, so a mistake shared by that helper and the
// library can't pass here. Green, for example, sums to 150 * 255 = 38250: that is at least 32768,
// hence a 1 bit, and shifts down to 149. Red sums to 19380 and stays below the threshold.
TEST(ImageCopy, ThresholdsWeightsAndAlphaOfSinglePixels) {
  // Both pixels are given as ZtBase_GetImagePixel reports them, so channels are named by colour
  // and don't depend on the byte order of the type.
  struct Case {
    const char* what;
    ZtUInt from;
    ZtImagePixel in;
    ZtUInt to;
    ZtImagePixel out;
  } const cases[] = {
      {"gray 127 is black", ZTBASE_IMGTYPE_GRAY, {127, 127, 127, 0}, ZTBASE_IMGTYPE_BINARY, {0, 0, 0, 0}},
      {"gray 128 is white", ZTBASE_IMGTYPE_GRAY, {128, 128, 128, 0}, ZTBASE_IMGTYPE_BINARY, {255, 255, 255, 0}},
      {"binary 1 is gray 255", ZTBASE_IMGTYPE_BINARY, {255, 255, 255, 0}, ZTBASE_IMGTYPE_GRAY, {255, 255, 255, 0}},
      {"binary 0 is gray 0", ZTBASE_IMGTYPE_BINARY, {0, 0, 0, 0}, ZTBASE_IMGTYPE_GRAY, {0, 0, 0, 0}},
      {"red is a 0 bit", ZTBASE_IMGTYPE_RGB, {255, 0, 0, 0}, ZTBASE_IMGTYPE_BINARY, {0, 0, 0, 0}},
      {"red is gray 75", ZTBASE_IMGTYPE_RGB, {255, 0, 0, 0}, ZTBASE_IMGTYPE_GRAY, {75, 75, 75, 0}},
      {"green is a 1 bit", ZTBASE_IMGTYPE_BGR, {0, 255, 0, 0}, ZTBASE_IMGTYPE_BINARY, {255, 255, 255, 0}},
      {"green is gray 149", ZTBASE_IMGTYPE_BGR, {0, 255, 0, 0}, ZTBASE_IMGTYPE_GRAY, {149, 149, 149, 0}},
      {"blue is gray 29", ZTBASE_IMGTYPE_BGRA, {0, 0, 255, 255}, ZTBASE_IMGTYPE_GRAY, {29, 29, 29, 0}},
      {"white is gray 255", ZTBASE_IMGTYPE_RGBA, {255, 255, 255, 0}, ZTBASE_IMGTYPE_GRAY, {255, 255, 255, 0}},
      {"colour 128 meets the threshold", ZTBASE_IMGTYPE_RGB, {128, 128, 128, 0}, ZTBASE_IMGTYPE_BINARY,
       {255, 255, 255, 0}},
      {"colour 127 misses it", ZTBASE_IMGTYPE_RGB, {127, 127, 127, 0}, ZTBASE_IMGTYPE_BINARY, {0, 0, 0, 0}},
      {"alpha is not weighed", ZTBASE_IMGTYPE_RGBA, {255, 0, 0, 255}, ZTBASE_IMGTYPE_GRAY, {75, 75, 75, 0}},
      {"RGBA to BGRA keeps alpha", ZTBASE_IMGTYPE_RGBA, {10, 20, 30, 40}, ZTBASE_IMGTYPE_BGRA, {10, 20, 30, 40}},
      {"RGB to BGRA sets alpha", ZTBASE_IMGTYPE_RGB, {10, 20, 30, 0}, ZTBASE_IMGTYPE_BGRA, {10, 20, 30, 255}},
      {"BGR to BGRA sets alpha", ZTBASE_IMGTYPE_BGR, {10, 20, 30, 0}, ZTBASE_IMGTYPE_BGRA, {10, 20, 30, 255}},
      {"BGRA to BGR drops alpha", ZTBASE_IMGTYPE_BGRA, {10, 20, 30, 40}, ZTBASE_IMGTYPE_BGR, {10, 20, 30, 0}},
      {"gray to RGBA is opaque", ZTBASE_IMGTYPE_GRAY, {90, 90, 90, 0}, ZTBASE_IMGTYPE_RGBA, {90, 90, 90, 255}},
      {"binary to BGRA is opaque", ZTBASE_IMGTYPE_BINARY, {0, 0, 0, 0}, ZTBASE_IMGTYPE_BGRA, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePtr src = MakeImage(1, 1, c.from, ZTBASE_IMGORIGIN_TOP);
    // With a height of one, both origins store the row in the same place, so the differing origins
    // must not affect the result.
    ImagePtr dst = MakeImage(1, 1, c.to, ZTBASE_IMGORIGIN_BOTTOM);
    ASSERT_TRUE(src && dst);
    PutPixel(src.get(), 0, 0, c.in);
    ASSERT_EQ(ZtBase_CopyImage(src.get(), dst.get()), ZTBASE_ERR_OK);
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), c.out);
  }
}

// Looks at raw bytes in wrapped arrays. A comparison through pixel reads names channels by colour
// and would miss a wrong byte order if reading and copying made the same mistake.
TEST(ImageCopy, OppositeByteOrderExchangesRedAndBlueBytes) {
  ZtByte rgba[4] = {10, 20, 30, 40};
  ZtByte bgra[4] = {};
  const ZtImageInfo srcInfo = {1, 1, ZTBASE_IMGTYPE_RGBA, 4, ZTBASE_IMGORIGIN_TOP};
  const ZtImageInfo dstInfo = {1, 1, ZTBASE_IMGTYPE_BGRA, 4, ZTBASE_IMGORIGIN_TOP};
  ZtImage src = nullptr, dst = nullptr;
  ASSERT_EQ(ZtBase_CreateImageWithData(rgba, &srcInfo, &src), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_CreateImageWithData(bgra, &dstInfo, &dst), ZTBASE_ERR_OK);
  // The owners destroy the image objects at the end of the test. The arrays are declared earlier
  // and therefore outlive the images that point to them.
  ImagePtr a(src), b(dst);
  ASSERT_EQ(ZtBase_CopyImage(src, dst), ZTBASE_ERR_OK);
  // Red 10 moves from byte 0 to byte 2 and blue 30 from byte 2 to byte 0, while green and alpha
  // stay in place.
  const ZtByte want[4] = {30, 20, 10, 40};
  EXPECT_EQ(std::memcmp(bgra, want, 4), 0);
}

// The round trip loses nothing because a bit becomes gray 0 or 255, and the threshold at 128 maps
// these back to the same bit. A width of 45 leaves five pixels in a partly used sixth byte.
TEST(ImageCopy, BinaryThroughGrayAndBackIsExact) {
  for (ZtUInt origin : {ZTBASE_IMGORIGIN_TOP, ZTBASE_IMGORIGIN_BOTTOM}) {
    ImagePtr binary = MakeImage(45, 9, ZTBASE_IMGTYPE_BINARY, origin);
    ASSERT_TRUE(binary);
    FillRandom(binary.get(), 77);
    ZtImage gray = nullptr, back = nullptr;
    // Origin 0 asks for the origin of the source.
    ASSERT_EQ(ZtBase_CloneImage(binary.get(), ZTBASE_IMGTYPE_GRAY, 0, &gray), ZTBASE_ERR_OK);
    ImagePtr g(gray);
    // The two origin values add up to 3, so this picks the other one. The rows are then stored in
    // reverse order, yet the pixels must match by picture position.
    ASSERT_EQ(ZtBase_CloneImage(gray, ZTBASE_IMGTYPE_BINARY, 3 - origin, &back), ZTBASE_ERR_OK);
    ImagePtr b(back);
    EXPECT_EQ(AllPixels(back), AllPixels(binary.get()));
  }
}

// The first pair has equal areas, 10 x 20 against 20 x 10, so comparing pixel counts wouldn't be
// enough. The other two differ by one column and by one row.
TEST(ImageCopy, RefusesSameHandleAndRegionsOfOtherSize) {
  ImagePtr a = MakeImage(30, 30, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP);
  ImagePtr b = MakeImage(30, 30, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP);
  ASSERT_TRUE(a && b);
  FillRandom(a.get(), 1);
  FillRandom(b.get(), 2);
  const std::vector<ZtImagePixel> before = AllPixels(b.get());
  struct Case {
    ZtImageRoi srcRoi, dstRoi;
    ZtResult expected;
  } const cases[] = {
      {{0, 0, 10, 20}, {0, 0, 20, 10}, ZTBASE_ERR_MISMATCH},
      {{0, 0, 10, 20}, {5, 5, 16, 25}, ZTBASE_ERR_MISMATCH},
      {{0, 0, 10, 20}, {5, 5, 15, 24}, ZTBASE_ERR_MISMATCH},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ZtBase_SetImageROI(a.get(), &c.srcRoi), ZTBASE_ERR_OK);
    ASSERT_EQ(ZtBase_SetImageROI(b.get(), &c.dstRoi), ZTBASE_ERR_OK);
    EXPECT_EQ(ZtBase_CopyImage(a.get(), b.get()), c.expected);
  }
  // The regions trivially have equal size here, so this refusal can come only from the handles
  // being the same.
  EXPECT_EQ(ZtBase_CopyImage(a.get(), a.get()), ZTBASE_ERR_INVALIDARG);
  // One comparison at the end covers all refused copies: none may have written part of its region
  // first.
  EXPECT_EQ(AllPixels(b.get()), before);
}

TEST(ImageCopy, CloneOfRegionKeepsTypeOriginAndResolution) {
  ImagePtr src = MakeImage(20, 11, ZTBASE_IMGTYPE_BGRA, ZTBASE_IMGORIGIN_BOTTOM);
  ASSERT_TRUE(src);
  FillRandom(src.get(), 5);
  // The region is 7 x 7, so the clone needs 7 * 4 = 28 bytes a row, which is already a multiple of
  // four.
  SetRoi(src.get(), 2, 3, 9, 10);
  ASSERT_EQ(ZtBase_SetImageDpi(src.get(), 300, 150), ZTBASE_ERR_OK);

  ZtImage clone = nullptr;
  // Zero for type and origin means keep those of the source.
  ASSERT_EQ(ZtBase_CloneImage(src.get(), 0, 0, &clone), ZTBASE_ERR_OK);
  ImagePtr owned(clone);
  const ZtImageInfo info = InfoOf(clone);
  EXPECT_EQ(info.width, 7u);
  EXPECT_EQ(info.height, 7u);
  EXPECT_EQ(info.type, ZTBASE_IMGTYPE_BGRA);
  EXPECT_EQ(info.origin, ZTBASE_IMGORIGIN_BOTTOM);
  EXPECT_EQ(info.widthStep, 28u);
  // The region of the clone covers its whole picture; it doesn't repeat the source's coordinates.
  const ZtImageRoi roi = RoiOf(clone);
  EXPECT_EQ(roi.right, 7u);
  EXPECT_EQ(roi.bottom, 7u);
  ZtUInt xDpi = 0, yDpi = 0;
  ASSERT_EQ(ZtBase_GetImageDpi(clone, &xDpi, &yDpi), ZTBASE_ERR_OK);
  EXPECT_EQ(xDpi, 300u);
  EXPECT_EQ(yDpi, 150u);
  for (ZtUInt y = 0; y < 7; ++y)
    for (ZtUInt x = 0; x < 7; ++x) EXPECT_EQ(PixelAt(clone, x, y), PixelAt(src.get(), x + 2, y + 3));

  // A clone owns its pixels: changing the source afterwards leaves it alone.
  const std::vector<ZtImagePixel> cloned = AllPixels(clone);
  FillRandom(src.get(), 6);
  EXPECT_EQ(AllPixels(clone), cloned);
}

TEST(ImageCopy, CloneRefusesTypeOrOriginOutOfRange) {
  ImagePtr src = MakeImage(4, 4, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP);
  ASSERT_TRUE(src);
  // Each case has one bad value and leaves the other valid, so both checks are exercised
  // separately. Zero is valid here, unlike in CreateImage.
  struct Case {
    ZtUInt type, origin;
  } const cases[] = {{7, 0}, {0, 3}, {100, 1}};
  for (const Case& c : cases) {
    ZtImage clone = nullptr;
    EXPECT_EQ(ZtBase_CloneImage(src.get(), c.type, c.origin, &clone), ZTBASE_ERR_INVALIDARG)
        << c.type << "/" << c.origin;
    EXPECT_EQ(clone, nullptr);
  }
}

TEST(ImageCopy, CreateFromDataMakesOwningConvertedCopyOfRegion) {
  // RGB, 5 x 4, stored bottom row first, rows of 16 bytes.
  std::vector<ZtByte> memory(16 * 4);
  // The factor 13 is odd, so the 64 bytes all differ modulo 256 and a read from a wrong offset
  // can't match by chance.
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<ZtByte>(i * 13 + 1);
  const ZtImageInfo info = {5, 4, ZTBASE_IMGTYPE_RGB, 16, ZTBASE_IMGORIGIN_BOTTOM};
  // A view of the same bytes that serves as reference for the expected pixels. Its 600 dpi must
  // not reach the new image, which is made from the memory and starts at 96.
  ZtImage wrapped = nullptr;
  ASSERT_EQ(ZtBase_CreateImageWithData(memory.data(), &info, &wrapped), ZTBASE_ERR_OK);
  ImagePtr reference(wrapped);
  ASSERT_EQ(ZtBase_SetImageDpi(wrapped, 600, 600), ZTBASE_ERR_OK);

  const ZtImageRoi roi = {1, 1, 4, 3};
  ZtImage image = nullptr;
  ASSERT_EQ(ZtBase_CreateImageFromData(memory.data(), &info, &roi, ZTBASE_IMGTYPE_BGRA, ZTBASE_IMGORIGIN_TOP, &image),
            ZTBASE_ERR_OK);
  ImagePtr owned(image);
  const ZtImageInfo got = InfoOf(image);
  EXPECT_EQ(got.width, 3u);
  EXPECT_EQ(got.height, 2u);
  EXPECT_EQ(got.type, ZTBASE_IMGTYPE_BGRA);
  EXPECT_EQ(got.origin, ZTBASE_IMGORIGIN_TOP);
  ZtUInt xDpi = 0, yDpi = 0;
  ASSERT_EQ(ZtBase_GetImageDpi(image, &xDpi, &yDpi), ZTBASE_ERR_OK);
  EXPECT_EQ(xDpi, 96u);
  EXPECT_EQ(yDpi, 96u);
  std::vector<ZtImagePixel> want;
  // Builds the pixels top row first, in the order of AllPixels. Picture position (1,1) lies in
  // stored row 2 at byte 2 * 16 + 3 = 35, so it reads as 200, 213, 226 and gets alpha 255.
  for (ZtUInt y = 1; y < 3; ++y)
    for (ZtUInt x = 1; x < 4; ++x) want.push_back(ExpectedConversion(ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_BGRA, PixelAt(wrapped, x, y)));
  EXPECT_EQ(AllPixels(image), want);
  // The expected pixels had to be collected before this, as the reference reads the same memory.
  // The new image must not notice the wipe.
  std::fill(memory.begin(), memory.end(), 0);
  EXPECT_EQ(AllPixels(image), want);

  // Without a region the whole picture is copied.
  ZtImage whole = nullptr;
  // Zero type and origin take the values from the description. The memory is all zeros by now, so
  // just width and origin are checked.
  ASSERT_EQ(ZtBase_CreateImageFromData(memory.data(), &info, nullptr, 0, 0, &whole), ZTBASE_ERR_OK);
  ImagePtr ownedWhole(whole);
  EXPECT_EQ(InfoOf(whole).width, 5u);
  EXPECT_EQ(InfoOf(whole).origin, ZTBASE_IMGORIGIN_BOTTOM);
}

TEST(ImageCopy, CreateFromDataRefusals) {
  std::vector<ZtByte> memory(16 * 4);
  const ZtImageInfo good = {5, 4, ZTBASE_IMGTYPE_RGB, 16, ZTBASE_IMGORIGIN_TOP};
  // A row of five RGB pixels needs 15 bytes, so 14 is one too few.
  const ZtImageInfo shortStride = {5, 4, ZTBASE_IMGTYPE_RGB, 14, ZTBASE_IMGORIGIN_TOP};
  const ZtImageRoi outside = {0, 0, 6, 4};
  const ZtImageRoi empty = {2, 0, 2, 4};
  // A null region stands for the whole picture, which lets the stride and type cases fail for
  // their own reason alone.
  struct Case {
    const char* what;
    const ZtImageInfo* info;
    const ZtImageRoi* roi;
    ZtUInt type;
    ZtResult expected;
  } const cases[] = {
      {"stride below a row", &shortStride, nullptr, 0, ZTBASE_ERR_INVALIDARG},
      {"region outside", &good, &outside, 0, ZTBASE_ERR_INVALIDARG},
      {"empty region", &good, &empty, 0, ZTBASE_ERR_INVALIDARG},
      {"type out of range", &good, nullptr, 9, ZTBASE_ERR_INVALIDARG},
  };
  for (const Case& c : cases) {
    ZtImage image = nullptr;
    EXPECT_EQ(ZtBase_CreateImageFromData(memory.data(), c.info, c.roi, c.type, 0, &image), c.expected) << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
  }
}

}  // namespace
