// The engine's output codes in Unicode (GBK, Big5 and code page 1252 through iconv), and the
// language setting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "em_ocrapi.h"
#include "ocr_languages.h"
#include "page_text.h"
#include "text_codes.h"

using namespace imgproc;

namespace {

// A two-byte code as the engine gives it: the lead byte in the low byte.
std::uint16_t Code(unsigned lead, unsigned trail) { return static_cast<std::uint16_t>(lead | (trail << 8)); }

TEST(TextCodes, EachSetTurnsItsCodesIntoUnicode) {
  struct Case {
    CodeSet set;
    std::uint16_t code;
    char32_t expected;
  } cases[] = {
      {CodeSet::Gbk, Code(0xD6, 0xD0), U'中'},   {CodeSet::Gbk, Code(0xCE, 0xC4), U'文'},
      {CodeSet::Gbk, Code(0xA3, 0xAC), U'，'},   {CodeSet::Gbk, 'A', U'A'},
      {CodeSet::Gbk, 0xAC20, U'€'},               {CodeSet::Gbk, 0x1621, U'№'},
      {CodeSet::Big5, Code(0xA4, 0xA4), U'中'},  {CodeSet::Big5, Code(0xA4, 0xE5), U'文'},
      {CodeSet::Big5, Code(0xC5, 0xE9), U'體'},  {CodeSet::Big5, Code(0xA3, 0xE1), U'€'},
      {CodeSet::Big5, '7', U'7'},                 {CodeSet::Western, 0xE9, U'é'},
      {CodeSet::Western, 0x80, U'€'},             {CodeSet::Western, 0x9C, U'œ'},
      {CodeSet::Western, 0x2116, U'№'},           {CodeSet::Western, 0x20AC, U'€'},
      {CodeSet::Gbk, 0, 0},                       {CodeSet::Gbk, Code(0xFF, 0xFF), 0},
  };
  for (const Case& c : cases) {
    CodeConverter converter(c.set);
    ASSERT_TRUE(converter.Ready());
    EXPECT_EQ(static_cast<std::uint32_t>(c.expected), static_cast<std::uint32_t>(converter.Convert(c.code)))
        << "code " << std::hex << c.code << " in set " << static_cast<int>(c.set);
  }
}

TEST(TextCodes, Utf8BothWays) {
  const std::u32string text = U"中文 Big5 體 €";
  EXPECT_EQ("中文 Big5 體 €", Utf8Of(text));
  EXPECT_EQ(text, Utf32Of(Utf8Of(text)));
  EXPECT_EQ(U"a\xff", Utf32Of("a\xff"));  // a stray byte stands for itself
}

TEST(OcrLanguages, NamesBecomeEngineCodes) {
  struct Case {
    const char* names;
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
  const std::string kept = before ? before : "";
  setenv(kLanguagesVariable, "chinese-trad,english", 1);
  EXPECT_EQ((std::vector<int>{OCR_LANG_CHINESE_TRADITIONAL, OCR_LANG_ENGLISH}), ConfiguredLanguages());
  setenv(kLanguagesVariable, "not a language", 1);
  const std::vector<int> fallback = ConfiguredLanguages();
  ASSERT_EQ(2u, fallback.size());
  EXPECT_EQ(OCR_LANG_ENGLISH, fallback[1]);
  if (before) setenv(kLanguagesVariable, kept.c_str(), 1);
  else unsetenv(kLanguagesVariable);
}

}  // namespace
