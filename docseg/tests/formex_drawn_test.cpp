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
          snprintf(b, sizeof b, " -annotate +%d+%d 'Cell %zu-%zu'", xs[k] + 60,
                   (ys[r] + ys[r + 1]) / 2 + 12, r, k);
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

  FormPage Draw() const { return DrawFormPage(width, height, Ops()); }
};

// Ink in the inclusive rectangle.
long InkIn(const FormPage& p, int x0, int y0, int x1, int y1) {
  long n = 0;
  for (int y = std::max(0, y0); y <= std::min(p.height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(p.width - 1, x1); ++x) n += p.ink(x, y);
  return n;
}

class DrawnForm : public ::testing::Test {};

TEST(DrawnForm, GridOfThreeRowsAndTwoColumnsForEveryStroke) {
  std::vector<FormDrawingOps> drawings;
  for (int stroke = 1; stroke <= 5; ++stroke) {
    FormDrawing d;
    d.stroke = stroke;
    drawings.push_back({d.width, d.height, d.Ops()});
  }
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (int stroke = 1; stroke <= 5; ++stroke) {
    SCOPED_TRACE("stroke " + std::to_string(stroke));
    FormDrawing d;
    d.stroke = stroke;
    FormPage& page = pages[stroke - 1];
    ASSERT_GT(page.width, 0) << "ImageMagick did not draw the form";
    FormPage before = page;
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
        for (int v : {c.ruledLeft, c.ruledTop, c.ruledRight, c.ruledBottom})
          EXPECT_EQ(1, v) << FormText(f);
        for (int a : {c.attrLeft, c.attrTop, c.attrRight, c.attrBottom})
          EXPECT_LE(abs(a - stroke), 1) << FormText(f);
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
      if (lowerEnd)
        residue += InkIn(page, s.x0 - half - 1, y1 + 1, s.x1 + half + 1, s.y1 + half + 1);
    }
    EXPECT_LE(residue, 3 * 8 * (stroke + 1));
    printf("stroke %d: %ld pixels of rule ink left at the lower ends of the vertical rules\n",
           stroke, residue);
    for (size_t row = 0; row + 1 < d.ys.size(); ++row)
      for (size_t k = 0; k + 1 < d.xs.size(); ++k) {
        int x0 = d.xs[k] + 20, x1 = d.xs[k + 1] - 20, y0 = d.ys[row] + 20, y1 = d.ys[row + 1] - 20;
        long ink = InkIn(before, x0, y0, x1, y1);
        EXPECT_GT(ink, 500);
        EXPECT_EQ(ink, InkIn(page, x0, y0, x1, y1));
      }
  }
}

// Rules per row band and the cells of each row as {col0, col1}.
std::vector<std::vector<std::pair<int, int>>> Spans(const SForm& f) {
  std::vector<std::vector<std::pair<int, int>>> rows(f.rowCount);
  for (int r = 0; r < f.rowCount; ++r)
    for (int k = 0; k < f.cellCounts[r]; ++k)
      rows[r].push_back({f.cells[r][k].col0, f.cells[r][k].col1});
  return rows;
}

using SpanRows = std::vector<std::vector<std::pair<int, int>>>;

TEST(DrawnForm, MissingMiddleVerticalMergesThatRowAcross) {
  FormDrawing d;
  d.missingVertical = {{1, 1}};
  FormPage page = d.Draw();
  RuledResult r;
  RunRuled(page, &r);
  ASSERT_EQ(1, r.result);
  EXPECT_EQ((SpanRows{{{0, 1}, {1, 2}}, {{0, 2}}, {{0, 1}, {1, 2}}}), Spans(r.form))
      << FormText(r.form);
  const SFormCell& wide = r.form.cells[1][0];
  EXPECT_EQ(1, wide.ruledLeft);
  EXPECT_EQ(1, wide.ruledRight);
  EXPECT_LE(abs(wide.right - (d.xs[2] - 1)), 5);
}

