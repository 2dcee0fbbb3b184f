// The template classifier over hand-laid databases. With the built-in all-zero matrix every glyph's
// feature is 64 bytes of 127, so a template of uniform value v lies at raw distance 64 (v - 127)^2.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "eng20_classifier.h"
#include "eng20_fixtures.h"

namespace {

// One database in memory: templates grouped by cluster, codes, attributes, clusters and narrow list.
struct Db {
  std::vector<uint8_t> templates, codes, clusters;
  std::vector<int32_t> attrs, ends;
  std::vector<uint16_t> narrow;
  void AddCluster(uint8_t value) {
    clusters.insert(clusters.end(), 64, value);
    ends.push_back((int32_t)codes.size());
  }
  // Appends a template to the last cluster.
  void AddTemplate(uint8_t code, uint8_t value, int style = 0) {
    templates.insert(templates.end(), 64, value);
    codes.push_back(code);
    attrs.push_back(style << 16);
    ends.back() = (int32_t)codes.size();
  }
  void Bind(SEEDDICT& s) {
    s.nTemplate = (int32_t)codes.size();
    s.pTemplate = templates.data();
    s.pCode = codes.data();
    s.pAttr = attrs.data();
    s.nCluster = (int32_t)ends.size();
    s.pCluster = clusters.empty() ? nullptr : clusters.data();
    s.pClusterEnd = ends.empty() ? nullptr : ends.data();
    s.nNarrow = (int32_t)narrow.size();
    s.pNarrow = narrow.empty() ? nullptr : narrow.data();
  }
};

struct Rig {
  TGlobalData* g;
  Db db;
  Rig() {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(g);
    g->learnReadyCount = 2;
    for (int i = 0; i < ENG20_LEARN_CODES; ++i) g->learnCode[i] = (uint8_t)(33 + i);
  }
  ~Rig() { free(g); }
  void Bind() {
    db.Bind(g->seedDict[0]);
    g->seedDictCount = 1;
  }
  int Run(int w, int h, uint16_t* code, uint16_t* dist, int16_t* attr) {
    BitImage img(w, h);
    img.Fill(0, 0, w - 1, h - 1);
    uint8_t feature[64];
    return Recognize(img.bits.data(), w, h, code, dist, attr, feature, g);
  }
  void Learn(int code, int samples, uint8_t value) {
    g->learnCount[code - 33] = (uint8_t)samples;
    memset(g->learnTemplate[code - 33], value, 64);
  }
};

}  // namespace

TEST(Eng20Classifier, NarrowGlyphUsesOnlyTheNarrowList) {
  Rig r;
  r.db.AddCluster(127);
  r.db.AddTemplate('a', 127);
  r.db.AddTemplate('l', 140);
  r.db.AddTemplate('i', 150);
  r.db.narrow = {1, 2};
  r.Bind();
  uint16_t code[10], dist[10];
  int16_t attr[10];
  ASSERT_EQ(2, r.Run(3, 13, code, dist, attr));  // 13 > 4 x 3
  EXPECT_EQ('l', code[0]);
  EXPECT_EQ(64 * 13 * 13 / 4, dist[0]);
  EXPECT_EQ('i', code[1]);
  ASSERT_EQ(3, r.Run(3, 12, code, dist, attr));  // 12 = 4 x 3: the cluster search
  EXPECT_EQ('a', code[0]);
  EXPECT_EQ(0, dist[0]);
}

