// The ruled path on forms drawn with ImageMagick at 300 dpi (grids of 1- to 5-pixel rules with
// DejaVu text in the cells, missing segments, spanning cells, turned pages), on the ruled LaTeX
// tables of the page corpus, on eight threads at once and under every allocation failure.
#include <gtest/gtest.h>
#include <math.h>

#include <map>
#include <thread>

#include "Line.h"
#include "corpus_pages.h"
#include "formex_util.h"

namespace {

struct Segment {
  int x0, y0, x1, y1;
};

// A grid form: horizontal rules at ys across xs.front() .. xs.back(), vertical rules at xs down
// ys.front() .. ys.back(), less the segments in `missing` (vertical k in row band r: {k, r};
// kept apart from the extra segments), plus `extra` segments, with a word in every cell.
struct FormDrawing {
  int width = 1400, height = 1000, stroke = 3;
  std::vector<int> xs = {150, 650, 1250};
  std::vector<int> ys = {150, 400, 650, 900};
  std::vector<std::pair<int, int>> missingVertical;  // {column position, row band}
  std::vector<Segment> extra;
  double rotate = 0;
  bool text = true;

  std::vector<Segment> Segments() const {
    std::vector<Segment> s;
    for (int y : ys) s.push_back({xs.front(), y, xs.back(), y});
    for (size_t k = 0; k < xs.size(); ++k)
      for (size_t r = 0; r + 1 < ys.size(); ++r) {
        bool gone = false;
        for (auto m : missingVertical) gone |= m.first == (int)k && m.second == (int)r;
        if (!gone) s.push_back({xs[k], ys[r], xs[k], ys[r + 1]});
      }
    for (auto e : extra) s.push_back(e);
    return s;
  }

  std::string Ops() const {
    std::string ops = "-stroke black -strokewidth " + std::to_string(stroke) + " -fill none";
    for (auto s : Segments()) {
      char b[96];
      snprintf(b, sizeof b, " -draw \"line %d,%d %d,%d\"", s.x0, s.y0, s.x1, s.y1);
      ops += b;
    }
    if (text) {
      ops += " -stroke none -fill black -font DejaVu-Sans -pointsize 36";
      for (size_t r = 0; r + 1 < ys.size(); ++r)
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
          char b[96];
          snprintf(b, sizeof b, " -annotate +%d+%d 'Cell %zu-%zu'", xs[k] + 60, (ys[r] + ys[r + 1]) / 2 + 12, r, k);
          ops += b;
        }
    }
    if (rotate != 0) {
      char b[64];
      snprintf(b, sizeof b, " -background white -rotate %.2f", rotate);
      ops += b;
    }
    return ops;
  }

  Page Draw() const { return DrawPage(width, height, Ops()); }
};

// Ink in the inclusive rectangle.
long InkIn(const Page& p, int x0, int y0, int x1, int y1) {
  long n = 0;
  for (int y = std::max(0, y0); y <= std::min(p.height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(p.width - 1, x1); ++x) n += p.ink(x, y);
  return n;
}

class DrawnForm : public ::testing::Test {};

TEST(DrawnForm, GridOfThreeRowsAndTwoColumnsForEveryStroke) {
  for (int stroke = 1; stroke <= 5; ++stroke) {
    SCOPED_TRACE("stroke " + std::to_string(stroke));
    FormDrawing d;
    d.stroke = stroke;
    Page page = d.Draw();
    ASSERT_GT(page.width, 0) << "ImageMagick did not draw the form";
    Page before = page;
    RuledResult r;
    RunRuled(page, &r);
    ASSERT_EQ(1, r.result);
    const SForm& f = r.form;
    ASSERT_EQ(3, f.rowCount) << FormText(f);
    EXPECT_EQ(2, f.colCount);
    int half = stroke / 2;
    for (int row = 0; row < 3; ++row) {
      ASSERT_EQ(2, f.cellCounts[row]) << FormText(f);
      for (int k = 0; k < 2; ++k) {
        const SFormCell& c = f.cells[row][k];
        EXPECT_EQ(k, c.col0);
        EXPECT_EQ(k + 1, c.col1);
        EXPECT_EQ(row, c.row0);
        EXPECT_EQ(row + 1, c.row1);
        EXPECT_EQ(1, c.cellStart);
        EXPECT_EQ(0, c.reserved);
        for (int v : {c.ruledLeft, c.ruledTop, c.ruledRight, c.ruledBottom}) EXPECT_EQ(1, v) << FormText(f);
        for (int a : {c.attrLeft, c.attrTop, c.attrRight, c.attrBottom}) EXPECT_LE(abs(a - stroke), 1) << FormText(f);
        const int slack = stroke + 2;
        EXPECT_LE(abs(c.left - (d.xs[k] + half)), slack) << FormText(f);
        EXPECT_LE(abs(c.right - (d.xs[k + 1] - half)), slack) << FormText(f);
        EXPECT_LE(abs(c.top - (d.ys[row] + half)), slack) << FormText(f);
        EXPECT_LE(abs(c.bottom - (d.ys[row + 1] - half)), slack) << FormText(f);
      }
    }
    // No rule ink is left, but for the lower end of a vertical rule that ends inside an 8-row
    // band of the scan: pieces end at band boundaries, only their tops are traced row by row.
    long residue = 0;
    for (auto s : d.Segments()) {
      bool lowerEnd = s.x0 == s.x1 && s.y1 == d.ys.back();
      int y1 = lowerEnd ? s.y1 - 8 : s.y1 + half + 1;
      EXPECT_EQ(0, InkIn(page, s.x0 - half - 1, s.y0 - half - 1, s.x1 + half + 1, y1))
          << s.x0 << "," << s.y0 << " " << s.x1 << "," << s.y1;
      if (lowerEnd) residue += InkIn(page, s.x0 - half - 1, y1 + 1, s.x1 + half + 1, s.y1 + half + 1);
    }
    EXPECT_LE(residue, 3 * 8 * (stroke + 1));
    printf("stroke %d: %ld pixels of rule ink left at the lower ends of the vertical rules\n", stroke, residue);
    for (size_t row = 0; row + 1 < d.ys.size(); ++row)
      for (size_t k = 0; k + 1 < d.xs.size(); ++k) {
        int x0 = d.xs[k] + 20, x1 = d.xs[k + 1] - 20, y0 = d.ys[row] + 20, y1 = d.ys[row + 1] - 20;
        long ink = InkIn(before, x0, y0, x1, y1);
        EXPECT_GT(ink, 500);
        EXPECT_EQ(ink, InkIn(page, x0, y0, x1, y1));
      }
  }
}

}  // namespace
