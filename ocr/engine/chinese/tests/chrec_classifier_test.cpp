// MP30 classifier over a synthetic model: own templates at distance 0, the ranking against a
// byte-by-byte reference of the same rules, the screen merge boundary, repeated classes, the
// symbol matcher's tall and wide lists, and the vector distance against the plain one.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "mp50_tables.h"
#include "synthetic_model.h"

namespace {

// The rules written out plainly: byte-wise distance and a linear search for the insertion place.
void ReferenceRank(const uint8_t* f, const uint8_t* items, const uint16_t* ids, int begin, int end, int32_t* dist,
                   uint16_t* idx, int n) {
  for (int t = begin; t < end; ++t) {
    const int32_t d = GetEudistancen(f, items + (size_t)t * 64, 64, dist[n - 1]);
    if (d >= dist[n - 1]) continue;
    int pos = 0;
    while (pos < n - 1 && dist[pos] <= d) ++pos;
    for (int k = n - 1; k > pos; --k) {
      dist[k] = dist[k - 1];
      idx[k] = idx[k - 1];
    }
    dist[pos] = d;
    idx[pos] = ids ? ids[t] : (uint16_t)t;
  }
}

// The n nearest templates' distances and classes: the 24 nearest clusters, then their templates.
void ReferenceCandidates(const Mp30Model& m, const uint8_t* f, int n, int32_t* d, uint16_t* c) {
  int32_t cd[24];
  uint16_t ci[24];
  for (int s = 0; s < 24; ++s) {
    cd[s] = 100000000 + s;
    ci[s] = (uint16_t)s;
  }
  ReferenceRank(f, m.firstLevel, nullptr, 0, m.clusterCount, cd, ci, 24);
  for (int s = 0; s < n; ++s) {
    d[s] = 100000000 + s;
    c[s] = (uint16_t)s;
  }
  for (int k = 0; k < 24; ++k) {
    const int b = ci[k] == 0 ? 0 : m.firstLevelMap[ci[k] - 1];
    ReferenceRank(f, m.templates, m.classIndex, b, m.firstLevelMap[ci[k]], d, c, n);
  }
}

void ReferenceReco(const Mp30Model& m, const uint8_t* f, int n, uint16_t* code, uint16_t* score) {
  int32_t d[32];
  uint16_t c[32];
  ReferenceCandidates(m, f, n, d, c);
  for (int i = 0; i < n; ++i) {
    int64_t v = d[i];
    for (int j = 0; j < i; ++j)
      if (c[j] == c[i]) v *= 2;
    score[i] = (uint16_t)std::min<int64_t>(v / 24, 65535);
    code[i] = c[i];
  }
  QuickSort(score, code, 0, n - 1);
}

// A feature at an exact squared distance from a template: bytes moved by +step, then one by +rest.
std::vector<uint8_t> AtDistance(const uint8_t* t, int bytes, int step, int rest) {
  std::vector<uint8_t> f(t, t + 64);
  for (int k = 0; k < bytes; ++k) f[k] = (uint8_t)(f[k] + step);
  if (rest != 0) f[63] = (uint8_t)(f[63] + rest);
  return f;
}

}  // namespace

TEST(Mp30Classifier, OwnTemplatesComeBackAtDistanceZero) {
  SyntheticModel sm(40, 5, 7);
  for (int t = 0; t < sm.model.templateCount; ++t) {
    uint16_t code[10], score[10], raw[10];
    ASSERT_EQ(Mp30RecoSingleChar(&sm.model, sm.Template(t), 10, code, score, raw), 0u);
    EXPECT_EQ(raw[0], sm.classIndex[t]) << "template " << t;
    EXPECT_EQ(score[0], 0) << "template " << t;
  }
}

TEST(Mp30Classifier, RanksNearCopiesAsTheByteWiseRulesDo) {
  SyntheticModel sm(40, 6, 11);
  // Repeated classes and equal distances: give each cluster's templates two classes, and make
  // some templates exact twins so that ties occur.
  for (int t = 0; t < sm.model.templateCount; ++t) sm.classIndex[t] = (uint16_t)(t / 3);
  memcpy(sm.MutableTemplate(7), sm.Template(8), 64);
  memcpy(sm.MutableTemplate(20), sm.Template(26), 64);
  sm.Bind();
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, sm.model.templateCount - 1), noise(-9, 9);
  for (int trial = 0; trial < 400; ++trial) {
    const uint8_t* base = sm.Template(pick(rng));
    std::vector<uint8_t> f(base, base + 64);
    for (auto& v : f) v = (uint8_t)std::clamp(v + noise(rng), 0, 255);
    for (int n : {1, 10, 32}) {
      uint16_t code[32], score[32], raw[32], refCode[32], refScore[32];
      ASSERT_EQ(Mp30RecoSingleChar(&sm.model, f.data(), n, code, score, raw), 0u);
      ReferenceReco(sm.model, f.data(), n, refCode, refScore);
      for (int s = 0; s < n; ++s) {
        EXPECT_EQ(raw[s], refCode[s]) << "trial " << trial << " n " << n << " slot " << s;
        EXPECT_EQ(score[s], refScore[s]) << "trial " << trial << " n " << n << " slot " << s;
      }
    }
  }
}

