// The recogniser's sorting, distances and tables: tie order of the partition, the partial sort of
// the gathered list, the two distance forms, the computed tables and the shared compression.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "mp30.h"
#include "mp30_transform.h"
#include "synthetic_mp30_model.h"

namespace {

using namespace mvmp30;

struct SortCase {
  std::vector<int32_t> keys;
  std::vector<int32_t> values;
  std::vector<int32_t> sortedKeys;
  std::vector<int32_t> sortedValues;
};

TEST(Mp30Sort, EqualKeysComeOutInThePartitionsOrder) {
  const SortCase cases[] = {
      {{5, 3, 5, 3}, {0, 1, 2, 3}, {3, 3, 5, 5}, {1, 3, 2, 0}},
      {{7, 7, 7}, {0, 1, 2}, {7, 7, 7}, {1, 2, 0}},
      {{4}, {9}, {4}, {9}},
      {{2, 1}, {0, 1}, {1, 2}, {1, 0}},
      {{1, 2, 3}, {0, 1, 2}, {1, 2, 3}, {0, 1, 2}},
  };
  for (const SortCase& c : cases) {
    std::vector<int32_t> keys = c.keys, values = c.values;
    keys.push_back(kEndMarker);  // the end marker every caller stores first
    values.push_back(-1);
    QuickSort(keys.data(), values.data(), 0, (int)c.keys.size() - 1);
    keys.pop_back();
    values.pop_back();
    EXPECT_EQ(keys, c.sortedKeys);
    EXPECT_EQ(values, c.sortedValues);
  }
}

TEST(Mp30Sort, QuickSortOrdersRandomKeysAndKeepsValuesInStep) {
  mp30test::Rng rng(7);
  for (int round = 0; round < 50; ++round) {
    const int n = 1 + rng.Below(300);
    std::vector<int32_t> keys(n + 1), values(n + 1);
    for (int i = 0; i < n; ++i) {
      keys[i] = rng.Below(round % 2 ? 20 : 4161601);  // many ties in every other round
      values[i] = i;  // a value names its entry
    }
    const std::vector<int32_t> original = keys;
    keys[n] = kEndMarker;
    QuickSort(keys.data(), values.data(), 0, n - 1);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.begin() + n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(original[values[i]], keys[i]);
    EXPECT_EQ(keys[n], kEndMarker);
  }
}

TEST(Mp30Sort, PrefixSortLeavesTheFirstEntriesAsTheWholeSortDoes) {
  mp30test::Rng rng(11);
  for (int round = 0; round < 400; ++round) {
    const int n = 1 + rng.Below(200);
    const int k = rng.Below(kMaxSortPrefix + 3);
    // Key ranges from all ties to hardly any, so that both the selection and the fallback run.
    const int range = (int[]){3, 40, 1000, 4161601}[round % 4];
    std::vector<int32_t> keys(n + 1), values(n + 1);
    for (int i = 0; i < n; ++i) {
      keys[i] = rng.Below(range);
      values[i] = i;
    }
    keys[n] = kEndMarker;
    std::vector<int32_t> wholeKeys = keys, wholeValues = values;
    QuickSort(wholeKeys.data(), wholeValues.data(), 0, n - 1);
    QuickSortPrefix(keys.data(), values.data(), n, k);
    const int checked = std::min(k, n);
    for (int i = 0; i < checked; ++i) {
      ASSERT_EQ(keys[i], wholeKeys[i]) << "round " << round << " entry " << i;
      ASSERT_EQ(values[i], wholeValues[i]) << "round " << round << " entry " << i;
    }
    EXPECT_EQ(keys[n], kEndMarker);
  }
}

TEST(Mp30Sort, NothingHappensWhenLowIsNotBelowHigh) {
  int32_t keys[] = {3, 1, kEndMarker};
  int32_t values[] = {0, 1, 2};
  QuickSort(keys, values, 1, 1);
  QuickSort(keys, values, 1, 0);
  EXPECT_EQ(keys[0], 3);
  EXPECT_EQ(values[0], 0);
}

TEST(Mp30Sort, GetMinValueGivesTheFirstSmallest) {
  const int32_t v[] = {5, 2, 9, 2, 7};
  EXPECT_EQ(Get_Min_Value(v, 5), 1);
  EXPECT_EQ(Get_Min_Value(v, 1), 0);
  EXPECT_EQ(Get_Min_Value(v, 0), 0);
  EXPECT_EQ(Get_Min_Value(v + 2, 3), 1);
}

// The partial sort brings the k smallest into order (equal keys in the order the partition gives
// the entries it copied); slots past k keep what was gathered there.
TEST(Mp30Sort, PartialSortOrdersTheNearestAndLeavesTheRest) {
  mp30test::SyntheticModel model(1);
  void* handle = nullptr;
  ASSERT_EQ(InitialWithModel(&handle, model.db.data(), &model.codes), 1);
  Mp30Handle* h = static_cast<Mp30Handle*>(handle);
  mp30test::Rng rng(11);
  for (int n : {128, 129, 500, 4095}) {
    int32_t* dist = h->work.gathered;
    int32_t* cls = dist + kGathered;
    std::vector<int32_t> keys(n);
    for (int i = 0; i < n; ++i) {
      dist[i] = keys[i] = rng.Below(n == 500 ? 300 : 200000);
      cls[i] = i;
    }
    const std::vector<int32_t> gathered(dist, dist + n);
    QSort(h, dist, n, kPartialSortKeep, 8, kGathered);
    std::vector<int32_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::set<int32_t> entries;
    for (int i = 0; i < kPartialSortKeep; ++i) {
      EXPECT_EQ(dist[i], sorted[i]) << n << " slot " << i;
      EXPECT_EQ(keys[cls[i]], dist[i]) << n << " slot " << i;
      entries.insert(cls[i]);
    }
    EXPECT_EQ(entries.size(), (size_t)kPartialSortKeep);
    for (int i = kPartialSortKeep; i < n; ++i) {
      EXPECT_EQ(dist[i], gathered[i]);
      EXPECT_EQ(cls[i], i);
    }
  }
  // Ties among the copied entries come out as the partition orders them: three entries of one
  // distance in bin 0 and others far beyond (k = 2 copies only bin 0).
  int32_t* dist = h->work.gathered;
  int32_t* cls = dist + kGathered;
  const int32_t d[] = {7, 100000, 7, 7, 200000};
  for (int i = 0; i < 5; ++i) {
    dist[i] = d[i];
    cls[i] = i;
  }
  QSort(h, dist, 5, 2, 8, kGathered);
  EXPECT_EQ(cls[0], 2);  // 7, 7, 7 carrying 0, 2, 3 sort to 2, 3, 0
  EXPECT_EQ(cls[1], 3);
  MVMP30_Exit(&handle);
}

TEST(Mp30Distance, VectorFormEqualsTheTableForm) {
  mp30test::Rng rng(3);
  uint8_t a[64], b[64];
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < 64; ++i) {
      a[i] = (uint8_t)(round < 2 ? 255 * (round ^ 1) : rng.Below(256));
      b[i] = (uint8_t)(round < 2 ? 255 * round : rng.Below(256));
    }
    EXPECT_EQ(Distance64(a, b), MMXGetDistance(a, b, 64));
  }
  memset(a, 0, 64);
  memset(b, 255, 64);
  EXPECT_EQ(Distance64(a, b), 4161600);
}

