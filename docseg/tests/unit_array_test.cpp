// _Array: growth by steps, insertion at and beyond the end, removal giving memory back, and failed
// growth leaving the array as it was.
#include <gtest/gtest.h>

#include "alloc.h"
#include "array.h"

namespace {

int* P(long v) { return reinterpret_cast<int*>(v); }

TEST(Array, InsertAtGrowsBySteps) {
  struct Case {
    int filled;   // elements added before the insertion
    int index;    // where the insertion goes
    int slots;    // nMaxSize afterwards
    int size;     // nSize afterwards
  } cases[] = {
      {0, 10, 32, 11},   // beyond the end of an empty array: a whole step, slots 0..9 null
      {5, 5, 32, 6},     // at nSize with free slots: still one step more
      {0, 40, 41, 41},   // further than one step: up to the index
      {5, 2, 17, 6},     // inside: one slot more
  };
  for (const Case& c : cases) {
    _Array a(16, 16);
    for (int i = 0; i < c.filled; i++) ASSERT_EQ(i, a.Add(P(i + 1)));
    ASSERT_EQ(1, a.InsertAt(c.index, P(99)));
    EXPECT_EQ(c.slots, a.nMaxSize) << c.filled << " " << c.index;
    EXPECT_EQ(c.size, a.nSize) << c.filled << " " << c.index;
    EXPECT_EQ(P(99), a.pData[c.index]);
    for (int i = c.filled; i < c.index; i++) EXPECT_EQ(nullptr, a.pData[i]);
    for (int i = 0; i < c.filled && i < c.index; i++) EXPECT_EQ(P(i + 1), a.pData[i]);
    for (int i = c.index; i < c.filled; i++) EXPECT_EQ(P(i + 1), a.pData[i + 1]);
  }
}

TEST(Array, AddGrowsWhenFullAndRemovalGivesMemoryBack) {
  _Array a(16, 16);
  for (int i = 0; i < 48; i++) ASSERT_EQ(i, a.Add(P(i + 1)));
  EXPECT_EQ(48, a.nMaxSize);
  a.RemoveAt(0);
  EXPECT_EQ(47, a.GetSize());
  EXPECT_EQ(P(2), a.pData[0]);
  EXPECT_EQ(48, a.nMaxSize);
  a.RemoveAll();
  EXPECT_EQ(0, a.nSize);
  EXPECT_EQ(16, a.nMaxSize);
}

TEST(Array, FailedGrowthLeavesTheArray) {
  _Array a(16, 16);
  for (int i = 0; i < 16; i++) a.Add(P(i + 1));
  docseg_alloc_fail_at(1);
  EXPECT_EQ(-1, a.Add(P(77)));
  docseg_alloc_fail_at(1);
  EXPECT_EQ(0, a.InsertAt(3, P(77)));
  docseg_alloc_fail_at(1);
  EXPECT_EQ(0, a.InsertAt(20, P(77)));
  docseg_alloc_fail_at(1);
  EXPECT_EQ(0, a.Increase(4));
  docseg_alloc_fail_at(0);
  EXPECT_EQ(16, a.nSize);
  EXPECT_EQ(16, a.nMaxSize);
  for (int i = 0; i < 16; i++) EXPECT_EQ(P(i + 1), a.pData[i]);
}

TEST(ArrayDeathTest, ContractChecksStopTheProcess) {
  _Array a(16, 16);
  a.Add(P(1));
  EXPECT_DEATH(a.Increase(-1), "docseg/array.*BOOL _Array::Increase\\(int\\).*IncreaseNum>=0");
  EXPECT_DEATH(a.InsertAt(-1, P(1)), "nIndex>=0");
  EXPECT_DEATH(a.RemoveAt(1), "void _Array::RemoveAt\\(int\\).*nIndex>=0 && nIndex<nSize");
  EXPECT_DEATH(a.SetAt(-1, P(1)), "void _Array::SetAt\\(int, void\\*\\)");
}

}  // namespace
