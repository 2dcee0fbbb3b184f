// Layout II and the layout driver on rendered pages, the decisions' edge cases, skew and slant.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "block_attr.h"
#include "block_cut.h"
#include "block_measure.h"
#include "em_ocrapi.h"
#include "layout_seg.h"
#include "layout_test_util.h"
#include "page_render.h"
#include "reading_order.h"
#include "skew.h"
#include "slant.h"
#include "text_picture.h"
#include "titles.h"

namespace {

const char* kSerifCjk = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc";

std::string Column(double x, double y, int lines, int words, double size = 10, unsigned seed = 1) {
  static const char* kWords[] = {"layout", "analysis", "finds", "the", "text", "blocks", "of", "a", "scanned",
                                 "page", "and", "orders", "them", "for", "reading", "columns", "pictures", "tables"};
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  for (int i = 0; i < lines; ++i) {
    std::string l;
    for (int w = 0; w < words; ++w) l += std::string(w ? " " : "") + kWords[rng() % 18];
    out.push_back(l);
  }
  return PdfTextLines(out, x, y, size);
}

struct Layout {
  int rc = 0;
  std::vector<TOCRBlockInfo> blocks;
  int width = 0, height = 0;
  std::vector<unsigned char> page;  // the binary page handed to recognition, without its size header
  bool Ink(int x, int y) const { return (page[(size_t)y * ((width + 7) / 8) + x / 8] >> (7 - x % 8)) & 1; }
};

Layout Analyze(const GreyPage& p, int deskew = 0) {
  void* engine = nullptr;
  EXPECT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  Layout out;
  out.rc = MVOCR_LayoutAnalyze(engine, p.pixels.data(), p.width, p.height, 1, deskew, &bin, &blocks, &count);
  if (bin) {
    out.width = (bin[0] << 8) | bin[1];
    out.height = (bin[2] << 8) | bin[3];
    out.page.assign(bin + 4, bin + 4 + (size_t)out.height * ((out.width + 7) / 8));
  }
  out.blocks.assign(blocks, blocks + count);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
  return out;
}

// All areas of the driver (pictures and tables too) for a rendered page.
std::vector<DocArea> Areas(const GreyPage& p) {
  std::vector<uint8_t> bits = PackInk(p);
  DocArea* list = Doc_SegPage(bits.data(), p.width, p.height, nullptr);
  std::vector<DocArea> out;
  for (DocArea* a = list; a; a = a->next) out.push_back(*a);
  DelDocAreaLink(list);
  return out;
}

bool Inside(const TOCRRECT& r, double x, double y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
bool Meets(const TOCRRECT& r, int l, int t, int rr, int b) { return r.left <= rr && l <= r.right && r.top <= b && t <= r.bottom; }

// PDF points at 300 dpi to pixels (y from the top of an A4 page).
int Px(double pt) { return (int)(pt * 300 / 72); }
int Py(double pt) { return (int)((842 - pt) * 300 / 72); }

TEST(LayoutPage, TwoColumnsAndAPictureInReadingOrder) {
  GreyPage page;
  std::string content = "BT /F1 18 Tf 56 780 Td (Text beside a picture) Tj ET\n" + Column(56, 740, 40, 6) +
                        PdfPhoto(320, 500, 240, 160) + Column(320, 460, 25, 6, 10, 2);
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  ASSERT_EQ(3u, l.blocks.size());
  for (size_t i = 0; i < l.blocks.size(); ++i) EXPECT_EQ((int)i, l.blocks[i].nIndex);
  EXPECT_TRUE(Inside(l.blocks[0].iRect, Px(60), Py(785))) << "the heading first";
  EXPECT_TRUE(Inside(l.blocks[1].iRect, Px(80), Py(700))) << "then the left column";
  EXPECT_TRUE(Inside(l.blocks[2].iRect, Px(340), Py(400))) << "then the right column";
  for (const TOCRBlockInfo& b : l.blocks) {
    EXPECT_FALSE(Meets(b.iRect, Px(330), Py(650), Px(550), Py(510))) << "no text block on the picture";
    EXPECT_EQ(0, b.nLayoutType);
  }
  bool picture = false;
  for (const DocArea& a : Areas(page))
    if (a.type == 1 && a.left <= Px(330) && a.right >= Px(550) && a.top <= Py(650) && a.bottom >= Py(510)) picture = true;
  EXPECT_TRUE(picture) << "the photograph is a picture area";
}

// A 4 x 5 ruled table with text in its cells (points 56..536 across, 600..450 down).
std::string RuledTable() {
  std::string content = "1.5 w\n";
  for (int r = 0; r <= 5; ++r) content += "56 " + std::to_string(600 - r * 30) + " m 536 " + std::to_string(600 - r * 30) + " l S\n";
  for (int c = 0; c <= 4; ++c) content += std::to_string(56 + c * 120) + " 600 m " + std::to_string(56 + c * 120) + " 450 l S\n";
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c)
      content += PdfTextLines({"cell " + std::to_string(r) + std::to_string(c)}, 62 + c * 120, 580 - r * 30, 10);
  return content;
}

TEST(LayoutPage, ABorderedTableIsATableAndARuleIsNoText) {
  GreyPage page;
  std::string content = Column(56, 780, 8, 10) + RuledTable();
  // A rule under a paragraph.
  content += Column(56, 380, 6, 10, 10, 4) + "3 w 56 290 m 536 290 l S\n";
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  std::vector<DocArea> areas = Areas(page);
  bool table = false;
  for (const DocArea& a : areas) {
    if (a.type == 4 && a.left <= Px(60) && a.right >= Px(530) && a.top <= Py(595) && a.bottom >= Py(455)) table = true;
    // No area is the rule alone (a band a few pixels high at the rule's row).
    EXPECT_FALSE(a.bottom - a.top < 40 && a.top <= Py(290) + 10 && a.bottom >= Py(290) - 10) << a.type;
  }
  EXPECT_TRUE(table);
}

// A scanner's dark margin along one or two edges of a page of text: the text keeps its block.
TEST(LayoutPage, ADarkBorderLeavesTheTextItsBlock) {
  struct Case {
    const char* name;
    const char* border;  // PDF fill of the dark margin
  } cases[] = {
      {"left and bottom", "0.08 g 0 0 24 842 re f 0 0 595 22 re f\n"},
      {"top and right", "0.1 g 0 822 595 20 re f 571 0 24 842 re f\n"},
      {"left only", "0.08 g 0 0 24 842 re f\n"},
  };
  for (const Case& c : cases) {
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(c.border + std::string("0 g\n") + Column(72, 760, 50, 9), 300, &page));
    Layout l = Analyze(page);
    ASSERT_EQ(0, l.rc) << c.name;
    bool column = false;
    for (const TOCRBlockInfo& b : l.blocks)
      if (Inside(b.iRect, Px(80), Py(700)) && Inside(b.iRect, Px(80), Py(420)) && b.iRect.left > Px(24)) column = true;
    EXPECT_TRUE(column) << c.name << ": the column is one block beside the border";
  }
}

