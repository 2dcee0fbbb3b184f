// Rectangles: inclusive intersection and union, centre, containment and the point test.
#include <gtest/gtest.h>

#include "rect.h"

namespace {

// Taking tagRECT lets the same check serve plain rectangles and CRect results.
bool Same(const tagRECT& a, const tagRECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Rect, IntersectionOfInclusiveRectangles) {
  struct Case {
    tagRECT a, b;
    BOOL meets;
    tagRECT common;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 1, {10, 0, 10, 10}},  // touching along an edge: one column
      {{0, 0, 10, 10}, {0, 10, 10, 20}, 1, {0, 10, 10, 10}},  // one row
      {{0, 0, 10, 10}, {11, 0, 20, 10}, 0, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {3, 4, 5, 6}, 1, {3, 4, 5, 6}},
      {{5, 5, 5, 5}, {5, 5, 5, 5}, 1, {5, 5, 5, 5}},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.meets, IntersectRect(c.a, c.b));
    // No expected intersection holds -7, so an output that was never written shows up.
    tagRECT out = {-7, -7, -7, -7};
    EXPECT_EQ(c.meets, IntersectRect(out, c.a, c.b));
    tagRECT untouched = {-7, -7, -7, -7};
    // On a miss the output must keep its old contents, so the zeros listed as common in the third
    // case are never compared.
    EXPECT_TRUE(Same(c.meets ? c.common : untouched, out));
    CRect m(-7, -7, -7, -7);
    EXPECT_EQ(c.meets, m.IntersectRect(&c.a, &c.b));
    EXPECT_TRUE(Same(c.meets ? c.common : untouched, m));
  }
}

TEST(Rect, UnionReachesTheOriginOfAnEmptyRectangle) {
  // The all-zero rectangle counts as the point (0, 0), which pulls the left from 5 and the top
  // from 6 down to 0.
  tagRECT a = {0, 0, 0, 0}, b = {5, 6, 9, 9};
  UnionRect(&a, &b);
  EXPECT_TRUE(Same(tagRECT{0, 0, 9, 9}, a));
  CRect u;
  tagRECT c = {-2, 3, 1, 4};
  u.UnionRect(&b, &c);
  EXPECT_TRUE(Same(tagRECT{-2, 3, 9, 9}, u));
}

TEST(Rect, SizesCentreAndPoints) {
  CRect one(4, 4, 4, 4);
  // Width is right - left, so a rectangle covering one pixel measures 0.
  EXPECT_EQ(0, one.Width());
  EXPECT_EQ(0, one.Height());
  struct Centre {
    CRect r;
    // Halves round toward zero: (-3 + 0) / 2 gives -1, where a right shift would give -2.
    int64_t x, y;
  } centres[] = {{CRect(-3, -3, 0, 0), -1, -1}, {CRect(0, 0, 3, 3), 1, 1}, {CRect(2, 4, 4, 9), 3, 6}};
  for (const Centre& c : centres) {
    tagPOINT p = c.r.CenterPoint();
    EXPECT_EQ(c.x, p.x);
    EXPECT_EQ(c.y, p.y);
  }
  CRect r(0, 0, 10, 5);
  EXPECT_EQ(1, r.PtInRect({10, 5}));
  EXPECT_EQ(1, r.PtInRect({0, 0}));
  EXPECT_EQ(0, r.PtInRect({11, 5}));
  EXPECT_EQ(0, r.PtInRect({10, 6}));
  // Shared edges still count as contained; one column beyond the right does not.
  tagRECT inner = {0, 1, 10, 5}, outside = {0, 1, 11, 5};
  EXPECT_EQ(1, r.ContainRect(&inner));
  EXPECT_EQ(0, r.ContainRect(&outside));
  EXPECT_EQ(0, r != CRect(0, 0, 10, 5));
  EXPECT_EQ(1, r != CRect(0, 0, 10, 6));
  // This changes r in place, so it follows the checks that need 0, 0, 10, 5.
  r.InflateRect(2, 1);
  EXPECT_TRUE(Same(tagRECT{-2, -1, 12, 6}, r));
}

}  // namespace
