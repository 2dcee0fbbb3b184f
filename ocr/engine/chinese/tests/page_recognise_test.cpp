// A page of Chinese read end to end through the interface: rendered paragraphs in held-out fonts laid
// out and recognised, the lines decoded from GBK or Big5 and compared with the source text.
#include <gtest/gtest.h>

#include <memory>

#include "page_reading.h"
#include "rendered_lines.h"

namespace {

struct PageCase {
  const char* name;
  int font;  // index into HeldOutFonts()
  int language;
  const char* codePage;
  bool vertical;  // set as columns, the blocks handed on as vertical text
  double maxCer;
};

std::vector<std::string> Paragraph(bool traditional, int lines, size_t from) {
  const std::vector<std::u32string> s = ChineseSentences(traditional, from + lines, 14, 20, ChineseLineChar);
  std::vector<std::string> out;
  for (int i = 0; i < lines && !s.empty(); ++i) out.push_back(Utf8(s[(from + i) % s.size()]));
  return out;
}

class PageRecognise : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageRecognise, ReadsTheSourceText) {
  const PageCase& pc = GetParam();
  const TestFont& f = HeldOutFonts()[pc.font];
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  if (!setter) GTEST_SKIP() << "font missing: " << error;
  const std::vector<std::string> text = Paragraph(f.traditional, 6, 40);
  if (text.empty()) GTEST_SKIP() << "text lists missing";
  SetOptions o;
  o.pixels = 44;  // 10.5 pt at 300 dpi
  o.vertical = pc.vertical;
  SetBlock block;
  ASSERT_TRUE(SetBlockText(*setter, text, o, 1.6, &block));
  const int width = block.width + 240, height = block.height + 240;
  const std::vector<uint8_t> grey = GreyPageWith(block, width, height, 120, 120);

  void* engine = OpenEngine(pc.language);
  ASSERT_NE(nullptr, engine);
  const PageReading r = ReadGreyPage(engine, grey, width, height, 0, 0, pc.vertical ? 1 : -1);
  MVOCR_ExitEngine(engine);
  ASSERT_EQ(OCR_OK, r.layoutResult);
  ASSERT_EQ(OCR_OK, r.recogniseResult);
  EXPECT_EQ(6, r.lines);
  std::string utf8;
  ASSERT_TRUE(DecodeBytes(r.bytes, pc.codePage, &utf8)) << "output is not " << pc.codePage;
  std::string truth;
  for (const std::string& t : text) truth += t + "\n";
  const double cer = CharErrorRate(truth, utf8);
  EXPECT_LE(cer, pc.maxCer) << "read:\n" << utf8 << "truth:\n" << truth;
  // Vertical text comes out rightmost column first: the first source line leads.
  const std::u32string read = FoldForScore(CodePoints(utf8)), first = FoldForScore(CodePoints(text[0]));
  const std::u32string head = read.substr(0, first.size());
  EXPECT_LE(EditDistance(head, first), first.size() / 2) << "first line read: " << Utf8(head);
}

INSTANTIATE_TEST_SUITE_P(HeldOutFonts, PageRecognise,
                         ::testing::Values(PageCase{"uming_simplified", 1, OCR_LANG_CHINESE_SIMPLIFIED, "GBK", false, 0.2},
                                           PageCase{"ukai_traditional", 3, OCR_LANG_CHINESE_TRADITIONAL, "CP950", false, 0.25},
                                           PageCase{"uming_vertical", 1, OCR_LANG_CHINESE_SIMPLIFIED, "GBK", true, 0.25}),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

}  // namespace
