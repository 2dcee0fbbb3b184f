// An English page through the library's interface: English chosen, the page laid out and recognised,
// the text read back from the returned lines and compared with the page's truth.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_score.h"
#include "test_pages.h"

namespace {

// Drives the library's C interface from end to end on one rendered English page. The grey page
// goes through layout, which returns a binary image and blocks. Recognition takes both and returns
// text regions, whose lines are joined into a single string. That string is scored against the
// page's plain text, then compared with what the command-line tool prints for the same grey bytes.
// Initialising, choosing the language, layout and recognition must follow in that order, and the
// results are released before the engine handle.
eng20pages::TestPage RenderEnglish(const char* font) {
  eng20pages::RenderOptions o;
  o.fontFile = font;
  o.pointSize = 12;
  o.dpi = 300;
  o.pageWidthPt = 420;
  o.pageHeightPt = 300;
  o.marginPt = 24;
  eng20pages::TestPage page;
  std::string error;
  EXPECT_TRUE(eng20pages::RenderTestPage(eng20pages::SampleText(2), o, &page, &error)) << error;
  return page;
}

std::string RegionText(const TOCRTextRgn* regions, int count) {
  std::string s;
  for (int r = 0; r < count; ++r)
    for (int i = 0; i < regions[r].nLineNum; ++i) {
      // The newline goes between lines and not after the last; empty lines at the start leave no
      // trace, as the string is still empty then.
      if (!s.empty()) s += '\n';
      for (const unsigned short* c = regions[r].pLines[i].pCodes; c && *c; ++c) s += *c < 256 ? (char)*c : '?';
    }
  return s;
}

}  // namespace

TEST(EnglishPage, LaidOutAndRecognisedThroughTheInterface) {
  void* handle = nullptr;
  ASSERT_EQ(0, MVOCR_InitializeEngine(&handle, nullptr));
  const int english[] = {101, -1};
  ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle, english));
  const eng20pages::TestPage page = RenderEnglish("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf");
  const std::vector<uint8_t> grey = eng20pages::GreyPage(page);
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  ASSERT_EQ(0, MVOCR_LayoutAnalyze(handle, grey.data(), page.width, page.height, (TColorType)1, 0, &bin, &blocks,
                                   &count));
  ASSERT_GT(count, 0);
  TOCRTextRgn* regions = nullptr;
  // regionCount goes in as the number of blocks and may be changed by the call, so reading and
  // freeing the regions use it and not count.
  int rotation = -1, regionCount = count;
  EXPECT_EQ(0, MVOCR_Recognize(handle, bin, TOCRRecognizeSetting{}, blocks, &regionCount, &regions, &rotation,
                               nullptr));
  const std::string read = RegionText(regions, regionCount);
  const double cer = eng20pages::CharErrorRate(eng20pages::PlainText(page), read);
  printf("CER %.2f %%\n%s\n", 100 * cer, read.c_str());
  EXPECT_LT(cer, 0.25) << read;
  // ocrcore-cli eng20 --layout reads the same grey page to the same lines.
  const std::string pgm = testing::TempDir() + "english_page.pgm";
  FILE* f = fopen(pgm.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  fprintf(f, "P5\n%d %d\n255\n", page.width, page.height);
  fwrite(grey.data(), 1, grey.size(), f);
  // Closing flushes the buffered bytes, so the tool started next finds the whole image.
  fclose(f);
  FILE* cli = popen((std::string(OCRCORE_CLI) + " eng20 --layout " + pgm).c_str(), "r");
  ASSERT_NE(nullptr, cli);
  std::string printed;
  char line[4096];
  while (fgets(line, sizeof line, cli)) printed += line;
  EXPECT_EQ(0, pclose(cli));
  // The tool ends its last line with a newline and RegionText does not: "a\nb\n" becomes "a\nb"
  // before the comparison.
  if (!printed.empty() && printed.back() == '\n') printed.pop_back();
  EXPECT_EQ(read, printed);
  remove(pgm.c_str());
  MVOCR_FreeTextRgns(regions, regionCount);
  MVOCR_FreeBlocks(blocks);
  MVOCR_FreeBinImage(bin);
  MVOCR_ExitEngine(handle);
}
