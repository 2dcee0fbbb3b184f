// The shared library as a caller sees it: exactly nine exports, the languages it accepts,
// argument checks and page sides at the interface.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "em_ocrapi.h"

namespace {

// Lists the library's dynamic symbols with nm and compares them as a set, so a missing export
// fails as surely as an extra one.
TEST(Exports, ExactlyTheNineMvocrFunctions) {
  const std::set<std::string> expected = {
      "MVOCR_InitializeEngine", "MVOCR_SetActiveLanguage", "MVOCR_LayoutAnalyze",
      "MVOCR_Recognize",        "MVOCR_RecognizeBlock",    "MVOCR_FreeBlocks",
      "MVOCR_FreeBinImage",     "MVOCR_FreeTextRgns",      "MVOCR_ExitEngine"};
  // Global symbols only: MIPS keeps local symbols in the dynamic table too.
  std::string cmd = std::string("nm -D --defined-only --extern-only '") + OCRCORE_LIBRARY_PATH + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> defined;
  char line[1024];
  while (fgets(line, sizeof line, p)) {
    char addr[64], kind[8], name[900];
    // A line such as "0000000000001234 T MVOCR_Recognize" splits into address, kind and name. Kind
    // A marks absolute symbols, which are passed over. The widths 63, 7 and 899 each leave one
    // byte for the terminator in their arrays.
    if (sscanf(line, "%63s %7s %899s", addr, kind, name) == 3 && kind[0] != 'A') defined.insert(name);
  }
  // A failed nm shows here by its exit status; otherwise it would look like a library without
  // exports.
  ASSERT_EQ(0, pclose(p));
  // Linker-made section symbols aside, what the library defines is the nine functions.
  defined.erase("_init");
  defined.erase("_fini");
  EXPECT_EQ(expected, defined);
}

// Each test starts with a new engine on which no language has been set; several of the expected
// codes depend on that.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, MVOCR_InitializeEngine(&handle_, nullptr)); }
  void TearDown() override { MVOCR_ExitEngine(handle_); }
  void* handle_ = nullptr;
};

TEST_F(Engine, WesternAndChineseLanguagesAreAccepted) {
  // A fresh engine has no language: recognising a block needs one.
  std::vector<uint8_t> grey(16 * 16, 255);
  TOCRLayoutBlockInfo lb = {{0, 0, 15, 15}, 0, 0, 0};
  TOCRTextRgn* region = nullptr;
  int rotation = 0;
  EXPECT_EQ(-1100, MVOCR_RecognizeBlock(handle_, grey.data(), 16, 16, 1, lb, 0, &region, &rotation, nullptr));
  // Every language has its built-in databases and models.
  const std::vector<std::vector<int>> accepted = {{101, -1}, {103, -1}, {112, -1}, {1, 101, -1}, {1, -1}, {2, -1}};
  // All the lists go to one handle in turn, so this also shows that the languages can be changed
  // on a live engine. Each list ends at -1.
  for (const auto& l : accepted) EXPECT_EQ(0, MVOCR_SetActiveLanguage(handle_, l.data()));
  const int none[] = {-1};
  EXPECT_EQ(0, MVOCR_SetActiveLanguage(handle_, none));
  // Code 1 is accepted alone above, so it is the 5 that makes the call refuse the whole list.
  const int bad[] = {1, 5, -1};
  EXPECT_EQ(-1002, MVOCR_SetActiveLanguage(handle_, bad));
}