TEST(Mp30Classifier, RepeatedClassesCountDoubleForEveryEarlierCopy) {
  SyntheticModel sm(30, 4, 5);
  // Template 0 is the feature; templates 1 and 2 share its class at distances 2400 and 4800.
  const uint8_t* t0 = sm.Template(0);
  std::vector<uint8_t> t1 = AtDistance(t0, 24, 10, 0), t2 = AtDistance(t0, 48, 10, 0);
  memcpy(sm.MutableTemplate(1), t1.data(), 64);
  memcpy(sm.MutableTemplate(2), t2.data(), 64);
  sm.classIndex[1] = sm.classIndex[2] = sm.classIndex[0];
  sm.Bind();
  uint16_t code[10], score[10], raw[10];
  ASSERT_EQ(Mp30RecoSingleChar(&sm.model, t0, 10, code, score, raw), 0u);
  std::vector<uint16_t> scores(score, score + 10);
  EXPECT_EQ(raw[0], sm.classIndex[0]);
  EXPECT_EQ(score[0], 0);
  // 2400 doubled once, 4800 doubled twice, each divided by 24.
  EXPECT_NE(std::find(scores.begin(), scores.end(), 200), scores.end());
  EXPECT_NE(std::find(scores.begin(), scores.end(), 800), scores.end());
}

TEST(Mp30Classifier, ScreenModelIsAskedFrom4801On) {
  struct Case {
    int rest;       // extra byte offset beyond 48 bytes moved by 10 (4800)
    bool merged;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    SyntheticModel sm(30, 4, 9);
    sm.AddScreenModel(20, 3, 4);
    // Every character template lies far from the feature except template 5 at 4800 or 4801;
    // screen template 10 is the feature itself.
    std::vector<uint8_t> feature(64, 20);
    for (int t = 0; t < sm.model.templateCount; ++t) memset(sm.MutableTemplate(t), 200, 64);
    std::vector<uint8_t> near = AtDistance(feature.data(), 48, 10, c.rest);
    memcpy(sm.MutableTemplate(5), near.data(), 64);
    memcpy(sm.screenTemplates.data() + 10 * 64, feature.data(), 64);
    memcpy(sm.screenClusters.data() + 3 * 64, feature.data(), 64);
    // Screen template 10 belongs to cluster 3 (three per cluster).
    sm.Bind();
    uint16_t code[10], score[10], raw[10];
    ASSERT_EQ(Mp30RecoSingleChar(&sm.model, feature.data(), 10, code, score, raw), 0u);
    if (c.merged) {
      EXPECT_EQ(raw[0], sm.screenCodes[10]);
      EXPECT_EQ(score[0], 0);
      EXPECT_EQ(raw[1], sm.classIndex[5]);
      EXPECT_EQ(score[1], 4801 / 24);
    } else {
      EXPECT_EQ(raw[0], sm.classIndex[5]);
      EXPECT_EQ(score[0], 4800 / 24);
    }
  }
}

TEST(Mp30Classifier, MergedDistancesSaturateTo16Bits) {
  SyntheticModel sm(30, 4, 21);
  sm.AddScreenModel(20, 3, 8);
  std::vector<uint8_t> feature(64, 100);
  for (int t = 0; t < sm.model.templateCount; ++t) memset(sm.MutableTemplate(t), 200, 64);  // 640,000 away
  // Template 2 at 70,000: 28 bytes moved by 50.
  std::vector<uint8_t> at70k = AtDistance(feature.data(), 28, 50, 0);
  memcpy(sm.MutableTemplate(2), at70k.data(), 64);
  for (auto& v : sm.screenTemplates) v = 110;  // 6,400 away
  sm.Bind();
  uint16_t code[10], score[10], raw[10];
  ASSERT_EQ(Mp30RecoSingleChar(&sm.model, feature.data(), 10, code, score, raw), 0u);
  // The five screen answers come first; 70,000 entered as 65,535 like the far templates.
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(score[s], 6400 / 24) << s;
    EXPECT_GE(raw[s], 8000) << s;
  }
  for (int s = 5; s < 10; ++s) EXPECT_EQ(score[s], 65535 / 24) << s;
}

