// The engine's output codes in Unicode (GBK, Big5 and code page 1252 through iconv), and the
// settings of recognised documents (languages, JPEG quality).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "em_ocrapi.h"
#include "ocr_languages.h"
#include "page_text.h"
#include "text_codes.h"

using namespace imgproc;

namespace {

// A two-byte code as the engine gives it: the lead byte in the low byte.
std::uint16_t Code(unsigned lead, unsigned trail) { return static_cast<std::uint16_t>(lead | (trail << 8)); }

// One case per kind of code the engine can return, in each set that can carry it.
TEST(TextCodes, EveryKindOfCodeBecomesTheCharactersItStandsFor) {
  // Each row fixes one code, the set it is read in and the text it must give. Code() puts the lead
  // byte low, so the first row passes 0xD0D6, the bytes D6 D0 read low byte first. The rows named
  // as UTF-16 bytes are swapped likewise: 0xAC20 holds 20 then AC and must become U+20AC, the euro
  // sign.
  struct Case {
    const char* kind;
    CodeSet set;
    std::uint16_t code;
    // A string and not a single character, since one code can give several (23 gives the three
    // letters ffl) or none (0 gives an empty string).
    std::u32string expected;
  } cases[] = {
      {"GBK two-byte", CodeSet::Gbk, Code(0xD6, 0xD0), U"中"},
      {"GBK two-byte", CodeSet::Gbk, Code(0xCE, 0xC4), U"文"},
      {"GBK full-width mark", CodeSet::Gbk, Code(0xA3, 0xAC), U"，"},
      {"GBK symbol of the chain", CodeSet::Gbk, Code(0xA1, 0xEB), U"‰"},
      {"GBK symbol of the chain", CodeSet::Gbk, Code(0xA3, 0xA4), U"￥"},
      {"GBK symbol of the chain", CodeSet::Gbk, Code(0xA1, 0xED), U"№"},
      {"GBK symbol as UTF-16 bytes", CodeSet::Gbk, 0xAC20, U"€"},
      {"GBK symbol as UTF-16 bytes", CodeSet::Gbk, 0x1621, U"№"},
      {"ASCII in a Chinese line", CodeSet::Gbk, 'A', U"A"},
      {"code page 1252 byte in a Chinese line", CodeSet::Gbk, 0x80, U"€"},
      {"Big5 two-byte", CodeSet::Big5, Code(0xA4, 0xA4), U"中"},
      {"Big5 two-byte", CodeSet::Big5, Code(0xA4, 0xE5), U"文"},
      {"Big5 two-byte", CodeSet::Big5, Code(0xC5, 0xE9), U"體"},
      {"Big5 symbol of the chain", CodeSet::Big5, Code(0xA3, 0xE1), U"€"},
      {"ASCII in a Chinese line", CodeSet::Big5, '7', U"7"},
      {"code page 1252 byte", CodeSet::Western, 0xE9, U"é"},
      {"code page 1252 byte", CodeSet::Western, 0x80, U"€"},
      {"code page 1252 byte", CodeSet::Western, 0x9C, U"œ"},
      {"the engine's yen byte", CodeSet::Western, 0x81, U"￥"},
      {"the engine's numero byte", CodeSet::Western, 0x8D, U"№"},
      {"Unicode value of the Western driver", CodeSet::Western, 0x2116, U"№"},
      {"Unicode value of the Western driver", CodeSet::Western, 0x20AC, U"€"},
      {"Unicode value of the Western driver", CodeSet::Western, 0xFFE5, U"￥"},
      {"ligature ff", CodeSet::Western, 20, U"ff"},
      {"ligature fl", CodeSet::Western, 21, U"fl"},
      {"ligature fi", CodeSet::Western, 22, U"fi"},
      {"ligature ffl", CodeSet::Western, 23, U"ffl"},
      {"ligature ffi", CodeSet::Western, 24, U"ffi"},
      {"ligature rn", CodeSet::Western, 25, U"rn"},
      {"ligature in a Chinese line", CodeSet::Gbk, 22, U"fi"},
      {"ligature in a Chinese line", CodeSet::Big5, 24, U"ffi"},
      {"Pinyin letter", CodeSet::Western, 2, U"ǎ"},
      {"Pinyin letter", CodeSet::Western, 9, U"é"},
      {"Pinyin letter", CodeSet::Western, 15, U"ì"},
      {"Pinyin letter", CodeSet::Western, 27, U"ǘ"},
      {"Pinyin letter", CodeSet::Western, 30, U"ü"},
      {"no character", CodeSet::Gbk, 0, U""},
      {"no character", CodeSet::Western, 31, U""},
      {"no character", CodeSet::Gbk, Code(0xFF, 0xFF), U""},
  };
  for (const Case& c : cases) {
    // A new converter for each row, so no conversion state can pass from one case to the next.
    CodeConverter converter(c.set);
    ASSERT_TRUE(converter.Ready());
    // Both sides are turned into UTF-8 so that a failure prints readable text; the stream after it
    // adds the kind, the code in hexadecimal and the set.
    EXPECT_EQ(Utf8Of(c.expected), Utf8Of(converter.Text(c.code)))
        << c.kind << ": code " << std::hex << c.code << " in set " << static_cast<int>(c.set);
  }
}

TEST(TextCodes, Utf8BothWays) {
  const std::u32string text = U"中文 Big5 體 €";
  // Checked against a literal first: the round trip below would also pass if both directions
  // shared the same mistake.
  EXPECT_EQ("中文 Big5 體 €", Utf8Of(text));
  EXPECT_EQ(text, Utf32Of(Utf8Of(text)));
  // The byte 0xFF cannot occur in well-formed UTF-8, so it must come back as U+00FF, neither
  // dropped nor ending the text early.
  EXPECT_EQ(U"a\xff", Utf32Of("a\xff"));  // a stray byte stands for itself
}

// The rows pin down the grammar: commas, plus signs and spaces separate names, capitals do not
// matter, and engine numbers work as names do. Two Chinese scripts together, two Western languages
// together, an unknown name and an empty text each give an empty list.
TEST(OcrLanguages, NamesBecomeEngineCodes) {
  struct Case {
    const char* names;
    // Compared in order: Chinese comes first even when it is named last, as in "german chinese".
    std::vector<int> codes;
  } cases[] = {
      {"chinese,english", {OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH}},
      {"chinese-trad + english", {OCR_LANG_CHINESE_TRADITIONAL, OCR_LANG_ENGLISH}},
      {"English", {OCR_LANG_ENGLISH}},
      {"french", {OCR_LANG_FRENCH}},
      {"german chinese", {OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_GERMAN}},
      {"2,101", {OCR_LANG_CHINESE_TRADITIONAL, OCR_LANG_ENGLISH}},
      {"chinese,chinese-trad", {}},
      {"english,french", {}},
      {"klingon", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.codes, ParseLanguages(c.names)) << c.names;
}

TEST(OcrLanguages, TheEnvironmentComesFirstAndChineseWithEnglishIsTheDefault) {
  const char* before = std::getenv(kLanguagesVariable);
  // The value is copied before the first setenv, because changing the variable may invalidate the
  // pointer that getenv returned.
  const std::string kept = before ? before : "";
  setenv(kLanguagesVariable, "chinese-trad,english", 1);
  EXPECT_EQ((std::vector<int>{OCR_LANG_CHINESE_TRADITIONAL, OCR_LANG_ENGLISH}), ConfiguredLanguages());
  // A value that names no language must lead to the default pair, not to an empty list.
  setenv(kLanguagesVariable, "not a language", 1);
  const std::vector<int> fallback = ConfiguredLanguages();
  // An assertion and not an expectation, since the next check reads the element at index 1.
  ASSERT_EQ(2u, fallback.size());
  EXPECT_EQ(OCR_LANG_ENGLISH, fallback[1]);
  // Here the old pointer only tells whether the variable was set; the value comes from the copy.
  if (before) setenv(kLanguagesVariable, kept.c_str(), 1);
  else unsetenv(kLanguagesVariable);
}

// Numbers outside 0 to 100 are brought to the nearer end, so 150 gives 100 and -5 gives 0. Text
// that is not a number as a whole gives the default of 80, which is why "85%" yields 80 and not
// 85.
TEST(OcrSettings, TheJpegQualitySettingIsAQualityOrTheDefault) {
  struct Case {
    const char* text;
    int quality;
  } cases[] = {{"35", 35}, {"0", 0}, {"100", 100}, {"150", 100}, {"-5", 0}, {"", 80}, {"high", 80}, {"85%", 80}};
  for (const Case& c : cases) EXPECT_EQ(c.quality, ParseJpegQuality(c.text)) << c.text;
}

}  // namespace
