// The compiled-in code tables keep the classes the recogniser's rules name.
#include <gtest/gtest.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "chrec_cnrecog.h"
#include "line_postproc.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

int ClassOf(uint16_t unicode) {
  for (int c = 0; c < MP50_CLASS_COUNT; ++c)
    if (g_pwmp50ChnUni[c] == unicode) return c;
  return -1;
}

tagINDEX Candidates(std::vector<uint16_t> codes, uint16_t dist) {
  tagINDEX r;
  memset(&r, 0, sizeof r);
  for (int k = 0; k < CN_CANDIDATES; ++k) {
    r.code[k] = k < (int)codes.size() ? codes[k] : (uint16_t)CN_CODE_END;
    r.dist[k] = (uint16_t)(dist + k);
  }
  r.sWidth = r.sHeight = 30;
  return r;
}

}  // namespace

TEST(CodeTables, NamedClassesAndFolds) {
  // Folds: 6721 stays, 內 and 勻 report 内 and 匀, 弔 becomes 吊 in a simplified block.
  EXPECT_EQ(contCode[6721 - MP50_FOLD_FIRST], 6721);
  EXPECT_EQ(contCode[6722 - MP50_FOLD_FIRST], 1937);
  EXPECT_EQ(contCode[6723 - MP50_FOLD_FIRST], 3423);
  EXPECT_EQ(FT2JTcontCode[6722 - MP50_FT2JT_FIRST], 1937);
  EXPECT_EQ(FT2JTcontCode[6724 - MP50_FT2JT_FIRST], 554);
  const struct {
    int c;
    uint16_t gbk, big5, unicode;
  } cases[] = {
      {0, 0xA1B0, 0xDAB0, 0x554A},     // 啊
      {1937, 0xDAC4, 0, 0x5185},       // 内: no Big5 code
      {3222, 0xBBD2, 0x40A4, 0x4E00},  // 一
      {6722, 0xC883, 0xBAA4, 0x5167},  // 內
      {9578, 0x21, 0x21, 0x21},        // '!': one-byte codes come out as the byte
      {9641, 0xA2A1, 0x42A1, 0x3001},  // the ideographic comma at the place of '`'
      {9720, 0xA3A1, 0x43A1, 0x3002},  // 。
      {9827, 0xAAA1, 0, 0x2014},       // —: classes after 9751 have no Big5 code
  };
  for (const auto& k : cases) {
    EXPECT_EQ(EOCR_GetGBKCode(k.c), k.gbk) << k.c;
    EXPECT_EQ(EOCR_GetBig5Code(k.c), k.big5) << k.c;
    EXPECT_EQ(g_pwmp50ChnUni[k.c], k.unicode) << k.c;
  }
  EXPECT_EQ(GetSymbolGBKCode(9578), 0x21);
  // Word-pair addresses: a traditional class shares the address of its simplified class.
  EXPECT_EQ(GetAddress(6722), GetAddress(1937));
  EXPECT_EQ(GetAddress(0), (0xB0 & 0x7F) * 256 + 0xA1);
}

TEST(CodeTables, BuilderWordPairsJoinCommonWordsInBothScripts) {
  // The model builder's word-pair section (index, then lists) over the compiled-in address codes.
  std::ifstream in(MKMODELS_WORD_PAIRS, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 2u * 2 * 32256) << MKMODELS_WORD_PAIRS;
  std::vector<uint16_t> section(bytes.size() / 2);
  memcpy(section.data(), bytes.data(), bytes.size());
  tagocrhandle engine;
  memset(&engine, 0, sizeof engine);
  engine.pBigramIndex = section.data();
  engine.pBigramList = section.data() + 32256;
  const int zhong = ClassOf(0x4E2D), guo = ClassOf(0x56FD), guoTraditional = ClassOf(0x570B), ren = ClassOf(0x4EBA);
  ASSERT_TRUE(zhong >= 0 && guo >= 0 && guoTraditional >= 6722 && ren >= 0);
  const struct {
    int second;
    uint16_t expected;  // distance of both best candidates afterwards
  } cases[] = {{guo, 11}, {guoTraditional, 11}, {9578, 20}};  // '!' makes no word
  for (const auto& k : cases) {
    // 中 in slot 1 of the first box: the word lowers it, and the re-sort puts it first.
    std::vector<tagINDEX> line = {Candidates({(uint16_t)ren, (uint16_t)zhong}, 19),
                                  Candidates({(uint16_t)k.second}, 20)};
    ASSERT_EQ(PostProcess(&engine, line.data(), 2), 1);
    EXPECT_EQ(line[1].dist[0], k.expected) << k.second;
    if (k.expected < 20) {
      EXPECT_EQ(line[0].code[0], zhong) << k.second;
      EXPECT_EQ(line[0].dist[0], 11) << k.second;
    }
  }
}