TEST(Mp30Classifier, WithoutScreenModelPoorMatchesKeepTheirOrder) {
  SyntheticModel sm(30, 4, 2);
  std::vector<uint8_t> feature(64, 0);
  uint16_t code[10], score[10], raw[10], screenCode[5], screenDist[5];
  EXPECT_EQ(Mp30ScreenClassify(&sm.model, feature.data(), 5, screenCode, screenDist), MP30_ERR_ARGUMENT);
  ASSERT_EQ(Mp30RecoSingleChar(&sm.model, feature.data(), 10, code, score, raw), 0u);
  // Every template lies over 65,535 away, so all ten distances saturate alike and the ranked list
  // goes on in its order: its classes, in the order of their true distances, reach the final sort of
  // the equal scores, which places them as QuickSort places equal keys.
  int32_t d[10];
  uint16_t c[10], expectedScore[10];
  ReferenceCandidates(sm.model, feature.data(), 10, d, c);
  for (int s = 0; s < 10; ++s) {
    ASSERT_GT(d[s], 65535) << "slot " << s << " is no poor match";
    expectedScore[s] = 65535 / 24;
  }
  QuickSort(expectedScore, c, 0, 9);
  for (int s = 0; s < 10; ++s) {
    EXPECT_EQ(raw[s], c[s]) << "slot " << s;
    EXPECT_EQ(score[s], 65535 / 24) << "slot " << s;
  }
}

TEST(Mp30Classifier, RefusesBadArguments) {
  SyntheticModel sm(30, 4, 2);
  uint16_t code[33], score[33], raw[33];
  const uint8_t* f = sm.Template(0);
  EXPECT_EQ(Mp30RecoSingleChar(&sm.model, f, 0, code, score, raw), MP30_ERR_ARGUMENT);
  EXPECT_EQ(Mp30RecoSingleChar(&sm.model, f, 33, code, score, raw), MP30_ERR_ARGUMENT);
  EXPECT_EQ(Mp30RecoSingleChar(&sm.model, f, 10, nullptr, score, raw), MP30_ERR_ARGUMENT);
  EXPECT_EQ(RecoSingleChar(nullptr, f, 10, code, score, raw), MP30_ERR_ARGUMENT);
}

TEST(Mp30Classifier, FoldReportsTraditionalClassesAsTheirSimplifiedForm) {
  SyntheticModel sm(30, 4, 2);
  sm.classIndex[0] = 6722;
  sm.classIndex[4] = 6721;
  sm.fold[1] = 1937;  // 6722 -> 1937; 6721 folds to itself
  sm.Bind();
  uint16_t code[10], score[10], raw[10];
  ASSERT_EQ(Mp30RecoSingleChar(&sm.model, sm.Template(0), 10, code, score, raw), 0u);
  EXPECT_EQ(raw[0], 6722);
  EXPECT_EQ(code[0], 1937);
  ASSERT_EQ(Mp30RecoSingleChar(&sm.model, sm.Template(4), 10, code, score, raw), 0u);
  EXPECT_EQ(raw[0], 6721);
  EXPECT_EQ(code[0], 6721);
}

TEST(Mp30Classifier, BiSearchPlacesEqualValuesBehind) {
  const int32_t list[] = {10, 20, 20, 30, 40};
  struct Case {
    int32_t v;
    int n;
    int expected;
  } cases[] = {{5, 5, 0}, {10, 5, 1}, {15, 5, 1}, {20, 5, 3}, {25, 5, 3}, {39, 5, 4}, {10, 1, 0}, {15, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(BiSearch(c.v, list, c.n), c.expected) << c.v << " in " << c.n;
}

TEST(Mp30Classifier, QuickSortOrdersKeysWithTheirCompanions) {
  uint16_t keys[] = {5, 3, 9, 3, 0, 65535, 7};
  uint16_t comp[] = {50, 30, 90, 31, 0, 1, 70};
  QuickSort(keys, comp, 0, 6);
  const uint16_t sorted[] = {0, 3, 3, 5, 7, 9, 65535};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(keys[i], sorted[i]);
    EXPECT_EQ(comp[i] / 10, keys[i] == 65535 ? 0 : keys[i]);
  }
}

TEST(Mp30Distance, VectorLoopGivesThePlainLoopsResults) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> byte(0, 255), near(-12, 12);
  uint8_t a[64], b[64];
  for (int trial = 0; trial < 20000; ++trial) {
    for (int k = 0; k < 64; ++k) {
      a[k] = (uint8_t)byte(rng);
      b[k] = trial % 2 ? (uint8_t)std::clamp(a[k] + near(rng), 0, 255) : (uint8_t)byte(rng);
    }
    const int32_t full = GetEudistancen(a, b, 64, 0x7fffffff);
    for (int32_t limit : {0, 1, full / 4, full / 2, full, full + 1, 0x7fffffff}) {
      ASSERT_EQ(Mp30Distance64(a, b, limit), GetEudistancen(a, b, 64, limit)) << trial << " " << limit;
    }
  }
  // The first 16 bytes are never cut; all 64 bytes at 255 apart give the largest distance.
  memset(a, 0, 64);
  memset(b, 255, 64);
  EXPECT_EQ(GetEudistancen(a, b, 16, 1), 16 * 65025);
  EXPECT_EQ(GetEudistancen(a, b, 64, 0x7fffffff), 4161600);
  EXPECT_EQ(GetEudistancen(a, b, 17, 16 * 65025 + 1), MP30_DISTANCE_CUT);
}

