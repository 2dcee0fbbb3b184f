// English pages read end to end by the Western engine: rendered in faces no model was trained on,
// read through the page entry point and compared with their truth.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "eng20_engine.h"
#include "page_score.h"
#include "region_text.h"
#include "test_pages.h"

using eng20pages::RenderOptions;
using eng20pages::TestPage;

namespace {

TestPage Render(const char* font, double size, int paragraphs) {
  RenderOptions o;
  o.fontFile = font;
  o.pointSize = size;
  o.dpi = 300;
  o.pageWidthPt = 420;
  o.pageHeightPt = 300;
  o.marginPt = 24;
  TestPage page;
  std::string error;
  EXPECT_TRUE(eng20pages::RenderTestPage(eng20pages::SampleText(paragraphs), o, &page, &error)) << error;
  return page;
}

_recblock BlockOf(const TestPage& page) {
  _recblock b;
  b.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left, (int16_t)page.block.right};
  b.next = nullptr;
  return b;
}

struct Engine {
  TGlobalData* g = nullptr;
  Engine() {
    ENG20LangList english = {{0, 0, 0}, 0};
    EXPECT_EQ(0, MV_ENG20_Init(&g, english));
  }
  ~Engine() { MV_ENG20_Term(g); }
};

}  // namespace

TEST(Eng20Recognition, RenderedEnglishPageReadsAsItsText) {
  const char* fonts[] = {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
                         "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf"};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const char* font : fonts) {
    TestPage page = Render(font, 12, 2);
    _recblock block = BlockOf(page);
    _regioninfo* regions = MV_ENG20_RECOGIMG_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block, nullptr,
                                                    nullptr);
    ASSERT_NE(nullptr, regions) << font;
    const std::string read = eng20pages::RegionsText(regions);
    const std::string truth = eng20pages::PlainText(page);
    const double cer = eng20pages::CharErrorRate(truth, read);
    printf("%s: CER %.2f %%\n%s\n", font, 100 * cer, read.c_str());
    EXPECT_LT(cer, 0.25) << read;
    MV_ENG20_FREERGNINFO_ENGSTR(regions);
  }
}
