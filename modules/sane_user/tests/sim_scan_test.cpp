// Scans through the suite's backend and the simulated scanner: pages of every sheet, double feeds,
// cancel, an empty feeder, the single scan, and the same pages as Debian's scanimage gets.
#include <dirent.h>
#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace {

using scantest::Log;
using scantest::Report;
using scantest::SidePixels;
using scantest::SimScan;

TEST_F(SimScan, SheetsGiveOnePageASide) {
  const struct {
    const char* what;
    const char* page;
    const char* mode;
    int dpi;
    int sheets;
    size_t pages;
    ZtUInt type;
  } cases[] = {
      {"duplex colour", "双面", "24位彩色", 200, 3, 6, ZTBASE_IMGTYPE_RGB},
      {"simplex grey", "单面", "256级灰度", 150, 2, 2, ZTBASE_IMGTYPE_GRAY},
      {"simplex lineart", "单面", "黑白", 100, 3, 3, ZTBASE_IMGTYPE_BINARY},
      {"duplex colour at 300 dpi", "双面", "24位彩色", 300, 1, 2, ZTBASE_IMGTYPE_RGB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDevice(c.sheets);
    Set("page", c.page);
    Set("mode", c.mode);
    Set("resolution", c.dpi);
    Log().Clear();
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(Log().EndStatus(), 0);
    auto images = Log().Images();
    ASSERT_EQ(images.size(), c.pages) << Log().Sequence();
    for (const auto& image : images) {
      EXPECT_EQ(image.code, int(ZTSANE_IMAGETYPE_NORMAL));
      EXPECT_EQ(image.info.type, c.type);
      EXPECT_EQ(image.info.width, SidePixels(210, c.dpi));
      EXPECT_EQ(image.info.height, SidePixels(297, c.dpi));
      EXPECT_EQ(image.info.origin, ZTBASE_IMGORIGIN_TOP);
      EXPECT_EQ(image.dpi, ZtUInt(c.dpi));
    }
    EXPECT_EQ(Log().Count(Report::kNotify, 10), c.pages);
  }
}

// A double feed on sheet 2 of 3 (duplex). Checking: the pair's front is offered as abnormal; kept,
// its back follows as a normal page and the scan goes on to the end; discarded, the scan ends
// normally there. Stopping hands the pair over and ends with the double-feed status; discarding
// ends with it at once.
TEST_F(SimScan, DoubleFeedFollowsTheHandling) {
  const struct {
    const char* handling;
    std::vector<ZtUInt> answers;
    std::vector<int> types;
    int endStatus;
  } cases[] = {
      {"上传图像并校验", {ZTSANE_IMAGE_RESERVE}, {0, 0, 1, 0, 0, 0}, 0},
      {"上传图像并校验", {ZTSANE_IMAGE_DISCARD}, {0, 0, 1}, 0},
      {"上传图像并停止扫描", {}, {0, 0, 0, 0}, 0xDE09},
      {"丢弃图片并停止", {}, {0, 0}, 0xDE09},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handling + std::string(c.answers.empty() ? "" : " answered ") +
                 (c.answers.empty() ? "" : std::to_string(c.answers.front())));
    OpenDevice(3, R"(,"double-feed-at":2)");
    Set("double-feed", c.handling);
    Log().Clear();
    for (ZtUInt a : c.answers) Log().answers.push_back(a);
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(Log().EndStatus(), c.endStatus) << Log().Sequence();
    std::vector<int> types;
    for (const auto& image : Log().Images()) types.push_back(image.code);
    EXPECT_EQ(types, c.types) << Log().Sequence();
    if (c.endStatus != 0) {
      EXPECT_FALSE(Log().EndText().empty());
    }
    EXPECT_TRUE(Log().answers.empty()) << "every answer was asked for";
  }
}

// The backend names the handlings alike in every language; checking asks about the pair's front
// whichever language the user reads, and whichever spelling set it.
TEST_F(SimScan, DoubleFeedCheckAsksInEveryLanguage) {
  const struct {
    int code_page;
    const char* handling;
  } cases[] = {
      {LANG_CODE_PAGE_EN, "Keep image and check"},
      {LANG_CODE_PAGE_ZH_TW, "Keep image and check"},
      {LANG_CODE_PAGE_VI, "上传图像并校验"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.handling);
    lang_set_code_page(c.code_page);
    OpenDevice(3, R"(,"double-feed-at":2)");
    Set("double-feed", c.handling);
    EXPECT_EQ(Text("double-feed"), "Keep image and check");
    Set("page", "Simplex");
    Log().Clear();
    Log().answers.push_back(ZTSANE_IMAGE_RESERVE);
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    std::vector<int> types;
    for (const auto& image : Log().Images()) types.push_back(image.code);
    EXPECT_EQ(types, (std::vector<int>{0, 1, 0})) << Log().Sequence();
    EXPECT_TRUE(Log().answers.empty()) << "the pair's front was asked about";
  }
}

