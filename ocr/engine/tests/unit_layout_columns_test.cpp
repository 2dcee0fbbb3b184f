// Two-column pages: a title across both columns and a caption under a picture at a column's foot.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "page_render.h"

namespace {

// Justified Courier lines (6/10 of the size per letter), so that the column's edges are straight.
std::string JustifiedColumn(double x, double top, double width, int lines, double size, unsigned seed) {
  static const char* kWords[] = {"layout", "analysis", "finds", "the", "text", "blocks", "of", "a", "scanned",
                                 "page", "and", "orders", "them", "for", "reading", "columns", "pictures", "tables"};
  std::mt19937 rng(seed);
  const int perLine = (int)(width / (0.6 * size));
  std::string s;
  char buf[128];
  for (int i = 0; i < lines; ++i) {
    std::string l;
    int spaces = 0;
    while (true) {
      std::string w = kWords[rng() % 18];
      if ((int)(l.size() + w.size() + (l.empty() ? 0 : 1)) > perLine) break;
      if (!l.empty()) {
        l += " ";
        ++spaces;
      }
      l += w;
    }
    const double tw = spaces ? (width - 0.6 * size * l.size()) / spaces : 0;
    snprintf(buf, sizeof buf, "BT /F3 %.1f Tf %.2f Tw %.2f %.2f Td (", size, tw, x, top - i * size * 1.25);
    s += buf + l + ") Tj ET\n";
  }
  return s;
}

std::string Centred(const std::string& text, double centre, double y, double size, const char* font) {
  const double w = 0.55 * size * text.size();
  char buf[96];
  snprintf(buf, sizeof buf, "BT /%s %.1f Tf %.2f %.2f Td (", font, size, centre - w / 2, y);
  return buf + text + ") Tj ET\n";
}

struct ColumnPage {
  int dpi;
  const char* title;
  double size;
  const char* font;
  int picture;  // 0 none, 1 halftone photograph, 2 filled box, at the foot of the left column
};

// The title is set centred on the gutter, 770 pt from the bottom; the columns are 230 pt wide at 56 and
// 310 pt; the picture fills the left column from 130 to 250 pt and its caption's base line is at 116 pt.
std::string ColumnPageContent(const ColumnPage& c) {
  std::string s = Centred(c.title, 298, 770, c.size, c.font);
  s += JustifiedColumn(56, 730, 230, c.picture ? 40 : 52, 10, 3);
  s += JustifiedColumn(310, 730, 230, 52, 10, 13);
  if (c.picture) {
    s += c.picture == 1 ? PdfPhoto(56, 130, 230, 120) : "0.3 g 56 130 230 120 re f 0 g\n";
    s += "BT /F2 9 Tf 56 116 Td (Figure 1. A picture at the foot) Tj ET\n";
  }
  return s;
}

// The ink box of the page between two heights in points (from the bottom) and left of a column in
// points, grey under 128.
TOCRRECT InkBox(const GreyPage& p, int dpi, double lowPt, double highPt, double rightPt = 595) {
  const int y0 = (int)((842 - highPt) * dpi / 72), y1 = (int)((842 - lowPt) * dpi / 72);
  const int x1 = std::min(p.width, (int)(rightPt * dpi / 72));
  TOCRRECT r = {p.width, p.height, -1, -1};
  for (int y = std::max(y0, 0); y <= y1 && y < p.height; ++y)
    for (int x = 0; x < x1; ++x)
      if (p.pixels[(size_t)y * p.width + x] < 128) {
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
      }
  return r;
}

bool Holds(const TOCRRECT& block, const TOCRRECT& ink, int slack) {
  return block.left <= ink.left + slack && block.right >= ink.right - slack && block.top <= ink.top + slack &&
         block.bottom >= ink.bottom - slack;
}

std::vector<TOCRBlockInfo> LayoutBlocks(const GreyPage& page, int* rc) {
  void* engine = nullptr;
  EXPECT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  *rc = MVOCR_LayoutAnalyze(engine, page.pixels.data(), page.width, page.height, 1, 0, &bin, &blocks, &count);
  std::vector<TOCRBlockInfo> out(blocks, blocks + count);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
  return out;
}

// Two-column pages as a reader of journals meets them, with titles whose letters fall on the gutter:
// the title is one block read first, each column is one block, and the caption under the picture is a
// block of its own read after the column above it; no text block lies on the picture.
TEST(LayoutColumns, ATitleAcrossTheGutterIsOneBlockAndACaptionUnderAPictureIsReported) {
  const ColumnPage pages[] = {
      {300, "Results", 14, "F1", 1},
      {300, "On the Gutter", 14, "F2", 2},
      {300, "Reading Order of Scanned Pages", 22, "F1", 1},
      {300, "Two Column Layouts of Scanned Pages", 22, "F2", 2},
      {300, "Columns", 28, "F1", 0},
      {200, "Layout of Pages", 28, "F2", 0},
      {200, "Two Column Layouts of Scanned Pages", 22, "F1", 0},
  };
  for (const ColumnPage& c : pages) {
    SCOPED_TRACE(std::string(c.title) + " at " + std::to_string((int)c.size) + " pt, " + std::to_string(c.dpi) +
                 " dpi, picture " + std::to_string(c.picture));
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(ColumnPageContent(c), c.dpi, &page));
    int rc = -1;
    const std::vector<TOCRBlockInfo> blocks = LayoutBlocks(page, &rc);
    ASSERT_EQ(0, rc);
    const double k = c.dpi / 72.0;
    auto px = [&](double pt) { return (int)(pt * k); };
    auto py = [&](double pt) { return (int)((842 - pt) * k); };
    const size_t expected = c.picture ? 4 : 3;
    ASSERT_EQ(expected, blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ((int)i, blocks[i].nIndex);
    // The title: all of its ink inside one block, whatever side of the gutter a letter lies on.
    const TOCRRECT title = InkBox(page, c.dpi, 760, 800);
    ASSERT_GT(title.right, title.left);
    EXPECT_TRUE(Holds(blocks[0].iRect, title, 2)) << "title ink " << title.left << "," << title.top << " - "
                                                  << title.right << "," << title.bottom;
    EXPECT_LT(blocks[0].iRect.bottom, py(730 + 10)) << "the title is a block of its own";
    // The columns.
    const TOCRRECT& left = blocks[1].iRect;
    EXPECT_LE(left.left, px(60));
    EXPECT_LT(left.right, px(298));
    const TOCRRECT& right = blocks.back().iRect;
    EXPECT_GT(right.left, px(298));
    EXPECT_GE(right.right, px(530));
    EXPECT_GE(right.bottom, py(730 - 51 * 12.5));
    if (c.picture) {
      EXPECT_LT(left.bottom, py(250)) << "the left column stops above the picture";
      const TOCRRECT caption = InkBox(page, c.dpi, 105, 127, 298);
      EXPECT_TRUE(Holds(blocks[2].iRect, caption, 2))
          << "the caption is read after the left column: ink " << caption.left << "," << caption.top << " - "
          << caption.right << "," << caption.bottom << ", block " << blocks[2].iRect.left << ","
          << blocks[2].iRect.top << " - " << blocks[2].iRect.right << "," << blocks[2].iRect.bottom;
      EXPECT_LT(blocks[2].iRect.right, px(298));
      for (const TOCRBlockInfo& b : blocks)
        EXPECT_FALSE(b.iRect.top < py(140) && b.iRect.bottom > py(240) && b.iRect.left < px(270))
            << "no text block on the picture";
    }
  }
}

}  // namespace

