// Large JPEG pages are coded in strips on several threads: the file must decode to exactly the pixels
// of libjpeg's own single-pass encode of the same page, and a failed write must keep the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "test_pages.h"

using namespace imgtest;

namespace {

// libjpeg's plain single-pass encode with the settings the writer uses (defaults, quality, density).
bool EncodeWithLibjpeg(ZtImage image, int quality, const std::string& path) {
  const ZtImageInfo info = InfoOf(image);
  ZtByte* data = nullptr;
  if (ZtBase_GetImageData(image, &data) != ZTBASE_ERR_OK) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = info.width;
  c.image_height = info.height;
  c.input_components = info.type == ZTBASE_IMGTYPE_GRAY ? 1 : 3;
  c.in_color_space = info.type == ZTBASE_IMGTYPE_GRAY ? JCS_GRAYSCALE : JCS_EXT_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.density_unit = 1;
  c.X_density = c.Y_density = 300;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row[1] = {data + static_cast<std::size_t>(c.next_scanline) * info.widthStep};
    jpeg_write_scanlines(&c, row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(file) == 0;
}

int RestartMarkers(const std::vector<std::uint8_t>& bytes) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] >= 0xD0 && bytes[i + 1] <= 0xD7) ++n;
  return n;
}

}  // namespace

TEST(JpegStrips, LargePagesDecodeToTheSinglePassPixels) {
  TempDir dir;
  // Heights on and off the 16-row MCU grid; widths off the 8-column block grid.
  const struct {
    ZtUInt width, height, type;
    Pattern pattern;
    int quality;
  } cases[] = {
      {1654, 2339, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 100},
      {1653, 2336, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 85},
      {1250, 1755, ZTBASE_IMGTYPE_GRAY, Pattern::Smooth, 100},
      {999, 777, ZTBASE_IMGTYPE_GRAY, Pattern::Noise, 75},  // few MCU rows: fewer strips or one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ImagePtr page = MakePage(c.width, c.height, c.type, c.pattern, 7);
    const std::string ours = dir.File("ours.jpg"), plain = dir.File("plain.jpg");
    const ZtImgFmtSaveInfo options{static_cast<ZtUInt>(c.quality), 5, 0};
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, &options, ours.c_str()));
    ASSERT_TRUE(EncodeWithLibjpeg(page.get(), c.quality, plain));
    ImagePtr a = Load(ours, nullptr, c.type), b = Load(plain, nullptr, c.type);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(0, DifferentPixels(a.get(), b.get()));
    ZtUInt x = 0, y = 0;
    DpiOf(a.get(), &x, &y);
    EXPECT_EQ(300u, x);
    EXPECT_EQ(300u, y);
    // An outside decoder reads the same pixels.
    int status = -1;
    const std::string sums = RunCommand("djpeg " + ours + " | md5sum; djpeg " + plain + " | md5sum", &status);
    EXPECT_EQ(0, status);
    ASSERT_GE(sums.size(), 66u);
    EXPECT_EQ(sums.substr(0, 32), sums.substr(sums.find('\n') + 1, 32)) << sums;
    if (std::thread::hardware_concurrency() > 1 && c.height > 1000) {
      EXPECT_GT(RestartMarkers(ReadBytes(ours)), 0) << "coded in one strip";
    }
  }
}

TEST(JpegStrips, AFailedWriteOfALargePageKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("page.jpg");
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  WriteBytes(path, old);
  ImagePtr page = MakePage(1654, 2339, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 3);
  signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG as on a full disk
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit lim = saved;
  lim.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &lim);
  const ZtImgFmtSaveInfo options{100, 5, 0};
  const ZtResult result = ZtImgFmt_SaveImage(page.get(), 0, &options, path.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_NE(ZTBASE_ERR_OK, result);
  EXPECT_EQ(old, ReadBytes(path));
  EXPECT_EQ(std::vector<std::string>{"page.jpg"}, dir.Entries());
}
