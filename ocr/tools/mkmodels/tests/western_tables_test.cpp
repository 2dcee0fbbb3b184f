// The committed Western tables: their checksums are those of the builder's report, every database
// binds by its name, holds exactly its codes and keeps the limits the classifier relies on, and only the
// bar and dot classes have templates at a solid box.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "eng20_classifier.h"
#include "eng20_engine.h"
#include "eng20_features.h"
#include "eng20_trained.h"
#include "sha256.h"

namespace {

std::map<std::string, std::string> Report(const char* key) {
  std::map<std::string, std::string> values;
  FILE* f = fopen(MKMODELS_WESTERN_REPORT, "r");
  if (!f) return values;
  char line[512], name[128], value[128];
  const std::string pattern = std::string(key) + " %127s %127s";
  while (fgets(line, sizeof line, f))
    if (sscanf(line, pattern.c_str(), name, value) == 2) values[name] = value;
  fclose(f);
  return values;
}

std::set<int> Codes(const SEEDDICT& s) {
  std::set<int> codes;
  for (int i = 0; i < s.nTemplate; ++i) codes.insert(s.pCode[i]);
  return codes;
}

// Code page 1252 codes of a list of Latin-1 letters written in UTF-8 (œ is 0x9C).
std::set<int> Letters(const char* utf8) {
  std::set<int> out;
  for (const unsigned char* p = (const unsigned char*)utf8; *p;) {
    unsigned u = *p++;
    if (u >= 0xC0) u = ((u & 0x1F) << 6) | (*p++ & 0x3F);
    if (u == 0x153) u = 0x9C;
    if (u != ' ') out.insert((int)u);
  }
  return out;
}

struct Bound {
  SEEDDICT slot[ENG20_LANG_COUNT];
  Bound() {
    memset(slot, 0, sizeof(slot));
    for (int i = 0; i < ENG20_LANG_COUNT; ++i)
      EXPECT_EQ(0, InitDict(&slot[i], ENG20_LANG_FIRST + i, g_Eng20TrainedDatabases)) << ENG20_LANG_FIRST + i;
  }
};

}  // namespace

TEST(WesternTables, ChecksumsMatchTheReport) {
  const std::map<std::string, std::string> sums = Report("sha256");
  const std::map<std::string, std::string> sizes = Report("size");
  ASSERT_EQ(14u, sums.size()) << MKMODELS_WESTERN_REPORT;
  std::vector<uint8_t> m;
  for (int16_t v : pKlTrArrayTrained) {
    m.push_back((uint8_t)v);
    m.push_back((uint8_t)((uint16_t)v >> 8));
  }
  EXPECT_EQ(sums.at("pKlTrArray"), mkmodels::Sha256Hex(m.data(), m.size()));
  for (int i = 0; i < ENG20_LANG_COUNT; ++i) {
    const std::string name = "database-" + std::to_string(ENG20_LANG_FIRST + i);
    EXPECT_EQ(sums.at(name), mkmodels::Sha256Hex(g_Eng20TrainedDatabases[i].data, g_Eng20TrainedDatabases[i].size));
    EXPECT_EQ(sizes.at(name), std::to_string(g_Eng20TrainedDatabases[i].size));
  }
}

TEST(WesternTables, MatrixBounds) {
  for (int k = 0; k < 64; ++k) {
    int64_t sum = 0;
    for (int j = 0; j < 260; ++j) sum += 255 * (int64_t)std::abs((int)pKlTrArrayTrained[k * 260 + j]);
    EXPECT_LT(sum, int64_t(1) << 31) << "row " << k;
  }
  // An empty glyph gives the centre feature under the trained matrix too.
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  InitGlobalData(g);
  g->klMatrix = pKlTrArrayTrained;
  uint8_t glyph[3 * 20] = {0}, feature[64];
  int w = 0, h = 0;
  ExtractFtr(glyph, 20, 20, feature, w, h, g);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(127, feature[k]);
  free(g);
}

