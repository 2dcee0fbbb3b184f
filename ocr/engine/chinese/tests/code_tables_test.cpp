// The compiled-in code tables keep the classes the recogniser's rules name.
#include <gtest/gtest.h>

#include "chrec_cnrecog.h"
#include "mp50_tables.h"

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
