// Reduced loads for previews: the size each format comes back at, the page's own facts beside it,
// box means against the whole page, and the reduction of an image in memory.
#include <gtest/gtest.h>

#include <string>

#include "test_pages.h"

using namespace imgtest;

namespace {

ImagePtr Reduced(ZtImage image, ZtUInt minWidth, ZtUInt minHeight) {
  ZtImage out = nullptr;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_ReduceImage(image, minWidth, minHeight, &out));
  return ImagePtr(out);
}

TEST(ReducedLoad, EachFormatComesBackCoveringTheWantedSize) {
  TempDir dir;
  struct Case {
    const char* name;
    ZtUInt type;
    ZtUInt minWidth, minHeight;
    ZtUInt width, height;  // what comes back
    ZtUInt loadedType;
    double bound;  // mean difference to the whole page reduced in memory; -1: not compared
  } cases[] = {
      // JPEG: libjpeg's scale in eighths, the smallest covering both sides (1/8, 3/8, 8/8).
      {"a.jpg", ZTBASE_IMGTYPE_RGB, 84, 120, 100, 141, ZTBASE_IMGTYPE_RGB, 3.0},
      {"b.jpg", ZTBASE_IMGTYPE_GRAY, 250, 300, 300, 423, ZTBASE_IMGTYPE_GRAY, -1},  // no whole factor to compare
      {"c.jpg", ZTBASE_IMGTYPE_RGB, 800, 1128, 800, 1128, ZTBASE_IMGTYPE_RGB, 0},  // no smaller scale covers it
      // Others: the largest whole factor, the last box of a row or column holding the rest.
      {"d.png", ZTBASE_IMGTYPE_RGB, 84, 120, 89, 126, ZTBASE_IMGTYPE_RGB, 0},
      {"e.tif", ZTBASE_IMGTYPE_GRAY, 84, 120, 89, 126, ZTBASE_IMGTYPE_GRAY, 0},
      {"f.bmp", ZTBASE_IMGTYPE_BINARY, 84, 120, 89, 126, ZTBASE_IMGTYPE_GRAY, 0},
      {"g.png", ZTBASE_IMGTYPE_RGBA, 84, 120, 89, 126, ZTBASE_IMGTYPE_RGBA, 0},
      {"h.png", ZTBASE_IMGTYPE_RGB, 500, 600, 800, 1128, ZTBASE_IMGTYPE_RGB, 0},  // a factor of 1 keeps the page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    ImagePtr page = MakePage(800, 1128, c.type, Pattern::Smooth, 7, 200, 200);
    const ZtImgFmtSaveInfo save = {95, 5, 95};
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, &save, path.c_str()));
    ImagePtr whole = Load(path);
    ASSERT_TRUE(whole);

    ZtImgFmtImageInfo info{};
    ZtImage image = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadReducedImage(path.c_str(), c.minWidth, c.minHeight, &info, 1, &image));
    ImagePtr reduced(image);
    EXPECT_EQ(800u, info.width);
    EXPECT_EQ(1128u, info.height);
    EXPECT_EQ(c.type, info.type);
    const ZtImageInfo got = InfoOf(reduced.get());
    EXPECT_EQ(c.width, got.width);
    EXPECT_EQ(c.height, got.height);
    EXPECT_EQ(c.loadedType, got.type);
    EXPECT_EQ(ZTBASE_IMGORIGIN_TOP, got.origin);
    // The physical size stays: the resolution shrinks with the picture.
    ZtUInt xDpi = 0, yDpi = 0;
    DpiOf(reduced.get(), &xDpi, &yDpi);
    EXPECT_NEAR(200.0 * got.width / 800, xDpi, 1.0);

    // What came back looks like the whole page brought to the same size by box means.
    if (c.bound >= 0) {
      // The same factor: other formats are reduced from the wanted size, JPEG's eighths from the size it gave.
      ImagePtr reference = Reduced(whole.get(), c.minWidth, c.minHeight);
      if (InfoOf(reference.get()).width != got.width) reference = Reduced(whole.get(), got.width, got.height);
      ImagePtr compared = Converted(reference.get(), got.type);
      ASSERT_EQ(got.width, InfoOf(compared.get()).width);
      EXPECT_LE(MeanDifference(reduced.get(), compared.get()), c.bound);
    }

    // The reader form gives the same picture.
    ZtImgFmtReader__* reader = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
    ZtImage again = nullptr;
    EXPECT_EQ(ZTBASE_ERR_OK,
              ZtImgFmt_LoadReducedImageFromReader(reader, 0, c.minWidth, c.minHeight, nullptr, 1, &again));
    ImagePtr second(again);
    EXPECT_EQ(0, DifferentPixels(reduced.get(), second.get()));
    ZtImgFmt_CloseImageReader(reader);
  }
}

