// Page frame: dense and lit lines stopping the scans from each side, the back-off to the last blank
// line, light lines, column counts over the whole height, blank pages and maps without bits.
#include <gtest/gtest.h>

#include "Doc.h"
#include "page_util.h"

namespace {

struct Frame {
  int result, left, top, right, bottom;
  bool operator==(const Frame& o) const {
    return result == o.result && left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
std::ostream& operator<<(std::ostream& os, const Frame& f) {
  return os << f.result << " (" << f.left << "," << f.top << "," << f.right << "," << f.bottom << ")";
}

Frame FrameOf(const Page& p, int n) {
  TestDoc d(p);
  const int r = d->GetFrame(d->PageMap, n);
  return {r, d->PageMap.nLeft, d->PageMap.nTop, d->PageMap.nRight, d->PageMap.nBottom};
}

// A 300 x 100 page with a dense block in its middle (columns 100..200, rows 50..60).
Page Base() {
  Page p(300, 100);
  p.Fill(100, 50, 200, 60);
  return p;
}

// Lit rows: 3 pixels in 300 (more than a 150th, less than a quarter); light rows: 2 pixels.
void Lit(Page& p, int y) { p.Fill(10, y, 12, y); }
void Light(Page& p, int y) { p.Fill(10, y, 11, y); }

TEST(PageFrame, ScansStopAtContentAndBackOffToTheLastBlankLine) {
  EXPECT_EQ((Frame{0, 99, 49, 201, 61}), FrameOf(Base(), 5));
  // Dense first and last rows and columns keep the edges: there is no blank line to back off to.
  Page edges = Base();
  edges.Fill(0, 0, 299, 0);
  edges.Fill(0, 99, 299, 99);
  EXPECT_EQ((Frame{0, 0, 0, 299, 99}), FrameOf(edges, 5));
  // A blank page is no failure: the frame is the whole map.
  EXPECT_EQ((Frame{0, 0, 0, 299, 99}), FrameOf(Page(300, 100), 5));
}

TEST(PageFrame, LitBandsCountAsContentOnlyWhenNDeep) {
  struct Case {
    const char* what;
    int first, count;  // lit rows first .. first + count - 1
    int top;
  } cases[] = {
      {"four lit rows are cut away", 0, 4, 49},
      {"five lit rows from row 0 stop the scan at top 0", 0, 5, 0},
      {"five lit rows from row 2: the blank row above them", 2, 5, 1},
  };
  for (const Case& c : cases) {
    Page p = Base();
    for (int y = c.first; y < c.first + c.count; y++) Lit(p, y);
    Frame f = FrameOf(p, 5);
    EXPECT_EQ(c.top, f.top) << c.what;
  }
}

TEST(PageFrame, LightRowsBreakRunsAndAreNotBlank) {
  Page p = Base();
  for (int y : {10, 11, 13, 14}) Lit(p, y);
  Light(p, 12);  // breaks the run of lit rows 10..14
  Light(p, 48);  // ink below the lit level: walked through by the back-off
  Light(p, 49);
  EXPECT_EQ(47, FrameOf(p, 5).top);
  // With n = 1 a single lit row is content.
  Page q = Base();
  Lit(q, 30);
  EXPECT_EQ(29, FrameOf(q, 1).top);
}

TEST(PageFrame, ColumnCountsTakeEveryRowOfTheMap) {
  Page p = Base();
  p.Fill(20, 0, 20, 3);   // a short column above the frame's top: 4 of 100 pixels, lit
  p.Fill(280, 96, 280, 99);  // and one below its bottom
  Frame f = FrameOf(p, 1);
  EXPECT_EQ(49, f.top);
  EXPECT_EQ(61, f.bottom);
  EXPECT_EQ(19, f.left);
  EXPECT_EQ(281, f.right);
}

TEST(PageFrame, NoBitsNoFrame) {
  TestDoc d(Page(16, 4));
  d->PageMap.nBitsSize = 0;
  d->PageMap.nLeft = 3;
  EXPECT_EQ((int)DOCSEG_TOO_LARGE, d->GetFrame(d->PageMap, 5));
  EXPECT_EQ(3, d->PageMap.nLeft);
  EXPECT_EQ(15, d->PageMap.nRight);
  // Bits that do not cover the rows are not read.
  d->PageMap.nBitsSize = 2;
  EXPECT_EQ((int)DOCSEG_TOO_LARGE, d->GetFrame(d->PageMap, 5));
}

TEST(PageFrame, WideMapsAreScannedWhole) {
  // Wider than 10,000 columns: every column takes part in the scans.
  Page p(16000, 8);
  p.Fill(12000, 2, 15000, 5);
  Frame f = FrameOf(p, 1);
  EXPECT_EQ((Frame{0, 11999, 1, 15001, 6}), f);
}

}  // namespace