// The cells of a ruled table are handed to recognition, without the rules.
TEST(LayoutPage, ARuledTableIsReadAsTextWithoutItsRules) {
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(Column(56, 780, 8, 10) + RuledTable(), 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  // Every cell's text lies in a horizontal block.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) {
      bool held = false;
      for (const TOCRBlockInfo& b : l.blocks)
        held |= b.nLayoutType == 0 && Inside(b.iRect, Px(64 + c * 120), Py(583 - r * 30));
      EXPECT_TRUE(held) << "cell " << r << c;
    }
  // No rule is left on the binary page: no row of the table holds a run of ink a third of its width.
  int longest = 0;
  for (int y = Py(602); y <= Py(448); ++y) {
    int run = 0;
    for (int x = Px(50); x <= Px(542); ++x) {
      run = l.Ink(x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  EXPECT_LT(longest, Px(160)) << "a rule is left in the table";
  int column = 0;  // the same down the middle vertical rule
  for (int x = Px(296) - 8; x <= Px(296) + 8; ++x) {
    int run = 0;
    for (int y = Py(602); y <= Py(448); ++y) {
      run = l.Ink(x, y) ? run + 1 : 0;
      column = std::max(column, run);
    }
  }
  EXPECT_LT(column, Px(25)) << "a vertical rule is left in the table";
}

// A table ruled between its rows and down the edge of its first column, its sides open: a table
// whose cells are read, not a drawing or a picture.
TEST(LayoutPage, ATableWithOpenSidesIsATable) {
  std::string content = Column(56, 780, 6, 10) + "1 w\n";
  for (int r = 0; r <= 6; ++r) content += "56 " + std::to_string(600 - r * 24) + " m 536 " + std::to_string(600 - r * 24) + " l S\n";
  content += "200 600 m 200 456 l S\n";
  for (int r = 0; r < 6; ++r)
    content += PdfTextLines({"name " + std::to_string(r)}, 60, 584 - r * 24, 10) +
               PdfTextLines({"what the entry " + std::to_string(r) + " does"}, 204, 584 - r * 24, 10);
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  bool table = false;
  for (const DocArea& a : Areas(page))
    table |= a.type == 4 && a.left <= Px(60) && a.right >= Px(530) && a.top <= Py(595) && a.bottom >= Py(460);
  EXPECT_TRUE(table);
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  for (int r = 0; r < 6; ++r)
    for (double x : {62.0, 206.0}) {
      bool held = false;
      for (const TOCRBlockInfo& b : l.blocks) held |= Inside(b.iRect, Px(x), Py(587 - r * 24));
      EXPECT_TRUE(held) << "row " << r << " at " << x;
    }
}

// A table of three columns ruled between its rows and down its two inner column edges, its sides open
// (closed cells only in its middle column, three or fewer of them): a table, its rules leave the page
// and every cell's text is held by a block.
TEST(LayoutPage, ATableWithOpenSidesAndTwoInnerEdgesIsATable) {
  struct Case {
    const char* name;
    int rows;
  } cases[] = {{"three rows", 3}, {"two rows", 2}};
  for (const Case& c : cases) {
    const int bottom = 600 - c.rows * 24;
    std::string content = Column(56, 780, 6, 10) + "0.5 w\n";
    for (int r = 0; r <= c.rows; ++r)
      content += "56 " + std::to_string(600 - r * 24) + " m 536 " + std::to_string(600 - r * 24) + " l S\n";
    for (int x : {216, 376})
      content += std::to_string(x) + " 600 m " + std::to_string(x) + " " + std::to_string(bottom) + " l S\n";
    for (int r = 0; r < c.rows; ++r)
      content += PdfTextLines({"what entry " + std::to_string(r) + " does"}, 60, 584 - r * 24, 10) +
                 PdfTextLines({"\"col -" + std::to_string(r) + "\""}, 220, 584 - r * 24, 10) +
                 PdfTextLines({"expand" + std::to_string(r)}, 380, 584 - r * 24, 10);
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(content, 300, &page));
    bool table = false;
    for (const DocArea& a : Areas(page))
      table |= a.type == 4 && a.left <= Px(60) && a.right >= Px(530) && a.top <= Py(595) && a.bottom >= Py(bottom + 5);
    EXPECT_TRUE(table) << c.name;
    Layout l = Analyze(page);
    ASSERT_EQ(0, l.rc) << c.name;
    for (int r = 0; r < c.rows; ++r)
      for (double x : {62.0, 222.0, 382.0}) {
        bool held = false;
        for (const TOCRBlockInfo& b : l.blocks) held |= Inside(b.iRect, Px(x), Py(587 - r * 24));
        EXPECT_TRUE(held) << c.name << ": row " << r << " at " << x;
      }
    for (int rule : {216, 376}) {
      int column = 0;
      for (int x = Px(rule) - 8; x <= Px(rule) + 8; ++x) {
        int run = 0;
        for (int y = Py(600) - 4; y <= Py(bottom) + 4; ++y) {
          run = l.Ink(x, y) ? run + 1 : 0;
          column = std::max(column, run);
        }
      }
      EXPECT_LT(column, Px(14)) << c.name << ": the rule at " << rule << " is left on the page";
    }
  }
}

// A table ruled between its rows and down one inner column edge with a dark photograph pasted over
// its right part: the photograph's edges are no rules of it, so it is still a table, and its cells
// beside the photograph are read, without the photograph on the page.
TEST(LayoutPage, ATableUnderAPhotographIsReadBesideIt) {
  std::string content = Column(56, 790, 4, 10) + "1 w\n";
  for (int r = 0; r <= 16; ++r) content += "56 " + std::to_string(700 - r * 24) + " m 536 " + std::to_string(700 - r * 24) + " l S\n";
  content += "200 700 m 200 316 l S\n";
  for (int r = 0; r < 16; ++r)
    content += PdfTextLines({"name " + std::to_string(r)}, 60, 684 - r * 24, 10) +
               PdfTextLines({"what the entry " + std::to_string(r) + " does"}, 204, 684 - r * 24, 10);
  // The photograph: dark, with light streaks down it whose dark strands look like rules.
  content += "0.2 g 330 400 200 220 re f 1 g\n";
  for (int x = 338; x < 530; x += 8) content += std::to_string(x) + " 420 2 180 re f\n";
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  bool table = false;
  for (const DocArea& a : Areas(page))
    table |= a.type == 4 && a.left <= Px(60) && a.right >= Px(530) && a.top <= Py(695) && a.bottom >= Py(320);
  EXPECT_TRUE(table);
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  for (int r = 0; r < 16; ++r)
    for (double x : {62.0, 206.0}) {
      bool held = false;
      for (const TOCRBlockInfo& b : l.blocks) held |= Inside(b.iRect, Px(x), Py(687 - r * 24));
      EXPECT_TRUE(held) << "row " << r << " at " << x;
    }
  // The photograph's dark part is gone from the page handed to recognition.
  int inked = 0;
  for (int y = Py(600); y <= Py(420); ++y)
    for (int x = Px(340); x <= Px(520); ++x) inked += l.Ink(x, y);
  EXPECT_LT(inked, (Px(520) - Px(340)) * (Py(420) - Py(600)) / 50);
}

// A page of 150 dpi: paragraphs with single lines between them (a heading, a caption, a command).
// Its print is half the size the layout's decisions are made for; every line keeps a block.
TEST(LayoutPage, ALowResolutionPageKeepsItsSingleLines) {
  const double singles[] = {680, 530, 380};
  std::string content = Column(56, 780, 6, 10);
  for (double y : singles) content += PdfTextLines({"A single line of its own"}, 200, y, 10, "F2");
  content += Column(56, 640, 6, 10, 10, 2) + Column(56, 490, 6, 10, 10, 3) + Column(56, 340, 6, 10, 10, 4);
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 150, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  auto held = [&](double x, double y) {
    for (const TOCRBlockInfo& b : l.blocks)
      if (Inside(b.iRect, x * 150 / 72, (842 - y) * 150 / 72)) return true;
    return false;
  };
  for (double y : singles) EXPECT_TRUE(held(214, y + 3)) << "the line at " << y << " points";
  EXPECT_TRUE(held(70, 760)) << "a paragraph";
}

// Lines of exactly `chars` Courier characters (words cut to fit), so that a column's edges are straight.
std::string CourierColumn(double x, double y, int lines, int chars, unsigned seed) {
  static const char* kWords[] = {"layout", "finds", "the", "text", "blocks", "of", "a", "page", "and", "orders"};
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  for (int i = 0; i < lines; ++i) {
    std::string l;
    while ((int)l.size() < chars) l += std::string(l.empty() ? "" : " ") + kWords[rng() % 10];
    l.resize((size_t)chars);
    if (l.back() == ' ') l.back() = 'x';
    out.push_back(l);
  }
  return PdfTextLines(out, x, y, 10, "F3");
}

// Two columns a gap of 12 points apart under a wide heading, on a page whose paragraphs across the
// width leave many wide white bands: each column is a block, the left one read first.
TEST(LayoutPage, TwoColumnsUnderAWideHeadingAreReadOneAfterTheOther) {
  std::string content = "BT /F4 16 Tf 56 790 Td (A heading across both columns of the page) Tj ET\n";
  for (int p = 0; p < 4; ++p) content += CourierColumn(56, 760 - p * 60, 3, 80, 10 + p);
  content += "BT /F4 12 Tf 56 515 Td (Two columns under a wide heading) Tj ET\n";
  content += CourierColumn(56, 490, 24, 39, 1) + CourierColumn(302, 490, 24, 39, 2);
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  int left = -1, right = -1;
  for (const TOCRBlockInfo& b : l.blocks) {
    if (Inside(b.iRect, Px(60), Py(485)) && Inside(b.iRect, Px(60), Py(215))) left = b.nIndex;
    if (Inside(b.iRect, Px(306), Py(485)) && Inside(b.iRect, Px(306), Py(215))) right = b.nIndex;
    EXPECT_FALSE(Inside(b.iRect, Px(100), Py(400)) && Inside(b.iRect, Px(400), Py(400)))
        << "a block across both columns";
  }
  ASSERT_GE(left, 0) << "the left column is one block";
  ASSERT_GE(right, 0) << "the right column is one block";
  EXPECT_LT(left, right);
  for (const TOCRBlockInfo& b : l.blocks) {
    if (Inside(b.iRect, Px(60), Py(785))) {
      EXPECT_LT(b.nIndex, left) << "the heading comes first";
    }
  }
}

std::string PdfText(double x, double y, const std::string& text, const char* font = "F2") {
  return PdfTextLines({text}, x, y, 10, font);
}

// Words of Times-Roman text from x up to about `width` points.
std::string ProseLine(double x, double y, double width, unsigned seed) {
  static const char* kWords[] = {"print", "the", "entries", "of", "each", "file", "and", "list", "sizes", "by"};
  std::mt19937 rng(seed);
  std::string l;
  while ((double)l.size() * 4.6 < width) l += std::string(l.empty() ? "" : " ") + kWords[rng() % 10];
  return PdfText(x, y, l);
}

// A white band down the page that is no gap between columns: between a manual page's short and long
// options (the band runs on through the indent of the descriptions below them), and through the word
// gaps of the few long lines among short ones. Each page has many wide white bands, as the paragraphs
// of a manual page leave them; no block boundary may run through a line of text.
TEST(LayoutPage, AWhiteBandBesideOneColumnOfTextCutsNoLine) {
  struct Line {
    double left, right, y;  // points
  };
  struct Case {
    const char* name;
    std::string content;
    std::vector<Line> lines;
  };
  std::vector<Case> cases(3);
  cases[0].name = "option list";
  const char* kOptions[][2] = {{"-a,", "--all"},    {"-b,", "--escape"}, {"-c,", "--count"},   {"-d,", "--directory"},
                               {"-e,", "--exact"},  {"-f,", "--force"},  {"-g,", "--group"},   {"-h,", "--human"},
                               {"-i,", "--inode"},  {"-k,", "--kibi"},   {"-n,", "--numeric"}, {"-p,", "--parents"},
                               {"-r,", "--reverse"}, {"-s,", "--size"}};
  cases[0].content = "BT /F4 12 Tf 40 800 Td (OPTIONS) Tj ET\n";
  for (int i = 0; i < 14; ++i) {
    const double y = 780 - 34 * i;
    cases[0].content += PdfText(56, y, kOptions[i][0], "F4") + PdfText(74, y, kOptions[i][1], "F4");
    cases[0].content += ProseLine(92, y - 12, 150 + 20 * (i % 5), 20 + i);
    cases[0].lines.push_back({57, 76, y});
  }
  cases[1].name = "word gaps of long lines";
  const char* kEnds[] = {"fault). Sort the entries if none is given", "fault), as the list of every file shows it",
                         "fault): each entry on a line of its own", "fault); the sizes are in blocks of 1024",
                         "fault), unless the other option is given", "fault). Hidden files are left out of it"};
  for (int p = 0; p < 6; ++p)
    for (int k = 0; k < 6; ++k) {
      const double y = 800 - p * 84 - k * 12;
      if (k == 2) {
        // Courier: the left part ends at x = 296, a justified gap of 7 points, the rest to the right margin.
        cases[1].content += PdfText(56, y, "with the sizes of each file listed by de", "F3") +
                            PdfText(303, y, kEnds[p], "F3");
        cases[1].lines.push_back({60, 520, y});
      } else {
        cases[1].content += ProseLine(56, y, 160 + 15 * ((p + k) % 5), 40 + 6 * p + k);
      }
    }
  // A synopsis: the band through the word gap that follows the command's first words in every line
  // passes the ends of the headings above and below it on the left, and only the first line runs
  // on to the right as text of any width.
  cases[2].name = "synopsis between headings";
  const char* kSynopsis[] = {"[-T] TARGET LINK_NAME", "TARGET", "TARGET... DIR", "-t DIR TARGET..."};
  cases[2].content = PdfText(92, 745, "ln - make links between files") +
                     "BT /F4 11 Tf 56 729 Td (COMMAND LINES) Tj ET\nBT /F4 12 Tf 56 662 Td (DESCRIPTION) Tj ET\n";
  for (int i = 0; i < 4; ++i)
    cases[2].content += PdfText(92, 716 - 12.5 * i, "ln [OPTION]...") + PdfText(159, 716 - 12.5 * i, kSynopsis[i]);
  cases[2].lines.push_back({93, 250, 716});
  for (int p = 0; p < 5; ++p)
    for (int k = 0; k < 4; ++k)
      cases[2].content += ProseLine(92, 647 - p * 62 - k * 12, k == 3 ? 120 + 40 * p : 420, 60 + 4 * p + k);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(c.content, 300, &page));
    Layout l = Analyze(page);
    ASSERT_EQ(0, l.rc);
    for (const Line& line : c.lines) {
      const double y = line.y + 3;  // half way up the x-height
      bool whole = false;
      for (const TOCRBlockInfo& b : l.blocks)
        whole = whole || (Inside(b.iRect, Px(line.left), Py(y)) && Inside(b.iRect, Px(line.right), Py(y)));
      EXPECT_TRUE(whole) << "the line at " << line.y << " pt lies in one block";
    }
  }
}

