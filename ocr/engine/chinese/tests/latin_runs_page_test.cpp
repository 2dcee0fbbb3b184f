// Pages with English words, numbers and dates in Chinese text read through the interface with and
// without a Western language beside Chinese: the Latin-run pass runs on every line, and while its
// Western reading and merges still leave the Chinese reading as it is, the pages read byte for byte
// the same either way (horizontal rows and vertical columns).
#include <gtest/gtest.h>
#include <unistd.h>

#include "mixed_lines.h"
#include "page_reading.h"

namespace {

void* EngineWith(const std::vector<int>& languages) {
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) return nullptr;
  std::vector<int> list = languages;
  list.push_back(OCR_LANG_END);
  if (MVOCR_SetActiveLanguage(engine, list.data()) != OCR_OK) {
    MVOCR_ExitEngine(engine);
    return nullptr;
  }
  return engine;
}

}  // namespace

TEST(LatinRunsPage, PagesReadTheSameWithThePassOn) {
  const TestFont& f = HeldOutFonts()[1];
  if (access(f.path, R_OK) != 0) GTEST_SKIP() << "held-out font missing";
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  const std::vector<std::u32string> s = ChineseSentences(false, 4, 14, 20, ChineseLineChar);
  if (!setter || s.size() < 4) GTEST_SKIP() << "font or text lists missing";
  std::vector<std::string> text = {Utf8(s[0].substr(0, 6)) + " Linux " + Utf8(s[0].substr(6)),
                                   Utf8(s[1].substr(0, 5)) + "2026年12月17日" + Utf8(s[1].substr(5)),
                                   "GNU General Public License 3", Utf8(s[2]) + " (v2.1)"};
  for (int vertical = 0; vertical < 2; ++vertical) {
    SetOptions o;
    o.pixels = 44;
    o.vertical = vertical != 0;
    SetBlock block;
    ASSERT_TRUE(SetBlockText(*setter, text, o, 1.6, &block));
    const int width = block.width + 200, height = block.height + 200;
    const std::vector<uint8_t> grey = GreyPageWith(block, width, height, 100, 100);
    std::string readings[2];
    for (int western = 0; western < 2; ++western) {
      void* engine = western ? EngineWith({OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH})
                             : EngineWith({OCR_LANG_CHINESE_SIMPLIFIED});
      ASSERT_NE(engine, nullptr);
      const PageReading r = ReadGreyPage(engine, grey, width, height, 0, 0, vertical);
      MVOCR_ExitEngine(engine);
      ASSERT_EQ(r.recogniseResult, OCR_OK);
      EXPECT_EQ(r.lines, 4) << (vertical ? "columns" : "rows");
      readings[western] = r.bytes;
    }
    EXPECT_FALSE(readings[0].empty());
    EXPECT_EQ(readings[0], readings[1]) << (vertical ? "columns" : "rows");
  }
}
