// The committed trained tables: their checksums are those of the builder's report, and the sizes,
// anchors and value ranges that the recogniser relies on hold.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "chrec_cnrecog.h"
#include "half_width_templates.h"
#include "mp50_tables.h"
#include "ocr_handle.h"
#include "sha256.h"

namespace {

// Checks the tables compiled into the engine against the builder's report, the word-pair file and
// the layout that the recogniser reads. The checksum test hashes each table and compares it with
// the report's "sha256 name hex" lines; a report that cannot be opened gives an empty map, which
// the count of seven then catches. The model tests read both binary models at fixed byte offsets,
// and the last test binds them to an engine.
std::map<std::string, std::string> ReportChecksums() {
  std::map<std::string, std::string> sums;
  FILE* f = fopen(MKMODELS_REPORT, "r");
  if (!f) return sums;
  char line[512], name[128], hex[128];
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "sha256 %127s %127s", name, hex) == 2) sums[name] = hex;
  fclose(f);
  return sums;
}

template <typename T>
std::string Sum(const T* data, size_t count) {
  // Tables are hashed as little-endian bytes, as the builder writes them.
  std::vector<uint8_t> b;
  // Shifting the value makes the hash independent of the machine's byte order: a two-byte 0xA2A1
  // gives A1, then A2.
  for (size_t i = 0; i < count; ++i)
    for (size_t k = 0; k < sizeof(T); ++k) b.push_back((uint8_t)((uint64_t)data[i] >> (8 * k)));
  return mkmodels::Sha256Hex(b.data(), b.size());
}

// memcpy reads a number at any alignment, which a cast pointer may not; the value is taken in the
// machine's own byte order.
int32_t I32(const uint8_t* p) { int32_t v; memcpy(&v, p, 4); return v; }
uint16_t U16(const uint8_t* p) { uint16_t v; memcpy(&v, p, 2); return v; }

TEST(TrainedTables, ChecksumsMatchTheReport) {
  const std::map<std::string, std::string> sums = ReportChecksums();
  // Seven is the number of tables compared below, so a table added to the report fails here until
  // it gets its own check.
  ASSERT_EQ(7u, sums.size()) << "report " << MKMODELS_REPORT;
  size_t size = 0;
  const uint8_t* mp50 = GetBuiltinMP50Model(&size);
  ASSERT_NE(nullptr, mp50);
  EXPECT_EQ(sums.at("mp50_model"), mkmodels::Sha256Hex(mp50, size));
  const uint8_t* screen = GetBuiltinScreenFontModel(&size);
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(sums.at("screen_model"), mkmodels::Sha256Hex(screen, size));
  EXPECT_EQ(sums.at("m_pbFirstLevelMapIndex"), Sum(m_pbFirstLevelMapIndex, MP50_FIRST_LEVEL_CLUSTERS));
  EXPECT_EQ(sums.at("m_pwSymbolCode"), Sum(m_pwSymbolCode, MP50_SYMBOL_TEMPLATES));
  EXPECT_EQ(sums.at("m_pbSymbolTemplateAdd"), Sum(m_pbSymbolTemplateAdd, MP50_SYMBOL_ADD_TEMPLATES * 64));
  EXPECT_EQ(sums.at("m_pwSymbolCodeAdd"), Sum(m_pwSymbolCodeAdd, MP50_SYMBOL_ADD_TEMPLATES));
  EXPECT_EQ(sums.at("eeelib"), Sum(eeelib, HALF_TEMPLATES * 64));
  EXPECT_NE(0, g_nMp50TablesBuilt);
}

