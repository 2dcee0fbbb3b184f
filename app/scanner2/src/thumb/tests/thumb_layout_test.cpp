// Thumbnail list layout: content sizes and scrollbars, the content rectangle, hit testing, insertion points.
#include <gtest/gtest.h>

#include "thumb_test_util.h"

namespace {

using thumb_test::Folder;
using thumb_test::WritePages;
using Type = ZtImgThumb::ThumbType;

// A cell is 120 wide and 140 high (picture plus 20 of text) with gaps of 10, so n columns need 10
// + 130n and n rows 10 + 150n. In the tall grid case three columns give four rows, 610 high in
// 300; the vertical bar then takes 10 of the width, only two columns fit, and 12 items need six
// rows, 910. In the 165 high strip the horizontal bar leaves 155 for 160, which brings in the
// vertical bar too.
TEST(ThumbLayout, ContentSizeAndScrollbars) {
  struct Case {
    const char* what;
    int w, h;
    Type type;
    int n;
    int showWidth, showHeight;
    bool hScroll, vScroll;
  } const cases[] = {
      {"empty", 400, 300, ZtImgThumb::Grid, 0, 0, 0, false, false},
      {"grid of 3 in 400", 400, 600, ZtImgThumb::Grid, 3, 400, 160, false, false},
      {"tall grid loses a column", 400, 300, ZtImgThumb::Grid, 12, 270, 910, false, true},
      {"grid narrower than a cell", 100, 600, ZtImgThumb::Grid, 2, 140, 310, true, false},
      {"horizontal strip", 300, 600, ZtImgThumb::HorizontalStrip, 3, 400, 160, true, false},
      {"horizontal strip, bar takes height", 300, 165, ZtImgThumb::HorizontalStrip, 3, 400, 160, true, true},
      {"vertical strip", 300, 300, ZtImgThumb::VerticalStrip, 3, 140, 460, false, true},
      {"vertical strip fits", 300, 500, ZtImgThumb::VerticalStrip, 3, 140, 460, false, false},
  };
  for (const Case& c : cases) {
    // The starting values differ from what the empty case expects, so a return that leaves the
    // outputs unset fails there.
    int w = -1, h = -1;
    bool hs = true, vs = true;
    ZtImgThumb::calcShowSize(c.w, c.h, 10, 10, 120, 20, c.type, c.n, w, h, hs, vs);
    EXPECT_EQ(w, c.showWidth) << c.what;
    EXPECT_EQ(h, c.showHeight) << c.what;
    EXPECT_EQ(hs, c.hScroll) << c.what;
    EXPECT_EQ(vs, c.vScroll) << c.what;
  }
}

// A strip is centred across its direction in the space the bar leaves: (301 - 10 - 140) / 2 =
// 75.5, so halves must survive. Along the scroll direction the end of the content is pulled to the
// end of the view, bottom 300 to 600 and top -1210 to -910. The last case would land at top 490
// that way and stops at 0 instead; a grid is not centred, so its left stays 0 with 270 in 300.
TEST(ThumbLayout, ContentRectangleCentresAndClamps) {
  struct Case {
    const char* what;
    int w, h;
    Type type;
    bool hs, vs;
    ZtImgThumb::ThumbRect in, out;
  } const cases[] = {
      {"vertical strip centred", 301, 300, ZtImgThumb::VerticalStrip, false, true, {0, 0, 140, 460},
       {75.5, 0, 215.5, 460}},
      {"horizontal strip centred", 300, 301, ZtImgThumb::HorizontalStrip, true, false, {0, 0, 400, 160},
       {0, 65.5, 400, 225.5}},
      {"scrolled past the end pulled back", 300, 600, ZtImgThumb::VerticalStrip, false, true,
       {80, -1210, 220, 300}, {75, -910, 215, 600}},
      {"never past the origin", 300, 2000, ZtImgThumb::Grid, false, false, {0, -500, 270, 1010},
       {0, 0, 270, 1510}},
  };
  for (const Case& c : cases) {
    ZtImgThumb::ThumbRect r = c.in;
    ZtImgThumb::recalcShowRect(c.w, c.h, 10, c.type, c.hs, c.vs, true, r);
    EXPECT_DOUBLE_EQ(r.left, c.out.left) << c.what;
    EXPECT_DOUBLE_EQ(r.top, c.out.top) << c.what;
    EXPECT_DOUBLE_EQ(r.right, c.out.right) << c.what;
    EXPECT_DOUBLE_EQ(r.bottom, c.out.bottom) << c.what;
  }
  // With the last flag false the left edge comes back as it was passed.
  ZtImgThumb::ThumbRect r{5, 5, 10, 10};
  ZtImgThumb::recalcShowRect(100, 100, 10, ZtImgThumb::Grid, false, false, false, r);
  EXPECT_DOUBLE_EQ(r.left, 5);
}

// A shown list of n small pages in a widget of the given size and layout.
class ThumbLayoutList : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros need it. Size and type are set before the pages go in,
  // so each test starts from the layout it names.
  void make(int n, int w, int h, Type type) {
    m_thumb.resize(w, h);
    ASSERT_EQ(m_thumb.setType(type), 0u);
    m_thumb.show();
    ASSERT_EQ(m_thumb.addItems(WritePages(Folder("layout"), n), false), 0u);
    // Hit testing answers -1 while the mouse counts as outside, as the end of HitTest shows, so
    // the flag is forced here.
    ZtImgThumbProbe::setMouseIn(m_thumb, true);
    // Adding scrolled the last page into view; start from the first.
    ASSERT_EQ(m_thumb.setCurrItem(0), 0u);
  }
  ZtImgThumb m_thumb;
};

