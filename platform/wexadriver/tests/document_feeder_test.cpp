// Real documents in the feeder: the page images of a folder in name order, one sheet per two pages
// in duplex, each scaled to the chosen resolution and paper in the chosen mode.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ZtImgFmt.h"
#include "sim_fixture.h"

using namespace simtest;

namespace {

// A grey page of 1654 × 2339 pixels (A4 at 200 dpi) with a black square of `mark` pixels at (400, 600).
void save_page(const std::string& path, int mark) {
  ZtImage page = nullptr;
  ASSERT_EQ(ZtBase_CreateImage(1654, 2339, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, &page), 0u);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  std::memset(data, 255, static_cast<size_t>(info.widthStep) * info.height);
  for (int y = 600; y < 600 + mark; ++y) std::memset(data + static_cast<size_t>(y) * info.widthStep + 400, 0, mark);
  ZtBase_SetImageDpi(page, 200, 200);
  EXPECT_EQ(ZtImgFmt_SaveImage(page, 0, nullptr, path.c_str()), 0u);
  ZtBase_DestroyImage(page);
}

class DocumentFeeder : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    folder_ = testing::TempDir() + "wexadriver_documents_" + std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Name order, not writing order; a file of another kind is not a page.
    save_page(folder_ + "/b.png", 100);
    save_page(folder_ + "/a.tif", 50);
    save_page(folder_ + "/c.jpg", 200);
    std::ofstream(folder_ + "/notes.txt") << "not a page";
    setenv("WEXA_SIM_DOCUMENTS", folder_.c_str(), 1);
    wexadriver_sim_reset();
    open_first();
  }
  void TearDown() override {
    SimTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(DocumentFeeder, DuplexSheetsCarryThePagesInNameOrderThenTheFeederIsEmpty) {
  set_text(h, "mode", "256级灰度");
  set_int(h, "resolution", 200);
  set_text(h, "page", "双面");
  std::vector<Frame> frames;
  for (int guard = 0; guard < 10; ++guard) {
    Frame f = scan_frame(h);
    if (f.start_status != ZT_SCANNER_OK) {
      EXPECT_EQ(ZT_SCANNER_NO_PAPER, f.start_status);
      break;
    }
    frames.push_back(std::move(f));
  }
  // Three pages: two sheets, the second with a blank back.
  ASSERT_EQ(4u, frames.size());
  for (const Frame& f : frames) {
    EXPECT_EQ(1654, f.params[3]);
    EXPECT_EQ(2339, f.params[4]);
  }
  // The pages at their own resolution come through pixel for pixel: a.tif, b.png, c.jpg, blank.
  const int squares[] = {50, 100, 200, 0};
  for (int i = 0; i < 4; ++i) {
    const Frame& f = frames[static_cast<size_t>(i)];
    const int width = f.params[3];
    int n = 0;
    for (int y = 600; y < 900; ++y)
      for (int x = 400; x < 700; ++x) n += f.bytes[static_cast<size_t>(y) * width + x] < 128;
    const int side = squares[i];
    EXPECT_NEAR(side * side, n, side * 4) << "frame " << i;
  }
}

TEST_F(DocumentFeeder, PagesAreScaledToTheResolutionAndScannedInTheMode) {
  set_text(h, "page", "单面");
  set_text(h, "mode", "黑白");
  set_int(h, "resolution", 100);
  Frame f = scan_frame(h);
  ASSERT_EQ(ZT_SCANNER_OK, f.start_status);
  // A4 at 100 dpi, 1 bit per pixel: the 50-pixel square of a.tif is 25 pixels at (200, 300).
  ASSERT_EQ(827, f.params[3]);
  EXPECT_EQ(1, f.params[5]);
  const int bpl = f.params[2];
  int black = 0;
  for (int y = 290; y < 340; ++y)
    for (int x = 190; x < 240; ++x) black += (f.bytes[static_cast<size_t>(y) * bpl + x / 8] >> (7 - x % 8)) & 1;
  EXPECT_NEAR(25 * 25, black, 60);
  // Simplex: one sheet a page, three sheets.
  EXPECT_EQ(ZT_SCANNER_OK, scan_frame(h).start_status);
  EXPECT_EQ(ZT_SCANNER_OK, scan_frame(h).start_status);
  EXPECT_EQ(ZT_SCANNER_NO_PAPER, scan_frame(h).start_status);
}

}  // namespace
