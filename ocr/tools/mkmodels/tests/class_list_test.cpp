// The class list follows GB 2312 and Big5 and keeps every class index the recogniser names.
#include <gtest/gtest.h>

#include <set>

#include "class_list.h"

TEST(ClassList, RangesAndAnchors) {
  std::vector<mkmodels::ClassEntry> classes;
  std::string error;
  ASSERT_TRUE(mkmodels::BuildClassList(&classes, &error)) << error;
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
  // Every built class is a distinct character with a GBK code.
  std::set<uint32_t> seen;
  for (int c = 0; c < mkmodels::kFurtherFirst; ++c) {
    EXPECT_TRUE(seen.insert(classes[c].unicode).second) << c;
    EXPECT_NE(classes[c].gbk, 0) << c;
  }
  // ASCII classes are one-byte codes stored in both bytes.
  EXPECT_EQ(classes[9578].gbk, 0x2121);
  int components = 0;
  for (const char32_t* p = mkmodels::kLevel2Components; *p; ++p) ++components;
  EXPECT_EQ(components, 41);
}
