// A page of Chinese read end to end through the interface: rendered paragraphs in held-out fonts laid
// out and recognised, the lines decoded from GBK or Big5 and compared with the source text.
#include <gtest/gtest.h>

#include <memory>

#include "page_reading.h"
#include "rendered_lines.h"
#include "rendered_session.h"

namespace {

struct PageCase {
  const char* name;
  int font;  // index into HeldOutFonts()
  int language;
  const char* codePage;
  bool vertical;  // set as columns, the blocks handed on as vertical text
  double maxCer;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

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

namespace {

std::vector<int> g_progress;
bool g_stopAfterLines = false;
int RecordProgress(int percent) {
  g_progress.push_back(percent);
  return 0;
}
int StopAfterLineFinding() { return g_stopAfterLines && !g_progress.empty() && g_progress.back() == 30; }

// A grey block of six lines in a held-out font, or an empty vector.
std::vector<uint8_t> SixLineBlock(int* width, int* height) {
  const TestFont& f = HeldOutFonts()[1];
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  const std::vector<std::string> text = Paragraph(false, 6, 10);
  if (!setter || text.size() < 6) return {};
  SetOptions o;
  o.pixels = 44;
  SetBlock block;
  if (!SetBlockText(*setter, text, o, 1.6, &block)) return {};
  *width = block.width + 40;
  *height = block.height + 40;
  return GreyPageWith(block, *width, *height, 20, 20);
}

TEST(BlockCall, ReportsProgressInOrderAndStopsAfterLineFindingEmpty) {
  int w = 0, h = 0;
  const std::vector<uint8_t> grey = SixLineBlock(&w, &h);
  if (grey.empty()) GTEST_SKIP() << "font or text lists missing";
  void* engine = nullptr;
  ASSERT_EQ(OCR_OK, MVOCR_InitializeEngine(&engine, StopAfterLineFinding));
  const int languages[] = {OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_END};
  ASSERT_EQ(OCR_OK, MVOCR_SetActiveLanguage(engine, languages));
  const TOCRLayoutBlockInfo block = {{0, 0, w - 1, h - 1}, 0, 0, 0};
  TOCRTextRgn* region = nullptr;
  int rotation = -1;
  g_progress.clear();
  g_stopAfterLines = false;
  ASSERT_EQ(OCR_OK, MVOCR_RecognizeBlock(engine, grey.data(), w, h, OCR_COLOR_GRAY, block, 0, &region, &rotation,
                                         RecordProgress));
  EXPECT_EQ((std::vector<int>{10, 20, 30, 50, 60, 70, 80, 90, 100}), g_progress);
  ASSERT_NE(nullptr, region);
  EXPECT_EQ(6, region->nLineNum);
  MVOCR_FreeTextRgns(region, 1);

  g_progress.clear();
  g_stopAfterLines = true;
  region = (TOCRTextRgn*)1;
  EXPECT_EQ(OCR_OK, MVOCR_RecognizeBlock(engine, grey.data(), w, h, OCR_COLOR_GRAY, block, 0, &region, &rotation,
                                         RecordProgress));
  EXPECT_EQ(nullptr, region);
  EXPECT_EQ((std::vector<int>{10, 20, 30}), g_progress);
  g_stopAfterLines = false;
  MVOCR_ExitEngine(engine);
}

}  // namespace

namespace {

// Pages of 5,993 pixels and wider are read like any other (the word segmentation's width limit is
// met line by line).
TEST(WidePage, IsReadPastTheSegmentationWidth) {
  int w = 0, h = 0;
  const std::vector<uint8_t> block = SixLineBlock(&w, &h);
  if (block.empty()) GTEST_SKIP() << "font or text lists missing";
  const int width = 6100, height = h + 40;
  std::vector<uint8_t> grey((size_t)width * height, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grey[(size_t)(y + 20) * width + 5200 + x] = block[(size_t)y * w + x];
  void* engine = OpenEngine(OCR_LANG_CHINESE_SIMPLIFIED);
  ASSERT_NE(nullptr, engine);
  const PageReading r = ReadGreyPage(engine, grey, width, height);
  MVOCR_ExitEngine(engine);
  ASSERT_EQ(OCR_OK, r.recogniseResult);
  EXPECT_EQ(6, r.lines);
  std::string utf8;
  ASSERT_TRUE(DecodeBytes(r.bytes, "GBK", &utf8));
  std::string truth;
  for (const std::string& t : Paragraph(false, 6, 10)) truth += t + "\n";
  EXPECT_LE(CharErrorRate(truth, utf8), 0.2) << utf8;
}

// The text blocks the layout finds for lines set in held-out face `font` at 40 pixels per em with
// `spacing`, on a page with 200 pixels of paper around them (after `look` when one is given); false
// when the face is missing. The page size (as the look left it) in *width and *height.
bool LaidOutBlocks(size_t font, const std::vector<std::string>& lines, double spacing, PageLook look,
                   std::vector<TOCRRECT>* rects, int* width, int* height) {
  const TestFont& f = HeldOutFonts()[font];
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  if (!setter) return false;
  SetOptions o;
  o.pixels = 40;
  SetBlock block;
  if (!SetBlockText(*setter, lines, o, spacing, &block)) return false;
  *width = block.width + 400;
  *height = block.height + 400;
  std::vector<uint8_t> grey = GreyPageWith(block, *width, *height, 200, 200);
  if (look) look(&grey, width, height);
  void* engine = OpenEngine(f.traditional ? OCR_LANG_CHINESE_TRADITIONAL : OCR_LANG_CHINESE_SIMPLIFIED);
  if (!engine) return false;
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  const int rc = MVOCR_LayoutAnalyze(engine, grey.data(), *width, *height, OCR_COLOR_GRAY, 0, &bin, &blocks, &count);
  rects->clear();
  for (int i = 0; rc == OCR_OK && i < count; ++i) rects->push_back(blocks[i].iRect);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
  return rc == OCR_OK;
}

// Lines of a Ming face set so tightly that a character touches one of the line below (as the brace of
// "`}'" reaches down onto 或): the pair is no picture, and the lines around it stay in one block.
TEST(TightLines, CharactersTouchingTheLineBelowKeepOneBlock) {
  const struct {
    const char* third;  // the third line: 或 under the brace, or after a space
    double spacing;
  } cases[] = {{"含在一個嵌入的算術擴充套件，命令替換 或是引數擴充套件中。", 0.95},
               {"含在一個嵌入的算術擴充套件，命令替換或是引數擴充套件中。", 0.92}};
  for (const auto& c : cases) {
    std::vector<TOCRRECT> rects;
    int width = 0, height = 0;
    if (!LaidOutBlocks(5,
                       {"如果登入名不合法，或者波浪線擴充套件失敗，這個詞將不會變化。",
                        "使用花括號的時候，匹配的右括號是第一個 `}'，並且它沒有被反斜槓引用 或包含在一個引用的字串中，也沒有包",
                        c.third, "命令替換可以巢狀。要在使用反引號形式時巢狀，可以用反斜槓來轉義內層的 反引號。"},
                       c.spacing, nullptr, &rects, &width, &height))
      GTEST_SKIP() << "validation face missing";
    ASSERT_EQ(1u, rects.size()) << c.spacing;
    const TOCRRECT& r = rects[0];
    EXPECT_TRUE(r.left <= 230 && r.top <= 230 && r.right >= width - 230 && r.bottom >= height - 260)
        << c.spacing << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom << " of " << width << " x "
        << height;
  }
}

// The option lines of a manual page in a Kai face on a light 200 dpi scan: the spaces of a few of them
// line up into a white band a character wide, which passes the ends of the short lines in more rows
// than it crosses words. It is no gap between columns: the lines stay in one block.
TEST(OptionLines, AlignedWordSpacesCutNoColumn) {
  std::vector<TOCRRECT> rects;
  int width = 0, height = 0;
  if (!LaidOutBlocks(
          0,
          {"名字 tar - tar 档案文件管理程序的 GNU 版本。",
           "操作参数: [-]A --catenate --concatenate [-]c --create [-]d --diff --compare [-]r --append [",
           "-]t --list [-]u --update [-]x --extract --get --delete",
           "常用选项: -C, --directory 目录 -f, --file 文件 -j, --bzip2 -J, --xz -p, --preserve-permiss-",
           "ions -v, --verbose -z, --gzip",
           "所有选项: [ -a, --auto-compress ] [ --add-file 文件 ] [ --anchored ] [ --atime- preserve ]",
           "[ -b, --blocking-factor N ] [ -B, --read-full-records ] [ --backup[=备份类型] ] [ --block-",
           "compress ] [ -C, --directory 目录 ] [ --checkpoint ] [ --delay-directory-restore ] [ --exc-",
           "lude 文件或目录 ] [ --exclude-caches ] [ --exclude-caches-all ] [ --exclude-caches-under ]"},
          1.25, LightScan200, &rects, &width, &height))
    GTEST_SKIP() << "validation face missing";
  EXPECT_EQ(1u, rects.size());
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(rects[i].top < rects[j].bottom && rects[j].top < rects[i].bottom)
          << "blocks " << i << " and " << j << " side by side";
}

// Rows of an option list scanned at 400 dpi and set without leading: the brackets at one place of
// three rows reach onto each other (one component, narrow and three rows tall). Taken for a
// picture, it cut the rows around it into blocks side by side, each row read in pieces; it is text,
// and the rows stay one block.
TEST(TightLines, CharactersStackedOverRowsKeepOneBlock) {
  FILE* f = fopen(CHINESE_FIXTURES "/ming_stacked_bracket_rows.pbm", "rb");
  ASSERT_NE(nullptr, f);
  int w = 0, h = 0;
  const bool header = fscanf(f, "P4 %d %d", &w, &h) == 2 && fgetc(f) != EOF && w > 0 && h > 0;
  const size_t rowBytes = ((size_t)w + 7) / 8;
  std::vector<uint8_t> bits(header ? rowBytes * h : 0);
  const bool read = header && fread(bits.data(), 1, bits.size(), f) == bits.size();
  fclose(f);
  ASSERT_TRUE(read);
  std::vector<uint8_t> grey((size_t)w * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bits[y * rowBytes + x / 8] & (0x80 >> (x % 8))) grey[(size_t)y * w + x] = 0;
  void* engine = OpenEngine(OCR_LANG_CHINESE_TRADITIONAL);
  ASSERT_NE(nullptr, engine);
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  ASSERT_EQ(OCR_OK, MVOCR_LayoutAnalyze(engine, grey.data(), w, h, OCR_COLOR_GRAY, 0, &bin, &blocks, &count));
  ASSERT_EQ(1, count);
  const TOCRRECT& r = blocks[0].iRect;
  // The rows run from x 64 to 2743 and fill the strip's height; the bracket stack lies near x 1330.
  EXPECT_TRUE(r.left <= 80 && r.top <= 20 && r.right >= 2720 && r.bottom >= h - 20)
      << r.left << " " << r.top << " " << r.right << " " << r.bottom;
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
}

}  // namespace