// The heading line of a manual page printed in 1 bit: a serif face at 10 pt whose hairlines are a
// pixel or two wide. Each of its words is held by a text block, not taken for a picture.
TEST(LayoutPage, AOneBitHeadingLineOfSmallSerifWordsIsText) {
  std::string content = PdfText(72, 800, "CAT(1)") + PdfText(265, 800, "User Commands") + PdfText(492, 800, "CAT(1)");
  content += "BT /F2 11 Tf 72 760 Td (NAME) Tj ET\n";
  for (int i = 0; i < 20; ++i) content += ProseLine(108, 745 - 14 * i, 280 + 15 * (i % 4), 60 + i);
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  for (uint8_t& v : page.pixels) v = v < 128 ? 0 : 255;
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  for (double x : {80.0, 300.0, 500.0}) {
    bool held = false;
    for (const TOCRBlockInfo& b : l.blocks) held = held || Inside(b.iRect, Px(x), Py(803));
    EXPECT_TRUE(held) << "the heading word at " << x << " pt";
  }
}

// A page number stands alone at the foot of the page: at the right of a manual page's footer line, or
// centred under the text of a book page. Its digits are of the text's size but thin, and a block holds
// them; a speck of dirt or a dash in the same place is no text.
TEST(LayoutPage, ALonePageNumberIsTextAndASpeckIsNot) {
  struct Case {
    const char* foot;
    double x;     // points
    bool footer;  // a manual page's footer line beside it
    bool text;
  } cases[] = {{"1", 520, true, true},   {"4", 520, true, true},   {"7", 520, true, true},
               {"12", 520, true, true},  {"7", 290, false, true},  {"1", 290, false, true},
               {".", 520, true, false},  {"-", 520, true, false},  {".", 290, false, false}};
  for (const Case& c : cases) {
    std::string content = PdfText(72, 800, "LN(1)") + PdfText(265, 800, "User Commands") + PdfText(492, 800, "LN(1)");
    for (int i = 0; i < 30; ++i) content += ProseLine(108, 760 - 14 * i, 380 + 10 * (i % 3), 90 + i);
    if (c.footer) content += PdfText(72, 60, "GNU coreutils 9.1") + PdfText(250, 60, "September 2022");
    content += PdfText(c.x, 60, c.foot);
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(content, 300, &page));
    for (uint8_t& v : page.pixels) v = v < 128 ? 0 : 255;
    Layout l = Analyze(page);
    ASSERT_EQ(0, l.rc);
    bool held = false;
    for (const TOCRBlockInfo& b : l.blocks) held = held || Meets(b.iRect, Px(c.x - 2), Py(72), Px(c.x + 14), Py(58));
    EXPECT_EQ(c.text, held) << "'" << c.foot << "' at " << c.x << " pt" << (c.footer ? " beside a footer" : "");
  }
}

// The index of the block holding pixel (x, y), -1 when none does.
int BlockAt(const Layout& l, int x, int y) {
  for (const TOCRBlockInfo& b : l.blocks)
    if (Inside(b.iRect, x, y)) return b.nIndex;
  return -1;
}

// The first and last column of each word a rendered line has between rows top and bottom: its ink
// there split at gaps of more than half a character.
std::vector<std::pair<int, int>> WordsBetweenRows(const GreyPage& page, int top, int bottom) {
  std::vector<std::pair<int, int>> words;
  int gap = 1 << 20;
  for (int x = 0; x < page.width; ++x) {
    bool ink = false;
    for (int r = top; r <= bottom && !ink; ++r) ink = page.pixels[(size_t)r * page.width + x] < 128;
    if (!ink) {
      ++gap;
      continue;
    }
    if (gap > Px(3)) words.push_back({x, x});
    words.back().second = x;
    gap = 0;
  }
  return words;
}

// Lines of options in a fixed-width face, long ones between short ones: the spaces before their
// dashes line up down a few lines. Each line is read whole in one block, none of its words left out.
TEST(LayoutPage, OptionLinesWhoseSpacesLineUpStayWhole) {
  const std::vector<std::string> lines = {
      "NAME tar - an archiving utility",
      "Operations: [-]A --catenate --concatenate [-]c --create [-]d --diff --compare",
      "-]t --list [-]u --update [-]x --extract",
      "Options: -C, --directory DIR -f, --file FILE -j, --bzip2 -J, --xz -p, --same",
      "ions -v, --verbose -z, --gzip",
      "All: [ -a, --auto-compress ] [ --add-file FILE ] [ --anchored ] [ --atime-",
      "preserve ] [ -b, --blocking-factor N ] [ -B, --read-full-records ] [ --backup",
      "[=CONTROL] ] [ --block-compress ] [ -C, --directory DIR ] [ --checkpoint ] [",
      "--delay-directory-restore ] [ --exclude PATTERN ] [ --exclude-caches ] [ --ex"};
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(PdfTextLines(lines, 56, 760, 10, "F3"), 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The words of the line where its rendering has them: ink between 1 and 5 points over the
    // baseline (PdfTextLines steps 14 points a line).
    const double base = 760 - 14.0 * (double)i;
    const int top = Py(base + 5), bottom = Py(base + 1), y = (top + bottom) / 2;
    const std::vector<std::pair<int, int>> words = WordsBetweenRows(page, top, bottom);
    ASSERT_GE(words.size(), 4u) << "line " << i;
    const int first = BlockAt(l, words.front().first, y), last = BlockAt(l, words.back().second, y);
    EXPECT_GE(first, 0) << "line " << i << " begins outside every block";
    EXPECT_EQ(first, last) << "line " << i << " is cut";
    for (const auto& w : words)
      EXPECT_GE(BlockAt(l, (w.first + w.second) / 2, y), 0) << "line " << i << " at " << w.first;
  }
}

