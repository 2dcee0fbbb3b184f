// Base64 codec: RFC 4648 output, line breaks, tolerant decoding, foreign high bytes and own alphabets.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gb_json.h"
#include "twainui_test_util.h"

namespace {

// The default line_bytes, 4294967295, means no line breaks. Data goes in by pointer and size, so
// zero bytes are encoded too.
std::string encode(gb::base64& codec, const std::string& data, unsigned int line_bytes = (unsigned int)-1,
                   bool padding = true) {
  return codec.encode(data.data(), data.size(), line_bytes, padding);
}

std::string decode(gb::base64& codec, const std::string& text) { return codec.decode(text.data(), text.size()); }

TEST(Base64, EncodesStandardAlphabet) {
  struct Case {
    std::string data;
    bool padding;
    std::string expected;
  };
  // The last row needs its explicit length to keep the leading zero byte. Its bits 00000000
  // 11111111 00010000 regroup to 0, 15, 60, 16, which is "AP8Q".
  const Case cases[] = {
      {"abc", true, "YWJj"}, {"ab", true, "YWI="}, {"a", true, "YQ=="}, {"a", false, "YQ"},
      {"ab", false, "YWI"},  {"", true, ""},       {std::string("\0\xff\x10", 3), true, "AP8Q"},
  };
  gb::base64 codec;
  for (const Case& c : cases) EXPECT_EQ(encode(codec, c.data, (unsigned int)-1, c.padding), c.expected) << c.data;
}

TEST(Base64, DecodesTolerantly) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Line breaks are skipped, padding ends the text, and left-over bits are dropped. "Y" is 24
  // (011000) and alone still gives a byte, 01100000 = 0x60. In "Y*Q" the groups 24, 0, 16 give
  // 0x60 0x04 with two bits left over.
  const Case cases[] = {
      {"YQ", "a"},          {"YQ==", "a"},       {"YQ==garbage", "a"}, {"Y\r\nQ==", "a"},
      {"Y", "\x60"},        {"YWJj", "abc"},     {"YW\nJj\r\n", "abc"}, {"", ""},
      {"Y*Q", "\x60\x04"},  // '*' is foreign and counts as 0
  };
  gb::base64 codec;
  for (const Case& c : cases) EXPECT_EQ(decode(codec, c.text), c.expected) << c.text;
}

// A byte of 128 or above counts as a foreign character (0), whatever its low 7 bits would index.
TEST(Base64, HighBytesAreForeign) {
  gb::base64 codec;
  const std::string as_zero = decode(codec, "YWAj");  // 'A' is position 0
  for (int byte = 128; byte < 256; ++byte) {
    const std::string text = std::string("YW") + static_cast<char>(byte) + "j";
    EXPECT_EQ(decode(codec, text), as_zero) << byte;
  }
  // 0xE1 has the low bits of 'a'; it must not decode like 'a'.
  EXPECT_NE(decode(codec, "YW\xE1j"), decode(codec, "YWaj"));
}

