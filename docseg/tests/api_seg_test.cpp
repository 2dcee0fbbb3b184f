// The segmentation exports through the shared library, as an outside caller links them.
#include <gtest/gtest.h>

#include <vector>

#include "docseg.h"

namespace {

TEST(SegExports, AShortPageAndAPageOfOneFrame) {
  std::vector<unsigned char> page(2000 / 8 * 300, 0);
  int io = -1;
  CArea* list = seg(page.data(), 2000, 150, 300, 0, io);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(nullptr, list->next);
  EXPECT_EQ(2, list->type);
  EXPECT_EQ(1999, list->right);
  EXPECT_EQ(149, list->bottom);
  DelLink(list);
  // A block of ink framed in mode 4.
  for (int y = 100; y < 200; y++)
    for (int x = 20; x < 60; x++) page[(size_t)y * 250 + x] = 0xff;
  list = segRect(page.data(), 2000, 300, 300, 4, tagRECT{0, 0, 1999, 299}, io);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(0, list->type);
  EXPECT_EQ(4, io);
  DelLink(list);
  EXPECT_EQ(nullptr, segPath(page.data(), 2000, 300, 0, 4, nullptr, io));
  DelLink(nullptr);
}

}  // namespace
