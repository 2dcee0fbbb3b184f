// Pages saved in every format and loaded again keep their size, type where the format has it,
// resolution where the format carries one, and (lossless formats) every pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_pages.h"

using namespace imgtest;

namespace {

// Saves generated pages through ZtImgFmt, loads them back and compares the result with the page
// still held in memory, converted to the type the load should give. One test walks the format
// table below against the six pixel types; the others check the facts a reader gives, regions with
// a bottom origin, and files of several pages. The tests share just these constant tables, and
// each makes its own TempDir, so no file passes from one test to another. The order of types here
// is also the index order of the per-type arrays in the table.
const ZtUInt kTypes[] = {ZTBASE_IMGTYPE_BINARY, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGTYPE_BGR,
                         ZTBASE_IMGTYPE_RGB,    ZTBASE_IMGTYPE_BGRA, ZTBASE_IMGTYPE_RGBA};

// One row is a format with one save setting. For a given type exactly one of expected and
// lossyType is non-zero, and that one names the type the load must give.
struct Format {
  const char* name;
  // Becomes the end of the path; apart from info, nothing else in the row reaches the save call.
  const char* extension;
  // In the tif and pdf rows the second number goes with the compression in the row's name, such as
  // 4 for g4 and 7 for jpeg or dct.
  ZtImgFmtSaveInfo info;
  // When false, the load must answer 96 on both axes although the page was saved with 200 and 300.
  bool carriesDpi;
  // Loaded type for each saved type 1..6; 0 means lossy for that type.
  ZtUInt expected[6];
  // Lossy types: loaded type and the allowed mean difference of samples.
  ZtUInt lossyType[6];
  // Read just for types whose expected entry is 0, so rows without such a type leave it at 0.
  double lossyBound;
};

// C and A are the RGB orders, so pages saved as BGR or BGRA are expected back as RGB or RGBA.
constexpr ZtUInt B = ZTBASE_IMGTYPE_BINARY, G = ZTBASE_IMGTYPE_GRAY, C = ZTBASE_IMGTYPE_RGB,
                 A = ZTBASE_IMGTYPE_RGBA;

// In the "tiff jpeg" row a binary page must return as B with equal pixels, while a grey one has
// expected 0 and so must return as G with a mean difference under 6. In the pbm row even colour
// pages count as lossless: the stored bits must match what Converted makes of the page.
const Format kFormats[] = {
    {"jpeg", "jpg", {95, 5, 80}, true, {0, 0, 0, 0, 0, 0}, {G, G, C, C, C, C}, 12.0},
    {"bmp", "bmp", {80, 5, 80}, true, {B, G, C, C, A, A}, {}, 0},
    {"png", "png", {80, 5, 80}, true, {B, G, C, C, A, A}, {}, 0},
    {"ppm", "ppm", {80, 5, 80}, false, {C, C, C, C, C, C}, {}, 0},
    {"pgm", "pgm", {80, 5, 80}, false, {G, G, G, G, G, G}, {}, 0},
    {"pbm", "pbm", {80, 5, 80}, false, {B, B, B, B, B, B}, {}, 0},
    {"tiff none", "tif", {80, 1, 80}, true, {B, G, C, C, A, A}, {}, 0},
    {"tiff lzw", "tiff", {80, 5, 80}, true, {B, G, C, C, A, A}, {}, 0},
    {"tiff g4 (lzw for others)", "tif", {80, 4, 80}, true, {B, G, C, C, A, A}, {}, 0},
    {"tiff jpeg (lzw for 1-bit)", "tif", {80, 7, 95}, true, {B, 0, 0, 0, 0, 0}, {0, G, C, C, C, C}, 6.0},
    {"tiff other code (lzw)", "tif", {80, 32773, 80}, true, {B, G, C, C, A, A}, {}, 0},
    {"pdf none", "pdf", {80, 1, 80}, true, {B, G, C, C, C, C}, {}, 0},
    {"pdf flate", "pdf", {80, 5, 80}, true, {B, G, C, C, C, C}, {}, 0},
    {"pdf g4 (flate for others)", "pdf", {80, 4, 80}, true, {B, G, C, C, C, C}, {}, 0},
    {"pdf dct (flate for 1-bit)", "pdf", {80, 7, 95}, true, {B, 0, 0, 0, 0, 0}, {0, G, C, C, C, C}, 6.0},
    {"gif", "gif", {80, 5, 80}, false, {B, G, C, C, C, C}, {}, 0},
};

TEST(RoundTrip, EveryFormatKeepsSizeTypeResolutionAndPixels) {
  TempDir dir;
  for (const Format& f : kFormats) {
    for (std::size_t t = 0; t < 6; ++t) {
      const ZtUInt type = kTypes[t];
      const bool lossless = f.expected[t] != 0;
      SCOPED_TRACE(std::string(f.name) + ", saved type " + std::to_string(type));
      // Odd sizes catch row padding; distinct x and y resolutions catch swapped axes.
      const bool gifColour = std::string(f.extension) == "gif" && type > G;
      // A mean bound suits smooth content, which lossy coding changes little. GIF holds at most
      // 256 colours a frame, so colour pages for it use the palette pattern; noise would lose
      // pixels there.
      const Pattern pattern = !lossless ? Pattern::Smooth : gifColour ? Pattern::Palette : Pattern::Noise;
      // At 97 pixels a 1-bit row fills 12 bytes and one bit, and an RGB row takes 291 bytes, no
      // multiple of four.
      ImagePtr page = MakePage(97, 61, type, pattern, static_cast<std::uint32_t>(t + 1), 200, 300);
      // Types and rows with the same extension reuse one path, so a save must replace the file
      // before it.
      const std::string path = dir.File(std::string("page.") + f.extension);
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, &f.info, path.c_str()));

      ZtResult result = 0;
      ImagePtr loaded = Load(path, &result);
      ASSERT_EQ(ZTBASE_ERR_OK, result);
      ASSERT_TRUE(loaded);
      const ZtImageInfo info = InfoOf(loaded.get());
      EXPECT_EQ(97u, info.width);
      EXPECT_EQ(61u, info.height);
      EXPECT_EQ(ZTBASE_IMGORIGIN_TOP, info.origin);
      const ZtUInt want = lossless ? f.expected[t] : f.lossyType[t];
      EXPECT_EQ(want, info.type);
      ZtUInt x = 0, y = 0;
      DpiOf(loaded.get(), &x, &y);
      EXPECT_EQ(f.carriesDpi ? 200u : 96u, x);
      EXPECT_EQ(f.carriesDpi ? 300u : 96u, y);
      // Converting to the wanted type first keeps intended changes, such as dropped alpha or
      // swapped channels, from counting as differences.
      ImagePtr expected = Converted(page.get(), want);
      if (lossless) EXPECT_EQ(0, DifferentPixels(loaded.get(), expected.get()));
      else EXPECT_LT(MeanDifference(loaded.get(), expected.get()), f.lossyBound);
    }
  }
}

