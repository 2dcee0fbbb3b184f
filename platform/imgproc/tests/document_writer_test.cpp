// The document writers on recognised text made up here: the searchable PDF's invisible words
// where their boxes are (pdftotext, pdffonts, qpdf), the OFD's hidden runs (unzip, xmllint), the
// RTF's Unicode escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "ZtImgProc.h"
#include "document_output.h"
#include "document_peers.h"
#include "page_drawing.h"

using namespace imgproc;
using drawing::Colour;
using drawing::ImagePtr;
using drawing::NewPage;
using peers::Content;
using peers::RunCommand;
using peers::Scratch;

namespace {

TextWord Word(const std::u32string& text, int left, int top, int right, int bottom) {
  return TextWord{text, PixelBox{left, top, right, bottom}, {}};
}

// A 300 dpi A5 page: a Chinese line, then an English line of three words, in a second region.
PageText SamplePage() {
  PageText page;
  TextLine chinese;
  chinese.box = PixelBox{150, 200, 749, 259};
  chinese.words = {Word(U"扫描文档可以搜索", 150, 200, 749, 259)};
  TextLine english;
  english.box = PixelBox{150, 400, 869, 449};
  english.words = {Word(U"Searchable", 150, 400, 449, 449), Word(U"scanned", 480, 400, 689, 449),
                   Word(U"pages", 720, 400, 869, 449)};
  page.regions = {TextRegion{{chinese}}, TextRegion{{english}}};
  return page;
}

TEST(DocumentWriters, PdfWordsAreInvisibleAtTheirBoxesInAGlyphlessFont) {
  ImagePtr image = NewPage(1748, 2480, ZTBASE_IMGTYPE_RGB, 300, Colour{250, 250, 245});
  const PageText text = SamplePage();
  const std::string target = Scratch("words.pdf");
  ASSERT_EQ(ZTBASE_ERR_OK, WriteDocument({DocumentPage{image.get(), &text}, DocumentPage{image.get(), nullptr}}, target));
  int status = -1;
  const std::string check = RunCommand("qpdf --check " + target, &status);
  EXPECT_EQ(0, status) << check;
  EXPECT_NE(std::string::npos, check.find("No syntax or stream encoding errors found")) << check;
  EXPECT_EQ("扫描文档可以搜索\nSearchable scanned pages\n\n\f\f", RunCommand("pdftotext " + target + " -", &status));
  // One font, embedded, without visible glyphs; no other font is needed.
  const std::string fonts = RunCommand("pdffonts " + target + " | tail -n +3", &status);
  EXPECT_NE(std::string::npos, fonts.find("GlyphLessFont")) << fonts;
  EXPECT_NE(std::string::npos, fonts.find("CID TrueType")) << fonts;
  EXPECT_EQ(1, std::count(fonts.begin(), fonts.end(), '\n')) << fonts;
  // The word "scanned" covers pixels 480..689 × 400..449 at 300 dpi: 115.2 .. 165.6 × 96 .. 108 points.
  const std::string boxes = RunCommand("pdftotext -bbox " + target + " - | grep '>scanned<'", &status);
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  ASSERT_EQ(4, std::sscanf(boxes.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                           &xMax, &yMax))
      << boxes;
  EXPECT_NEAR(115.2, xMin, 0.5);
  EXPECT_NEAR(165.6, xMax, 0.5);
  EXPECT_NEAR(96, yMin, 0.5);
  EXPECT_NEAR(108, yMax, 0.5);
  // The picture is the page: as wide and high as the page at its resolution.
  const std::string info = RunCommand("pdfinfo " + target, &status);
  EXPECT_NE(std::string::npos, info.find("419.52 x 595.2 pts")) << info;
}

TEST(DocumentWriters, OfdRunsAreHiddenTransparentAndSpreadOverTheirBoxes) {
  ImagePtr image = NewPage(1748, 2480, ZTBASE_IMGTYPE_GRAY, 300, Colour{255, 255, 255});
  const PageText text = SamplePage();
  const std::string target = Scratch("words.ofd");
  ASSERT_EQ(ZTBASE_ERR_OK, WriteDocument({DocumentPage{image.get(), &text}}, target));
  int status = -1;
  const std::string test = RunCommand("unzip -t " + target, &status);
  ASSERT_EQ(0, status) << test;
  const std::string page = RunCommand("unzip -p " + target + " Doc_0/Pages/Page_0/Content.xml", &status);
  const std::string lint = RunCommand("unzip -p " + target + " Doc_0/Pages/Page_0/Content.xml | xmllint --noout -", &status);
  EXPECT_EQ(0, status) << lint;
  for (const char* word : {">扫描文档可以搜索<", ">Searchable<", ">scanned<", ">pages<"})
    EXPECT_NE(std::string::npos, page.find(word)) << word << " in " << page;
  EXPECT_NE(std::string::npos, page.find("Visible=\"false\"")) << page;
  EXPECT_NE(std::string::npos, page.find("Alpha=\"0\"")) << page;
  // "scanned": 210 pixels at 300 dpi are 17.78 mm, over 7 characters 2.54 mm apart.
  EXPECT_NE(std::string::npos, page.find("DeltaX=\"2.540000 2.540000 2.540000 2.540000 2.540000 2.540000\"")) << page;
}

// A 1-bit page goes in as its G4 TIFF, black where the page is black.
TEST(DocumentWriters, OfdKeepsABinaryPageAsG4) {
  ImagePtr image = NewPage(1748, 2480, ZTBASE_IMGTYPE_BINARY, 300, Colour{255, 255, 255});
  drawing::FillRect(image.get(), 100, 200, 300, 40, Colour{0, 0, 0});
  const PageText text = SamplePage();
  const std::string target = Scratch("binary.ofd");
  ASSERT_EQ(ZTBASE_ERR_OK, WriteDocument({DocumentPage{image.get(), &text}}, target));
  int status = -1;
  const std::string names = RunCommand("zipinfo -1 " + target, &status);
  ASSERT_EQ(0, status) << names;
  EXPECT_NE(std::string::npos, names.find("Doc_0/Res/image_1.tif\n")) << names;
  EXPECT_EQ(std::string::npos, names.find(".png")) << names;
  const std::string picture = Scratch("binary_page.tif");
  RunCommand("unzip -p " + target + " Doc_0/Res/image_1.tif > " + picture, &status);
  ASSERT_EQ(0, status);
  const std::string info = RunCommand("tiffinfo " + picture, &status);
  EXPECT_NE(std::string::npos, info.find("CCITT Group 4")) << info;
  EXPECT_NE(std::string::npos, info.find("Image Width: 1748 Image Length: 2480")) << info;
  // The ink stays where it was: 300 x 40 black pixels and no more.
  const std::string black = RunCommand("convert " + picture + " -negate -format '%[fx:mean*w*h]' info:", &status);
  EXPECT_EQ("12000", black) << black;
}

// Where the engine gives each character's box, a word whose letters differ in width is cut into
// runs over which the viewer's even spreading puts each character over its own box.
TEST(DocumentWriters, OfdCharactersLieOverTheirBoxes) {
  ImagePtr image = NewPage(1748, 2480, ZTBASE_IMGTYPE_GRAY, 300, Colour{255, 255, 255});
  PageText text;
  TextLine line;
  line.box = PixelBox{150, 400, 449, 449};  // 50 pixels high: a slack of 12 pixels
  // "Wiim": W 60 pixels wide, two narrow i, a wide m: evenly spread over the word they would sit
  // at 150, 225, 300, 375 instead of 150, 210, 222, 234.
  TextWord wiim = Word(U"Wiim", 150, 400, 329, 449);
  wiim.chars = {PixelBox{150, 400, 205, 449}, PixelBox{210, 400, 217, 449}, PixelBox{222, 400, 229, 449},
                PixelBox{234, 400, 329, 449}};
  // Even letters stay one run.
  TextWord even = Word(U"abc", 400, 400, 489, 449);
  even.chars = {PixelBox{400, 400, 427, 449}, PixelBox{430, 400, 457, 449}, PixelBox{460, 400, 489, 449}};
  line.words = {wiim, even, Word(U"ok", 500, 400, 599, 449)};
  text.regions = {TextRegion{{line}}};
  const std::string target = Scratch("advances.ofd");
  ASSERT_EQ(ZTBASE_ERR_OK, WriteDocument({DocumentPage{image.get(), &text}}, target));
  int status = -1;
  const std::string page = RunCommand("unzip -p " + target + " Doc_0/Pages/Page_0/Content.xml", &status);
  // Every run's characters, spread over its box, lie within the slack of their own boxes.
  const std::regex run("<ofd:TextObject[^>]*Boundary=\"([0-9.]+) [0-9.]+ ([0-9.]+) [0-9.]+\"[^>]*>.*?"
                       "<ofd:TextCode[^>]*>([^<]*)</ofd:TextCode>");
  std::vector<std::string> texts;
  const double mm = 25.4 / 300;
  for (std::sregex_iterator i(page.begin(), page.end(), run), end; i != end; ++i) texts.push_back((*i)[3]);
  EXPECT_EQ((std::vector<std::string>{"W", "ii", "m", "abc", "ok"}), texts) << page;
  EXPECT_NE(std::string::npos, page.find("Boundary=\"" + std::to_string(210 * mm).substr(0, 5))) << page;
}

TEST(DocumentWriters, RtfHoldsLinesRegionsAndPagesWithUnicodeEscapes) {
  ImagePtr image = NewPage(100, 100, ZTBASE_IMGTYPE_GRAY, 300, Colour{255, 255, 255});
  PageText text = SamplePage();
  text.regions[1].lines[0].words.push_back(Word(U"{a\\b}", 900, 400, 1000, 449));
  const std::string target = Scratch("words.rtf");
  ASSERT_EQ(ZTBASE_ERR_OK, WriteDocument({DocumentPage{image.get(), &text}, DocumentPage{image.get(), &text}}, target));
  const std::string rtf = Content(target);
  EXPECT_EQ(0u, rtf.find("{\\rtf1"));
  // 扫 is U+626B (25195), 索 U+7D22 (32034).
  EXPECT_NE(std::string::npos, rtf.find("\\pard\\f0 \\u25195?")) << rtf;
  EXPECT_NE(std::string::npos, rtf.find("\\u32034?\\par\n\\pard\\par\n\\pard\\f0 Searchable scanned pages \\{a\\\\b\\}\\par"))
      << rtf;
  EXPECT_NE(std::string::npos, rtf.find("\\page\n")) << rtf;
  EXPECT_EQ('}', rtf[rtf.size() - 2]);
}

TEST(DocumentWriters, AnUnknownKindIsRefused) {
  ImagePtr image = NewPage(100, 100, ZTBASE_IMGTYPE_GRAY, 300, Colour{255, 255, 255});
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, WriteDocument({DocumentPage{image.get(), nullptr}}, Scratch("page.docx")));
  EXPECT_FALSE(peers::Exists(Scratch("page.docx")));
}

}  // namespace