TEST(Eng20Classifier, ClusterWalkLimits) {
  // 20 clusters of 20 templates. Templates of "early" clusters lie at 128 (raw 64), the rest at 127
  // (raw 0), so a zero distance shows that the walk reached past the limit.
  struct Case {
    const char* what;
    bool spreadClusters;  // cluster j at 128 + j (walk ends once 150 are listed) or all at 128
    int exactFrom;        // first cluster whose templates are exact
    bool reached;
  } cases[] = {
      {"below 150 every near cluster is expanded", true, 7, true},   // 140 listed before cluster 7
      {"at 150 a far cluster ends the walk", true, 8, false},        // 160 listed before cluster 8
      {"300 classes end the walk inside a cluster", false, 15, false},
      {"cluster 14 ends at 300", false, 14, true},
  };
  for (const Case& c : cases) {
    Rig r;
    for (int j = 0; j < 20; ++j) {
      r.db.AddCluster((uint8_t)(c.spreadClusters ? 128 + j : 128));
      for (int t = 0; t < 20; ++t) r.db.AddTemplate((uint8_t)(j < c.exactFrom ? 'a' : 'b'), j < c.exactFrom ? 128 : 127);
    }
    r.Bind();
    uint16_t code[10], dist[10];
    int16_t attr[10];
    ASSERT_EQ(10, r.Run(20, 20, code, dist, attr)) << c.what;
    EXPECT_EQ(c.reached ? 'b' : 'a', code[0]) << c.what;
    EXPECT_EQ(c.reached ? 0 : 16, dist[0]) << c.what;
  }
}

TEST(Eng20Classifier, EmptyAndFillerClusters) {
  Rig r;
  r.db.AddCluster(127);
  r.db.AddTemplate('x', 129);
  r.db.AddCluster(127);
  r.db.ends.back() = -858993460;  // a filler slot (0xCC bytes): covers nothing
  r.Bind();
  uint16_t code[10], dist[10];
  int16_t attr[10];
  ASSERT_EQ(1, r.Run(10, 10, code, dist, attr));
  EXPECT_EQ('x', code[0]);
  EXPECT_EQ(64, dist[0]);  // raw 256 / 4
}

TEST(Eng20Classifier, DistancesAndLearnedTemplates) {
  Rig r;
  r.db.AddCluster(127);
  r.db.AddTemplate('B', 128, 2);  // raw 64
  r.db.AddTemplate('A', 131);
  r.db.AddTemplate('Z', 255);
  r.Bind();
  r.db.templates[64 + 0] = 147;  // 'A': one byte 20 off and one 1 off: raw 401
  memset(&r.db.templates[64 + 1], 127, 62);
  r.db.templates[64 + 63] = 128;
  uint16_t code[10], dist[10];
  int16_t attr[10];
  ASSERT_EQ(3, r.Run(10, 10, code, dist, attr));
  EXPECT_EQ('A', code[1]);
  EXPECT_EQ(100, dist[1]);     // 401 / 4
  EXPECT_EQ('B', code[0]);
  EXPECT_EQ(2, attr[0]);       // the style byte of the template
  EXPECT_EQ(65535, dist[2]);   // raw 1,048,576 / 4 saturates
  // One sample: the learned template takes no part; two: it competes, marked as learned.
  r.Learn('A', 1, 127);
  ASSERT_EQ(3, r.Run(10, 10, code, dist, attr));
  r.Learn('A', 2, 127);
  r.g->learnAttr['A' - 33][2] = 1;
  ASSERT_EQ(4, r.Run(10, 10, code, dist, attr));
  EXPECT_EQ('A', code[0]);
  EXPECT_EQ(0, dist[0]);
  EXPECT_EQ(ENG20_ATTR_LEARNED | ENG20_ATTR_LEARNED_FOLLOWED | 1, attr[0]);  // 'B' follows
  // A learned 'B' followed by the database's 'B' gets no 0x2000.
  r.Learn('A', 0, 0);
  r.Learn('B', 2, 127);
  ASSERT_EQ(4, r.Run(10, 10, code, dist, attr));
  EXPECT_EQ('B', code[0]);
  EXPECT_EQ('B', code[1]);
  EXPECT_EQ(ENG20_ATTR_LEARNED, attr[0]);
}

