// Scans over the scripted backend with the real progress window: the double-feed rules, odd frames,
// refusals while a scan runs, a scan thread that cannot start.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZtSaneImpl.h"
#include "scan_test_support.h"
#include "scripted_backend.h"

namespace {

using scantest::Log;
using scantest::Report;
using scantest::TempDir;

// A small grey frame of 16 x 8 pixels per sheet side.
constexpr int kWidth = 16, kLines = 8;
const int kDoubleFeed = 0xDE09;  // an int: it is no value of SANE_Status

// Adds one step, and so one page, per status. In duplex two entries make a sheet. The width serves
// as the line size too, as a grey pixel of 8 bits is one byte, which gives 16 x 8 = 128 bytes a
// frame.
void AddSheets(std::initializer_list<int> starts) {
  for (int s : starts) scripted_add_step(s, SANE_FRAME_GRAY, 8, kWidth, kWidth, kLines, -1, SANE_STATUS_EOF);
}

class ScriptedScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is reset before it is opened, so that the device at index 0 is its default one
    // and the counters start from nothing. The entry file has to be there when Create is given the
    // folder.
    scripted_reset();
    Log().Clear();
    scantest::FailThreadStart(false);
    scantest::WriteFile(dir_.path() + "/entry", "wexasanetest\n");
    ASSERT_EQ(manager_.Create(dir_.path(), {"x86_64", "Debian"}, SANE_USER_LIB_DIR), 0u);
    ASSERT_EQ(ZtSane_OpenSource(&manager_, 0, &source_), 0u);
    ASSERT_EQ(ZtSane_OpenDevice(source_, 0, &device_, nullptr, 0), 0u);
  }
  void TearDown() override {
    // Thread refusal is global; a test that stopped half way could otherwise leave it on. Then
    // everything is closed in the reverse order of opening.
    scantest::FailThreadStart(false);
    EXPECT_EQ(ZtSane_CloseDevice(device_), 0u);
    EXPECT_EQ(ZtSane_CloseSource(source_), 0u);
    EXPECT_EQ(manager_.Destroy(), 0u);
  }
  std::vector<int> ImageTypes() const {
    std::vector<int> types;
    for (const auto& r : Log().Images()) types.push_back(r.code);
    return types;
  }

  // Declared first and so destroyed last: the folder is still there while the manager is taken
  // down.
  TempDir dir_;
  ZtSaneManagerImpl manager_;
  ZtSaneSource__* source_ = nullptr;
  ZtSaneDevice__* device_ = nullptr;
};

TEST_F(ScriptedScan, ThreeNormalSheets) {
  AddSheets({SANE_STATUS_GOOD, SANE_STATUS_GOOD, SANE_STATUS_GOOD});
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
  // Each sheet gives one N10 and one page. After the third, the script is empty and sane_start
  // answers SANE_STATUS_NO_DOCS, which here counts as a normal end with status 0.
  EXPECT_EQ(Log().Sequence(), "E1 N8 N10 I0 N10 I0 N10 I0 N12:0 E2");
  for (const auto& r : Log().Reports()) {
    if (r.kind != Report::kNotify) {
      EXPECT_FALSE(r.onCallerThread) << "callbacks run on the library's threads";
    }
  }
  // The scan leaves the device open: the one handle is that of SetUp.
  EXPECT_EQ(scripted_open_handles(), 1);
}

