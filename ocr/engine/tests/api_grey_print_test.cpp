// Small grey print of a 150 dpi grey page, laid out and read through the interface: the driver reads
// such blocks doubled, enlarged from the page's grey rather than from its 1-bit ink.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

// The words read on the page, in no order.
std::multiset<std::string> ReadWords(const GreyPage& page) {
  std::multiset<std::string> words;
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != 0) return words;
  const int english[] = {OCR_LANG_ENGLISH, OCR_LANG_END};
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  if (MVOCR_SetActiveLanguage(engine, english) == 0 &&
      MVOCR_LayoutAnalyze(engine, page.pixels.data(), page.width, page.height, OCR_COLOR_GRAY, 0, &bin, &blocks,
                          &count) == 0) {
    TOCRTextRgn* regions = nullptr;
    int rotation = 0;
    if (MVOCR_Recognize(engine, bin, TOCRRecognizeSetting{}, blocks, &count, &regions, &rotation, nullptr) == 0) {
      for (int i = 0; i < count; ++i)
        for (int l = 0; l < regions[i].nLineNum; ++l) {
          std::string text;
          const TOCRTextLine& line = regions[i].pLines[l];
          for (int k = 0; k < line.nCharNum; ++k) text += (char)(unsigned char)line.pCodes[k];
          std::istringstream in(text);
          for (std::string w; in >> w;) words.insert(w);
        }
      MVOCR_FreeTextRgns(regions, count);
    }
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
  }
  MVOCR_ExitEngine(engine);
  return words;
}

// Four lines of 8-point Courier in dark and in mid grey on a page of 150 dpi, read doubled: read from
// the 1-bit ink made four times over, whose edges come out stair-stepped, "modern" and "names" (and
// in dark grey "remote") were misread.
TEST(GreyPrint, SmallGreyPrintIsReadEnlargedFromItsGrey) {
  const std::vector<std::string> lines = {"modern eastern return burned",  "the corner turned near the river",
                                          "learn the seven remote names", "were entered here in error"};
  const double greys[] = {0.3, 0.55};
  for (double grey : greys) {
    SCOPED_TRACE("grey " + std::to_string(grey));
    const std::string content = std::to_string(grey) + " g\n" + PdfTextLines(lines, 20, 90, 8, "F3");
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(content, 150, &page, 300, 120));
    const std::multiset<std::string> read = ReadWords(page);
    int found = 0, total = 0;
    std::string missed;
    for (const std::string& line : lines) {
      std::istringstream in(line);
      for (std::string w; in >> w; ++total) {
        if (read.count(w)) ++found;
        else missed += " " + w;
      }
    }
    EXPECT_EQ(total, found) << "missed:" << missed;
  }
}
}  // namespace
