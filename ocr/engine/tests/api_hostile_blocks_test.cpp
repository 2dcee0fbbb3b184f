// Block lists a caller may get wrong: rectangles off the page, inverted, too small or far beyond the
// 16-bit range are refused before a pixel is read; rectangles across the page edge are clipped; a
// rectangle given many times is read once; progress only ever moves forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

// A laid-out English page of a few paragraphs at 300 dpi, the same for every test.
struct LaidOutPage {
  // Stays null when rendering, engine start or layout fails. The count then stays 0 too, which
  // SetUp checks before a test uses the page.
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  int width = 0, height = 0;
  GreyPage grey;
};

// The lambda runs once, on the first call, and later calls return the same page. Its image and
// block list are never freed, because tests of both languages read them until the process ends. An
// early return leaves the count at 0 instead of failing here, as the ASSERT macros cannot be used
// in a function that returns a value.
const LaidOutPage& EnglishPage() {
  static LaidOutPage page = [] {
    LaidOutPage p;
    const std::vector<std::string> lines = {
        "The scanner feeds every sheet of the stack through its rollers,",
        "reads both sides at once and hands the pages to the program,",
        "which keeps them in the order in which they were fed.",
    };
    std::string content = PdfTextLines(lines, 72, 760, 12) + PdfTextLines(lines, 72, 560, 12);
    if (!RenderPdfPage(content, 300, &p.grey)) return p;
    void* engine = nullptr;
    if (MVOCR_InitializeEngine(&engine, nullptr) != 0) return p;
    const int english[] = {101, -1};
    MVOCR_SetActiveLanguage(engine, english);
    if (MVOCR_LayoutAnalyze(engine, p.grey.pixels.data(), p.grey.width, p.grey.height, 1, 0, &p.bin, &p.blocks,
                            &p.count) == 0) {
      // The binary image opens with its width and height, two bytes each, high byte first: bytes 9
      // and 176 give 9 * 256 + 176 = 2480.
      p.width = (p.bin[0] << 8) | p.bin[1];
      p.height = (p.bin[2] << 8) | p.bin[3];
    }
    // The image and blocks outlive the engine that made them; each test hands them to an engine of
    // its own.
    MVOCR_ExitEngine(engine);
    return p;
  }();
  return page;
}

// Each test gets a fresh engine set to the parameter's language, 101 or 1. The page itself is laid
// out under 101 in both cases, so the two runs work on the same blocks.
class HostileBlocks : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, MVOCR_InitializeEngine(&engine_, nullptr));
    const int languages[] = {GetParam(), -1};
    ASSERT_EQ(0, MVOCR_SetActiveLanguage(engine_, languages));
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use blocks[0]
    // without checking for an empty layout.
    ASSERT_GT(EnglishPage().count, 0) << "the test page did not lay out";
  }
  void TearDown() override { MVOCR_ExitEngine(engine_); }

  // The list is taken by value because the engine wants a writable pointer: whatever it writes
  // there cannot reach the shared page. The count goes in as the length of the list and comes back
  // as the number of regions, 0 when the call is refused.
  int Recognize(std::vector<TOCRBlockInfo> blocks, TOCRTextRgn** regions, int* count,
                TOCRProgressFunc progress = nullptr) {
    *count = (int)blocks.size();
    int rotation = 0;
    return MVOCR_Recognize(engine_, EnglishPage().bin, TOCRRecognizeSetting{}, blocks.data(), count, regions,
                           &rotation, progress);
  }

  void* engine_ = nullptr;
};

// Copies the codes out line by line, so that comparing two regions compares text and line breaks,
// not the pointers each region holds.
std::vector<std::vector<uint16_t>> CodesOf(const TOCRTextRgn& region) {
  std::vector<std::vector<uint16_t>> lines;
  for (int i = 0; i < region.nLineNum; ++i) {
    const TOCRTextLine& line = region.pLines[i];
    lines.emplace_back(line.pCodes, line.pCodes + line.nCharNum);
  }
  return lines;
}

// The callback receives nothing but a percentage, so its reports gather in a global. Clear it
// before each call that is to be judged by itself.
std::vector<int> g_progress;
int Record(int percent) {
  g_progress.push_back(percent);
  return 0;
}

