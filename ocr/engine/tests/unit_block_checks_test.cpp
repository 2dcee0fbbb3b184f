// The caller's block list as the drivers read it: each rectangle and layout once, every repeat
// pointing at the earliest block of its kind.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "block_checks.h"

namespace {

TEST(BlockChecks, RepeatedBlocksPointAtTheEarliestOfTheirKind) {
  const TOCRRECT a = {10, 10, 100, 50}, b = {10, 10, 100, 51}, c = {-5, 0, 2000000000, 7};
  const struct {
    const char* what;
    std::vector<TOCRBlockInfo> blocks;
    std::vector<int> firstOf;
    int distinct;
  } cases[] = {
      {"one block", {{a, 0, 0}}, {0}, 1},
      {"all different", {{a, 0, 0}, {b, 0, 1}, {c, 0, 2}}, {0, 1, 2}, 3},
      {"the same rectangle three times", {{a, 0, 0}, {a, 0, 1}, {a, 0, 2}}, {0, 0, 0}, 1},
      {"another layout is another block", {{a, 0, 0}, {a, 1, 1}, {a, 0, 2}, {a, 1, 3}}, {0, 1, 0, 1}, 2},
      {"the reading index does not count", {{b, 0, 7}, {a, 0, 3}, {b, 0, 1}}, {0, 1, 0}, 2},
  };
  for (const auto& t : cases) {
    std::vector<int> firstOf(t.blocks.size(), -9);
    EXPECT_EQ(t.distinct, FindRepeatedBlocks(t.blocks.data(), (int)t.blocks.size(), firstOf.data())) << t.what;
    EXPECT_EQ(t.firstOf, firstOf) << t.what;
  }
}

TEST(BlockChecks, RepeatedBlocksOfALongListAgreeWithAnOrderedMap) {
  std::mt19937 random(91);
  std::vector<TOCRBlockInfo> blocks;
  for (int i = 0; i < 200000; ++i) {
    // Few distinct values, so that most blocks repeat an earlier one.
    const int x = (int)(random() % 40), y = (int)(random() % 40);
    blocks.push_back(TOCRBlockInfo{{x, y, x + 6 + (int)(random() % 3), y + 6}, (int)(random() % 2), i});
  }
  std::vector<int> firstOf(blocks.size(), -1);
  const int distinct = FindRepeatedBlocks(blocks.data(), (int)blocks.size(), firstOf.data());
  std::map<std::tuple<int, int, int, int, int>, int> first;
  for (int i = 0; i < (int)blocks.size(); ++i) {
    const TOCRBlockInfo& k = blocks[i];
    const auto key = std::make_tuple(k.iRect.left, k.iRect.top, k.iRect.right, k.iRect.bottom, k.nLayoutType);
    const auto found = first.emplace(key, i).first;
    ASSERT_EQ(found->second, firstOf[i]) << "block " << i;
  }
  EXPECT_EQ((int)first.size(), distinct);
}

// Rectangles that all fall on one slot of the table, as a caller who knows the hash could choose
// them: each is still told apart, and the repeats still point at their first.
TEST(BlockChecks, RepeatedBlocksOfCollidingRectanglesAreFoundToo) {
  const int distinct = 600;
  const uint64_t mask = 4095;  // the table for 1200 blocks has 4096 slots
  std::vector<TOCRBlockInfo> blocks;
  for (int x = 0; (int)blocks.size() < distinct; ++x) {
    const TOCRBlockInfo b = {{x, 0, x + 10, 10}, 0, 0};
    if ((HashBlock(b) & mask) == 0) blocks.push_back(b);
  }
  for (int i = 0; i < distinct; ++i) blocks.push_back(blocks[distinct - 1 - i]);
  std::vector<int> firstOf(blocks.size(), -1);
  EXPECT_EQ(distinct, FindRepeatedBlocks(blocks.data(), (int)blocks.size(), firstOf.data()));
  for (int i = 0; i < distinct; ++i) {
    EXPECT_EQ(i, firstOf[i]);
    EXPECT_EQ(distinct - 1 - i, firstOf[distinct + i]);
  }
}

}  // namespace