TEST_F(SimScan, EmptyFeederGivesItsEventsInOrder) {
  OpenDevice(0);
  ASSERT_EQ(ZtSane_StartDevice(device_, nullptr, scantest::EventCallback, nullptr, scantest::ImageCallback, nullptr),
            0u);
  ASSERT_TRUE(scantest::WaitFor([] { return Log().EndStatus() >= 0; }, 30000));
  // The window keeps the end on show; the caller hears nothing more until it is closed.
  scantest::WaitFor([] { return false; }, 1500);
  EXPECT_EQ(Log().Sequence(), "E1 N8 N12:7");
  EXPECT_FALSE(Log().EndText().empty()) << "the backend's text for an empty feeder";
  ASSERT_TRUE(scantest::WaitFor([] { return scantest::ClickProgressButton("pbtn_close"); }, 10000));
  ASSERT_TRUE(scantest::WaitForFinish());
  EXPECT_EQ(Log().Sequence(), "E1 N8 N12:7 E2");
  EXPECT_TRUE(Log().Images().empty());
}

TEST_F(SimScan, CancelFromTheWindowStopsCleanly) {
  OpenDevice(40);
  Set("resolution", 300);
  // The scan thread waits in its second page until the Cancel button has been pressed, so that the
  // cancel always lands in the middle of the scan.
  std::atomic<bool> clicked{false};
  Log().onImage = [&clicked] {
    if (Log().Images().size() != 2) return;
    scantest::WaitUntil([&clicked] { return clicked.load(); }, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the window's worker reports it
  };
  ASSERT_EQ(ZtSane_StartDevice(device_, nullptr, scantest::EventCallback, nullptr, scantest::ImageCallback, nullptr),
            0u);
  ASSERT_TRUE(scantest::WaitFor([] { return Log().Images().size() >= 2; }, 30000));
  ASSERT_TRUE(scantest::WaitFor([] { return scantest::ClickProgressButton("pbtn_cancelScan"); }, 10000));
  clicked = true;
  ASSERT_TRUE(scantest::WaitFor([] { return Log().EndStatus() >= 0; }, 30000));
  EXPECT_NE(Log().EndStatus(), 0) << "a cancelled scan does not end as a normal one";
  size_t pages = Log().Images().size();
  EXPECT_LT(pages, 80u);
  ASSERT_TRUE(scantest::WaitFor([] { return scantest::ClickProgressButton("pbtn_close"); }, 10000));
  ASSERT_TRUE(scantest::WaitForFinish());

  // The device scans on from where it stopped.
  Log().Clear();
  Set("scan-mode", std::string("扫描指定张数"));
  Set("scan-count", 2);
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
  EXPECT_EQ(Log().EndStatus(), 0);
  EXPECT_EQ(Log().Images().size(), 4u);
}

// A cancel while the first page of five sheets is handed over: the sheet in the paper path is read to
// its end, the scan ends as cancelled, and the next scan begins with the sheet after it, so that every
// sheet arrives once.
TEST_F(SimScan, CancelKeepsEverySheetOnce) {
  const struct {
    const char* page;
    size_t perSheet;
  } cases[] = {{"双面", 2}, {"单面", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    OpenDevice(5);
    Set("page", c.page);
    Log().Clear();
    ASSERT_EQ(scantest::ScanCancelledAtFirstPage(device_), 0u);
    EXPECT_EQ(Log().EndStatus(), SANE_STATUS_CANCELLED) << Log().EndText();
    EXPECT_EQ(Log().Images().size(), c.perSheet);
    int status = -1;
    ZtUInt sheet = 0;
    ASSERT_EQ(ZtSane_GetDeviceScanEnd(device_, &status, &sheet), 0u);
    EXPECT_EQ(status, SANE_STATUS_CANCELLED);
    EXPECT_EQ(sheet, 1u);

    Log().Clear();
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(Log().EndStatus(), 0);
    EXPECT_EQ(Log().Images().size(), 4 * c.perSheet) << "the four sheets behind the cancelled one";
    EXPECT_EQ(Log().Sheets(), (std::vector<int>{1, 2, 3, 4}));
  }
}

// What ended a scan, and on which sheet: the feeder run empty, a jam, a double feed stopped or discarded.
TEST_F(SimScan, TheEndNamesItsSheet) {
  const struct {
    const char* what;
    const char* extra;
    const char* handling;
    int status;
    ZtUInt sheet;
  } cases[] = {
      {"feeder empty", "", nullptr, 0, 3},
      {"jam", R"(,"paper-jam-at":2)", nullptr, SANE_STATUS_JAMMED, 2},
      {"double feed, stopping", R"(,"double-feed-at":2)", "上传图像并停止扫描", 0xDE09, 2},
      {"double feed, discarding", R"(,"double-feed-at":2)", "丢弃图片并停止", 0xDE09, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDevice(3, c.extra);
    if (c.handling) Set("double-feed", c.handling);
    Log().Clear();
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    int status = -1;
    ZtUInt sheet = 0;
    ASSERT_EQ(ZtSane_GetDeviceScanEnd(device_, &status, &sheet), 0u);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(status, Log().EndStatus());
    EXPECT_EQ(sheet, c.sheet);
  }
}

TEST_F(SimScan, SingleScanTakesOneSheetAndRestoresTheSettings) {
  const struct {
    const char* mode;
    const char* name;  // as the backend reports it in every language
    int count;
  } before[] = {{"连续扫描", "Continuous scanning", 5}, {"扫描指定张数", "Scan a given number of sheets", 2}};
  for (const auto& b : before) {
    SCOPED_TRACE(b.mode);
    OpenDevice(5);
    Set("resolution", 100);
    Set("scan-mode", std::string("扫描指定张数"));
    Set("scan-count", b.count);
    Set("scan-mode", std::string(b.mode));
    Log().Clear();
    ASSERT_EQ(scantest::ScanToEnd(device_, true), 0u);
    EXPECT_EQ(Log().Images().size(), 2u) << "one duplex sheet";
    EXPECT_EQ(Text("scan-mode"), b.name);
    EXPECT_EQ(Int("scan-count"), b.count);
    // A plain scan afterwards follows the restored settings.
    Log().Clear();
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(Log().Images().size(), std::string(b.mode) == "连续扫描" ? 8u : 2u * b.count);
  }
}

TEST_F(SimScan, ScanCallbacksRunOnTheLibrarysThreads) {
  OpenDevice(1);
  Set("resolution", 100);
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
  auto reports = Log().Reports();
  ASSERT_FALSE(reports.empty());
  for (const auto& r : reports)
    if (r.kind != Report::kNotify) {
      EXPECT_FALSE(r.onCallerThread) << "callback on the caller's thread";
    }
}

// PNM pages as Debian's scanimage writes them.
struct PnmPage {
  std::string magic;
  int width = 0, height = 0;
  std::string pixels;
};

bool ReadPnm(const std::string& path, PnmPage* page) {
  std::string text = scantest::ReadFile(path);
  std::istringstream in(text);
  in >> page->magic;
  auto skip = [&] {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
  };
  skip();
  in >> page->width;
  skip();
  in >> page->height;
  if (page->magic != "P4") {
    int maxval = 0;
    skip();
    in >> maxval;
  }
  in.get();  // the single white space before the data
  page->pixels = text.substr(static_cast<size_t>(in.tellg()));
  return in.good();
}

TEST_F(SimScan, PagesEqualWhatScanimageGets) {
  const struct {
    const char* mode;
    int dpi;
    const char* page;
    const char* magic;
  } cases[] = {
      {"24位彩色", 150, "双面", "P6"},
      {"256级灰度", 100, "单面", "P5"},
      {"黑白", 200, "单面", "P4"},
  };
  const std::string sane = work_.path() + "/sane.d";
  ::system(("mkdir -p '" + sane + "'").c_str());
  scantest::WriteFile(sane + "/dll.conf", "wexasane\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    OpenDevice(2);
    Set("mode", c.mode);
    Set("resolution", c.dpi);
    Set("page", c.page);
    Log().Clear();
    Log().keepPixels = true;
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    auto images = Log().Images();

    const std::string out = work_.path() + "/scanimage";
    ::system(("rm -rf '" + out + "' && mkdir -p '" + out + "'").c_str());
    std::ostringstream command;
    command << "env SANE_CONFIG_DIR='" << sane << "' LD_LIBRARY_PATH='" << SANE_USER_LIB_DIR << "'"
            << " WEXA_SIM_CATALOGUE='" << catalogue_ << "' WEXA_LOG_DIR='" << work_.path() << "/log'";
    if (*SANE_USER_SCANIMAGE_PRELOAD)
      command << " LD_PRELOAD='" << SANE_USER_SCANIMAGE_PRELOAD << "' ASAN_OPTIONS=detect_leaks=0";
    command << " scanimage -d 'wexasane:" << scantest::kSimDevice << "' --mode '" << c.mode << "' --resolution "
            << c.dpi << " --page '" << c.page << "' --format=pnm --batch='" << out << "/p%d.pnm'"
            << " >'" << out << "/stdout' 2>'" << out << "/stderr'";
    int exit = ::system(command.str().c_str());
    (void)exit;  // scanimage ends a batch with the feeder's "out of documents" status

    std::vector<PnmPage> pages;
    for (size_t i = 1;; ++i) {
      PnmPage page;
      std::string file = out + "/p" + std::to_string(i) + ".pnm";
      if (!scantest::ReadFile(file).size()) break;
      ASSERT_TRUE(ReadPnm(file, &page)) << file;
      pages.push_back(page);
    }
    ASSERT_EQ(pages.size(), images.size()) << scantest::ReadFile(out + "/stderr");
    ASSERT_FALSE(pages.empty());
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].magic, c.magic);
      EXPECT_EQ(ZtUInt(pages[i].width), images[i].info.width);
      EXPECT_EQ(ZtUInt(pages[i].height), images[i].info.height);
      ASSERT_EQ(pages[i].pixels.size(), images[i].pixels.size()) << "page " << i + 1;
      EXPECT_TRUE(std::equal(images[i].pixels.begin(), images[i].pixels.end(),
                             reinterpret_cast<const uint8_t*>(pages[i].pixels.data())))
          << "page " << i + 1 << " differs from scanimage's";
    }
  }
}

}  // namespace
