// Reading order: columns of horizontal lines, a spanning heading, regions side by side, vertical
// columns right to left, and random sets of up to 5,000 regions against the plain precedence-table
// ordering written here.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Region.h"
#include "alloc.h"

namespace {

struct Regions {
  CRegionArray a;
  explicit Regions(const std::vector<CRect>& boxes) {
    for (const CRect& r : boxes) a.Add(NewRegion(r, CRegion::HTEXT));
  }
  // Positions on entry of the regions in their present order.
  std::vector<int> Order(const std::vector<CRegion*>& entry) const {
    std::vector<int> out;
    for (int i = 0; i < a.GetSize(); i++)
      for (size_t k = 0; k < entry.size(); k++)
        if (entry[k] == a.At(i)) out.push_back((int)k);
    return out;
  }
  std::vector<CRegion*> Entry() const {
    std::vector<CRegion*> v;
    for (int i = 0; i < a.GetSize(); i++) v.push_back(a.At(i));
    return v;
  }
};

std::vector<int> Ordered(const std::vector<CRect>& boxes, int mode) {
  Regions r(boxes);
  const std::vector<CRegion*> entry = r.Entry();
  EXPECT_EQ(0, r.a.RectOrder(mode));
  return r.Order(entry);
}

TEST(ReadingOrder, HorizontalText) {
  struct Case {
    const char* what;
    std::vector<CRect> boxes;
    std::vector<int> order;
  } cases[] = {
      {"two columns, the right one starting higher: the left column first",
       {CRect(600, 50, 1000, 80), CRect(0, 100, 400, 130), CRect(600, 90, 1000, 120), CRect(0, 140, 400, 170),
        CRect(600, 130, 1000, 160), CRect(0, 180, 400, 210)},
       {1, 3, 5, 0, 2, 4}},
      {"a heading spanning both columns comes first",
       {CRect(0, 100, 400, 130), CRect(600, 100, 1000, 130), CRect(0, 10, 1000, 40), CRect(0, 140, 400, 170)},
       {2, 0, 3, 1}},
      {"side by side: left before right whatever the tops", {CRect(500, 0, 900, 30), CRect(0, 40, 400, 70)}, {1, 0}},
      {"equal tops in one column: the later one first", {CRect(0, 0, 100, 30), CRect(50, 0, 150, 30)}, {1, 0}},
      {"one region", {CRect(5, 5, 10, 10)}, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.order, Ordered(c.boxes, 1)) << c.what;
}

TEST(ReadingOrder, VerticalTextAndOtherModes) {
  // Two vertical lines of equal height side by side: right before left; a short one above another
  // in the same column first.
  EXPECT_EQ((std::vector<int>{1, 0}), Ordered({CRect(0, 0, 30, 500), CRect(50, 0, 80, 500)}, 2));
  EXPECT_EQ((std::vector<int>{1, 0}), Ordered({CRect(0, 200, 30, 500), CRect(0, 0, 30, 150)}, 2));
  EXPECT_EQ((std::vector<int>{2, 1, 0, 3}),
            Ordered({CRect(0, 0, 30, 300), CRect(50, 0, 80, 300), CRect(100, 0, 130, 300), CRect(0, 400, 130, 430)},
                    2));
  // Any other mode leaves the order as it was.
  EXPECT_EQ((std::vector<int>{0, 1}), Ordered({CRect(500, 0, 900, 30), CRect(0, 40, 400, 70)}, 3));
  Regions empty({});
  EXPECT_EQ(0, empty.a.RectOrder(1));
}

// The plain ordering: an n x (n + 1) precedence table, with the counts in its last column.
std::vector<int> TableOrder(const std::vector<CRect>& b, int mode) {
  const int n = (int)b.size();
  std::vector<int> t((size_t)n * (n + 1), 0);
  auto at = [&](int i, int j) -> int& { return t[(size_t)i * (n + 1) + j]; };
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      const CRect &A = b[i], &B = b[j];
      if (mode == 1 && A.left <= B.right && B.left <= A.right) {
        if (A.top < B.top) at(i, j) = 1;
        else at(j, i) = 1;
      } else if (mode == 2 && A.top <= B.bottom && B.top <= A.bottom) {
        if (B.left < A.left) at(i, j) = 1;
        else at(j, i) = 1;
      }
    }
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) at(j, n) += at(i, j);
  std::vector<int> out;
  for (int p = 0; p < n; p++) {
    int best = -1;
    for (int i = 0; i < n; i++) {
      if (at(i, n) != 0) continue;
      const int key = mode == 1 ? b[i].left : b[i].top, bestKey = best < 0 ? 0 : mode == 1 ? b[best].left : b[best].top;
      if (best < 0 || key < bestKey) best = i;
    }
    out.push_back(best);
    at(best, n) = -1;
    for (int j = 0; j < n; j++)
      if (at(best, j)) at(j, n)--;
  }
  return out;
}

TEST(ReadingOrder, RandomSetsMatchThePrecedenceTable) {
  std::mt19937 rng(52);
  for (int n : {2, 3, 10, 100, 1000, 5000}) {
    for (int mode : {1, 2}) {
      // Coarse coordinates, so that tops, lefts and edges often tie.
      std::uniform_int_distribution<int> pos(0, n < 100 ? 20 : 400), len(0, 40);
      std::vector<CRect> boxes;
      for (int i = 0; i < n; i++) {
        const int l = pos(rng) * 5, t = pos(rng) * 5;
        boxes.push_back(CRect(l, t, l + len(rng) * 5, t + len(rng) * 5));
      }
      EXPECT_EQ(TableOrder(boxes, mode), Ordered(boxes, mode)) << n << " regions, mode " << mode;
    }
  }
}

TEST(ReadingOrder, WithoutWorkingMemoryTheOrderStays) {
  std::vector<CRect> boxes = {CRect(500, 0, 900, 30), CRect(0, 40, 400, 70), CRect(0, 0, 10, 10)};
  for (long k = 1; k <= 3; k++) {
    Regions r(boxes);
    const std::vector<CRegion*> entry = r.Entry();
    docseg_alloc_fail_at(k);
    EXPECT_EQ((int)DOCSEG_FAILED, r.a.RectOrder(1));
    docseg_alloc_fail_at(0);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), r.Order(entry));
  }
}

}  // namespace