TEST(TrainedTables, Mp50ModelLayoutAndRanges) {
  size_t size = 0;
  const uint8_t* m = GetBuiltinMP50Model(&size);
  // The blocks follow each other without gaps: class numbers up to 38940, the 64 x 768 compression
  // matrix of two-byte weights up to 137244, two template blocks up to 1403804, and at the end the
  // word pairs (1427484 + 129024 = 1556508) and 10000 attribute bytes.
  ASSERT_EQ(1566508u, size);
  std::set<int> classes;
  for (int t = 0; t < MP50_CHARACTER_TEMPLATES; ++t) {
    const int c = U16(m + 2 * t);
    ASSERT_LT(c, 9578) << "template " << t;
    classes.insert(c);
  }
  // Of the 9578 classes below the symbols, 50 have no character template.
  EXPECT_EQ(9528u, classes.size());
  // The first block is 19470 templates of 64 bytes (1246080), as many as there are class numbers
  // before offset 38940.
  const struct {
    size_t at, bytes;
  } templateBlocks[] = {{137244, 1246080}, {1383324, 20480}};
  for (const auto& block : templateBlocks)
    for (size_t i = 0; i < block.bytes; ++i) ASSERT_TRUE(m[block.at + i] >= 10 && m[block.at + i] <= 230) << block.at + i;
  // The compression's largest possible product sum stays inside 32 bits (Kirsch bytes reach 120,
  // mesh counts 16).
  for (int k = 0; k < 64; ++k) {
    int64_t bound = 0;
    // The cast to int16_t restores the sign of a weight; without it -1 would count as 65535.
    // Weights of 32767 throughout would give (512 * 120 + 256 * 16) * 32767 = 2147418112, just
    // under the limit, and the 64-bit sum cannot overflow itself.
    for (int j = 0; j < 768; ++j) bound += (int64_t)(j < 512 ? 120 : 16) * abs((int)(int16_t)U16(m + 38940 + 2 * (k * 768 + j)));
    EXPECT_LT(bound, (int64_t)INT32_MAX) << "row " << k;
  }
  // The index is the first half of the section: 32256 two-byte starts, each 0xFFFF or a place
  // among the 32256 list entries of the second half.
  for (int i = 0; i < 32256; ++i) {
    const int v = U16(m + 1427484 + 2 * i);
    ASSERT_TRUE(v == 0xFFFF || v < 32256) << "word-pair index " << i;
  }
  const std::set<int> attributes = {0, 6, 9, 12, 18, 241, 250};
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(attributes.count(m[1556508 + i])) << "attribute " << i;
}

// The model carries the word-pair section that `mkmodels word-pairs` makes from the class list.
TEST(TrainedTables, WordPairsAreTheBuildersOwn) {
  size_t size = 0;
  const uint8_t* m = GetBuiltinMP50Model(&size);
  ASSERT_EQ(1566508u, size);
  FILE* f = fopen(MKMODELS_WORD_PAIRS, "rb");
  ASSERT_NE(nullptr, f) << MKMODELS_WORD_PAIRS;
  // The spare byte lets a file that is too long show up as 129025 bytes instead of being cut to
  // the right size.
  std::vector<uint8_t> pairs(129024 + 1);
  pairs.resize(fread(pairs.data(), 1, pairs.size(), f));
  fclose(f);
  ASSERT_EQ(129024u, pairs.size());
  EXPECT_EQ(0, memcmp(m + 1427484, pairs.data(), pairs.size()));
}

TEST(TrainedTables, FirstLevelMapAnchors) {
  EXPECT_EQ(45, m_pbFirstLevelMapIndex[0]);
  EXPECT_EQ(139, m_pbFirstLevelMapIndex[1]);
  EXPECT_EQ(163, m_pbFirstLevelMapIndex[2]);
  EXPECT_EQ(216, m_pbFirstLevelMapIndex[3]);
  EXPECT_EQ(19470, m_pbFirstLevelMapIndex[MP50_FIRST_LEVEL_CLUSTERS - 1]);
  // The values rise strictly up to the number of templates, so no cluster is empty: the second one
  // takes 139 - 45 = 94.
  for (int c = 1; c < MP50_FIRST_LEVEL_CLUSTERS; ++c) EXPECT_LT(m_pbFirstLevelMapIndex[c - 1], m_pbFirstLevelMapIndex[c]) << c;
}