// 400 wide holds three columns, so 7 items fill rows of 3, 3 and 1; rows and columns count from 0.
// Item 4 is row 1, column 1: x = 10 + 130, y = 10 + 150.
TEST_F(ThumbLayoutList, GridColumnsRowsAndPositions) {
  make(7, 400, 600, ZtImgThumb::Grid);
  EXPECT_EQ(m_thumb.getTotalCols(), 3);
  EXPECT_EQ(m_thumb.getTotalRows(), 3);
  EXPECT_EQ(m_thumb.getRowCount(2), 1);
  EXPECT_EQ(m_thumb.getItemPos(4), QPoint(140, 160));
  EXPECT_EQ(m_thumb.getItemRow(5), 1);
  EXPECT_EQ(m_thumb.getItemCol(5), 2);
}

TEST_F(ThumbLayoutList, HitTest) {
  make(12, 400, 300, ZtImgThumb::Grid);  // two columns and a vertical bar
  ASSERT_TRUE(ZtImgThumbProbe::vScroll(m_thumb));
  // Starts as a bar part to prove that a hit on an item resets it. Cell 0 covers x 10..129 and
  // cell 1 starts at 140, which leaves 135 in the gap.
  ZtImgThumb::MouseStatus status = ZtScrollBars::HScroll;
  EXPECT_EQ(m_thumb.getItemIndex(QPoint(15, 15), status), 0);
  EXPECT_EQ(status, ZtScrollBars::None);
  EXPECT_EQ(m_thumb.getItemIndex(QPoint(145, 15), status), 1);
  EXPECT_EQ(m_thumb.getItemIndex(QPoint(135, 15), status), -1);  // the gap between cells
  EXPECT_EQ(status, ZtScrollBars::None);
  EXPECT_EQ(m_thumb.getItemIndex(QPoint(395, 2), status), -1);  // the top arrow
  EXPECT_EQ(status, ZtScrollBars::VScrollTop);
  // The same point gave item 0 above; only the mouse flag has changed.
  ZtImgThumbProbe::setMouseIn(m_thumb, false);
  EXPECT_EQ(m_thumb.getItemIndex(QPoint(15, 15), status), -1);
}

TEST_F(ThumbLayoutList, BarPartOverAnItemWins) {
  make(3, 300, 600, ZtImgThumb::HorizontalStrip);  // horizontal bar over the lower part of the cells
  ASSERT_TRUE(ZtImgThumbProbe::hScroll(m_thumb));
  // A short widget: the bar at y 590..599 lies below the cells, so shrink the widget instead.
  m_thumb.resize(300, 150);
  // At height 150 the bar takes y 140..149. With the strip's top at 0, cell 0 reaches from y 10 to
  // 149, so the point at 145 lies on both.
  ZtImgThumb::MouseStatus status = ZtScrollBars::None;
  EXPECT_EQ(m_thumb.getItemIndex(QPoint(50, 145), status), -1);
  EXPECT_NE(status, ZtScrollBars::None);
}

TEST_F(ThumbLayoutList, InsertPositions) {
  make(3, 600, 300, ZtImgThumb::HorizontalStrip);
  bool valid = true;
  QPoint p1, p2;
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(20, 50), valid, p1, p2), -1);  // no drag over the list
  EXPECT_FALSE(valid);
  ZtImgThumbProbe::setDragOver(m_thumb, true);
  // The strip is centred vertically, (300 - 160) / 2 = 70 down, so the query points are offset by
  // the real top.
  const int top = static_cast<int>(ZtImgThumbProbe::rect(m_thumb).top);
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(20, top + 50), valid, p1, p2), 0);  // left half of cell 0
  EXPECT_TRUE(valid);
  // The marker is given relative to the content rectangle, hence y 10 and not top + 10. It runs
  // the cell's full height in the middle of the gap: x 5 before cell 0, x 395 after cell 2, which
  // ends at 389.
  EXPECT_EQ(p1, QPoint(5, 10));
  EXPECT_EQ(p2, QPoint(5, 150));
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(100, top + 50), valid, p1, p2), 1);  // right half
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(500, top + 50), valid, p1, p2), 3);
  EXPECT_EQ(p1, QPoint(395, 10));
  ZtImgThumbProbe::setDragOver(m_thumb, false);
}