TEST(Mp30Symbols, TallAndWideGlyphsUseTheirLists) {
  SyntheticModel sm(30, 4, 2);
  // The feature is symbol template 0 (in no list) and, nearly, add-on template 13 (index 383, the
  // head of the wide list) and template 270 (head of the tall list).
  const uint8_t* f = sm.symbols.data();
  std::vector<uint8_t> near = AtDistance(f, 10, 10, 0);  // 1,000 away
  memcpy(sm.symbols.data() + 270 * 64, near.data(), 64);
  memcpy(sm.symbolsAdd.data() + 13 * 64, near.data(), 64);
  sm.Bind();
  struct Case {
    uint16_t w, h;
    uint16_t best;
    uint16_t score;
  } cases[] = {
      {10, 30, sm.symbolCodes[0], 0},           // all 447 templates
      {10, 31, sm.symbolCodes[270], 1000 / 24}, // tall: only h_list
      {31, 10, sm.symbolAddCodes[13], 1000 / 24},  // wide: only w_list
  };
  for (const Case& c : cases) {
    uint16_t code[10] = {c.w, c.h}, score[10];
    Mp30RecoSymbolEDoc(&sm.model, f, 10, code, score);
    EXPECT_EQ(code[0], c.best) << c.w << "x" << c.h;
    EXPECT_EQ(score[0], c.score) << c.w << "x" << c.h;
    for (int k = 4; k < 10; ++k) {
      EXPECT_EQ(code[k], code[3]);
      EXPECT_EQ(score[k], score[k - 1] + 10);
    }
  }
  EXPECT_EQ(h_list[64], -1);
  EXPECT_EQ(h_list[3], 273);
  EXPECT_EQ(h_list[4], 273);
  EXPECT_EQ(w_list[5], -1);
}

TEST(Mp30Symbols, PlainMatcherKeepsTwoDistinctClasses) {
  SyntheticModel sm(30, 4, 2);
  const uint8_t* f = sm.symbols.data();
  // Template 1 has template 0's class and lies nearer than every other: it must not be second.
  std::vector<uint8_t> near = AtDistance(f, 1, 3, 0);
  memcpy(sm.symbols.data() + 64, near.data(), 64);
  sm.symbolCodes[1] = sm.symbolCodes[0];
  sm.Bind();
  uint16_t code[10], score[10];
  Mp30RecoSymbol(&sm.model, f, 10, code, score);
  EXPECT_EQ(code[0], sm.symbolCodes[0]);
  EXPECT_EQ(score[0], 0);
  EXPECT_NE(code[1], sm.symbolCodes[0]);
  EXPECT_EQ(code[2], code[1]);
  EXPECT_EQ(score[2], score[1] + 10);
}

TEST(Mp30PostSteps, ReplaceRaiseLowerAndStableSort) {
  uint16_t code[10] = {143, 680, 110, 4000, 3868, 9600, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  uint16_t raw[10] = {143, 680, 110, 4000, 3868, 9600, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  uint16_t score[10] = {100, 100, 100, 100, 100, 100, 500, 500, 500, 500};
  MVMP30_POSTRECG(code, raw, score, 10);
  EXPECT_EQ(code[0], 2491);
  EXPECT_EQ(raw[0], 2491);
  // 2491 and 110 lowered, 680 raised, 4000 raised (second level), 3868 kept (listed), 9600 kept.
  const uint16_t expected[6] = {80, 120, 80, 120, 100, 100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(score[i], expected[i]) << i;
  MVMP30_SORT(code, raw, score, 10);
  const uint16_t order[6] = {2491, 110, 3868, 9600, 680, 4000};  // equal scores keep their order
  for (int i = 0; i < 6; ++i) EXPECT_EQ(code[i], order[i]) << i;
}