// A reader tells size, type and resolution without decoding, the same as the decoded page.
TEST(RoundTrip, ReaderInformationMatchesTheLoadedPage) {
  TempDir dir;
  const char* extensions[] = {"jpg", "bmp", "png", "ppm", "pgm", "pbm", "tif", "pdf", "gif"};
  for (const char* ext : extensions) {
    SCOPED_TRACE(ext);
    ImagePtr page = MakePage(40, 30, ZTBASE_IMGTYPE_GRAY, Pattern::Smooth, 3, 150, 150);
    const std::string path = dir.File(std::string("info.") + ext);
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, path.c_str()));
    ZtImgFmtReader__* reader = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
    ZtUInt count = 0;
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_GetImagePageCount(reader, &count));
    EXPECT_EQ(1u, count);
    ZtImgFmtImageInfo info = {};
    // With no image asked for, the call fills in the facts alone; the next call does the reverse.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, 0, &info, 0, 0, nullptr));
    ZtImage image = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &image));
    ImagePtr owned(image);
    const ZtImageInfo loaded = InfoOf(image);
    EXPECT_EQ(loaded.width, info.width);
    EXPECT_EQ(loaded.height, info.height);
    EXPECT_EQ(loaded.type, info.type);
    ZtUInt x = 0, y = 0;
    DpiOf(image, &x, &y);
    // A reader may answer 0 for the resolution, while the loaded image can still carry a default
    // such as 96, so the two are compared only when the reader gives one.
    if (info.xDpi) {
      EXPECT_EQ(x, info.xDpi);
    }
    // Pages count from 0, so in a file of one page index 1 is the first past the end.
    EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_LoadImageFromReader(reader, 1, &info, 0, 0, nullptr));
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageReader(reader));
  }
}

