// Outlines of rendered glyphs, and cuts through rendered touching pairs placed at the true boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_engine.h"
#include "test_pages.h"

namespace {

using eng20pages::Box;
using eng20pages::RenderOptions;
using eng20pages::TestPage;

// Takes single glyphs and touching letter pairs from rendered pages, where the true box of every
// letter is known, and runs the engine's outline and cutting code on them. Render makes the page,
// LargestComponent copies the wanted ink into a drawn segment, and the outlines are traced from
// that segment. The first test checks that the outlines run between the segment's corner points.
// The second picks a cut from the outline points at the true boundary, splits the segment there
// and measures with PieceInkIn how much of each letter's ink stays on its own side.
const char* kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf",
};

// A failed rendering is recorded as a test failure here and also returned as false, so callers can
// skip the page and go on with the next. Ligatures are off so that each letter is drawn with its
// own glyph and has its own box.
bool Render(const std::string& text, const char* font, double size, int dpi, double tracking, TestPage* page,
            double widthPt = 600, double heightPt = 700) {
  RenderOptions o;
  o.fontFile = font;
  o.pointSize = size;
  o.dpi = dpi;
  o.pageWidthPt = widthPt;
  o.pageHeightPt = heightPt;
  o.marginPt = 10;
  o.tracking = tracking;
  o.ligatures = false;
  std::string error;
  bool ok = eng20pages::RenderTestPage(text, o, page, &error);
  EXPECT_TRUE(ok) << font << ": " << error;
  return ok;
}

// The segment of a page box holding only its 8-connected ink components of at least keepShare of the
// largest one's pixels (0: only the largest).
void LargestComponent(const TestPage& page, const Box& b, DrawnSeg& d, double keepShare = 0) {
  std::vector<int> sizes;
  std::vector<int> label = eng20pages::LabelInk(page, b, &sizes);
  int best = 0, bestSize = 0;
  // Label 0 marks pixels without ink, so the search starts at 1. On equal sizes the first
  // component stays the best.
  for (int id = 1; id < (int)sizes.size(); ++id)
    if (sizes[id] > bestSize) bestSize = sizes[id], best = id;
  for (size_t i = 0; i < label.size(); ++i) {
    // With a largest component of 200 pixels and keepShare 0.25, parts of 50 pixels or more stay
    // and a dot of 20 is dropped. With keepShare 0 the size test is switched off and only the best
    // label stays.
    bool keep = label[i] && (label[i] == best || (keepShare > 0 && sizes[label[i]] >= keepShare * bestSize));
    d.seg.pixels[i] = keep ? 255 : 0;
  }
}

TEST(GlyphOutlines, EveryPrintableGlyphTracesFromStartToEnd) {
  std::string text;
  // The space after each character makes it a word of its own, so neighbouring glyphs do not
  // touch. The range holds 94 characters.
  for (int c = 0x21; c < 0x7F; ++c) text += std::string(1, (char)c) + " ";
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  int traced = 0;
  for (const char* font : kFonts)
    for (int px : {24, 40, 64}) {
      // At 72 dpi a point is one pixel, so px serves directly as the point size.
      TestPage page;
      if (!Render(text, font, px, 72, 0, &page)) continue;
      for (const auto& line : page.lines)
        for (const auto& word : line.words)
          for (const auto& ch : word.chars) {
            if (ch.ink.Empty()) continue;
            SCOPED_TRACE(std::string(font) + " " + std::to_string(px) + "px '" + std::string(1, (char)ch.code) + "'");
            DrawnSeg d(ch.ink.right - ch.ink.left + 1, ch.ink.bottom - ch.ink.top + 1);
            // A glyph of several parts, such as 'i' or '%', is traced by its largest part alone.
            LargestComponent(page, ch.ink, d);
            d.SetPointsFromInk();
            d.AllocOutlines(7000);
            ASSERT_EQ(GetContour(&d.seg), 1);
            // An empty string means the outline passed. The lower outline is held against corner
            // points 4 and 6, the upper one against 0 and 2.
            EXPECT_EQ(d.CheckOutline(d.seg.lowerContour, d.seg.charPoint[4], d.seg.charPoint[6]), "");
            EXPECT_EQ(d.CheckOutline(d.seg.upperContour, d.seg.charPoint[0], d.seg.charPoint[2]), "");
            g->wordTop = 0;
            g->wordBottom = px;
            SearchExtremum(&d.seg, g);
            ++traced;
          }
    }
  free(g);
  // Three fonts at three sizes with 94 glyphs each give at most 846 tracings; the floor of 720
  // notices when whole pages or many glyphs were skipped.
  EXPECT_GE(traced, 3 * 3 * 80);
}