// A listing in a fixed-width face whose lines all leave the same character cells blank, the
// twentieth and as many more as a case asks: the white band down them runs from the first long line
// to the end. One blank cell is the word space of lines that line up, and each line stays whole in
// one block. Wider, the band parts the short lines' ends from the long lines' rest, and a short line
// that runs on past it between two long ones leaves its last words alone there, little ink in a cell
// of its own; a block holds them, as it holds every word of the listing.
TEST(LayoutPage, AListingWhoseLinesLeaveOneColumnBlankKeepsEveryWord) {
  const std::vector<std::string> listing = {"$ ls -li foo bar baz",
                                            "1449840 -rw-rw-r-- 2 penguin penguin 17 Oct 16 21:42 bar",
                                            "1450180 lrwxrwxrwx 1 penguin penguin  3 Oct 16 21:47 baz -> foo",
                                            "1449840 -rw-rw-r-- 2 penguin penguin 17 Oct 16 21:42 foo",
                                            "$ rm foo",
                                            "$ echo \"New Content\" > foo",
                                            "$ ls -li foo bar baz",
                                            "1449840 -rw-rw-r-- 1 penguin penguin 17 Oct 16 21:42 bar",
                                            "1450180 lrwxrwxrwx 1 penguin penguin  3 Oct 16 21:47 baz -> foo",
                                            "1450183 -rw-rw-r-- 1 penguin penguin 12 Oct 16 21:48 foo",
                                            "$ cat bar",
                                            "Original Content",
                                            "$ cat baz",
                                            "New Content"};
  struct Case {
    int blank;   // cells left blank from the twentieth on
    bool whole;  // each line is read in one block
  } cases[] = {{1, true}, {3, false}};
  const double leading = 10.8;
  for (const Case& c : cases) {
    std::vector<std::string> lines = listing;
    for (std::string& line : lines)
      if (line.size() > 20) line.insert(20, std::string((size_t)c.blank - 1, ' '));
    std::string content = PdfText(56, 800,
                                  "See the following example for changes in link counts and the subtle "
                                  "differences in the result of the rm command.");
    content += PdfTextLines(lines, 56, 780, 9, "F3", leading);
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(content, 300, &page));
    Layout l = Analyze(page);
    ASSERT_EQ(0, l.rc);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(std::to_string(c.blank) + " blank cells, line " + std::to_string(i) + " \"" + lines[i] + "\"");
      // Each word where the rendering has it: ink between 1 and 4 points over the baseline.
      const double base = 780 - leading * (double)i;
      const int top = Py(base + 4), bottom = Py(base + 1), y = (top + bottom) / 2;
      const std::vector<std::pair<int, int>> words = WordsBetweenRows(page, top, bottom);
      ASSERT_GE(words.size(), 2u);
      for (const auto& w : words) EXPECT_GE(BlockAt(l, (w.first + w.second) / 2, y), 0) << "no block at " << w.first;
      if (c.whole) {
        EXPECT_EQ(BlockAt(l, words.front().first, y), BlockAt(l, words.back().second, y)) << "the line is cut";
      }
    }
  }
}

// A listing in a fixed-width face in which one line's far part stands twenty blank cells from its
// start ("[1]+  Done" and the command it ran), with a heading and a paragraph under the listing: the
// line is one block's, so its far part is read in its place and not after the heading. A column
// beside a longer one keeps its blocks when it holds a one-line paragraph between two others in the
// rows of the long column's lines.
TEST(LayoutPage, AListingLineWhoseFarPartStandsManyCellsAwayIsReadInItsPlace) {
  const std::vector<std::string> listing = {"$ cd; mkfifo mypipe",
                                            "$ echo \"hello\" >mypipe & # put into background",
                                            "[1] 8022",
                                            "$ ls -l mypipe",
                                            "prw-rw-r-- 1 penguin penguin 0 Oct 16 21:49 mypipe",
                                            "$ cat mypipe",
                                            "hello",
                                            "[1]+  Done                    echo \"hello\" >mypipe",
                                            "$ ls mypipe",
                                            "mypipe",
                                            "$ ls -l mypipe",
                                            "ls: cannot access mypipe"};
  const double leading = 10.8;
  std::string content = PdfTextLines(listing, 56, 780, 9, "F3", leading);
  content += PdfTextLines({"1.2.9 Sockets"}, 56, 630, 12, "F2");
  content += PdfTextLines({"Sockets are used extensively by all the Internet communication, databases, and the",
                           "operating system itself. It is similar to the named pipe (FIFO) and allows"},
                          56, 605, 10, "F2");
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  const int heading = BlockAt(l, Px(60), Py(633));
  ASSERT_GE(heading, 0);
  for (size_t i = 0; i < listing.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + " \"" + listing[i] + "\"");
    const double base = 780 - leading * (double)i;
    const int top = Py(base + 4), bottom = Py(base + 1), y = (top + bottom) / 2;
    const std::vector<std::pair<int, int>> words = WordsBetweenRows(page, top, bottom);
    ASSERT_GE(words.size(), 1u);
    const int first = BlockAt(l, words.front().first, y), last = BlockAt(l, words.back().second, y);
    EXPECT_GE(first, 0);
    EXPECT_EQ(first, last) << "the line is cut";
    EXPECT_LT(last, heading) << "read after the heading under the listing";
  }

  // Two columns: on the right a paragraph, a one-line paragraph and another paragraph, all in the
  // rows of the left column's lines (on their baselines, letters as high and as deep).
  std::string columns = Column(56, 760, 20, 6, 10, 3) + Column(300, 760, 4, 6, 10, 4) +
                        PdfTextLines({"pages of scanned text"}, 300, 690, 10) + Column(300, 662, 4, 6, 10, 6);
  ASSERT_TRUE(RenderPdfPage(columns, 300, &page));
  l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  const int left = BlockAt(l, Px(60), Py(693)), alone = BlockAt(l, Px(304), Py(693));
  EXPECT_GE(left, 0);
  EXPECT_GE(alone, 0);
  EXPECT_NE(left, alone) << "the one-line paragraph joined the left column's line";
}

// A short column close beside a long one of ragged lines: the gap between them has text beside it on
// the right line after line but on the left only where a left line runs long, which is still the gap
// between two columns.
TEST(LayoutPage, AShortColumnBesideALongRaggedOneIsABlockOfItsOwn) {
  for (int lines = 2; lines <= 12; lines += 2)
    for (int words : {5, 6}) {
      SCOPED_TRACE(std::to_string(lines) + " lines of " + std::to_string(words) + " words on the right");
      const double right = 56 + words * 39.0;
      GreyPage page;
      ASSERT_TRUE(
          RenderPdfPage(Column(56, 760, 30, words, 10, 7) + Column(right, 760, lines, words, 10, 8), 300, &page));
      Layout l = Analyze(page);
      ASSERT_EQ(0, l.rc);
      bool left = false, other = false;
      for (const TOCRBlockInfo& b : l.blocks) {
        const bool holdsLeft = Inside(b.iRect, Px(60), Py(757)), holdsRight = Inside(b.iRect, Px(right + 4), Py(757));
        EXPECT_FALSE(holdsLeft && holdsRight) << "a block across both columns";
        left = left || holdsLeft;
        other = other || holdsRight;
      }
      EXPECT_TRUE(left && other) << "each column in a block";
    }
}

TEST(LayoutPage, VerticalColumnsReadRightToLeft) {
  // Three columns of vertical Chinese text, drawn by ImageMagick.
  std::string cols[3] = {"版面分析方向测试文字排列", "竖排文本从右向左阅读顺序", "第三列的文字也在这里呢"};
  std::string dir = MakeTempDir();
  std::string cmd = "convert -size 1600x1400 xc:white -font '" + std::string(kSerifCjk) + "' -pointsize 16 -density 300";
  for (int c = 0; c < 3; ++c) {
    std::string stacked;
    for (size_t i = 0; i < cols[c].size(); i += 3) stacked += cols[c].substr(i, 3) + "\\n";
    cmd += " -annotate +" + std::to_string(1200 - c * 400) + "+150 '" + stacked + "'";
  }
  cmd += " -colorspace gray -depth 8 '" + dir + "/v.pgm'";
  ASSERT_EQ(0, system(cmd.c_str()));
  GreyPage page;
  ASSERT_TRUE(ReadPgm(dir + "/v.pgm", &page));
  RemoveTree(dir);
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  ASSERT_EQ(3u, l.blocks.size());
  for (const TOCRBlockInfo& b : l.blocks) EXPECT_EQ(1, b.nLayoutType) << "vertical";
  EXPECT_GT(l.blocks[0].iRect.left, l.blocks[1].iRect.left);
  EXPECT_GT(l.blocks[1].iRect.left, l.blocks[2].iRect.left);
}

TEST(LayoutPage, AHeadingIsATitleBlock) {
  GreyPage page;
  std::string content = "BT /F1 40 Tf 56 760 Td (Large Heading) Tj ET\n" + Column(56, 700, 30, 12);
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  ASSERT_GE(l.blocks.size(), 2u);
  EXPECT_TRUE(Inside(l.blocks[0].iRect, Px(70), Py(770))) << "the heading is returned as text, first";
  EXPECT_LT(l.blocks[0].iRect.bottom, Py(700) - 20) << "and on its own";
}