TEST(ReducedLoad, BoxMeansOfAnImageInMemory) {
  // A 5 x 3 grey image reduced by 2: boxes of 2 x 2, then the last column and row take what remains.
  ImagePtr page = MakePage(5, 3, ZTBASE_IMGTYPE_GRAY, Pattern::Noise, 1);
  const ZtImageInfo info = InfoOf(page.get());
  ZtByte* data = nullptr;
  ZtBase_GetImageData(page.get(), &data);
  const ZtByte values[3][5] = {{0, 10, 20, 30, 40}, {2, 12, 22, 32, 41}, {100, 200, 255, 255, 7}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) data[y * info.widthStep + x] = values[y][x];
  ImagePtr reduced = Reduced(page.get(), 2, 1);
  const ZtImageInfo got = InfoOf(reduced.get());
  ASSERT_EQ(3u, got.width);
  ASSERT_EQ(2u, got.height);
  const ZtByte expected[2][3] = {{6, 26, 41}, {150, 255, 7}};  // rounded means: 24/4, 104/4, 81/2; 300/2, 510/2, 7
  ZtByte* out = nullptr;
  ZtBase_GetImageData(reduced.get(), &out);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(expected[y][x], out[y * got.widthStep + x]) << x << "," << y;

  // 1-bit: white is 1; a box of two white and two black pixels is mid grey.
  ImagePtr binary = MakePage(16, 2, ZTBASE_IMGTYPE_BINARY, Pattern::Noise, 1);
  ZtBase_GetImageData(binary.get(), &data);
  const ZtImageInfo b = InfoOf(binary.get());
  data[0] = 0xF0;  // white, white, white, white, black x 4
  data[1] = 0xFF;
  data[b.widthStep] = 0x30;  // black, black, white, white, black x 4
  data[b.widthStep + 1] = 0x00;
  ImagePtr grey = Reduced(binary.get(), 8, 1);
  ASSERT_EQ(ZTBASE_IMGTYPE_GRAY, InfoOf(grey.get()).type);
  ZtBase_GetImageData(grey.get(), &out);
  EXPECT_EQ(128, out[0]);  // (255 + 255 + 0 + 0) / 4 rounded
  EXPECT_EQ(255, out[1]);
  EXPECT_EQ(0, out[2]);
  EXPECT_EQ(128, out[4]);

  // Too small to reduce: a whole copy in the image's own type; bad arguments change nothing.
  ImagePtr copy = Reduced(binary.get(), 16, 2);
  EXPECT_EQ(ZTBASE_IMGTYPE_BINARY, InfoOf(copy.get()).type);
  EXPECT_EQ(0, DifferentPixels(copy.get(), binary.get()));
  ZtImage untouched = nullptr;
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_ReduceImage(nullptr, 1, 1, &untouched));
  EXPECT_EQ(nullptr, untouched);
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_LoadReducedImage(nullptr, 1, 1, nullptr, 1, &untouched));
  TempDir dir;
  EXPECT_EQ(9u, ZtImgFmt_LoadReducedImage(dir.File("missing.jpg").c_str(), 1, 1, nullptr, 1, &untouched));
  EXPECT_EQ(nullptr, untouched);
}

}  // namespace