TEST(Eng20Classifier, DigitModeFavoursDigitsButOne) {
  // raw 400 = 64 bytes 2.5 off on average: 16 bytes 5 off; raw 300 = 12 bytes 5 off.
  auto make = [](Rig& r, uint8_t digit) {
    r.db.AddCluster(127);
    r.db.AddTemplate(digit, 127);
    r.db.AddTemplate('S', 127);
    for (int i = 0; i < 16; ++i) r.db.templates[i] = 132;
    for (int i = 0; i < 12; ++i) r.db.templates[64 + i] = 132;
    r.Bind();
  };
  uint16_t code[10], dist[10];
  int16_t attr[10];
  Rig five;
  make(five, '5');
  ASSERT_EQ(2, five.Run(10, 10, code, dist, attr));
  EXPECT_EQ('S', code[0]);
  five.g->recogMode = 2;
  ASSERT_EQ(2, five.Run(10, 10, code, dist, attr));
  EXPECT_EQ('5', code[0]);
  EXPECT_EQ(50, dist[0]);  // 400 halved, then / 4
  EXPECT_EQ(75, dist[1]);
  Rig one;
  make(one, '1');
  one.g->recogMode = 2;
  ASSERT_EQ(2, one.Run(10, 10, code, dist, attr));
  EXPECT_EQ('S', code[0]);
}

TEST(Eng20Classifier, EqualDistancesRankByPosition) {
  Rig r;
  r.db.AddCluster(127);
  const char* letters = "abcdefghijkl";
  for (int i = 0; i < 12; ++i) r.db.AddTemplate((uint8_t)letters[i], 128);
  r.Bind();
  uint16_t code[10], dist[10];
  int16_t attr[10];
  ASSERT_EQ(10, r.Run(10, 10, code, dist, attr));
  for (int k = 0; k < 10; ++k) EXPECT_EQ(letters[k], code[k]);
}

TEST(Eng20Classifier, NoTemplatesGiveNoCandidates) {
  Rig r;
  uint16_t code[10], dist[10];
  int16_t attr[10];
  EXPECT_EQ(0, r.Run(10, 10, code, dist, attr));
  BitImage img(4, 4);
  uint8_t feature[64];
  EXPECT_EQ(0, Recognize(img.bits.data(), 0, 4, code, dist, attr, feature, r.g));
  EXPECT_EQ(0, Recognize(nullptr, 4, 4, code, dist, attr, feature, r.g));
}

TEST(Eng20Classifier, TestRecognizerSamplesPlainly) {
  Rig r;
  r.db.AddCluster(127);
  r.db.AddTemplate('x', 127);
  r.Bind();
  BitImage img(8, 8);
  uint16_t code[10], dist[10];
  int16_t attr[10];
  uint8_t feature[64];
  EXPECT_EQ(1, TestCharRecognize(img.bits.data(), 8, 8, code, dist, attr, feature, r.g));
  EXPECT_EQ(1, r.g->plainSampling);
  EXPECT_EQ(1, Recognize(img.bits.data(), 8, 8, code, dist, attr, feature, r.g));
  EXPECT_EQ(0, r.g->plainSampling);
}

TEST(Eng20Classifier, ResultCache) {
  Rig r;
  uint16_t code[10] = {'a'}, dist[10] = {3};
  int16_t attr[10] = {1};
  uint8_t feature[64] = {9};
  uint16_t outCode[10], outDist[10];
  int16_t outAttr[10];
  uint8_t outFeature[64];
  int count = 0;
  // 30 distinct glyphs fill the cache; the 31st is not stored.
  for (int i = 0; i < 30; ++i) {
    code[0] = (uint16_t)('a' + i);
    EXPECT_EQ(0, add_hash((int16_t)i, 5, 10, 8, code, dist, attr, feature, 77, 1, r.g));
  }
  EXPECT_EQ(0, add_hash(100, 5, 10, 8, code, dist, attr, feature, 77, 1, r.g));
  EXPECT_EQ(1, lookup_hash(100, 5, 10, 8, outCode, outDist, outAttr, outFeature, 77, &count, r.g));
  EXPECT_EQ(0, lookup_hash(3, 5, 10, 8, outCode, outDist, outAttr, outFeature, 77, &count, r.g));
  EXPECT_EQ('d', outCode[0]);
  EXPECT_EQ(3, outDist[0]);
  EXPECT_EQ(9, outFeature[0]);
  EXPECT_EQ(1, count);
  EXPECT_EQ(1, add_hash(3, 5, 10, 8, code, dist, attr, feature, 77, 1, r.g));  // already stored
  EXPECT_EQ(1, lookup_hash(3, 5, 10, 8, outCode, outDist, outAttr, outFeature, 78, &count, r.g));  // other key
  memset(r.g->resultCache, 0, sizeof(r.g->resultCache));
  EXPECT_EQ(1, lookup_hash(3, 5, 10, 8, outCode, outDist, outAttr, outFeature, 77, &count, r.g));
}