// A long sheet set like a manual page: running head and foot, two section headings at the margin,
// then option tags at one indent with a description line at a deeper one, paragraphs 3 points
// apart. The white margin bands between the paragraphs cross the edges of the body's outline, which
// so passes more than 30 crossings; the body is still one text block.
TEST(LayoutPage, AManualPageKeepsItsBodyAcrossAManyCornerOutline) {
  static const char* kWords[] = {"copy", "files", "and", "directories", "source", "destination", "archive", "preserve",
                                 "links", "mode", "ownership", "timestamps", "context", "recursive", "force",
                                 "interactive", "backup", "suffix", "target"};
  std::mt19937 rng(1);
  auto words = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? " " : "") + kWords[rng() % 19];
    return s;
  };
  const double heightPt = 1000;
  std::string content = PdfTextLines({"CP(1)                User Commands                CP(1)"}, 72, heightPt - 42, 10, "F2");
  double y = heightPt - 72;
  content += PdfTextLines({"NAME"}, 72, y, 10, "F4");
  content += PdfTextLines({"cp - " + words(6)}, 108, y - 12, 10, "F2");
  y -= 27;
  content += PdfTextLines({"DESCRIPTION"}, 72, y, 10, "F4");
  y -= 12;
  const double firstOption = y;
  int options = 0;
  for (; y >= 80; y -= 27, ++options) {
    content += PdfTextLines({std::string("--") + kWords[rng() % 19] + "-" + kWords[rng() % 19]}, 108, y, 10, "F4");
    content += PdfTextLines({words(3 + (int)(rng() % 9))}, 144, y - 12, 10, "F2");
  }
  const double lastOption = y + 27;
  content += PdfTextLines({"GNU coreutils 9.1          2022          1"}, 72, 40, 10, "F2");
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page, 595, heightPt));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  auto row = [&](double pt) { return (int)((heightPt - pt) * 300 / 72); };
  auto covered = [&](double xPt, double yPt) {
    for (const TOCRBlockInfo& b : l.blocks)
      if (Inside(b.iRect, Px(xPt), row(yPt))) return true;
    return false;
  };
  EXPECT_GE(options, 30);
  EXPECT_TRUE(covered(75, heightPt - 39)) << "the running head";
  EXPECT_TRUE(covered(75, 43)) << "the running foot";
  EXPECT_TRUE(covered(110, heightPt - 80)) << "the name section";
  EXPECT_TRUE(covered(112, firstOption + 3)) << "the first option";
  EXPECT_TRUE(covered(150, (firstOption + lastOption) / 2 - 9)) << "an option half way down";
  EXPECT_TRUE(covered(148, lastOption - 9)) << "the last description line";
}

TEST(LayoutPage, SmallBlankAndHostilePages) {
  struct Case {
    int width, height;
    uint8_t fill;
    int result;
    size_t blocks;
  } cases[] = {
      {600, 199, 255, 0, 1},        // under 200 rows: the whole page is one block
      {600, 800, 255, -1003, 0},    // blank
      {600, 800, 0, -1003, 0},      // all black: inverted to blank
      {600, 1, 0, -1001, 0},        // one pixel high
      {32767, 8, 255, 0, 1},        // 32767 wide, low
      {8001, 300, 255, -1001, 0},   // wider than the layout handles
  };
  for (const Case& c : cases) {
    GreyPage p;
    p.width = c.width;
    p.height = c.height;
    p.pixels.assign((size_t)c.width * c.height, c.fill);
    Layout l = Analyze(p);
    EXPECT_EQ(c.result, l.rc) << c.width << "x" << c.height;
    EXPECT_EQ(c.blocks, l.blocks.size());
    if (c.result == 0 && c.height < 200) {
      EXPECT_EQ(c.width - 1, l.blocks[0].iRect.right);
      EXPECT_EQ(c.height - 1, l.blocks[0].iRect.bottom);
    }
  }
}

// A photograph pasted over the ends of a column's lines and over a rule across the page: the lines
// and the rule are one component with it, whose box as a picture reached over the whole column; the
// column keeps its blocks beside the photograph, and none lies on it.
TEST(LayoutPage, TextTouchingAPhotographKeepsItsBlocks) {
  std::string content = Column(56, 780, 8, 10) + Column(56, 590, 12, 12, 10, 6) + Column(56, 400, 8, 12, 10, 7) +
                        "2 w 56 420 m 540 420 l S\n" + PdfPhoto(330, 290, 210, 320);
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(content, 300, &page));
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  for (double y : {585.0, 520.0, 450.0, 395.0, 330.0}) {
    bool held = false;
    for (const TOCRBlockInfo& b : l.blocks) held |= Inside(b.iRect, Px(60), Py(y));
    EXPECT_TRUE(held) << "the line at " << y << " points";
  }
  for (const TOCRBlockInfo& b : l.blocks) EXPECT_FALSE(Inside(b.iRect, Px(450), Py(450))) << "a block on the photograph";
}

// Pages without text answer -1003 however they are drawn: a photograph over the page, one beside a
// scanner's dark margin, an empty ruled form (its rules leave nothing to read).
TEST(LayoutPage, PagesWithoutTextHaveNoBlock) {
  std::string emptyTable = "1.5 w\n";
  for (int r = 0; r <= 5; ++r) emptyTable += "56 " + std::to_string(600 - r * 30) + " m 536 " + std::to_string(600 - r * 30) + " l S\n";
  for (int c = 0; c <= 4; ++c) emptyTable += std::to_string(56 + c * 120) + " 600 m " + std::to_string(56 + c * 120) + " 450 l S\n";
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"photograph", PdfPhoto(40, 60, 515, 720)},
      {"photograph and dark margin", "0.08 g 0 0 24 842 re f 0 0 595 22 re f\n" + PdfPhoto(80, 120, 400, 500)},
      {"empty ruled form", emptyTable},
  };
  for (const auto& c : cases) {
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(c.content, 300, &page));
    Layout l = Analyze(page);
    EXPECT_EQ(-1003, l.rc) << c.name;
    EXPECT_TRUE(l.blocks.empty()) << c.name;
  }
}

// A box shaded by a dither of lone dots, as a 1-bit print gives a grey, around lines of code: the
// lines keep their block.
TEST(LayoutPage, TextOnADitheredShadeKeepsItsBlock) {
  GreyPage page;
  ASSERT_TRUE(RenderPdfPage(Column(56, 780, 8, 10) + CourierColumn(70, 640, 6, 60, 3) + Column(56, 520, 8, 10, 10, 5),
                            300, &page));
  for (uint8_t& v : page.pixels) v = v < 128 ? 0 : 255;
  for (int y = Py(660); y <= Py(560); y += 2)
    for (int x = Px(60) + (y / 2) % 2; x <= Px(536); x += 3)
      if (page.pixels[(size_t)y * page.width + x] == 255) page.pixels[(size_t)y * page.width + x] = 0;
  Layout l = Analyze(page);
  ASSERT_EQ(0, l.rc);
  for (int line = 0; line < 6; ++line) {
    bool held = false;
    for (const TOCRBlockInfo& b : l.blocks) held |= Inside(b.iRect, Px(75), Py(643 - line * 14));
    EXPECT_TRUE(held) << "code line " << line;
  }
}

// ---- Skew ----

GreyPage Rotated(double degrees) {
  GreyPage page;
  std::string content;
  content += Column(56, 780, 50, 13, 10, 7);
  EXPECT_TRUE(RenderPdfPage(content, 300, &page));
  std::string dir = MakeTempDir();
  FILE* f = fopen((dir + "/p.pgm").c_str(), "wb");
  fprintf(f, "P5\n%d %d\n255\n", page.width, page.height);
  fwrite(page.pixels.data(), 1, page.pixels.size(), f);
  fclose(f);
  std::string cmd = "convert '" + dir + "/p.pgm' -background white -rotate " + std::to_string(degrees) +
                    " -depth 8 '" + dir + "/r.pgm'";
  EXPECT_EQ(0, system(cmd.c_str()));
  GreyPage out;
  EXPECT_TRUE(ReadPgm(dir + "/r.pgm", &out));
  RemoveTree(dir);
  return out;
}

TEST(Skew, RotatedPagesAreMeasuredAndStraightened) {
  const double angles[] = {0.5, 3.0, -1.5, -3.0};
  for (double deg : angles) {
    SCOPED_TRACE(deg);
    GreyPage p = Rotated(deg);
    std::vector<uint8_t> bits = PackInk(p);
    long scale = 0, slope = 0;
    ASSERT_EQ(0, PageSkew(bits.data(), nullptr, p.width, p.height, 0, &scale, &slope));
    EXPECT_EQ(2000, scale);
    // ImageMagick turns clockwise for positive angles: lines then descend to the right.
    const double truth = tan(deg * M_PI / 180) * 2000;
    EXPECT_NEAR(truth, (double)slope, 10.0);
    if (fabs(deg) < 2) continue;
    Layout l = Analyze(p, 1);
    ASSERT_EQ(0, l.rc);
    if (fabs(truth) >= 6) {
      EXPECT_GT(l.width, p.width) << "the straightened page is the turned box";
    }
  }
}

TEST(Skew, SmallAndBlankPagesGiveNoSlope) {
  std::vector<uint8_t> blank(((600 + 7) / 8) * 400, 0);
  long scale = 0, slope = 7;
  PageSkew(blank.data(), nullptr, 600, 400, 0, &scale, &slope);
  EXPECT_EQ(0, slope);
  slope = 7;
  PageSkew(nullptr, nullptr, 99, 400, 0, &scale, &slope);  // too narrow: the image is not read
  EXPECT_EQ(0, slope);
  tagRECT thin = {0, 0, 599, 5};
  EXPECT_EQ(1, WordSkew(blank.data(), 600, 400, &slope, thin)) << "a box under 8 rows is not walked";
}

