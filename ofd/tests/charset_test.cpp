// Wide, UTF-8 and local conversions; every case runs under the C and a Chinese UTF-8 locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "libofd/CharsetCvt.h"

using namespace libofd;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

std::wstring Wide(std::initializer_list<long> cps) {
  std::wstring s;
  for (long c : cps) s.push_back(static_cast<wchar_t>(c));
  return s;
}

// The caller's locale (from the environment under ctest) is selected for each test.
class Charset : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, ""); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(Charset, WideToUtf8Table) {
  struct Case {
    std::wstring in;
    std::string out;
  } cases[] = {
      {Wide({0x4E2D}), Bytes({0xE4, 0xB8, 0xAD})},
      {Wide({0xE9}), Bytes({0xC3, 0xA9})},
      {Wide({0x1F600}), Bytes({0xF0, 0x9F, 0x98, 0x80})},
      {Wide({'A', 0, 'B'}), "A"},
      {L"", ""},
      // Code points XML cannot carry become U+FFFD; C0 controls other than TAB, LF, CR go.
      {Wide({-5}), Bytes({0xEF, 0xBF, 0xBD})},
      {Wide({0xD800, 'x'}), Bytes({0xEF, 0xBF, 0xBD, 'x'})},
      {Wide({0x110000}), Bytes({0xEF, 0xBF, 0xBD})},
      {Wide({0xFFFF}), Bytes({0xEF, 0xBF, 0xBD})},
      {Wide({'a', 0x01, 0x1B, '\t', '\n', '\r', 'b'}), "a\t\n\rb"},
      {Wide({0x10FFFF}), Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, ws2utfs(c.in));
  EXPECT_EQ("", ws2utfs(static_cast<const wchar_t*>(nullptr)));
}

TEST_F(Charset, EncoderReportsAFullBuffer) {
  char buf[8];
  std::memset(buf, 0x55, sizeof buf);
  EXPECT_EQ(-1, Uni2UTF(Wide({0x4E2D}), buf, 2));
  EXPECT_EQ(0x55, static_cast<unsigned char>(buf[0]));  // nothing written
  EXPECT_EQ(3, Uni2UTF(Wide({0x4E2D}), buf, 3));
  EXPECT_EQ(-1, Uni2UTF(L"abc", nullptr, 8));
  EXPECT_EQ(-1, Uni2UTF(L"abc", buf, 2));
  EXPECT_EQ('a', buf[0]);  // the bytes before the stop stay
}

TEST_F(Charset, Utf8ToWideTable) {
  struct Case {
    std::string in;
    std::wstring out;
  } cases[] = {
      {Bytes({0xE4, 0xB8, 0xAD}), Wide({0x4E2D})},
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), Wide({0x1F600})},
      {Bytes({0xF1, 0x80, 0x80, 0x80}), Wide({0x40000})},
      {"plain", L"plain"},
      // A sequence cut by the end of the text stops at the terminator, one U+FFFD per byte.
      {Bytes({'a', 0xE4, 0xB8}), Wide({'a', 0xFFFD, 0xFFFD})},
      {Bytes({0x80, 'z'}), Wide({0xFFFD, 'z'})},
      {Bytes({0xC0, 0x80}), Wide({0xFFFD, 0xFFFD})},  // overlong zero
      {Bytes({0xED, 0xA0, 0x80}), Wide({0xFFFD, 0xFFFD, 0xFFFD})},  // surrogate
  };
  for (const auto& c : cases) {
    std::wstring out = L"old";
    EXPECT_EQ(c.out, UTF2Uni(c.in.c_str(), out));
    EXPECT_EQ(c.out, out);
  }
  std::wstring untouched = L"keep";
  EXPECT_EQ(L"", UTF2Uni(nullptr, untouched));
  EXPECT_EQ(L"keep", untouched);
}

TEST_F(Charset, DecoderNeverReadsPastTheBuffer) {
  // An exactly sized heap buffer: AddressSanitizer reports any read past the terminator.
  const char lead[] = {static_cast<char>(0xF0), 0};
  char* heap = new char[sizeof lead];
  std::memcpy(heap, lead, sizeof lead);
  std::wstring out;
  EXPECT_EQ(Wide({0xFFFD}), UTF2Uni(heap, out));
  delete[] heap;
}

TEST_F(Charset, Utf8ForXmlKeepsValidTextAndCleansTheRest) {
  std::string valid = Bytes({'A', 0xE4, 0xB8, 0xAD, '\n'});
  EXPECT_EQ(valid, Utf8ForXml(valid));
  EXPECT_EQ(Bytes({'a', 0xEF, 0xBF, 0xBD, 'b'}), Utf8ForXml(Bytes({'a', 0xFF, 'b'})));
  EXPECT_EQ("ab", Utf8ForXml(Bytes({'a', 0x07, 'b'})));
}

TEST_F(Charset, StandardConvertersRoundTripAndReportErrors) {
  std::wstring text = Wide({'O', 0x4E2D, 0x1F600});
  EXPECT_EQ(text, UTF8ToUnicode(UnicodeToUTF8(text)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(L"", UTF8ToUnicode(Bytes({0xFF})));
  EXPECT_EQ("wstring_convert::from_bytes\n", testing::internal::GetCapturedStderr());
  EXPECT_EQ("", UnicodeToUTF8(L""));
}

TEST_F(Charset, LocalEncodingFallsBackToTheCurrentLocale) {
  // No system here has a locale named "chs": the conversions use the caller's locale.
  std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  const bool utf8 = ctype.find("UTF-8") != std::string::npos || ctype.find("utf8") != std::string::npos;
  std::wstring mixed = Wide({'A', 0x4E2D});
  if (utf8) {
    EXPECT_EQ(Bytes({'A', 0xE4, 0xB8, 0xAD}), UnicodeToANSI(mixed));
    EXPECT_EQ(mixed, ANSIToUnicode(Bytes({'A', 0xE4, 0xB8, 0xAD})));
    EXPECT_EQ(Bytes({'A', 0xE4, 0xB8, 0xAD}), ws2s(mixed));  // four bytes fit in twice two
    EXPECT_EQ("", ws2s(Wide({0x4E2D})));                       // three bytes do not fit in two
  } else {
    EXPECT_EQ("", UnicodeToANSI(mixed));
    EXPECT_EQ("A", ws2s(mixed));
    EXPECT_EQ(L"", ANSIToUnicode(Bytes({0xE4, 0xB8, 0xAD})));
  }
  EXPECT_EQ(L"00001.jpg", s2ws("00001.jpg"));
  EXPECT_EQ("plain", s2utfs("plain"));
  EXPECT_EQ("plain", utfs2s("plain"));
  EXPECT_EQ("", ws2s(L""));
  EXPECT_EQ(L"", s2ws(""));
  // The caller's locale is the same afterwards.
  EXPECT_EQ(ctype, std::setlocale(LC_CTYPE, nullptr));
}

TEST_F(Charset, LocalConversionNeverExceedsTwoBytesPerCharacter) {
  std::wstring many(40, static_cast<wchar_t>(0x4E2D));
  EXPECT_LE(ws2s(many).size(), 2 * many.size());
}

}  // namespace
