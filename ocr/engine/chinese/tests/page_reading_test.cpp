// The page tests' and benchmarks' writing of recognised regions: the raw bytes of the output codes and
// their text as the Western engine's output in UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_reading.h"

namespace {

struct CodeCase {
  const char* name;
  unsigned short code;
  const char* bytes;  // as AppendCodeBytes writes them
  size_t byteCount;
  const char* westernText;  // UTF-8; null for a code the Western engine does not return
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

// A region of one line of a single code.
std::string RegionText(unsigned short code, PageReading* r) {
  unsigned short codes[] = {code, 0};
  unsigned short dists[] = {0, 0};
  TOCRRECT box = {0, 0, 9, 9};
  TOCRTextLine line = {codes, dists, box, &box, 1};
  TOCRTextRgn region = {box, 0, 0, &line, 1};
  AppendRegionBytes(&region, 1, r);
  return r->westernText;
}

class PageReadingCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PageReadingCodes, WritesTheBytesAndTheWesternText) {
  const CodeCase& c = GetParam();
  PageReading r;
  const std::string text = RegionText(c.code, &r);
  EXPECT_EQ(std::string(c.bytes, c.byteCount) + "\n", r.bytes);
  if (c.westernText) {
    EXPECT_EQ(std::string(c.westernText) + "\n", text);
  }
  EXPECT_EQ(1, r.lines);
}

INSTANTIATE_TEST_SUITE_P(Codes, PageReadingCodes,
                         ::testing::Values(CodeCase{"letter", 'a', "a", 1, "a"},
                                           CodeCase{"accented letter of code page 1252", 0xE9, "\xE9", 1, "\xC3\xA9"},
                                           CodeCase{"typographic quote of code page 1252", 0x93, "\x93", 1,
                                                    "\xE2\x80\x9C"},
                                           // The four signs the Western engine returns as Unicode values.
                                           CodeCase{"euro sign", 0x20AC, "\xAC\x20", 2, "\xE2\x82\xAC"},
                                           CodeCase{"per mille sign", 0x2030, "\x30\x20", 2, "\xE2\x80\xB0"},
                                           CodeCase{"fullwidth yen sign", 0xFFE5, "\xE5\xFF", 2, "\xEF\xBF\xA5"},
                                           CodeCase{"numero sign", 0x2116, "\x16\x21", 2, "\xE2\x84\x96"},
                                           // A GBK code keeps its lead byte first in the bytes.
                                           CodeCase{"two-byte Chinese code", 0xD0D6, "\xD6\xD0", 2, nullptr}),
                         [](const ::testing::TestParamInfo<CodeCase>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

TEST(PageReadingCodes, WesternTextKeepsTheLinesAndRegions) {
  // A line of a price and a per mille rate, and a second region beginning with the numero sign.
  unsigned short first[] = {'1', '2', 0x20AC, ' ', '3', 0x2030, 0};
  unsigned short second[] = {0x2116, '7', 0};
  unsigned short dists[8] = {0};
  TOCRRECT box = {0, 0, 9, 9};
  TOCRRECT boxes[8] = {};
  TOCRTextLine lines[] = {{first, dists, box, boxes, 6}, {second, dists, box, boxes, 2}};
  TOCRTextRgn regions[] = {{box, 0, 0, &lines[0], 1}, {box, 0, 1, &lines[1], 1}};
  PageReading r;
  AppendRegionBytes(regions, 2, &r);
  EXPECT_EQ(
      "12\xE2\x82\xAC 3\xE2\x80\xB0\n\n\xE2\x84\x96"
      "7\n",
      r.westernText);
  EXPECT_EQ(2, r.regions);
  EXPECT_EQ(2, r.lines);
}

}  // namespace