TEST_P(HostileBlocks, RectanglesNoDriverMayReadAreRefused) {
  const LaidOutPage& page = EnglishPage();
  const int w = page.width, h = page.height;
  // The cases 65,536 off the text would land on it if cut to 16 bits: 65536 + 100 and 100 - 65536
  // both leave 100. Edges are inclusive, so 100 to 102 is three columns, and a top of h - 1 leaves
  // one row once the bottom is clipped to the page.
  const struct {
    const char* what;
    TOCRRECT rect;
  } cases[] = {
      {"inverted and right of the page", {w + 400, 10, w + 50, 600}},
      {"inverted", {400, 10, 10, 600}},
      {"upside down", {10, 600, 400, 10}},
      {"65,536 right of the text", {65536 + 100, 100, 65536 + 1500, 1200}},
      {"65,536 below the text", {100, 65536 + 100, 1500, 65536 + 1200}},
      {"65,536 left of the text", {100 - 65536, 100, 1500 - 65536, 1200}},
      {"wholly above and left", {-900, -900, -10, -10}},
      {"beyond the 32-bit page", {2147483000, 2147483000, 2147483647, 2147483647}},
      {"three pixels wide", {100, 100, 102, 600}},
      {"a pixel high inside the page edge", {100, h - 1, 600, h + 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One bad rectangle among good ones refuses the call.
    std::vector<TOCRBlockInfo> blocks(page.blocks, page.blocks + page.count);
    blocks.push_back(TOCRBlockInfo{c.rect, 0, page.count});
    // Starts as a non-null dummy, so the null check below proves that the refused call cleared it.
    TOCRTextRgn* regions = (TOCRTextRgn*)1;
    int count = 0;
    EXPECT_EQ(-1005, Recognize(blocks, &regions, &count));
    EXPECT_EQ(nullptr, regions);
    EXPECT_EQ(0, count);
  }
}

TEST_P(HostileBlocks, RectanglesAcrossThePageEdgeAreClipped) {
  const LaidOutPage& page = EnglishPage();
  TOCRTextRgn* whole = nullptr;
  int count = 0;
  // The reference reading: right and bottom are inclusive, so width - 1 and height - 1 cover
  // exactly the page.
  ASSERT_EQ(0, Recognize({TOCRBlockInfo{{0, 0, page.width - 1, page.height - 1}, 0, 0}}, &whole, &count));
  TOCRTextRgn* beyond = nullptr;
  // These edges also pass the 16-bit range, but the rectangle overlaps the page, so it is cut to
  // the page and not refused with -1005.
  ASSERT_EQ(0, Recognize({TOCRBlockInfo{{-300, -70000, page.width + 5000, page.height + 90000}, 0, 0}}, &beyond,
                         &count));
  ASSERT_EQ(1, count);
  EXPECT_EQ(0, beyond[0].iRect.left);
  EXPECT_EQ(0, beyond[0].iRect.top);
  EXPECT_EQ(page.width - 1, beyond[0].iRect.right);
  EXPECT_EQ(page.height - 1, beyond[0].iRect.bottom);
  EXPECT_GT(whole[0].nLineNum, 0);
  EXPECT_EQ(CodesOf(whole[0]), CodesOf(beyond[0]));
  MVOCR_FreeTextRgns(whole, 1);
  MVOCR_FreeTextRgns(beyond, 1);
}

TEST_P(HostileBlocks, RepeatedRectanglesAreReadOnceAndEachGetsTheLines) {
  const LaidOutPage& page = EnglishPage();
  TOCRTextRgn* single = nullptr;
  int count = 0;
  ASSERT_EQ(0, Recognize({page.blocks[0]}, &single, &count));
  ASSERT_GT(single[0].nLineNum, 0);
  std::vector<TOCRBlockInfo> blocks;
  // The same rectangle a hundred times, told apart only by the last value, which must come back as
  // the region's nIndex.
  for (int i = 0; i < 100; ++i) blocks.push_back(TOCRBlockInfo{page.blocks[0].iRect, 0, i});
  TOCRTextRgn* regions = nullptr;
  g_progress.clear();
  ASSERT_EQ(0, Recognize(blocks, &regions, &count, Record));
  ASSERT_EQ(100, count);
  // Read once: the Western driver reports after each block it reads, a hundred times otherwise.
  if (GetParam() == 101) {
    // The bound only has to tell one reading from a hundred; it is not an exact number of reports.
    EXPECT_LT(g_progress.size(), 30u) << ::testing::PrintToString(g_progress);
  }
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(i, regions[i].nIndex);
    EXPECT_EQ(CodesOf(single[0]), CodesOf(regions[i])) << "region " << i;
    if (i > 0) {
      EXPECT_NE(regions[0].pLines, regions[i].pLines);  // each region owns its lines
    }
  }
  MVOCR_FreeTextRgns(single, 1);
  MVOCR_FreeTextRgns(regions, count);
}

TEST_P(HostileBlocks, ProgressRunsFromStartToHundredAndNeverBack) {
  const LaidOutPage& page = EnglishPage();
  g_progress.clear();
  TOCRTextRgn* regions = nullptr;
  int count = 0;
  std::vector<TOCRBlockInfo> blocks(page.blocks, page.blocks + page.count);
  // With a single block the reports between start and end would show little, so the page must give
  // at least two.
  ASSERT_GE(blocks.size(), 2u);
  ASSERT_EQ(0, Recognize(blocks, &regions, &count, Record));
  MVOCR_FreeTextRgns(regions, count);
  ASSERT_FALSE(g_progress.empty());
  // Sorted order allows equal neighbours: a percentage may be repeated but may not drop.
  EXPECT_TRUE(std::is_sorted(g_progress.begin(), g_progress.end())) << ::testing::PrintToString(g_progress);
  EXPECT_EQ(100, g_progress.back());
  EXPECT_GT(g_progress.size(), 2u);

  // Without this the second call's opening 10 would follow the first call's 100 and fail the order
  // check.
  g_progress.clear();
  TOCRTextRgn* region = nullptr;
  int rotation = 0;
  const TOCRRECT r = page.blocks[0].iRect;
  TOCRLayoutBlockInfo block = {r, 0, 0, 0};
  // This call takes the grey page and one block, not the binary image and a list, and its reports
  // must open at exactly 10.
  ASSERT_EQ(0, MVOCR_RecognizeBlock(engine_, page.grey.pixels.data(), page.grey.width, page.grey.height, 1, block, 0,
                                    &region, &rotation, Record));
  MVOCR_FreeTextRgns(region, 1);
  ASSERT_FALSE(g_progress.empty());
  EXPECT_EQ(10, g_progress.front());
  EXPECT_TRUE(std::is_sorted(g_progress.begin(), g_progress.end())) << ::testing::PrintToString(g_progress);
  EXPECT_EQ(100, g_progress.back());
}

// The returned name becomes the end of each test's name. Any value but 1 is called English, so a
// further language needs its own name here: the framework does not accept duplicates.
INSTANTIATE_TEST_SUITE_P(Languages, HostileBlocks, ::testing::Values(101, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("Chinese") : std::string("English");
                         });

}  // namespace