TEST(TrainedTables, SymbolTemplateClasses) {
  for (int i = 0; i < MP50_SYMBOL_TEMPLATES; ++i) EXPECT_TRUE(m_pwSymbolCode[i] >= 9578 && m_pwSymbolCode[i] <= 9667) << i;
  // Fixed add-on places: the recogniser's examples and the wide list's two 一 templates.
  const int fixedAt[][2] = {{0, 9581}, {1, 9582}, {2, 9583}, {3, 3222}, {4, 3222}, {5, 9605}, {76, 9606}};
  for (const auto& f : fixedAt) EXPECT_EQ(f[1], m_pwSymbolCodeAdd[f[0]]) << f[0];
  for (int i = 0; i < MP50_SYMBOL_ADD_TEMPLATES; ++i) EXPECT_LT(m_pwSymbolCodeAdd[i], MP50_CLASS_COUNT) << i;
  // The symbols that the line recogniser expects the symbol matcher to answer have templates.
  const std::set<int> add(m_pwSymbolCodeAdd, m_pwSymbolCodeAdd + MP50_SYMBOL_ADD_TEMPLATES);
  // These classes lie above 9667, the highest that the main symbol templates may hold, so only an
  // add-on template can answer them.
  for (int c : {9760, 9761, 9762, 9678, 9732, 9733}) EXPECT_TRUE(add.count(c)) << c;
  // The tall list names tall glyphs: each of its main places holds a class drawn taller than three
  // of its widths in common fonts.
  std::set<int> tall;
  // ASCII classes run in code order from '!' at 9578, so '1' is 9578 + 16 = 9594.
  for (char c : std::string("!'()/1:;I[\\]fijlt|")) tall.insert(9578 + c - '!');
  // A negative entry ends the list. Places from MP50_SYMBOL_TEMPLATES on lie outside
  // m_pwSymbolCode and are passed over.
  for (int i = 0; h_list[i] >= 0; ++i) {
    if (h_list[i] < MP50_SYMBOL_TEMPLATES) {
      EXPECT_TRUE(tall.count(m_pwSymbolCode[h_list[i]])) << h_list[i];
    }
  }
}

TEST(TrainedTables, ScreenModelHeader) {
  size_t size = 0;
  const uint8_t* s = GetBuiltinScreenFontModel(&size);
  ASSERT_EQ(644708u, size);
  EXPECT_EQ(13, I32(s));
  // The name takes 13 bytes with its terminating 0, the length stored before it; three 0xCD bytes
  // then bring the next number to offset 20.
  EXPECT_EQ(0, memcmp(s + 4, "SCRCHAR10.db", 13));
  for (int i = 17; i < 20; ++i) EXPECT_EQ(0xCD, s[i]);
  ASSERT_EQ(9636, I32(s + 20));
  std::set<int> classes;
  // The class numbers start after 9636 blocks of 64 bytes (24 + 616704 = 616728) and end at
  // 636000, where the cluster count stands.
  for (int i = 0; i < 9636; ++i) classes.insert(U16(s + 616728 + 2 * i));
  EXPECT_EQ(9636u, classes.size());
  EXPECT_LE(*classes.rbegin(), 9761);
  ASSERT_EQ(128, I32(s + 636000));
  int previous = 0;
  for (int c = 0; c < 128; ++c) {
    const int end = I32(s + 644196 + 4 * c);
    // Equal neighbours are allowed, so a cluster may be empty here, but the last end must cover
    // all 9636 characters.
    EXPECT_GE(end, previous);
    previous = end;
  }
  EXPECT_EQ(9636, previous);
}

TEST(TrainedTables, EngineBindsTheModels) {
  // calloc clears the handle, so the counts checked below can only come from the binding.
  tagocrhandle* engine = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
  ASSERT_EQ(OCR_OK, BindChineseTables(engine));
  EXPECT_EQ(9636, engine->nScreenCharacterNum);
  EXPECT_EQ(128, engine->nScreenFirstLevelClassNum);
  free(engine);
}

}  // namespace