// The double-feed rules: which page of a double-fed sheet is offered as abnormal, what the answers
// do, and how the scan ends.
TEST_F(ScriptedScan, DoubleFeedTable) {
  const char kCheck[] = "上传图像并校验";
  // In duplex the starts pair up into sheets. The first row has a good sheet, then a double-fed
  // one: its front is offered as abnormal (1) and its back as normal (0), giving {0, 0, 1, 0}.
  // With five double feeds and no answers, the question returns on every third, fifth and further
  // odd page in duplex, but only on the fifth in multi-stream, where a sheet has four pages.
  const struct {
    const char* what;
    const char* handling;
    const char* page;
    bool multiout;  // multi-stream colour + grey: four images a sheet
    std::vector<int> starts;
    // Used up by abnormal pages only, first to last. When they run out, ImageCallback answers
    // ZTSANE_IMAGE_RESERVE, so an empty list means that every double-fed page is kept.
    std::vector<ZtUInt> answers;
    std::vector<int> types;
    // 0 covers an ordinary empty feeder. SANE_STATUS_NO_DOCS is expected where the feeder runs
    // empty after a kept double feed with no good sheet since.
    int endStatus;
  } cases[] = {
      {"kept duplex front: its back comes as normal", kCheck, "双面", false,
       {SANE_STATUS_GOOD, SANE_STATUS_GOOD, kDoubleFeed, SANE_STATUS_GOOD}, {ZTSANE_IMAGE_RESERVE}, {0, 0, 1, 0}, 0},
      {"discarded front cancels the device; the end is normal", kCheck, "双面", false,
       {SANE_STATUS_GOOD, SANE_STATUS_GOOD, kDoubleFeed, kDoubleFeed}, {ZTSANE_IMAGE_DISCARD}, {0, 0, 1}, 0},
      {"feeder runs empty with no good sheet since the kept one", kCheck, "双面", false,
       {kDoubleFeed, kDoubleFeed}, {ZTSANE_IMAGE_RESERVE}, {1, 0}, SANE_STATUS_NO_DOCS},
      {"a good sheet after the kept one ends normally", kCheck, "双面", false,
       {kDoubleFeed, kDoubleFeed, SANE_STATUS_GOOD, SANE_STATUS_GOOD}, {ZTSANE_IMAGE_RESERVE}, {1, 0, 0, 0}, 0},
      {"simplex: every double-fed sheet is asked about", kCheck, "单面", false,
       {kDoubleFeed, kDoubleFeed, SANE_STATUS_GOOD}, {ZTSANE_IMAGE_RESERVE, ZTSANE_IMAGE_RESERVE}, {1, 1, 0}, 0},
      {"another answer lets the next page through", kCheck, "双面", false,
       {kDoubleFeed, kDoubleFeed, SANE_STATUS_GOOD}, {5}, {1, 0, 0}, 0},
      {"answer 0 changes nothing", kCheck, "双面", false, {kDoubleFeed, kDoubleFeed}, {0, 0}, {1, 1}, 0},
      {"without per-sheet counts the third page is asked again", kCheck, "双面", false,
       {kDoubleFeed, kDoubleFeed, kDoubleFeed, kDoubleFeed, kDoubleFeed}, {}, {1, 0, 1, 0, 1}, SANE_STATUS_NO_DOCS},
      {"multi-stream: four pages of one sheet, one question", kCheck, "双面", true,
       {kDoubleFeed, kDoubleFeed, kDoubleFeed, kDoubleFeed, kDoubleFeed}, {}, {1, 0, 0, 0, 1}, SANE_STATUS_NO_DOCS},
      {"stop handling ends at the double-fed sheet", "上传图像并停止扫描", "双面", false,
       {SANE_STATUS_GOOD, kDoubleFeed, SANE_STATUS_GOOD}, {}, {0}, kDoubleFeed},
      {"any other handling ends at the double-fed sheet", "丢弃图片并停止", "双面", false,
       {SANE_STATUS_GOOD, kDoubleFeed}, {}, {0}, kDoubleFeed},
      {"a first sheet double-fed under stop handling gives no page", "上传图像并停止扫描", "双面", false,
       {kDoubleFeed, SANE_STATUS_GOOD}, {}, {}, kDoubleFeed},
      {"a jammed sheet ends the scan with its status", kCheck, "双面", false,
       {SANE_STATUS_GOOD, SANE_STATUS_JAMMED}, {}, {0}, SANE_STATUS_JAMMED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share the device opened in SetUp. The reset puts options back to their defaults,
    // so it has to come before the settings of the case.
    scripted_reset();
    Log().Clear();
    scripted_set_text("double-feed", c.handling);
    scripted_set_text("page", c.page);
    scripted_set_int("is-multiout", c.multiout);
    scripted_set_text("multiout-type", "彩色+灰度");
    for (int s : c.starts) AddSheets({s});
    for (ZtUInt a : c.answers) Log().answers.push_back(a);
    // 0 only says that the scan ran to its finish event; rows that end with an error expect it as
    // well, and their status is checked below.
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(ImageTypes(), c.types) << Log().Sequence();
    EXPECT_EQ(Log().EndStatus(), c.endStatus) << Log().Sequence();
    if (c.endStatus != 0) {
      EXPECT_FALSE(Log().EndText().empty()) << "the end carries the backend's text";
    }
    bool discarded = !c.answers.empty() && c.answers.front() == ZTSANE_IMAGE_DISCARD;
    if (discarded) {
      EXPECT_GE(scripted_cancel_calls(), 1) << "a discarded page cancels the device";
    }
  }
}

// A normal page answered with "discard and stop" (the receiver's disk is full) ends the scan at once and
// normally: no further sheet is started. Any other answer to a normal page is ignored.
TEST_F(ScriptedScan, NormalPageAnswers) {
  // The answers are matched to pages in order: with {0, ZTSANE_IMAGE_DISCARD} the first page
  // passes and the second stops the scan, so the sequence has two I0. The last row gives three
  // pages three answers without effect.
  const struct {
    const char* what;
    std::vector<ZtUInt> answers;
    const char* sequence;
  } cases[] = {
      {"discard on the second page stops before the third sheet", {0, ZTSANE_IMAGE_DISCARD},
       "E1 N8 N10 I0 N10 I0 N12:0 E2"},
      {"discard on the first page", {ZTSANE_IMAGE_DISCARD}, "E1 N8 N10 I0 N12:0 E2"},
      {"other answers are ignored", {5, ZTSANE_IMAGE_RESERVE, 1}, "E1 N8 N10 I0 N10 I0 N10 I0 N12:0 E2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scripted_reset();
    Log().Clear();
    // Always three sheets, so that a scan which stops early differs visibly from one that ran out
    // of paper.
    AddSheets({SANE_STATUS_GOOD, SANE_STATUS_GOOD, SANE_STATUS_GOOD});
    for (ZtUInt a : c.answers) Log().normalAnswers.push_back(a);
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(Log().Sequence(), c.sequence);
  }
}

// Frames the library must check: unknown length, wrong line sizes, formats it does not hand over.
TEST_F(ScriptedScan, FrameTable) {
  // Expected sizes follow from the frame: 210000 bytes at 300 a line make 700 lines; 10 RGB pixels
  // of 16 bits take 60 bytes and, narrowed to 8 bits, 30; 20 pixels of 1 bit need 3 bytes, but the
  // backend's line of 4 is kept. A line of 200 bytes for 100 RGB pixels, which need 300, is
  // refused, and 100 bytes of a declared 128 end in an error.
  const struct {
    const char* what;
    SANE_Frame format;
    int depth, ppl, bpl, lines;
    long bytes;  // -1: bpl x lines
    int readEnd;
    const char* sequence;
    // Type 0 marks the rows in which no page may reach the callback; height and widthStep are then
    // not looked at.
    ZtUInt type, height, widthStep;
  } cases[] = {
      {"unknown length: the lines that came", SANE_FRAME_RGB, 8, 100, 300, -1, 300 * 700, SANE_STATUS_EOF,
       "E1 N8 N10 I0 N12:0 E2", ZTBASE_IMGTYPE_RGB, 700, 300},
      {"line shorter than its pixels", SANE_FRAME_RGB, 8, 100, 200, 10, -1, SANE_STATUS_EOF, "E1 N8 N12:4 E2", 0, 0, 0},
      {"one colour channel: counted, not handed over", SANE_FRAME_RED, 8, 100, 100, 10, -1, SANE_STATUS_EOF,
       "E1 N8 N10 N12:0 E2", 0, 0, 0},
      {"16-bit colour narrowed to 8", SANE_FRAME_RGB, 16, 10, 60, 4, -1, SANE_STATUS_EOF, "E1 N8 N10 I0 N12:0 E2",
       ZTBASE_IMGTYPE_RGB, 4, 30},
      {"1-bit lines padded by the backend", SANE_FRAME_GRAY, 1, 20, 4, 6, -1, SANE_STATUS_EOF,
       "E1 N8 N10 I0 N12:0 E2", ZTBASE_IMGTYPE_BINARY, 6, 4},
      {"frame shorter than declared", SANE_FRAME_GRAY, 8, 16, 16, 8, 100, SANE_STATUS_EOF, "E1 N8 N12:9 E2", 0, 0, 0},
      {"read fails half way", SANE_FRAME_GRAY, 8, 16, 16, 8, 64, SANE_STATUS_JAMMED, "E1 N8 N12:6 E2", 0, 0, 0},
      {"no data at all: a normal end", SANE_FRAME_GRAY, 8, 16, 16, 8, 0, SANE_STATUS_EOF, "E1 N8 N12:0 E2", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scripted_reset();
    Log().Clear();
    // Differs from the default of 200, so the dpi check below cannot pass on a value that was
    // never read from the device.
    scripted_set_int("resolution", 300);
    scripted_add_step(SANE_STATUS_GOOD, c.format, c.depth, c.ppl, c.bpl, c.lines, c.bytes, c.readEnd);
    ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
    EXPECT_EQ(Log().Sequence(), c.sequence);
    auto images = Log().Images();
    if (c.type == 0) {
      EXPECT_TRUE(images.empty());
      continue;
    }
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].info.type, c.type);
    EXPECT_EQ(images[0].info.width, ZtUInt(c.ppl));
    EXPECT_EQ(images[0].info.height, c.height);
    EXPECT_EQ(images[0].info.widthStep, c.widthStep);
    EXPECT_EQ(images[0].dpi, 300u) << "pages carry the scan's resolution";
  }
}

TEST_F(ScriptedScan, PagesCarryTheBackendsBytesInOrder) {
  AddSheets({SANE_STATUS_GOOD, SANE_STATUS_GOOD});
  // Has to be set before the scan and after SetUp, whose Clear turns it off. Without it the pixel
  // vectors stay empty.
  Log().keepPixels = true;
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
  auto images = Log().Images();
  ASSERT_EQ(images.size(), 2u);
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(images[frame].pixels.size(), size_t(kWidth * kLines));
    // The pattern differs by frame, so swapped, repeated or shifted data is noticed: the first
    // page runs from 0 to 127, the second from 31 to 158.
    for (size_t i = 0; i < images[frame].pixels.size(); ++i)
      ASSERT_EQ(images[frame].pixels[i], uint8_t(i + 31 * frame)) << "frame " << frame << " byte " << i;
  }
}