TEST(Eng20Classifier, SmallHelpers) {
  EXPECT_EQ(255 * 255, AbsSqrtTable[0]);
  EXPECT_EQ(0, AbsSqrtTable[255]);
  EXPECT_EQ(1, AbsSqrtTable[256]);
  EXPECT_EQ(255 * 255, AbsSqrtTable[510]);
  EXPECT_EQ(0, AbsSqrtTable[511]);
  EXPECT_EQ(4, MyDumb(257));
  uint8_t a[64], b[64];
  memset(a, 255, 64);
  memset(b, 0, 64);
  EXPECT_EQ(4161600, GetDistance64(a, b, 0));
  EXPECT_EQ(32 * 65025, GetDistance32(a, b, 0));
  EXPECT_EQ(GetDistance(a, b, 64), GetDistance64(a, b, 64));
  short codes[6] = {5, 7, 5, 3, -1, 0};
  int dists[6] = {40, 30, 10, 50, 0, 0};
  EXPECT_EQ(4, rec_sort(codes, dists, 6));
  EXPECT_EQ(5, codes[0]);
  EXPECT_EQ(10, dists[0]);  // the later 5 gave its distance and dropped to 999
  EXPECT_EQ(-1, codes[4]);
  uint8_t buffer[8] = {0};
  uint32_t v = 0x01020304, back = 0;
  EXPECT_EQ(4ul, MV_MemoryWrite(buffer, 2, &v, 4));
  EXPECT_EQ(4ul, MV_MemoryRead(buffer, 2, &back, 4));
  EXPECT_EQ(v, back);
  EXPECT_EQ(0, RecogSymbol(nullptr, 0, 0, nullptr, nullptr));
}

TEST(Eng20Classifier, NearestSelectionMatchesQuickselectAndSort) {
  // Random candidate lists with many equal distances (the order then falls to position and
  // database), of every length up to the record's size, for the two depths the classifier uses.
  Rig quick, fast;
  unsigned seed = 7;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int trial = 0; trial < 300; ++trial) {
    const unsigned n = next() % (ENG20_CANDIDATES + 1), k = trial % 3 == 0 ? 10 : (trial % 3 == 1 ? 20 : next() % 40);
    const int spread = 1 + (int)(next() % 3000);
    for (unsigned i = 0; i < n; ++i) {
      TErr& c = quick.g->candidates[i];
      c.distance = (int32_t)(next() % spread) * (int32_t)(next() % 3000);
      c.position = (int32_t)(next() % 400);
      c.database = (int32_t)(next() % 4) - 1;
      fast.g->candidates[i] = c;
    }
    const unsigned first = n < k ? n : k;
    if (n <= k) {
      SortError(n, quick.g);
    } else {
      QuickSortError(k, n, quick.g);
      SortError(k, quick.g);
    }
    SelectNearest(k, n, fast.g);
    for (unsigned i = 0; i < first; ++i) {
      const TErr &a = quick.g->candidates[i], &b = fast.g->candidates[i];
      EXPECT_TRUE(a.distance == b.distance && a.position == b.position && a.database == b.database)
          << "n " << n << ", k " << k << ", record " << i;
    }
  }
}