TEST_F(ThumbLayoutList, GridInsertBelowLastRowGivesCount) {
  make(4, 400, 600, ZtImgThumb::Grid);
  ZtImgThumbProbe::setDragOver(m_thumb, true);
  bool valid = false;
  QPoint p1, p2;
  // Three columns put item 3 alone in row 1 and end the content at y 310, so y 500 is below
  // everything. The next point is right of item 3 in its own row, and x 150 is the left half of
  // cell 1.
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(20, 500), valid, p1, p2), 4);
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(300, 200), valid, p1, p2), 4);  // after the row's last item
  EXPECT_EQ(m_thumb.getInsertPos(QPoint(150, 20), valid, p1, p2), 1);
  ZtImgThumbProbe::setDragOver(m_thumb, false);
}

TEST(ThumbLayout, EmptyListInsertPosIsZero) {
  ZtImgThumb thumb;
  thumb.resize(300, 300);
  ZtImgThumbProbe::setDragOver(thumb, true);
  bool valid = true;
  QPoint p1, p2;
  // An empty list still answers index 0 during a drag, unlike the -1 without one, but valid is
  // cleared.
  EXPECT_EQ(thumb.getInsertPos(QPoint(50, 50), valid, p1, p2), 0);
  EXPECT_FALSE(valid);
  ZtImgThumb::MouseStatus status = ZtScrollBars::HScroll;
  EXPECT_EQ(thumb.getItemIndex(QPoint(50, 50), status), -1);
  EXPECT_EQ(status, ZtScrollBars::None);
  ZtImgThumbProbe::setDragOver(thumb, false);
}

TEST_F(ThumbLayoutList, LocateItemScrollsOnlyWhereTheCellFits) {
  make(10, 300, 120, ZtImgThumb::HorizontalStrip);  // cells (140 high) taller than the view
  const ZtImgThumb::ThumbRect before = ZtImgThumbProbe::rect(m_thumb);
  // Cell 9 starts at x 1180, far outside the 300 wide view. Vertically no offset could show the
  // whole cell, so top has to stay.
  ASSERT_EQ(m_thumb.setCurrItem(9), 0u);
  const ZtImgThumb::ThumbRect after = ZtImgThumbProbe::rect(m_thumb);
  EXPECT_LT(after.left, before.left);  // scrolled horizontally
  EXPECT_DOUBLE_EQ(after.top, before.top);
}

TEST_F(ThumbLayoutList, SetTypeKeepsOrResetsScroll) {
  make(10, 300, 300, ZtImgThumb::VerticalStrip);
  ASSERT_EQ(m_thumb.setCurrItem(9), 0u);
  const double top = ZtImgThumbProbe::rect(m_thumb).top;
  ASSERT_LT(top, 0);
  // Setting the type already in use must not lose the scroll position; a real change starts again
  // from the top.
  EXPECT_EQ(m_thumb.setType(ZtImgThumb::VerticalStrip), 0u);
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(m_thumb).top, top);
  EXPECT_EQ(m_thumb.setType(ZtImgThumb::Grid), 0u);
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(m_thumb).top, 0);
  // While a press is in progress a type change is refused with 1.
  ZtImgThumbProbe::setPressState(m_thumb, 1);
  EXPECT_EQ(m_thumb.setType(ZtImgThumb::VerticalStrip), 1u);
  ZtImgThumbProbe::setPressState(m_thumb, 0);
}

TEST_F(ThumbLayoutList, TallerWidgetPullsScrolledContentBack) {
  make(10, 300, 300, ZtImgThumb::VerticalStrip);
  ASSERT_EQ(m_thumb.setCurrItem(9), 0u);
  ZtImgThumb::ThumbRect r = ZtImgThumbProbe::rect(m_thumb);
  // Content is 1510 high, so top goes from -1210 to -910 when the view grows by 300.
  EXPECT_DOUBLE_EQ(r.bottom, 300);  // the last cell and its gap end at the view's bottom
  m_thumb.resize(300, 600);
  QCoreApplication::processEvents();
  r = ZtImgThumbProbe::rect(m_thumb);
  EXPECT_DOUBLE_EQ(r.bottom, 600);
  EXPECT_LE(r.top, 0);
}

}  // namespace
