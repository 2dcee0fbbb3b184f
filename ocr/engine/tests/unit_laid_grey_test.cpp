// The grey page that the layout keeps on the engine for the Western driver's enlargements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng20_double.h"
#include "ocr_handle.h"

namespace {

// A grey page of a few dark blocks with grey edges, in lines.
std::vector<uint8_t> GreyLines(int width, int height) {
  std::vector<uint8_t> page((size_t)width * height, 255);
  for (int top = 20; top + 30 < height; top += 40)
    for (int x0 = 20; x0 + 14 < width - 20; x0 += 18)
      for (int y = top; y < top + 22; ++y)
        for (int x = x0; x < x0 + 14; ++x) page[(size_t)y * width + x] = (y == top || x == x0) ? 140 : 20;
  return page;
}

// Only a session that the Western driver reads keeps the grey: the Chinese driver never reads it, and
// a page of it held on a Chinese engine until its next layout was memory for nothing.
TEST(LaidGrey, KeptOnlyWhereTheWesternDriverReads) {
  struct Case {
    const char* name;
    std::vector<int> languages;
    bool kept;
  } cases[] = {
      {"English", {OCR_LANG_ENGLISH, OCR_LANG_END}, true},
      {"simplified Chinese with English", {OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH, OCR_LANG_END}, false},
      {"traditional Chinese", {OCR_LANG_CHINESE_TRADITIONAL, OCR_LANG_END}, false},
  };
  const int w = 400, h = 300;
  const std::vector<uint8_t> grey = GreyLines(w, h);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEng20Double();
    void* handle = nullptr;
    ASSERT_EQ(0, MVOCR_InitializeEngine(&handle, nullptr));
    ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle, c.languages.data()));
    unsigned char* bin = nullptr;
    TOCRBlockInfo* blocks = nullptr;
    int count = 0;
    ASSERT_EQ(0, MVOCR_LayoutAnalyze(handle, grey.data(), w, h, OCR_COLOR_GRAY, 0, &bin, &blocks, &count));
    EXPECT_EQ(c.kept, ((tagocrhandle*)handle)->pLaidGrey != nullptr);
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
    MVOCR_ExitEngine(handle);
  }
  ResetEng20Double();
}

}  // namespace
