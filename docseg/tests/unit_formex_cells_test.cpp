// Ruled-form cells on small grids made in the test: the cells of a grid, the row merge, the limit
// of 200 table lines, every allocation failure of one extraction, and eight extractions at once.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <thread>

#include "RecForm.h"
#include "formex_util.h"

using namespace formex;

namespace {

// A grid of 3-pixel rules centred on xs and ys, with a blob of "text" in every cell.
FormPage Grid(const std::vector<int>& xs, const std::vector<int>& ys, int width = 640,
              int height = 480) {
  FormPage p = BlankFormPage(width, height);
  for (int y : ys) p.fill(xs.front() - 1, y - 1, xs.back() + 1, y + 1);
  for (int x : xs) p.fill(x - 1, ys.front() - 1, x + 1, ys.back() + 1);
  for (size_t r = 0; r + 1 < ys.size(); ++r)
    for (size_t k = 0; k + 1 < xs.size(); ++k)
      p.fill(xs[k] + 30, ys[r] + 30, xs[k] + 60, ys[r] + 50);
  return p;
}

const std::vector<int> kXs = {40, 320, 600};
const std::vector<int> kYs = {40, 180, 320, 460};

TEST(FormexCells, GridGivesItsCellsAndLosesItsRules) {
  FormPage p = Grid(kXs, kYs);
  RuledResult r;
  RunRuled(p, &r);
  ASSERT_EQ(1, r.result);
  ASSERT_EQ(3, r.form.rowCount) << FormText(r.form);
  EXPECT_EQ(2, r.form.colCount);
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(2, r.form.cellCounts[row]);
    for (int k = 0; k < 2; ++k) {
      const SFormCell& c = r.form.cells[row][k];
      EXPECT_EQ((std::vector<int>{k, row, k + 1, row + 1}), std::vector<int>(&c.col0, &c.col0 + 4));
      EXPECT_NEAR(kXs[k] + 2, c.left, 2) << FormText(r.form);
      EXPECT_NEAR(kYs[row] + 2, c.top, 2) << FormText(r.form);
      EXPECT_NEAR(kXs[k + 1] - 2, c.right, 2) << FormText(r.form);
      EXPECT_NEAR(kYs[row + 1] - 2, c.bottom, 2) << FormText(r.form);
      EXPECT_EQ(1, c.cellStart);
    }
  }
  // Rules gone, blobs kept.
  for (int y : kYs) EXPECT_FALSE(p.ink(300, y));
  for (int x : kXs) EXPECT_FALSE(p.ink(x, 100));
  EXPECT_TRUE(p.ink(80, 80));
}

TEST(FormexCells, NarrowRectangleAndTooFewLines) {
  FormPage p = Grid(kXs, kYs);
  FormPage before = p;
  RuledResult narrow;
  RunRuled(p, &narrow, 30, 0, 49, 479);  // x1 - x0 = 19
  EXPECT_EQ(0, narrow.result);
  for (std::array<int, 4> outside :
       {std::array<int, 4>{-8, 0, 639, 479}, {0, 0, 640, 479}, {0, 0, 639, 480}}) {
    RuledResult r;
    RunRuled(p, &r, outside[0], outside[1], outside[2], outside[3]);
    EXPECT_EQ(0, r.result);
  }
  FormPage one = BlankFormPage(640, 480);
  one.fill(20, 200, 620, 202);
  RuledResult single;
  RunRuled(one, &single);
  EXPECT_EQ(0, single.result);
  EXPECT_EQ(before.bits, p.bits);
  EXPECT_TRUE(one.ink(300, 201));
}

// 201 horizontal rules: the ruled path gives up at 200 table lines, with nothing leaked.
TEST(FormexCells, TwoHundredAndOneRulesGiveNothing) {
  FormPage p = BlankFormPage(400, 201 * 17 + 20);
  for (int i = 0; i < 201; ++i) p.fill(40, 10 + 17 * i, 360, 10 + 17 * i);
  p.fill(40, 10, 41, 10 + 17 * 200);
  p.fill(360, 10, 361, 10 + 17 * 200);
  FormPage before = p;
  RuledResult r;
  RunRuled(p, &r);
  EXPECT_EQ(0, r.result);
  EXPECT_EQ(before.bits, p.bits);
}

SFormCell Cell(int col0, int col1, int ruledTop, int bottom) {
  SFormCell c = {};
  c.col0 = col0;
  c.col1 = col1;
  c.ruledTop = ruledTop;
  c.bottom = bottom;
  c.ruledBottom = 1;
  c.attrBottom = bottom / 100;
  return c;
}