TEST(Slant, ZeroSlopeCopiesIntoTheCentre) {
  const int w = 40, h = 30;
  std::vector<uint8_t> src(((w + 7) / 8) * h, 0);
  std::mt19937 rng(5);
  for (auto& b : src) b = (uint8_t)rng();
  for (int y = 0; y < h; ++y) src[y * 5 + 4] &= 0xFF;  // 40 is a multiple of 8
  std::vector<uint8_t> dst(((w + 7) / 8) * h, 0xAA);
  ASSERT_EQ(0, SlantPntImage(src.data(), w, h, dst.data(), w, h, 2000, 0));
  // Same size, no turn: the page comes back in place, except its first row, which the sampling
  // bound (v > offY - rmax, strict) leaves blank.
  for (int y = 0; y < h; ++y)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(y == 0 ? 0 : src[y * 5 + j], dst[y * 5 + j]) << y << " " << j;
  EXPECT_EQ(1, SlantPntImage(nullptr, w, h, dst.data(), w, h, 2000, 0));
  for (uint8_t b : dst) EXPECT_EQ(0, b);
}

// ---- Edge cases of the decisions, as data ----


TEST(ReadingOrder, ModesAndTies) {
  _doc doc = {};
  doc.mapFont = 8;
  doc.map.width = 200;
  doc.map.left = 0;
  doc.map.right = 199;
  struct Case {
    std::vector<rect_str> in;
    int mode;
    std::vector<int> lefts;  // expected order by left
  } cases[] = {
      {{R(100, 0, 150, 20), R(0, 50, 50, 70)}, 1, {0, 100}},                           // side by side: left first
      {{R(0, 10, 50, 20), R(10, 10, 60, 20)}, 1, {10, 0}},                            // equal tops: reverse
      {{R(0, 30, 40, 90), R(0, 0, 100, 20), R(60, 30, 100, 90)}, 1, {0, 0, 60}},      // wide block above two columns
      {{R(0, 0, 20, 100), R(50, 0, 70, 100), R(100, 0, 120, 100)}, 2, {100, 50, 0}},  // vertical: right to left
      {{R(0, 0, 20, 100), R(50, 0, 70, 100)}, 7, {0, 50}},                            // other mode: unchanged
      // A running heading across the page (one-line blocks left, centre and right) before the
      // column below its left part, and a wide block under both.
      {{R(0, 30, 120, 150), R(0, 0, 20, 10), R(180, 0, 200, 10), R(90, 0, 120, 10), R(0, 160, 200, 190)},
       1,
       {0, 90, 180, 0, 0}},
      // One-line blocks at the top of two columns are no running heading: each column is read whole.
      {{R(0, 30, 90, 150), R(0, 0, 60, 10), R(110, 0, 150, 10), R(110, 30, 200, 150)}, 1, {0, 0, 110, 110}},
  };
  for (const Case& c : cases) {
    rectARRAY a = Rects(c.in);
    EXPECT_EQ(0u, Doc_RectOrder(&doc, &a, c.mode));
    std::vector<int> got;
    for (int i = 0; i < a.count; ++i) got.push_back(a.items[i].left);
    EXPECT_EQ(c.lefts, got) << "mode " << c.mode;
    rectARRAYFree(&a);
  }
  rectARRAY titles = Rects({R(150, 0, 160, 50, 3), R(10, 0, 20, 50, 3)});  // nearer the left bound
  Doc_RectOrder(&doc, &titles, 3);
  EXPECT_EQ(10, titles.items[0].left);
  rectARRAYFree(&titles);

  rectARRAY areas = Rects({R(0, 0, 100, 52), R(0, 50, 100, 90)});
  Doc_adjustRect(&areas);
  EXPECT_EQ(50, areas.items[0].bottom) << "the upper area ends at the lower one's top";
  rectARRAYFree(&areas);
  areas = Rects({R(0, 50, 100, 90), R(0, 0, 100, 52)});
  Doc_adjustRect(&areas);
  EXPECT_EQ(50, areas.items[1].bottom);
  rectARRAYFree(&areas);
  areas = Rects({R(0, 50, 100, 90), R(0, 0, 100, 54)});
  Doc_adjustRect(&areas);
  EXPECT_EQ(54, areas.items[1].bottom) << "a 4-pixel overlap stays";
  rectARRAYFree(&areas);
}

TEST(Decisions, TitlesTextAndPictureMoves) {
  _doc doc = {};
  doc.dpi = 300;
  doc.mapFont = 9;
  doc.fontHeight = 38;
  doc.direction = 1;
  // A vertical title narrower than 2F becomes text; exactly 2F wide it stays a title.
  rectARRAY titles = Rects({R(0, 0, 17, 80, 3), R(0, 0, 18, 80, 3)}), text = Rects({});
  ASSERT_EQ(0u, Doc_TitleToText(&doc, &titles, &text, 0));
  EXPECT_EQ(1, titles.count);
  ASSERT_EQ(1, text.count);
  EXPECT_EQ(3, text.items[0].type);
  rectARRAYFree(&titles);
  rectARRAYFree(&text);
  // A picture candidate of mark -1 returns to text as horizontal text, whatever its size.
  rectARRAY pics = Rects({R(0, 0, 300, 300, 1, -1), R(0, 0, 300, 300, 1, 0)});
  text = Rects({});
  ASSERT_EQ(0u, Doc_BackToText(&doc, &pics, &text));
  ASSERT_EQ(1, text.count);
  EXPECT_EQ(2, text.items[0].type);
  EXPECT_EQ(1, pics.count);
  rectARRAYFree(&pics);
  rectARRAYFree(&text);
  // One text line: a profile of ink runs the size of characters.
  struct Case {
    std::vector<int> runs;  // alternating ink, gap lengths, starting with ink
    uint32_t result;
  } cases[] = {
      {{30, 10, 30, 10, 30, 10, 30}, 1},
      {{500, 10, 30}, 0},  // a run longer than 10 font heights
      {{10, 5, 10}, 0},    // too small
  };
  auto oneLine = [](_doc* d, const Case& c) {
    std::vector<int> flags;
    for (size_t i = 0; i < c.runs.size(); ++i) flags.insert(flags.end(), c.runs[i], i % 2 == 0);
    return Doc_is_oneline_text(d, flags.data(), (int)flags.size());
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, oneLine(&doc, c));
  // On a page set by Chinese characters 51 pixels high (a third is 17), Latin letters 14 to 16 wide.
  _doc chinese = doc;
  chinese.fontHeight = 51;
  const Case mixed[] = {
      {{37, 5, 37, 5, 14, 3, 15, 3, 14, 3, 16, 3, 14, 3, 15, 5, 37, 5, 37}, 1},  // Chinese with a Latin word
      {{37, 5, 37, 5, 9, 3, 10, 3, 9, 3, 10, 3, 9, 3, 10, 5, 37, 5, 37}, 1},      // the same at 200 dpi
      {{15, 3, 16, 3, 14, 8, 15, 3, 14, 3, 16, 8, 14, 3, 15, 3, 15}, 1},          // a Latin caption
      {{9, 3, 9, 3, 9, 3, 9, 3, 9, 3, 9, 3, 9, 3, 9, 3, 30}, 0},                 // hatching
  };
  for (const Case& c : mixed) EXPECT_EQ(c.result, oneLine(&chinese, c));
  // At 200 dpi, Chinese characters 35 pixels high: a line of mostly Latin words (letters 9 to 11 wide)
  // among two characters is text; hatching of 7 is not.
  _doc small = doc;
  small.fontHeight = 35;
  const Case latin[] = {
      {{24, 4, 24, 4, 10, 3, 11, 3, 9, 3, 10, 8, 10, 3, 11, 3, 9, 3, 10, 8, 10, 3, 11, 3, 9, 3, 10, 8, 11, 3, 10}, 1},
      {{7, 3, 7, 3, 7, 3, 7, 3, 7, 3, 7, 3, 7, 3, 7, 3, 30}, 0},
  };
  for (const Case& c : latin) EXPECT_EQ(c.result, oneLine(&small, c));
  // Twelve regular lines are text; a tall run (a picture) is not.
  std::vector<int> lines;
  for (int i = 0; i < 12; ++i) {
    lines.insert(lines.end(), 8, 1);
    lines.insert(lines.end(), 4, 0);
  }
  EXPECT_EQ(1u, Doc_AnalysisCol(lines.data(), (int)lines.size(), 9));
  std::vector<int> tall(60, 1);
  EXPECT_EQ(0u, Doc_AnalysisCol(tall.data(), 60, 9));
}

// A document over a 64 x 64 map of the given bits (8 bytes a row) with the given character size.
_doc SmallMapDoc(std::vector<uint8_t>* bits, int mapFont) {
  _doc doc = {};
  Doc_FillTab(&doc);
  doc.mapFont = mapFont;
  doc.map.width = doc.map.height = 64;
  doc.map.lineBytes = 8;
  doc.map.bits = bits->data();
  doc.map.size = 512;
  doc.map.right = doc.map.bottom = 63;
  return doc;
}

// A rectangular block outline, its four corners traced from the top left.
block_str RectBlock(int l, int t, int r, int b) {
  block_str bl = {};
  bl.points = (corner_str*)malloc(sizeof(corner_str) * 4);
  bl.count = bl.capacity = 4;
  bl.points[0] = corner_str{l, t, 0, 0, 1};
  bl.points[1] = corner_str{r, t, 0, 1, 0};
  bl.points[2] = corner_str{r, b, 1, 1, 3};
  bl.points[3] = corner_str{l, b, 1, 0, 2};
  return bl;
}