TEST(WesternTables, CodeSets) {
  Bound b;
  std::set<int> english;
  for (int c = 33; c <= 126; ++c)
    if (c != 124) english.insert(c);
  for (int c : {20, 21, 22, 23, 24, 0x80, 0x81, 0x89, 0x8D, 0xA3, 0xA7, 0xA9, 0xAE, 0xF7}) english.insert(c);
  EXPECT_EQ(107u, english.size());
  EXPECT_EQ(english, Codes(b.slot[0]));
  const std::map<int, const char*> letters = {
      {102, "Ä Å Ö ä å ö"},
      {103, "œ À Â Ç È É Ê Ë Î Ï Ô Ù Û Ü à â ç è é ê ë î ï ô ù û ü"},
      {104, "Ä Ö Ü ß ä ö ü"},
      {105, "¿ Á É Í Ñ Ó Ú Ü á é í ñ ó ú ü"},
      {106, "À È É Ì Í Î Ò Ó Ù Ú à è é ì í î ò ó ù ú"},
      {107, "À Ä Å É Ö à ä å é ö"},
      {108, "Å Æ Ø å æ ø"},
      {109, "Â Å Æ È É Ê Ò Ó Ô Ø â å æ è é ê ò ó ô ø"},
      {110, "Ä Ë Ï Ö Ü ä ë ï ö ü"},
      {111, "À Á Â Ã Ç É Ê Í Ó Ô Õ Ú Ü à á â ã ç é ê í ó ô õ ú ü"},
  };
  for (const auto& l : letters) EXPECT_EQ(Letters(l.second), Codes(b.slot[l.first - 101])) << l.first;
  std::set<int> pinyin;
  for (int c = 0; c <= 30; ++c)
    if (c < 20 || c > 25) pinyin.insert(c);
  EXPECT_EQ(pinyin, Codes(b.slot[112 - 101]));
  const SEEDDICT& symbol = b.slot[113 - 101];
  ASSERT_EQ(2, symbol.nTemplate);
  EXPECT_EQ((std::set<int>{31, 32}), Codes(symbol));
  for (int i = 0; i < 128; ++i) EXPECT_EQ(0, symbol.pTemplate[i]);
}

TEST(WesternTables, ClustersNarrowListsAndStyles) {
  Bound b;
  std::vector<int> otherClusters, otherNarrow;
  for (int i = 0; i < ENG20_LANG_COUNT; ++i) {
    const SEEDDICT& s = b.slot[i];
    ASSERT_GT(s.nTemplate, 0);
    ASSERT_GT(s.nCluster, 0);
    EXPECT_LE(s.nCluster, i == 0 ? 128 : 31);
    // Cumulative ends: every cluster covers templates after the previous one, the last ends at n.
    int32_t previous = 0;
    for (int c = 0; c < s.nCluster; ++c) {
      EXPECT_GE(s.pClusterEnd[c], previous) << i << " " << c;
      previous = s.pClusterEnd[c];
    }
    EXPECT_EQ(s.nTemplate, previous);
    for (int k = 0; k < s.nNarrow; ++k) {
      EXPECT_LT(s.pNarrow[k], s.nTemplate);
      if (k > 0) {
        EXPECT_LT(s.pNarrow[k - 1], s.pNarrow[k]);
      }
    }
    for (int t = 0; t < s.nTemplate; ++t) {
      int32_t a = s.pAttr[t];
      EXPECT_EQ(0, a & ~0x00070000) << "style bytes are 1 italic, 2 bold, 4 fixed pitch";
    }
    if (i > 0) {
      otherClusters.push_back(s.nCluster);
      otherNarrow.push_back(s.nNarrow);
    }
  }
  std::sort(otherNarrow.rbegin(), otherNarrow.rend());
  EXPECT_LE(b.slot[0].nCluster + 2 * *std::max_element(otherClusters.begin(), otherClusters.end()), 394);
  EXPECT_LE(b.slot[0].nNarrow + otherNarrow[0] + otherNarrow[1], 300);
  // The English narrow list holds the tall thin characters.
  std::set<int> narrowCodes;
  for (int k = 0; k < b.slot[0].nNarrow; ++k) narrowCodes.insert(b.slot[0].pCode[b.slot[0].pNarrow[k]]);
  EXPECT_TRUE(narrowCodes.count('l') || narrowCodes.count('I'));
  EXPECT_FALSE(narrowCodes.count('m'));
  EXPECT_FALSE(narrowCodes.count('o'));
}

// A bar, a dot and a blot all normalise to a solid box; a template there of any class but the ones
// drawn so would read every bar as that class (a fi of one faint render once read each '-' and '_').
TEST(WesternTables, OnlyBarsAndDotsLieAtASolidBox) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  ASSERT_NE(nullptr, g);
  InitGlobalData(g);
  g->klMatrix = pKlTrArrayTrained;
  uint8_t glyph[6 * 4], box[64];
  memset(glyph, 0xFF, sizeof glyph);
  int w = 0, h = 0;
  ExtractFtr(glyph, 32, 6, box, w, h, g);
  free(g);
  const std::set<int> solid = {'\'', '-', '.', 'I', '_', 'l'};
  Bound b;
  int nearBox = 0;
  for (int i = 0; i < ENG20_LANG_SYMBOL - ENG20_LANG_FIRST; ++i) {
    const SEEDDICT& s = b.slot[i];
    for (int t = 0; t < s.nTemplate; ++t) {
      if (GetDistance64(box, s.pTemplate + (size_t)t * 64, 64) >= 40) continue;
      ++nearBox;
      EXPECT_TRUE(i == 0 && solid.count(s.pCode[t])) << "database " << ENG20_LANG_FIRST + i << " code " << (int)s.pCode[t];
    }
  }
  EXPECT_GT(nearBox, 0) << "the bars' own templates lie there";
}
