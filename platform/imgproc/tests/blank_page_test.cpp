// Blank detection tells blank pages (with specks, paper texture, shading and dark scan edges)
// from pages that carry one line of text, over a table of rendered cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZtImgProc.h"
#include "page_drawing.h"

using namespace drawing;

namespace {

const Colour kWhite = {255, 255, 255};
const Colour kInk = {25, 25, 30};

// One rendered page and the answer expected for it. `draw` gets a page already filled with
// `paper`, together with its size in pixels and its resolution, so that a drawing can scale with
// them.
struct Case {
  const char* name;
  ZtUInt dpi;
  ZtUInt type;
  Colour paper;
  std::function<void(ZtImage, int w, int h, int dpi)> draw;
  bool blank;
};

// An A4 page at `dpi`.
int Width(int dpi) { return dpi * 827 / 100; }
// Multiplying before dividing keeps the fraction of an inch in whole numbers: 200 dpi gives 1654 ×
// 2338 pixels, 300 dpi gives 2481 × 3507.
int Height(int dpi) { return dpi * 1169 / 100; }

void TextLine(ZtImage page, int w, int h, int dpi, const std::string& text, Colour ink) {
  // Letters about a tenth of an inch high, like 10-point print.
  const int scale = dpi / 70 > 1 ? dpi / 70 : 1;
  // The scale is 1 at 100 dpi, 2 at 200 and 4 at 300. The start at an eighth of the width and a
  // third of the height keeps the line clear of the page's edges.
  DrawText(page, w / 8, h / 3, scale, text, ink);
}

const Case kCases[] = {
    {"white", 200, ZTBASE_IMGTYPE_RGB, kWhite, [](ZtImage, int, int, int) {}, true},
    {"dust specks", 200, ZTBASE_IMGTYPE_GRAY, kWhite,
     [](ZtImage p, int, int, int) { Speckle(p, 400, 2, kInk, 1); }, true},
    {"grey recycled paper, shaded", 150, ZTBASE_IMGTYPE_RGB, {205, 200, 190},
     [](ZtImage p, int, int, int) {
       // The texture is only 30 to 35 levels darker than the unshaded paper, far from ink, so
       // neither it nor the shading may count as content.
       Gradient(p, 40);
       Speckle(p, 3000, 1, Colour{170, 165, 160}, 2);
     },
     true},
    {"dark scan edges and a corner", 200, ZTBASE_IMGTYPE_GRAY, kWhite,
     [](ZtImage p, int w, int h, int) {
       // At 200 dpi the strips are 66 and 55 pixels wide and run the full height. Together they
       // hold far more ink than a line of text, so the amount of dark alone cannot decide.
       FillRect(p, 0, 0, w / 25, h, kInk);
       FillRect(p, w - w / 30, 0, w / 30, h, kInk);
       // Each row is one pixel shorter than the row above, from 275 down to 1 at this size, which
       // makes a triangle in the top left corner.
       for (int i = 0; i < w / 6; ++i) FillRect(p, 0, i, w / 6 - i, 1, kInk);  // a folded-over corner
     },
     true},
    {"1-bit blank with noise", 300, ZTBASE_IMGTYPE_BINARY, kWhite,
     [](ZtImage p, int, int, int) { Speckle(p, 500, 2, Colour{0, 0, 0}, 3); }, true},
    {"one text line", 200, ZTBASE_IMGTYPE_RGB, kWhite,
     [](ZtImage p, int w, int h, int dpi) { TextLine(p, w, h, dpi, "THE QUICK BROWN FOX JUMPS 1234", kInk); }, false},
    {"one short word at 100 dpi", 100, ZTBASE_IMGTYPE_GRAY, kWhite,
     [](ZtImage p, int w, int h, int dpi) { TextLine(p, w, h, dpi, "PAGE 12", kInk); }, false},
    {"one line at 300 dpi among dust", 300, ZTBASE_IMGTYPE_GRAY, kWhite,
     [](ZtImage p, int w, int h, int dpi) {
       // These are the same number, size and colour of specks as in the blank dust case, so the
       // answer has to come from the text line.
       Speckle(p, 400, 2, kInk, 4);
       TextLine(p, w, h, dpi, "INVOICE 2024 07", kInk);
     },
     false},
    {"blue text line", 200, ZTBASE_IMGTYPE_BGR, kWhite,
     [](ZtImage p, int w, int h, int dpi) { TextLine(p, w, h, dpi, "SIGNED BY THE BUYER", Colour{30, 60, 200}); },
     false},
    {"faint pencil line on shaded paper", 200, ZTBASE_IMGTYPE_RGB, {220, 215, 205},
     [](ZtImage p, int w, int h, int dpi) {
       // The shading takes up to 40 levels off the paper before the text is drawn, so the pencil
       // grey of 120 is left with less contrast at the dark end.
       Gradient(p, 40);
       TextLine(p, w, h, dpi, "NOTES FOR MONDAY", Colour{120, 120, 120});
     },
     false},
    {"1-bit text line", 300, ZTBASE_IMGTYPE_BINARY, kWhite,
     [](ZtImage p, int w, int h, int dpi) { TextLine(p, w, h, dpi, "TOTAL 1500", Colour{0, 0, 0}); }, false},
};

TEST(BlankPage, TellsBlankPagesFromPagesWithOneTextLine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int w = Width(static_cast<int>(c.dpi)), h = Height(static_cast<int>(c.dpi));
    ImagePtr page = NewPage(static_cast<ZtUInt>(w), static_cast<ZtUInt>(h), c.type, c.dpi, c.paper);
    c.draw(page.get(), w, h, static_cast<int>(c.dpi));
    // 7 is neither answer, so a call that reports success without setting the flag fails the
    // check.
    ZtUInt blank = 7;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageBlankCheck(page.get(), nullptr, &blank));
    // EXPECT lets the remaining cases run after a wrong answer, while a failed call above ends the
    // test.
    EXPECT_EQ(c.blank ? 1u : 0u, blank);
  }
}

TEST(BlankPage, OriginDoesNotMatterAndBadImagesLeaveTheFlag) {
  const int dpi = 100, w = Width(dpi), h = Height(dpi);
  ImagePtr page = NewPage(static_cast<ZtUInt>(w), static_cast<ZtUInt>(h), ZTBASE_IMGTYPE_GRAY, dpi, kWhite,
                          ZTBASE_IMGORIGIN_BOTTOM);
  TextLine(page.get(), w, h, dpi, "BOTTOM ROW FIRST", kInk);
  // Starts at the wrong answer, so the 0 expected below has to be written by the call.
  ZtUInt blank = 1;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageBlankCheck(page.get(), nullptr, &blank));
  EXPECT_EQ(0u, blank);

  ImagePtr tiny = NewPage(5, 5, ZTBASE_IMGTYPE_GRAY, dpi, kWhite);
  blank = 7;
  // A 5 × 5 picture is too small to judge. Any error code is accepted, but the flag must keep its
  // 7, so callers have to look at the result before the flag.
  EXPECT_NE(ZTBASE_ERR_OK, ZtImgProc_ImageBlankCheck(tiny.get(), nullptr, &blank));
  EXPECT_EQ(7u, blank);
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageBlankCheck(nullptr, nullptr, &blank));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageBlankCheck(page.get(), nullptr, nullptr));
}

}  // namespace
