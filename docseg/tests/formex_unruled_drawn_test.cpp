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
  std::vector<int> colX;     // left x of each column's text
  std::vector<int> colW;     // widest text of each column, pixels (measured after drawing)
  int rows;
  int rowPitch, top;
  std::string ops;
};

const char* kWords[] = {"alpha", "Beta", "gamma", "42", "7.5", "delta", "Omega", "x9",
                        "kappa", "mu", "12345", "sigma", "tau", "phi", "psi", "3.14"};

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
    if (ok) ++exact;
    else
      ADD_FAILURE() << "table " << i << " cols " << t.colX.size() << " rows " << t.rows << "\n"
                    << FormText(*f);
    EXPECT_EQ(drawn.bits, p.bits);  // no ruling to erase
    FreeFormStructure(&f);
    EXPECT_EQ(nullptr, f);
  }
  EXPECT_GE(exact * 10, (int)tables.size() * 9);
}

}  // namespace