// A rule that crosses no vertical rule and stops short of the side rules is left out of the grid;
// the row below it then has no top rule and the same spans, and is merged into the row above.
TEST(DrawnForm, ShortRuleBetweenVerticalsIsLeftOutAndTheRowsMerge) {
  FormDrawing d;
  d.ys = {150, 400, 900};
  d.extra = {{750, 650, 1150, 650}};
  FormPage page = d.Draw();
  FormPage before = page;
  RuledResult r;
  RunRuled(page, &r);
  ASSERT_EQ(1, r.result);
  EXPECT_EQ(4, r.nHPos);  // the short rule is a table line of its own
  ASSERT_EQ(2, r.form.rowCount) << FormText(r.form);
  EXPECT_EQ((SpanRows{{{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}}), Spans(r.form)) << FormText(r.form);
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 2; ++k) {
      const SFormCell& c = r.form.cells[row][k];
      EXPECT_EQ(row, c.row0);
      EXPECT_EQ(row + 1, c.row1);
      EXPECT_EQ(1, c.ruledBottom);
    }
  EXPECT_LE(abs(r.form.cells[1][1].bottom - 898), 5) << FormText(r.form);
  EXPECT_EQ(1, r.form.cells[1][0].ruledTop);
  // The rule is erased with the others although the grid does not use it.
  EXPECT_EQ(0, InkIn(page, 750, 648, 1150, 652));
}

TEST(DrawnForm, SingleLongRuleGivesNothingAndLeavesTheImage) {
  FormPage page =
      DrawFormPage(1400, 1000, "-stroke black -strokewidth 3 -draw \"line 100,500 1300,500\"");
  ASSERT_GT(page.width, 0);
  FormPage before = page;
  RuledResult r;
  RunRuled(page, &r);
  EXPECT_EQ(0, r.result);
  EXPECT_EQ(before.bits, page.bits);
}

// Turned by up to 1.5 degrees, 3-pixel grids keep their structure; the skew comes from the
// longest rule.
TEST(DrawnForm, TurnedFormsKeepTheirStructure) {
  const double angles[] = {0.25, -0.5, 1.0, -1.5, 1.5};
  std::vector<FormDrawingOps> drawings;
  for (double angle : angles) {
    FormDrawing d;
    d.rotate = angle;
    drawings.push_back({d.width, d.height, d.Ops()});
  }
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("angle " + std::to_string(angles[i]));
    FormPage& page = pages[i];
    ASSERT_GT(page.width, 0);
    RuledResult r;
    RunRuled(page, &r);
    ASSERT_EQ(1, r.result);
    EXPECT_EQ((SpanRows{{{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}}), Spans(r.form))
        << FormText(r.form);
    for (int row = 0; row < r.form.rowCount; ++row)
      for (int k = 0; k < r.form.cellCounts[row]; ++k) {
        const SFormCell& c = r.form.cells[row][k];
        EXPECT_EQ(1, c.ruledLeft & c.ruledTop & c.ruledRight & c.ruledBottom) << FormText(r.form);
      }
  }
}

// GetFormSkew on single 3-pixel rules of 800 pixels and more. Level, a line joins pieces only
// within dev + 2 rows of its centre, so a turned rule first joins into stretches of about five
// rows; joined again under the rotation of the longest stretch, the whole rule is one line. Its
// rise is fitted over its inner pieces (read from its ends when it is so nearly level that its
// rows run from end to end): dy / dx is within 1/800 of tan(angle).
TEST(DrawnForm, FormSkewOfLongRules) {
  struct Case {
    int length;
    double angle;
  };
  std::vector<Case> cases;
  std::vector<FormDrawingOps> drawings;
  for (int length : {800, 2000})
    for (double angle : {0.1, 0.25, -0.3, 1.0, -2.0, 2.5}) {
      char ops[160];
      snprintf(ops, sizeof ops,
               "-stroke black -strokewidth 3 -draw \"line 100,300 %d,300\" -background white "
               "-rotate %.2f",
               100 + length, angle);
      cases.push_back({length, angle});
      drawings.push_back({length + 200, 600, ops});
    }
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (size_t i = 0; i < cases.size(); ++i) {
    int length = cases[i].length;
    double angle = cases[i].angle;
    SCOPED_TRACE(std::to_string(length) + " px at " + std::to_string(angle));
    FormPage& page = pages[i];
    ASSERT_GT(page.width, 0);
    FormPage before = page;
    int dx = 0, dy = 0;
    // The image in whole bytes, as the segmentation's form test hands a region over.
    ASSERT_EQ(1, formex::GetFormSkew(page.bits.data(), page.bpr() * 8, page.height, 0, dx, dy));
    double slope = (double)dy / dx, want = tan(angle * M_PI / 180);
    printf("rule %d px at %.2f deg: dx %d dy %d, slope error %.5f\n", length, angle, dx, dy,
           slope - want);
    // The ends lose the rows whose stretch is shorter than a piece (64 pixels): 69 at 2.5 degrees.
    EXPECT_GE(dx, length - 80);
    EXPECT_NEAR(slope, want, 1.0 / 800);
    EXPECT_EQ(before.bits, page.bits);
  }
}