TEST(Base64, RoundTripsEveryLength) {
  // A fixed seed makes a failure repeatable. The lengths cover each remainder of 3 and pass 57
  // bytes, where a 76-character line is full.
  std::mt19937 random(20240515);
  gb::base64 codec;
  for (size_t length = 0; length < 70; ++length) {
    std::string data(length, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    EXPECT_EQ(decode(codec, encode(codec, data)), data) << length;
    EXPECT_EQ(decode(codec, encode(codec, data, 76)), data) << length;
  }
}

TEST(Base64, LineBreaks) {
  gb::base64 codec;
  const std::string bytes57(57, 'x');
  const std::string line76 = encode(codec, bytes57, 76);
  // 57 bytes make 19 groups, 76 characters; the break follows a full line even when no data comes
  // after it, hence 78.
  EXPECT_EQ(line76.size(), 78u);
  EXPECT_EQ(line76.substr(76), "\r\n");
  EXPECT_EQ(line76.find('\r'), 76u);

  // The rest group is not counted, so it starts the next line.
  const std::string line58 = encode(codec, std::string(58, 'x'), 76);
  // The 58th byte, 'x' (0x78), splits into 30 and 0, "eA" plus padding. No break follows this rest
  // group.
  EXPECT_EQ(line58.substr(76), "\r\neA==");

  EXPECT_EQ(encode(codec, "abcabc", 4), "YWJj\r\nYWJj\r\n");
  // Groups are not split, so a limit of 5 breaks after 4 characters, just as 4 does.
  EXPECT_EQ(encode(codec, "abcabca", 5), "YWJj\r\nYWJj\r\nYQ==");
  // Limits below one group of 4 characters switch line breaks off, as the default does.
  for (unsigned int no_breaks : {0u, 1u, 3u, 4294967295u}) {
    EXPECT_EQ(encode(codec, bytes57, no_breaks).find('\r'), std::string::npos) << no_breaks;
  }
}

TEST(Base64, OwnAlphabets) {
  const std::string standard = gb::base64_default_table;
  std::string reversed(standard.rbegin(), standard.rend());

  struct Case {
    std::string table;
    bool accepted;
  };
  std::string duplicate = standard;
  duplicate[10] = duplicate[20];
  std::string high = standard;
  high[5] = '\xC1';
  const Case cases[] = {
      {reversed, true},
      {standard.substr(0, 63), false},
      {duplicate, false},
      {high, false},
      {reversed + reversed[0], false},  // a character after the 64th repeats the first
  };
  // A new codec per case starts with the standard alphabet, which the check after a refusal relies
  // on.
  for (const Case& c : cases) {
    gb::base64 codec;
    EXPECT_EQ(codec.is_valid_base64_table(c.table.c_str()), c.accepted) << c.table;
    EXPECT_EQ(codec.initialize_base64_table(c.table.c_str()), c.accepted) << c.table;
    // A refused alphabet leaves the installed one.
    if (!c.accepted) {
      EXPECT_EQ(encode(codec, "abc"), "YWJj") << c.table;
    }
  }

  gb::base64 codec;
  ASSERT_TRUE(codec.set_base64_table(reversed.c_str()));
  const std::string text = encode(codec, "hello");
  EXPECT_EQ(decode(codec, text), "hello");
  // Shows that the reversed alphabet was really used; the round trip alone would also pass with
  // the standard one.
  EXPECT_NE(text, "aGVsbG8=");
  EXPECT_TRUE(codec.set_base64_table(nullptr));
  EXPECT_EQ(encode(codec, "hello"), "aGVsbG8=");
}

TEST(Base64, PaddingAvoidsTheAlphabet) {
  const std::string standard = gb::base64_default_table;
  struct Case {
    std::string table;
    char padding;
  };
  std::string with_equals = standard;
  with_equals[62] = '=';  // '+' replaced
  std::string with_both = with_equals;
  with_both[63] = '!';  // '/' replaced
  std::string with_quote = with_both;
  with_quote[0] = '"';  // 'A' replaced
  // The padding is '=' unless the alphabet contains it, then the first free character of '!', '"',
  // '#'. Decoding has to recognise the same choice.
  const Case cases[] = {{standard, '='}, {with_equals, '!'}, {with_both, '"'}, {with_quote, '#'}};
  for (const Case& c : cases) {
    gb::base64 codec;
    ASSERT_TRUE(codec.set_base64_table(c.table.c_str())) << c.table;
    // One byte leaves two padding characters, so the last character is the padding.
    const std::string text = encode(codec, "a");
    EXPECT_EQ(text.back(), c.padding) << c.table;
    EXPECT_EQ(decode(codec, text), "a") << c.table;
  }
}

TEST(Base64, TooShortTableFallsBackToStandard) {
  gb::base64 codec;
  const std::string standard = gb::base64_default_table;
  // With the reversed alphabet 'Y' (24) would come out as 'n', so "YWJj" below shows that the
  // refused table also removed the one installed before.
  ASSERT_TRUE(codec.set_base64_table(std::string(standard.rbegin(), standard.rend()).c_str()));
  EXPECT_FALSE(codec.initialize_base64_table("ABC"));
  EXPECT_EQ(encode(codec, "abc"), "YWJj");
}

}  // namespace