TEST(Eng20Classifier, RememberedGlyphsRankAsFresh) {
  // Two records over the same databases and a transform that tells glyphs apart; one forgets every
  // ranking before each call. Glyphs come back in both samplings and modes while templates are
  // learned, and the databases are bound anew half-way: the answers, features and cleaned glyphs
  // stay the same.
  unsigned seed = 99;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::vector<int16_t> matrix(64 * 260);
  for (int16_t& m : matrix) m = (int16_t)((int)(next() % 4001) - 2000);
  Rig remembering, forgetting;
  auto bindDatabases = [&](int clusters) {
    for (Rig* r : {&remembering, &forgetting}) {
      r->db = Db();
      unsigned local = (unsigned)clusters;
      for (int c = 0; c < clusters; ++c) {
        r->db.AddCluster((uint8_t)(60 + 9 * c));
        for (int t = 0; t < 12; ++t) {
          local = local * 1103515245u + 12345u;
          r->db.AddTemplate((uint8_t)('a' + (c * 12 + t) % 26), (uint8_t)(40 + (local >> 16) % 180), t % 3);
        }
      }
      r->Bind();
      r->g->klMatrix = matrix.data();
    }
  };
  bindDatabases(8);
  std::vector<BitImage> glyphs;
  for (int i = 0; i < 12; ++i) {
    const int w = 3 + (int)(next() % 30), h = 8 + (int)(next() % 40);
    BitImage img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (next() % 100 < 45) img.Set(x, y);
    glyphs.push_back(img);
  }
  // A stem with a broken column beside it, which the clean-up clears.
  BitImage stem(6, 30);
  stem.Fill(1, 0, 3, 29);
  for (int y = 0; y < 30; y += 4) stem.Fill(0, y, 0, y + 1);
  glyphs.push_back(stem);
  for (int call = 0; call < 400; ++call) {
    if (call == 200) bindDatabases(11);
    if (call % 60 == 30) {
      const int t = (int)(next() % ENG20_LEARN_CODES);
      const uint8_t v = (uint8_t)(next() % 256);
      for (Rig* r : {&remembering, &forgetting}) {
        r->g->learnCount[t] = r->g->learnReadyCount;
        memset(r->g->learnTemplate[t], v, 64);
        r->g->learnAttr[t][2] = 4;
      }
    }
    const BitImage& img = glyphs[next() % glyphs.size()];
    const bool plain = next() % 4 == 0;
    const int mode = next() % 3 == 0 ? 2 : 0;
    uint16_t code[2][10], dist[2][10];
    int16_t attr[2][10];
    uint8_t feature[2][64];
    int n[2];
    std::vector<uint8_t> bits[2] = {img.bits, img.bits};
    memset(&forgetting.g->memo, 0, sizeof(forgetting.g->memo));
    Rig* rigs[2] = {&remembering, &forgetting};
    for (int k = 0; k < 2; ++k) {
      memset(code[k], 0, sizeof code[k]);
      memset(dist[k], 0, sizeof dist[k]);
      memset(attr[k], 0, sizeof attr[k]);
      rigs[k]->g->recogMode = mode;
      n[k] = (plain ? TestCharRecognize : Recognize)(bits[k].data(), img.width, img.height, code[k], dist[k], attr[k],
                                                     feature[k], rigs[k]->g);
    }
    SCOPED_TRACE(testing::Message() << "call " << call);
    ASSERT_EQ(n[1], n[0]);
    EXPECT_EQ(0, memcmp(code[0], code[1], sizeof code[0]));
    EXPECT_EQ(0, memcmp(dist[0], dist[1], sizeof dist[0]));
    EXPECT_EQ(0, memcmp(attr[0], attr[1], sizeof attr[0]));
    EXPECT_EQ(0, memcmp(feature[0], feature[1], 64));
    EXPECT_EQ(bits[1], bits[0]);
  }
}
