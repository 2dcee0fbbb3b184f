// The class list follows GB 2312, Big5 and the committed frequencies, and keeps every class index the
// recogniser names.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "class_list.h"
#include "text_data.h"

namespace {

std::vector<mkmodels::ClassEntry> Built() {
  std::vector<mkmodels::ClassEntry> classes;
  std::string error;
  EXPECT_TRUE(mkmodels::BuildClassList(mkmodels::DefaultDataDir(), &classes, &error)) << error;
  return classes;
}

}  // namespace

TEST(ClassList, RangesAndAnchors) {
  const std::vector<mkmodels::ClassEntry> classes = Built();
  ASSERT_EQ(classes.size(), (size_t)mkmodels::kClassCount);
  for (const std::string& f : mkmodels::CheckAnchors(classes)) ADD_FAILURE() << f;
  // Level 1 in code order from 啊 (B0A1); level 2 starts at 亍 (D8A1).
  EXPECT_EQ(classes[0].unicode, (uint32_t)U'啊');
  EXPECT_EQ(classes[0].gbk, 0xA1B0);
  EXPECT_EQ(classes[3755].unicode, (uint32_t)U'亍');
  // The first Big5 characters outside GB 2312, and their codes.
  EXPECT_EQ(classes[6722].unicode, (uint32_t)U'內');
  EXPECT_EQ(classes[6723].unicode, (uint32_t)U'勻');
  EXPECT_EQ(classes[6722].big5, 0xBAA4);
  // Every class is a character with a GBK code; only the second classes of 、 【 】 repeat one.
  std::map<uint32_t, int> seen;
  for (int c = 0; c < mkmodels::kClassCount; ++c) {
    EXPECT_NE(classes[c].gbk, 0) << c;
    const auto [it, fresh] = seen.emplace(classes[c].unicode, c);
    if (!fresh) {
      EXPECT_TRUE(c == 9719 || c == 9754 || c == 9755) << c << " repeats class " << it->second;
    }
  }
  EXPECT_EQ(seen.size(), (size_t)mkmodels::kClassCount - 3);
  // ASCII classes are one-byte codes stored in both bytes; '`' gives its place to 、.
  EXPECT_EQ(classes[9578].gbk, 0x2121);
  EXPECT_EQ(classes[9641].gbk, 0xA2A1);
  int components = 0;
  for (const char32_t* p = mkmodels::kLevel2Components; *p; ++p) ++components;
  EXPECT_EQ(components, 41);
}

TEST(ClassList, FurtherCharactersByFrequency) {
  const std::vector<mkmodels::ClassEntry> classes = Built();
  ASSERT_EQ(classes.size(), (size_t)mkmodels::kClassCount);
  std::vector<mkmodels::CharFrequency> freq;
  std::string error;
  ASSERT_TRUE(mkmodels::ReadCharFrequencies(mkmodels::DefaultDataDir() + "/char_frequency.tsv", &freq, &error))
      << error;
  std::map<uint32_t, uint64_t> count;
  for (const auto& f : freq) count[f.ch] = f.simplified + f.traditional;
  std::set<uint32_t> earlier;
  for (int c = 0; c < mkmodels::kFurtherFirst; ++c) earlier.insert(classes[c].unicode);
  uint64_t previous = UINT64_MAX, lowest = 0;
  for (int c = mkmodels::kFurtherFirst; c < mkmodels::kAsciiFirst; ++c) {
    const uint32_t u = classes[c].unicode;
    EXPECT_TRUE(u >= 0x4E00 && u <= 0x9FFF) << c;
    EXPECT_FALSE(earlier.count(u)) << c;
    ASSERT_TRUE(count.count(u)) << c;
    EXPECT_LE(count[u], previous) << c;  // most frequent first
    previous = lowest = count[u];
  }
  // No character left out is more frequent than the last one taken (components excepted).
  std::set<uint32_t> taken, components;
  for (const auto& e : classes) taken.insert(e.unicode);
  for (const char32_t* p = mkmodels::kLevel2Components; *p; ++p) components.insert((uint32_t)*p);
  for (const auto& [u, n] : count)
    if (!taken.count(u) && !components.count(u) && u >= 0x4E00 && u <= 0x9FFF) {
      EXPECT_LE(n, lowest) << u;
    }
}

TEST(ClassList, SymbolsFromGb2312Rows) {
  const std::vector<mkmodels::ClassEntry> classes = Built();
  ASSERT_EQ(classes.size(), (size_t)mkmodels::kClassCount);
  for (int c = mkmodels::kSymbolFirst; c < mkmodels::kClassCount; ++c) {
    const uint16_t g = classes[c].gbk;
    // Rows 1 and 2 (A1, A2), and the three full-width marks of row 3 the rules name (： ， ；).
    EXPECT_TRUE((g & 0xFF) == 0xA1 || (g & 0xFF) == 0xA2 || g == 0xBAA3 || g == 0xACA3 || g == 0xBBA3) << c;
  }
  EXPECT_EQ(classes[9680].unicode, (uint32_t)U'ˉ');  // the first free place takes the next of row 1
  EXPECT_EQ(classes[9825].unicode, (uint32_t)U'⒗');  // numbers above ten come last
}

TEST(TextData, Utf8AndRows) {
  std::vector<uint32_t> cps;
  EXPECT_TRUE(mkmodels::DecodeUtf8("a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80", &cps));
  EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x4E00, 0x1F600}));
  EXPECT_FALSE(mkmodels::DecodeUtf8("\xE4\xB8", &cps));
  EXPECT_FALSE(mkmodels::DecodeUtf8("\xFF", &cps));
  EXPECT_FALSE(mkmodels::DecodeUtf8("\xE4\x41\x80", &cps));
  std::vector<mkmodels::CharFrequency> freq;
  std::string error;
  EXPECT_FALSE(mkmodels::ReadCharFrequencies("/nonexistent/char_frequency.tsv", &freq, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}