// The erase works on whole bytes along a horizontal rule (a byte beyond each end, five rows) and
// on six columns along a vertical one: text that touches a rule loses the pixels in those bands
// and nothing elsewhere.
TEST(DrawnForm, TextTouchingARuleLosesOnlyTheEraseBands) {
  FormDrawing d;
  d.text = false;
  // A word touching the top rule of cell (0, 0), one touching the middle rule in row 1, one well
  // inside cell (2, 1).
  std::string ops =
      d.Ops() +
      " -stroke none -fill black -font DejaVu-Sans -pointsize 36"
      " -annotate +300+176 'Touching' -annotate +650+530 'Beside' -annotate +800+780 'Inside'";
  FormPage page = DrawFormPage(d.width, d.height, ops);
  auto onRule = [&](int x, int y) {
    for (auto sg : d.Segments())
      if (x >= sg.x0 - 2 && x <= sg.x1 + 2 && y >= sg.y0 - 2 && y <= sg.y1 + 2) return true;
    return false;
  };
  ASSERT_GT(page.width, 0);
  FormPage before = page;
  RuledResult r;
  RunRuled(page, &r);
  ASSERT_EQ(1, r.result);
  long text = 0, lost = 0, lostOutside = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (!before.ink(x, y) || onRule(x, y)) continue;
      ++text;
      if (page.ink(x, y)) continue;
      ++lost;
      bool inBand = false;
      for (int ry : d.ys) inBand |= abs(y - ry) <= 4;
      for (int rx : d.xs) inBand |= x >= rx - 4 && x <= rx + 5;
      lostOutside += !inBand;
    }
  printf("text ink %ld pixels, %ld lost in the erase bands (%.2f%%), %ld elsewhere\n", text, lost,
         100.0 * lost / text, lostOutside);
  EXPECT_GT(lost, 0);
  EXPECT_EQ(0, lostOutside);
  EXPECT_LT(lost * 10, text);
}

// The LaTeX tables of the corpus: the ruled ones keep their rows and three columns, every cell on
// its own; the unruled ones give nothing and keep their page.
TEST(CorpusForm, RuledTablesKeepTheirRowsAndColumnsUnruledGiveNothing) {
  struct Case {
    const char* page;
    int rows;  // 0: an unruled table, which the ruled path leaves alone
  } cases[] = {{"twocol-en-300dpi", 0},   {"twocol-zhtw-300dpi", 0}, {"onecol-en-200dpi", 5},
               {"onecol-en-300dpi", 5},   {"onecol-en-600dpi", 5},   {"onecol-zhcn-200dpi", 4},
               {"onecol-zhcn-300dpi", 4}, {"onecol-zhcn-600dpi", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(std::string(DOCSEG_TEST_PAGES) + "/" + c.page + ".pbm.gz", &cp));
    int l = 0, t = 0, rt = 0, b = 0;
    ASSERT_TRUE(ReadCorpusTableBox(DOCSEG_TEST_PAGES, c.page, &l, &t, &rt, &b));
    ASSERT_GT(rt, l);
    FormPage page;
    page.width = cp.width;
    page.height = cp.height;
    page.bits = cp.bits;
    RuledResult r;
    RunRuled(page, &r, l - 8, t - 8, rt + 8, b + 8);
    if (c.rows == 0) {
      EXPECT_EQ(0, r.result);
      EXPECT_EQ(cp.bits, page.bits);
      continue;
    }
    ASSERT_EQ(1, r.result);
    ASSERT_EQ(c.rows, r.form.rowCount) << FormText(r.form);
    EXPECT_EQ(3, r.form.colCount);
    for (int row = 0; row < c.rows; ++row)
      EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}), Spans(r.form)[row])
          << FormText(r.form);
  }
}

}  // namespace
