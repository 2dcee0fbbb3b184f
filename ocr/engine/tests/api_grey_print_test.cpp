// Small grey print of a 150 dpi grey page, laid out and read through the interface: the driver reads
// such blocks doubled, enlarged from the page's grey rather than from its 1-bit ink; the strokes of a
// map through a block of its place names are not read with them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

// The words read on the page, in no order: in the blocks of its layout, or in one block given.
std::multiset<std::string> ReadWords(const GreyPage& page, const TOCRRECT* only = nullptr) {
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
    TOCRBlockInfo one = {only ? *only : TOCRRECT{}, 0, 0};
    if (only) count = 1;
    if (MVOCR_Recognize(engine, bin, TOCRRecognizeSetting{}, only ? &one : blocks, &count, &regions, &rotation,
                        nullptr) == 0) {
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

// Place names of a map in mid grey with the map's roads, thin curves far taller than the print,
// crossing the block between and beside them (the map's legend below the block gives the page's size
// of print). Read with the words, a curve stretched their line to its own height: on the map the
// words' letters were taken for marks ("Angelu" read as "A'ge.."), and here nothing of the block was
// read. The curves are left out, the names read.
TEST(GreyPrint, TheStrokesOfAMapThroughABlockAreNotReadWithItsNames) {
  const std::string roads = "0.6 g 0.6 G 1.2 w 120 80 m 90 120 150 140 110 190 c S 200 190 m 240 150 170 110 215 80 c S "
                            "330 75 m 300 130 360 150 320 195 c S\n";
  const std::string legend = "0.5 g\n" + PdfTextLines({"Komunikabideak Autobideak Errepide nagusiak",
                                                      "Trenbideak Eguneratua mugakideak udalerri"},
                                                     20, 40, 11, "F2");
  const std::string content = roads + legend + "0.5 g BT /F2 11 Tf 40 128 Td (Angelu) Tj ET\n" +
                              "BT /F2 11 Tf 140 134 Td (Hiriburu) Tj ET\nBT /F2 11 Tf 240 128 Td (Mugerre) Tj ET\n";
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 150, &page, 440, 200));
  const TOCRRECT block = {10, 10, page.width - 10, 130 * 150 / 72};
  const std::multiset<std::string> read = ReadWords(page, &block);
  std::string all;
  for (const std::string& w : read) all += " " + w;
  EXPECT_EQ(" Angelu Hiriburu Mugerre", all);
}
}  // namespace