TEST_F(ScriptedScan, RefusalsWhileAScanRuns) {
  // Keeps the scan busy while the refusals are tried. Each frame takes at least two reads, one for
  // data and one for its end, so four frames last 160 ms or more.
  scripted_read_delay_ms(20);
  AddSheets({SANE_STATUS_GOOD, SANE_STATUS_GOOD, SANE_STATUS_GOOD, SANE_STATUS_GOOD});
  ASSERT_EQ(ZtSane_StartDevice(device_, nullptr, scantest::EventCallback, nullptr, scantest::ImageCallback, nullptr),
            0u);
  // A refused start must not disturb the scan that runs: all four of its pages are still expected
  // at the end.
  EXPECT_EQ(ZtSane_StartDevice(device_, nullptr, scantest::EventCallback, nullptr, scantest::ImageCallback, nullptr),
            ZTSANE_ERR_FAIL);
  EXPECT_EQ(ZtSane_StartDeviceWithSingleScan(device_, nullptr, nullptr, nullptr, nullptr, nullptr), ZTSANE_ERR_FAIL);
  EXPECT_EQ(ZtSane_CloseDevice(device_), ZTBASE_ERR_FAIL) << "closing under the scan thread";
  EXPECT_EQ(ZtSane_CloseSource(source_), ZTBASE_ERR_FAIL);
  // The end notification is sent before the window is gone. The checks that follow rely on this
  // gap, so nothing that handles GUI events may come between them and this wait.
  ASSERT_TRUE(scantest::WaitFor([] { return Log().EndStatus() >= 0; }, 30000));
  // The thread has ended but the window is still there: the device is still busy.
  EXPECT_EQ(ZtSane_CloseDevice(device_), ZTBASE_ERR_FAIL);
  EXPECT_FALSE(Log().Has(Report::kEvent, ZTSANE_EVENT_SCANFINISH)) << "no finish before the window goes";
  ASSERT_TRUE(scantest::WaitForFinish());
  EXPECT_EQ(Log().Images().size(), 4u);
}