TEST(Decisions, BlockMeasuresAndCutting) {
  // A map 64 x 64 with a block of 61 (then 60) ink pixels.
  std::vector<uint8_t> bits(8 * 64, 0);
  _doc doc = SmallMapDoc(&bits, 4);
  for (int i = 0; i < 61; ++i) bits[(10 + i / 20) * 8 + 2 + (i % 20) / 8] |= (uint8_t)(0x80 >> (i % 8));
  block_str b = RectBlock(0, 0, 40, 40);
  EXPECT_EQ(1, Doc_bw_rate(&doc, &doc.map, &b));
  bits[12 * 8 + 2] &= 0x7F;  // one pixel less
  int inked = 0;
  for (uint8_t v : bits) inked += __builtin_popcount(v);
  ASSERT_EQ(60, inked);
  EXPECT_EQ(0, Doc_bw_rate(&doc, &doc.map, &b));
  block_strFree(&b);
  block_str narrow = RectBlock(8, 0, 15, 40);  // left and right in one byte
  EXPECT_EQ(0, Doc_bw_rate(&doc, &doc.map, &narrow));
  block_strFree(&narrow);

  rectARRAY out = Rects({});
  block_str h = RectBlock(1, 2, 30, 20), v = RectBlock(1, 2, 30, 20);
  ASSERT_EQ(0u, Doc_hCutBlock(&doc, &h, &out, -1));
  ASSERT_EQ(0u, Doc_vCutBlock(&doc, &v, &out, -1));
  ASSERT_EQ(2, out.count);
  EXPECT_EQ(2, out.items[0].type);
  EXPECT_EQ(3, out.items[1].type);
  EXPECT_EQ(30, out.items[0].right);
  EXPECT_EQ(nullptr, h.points);
  rectARRAYFree(&out);

  // A rectangle whose only ink is its top row collapses onto its bottom row.
  std::fill(bits.begin(), bits.end(), 0);
  bits[30 * 8 + 1] = 0xFF;
  rectARRAY one = Rects({R(8, 30, 15, 40)});
  Doc_CompressRect(&doc, &doc.map, &one);
  EXPECT_EQ(40, one.items[0].top);
  EXPECT_EQ(40, one.items[0].bottom);
  rectARRAYFree(&one);
}