// Ink of the piece's pixels that lie in box b (outside box not_in), in page coordinates.
int PieceInkIn(const CSegData* p, const Box& b, const Box& not_in) {
  int n = 0, h = p->box.bottom - p->box.top + 1;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < p->width; ++c) {
      // Pieces have their own origin, so pixels are moved to page coordinates before they are
      // tested against the page's letter boxes; box edges are inclusive.
      int x = p->box.left + c, y = p->box.top + r;
      if (!p->pixels[r * p->width + c]) continue;
      if (x < b.left || x > b.right || y < b.top || y > b.bottom) continue;
      if (x >= not_in.left && x <= not_in.right && y >= not_in.top && y <= not_in.bottom) continue;
      ++n;
    }
  return n;
}

TEST(TouchingPairs, HandPlacedCutAtTheTrueBoundaryKeepsEachGlyph) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  g->thirdRoundMode = 1;  // narrow letters put the boundary within three columns of an edge
  int pairs = 0, worst = 100, leastInkShort = 0;
  std::string worstName;
  for (const char* font : kFonts)
    for (double size : {8.0, 10.0, 12.0})
      for (int dpi : {200, 300})
        for (int px : {1, 2}) {
          // Tracking is in thousandths of the em, and the em is size * dpi / 72 pixels. At 10 pt
          // and 300 dpi the em is 41.67 pixels, so pulling letters together by one pixel takes
          // -24.
          double tracking = -1000.0 * px / (size * dpi / 72.0);
          TestPage page;
          if (!Render("rn nn ri ct cl oo tt", font, size, dpi, tracking, &page, 200, 40)) continue;
          for (const auto& line : page.lines)
            for (const auto& word : line.words) {
              if (word.chars.size() != 2) continue;
              const Box &a = word.chars[0].alone, &b = word.chars[1].alone;
              Box box = word.box;
              int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
              std::string name = std::string(font) + " " + std::to_string((int)size) + "pt " + std::to_string(dpi) +
                                 "dpi -" + std::to_string(px) + "px " + std::string(1, (char)word.chars[0].code) +
                                 std::string(1, (char)word.chars[1].code);
              SCOPED_TRACE(name);
              // The pair without its marks (the dot of an i is set aside before cutting).
              DrawnSeg d(w, h, box.left, box.top);
              LargestComponent(page, box, d, 0.25);
              // Halfway between the two letter edges, counted from the segment's left edge: with
              // a.right 110, b.left 109 and box.left 100 the column is 109 - 100 = 9.
              int cut = (a.right + b.left) / 2 - box.left;  // the true boundary column
              // The cut ends: the deepest upper-outline point and the highest lower-outline point in
              // the boundary column of the traced outlines, else points laid by hand on the box edges.
              d.SetPointsFromInk();
              d.AllocOutlines(7000);
              int up = -1, lo = -1;
              if (GetContour(&d.seg)) {
                // Rows grow downwards, so the deepest upper point has the largest y and the
                // highest lower point the smallest. up and lo are indices into the outlines, not
                // rows.
                for (int i = 0; i < d.seg.upperContour->count; ++i)
                  if (d.seg.upperContour->points[i].x == cut &&
                      (up < 0 || d.seg.upperContour->points[i].y > d.seg.upperContour->points[up].y))
                    up = i;
                for (int i = 0; i < d.seg.lowerContour->count; ++i)
                  if (d.seg.lowerContour->points[i].x == cut &&
                      (lo < 0 || d.seg.lowerContour->points[i].y < d.seg.lowerContour->points[lo].y))
                    lo = i;
              }
              // The traced ends are also refused when they cross, with the upper end below the
              // lower one. The replacement outlines hold one point each, at the top and bottom row
              // of the cut column, so both indices become 0.
              if (up < 0 || lo < 0 || d.seg.upperContour->points[up].y > d.seg.lowerContour->points[lo].y) {
                d.AllocOutlines(4);
                tagENG20POINT u{(int16_t)cut, 0}, l{(int16_t)cut, (int16_t)(h - 1)};
                ContourPointArrayAdd(d.seg.upperContour, u, 0);
                ContourPointArrayAdd(d.seg.lowerContour, l, 0);
                tagENG20POINT none{-1, -1};
                ContourPointArrayAdd(d.seg.upperInner, none, 0);
                ContourPointArrayAdd(d.seg.lowerInner, none, 0);
                up = lo = 0;
              }
              CSplitLine* cutLine = HandLine(h, up, lo);
              ASSERT_EQ(SearchSplitPath(&d.seg, *cutLine, 1, g, 0), 1);
              d.seg.splitLines = (ENG20Array*)malloc(sizeof(ENG20Array));
              ArrayInit(d.seg.splitLines, 50, 50);
              ArrayAdd(d.seg.splitLines, cutLine);
              // The two numbers name the lines on either side of the piece: -1 stands for the
              // segment's left edge, 0 for the only cut line, and 1, past the last line, for the
              // right edge.
              CSegData* left = SplitToChar(&d.seg, nullptr, -1, 0, g, 0);
              CSegData* right = SplitToChar(&d.seg, nullptr, 0, 1, g, 0);
              ASSERT_NE(left, nullptr);
              ASSERT_NE(right, nullptr);
              // A glyph's ink: its box's ink outside the neighbour's box (shared columns belong to neither).
              int inkA = PieceInkIn(&d.seg, a, b), inkB = PieceInkIn(&d.seg, b, a);
              int keptA = PieceInkIn(left, a, b), keptB = PieceInkIn(right, b, a);
              // Whole-number form of a 95 % floor: of 200 ink pixels at least 190 must stay with
              // their letter.
              EXPECT_GE(keptA * 100, inkA * 95);
              EXPECT_GE(keptB * 100, inkB * 95);
              // A letter with no ink of its own counts as fully kept, which also avoids dividing
              // by zero. The pair is rated by its worse half.
              int pct = std::min(inkA ? keptA * 100 / inkA : 100, inkB ? keptB * 100 / inkB : 100);
              if (pct < worst) worst = pct, worstName = name;
              DeleteCSegData(left);
              DeleteCSegData(right);
              // The same cut taken as a least-ink choice closes its outer rows by the outline walks.
              CSplitLine* leastInk = HandLine(h, up, lo);
              leastInk->flags = 0x8000;
              ASSERT_EQ(SearchSplitPath(&d.seg, *leastInk, 1, g, 0), 1);
              // The old line leaves the array before it is freed, so the array never holds a dead
              // pointer. The new line then takes index 0, and the same index pairs select the two
              // pieces.
              ArrayRemoveAt(d.seg.splitLines, 0);
              DeleteCSplitLine(cutLine);
              ArrayAdd(d.seg.splitLines, leastInk);
              left = SplitToChar(&d.seg, nullptr, -1, 0, g, 0);
              right = SplitToChar(&d.seg, nullptr, 0, 1, g, 0);
              ASSERT_NE(left, nullptr);
              ASSERT_NE(right, nullptr);
              // For the least-ink cut a loss above 5 % is only counted and printed; what fails the
              // test is a path that is not found or a missing piece.
              if (PieceInkIn(left, a, b) * 100 < inkA * 95 || PieceInkIn(right, b, a) * 100 < inkB * 95) ++leastInkShort;
              DeleteCSegData(left);
              DeleteCSegData(right);
              ++pairs;
            }
        }
  free(g);
  // Seven pairs on each of 3 * 3 * 2 * 2 = 36 pages, 252 in all, so a skipped page or a word not
  // made of two characters shows up here.
  EXPECT_EQ(pairs, 3 * 3 * 2 * 2 * 7);
  printf("touching pairs cut: %d, worst kept share %d%% (%s); least-ink cuts below 95%%: %d\n", pairs, worst,
         worstName.c_str(), leastInkShort);
}

}  // namespace