TEST_F(ScriptedScan, CancelButtonStopsTheScanAfterTheSheetBeingRead) {
  // The cancel lands while the first page is handed over: the sheet's other side is still read, then
  // the backend is cancelled and the scan ends as cancelled.
  const struct {
    // The number of pages expected is that of one sheet: front and back in duplex, a single page
    // in simplex.
    const char* page;
    size_t pages;
  } cases[] = {{"双面", 2}, {"单面", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    scripted_reset();
    Log().Clear();
    scripted_set_text("page", c.page);
    scripted_read_delay_ms(10);
    // Far more steps than will be used, so the scan cannot run out of sheets before the cancel
    // takes effect and end for that reason instead.
    for (int i = 0; i < 20; ++i) AddSheets({SANE_STATUS_GOOD});
    ASSERT_EQ(scantest::ScanCancelledAtFirstPage(device_), 0u);
    EXPECT_EQ(Log().EndStatus(), SANE_STATUS_CANCELLED);
    EXPECT_GE(scripted_cancel_calls(), 1);
    EXPECT_EQ(Log().Images().size(), c.pages) << "the sheet read to its end, no page of the next";
    int status = -1;
    ZtUInt sheet = 0;
    // The device still tells how the scan ended after its window is closed. The sheet number is 1
    // in both modes, as it counts sheets and not pages.
    ASSERT_EQ(ZtSane_GetDeviceScanEnd(device_, &status, &sheet), 0u);
    EXPECT_EQ(status, SANE_STATUS_CANCELLED);
    EXPECT_EQ(sheet, 1u);
  }
}

// An allocation that fails below an export answers ZTBASE_ERR_OUTOFMEMORY; nothing reaches the host.
TEST_F(ScriptedScan, AFailedAllocationAnswersOutOfMemory) {
  scripted_throw_on_options(1);
  int life = 0;
  EXPECT_EQ(ZtSane_GetDeviceRollerLife(device_, &life), ZTBASE_ERR_OUTOFMEMORY);
  // Switched off before TearDown, so that closing the device does not run into the same exception.
  scripted_throw_on_options(0);
}

TEST_F(ScriptedScan, SilentDeviceIsOffline) {
  scripted_device_silent(1);
  EXPECT_EQ(ZtSane_StartDevice(device_, nullptr, scantest::EventCallback, nullptr, scantest::ImageCallback, nullptr),
            ZTSANE_ERR_DEVICEOFFLINE);
  EXPECT_EQ(ZtSane_ShowDeviceSettingDlg(device_, nullptr), ZTSANE_ERR_DEVICEOFFLINE);
  // Handles events for 200 ms with a predicate that never holds, so a window or callback that was
  // wrongly queued would have time to show up before the checks.
  scantest::WaitFor([] { return false; }, 200);
  EXPECT_FALSE(scantest::ProgressWindowShown());
  EXPECT_TRUE(Log().Reports().empty());
  EXPECT_EQ(ZtSane_CloseDevice(device_), 0u) << "a refused start leaves the device idle";
  // TearDown expects an open device to close, so the one closed above is opened again; the device
  // is still silent, and opening must work all the same.
  ASSERT_EQ(ZtSane_OpenDevice(source_, 0, &device_, nullptr, 0), 0u);
}

TEST_F(ScriptedScan, ThreadThatCannotStartUndoesTheStart) {
  scripted_set_text("scan-mode", "连续扫描");
  // A single scan sets the count to 1, which is also the backend's default; 7 shows that the old
  // value was really put back.
  scripted_set_int("scan-count", 7);
  AddSheets({SANE_STATUS_GOOD});
  scantest::FailThreadStart(true);
  EXPECT_EQ(ZtSane_StartDeviceWithSingleScan(device_, nullptr, scantest::EventCallback, nullptr,
                                             scantest::ImageCallback, nullptr),
            ZTSANE_ERR_FAIL);
  EXPECT_STREQ(scripted_text("scan-mode"), "连续扫描");
  EXPECT_EQ(scripted_int("scan-count"), 7);
  EXPECT_TRUE(scantest::WaitFor([] { return !scantest::ProgressWindowShown(); }, 5000)) << "the window is removed";
  EXPECT_TRUE(Log().Reports().empty()) << "no finish event for a scan that never began";
  scantest::FailThreadStart(false);
  // The sheet queued above was not used by the failed start, so this scan delivers it as its one
  // page.
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u) << "the device is idle again";
  EXPECT_EQ(Log().Images().size(), 1u);
}