// The missing language has two codes: -1007 from MVOCR_Recognize and -1100 from
// MVOCR_RecognizeBlock, which a null handle gives as well.
TEST_F(Engine, RecognitionNeedsALanguage) {
  // Four bytes of sides, then one bit a pixel: 4 + 256 / 8 = 36 bytes. The high bytes of both
  // sides stay 0, so setting bytes 1 and 3 makes the page 16 by 16.
  std::vector<uint8_t> bin(4 + 16 * 16 / 8, 0);
  bin[1] = 16;
  bin[3] = 16;
  TOCRBlockInfo block = {{0, 0, 15, 15}, 0, 0};
  // The rotation starts at 9 so that the 0 expected below can only come from the call.
  int count = 1, rotation = 9;
  TOCRTextRgn* regions = (TOCRTextRgn*)1;
  EXPECT_EQ(-1007, MVOCR_Recognize(handle_, bin.data(), TOCRRecognizeSetting{}, &block, &count, &regions,
                                   &rotation, nullptr));
  EXPECT_EQ(nullptr, regions);
  EXPECT_EQ(0, count);  // no regions: a count of none
  EXPECT_EQ(0, rotation);
  // The call above set the count to 0, so it is put back to keep the null handle the point of this
  // check.
  count = 1;
  regions = (TOCRTextRgn*)1;
  EXPECT_EQ(-1100, MVOCR_Recognize(nullptr, bin.data(), TOCRRecognizeSetting{}, &block, &count, &regions,
                                   &rotation, nullptr));
  EXPECT_EQ(nullptr, regions);
  EXPECT_EQ(0, count);
  std::vector<uint8_t> grey(16 * 16, 255);
  TOCRLayoutBlockInfo lb = {{0, 0, 15, 15}, 0, 0, 0};
  TOCRTextRgn* region = (TOCRTextRgn*)1;
  EXPECT_EQ(-1100, MVOCR_RecognizeBlock(handle_, grey.data(), 16, 16, 1, lb, 0, &region, &rotation, nullptr));
  EXPECT_EQ(nullptr, region);
  region = (TOCRTextRgn*)1;
  EXPECT_EQ(-1100, MVOCR_RecognizeBlock(nullptr, grey.data(), 16, 16, 1, lb, 0, &region, &rotation, nullptr));
  EXPECT_EQ(nullptr, region);
  // The engine still has no language, yet the answer is -1005 and not -1007: an empty list is
  // refused before the language is looked at.
  count = 0;
  EXPECT_EQ(-1005, MVOCR_Recognize(handle_, bin.data(), TOCRRecognizeSetting{}, &block, &count, &regions,
                                   &rotation, nullptr));
}

// Each call has one wrong argument. The outputs start as dummies and are examined after the last
// call, when they must have been cleared.
TEST_F(Engine, LayoutChecksItsArguments) {
  std::vector<uint8_t> grey(64 * 64, 255);
  uint8_t* bin = (uint8_t*)1;
  TOCRBlockInfo* blocks = (TOCRBlockInfo*)1;
  int count = 5;
  EXPECT_EQ(-1100, MVOCR_LayoutAnalyze(nullptr, grey.data(), 64, 64, 1, 0, &bin, &blocks, &count));
  EXPECT_EQ(-1005, MVOCR_LayoutAnalyze(handle_, nullptr, 64, 64, 1, 0, &bin, &blocks, &count));
  EXPECT_EQ(-1005, MVOCR_LayoutAnalyze(handle_, grey.data(), 64, 64, 1, 0, nullptr, &blocks, &count));
  EXPECT_EQ(-1001, MVOCR_LayoutAnalyze(handle_, grey.data(), 64, 64, 2, 0, &bin, &blocks, &count));
  EXPECT_EQ(nullptr, bin);
  EXPECT_EQ(nullptr, blocks);
  EXPECT_EQ(0, count);
}

// Page sides at and beyond the limits: 8..32767 pass the interface, 7 and 32768 do not.
TEST_F(Engine, PageSidesAtTheLimits) {
  // The sides are not interchangeable: 32767 by 8 passes while 8 by 32767 gives -1001.
  struct Case {
    int width, height, result;
  } cases[] = {{7, 64, -1001}, {64, 7, -1001}, {8, 8, 0},       {8, 199, 0},
               {32767, 8, 0},  {8, 32767, -1001}, {32768, 8, -1001}, {8, 32768, -1001}};
  for (const Case& c : cases) {
    std::vector<uint8_t> grey((size_t)c.width * c.height, 255);
    // A step of 7 on rows 8 wide moves the ink one column left from row to row, so it does not
    // form an upright line.
    for (size_t i = 0; i < grey.size(); i += 7) grey[i] = 0;  // some ink
    uint8_t* bin = nullptr;
    TOCRBlockInfo* blocks = nullptr;
    int count = 0;
    EXPECT_EQ(c.result, MVOCR_LayoutAnalyze(handle_, grey.data(), c.width, c.height, 1, 0, &bin, &blocks, &count))
        << c.width << "x" << c.height;
    if (c.result == 0) {
      ASSERT_NE(nullptr, bin);
      EXPECT_EQ(c.width, (bin[0] << 8) | bin[1]);
      EXPECT_EQ(c.height, (bin[2] << 8) | bin[3]);
      // The accepted pages are expected to give a single block that reaches the last column and
      // row.
      ASSERT_EQ(1, count);
      EXPECT_EQ(c.width - 1, blocks[0].iRect.right);
      EXPECT_EQ(c.height - 1, blocks[0].iRect.bottom);
    }
    // This runs for the refused sizes too, with both pointers null, so the loop relies on the free
    // calls taking null.
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
  }
}

}  // namespace