// A cell with less ink than an empty cell may have keeps its block when the ink is a short line of
// letters: three or more pieces a third of a character high standing on one baseline, over more than
// three times the line's height. Dashes of a drawn border, flat or climbing, and two letters alone
// leave it.
TEST(Decisions, ACellWithLittleInkKeepsItsBlockForALineOfLetters) {
  struct Piece {
    int x, bottom, w, h;
  };
  struct Case {
    const char* name;
    std::vector<Piece> ink;
    bool kept;
  } cases[] = {
      {"letters on a baseline", {{10, 30, 2, 5}, {16, 30, 2, 5}, {22, 30, 2, 5}, {28, 30, 2, 5}}, true},
      {"a descender below the line", {{10, 30, 2, 5}, {19, 32, 2, 7}, {28, 30, 2, 5}, {37, 30, 2, 5}}, true},
      {"dashes climbing across the rows", {{10, 33, 3, 3}, {24, 30, 3, 3}, {38, 27, 3, 3}}, false},
      {"flat dashes", {{10, 30, 3, 1}, {16, 30, 3, 1}, {22, 30, 3, 1}, {28, 30, 3, 1}}, false},
      {"two letters", {{10, 30, 2, 5}, {26, 30, 2, 5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bits(8 * 64, 0);
    _doc doc = SmallMapDoc(&bits, 8);
    for (const Piece& p : c.ink)
      for (int y = p.bottom - p.h + 1; y <= p.bottom; ++y)
        for (int x = p.x; x < p.x + p.w; ++x) bits[(size_t)y * 8 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    blockARRAY blocks;
    blockARRAYInit(&blocks);
    ASSERT_NE(nullptr, blockARRAY_SetSize(&blocks, 1));
    blocks.items[0] = RectBlock(2, 20, 50, 40);
    ASSERT_NE(nullptr, blocks.items[0].points);
    blocks.count = 1;
    ASSERT_EQ(0, Doc_bw_rate(&doc, &doc.map, &blocks.items[0]))
        << "the cell has too little ink to stay by its ink alone";
    ASSERT_EQ(0u, Doc_PickBlock(&doc, &doc.map, &blocks));
    EXPECT_EQ(c.kept ? 1 : 0, blocks.count);
    blockARRAYFree(&blocks);
  }
}

TEST(Decisions, TitleProfiles) {
  _doc doc = {};
  doc.dpi = 300;
  doc.fontHeight = 38;
  // Four characters 50 wide with gaps: a title; one character alone is not.
  std::vector<int> four, single;
  for (int c = 0; c < 4; ++c) {
    four.insert(four.end(), 50, 1);
    four.insert(four.end(), 12, 0);
  }
  single.insert(single.end(), 50, 1);
  EXPECT_EQ(1u, Doc_is_Title(&doc, four.data(), (int)four.size(), 60));
  EXPECT_EQ(0u, Doc_is_Title(&doc, single.data(), (int)single.size(), 60));
  // Widely spread run lengths need six runs.
  std::vector<int> spread;
  for (int len : {20, 60, 25, 70}) {
    spread.insert(spread.end(), len, 1);
    spread.insert(spread.end(), 10, 0);
  }
  EXPECT_EQ(0u, Doc_is_Title(&doc, spread.data(), (int)spread.size(), 60));
}

}  // namespace

namespace {

// A 128 x 128 map, its document record set up for the block operations.
struct SmallMap {
  std::vector<uint8_t> bits = std::vector<uint8_t>(16 * 128, 0);
  _doc doc = {};
  SmallMap() {
    Doc_FillTab(&doc);
    doc.mapFont = 8;
    doc.hLineWidth = doc.vLineWidth = 2;
    doc.map.width = doc.map.height = 128;
    doc.map.lineBytes = 16;
    doc.map.bits = bits.data();
    doc.map.size = (int64_t)bits.size();
    doc.map.right = doc.map.bottom = 127;
  }
  void Fill(int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) bits[y * 16 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  }
};

block_str Outline(const std::vector<std::pair<int, int>>& xy) {
  block_str b = {};
  b.count = b.capacity = (int)xy.size();
  b.points = (corner_str*)malloc(sizeof(corner_str) * xy.size());
  for (size_t i = 0; i < xy.size(); ++i) b.points[i] = corner_str{xy[i].first, xy[i].second, 0, 0, 0};
  return b;
}

// A horizontal-text block whose bottom steps up where a picture's margin began beside its last line:
// removing the small step keeps the line inside the block; without ink under the step the block
// takes the row of its right part, as before.
TEST(Decisions, RemovingAStepKeepsTheLastLineInItsBlock) {
  const struct {
    const char* name;
    bool lastLine;
    int bottom;
  } cases[] = {{"a last line left of the step", true, 22}, {"nothing under the step", false, 18}};
  for (const auto& c : cases) {
    SmallMap m;
    m.Fill(2, 2, 38, 16);
    if (c.lastLine) m.Fill(2, 19, 17, 21);
    blockARRAY blocks;
    blockARRAYInit(&blocks);
    ASSERT_TRUE(blockARRAY_SetSize(&blocks, 1));
    blocks.items[0] = Outline({{0, 0}, {40, 0}, {40, 18}, {20, 18}, {20, 22}, {0, 22}});
    blocks.items[0].kind = 1;
    blocks.count = 1;
    ASSERT_EQ(0u, Doc_adjustBlock(&m.doc, &blocks));
    const block_str& b = blocks.items[0];
    ASSERT_EQ(4, b.count) << c.name << ": the step is removed";
    int top = 128, bottom = -1;
    for (int i = 0; i < 4; ++i) {
      top = std::min(top, b.points[i].y);
      bottom = std::max(bottom, b.points[i].y);
    }
    EXPECT_EQ(0, top) << c.name;
    EXPECT_EQ(c.bottom, bottom) << c.name;
    blockARRAYFree(&blocks);
  }
}

// One long line under a tall body: its last word, past a word space and under the side's ink
// threshold, stays inside the block when the sides shrink onto the ink; a speck farther off does not.
TEST(Decisions, ShrinkingSidesKeepsTheLastWordOfALongLine) {
  SmallMap m;
  m.Fill(2, 2, 30, 100);
  m.Fill(2, 102, 30, 102);   // the long line's first words (one row: the thin map of a short line)
  m.Fill(33, 102, 40, 102);  // its last word, past a space of two columns
  m.Fill(56, 102, 56, 102);  // a speck
  rectARRAY rects = Rects({R(0, 0, 127, 110)});
  ASSERT_EQ(0u, Doc_CompressRect(&m.doc, &m.doc.map, &rects));
  EXPECT_EQ((std::vector<int>{1, 1, 41, 103}), (std::vector<int>{rects.items[0].left, rects.items[0].top,
                                                                  rects.items[0].right, rects.items[0].bottom}));
  rectARRAYFree(&rects);

  blockARRAY blocks;
  blockARRAYInit(&blocks);
  ASSERT_TRUE(blockARRAY_SetSize(&blocks, 1));
  blocks.items[0] = Outline({{0, 0}, {127, 0}, {127, 110}, {0, 110}});
  blocks.count = 1;
  ASSERT_EQ(0u, Doc_CompressBlock(&m.doc, &m.doc.map, &blocks));
  int right = -1;
  for (int i = 0; i < blocks.items[0].count; ++i) right = std::max(right, blocks.items[0].points[i].x);
  EXPECT_EQ(41, right);
  blockARRAYFree(&blocks);
}

// A line of letters drawn on a small page (page pixels, characters 20 high): a side of a text area
// that cuts through a word moves over the rest of it, and no further than the word's end, another
// area in the same rows or ink that goes on above and below the line (a rule).
TEST(Decisions, ASideThatCutsAWordMovesOverItsRest) {
  struct Case {
    const char* name;
    rect_str area;
    bool rule, neighbour;  // a rule down the page at x = 165; an area from x = 151 in the same rows
    int left, right;       // the area's sides afterwards
    bool underline = false;  // a rule under the words, in the area's rows, across the page
  } cases[] = {
      {"the right side through a letter of the first word", R(4, 18, 40, 41), false, false, 4, 84},
      {"the right side at the end of a letter of the second word", R(4, 18, 110, 41), false, false, 4, 162},
      {"the left side through the second word", R(110, 18, 240, 41), false, false, 101, 240},
      {"a side in a word space is left where it is", R(4, 18, 88, 41), false, false, 4, 88},
      {"a rule beside the word's end stays out", R(4, 18, 110, 41), true, false, 4, 162},
      {"another area in the same rows stays out", R(4, 18, 110, 41), false, true, 4, 149},
      {"a picture is left as it is", R(4, 18, 40, 41, 1), false, false, 4, 40},
      {"a rule under the line carries no side along it", R(4, 18, 40, 41), false, false, 4, 84, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bits(32 * 64, 0);
    auto fill = [&bits](int l, int t, int r, int b) {
      for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) bits[y * 32 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    };
    // Two words of letters 10 wide and 3 apart, 16 columns between them: 10..84 and 101..162.
    for (int x = 10; x <= 83; x += 13) fill(x, 20, x + 9, 39);
    for (int x = 101; x <= 161; x += 13) fill(x, 20, x + 9, 39);
    if (c.rule) fill(165, 0, 166, 63);
    if (c.underline) fill(0, 41, 255, 41);
    _doc doc = {};
    doc.fontHeight = 20;
    doc.page.width = 256;
    doc.page.height = 64;
    doc.page.lineBytes = 32;
    doc.page.bits = bits.data();
    doc.page.size = (int32_t)bits.size();
    doc.page.right = 255;
    doc.page.bottom = 63;
    std::vector<rect_str> areas = {c.area};
    if (c.neighbour) areas.push_back(R(151, 20, 200, 39));
    rectARRAY a = Rects(areas);
    Doc_HoldCutWords(&doc, &a);
    EXPECT_EQ((std::vector<int>{c.left, 18, c.right, 41}),
              (std::vector<int>{a.items[0].left, a.items[0].top, a.items[0].right, a.items[0].bottom}));
    rectARRAYFree(&a);
  }
}

// A list item drawn on a small page (page pixels, characters 20 high, letters 10 wide from x = 120):
// the dash before the item, two word spaces from its first letter, joins the item's area; a long
// rule, a mark closing a line of another column, a mark far off or one of a neighbour area does not.
TEST(Decisions, AListDashBeforeItsItemJoinsTheItemsArea) {
  struct Fill {
    int l, t, r, b;
  };
  struct Case {
    const char* name;
    std::vector<Fill> marks;  // ink left of the item
    bool secondLine;           // the item has a second line (rows 50..69), the marks are beside it
    int left;                  // the area's left side afterwards
    rect_str neighbour = R(0, 0, 0, 0);  // an area on the left in the same rows (none when empty)
  } cases[] = {
      {"a list dash before the item", {{96, 29, 107, 31}}, false, 96},
      {"an em dash before the item", {{86, 29, 113, 30}}, false, 86},
      {"a dash before the second line of the area", {{96, 59, 107, 61}}, true, 96},
      {"no mark", {}, false, 120},
      {"a long rule beside the text", {{40, 29, 107, 31}}, false, 120},
      {"a dash closing a line of another column", {{60, 20, 69, 39}, {73, 20, 82, 39}, {90, 29, 101, 31}}, false,
       120},
      {"a dash three word spaces off", {{80, 29, 91, 31}}, false, 120},
      {"a dash inside a neighbour area", {{96, 29, 107, 31}}, false, 120, R(60, 18, 108, 41)},
      {"a square mark is no dash", {{100, 26, 107, 33}}, false, 120},
      {"a stroke reaching over the line is no dash", {{96, 12, 107, 31}}, false, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bits(40 * 80, 0);
    auto fill = [&bits](const Fill& f) {
      for (int y = f.t; y <= f.b; ++y)
        for (int x = f.l; x <= f.r; ++x) bits[y * 40 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    };
    for (int x = 120; x <= 200; x += 13) fill({x, 20, x + 9, 39});
    if (c.secondLine)
      for (int x = 120; x <= 200; x += 13) fill({x, 50, x + 9, 69});
    for (const Fill& f : c.marks) fill(f);
    _doc doc = {};
    doc.fontHeight = 20;
    doc.page = MAPINFO{320, 80, 40, 0, 319, 0, 79, bits.data(), 40 * 80};
    const int bottom = c.secondLine ? 71 : 41;
    std::vector<rect_str> areas = {R(120, 18, 212, bottom)};
    if (c.neighbour.right > 0) areas.push_back(c.neighbour);
    rectARRAY a = Rects(areas);
    Doc_HoldCutWords(&doc, &a);
    EXPECT_EQ((std::vector<int>{c.left, 18, 212, bottom}),
              (std::vector<int>{a.items[0].left, a.items[0].top, a.items[0].right, a.items[0].bottom}));
    rectARRAYFree(&a);
  }
}

// An L-shaped horizontal-text block: wide on top, narrow below.
TEST(Decisions, AnLShapedBlockIsCutAlongItsInnerEdge) {
  std::vector<uint8_t> bits(8 * 64, 0);
  _doc doc = SmallMapDoc(&bits, 4);
  auto fill = [&](int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) bits[y * 8 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  };
  fill(2, 2, 38, 18);
  fill(2, 22, 18, 38);
  block_str b = {};
  b.count = b.capacity = 6;
  b.points = (corner_str*)malloc(sizeof(corner_str) * 6);
  const int xy[6][2] = {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}};
  for (int i = 0; i < 6; ++i) b.points[i] = corner_str{xy[i][0], xy[i][1], 0, 0, 0};
  rectARRAY out = Rects({});
  ASSERT_EQ(0u, Doc_hCutBlock(&doc, &b, &out, -1));
  ASSERT_EQ(2, out.count);
  EXPECT_EQ((std::vector<int>{0, 0, 40, 20}),
            (std::vector<int>{out.items[0].left, out.items[0].top, out.items[0].right, out.items[0].bottom}));
  EXPECT_EQ((std::vector<int>{0, 20, 20, 40}),
            (std::vector<int>{out.items[1].left, out.items[1].top, out.items[1].right, out.items[1].bottom}));
  EXPECT_EQ(-1, out.items[0].mark);
  rectARRAYFree(&out);
}

}  // namespace

TEST(Decisions, EdgeMarksGrowNoAreaIntoItsNeighbour) {
  // A 200 x 120 page: a mark of 3 rows over the first area (rows 8..10) and the first line of the
  // second area's ink (rows 31..45) right under the first area.
  std::vector<uint8_t> bits(25 * 120, 0);
  auto ink = [&](int from, int to) {
    for (int y = from; y <= to; ++y) memset(&bits[(size_t)y * 25], 0xFF, 25);
  };
  ink(8, 10);
  ink(14, 28);
  ink(31, 45);
  _doc doc = {};
  doc.page = MAPINFO{200, 120, 25, 0, 199, 0, 119, bits.data(), 25 * 120};
  doc.fontHeight = 38;  // grows at most 19 rows, over gaps under 9
  struct Case {
    std::vector<rect_str> areas;
    std::vector<std::pair<int, int>> sides;  // top and bottom of each area after the step
  } cases[] = {
      {{R(0, 12, 199, 29)}, {{8, 45}}},                              // alone: over the mark, and the ink under it
      {{R(0, 12, 199, 30), R(0, 30, 199, 90)}, {{8, 30}, {30, 90}}},  // touching: neither grows into the other
      {{R(0, 30, 199, 90), R(0, 12, 199, 30)}, {{30, 90}, {8, 30}}},  // the same in the other order
      {{R(0, 12, 199, 34), R(0, 30, 199, 90)}, {{8, 34}, {30, 90}}},  // overlapping by 5 rows
      {{R(0, 12, 199, 29), R(0, 40, 199, 90)}, {{8, 39}, {40, 90}}},  // apart: up to the row over the next
      // inside the rows of a wider one it overlaps: it grows into neither side of it, which itself
      // grows over the mark above it
      {{R(0, 40, 100, 60), R(50, 10, 199, 100)}, {{40, 60}, {8, 100}}},
  };
  for (const Case& c : cases) {
    rectARRAY areas = Rects(c.areas);
    Doc_HoldEdgeMarks(&doc, &areas);
    for (size_t i = 0; i < c.sides.size(); ++i) {
      SCOPED_TRACE("area " + std::to_string(i) + " of " + std::to_string(c.areas.size()));
      EXPECT_EQ(c.sides[i].first, areas.items[i].top);
      EXPECT_EQ(c.sides[i].second, areas.items[i].bottom);
    }
    rectARRAYFree(&areas);
  }
}