TEST(FormexCells, AdjustFormMergesRowsThatContinueTheRowAbove) {
  std::vector<std::vector<SFormCell>> rows = {
      {Cell(0, 1, 1, 100), Cell(1, 2, 1, 100)},
      {Cell(0, 1, 0, 200), Cell(1, 2, 0, 200)},  // continues row 0
      {},                                        // dropped
      {Cell(0, 2, 1, 400)},
      {Cell(0, 1, 0, 500), Cell(1, 2, 0, 500)},  // other spans: stays
  };
  SForm f = {};
  f.rowCount = (int)rows.size();
  f.colCount = 2;
  f.cellCounts = (int32_t*)docseg_calloc(f.rowCount, sizeof(int32_t));
  f.cells = (SFormCell**)docseg_calloc(f.rowCount, sizeof(SFormCell*));
  for (int r = 0; r < f.rowCount; ++r) {
    f.cellCounts[r] = (int)rows[r].size();
    f.cells[r] = (SFormCell*)docseg_malloc(rows[r].size() * sizeof(SFormCell));
    for (size_t k = 0; k < rows[r].size(); ++k) f.cells[r][k] = rows[r][k], f.cells[r][k].row0 = r;
  }
  EXPECT_EQ(1, IsSameCell(&f, 0, tagRECT{1, 0, 2, 0}));
  EXPECT_EQ(0, IsSameCell(&f, 2, tagRECT{0, 0, 1, 0}));
  // Its arrays cannot be had: the form stays as it was.
  docseg_alloc_fail_at(1);
  AdjustForm(&f);
  docseg_alloc_fail_at(0);
  EXPECT_EQ(5, f.rowCount);
  AdjustForm(&f);
  ASSERT_EQ(3, f.rowCount);
  EXPECT_EQ(2, f.colCount);
  EXPECT_EQ((std::vector<int>{2, 1, 2}), std::vector<int>(f.cellCounts, f.cellCounts + 3));
  EXPECT_EQ(200, f.cells[0][1].bottom);
  EXPECT_EQ(2, f.cells[0][1].attrBottom);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < f.cellCounts[r]; ++k) {
      EXPECT_EQ(r, f.cells[r][k].row0);
      EXPECT_EQ(r + 1, f.cells[r][k].row1);
    }
  free_form_rows(&f);
}

// Every allocation of one extraction fails in turn: each run gives 0 with the image as it was, or
// the form of a run without failure; the leak checker sees anything left behind.
// A page of repeated bytes (found by the form fuzz target) whose "rules" are some 600 pixels
// thick: the rows below them end above the tops of the cells they continue. Merged, every cell
// still has its top above its bottom.
TEST(FormexCells, MergedRowsUnderThickRulesKeepTheirCellsUpright) {
  static const unsigned char kBytes[] = {
      0xff, 0xff, 0xff, 0x62, 0x73, 0x00, 0x3f, 0x00, 0x0c, 0xff, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde,
      0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde,
      0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde,
      0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0x00, 0x80, 0x00, 0xde, 0xde, 0xde,
      0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0xde, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x6f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0x0c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff,
      0xff, 0xff, 0x62, 0x15, 0x00, 0x3f, 0x00, 0x08, 0xff, 0x00, 0x40, 0x7c
  };
  const int w = 1024, h = 768;
  FormPage p = BlankFormPage(w, h);
  for (size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = kBytes[12 + i % (sizeof kBytes - 12)];
  FormexWork* ctx = (FormexWork*)calloc(1, sizeof(FormexWork));
  ctx->stride = ctx->rowSize = ((w + 31) / 32) * 4;
  ASSERT_EQ(1, initial(ctx));
  CImage img(p.bits.data(), w, h);
  SForm form = {};
  ASSERT_EQ(1, ListCut(ctx, 107, 55, 919, 661, &img, &form));
  ASSERT_GT(form.rowCount, 0);
  for (int row = 0; row < form.rowCount; ++row)
    for (int k = 0; k < form.cellCounts[row]; ++k) {
      const SFormCell& c = form.cells[row][k];
      EXPECT_LE(c.left, c.right) << row << " " << k;
      EXPECT_LE(c.top, c.bottom) << row << " " << k;
    }
  free_form_rows(&form);
  OverflowHandle(ctx);
  end_process(ctx);
  free(ctx);
}

TEST(FormexCells, EveryAllocationFailureGivesNothingOrTheWholeForm) {
  FormPage page = Grid(kXs, kYs);
  RuledResult reference;
  {
    FormPage p = page;
    docseg_alloc_fail_at(0);
    RunRuled(p, &reference);
    ASSERT_EQ(1, reference.result);
  }
  const auto want = FormValues(reference.form);
  docseg_alloc_fail_at(0);
  {
    FormPage p = page;
    RuledResult r;
    RunRuled(p, &r);
  }
  const long total = docseg_alloc_count();
  ASSERT_GT(total, 500);
  int failures = 0;
  for (long n = 1; n <= total; ++n) {
    FormPage p = page;
    RuledResult r;
    docseg_alloc_fail_at(n);
    RunRuled(p, &r);
    docseg_alloc_fail_at(0);
    if (r.result) {
      ASSERT_EQ(want, FormValues(r.form)) << "allocation " << n;
    } else {
      ++failures;
      ASSERT_EQ(page.bits, p.bits) << "allocation " << n;
    }
  }
  EXPECT_GT(failures, 500);
}

// Eight extractions of different grids at once give what each gives alone.
TEST(FormexCells, EightThreadsGiveTheSequentialResults) {
  std::vector<FormPage> pages;
  for (int i = 0; i < 8; ++i) {
    std::vector<int> xs = {40, 240 + 10 * i, 600};
    std::vector<int> ys = {40, 160 + 8 * i, 460};
    if (i % 2) ys.insert(ys.begin() + 2, 330);
    pages.push_back(Grid(xs, ys));
  }
  std::vector<std::vector<std::vector<int>>> alone(8), together(8);
  for (int i = 0; i < 8; ++i) {
    FormPage p = pages[i];
    RuledResult r;
    RunRuled(p, &r);
    ASSERT_EQ(1, r.result);
    alone[i] = FormValues(r.form);
  }
  std::vector<std::thread> workers;
  for (int i = 0; i < 8; ++i)
    workers.emplace_back([&, i] {
      FormPage p = pages[i];
      RuledResult r;
      RunRuled(p, &r);
      together[i] = FormValues(r.form);
    });
  for (auto& t : workers) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(alone[i], together[i]) << i;
  EXPECT_NE(alone[0], alone[1]);
}

}  // namespace
