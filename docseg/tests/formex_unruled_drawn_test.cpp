// The unruled form path on tables drawn with ImageMagick's text at 300 dpi: tables without rules,
// booktabs-like tables (top, middle and bottom rules) and tables with one or two partial rules.
// Rows and column boundaries are known from the drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formex_util.h"

namespace {

struct Table {
  int width, height;
  std::vector<int> colX;  // left x of each column's text
  std::vector<int> colW;  // widest text of each column, pixels (measured after drawing)
  int rows;
  int rowPitch, top;
  std::string ops;
};

const char* kWords[] = {"alpha", "Beta", "gamma", "42",    "7.5", "delta", "Omega", "x9",
                        "kappa", "mu",   "12345", "sigma", "tau", "phi",   "psi",   "3.14"};

// Text of row r, column c: one or two words, drawn at (colX[c], top + r * pitch).
Table MakeTable(int cols, int rows, int seed, const std::string& extra) {
  Table t;
  t.rows = rows;
  t.rowPitch = 70;
  t.top = 120;
  t.width = 2480;
  t.height = t.top + rows * t.rowPitch + 120;
  int x = 150;
  std::string ops = "-font DejaVu-Sans -pointsize 40";
  for (int c = 0; c < cols; ++c) {
    t.colX.push_back(x);
    x += 2100 / cols;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const char* a = kWords[(seed + r * 5 + c * 3) % 16];
      const char* b = kWords[(seed + r * 7 + c * 11 + 3) % 16];
      // Two words only where the column pitch leaves room for them.
      std::string text = (cols <= 5 && (r + c + seed) % 3 == 0) ? std::string(a) + " " + b : a;
      ops += " -draw \"text " + std::to_string(t.colX[c]) + "," +
             std::to_string(t.top + r * t.rowPitch + 40) + " '" + text + "'\"";
    }
  t.ops = ops + extra;
  return t;
}

// The blank gap between column c and c + 1 as seen on the page: from the last ink of column c to
// the first ink of column c + 1 over the table's rows.
void ColumnGap(const FormPage& p, const Table& t, int c, int* gl, int* gr) {
  int y0 = t.top, y1 = t.top + t.rows * t.rowPitch;
  int right = t.colX[c], left = t.colX[c + 1];
  for (int y = y0; y < y1; ++y) {
    for (int x = t.colX[c]; x < t.colX[c + 1]; ++x)
      if (p.ink(x, y) && x > right) right = x;
    for (int x = t.colX[c + 1]; x < t.colX[c + 1] + 20; ++x)
      if (p.ink(x, y) && x < left) left = x;
  }
  *gl = right;
  *gr = left;
}

TEST(FormexUnruledDrawn, TablesWithoutRules) {
  std::vector<Table> tables;
  std::vector<FormDrawingOps> ops;
  for (int i = 0; i < 12; ++i) {
    int cols = 3 + i % 6, rows = 5 + (i * 7) % 26;
    tables.push_back(MakeTable(cols, rows, i, ""));
    ops.push_back({tables.back().width, tables.back().height, tables.back().ops});
  }
  std::vector<FormPage> pages = DrawFormPages(ops);
  int exact = 0;
  for (size_t i = 0; i < tables.size(); ++i) {
    FormPage& p = pages[i];
    ASSERT_GT(p.width, 0);
    const Table& t = tables[i];
    FormPage drawn = p;
    SForm* f = nullptr;
    ASSERT_EQ(1, GetFormStructure(p.bits.data(), p.width, p.height, 0, &f)) << i;
    ASSERT_NE(nullptr, f);
    bool ok = f->rowCount == t.rows && f->colCount == (int)t.colX.size();
    for (int r = 0; ok && r < f->rowCount; ++r) {
      ok = f->cellCounts[r] == (int)t.colX.size();
      for (int k = 0; ok && k + 1 < f->cellCounts[r]; ++k) {
        int gl, gr;
        ColumnGap(drawn, t, k, &gl, &gr);
        int x = f->cells[r][k].right;
        ok = x > gl && x < gr;
        EXPECT_TRUE(ok) << "table " << i << " row " << r << " boundary " << k << " at " << x
                        << " outside " << gl << ".." << gr;
      }
    }
    if (ok)
      ++exact;
    else
      ADD_FAILURE() << "table " << i << " cols " << t.colX.size() << " rows " << t.rows << "\n"
                    << FormText(*f);
    EXPECT_EQ(drawn.bits, p.bits);  // no ruling to erase
    FreeFormStructure(&f);
    EXPECT_EQ(nullptr, f);
  }
  EXPECT_GE(exact * 10, (int)tables.size() * 9);
}

std::string Rule(int x0, int y0, int x1, int y1) {
  return " -draw \"rectangle " + std::to_string(x0) + "," + std::to_string(y0) + " " +
         std::to_string(x1) + "," + std::to_string(y1) + "\"";
}

// Booktabs: a heavy top rule, a light rule under the header row and a heavy bottom rule, across
// the table. The row lines take the rules' heights and the cells under them are ruled there.
TEST(FormexUnruledDrawn, BooktabsRulesSnappedToRowLines) {
  std::vector<Table> tables;
  std::vector<FormDrawingOps> ops;
  for (int i = 0; i < 4; ++i) {
    Table t = MakeTable(3 + i, 6 + 3 * i, 20 + i, "");
    int y0 = t.top - 12, ym = t.top + t.rowPitch - 10, y1 = t.top + t.rows * t.rowPitch - 8;
    t.ops +=
        Rule(120, y0 - 3, 2350, y0) + Rule(120, ym - 1, 2350, ym) + Rule(120, y1 - 3, 2350, y1);
    tables.push_back(t);
    ops.push_back({t.width, t.height, t.ops});
  }
  std::vector<FormPage> pages = DrawFormPages(ops);
  for (size_t i = 0; i < tables.size(); ++i) {
    const Table& t = tables[i];
    FormPage& p = pages[i];
    SForm* f = nullptr;
    ASSERT_EQ(1, GetFormStructure(p.bits.data(), p.width, p.height, 0, &f)) << i;
    EXPECT_EQ(t.rows, f->rowCount) << FormText(*f);
    EXPECT_EQ((int)t.colX.size(), f->colCount) << FormText(*f);
    int y0 = t.top - 12, ym = t.top + t.rowPitch - 10, y1 = t.top + t.rows * t.rowPitch - 8;
    if (f->rowCount == t.rows) {
      EXPECT_NEAR(y0 - 1, f->cells[0][0].top, 3) << FormText(*f);
      EXPECT_NEAR(ym, f->cells[1][0].top, 3) << FormText(*f);
      EXPECT_NEAR(y1 - 1, f->cells[t.rows - 1][0].bottom, 3) << FormText(*f);
      for (int k = 0; k < f->cellCounts[1]; ++k) EXPECT_EQ(1, f->cells[1][k].ruledTop) << k;
      EXPECT_EQ(0, f->cells[2][0].ruledTop);
    }
    EXPECT_FALSE(p.ink(1200, ym));  // the rules are erased
    FreeFormStructure(&f);
  }
}

// One vertical partial rule between two columns and one horizontal rule under the header: the
// boundary lies on the vertical rule and is ruled there.
TEST(FormexUnruledDrawn, PartialRules) {
  Table t = MakeTable(4, 12, 3, "");
  FormPage text = DrawFormPage(t.width, t.height, t.ops);
  int gl, gr;
  ColumnGap(text, t, 1, &gl, &gr);
  int xr = (gl + gr) / 2 - 1, yh = t.top + t.rowPitch - 10;
  t.ops +=
      Rule(xr, t.top - 10, xr + 2, t.top + t.rows * t.rowPitch - 10) + Rule(120, yh - 1, 2350, yh);
  FormPage p = DrawFormPage(t.width, t.height, t.ops);
  SForm* f = nullptr;
  ASSERT_EQ(1, GetFormStructure(p.bits.data(), p.width, p.height, 0, &f));
  ASSERT_EQ(t.rows, f->rowCount) << FormText(*f);
  ASSERT_EQ(4, f->colCount) << FormText(*f);
  for (int r = 0; r < f->rowCount; ++r) {
    ASSERT_EQ(4, f->cellCounts[r]);
    EXPECT_NEAR(xr + 1, f->cells[r][1].right, 3) << r;
    EXPECT_EQ(1, f->cells[r][1].ruledRight) << r;
    EXPECT_EQ(0, f->cells[r][0].ruledRight) << r;
  }
  EXPECT_EQ(1, f->cells[1][0].ruledTop);
  FreeFormStructure(&f);
}

// A fully ruled grid is still answered by the ruled path: the same form as the ruled path alone.
TEST(FormexUnruledDrawn, RuledGridKeepsTheRuledPath) {
  std::string ops;
  for (int y = 200; y <= 1000; y += 200) ops += Rule(200, y, 2200, y + 2);
  for (int x = 200; x <= 2200; x += 500) ops += Rule(x, 200, x + 2, 1002);
  FormPage a = DrawFormPage(2480, 1200, ops);
  FormPage b = a;
  RuledResult ruled;
  RunRuled(a, &ruled);
  ASSERT_EQ(1, ruled.result);
  SForm* f = nullptr;
  ASSERT_EQ(1, GetFormStructure(b.bits.data(), b.width, b.height, 0, &f));
  EXPECT_EQ(FormValues(ruled.form), FormValues(*f));
  EXPECT_EQ(a.bits, b.bits);
  FreeFormStructure(&f);
}

// The LaTeX tabular tables without rules of the corpus, cut out of their pages with a margin:
// exact rows and columns, every boundary in the blank gap between its columns.
TEST(FormexUnruledDrawn, CorpusTablesWithoutRules) {
  struct Case {
    const char* page;
    int rows, cols;
  } cases[] = {{"twocol-en-300dpi", 4, 3}, {"twocol-zhtw-300dpi", 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(std::string(DOCSEG_TEST_PAGES) + "/" + c.page + ".pbm.gz", &cp));
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(ReadCorpusTableBox(DOCSEG_TEST_PAGES, c.page, &l, &t, &r, &b));
    ASSERT_GT(r, l);
    const int m = 40;
    FormPage cut = BlankFormPage(r - l + 1 + 2 * m, b - t + 1 + 2 * m);
    int bpr = (cp.width + 7) / 8;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x)
        if (cp.bits[(size_t)y * bpr + x / 8] & (0x80 >> (x % 8))) cut.set(x - l + m, y - t + m);
    FormPage drawn = cut;
    SForm* form = nullptr;
    ASSERT_EQ(1, GetFormStructure(cut.bits.data(), cut.width, cut.height, 0, &form));
    EXPECT_EQ(c.rows, form->rowCount) << FormText(*form);
    EXPECT_EQ(c.cols, form->colCount) << FormText(*form);
    for (int row = 0; row < form->rowCount; ++row)
      for (int k = 0; k + 1 < form->cellCounts[row]; ++k) {
        int x = form->cells[row][k].right;
        bool blank = true;
        for (int y = form->cells[row][k].top; y <= form->cells[row][k].bottom; ++y)
          if (drawn.ink(x, y)) blank = false;
        EXPECT_TRUE(blank) << "row " << row << " boundary " << k << " at " << x;
      }
    FreeFormStructure(&form);
  }
}

}  // namespace