// What is stored is the picture (top row first) of the region of interest, whatever the origin;
// loading may ask for the bottom row first and for another type.
TEST(RoundTrip, RegionOfInterestOriginAndLoadConversion) {
  TempDir dir;
  struct Case {
    ZtUInt type;
    const char* extension;
  } cases[] = {{ZTBASE_IMGTYPE_BINARY, "png"}, {ZTBASE_IMGTYPE_BINARY, "tif"}, {ZTBASE_IMGTYPE_BGR, "bmp"},
               {ZTBASE_IMGTYPE_RGBA, "tif"},   {ZTBASE_IMGTYPE_GRAY, "pdf"},   {ZTBASE_IMGTYPE_RGB, "ppm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " type " + std::to_string(c.type));
    ImagePtr page = MakePage(50, 40, c.type, Pattern::Noise, 9, 300, 300, ZTBASE_IMGORIGIN_BOTTOM);
    const ZtImageRoi roi = {3, 5, 44, 31};  // starts off a byte boundary for 1-bit pages
    // The region stays set on the page, so both the save and the later Converted call work on it.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetImageROI(page.get(), &roi));
    const std::string path = dir.File(std::string("roi.") + c.extension);
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, path.c_str()));
    ImagePtr region = Converted(page.get(), 0);  // the region as its own image

    ImagePtr loaded = Load(path, nullptr, 0, ZTBASE_IMGORIGIN_BOTTOM);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ZTBASE_IMGORIGIN_BOTTOM, InfoOf(loaded.get()).origin);
    EXPECT_EQ(0, DifferentPixels(loaded.get(), region.get()));

    ImagePtr asRgba = Load(path, nullptr, ZTBASE_IMGTYPE_RGBA, 0);
    ASSERT_TRUE(asRgba);
    EXPECT_EQ(ZTBASE_IMGTYPE_RGBA, InfoOf(asRgba.get()).type);
    // Comparing in RGB leaves alpha out and lets binary and grey sources match the RGBA load.
    EXPECT_EQ(0, DifferentPixels(Converted(asRgba.get(), ZTBASE_IMGTYPE_RGB).get(),
                                 Converted(region.get(), ZTBASE_IMGTYPE_RGB).get()));
  }
}

// Multi-page files keep the order, size and type of their pages.
TEST(RoundTrip, MultiPageFilesKeepEveryPage) {
  TempDir dir;
  struct PageSpec {
    ZtUInt width, height, type;
  } pages[] = {{64, 48, ZTBASE_IMGTYPE_BINARY}, {33, 70, ZTBASE_IMGTYPE_GRAY}, {51, 29, ZTBASE_IMGTYPE_RGB}};
  for (const char* ext : {"tif", "pdf", "gif"}) {
    SCOPED_TRACE(ext);
    const std::string path = dir.File(std::string("multi.") + ext);
    ZtImgFmtWriter__* writer = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
    std::vector<ImagePtr> written;
    for (std::size_t i = 0; i < 3; ++i) {
      // The same pages go to all three formats, so the RGB page must keep within GIF's colour
      // limit.
      const Pattern pattern = pages[i].type == ZTBASE_IMGTYPE_RGB ? Pattern::Palette : Pattern::Noise;
      // The pages stay in memory until the file is read back; size, type and seed differ for each,
      // so pages in the wrong order would show.
      written.push_back(MakePage(pages[i].width, pages[i].height, pages[i].type, pattern, 20 + i, 150, 150));
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, written.back().get(), nullptr));
    }
    EXPECT_FALSE(FileExists(path)) << "the file appears only when complete";
    // Closing puts the file at its path, so the reader can be opened only after this.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));

    ZtImgFmtReader__* reader = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
    ZtUInt count = 0;
    ZtImgFmt_GetImagePageCount(reader, &count);
    ASSERT_EQ(3u, count);
    for (ZtUInt i = 0; i < 3; ++i) {
      ZtImage image = nullptr;
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, i, nullptr, 0, 1, &image));
      ImagePtr owned(image);
      // Binary, grey and RGB come back unchanged from tif, pdf and gif, as the table above
      // expects, so no conversion is needed before comparing.
      EXPECT_EQ(pages[i].type, InfoOf(image).type) << "page " << i;
      EXPECT_EQ(0, DifferentPixels(image, written[i].get())) << "page " << i;
    }
    ZtImgFmt_CloseImageReader(reader);
  }
}

}  // namespace
