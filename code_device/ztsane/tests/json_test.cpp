// Tests of the JSON wrapper: path lookup, typed reads, value texts, arrays, writes and UTF-8 escaping.
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json.h"

namespace {

// The expected values are node addresses, so a match means the lookup landed on the very same node
// of the tree, not on an equal one.
TEST(Json, PathsSkipEmptySegmentsAndEmptyPathsGiveTheRoot) {
  json j(const_cast<char*>(R"({"a":{"b":7},"c":1})"));
  cJSON* root = j.find(nullptr);
  ASSERT_NE(root, nullptr);
  struct Case {
    const char* path;
    cJSON* expected;
  } cases[] = {{"", root}, {"/", root}, {"///", root}, {"a/b", j.find("a/b")}, {"a//b/", j.find("a/b")},
               {"a/x", nullptr}, {"c/d", nullptr}};
  // The table takes its expected nodes from the same lookup, so this check is what keeps the
  // "a//b/" row from passing as null against null.
  ASSERT_NE(j.find("a/b"), nullptr);
  for (const Case& c : cases) EXPECT_EQ(j.find(c.path), c.expected) << c.path;
}

TEST(Json, TypedReadsRefuseOtherTypesAndLeaveTheOutput) {
  json j(const_cast<char*>(R"({"b":true,"n":300,"s":"x","z":null})"));
  // The outputs start with values the JSON doesn't hold, so a refused read that still wrote to its
  // output would show.
  bool b = false;
  int i = -1;
  double d = -1;
  std::string s = "keep";
  EXPECT_TRUE(j.get_value("b", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(j.get_value("n", i));
  EXPECT_EQ(i, 300);
  EXPECT_TRUE(j.get_value("n", d));
  EXPECT_EQ(d, 300.0);
  EXPECT_FALSE(j.get_value("n", s));
  EXPECT_EQ(s, "keep");
  EXPECT_FALSE(j.get_value("s", i));
  // 300 is left from the successful read of "n"; the refused read of the string "s" must not reset
  // it.
  EXPECT_EQ(i, 300);
  EXPECT_FALSE(j.get_value("missing", b));
  EXPECT_TRUE(j.get_value("s", s));
  EXPECT_EQ(s, "x");
}

TEST(Json, ValueAsText) {
  json j(const_cast<char*>(R"({"n":300,"f":false,"t":true,"z":null,"s":"x","big":1e300,"o":{"k":1}})"));
  // The flag matters for numbers: 300 reads as "300.000000" without it and as "300" with it.
  struct Case {
    const char* path;
    bool integer;
    const char* text;
  } cases[] = {{"n", false, "300.000000"}, {"n", true, "300"}, {"f", false, "false"}, {"t", true, "true"},
               {"z", false, "null"},       {"s", false, "x"}};
  for (const Case& c : cases) {
    std::string v;
    EXPECT_TRUE(j.get_value_as_string(c.path, v, c.integer));
    EXPECT_EQ(v, c.text) << c.path;
  }
  std::string v;
  // Written out in full, 1e300 has 301 digits before the decimal point; the text may hold at most
  // 39 characters.
  EXPECT_TRUE(j.get_value_as_string("big", v, false));  // a bounded buffer: cut, never overrun
  EXPECT_LE(v.size(), 39u);
  EXPECT_TRUE(j.get_value_as_string("o", v, false));
  EXPECT_EQ(v, json::to_string(j.find("o")));
  EXPECT_FALSE(j.get_value_as_string("none", v, false));
}

TEST(Json, ArrayElementsAsTexts) {
  json j(const_cast<char*>(R"({"a":[1,"x",true,{"k":2}],"e":[],"o":{}})"));
  // The old element must be gone afterwards: the four array elements give a size of 4, not 5.
  std::vector<std::string> v{"old"};
  ASSERT_TRUE(j.get_as_array("a", v));
  ASSERT_EQ(v.size(), 4u);
  // Array elements use the integer form of a number, unlike the member iteration, which gives
  // "1.000000" for the same 1.
  EXPECT_EQ(v[0], "1");
  EXPECT_EQ(v[1], "x");
  EXPECT_EQ(v[2], "true");
  EXPECT_EQ(v[3], json::to_string(j.find("a")->child->next->next->next));
  EXPECT_TRUE(j.get_as_array("e", v));
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(j.get_as_array("o", v));
}

TEST(Json, IterationOverMembers) {
  json j(const_cast<char*>(R"({"a":1,"b":"x"})"));
  std::string v;
  // first_child sets the position that next_child moves on from; running past the last member
  // returns false and empties the text.
  ASSERT_TRUE(j.first_child(v));
  EXPECT_EQ(v, "1.000000");
  ASSERT_TRUE(j.next_child(v));
  EXPECT_EQ(v, "x");
  EXPECT_FALSE(j.next_child(v));
  EXPECT_EQ(v, "");
  json empty;
  EXPECT_FALSE(empty.first_child(v));
  EXPECT_FALSE(empty.next_child(v));
}

TEST(Json, DeepCopiesAndNoTreeFromBadText) {
  json j(const_cast<char*>(R"({"a":{"b":[1,2]}})"));
  json* copy = nullptr;
  ASSERT_TRUE(j.get_value("a", copy));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->find("b"), j.find("a/b"));
  EXPECT_EQ(json::to_string(copy->find("b")), json::to_string(j.find("a/b")));
  // The copy is a separate heap object with nodes of its own, and the caller has to delete it.
  delete copy;
  EXPECT_FALSE(j.get_value("none", copy));
  json bad(const_cast<char*>("{not json"));
  EXPECT_EQ(bad.find(nullptr), nullptr);
  EXPECT_EQ(bad.to_string(), "");
  EXPECT_FALSE(bad.attach_text(nullptr));
}

TEST(Json, WritesReplaceTheNodeAndNeverCreate) {
  json j(const_cast<char*>(R"({"s":"text","o":{"k":[1,2]},"n":1})"));
  EXPECT_TRUE(j.set_value("s", true));
  cJSON* s = j.find("s");
  EXPECT_TRUE(cJSON_IsTrue(s));
  EXPECT_EQ(s->valuestring, nullptr);  // the old text is released, none kept
  EXPECT_TRUE(j.set_value("o", 5));
  EXPECT_TRUE(cJSON_IsNumber(j.find("o")));
  EXPECT_EQ(j.find("o")->child, nullptr);  // members released too
  EXPECT_TRUE(j.set_value("n", std::string("new")));
  std::string v;
  EXPECT_TRUE(j.get_value("n", v));
  EXPECT_EQ(v, "new");
  EXPECT_TRUE(j.set_value("n", 2.5));
  double d = 0;
  EXPECT_TRUE(j.get_value("n", d));
  EXPECT_EQ(d, 2.5);
  EXPECT_FALSE(j.set_value("missing", 1));
  EXPECT_EQ(j.find("missing"), nullptr);
}

TEST(Json, Utf8ThreeByteSequencesBecomeEscapes) {
  // E5 8D 95 carries the bits 0101 001101 010101, which is 5355 in hex. The literal "\xE5" "a" is
  // split because a hex escape would otherwise swallow the "a" as another digit.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"单面", "\\u5355\\u9762"},
      {"plain ASCII", "plain ASCII"},
      {"\xE5" "a", "\xE5" "a"},      // a lone lead byte is copied
      {"\xE5\x8D", "\xE5\x8D"},      // cut off at the end of the text
      {"", ""},
      {"x\xE4\xB8\x80y", "x\\u4E00y"},
  };
  for (const Case& c : cases) {
    char* out = cJSON_utf8_2_unic(c.in);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, c.out);
    // Each result is a malloc'ed string owned by the caller, even when nothing was escaped.
    free(out);
  }
  EXPECT_EQ(cJSON_utf8_2_unic(nullptr), nullptr);
}

}  // namespace
