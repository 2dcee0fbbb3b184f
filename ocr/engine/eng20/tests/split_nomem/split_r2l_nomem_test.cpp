// The right-to-left split when an allocation fails (failing_allocations.h): every failure leaves the output empty or whole, and the cut
// lines freed.
#include <gtest/gtest.h>

#include "failing_allocations.h"
#include "letter_split.h"
#include "split_harness.h"

using failing_allocations::g_calls;
using failing_allocations::g_failAt;

namespace {

// Three letters over columns 1..6, 9..14 and 17..22 with cut lines between them, the middle one
// touching, read by the script.
std::vector<std::string> ThreeLetters() {
  std::vector<std::string> rows(24, std::string(24, '.'));
  for (int y = 4; y <= 21; ++y)
    for (int x = 0; x < 24; ++x)
      if ((x >= 1 && x <= 6) || (x >= 9 && x <= 14) || (x >= 17 && x <= 22)) rows[y][x] = '#';
  for (int x = 6; x <= 9; ++x) rows[12][x] = '#';
  return rows;
}

// Returns the split's result; the pieces are checked and freed.
int RunOnce(long failAt, long* calls) {
  SplitEngine e;
  e.script = {{16, 23, -1, 'c', 20, 20}, {8, 15, -1, 'b', 20, 20}, {0, 7, -1, 'a', 20, 20},
              {0, 15, -1, 'm', 60, 60}, {0, 23, -1, 'x', 90, 90}};
  CutSeg s(ThreeLetters(), {7, 15}, {0, 0x40});
  ENG20Array out;
  ArrayInit(&out, 50, 50);
  g_calls = 0;
  g_failAt = failAt;
  const int result = SplitSegR2L(s.seg(), out, e.g);
  g_failAt = -1;
  *calls = g_calls;
  EXPECT_EQ(s.seg()->splitLines, nullptr) << "failing call " << failAt;
  if (result == 0) {
    EXPECT_EQ(out.nSize, 0) << "failing call " << failAt;
  }
  for (int i = 0; i < out.nSize; ++i) DeleteCSegData((CSegData*)out.pData[i]);
  ArrayTerm(&out);
  return result;
}

TEST(SplitR2LNoMemory, EveryFailingAllocationLeavesNoPieces) {
  long total = 0;
  ASSERT_EQ(RunOnce(-1, &total), 1);
  ASSERT_GT(total, 0);
  int zeros = 0;
  for (long k = 0; k < total; ++k) {
    long calls = 0;
    if (RunOnce(k, &calls) == 0) ++zeros;
  }
  EXPECT_GT(zeros, 0);
}

}  // namespace