TEST(Mp30Tables, SquaresAndDirectionalPatterns) {
  for (int k = 0; k <= 510; ++k) EXPECT_EQ(AbsSqrtmy[k], (k - 255) * (k - 255));
  EXPECT_EQ(AbsSqrtmy[511], 0);
  const uint8_t* tables[] = {Kirsch0, Kirsch1, Kirsch2, Kirsch3};
  for (const uint8_t* t : tables) {
    int ones = 0;
    for (int k = 0; k < 256; ++k) {
      EXPECT_LE(t[k], 1);
      ones += t[k];
    }
    EXPECT_EQ(ones, 74);
  }
  // First digits: Kirsch0 "02..." has entry 6 set, Kirsch3 "17..." entries 3, 5, 6, 7.
  EXPECT_EQ(Kirsch0[6], 1);
  EXPECT_EQ(Kirsch0[5], 0);
  EXPECT_EQ(Kirsch3[3] + Kirsch3[5] + Kirsch3[6] + Kirsch3[7], 4);
  EXPECT_EQ(Kirsch1[3], 1);  // "1..."
}

TEST(Mp30Transform, DotProductShiftAndSaturation) {
  // One row of 64 coefficients (two blocks of 32) against bytes of 1: dot = sum of coefficients.
  struct Case {
    int coefficient;  // every coefficient of the row
    int shift;
    int expected;
  };
  const Case cases[] = {
      {0, 14, 128},       {2, 0, 255},         {-2, 0, 0},     {1, 0, 192},
      {-1, 0, 64},        {512, 15, 129},      {-512, 15, 127},
      {2032, 9, 255},  // (64 x 2032) >> 9 = 254, plus 128
  };
  uint8_t raw[64];
  memset(raw, 1, sizeof raw);
  for (const Case& c : cases) {
    std::vector<int16_t> row(64, (int16_t)c.coefficient);
    uint8_t out = 77;
    mvmp30::Transform(raw, row.data(), &out, 64, 1, c.shift);
    EXPECT_EQ(out, c.expected) << c.coefficient << " >> " << c.shift;
  }
  // The value 127 + 128 = 255 stays, one more saturates.
  std::vector<int16_t> row(64, 0);
  row[0] = 127;
  uint8_t out = 0;
  mvmp30::Transform(raw, row.data(), &out, 64, 1, 0);
  EXPECT_EQ(out, 255);
  row[0] = -128;
  mvmp30::Transform(raw, row.data(), &out, 64, 1, 0);
  EXPECT_EQ(out, 0);
}

TEST(Mp30Transform, RemainderIgnoredAndNoOutputsForNoRows) {
  uint8_t raw[40];
  memset(raw, 3, sizeof raw);
  std::vector<int16_t> row(40, 1);
  EXPECT_EQ(mvmp30::MMXArrayMulti(raw, row.data(), 40), 96);  // the last 8 entries are ignored
  EXPECT_EQ(mvmp30::MMXArrayMulti(raw, row.data(), 31), 0);
  // The sum wraps in 32 bits as a 64-bit sum's low half would.
  std::vector<uint8_t> big(768 * 200, 255);
  std::vector<int16_t> coef(768 * 200, 32767);
  const int64_t full = (int64_t)768 * 200 * 255 * 32767;
  EXPECT_EQ(mvmp30::MMXArrayMulti(big.data(), coef.data(), 768 * 200), (int32_t)(uint32_t)(uint64_t)full);
  uint8_t out[2] = {9, 9};
  mvmp30::Transform(raw, row.data(), out, 40, 0, 14);
  mvmp30::Transform(raw, row.data(), out, 40, -3, 14);
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(out[1], 9);
}

}  // namespace