TEST_F(ScriptedScan, SingleScanAsksForOneSheetAndRestores) {
  // Two starting points: another mode, and the mode that a single scan itself uses but with a
  // different count. In the second, only the count shows whether the setting was restored.
  const struct {
    const char* mode;
    int count;
  } before[] = {{"连续扫描", 5}, {"扫描指定张数", 3}};
  for (const auto& b : before) {
    scripted_set_text("scan-mode", b.mode);
    scripted_set_int("scan-count", b.count);
    // Comes before the hook is set, because Clear removes the hook as well.
    Log().Clear();
    // The scripted backend does not stop by itself: the test looks at what the scan asked for.
    std::string modeDuringScan;
    int countDuringScan = 0;
    Log().onImage = [&] {
      // Copied into a string on the scan thread, as the backend's pointer would not keep this
      // value once the old mode is set again.
      modeDuringScan = scripted_text("scan-mode");
      countDuringScan = scripted_int("scan-count");
    };
    AddSheets({SANE_STATUS_GOOD});
    ASSERT_EQ(scantest::ScanToEnd(device_, true), 0u);
    EXPECT_EQ(modeDuringScan, "扫描指定张数");
    EXPECT_EQ(countDuringScan, 1);
    // ScanToEnd returns after the finish event, so the old settings must be back by then.
    EXPECT_STREQ(scripted_text("scan-mode"), b.mode);
    EXPECT_EQ(scripted_int("scan-count"), b.count);
    // The hook refers to locals of this round, so it must not stay behind when they go out of
    // scope.
    Log().onImage = nullptr;
  }
}

}  // namespace
