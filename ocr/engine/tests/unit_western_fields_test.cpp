// Special fields read through the Western driver (over the engine double) and the release of Western
// result lists under the Latin-run pass's names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "eng20_double.h"
#include "ocr_handle.h"

namespace {

// Checks how a special field is read through the public handle, with the engine double recording
// calls and supplying the result. Each fixture test gets a fresh handle and a white page of one
// byte per pixel, but no active language, so a test that expects a reading must select one first.
// The result-list test needs no handle and works directly on nodes built by the double's Make
// helpers.
class SpecialRegion : public ::testing::Test {
 protected:
  void SetUp() override {
    // The double is reached through a global accessor, so calls and results left by an earlier
    // test must be cleared first.
    ResetEng20Double();
    ASSERT_EQ(0, MVOCR_InitializeEngine(&handle_, nullptr));
  }
  void TearDown() override { MVOCR_ExitEngine(handle_); }
  void* handle_ = nullptr;
  std::vector<uint8_t> grey_ = std::vector<uint8_t>(600 * 400, 255);
};

TEST_F(SpecialRegion, SpecialTypesReadNothingOrdinaryTextIsShiftedByTheWidenedRectangle) {
  const int english[] = {OCR_LANG_ENGLISH, OCR_LANG_END};
  ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, english));
  for (int i = 100; i < 400; ++i) grey_[(size_t)110 * 600 + i] = 0;
  const TOCRRECT rect = {100, 100, 399, 129};
  for (int special = 0; special <= 2; ++special) {
    TOCRTextRgn* region = nullptr;
    ASSERT_EQ(OCR_OK, MVOCR_RecognizeSpecialRegion(handle_, grey_.data(), 600, 400, OCR_COLOR_GRAY, rect, special,
                                                   &region, nullptr));
    ASSERT_NE(nullptr, region);
    // Codes 0 to 2 succeed with a region that has no lines; it is still allocated and has to be
    // freed.
    EXPECT_EQ(0, region->nLineNum);
    MVOCR_FreeTextRgns(region, 1);
  }
  EXPECT_TRUE(TheEng20Double().lineCalls.empty());
  // Any other code reads the field as one Western line; top 100 - 29 / 3 = 91.
  TheEng20Double().nextResult =
      MakeRegion(MakeLine(5, 2, 14, 20, MakeWord(0, 5, 2, 14, 20, MakeChar('A', 10, 5, 2, 14, 20))));
  TOCRTextRgn* region = nullptr;
  ASSERT_EQ(OCR_OK,
            MVOCR_RecognizeSpecialRegion(handle_, grey_.data(), 600, 400, OCR_COLOR_GRAY, rect, 7, &region, nullptr));
  ASSERT_NE(nullptr, region);
  EXPECT_EQ(1u, TheEng20Double().lineCalls.size());
  ASSERT_EQ(1, region->nLineNum);
  const TOCRRECT box = region->pLines[0].pCharRects[0];
  // The engine's box is relative to the widened rectangle, whose origin is (100, 91): 100 + 5 =
  // 105, 91 + 2 = 93, 100 + 14 = 114 and 91 + 20 = 111.
  EXPECT_EQ((std::vector<int>{105, 93, 114, 111}), (std::vector<int>{box.left, box.top, box.right, box.bottom}));
  EXPECT_EQ('A', region->pLines[0].pCodes[0]);
  MVOCR_FreeTextRgns(region, 1);
}

TEST_F(SpecialRegion, NeedsAWesternLanguage) {
  TOCRTextRgn* region = (TOCRTextRgn*)1;
  // No language was activated, and that gives the same error code as a null handle.
  EXPECT_EQ(OCR_ERR_HANDLE, MVOCR_RecognizeSpecialRegion(handle_, grey_.data(), 600, 400, OCR_COLOR_GRAY,
                                                         TOCRRECT{0, 0, 99, 99}, 0, &region, nullptr));
  EXPECT_EQ(OCR_ERR_HANDLE, MVOCR_RecognizeSpecialRegion(nullptr, grey_.data(), 600, 400, OCR_COLOR_GRAY,
                                                         TOCRRECT{0, 0, 99, 99}, 0, &region, nullptr));
}

TEST(WesternResultLists, FreeReleasesWhatHangsBelowAndAfterButNotTheNode) {
  _regioninfo* first = MakeRegion(MakeLine(0, 0, 9, 9, MakeWord(0, 0, 0, 9, 9, MakeChar('a', 1, 0, 0, 9, 9))));
  first->next = MakeRegion(MakeLine(0, 0, 9, 9, MakeWord(1, 0, 0, 9, 9, MakeChar('b', 1, 0, 0, 9, 9))));
  SRGNINFOFree(first);
  EXPECT_EQ(nullptr, first->lines);
  EXPECT_EQ(nullptr, first->next);
  free(first);  // the node itself stays the caller's; LeakSanitizer checks the rest went

  _wordinfo* word = MakeWord(0, 0, 0, 9, 9, MakeChar('a', 1, 0, 0, 9, 9));
  word->chars->next = MakeChar('b', 1, 10, 0, 19, 9);
  word->next = MakeWord(1, 20, 0, 29, 9, MakeChar('c', 1, 20, 0, 29, 9));
  // Releases only the characters after the given one; the head must stay readable, as the next
  // check goes through it.
  SCHARINFOFree(word->chars);
  EXPECT_EQ(nullptr, word->chars->next);
  // Takes the remaining head character and the following word, but leaves this node to the caller.
  SWORDINFOFree(word);
  EXPECT_EQ(nullptr, word->chars);
  EXPECT_EQ(nullptr, word->next);
  SWORDINFOInit(word);
  EXPECT_EQ(0, word->charCount);
  free(word);
}

}  // namespace
