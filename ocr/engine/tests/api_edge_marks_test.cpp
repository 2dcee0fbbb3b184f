// Headings of capitals with a diaeresis as the first line of their block, on a manual page that groff
// typesets: the block holds the dots over the letters, and the engine reads the marked capitals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

// A Finnish manual page whose headings TEKIJÄ and TEKIJÄNOIKEUDET each start a block, set lower by
// `shift` pixels at 300 dpi (240 groff units a pixel), rendered grey at 300 dpi.
bool TypesetPage(int shift, GreyPage* out) {
  const std::string dir = MakeTempDir();
  if (dir.empty()) return false;
  const std::string page =
      ".TH TESTI 1\n.SH NIMI\ntesti \\- kokeilu\n.sp " + std::to_string(shift * 240) +
      "u\n.SH TEKIJÄ\nKirjoittaneet Paul Rubin, David MacKenzie, Richard M. Stallman ja Jim Meyering.\n"
      ".SH \"VIRHEISTÄ ILMOITTAMINEN\"\nIlmoita käännösvirheistä osoitteeseen.\n"
      ".SH TEKIJÄNOIKEUDET\nCopyright 2022 Free Software Foundation, Inc.\n";
  FILE* f = fopen((dir + "/page.man").c_str(), "w");
  bool ok = f && fputs(page.c_str(), f) >= 0;
  if (f) fclose(f);
  const std::string cmd = "cd '" + dir +
                          "' && groff -k -Tps -mandoc -dpaper=a4 -P-pa4 page.man > page.ps 2>/dev/null && "
                          "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=page.pdf page.ps && "
                          "pdftoppm -gray -r 300 -f 1 -l 1 -singlefile page.pdf page";
  ok = ok && system(cmd.c_str()) == 0 && ReadPgm(dir + "/page.pgm", out);
  RemoveTree(dir);
  return ok;
}

// First and last rows with ink in columns left..right between rows from and to.
bool InkRows(const GreyPage& p, int left, int right, int from, int to, int* top, int* bottom) {
  *top = -1;
  for (int y = from; y <= to; ++y)
    for (int x = left; x <= right; ++x)
      if (p.pixels[(size_t)y * p.width + x] < 128) {
        if (*top < 0) *top = y;
        *bottom = y;
        break;
      }
  return *top >= 0;
}

std::string Codes(const TOCRTextLine& line) {
  std::string s;
  for (int k = 0; k < line.nCharNum; ++k) s += (char)(unsigned char)line.pCodes[k];
  return s;
}

TEST(EdgeMarks, BlockHoldsTheDiaeresesOverItsFirstLine) {
  // The layout measures blocks on a map of 4 x 4 pixel cells: the headings stand at each row of a cell.
  for (int shift = 0; shift < 4; ++shift) {
    SCOPED_TRACE("headings " + std::to_string(shift) + " pixels lower");
    GreyPage page;
    ASSERT_TRUE(TypesetPage(shift, &page));
    void* engine = nullptr;
    ASSERT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
    const int languages[] = {OCR_LANG_FINNISH, -1};
    ASSERT_EQ(0, MVOCR_SetActiveLanguage(engine, languages));
    unsigned char* bin = nullptr;
    TOCRBlockInfo* blocks = nullptr;
    int count = 0;
    ASSERT_EQ(0, MVOCR_LayoutAnalyze(engine, page.pixels.data(), page.width, page.height, 1, 0, &bin, &blocks, &count));
    TOCRTextRgn* regions = nullptr;
    int rotation = 0;
    ASSERT_EQ(0, MVOCR_Recognize(engine, bin, TOCRRecognizeSetting{}, blocks, &count, &regions, &rotation, nullptr));
    int headings = 0;
    for (int i = 0; i < count; ++i) {
      if (regions[i].nLineNum == 0) continue;
      const TOCRTextLine& first = regions[i].pLines[0];
      const std::string text = Codes(first);
      if (text.compare(0, 5, "TEKIJ") != 0) continue;
      ++headings;
      SCOPED_TRACE(text);
      // The dots are the heading's top rows; the block starts at them, below the line above.
      const TOCRRECT& box = blocks[i].iRect;
      int top = 0, bottom = 0;
      ASSERT_TRUE(InkRows(page, first.iRect.left, first.iRect.right, box.top - 30, first.iRect.bottom, &top, &bottom));
      EXPECT_LE(box.top, top);
      EXPECT_EQ("TEKIJ\xC4", text.substr(0, 6));
      for (int j = 0; j < count; ++j) {
        if (j != i && blocks[j].iRect.bottom < box.top + 20) {
          EXPECT_LT(blocks[j].iRect.bottom, box.top);
        }
      }
    }
    EXPECT_EQ(2, headings);
    MVOCR_FreeTextRgns(regions, count);
    MVOCR_FreeBlocks(blocks);
    MVOCR_FreeBinImage(bin);
    MVOCR_ExitEngine(engine);
  }
}

}  // namespace