namespace {

// A column of justified paragraphs whose last lines are short, as a brochure sets them.
std::string Paragraphs(double x, double top, double width, const std::vector<int>& lengths, unsigned seed) {
  std::string s;
  for (size_t p = 0; p < lengths.size(); ++p) {
    s += JustifiedColumn(x, top, width, lengths[p], 10, seed + (unsigned)p);
    char buf[96];
    snprintf(buf, sizeof buf, "BT /F3 10 Tf %.2f %.2f Td (and so on) Tj ET\n", x, top - lengths[p] * 12.5);
    s += buf;
    top -= (lengths[p] + 1) * 12.5;
  }
  return s;
}

}  // namespace

// Two columns of paragraphs a narrow gutter apart: the gap has text beside it on one side at least
// line after line, so that each column stays a block of its own, read left first.
TEST(LayoutColumns, ColumnsOfShortParagraphsANarrowGutterApartStayApart) {
  for (double gutter : {8.0, 12.0}) {
    SCOPED_TRACE("gutter " + std::to_string((int)gutter) + " pt");
    const double width = 200, right = 56 + width + gutter;
    GreyPage page;
    ASSERT_TRUE(RenderPdfPage(
        Paragraphs(56, 700, width, {5, 3, 6, 2, 4}, 21) + Paragraphs(right, 700, width, {2, 4, 3, 5}, 31), 300, &page));
    int rc = -1;
    const std::vector<TOCRBlockInfo> blocks = LayoutBlocks(page, &rc);
    ASSERT_EQ(0, rc);
    auto at = [](double pt) { return (int)(pt * 300 / 72); };
    for (const TOCRBlockInfo& b : blocks)
      EXPECT_FALSE(b.iRect.left <= at(60) && b.iRect.right >= at(right + 4) && b.iRect.top <= at(842 - 650) &&
                   b.iRect.bottom >= at(842 - 650))
          << "a block across the gutter";
  }
}
