// JSON tree wrapper: paths, typed reads and writes, member order, walks that remove, moves and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gb_json.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::Held;

// Lookup starts at the root of {"a":{"b":1}}, and runs of slashes count as one: "//a///b//" comes
// down to a, then b, and reads 1. "" and "/" have no segment left and fail, and "b" fails because
// it is not a member of the root.
TEST(JsonTree, PathsDropEmptySegments) {
  struct Case {
    const char* path;
    bool found;
  };
  const Case cases[] = {
      {"a/b", true}, {"a//b", true}, {"/a/b", true}, {"a/b/", true}, {"//a///b//", true},
      {"", false},   {"/", false},   {"a/c", false}, {"b", false},
  };
  Held<gb::json> tree(new gb::json("{\"a\":{\"b\":1}}"));
  for (const Case& c : cases) {
    // The tree does not hold -7, so finding it afterwards shows that a failed lookup left the
    // caller's variable alone.
    int value = -7;
    EXPECT_EQ(tree->get_value(c.path, value), c.found) << c.path;
    EXPECT_EQ(value, c.found ? 1 : -7) << c.path;
  }
}

// Overwriting x with a value of another type keeps it ahead of y, so a rewrite does not remove and
// append. A path with a missing parent, such as z/deep, creates the parent object on the way.
TEST(JsonTree, WritesKeepFirstPositionAndChangeType) {
  Held<gb::json> tree(new gb::json());
  EXPECT_EQ(tree->count(), 0);
  EXPECT_TRUE(tree->set_value("x", 5));
  EXPECT_EQ(tree->to_string(false), "{\"x\":5}");
  EXPECT_TRUE(tree->set_value("y", "t"));
  EXPECT_EQ(tree->to_string(false), "{\"x\":5,\"y\":\"t\"}");
  EXPECT_TRUE(tree->set_value("x", false));
  EXPECT_EQ(tree->to_string(false), "{\"x\":false,\"y\":\"t\"}");
  EXPECT_TRUE(tree->set_value("z/deep", std::string("v")));
  EXPECT_EQ(tree->to_string(false), "{\"x\":false,\"y\":\"t\",\"z\":{\"deep\":\"v\"}}");
  // The count covers direct members: x, y and z give 3, and z/deep adds nothing.
  EXPECT_EQ(tree->count(), 3);
}

// The old 5 and "text" are lost without an error: a write through a plain value replaces it by an
// object at the same position.
TEST(JsonTree, WriteBelowPlainValueTurnsItIntoObject) {
  Held<gb::json> tree(new gb::json("{\"a\":5,\"b\":\"text\"}"));
  EXPECT_TRUE(tree->set_value("a/x", 1));
  EXPECT_TRUE(tree->set_value("b/y", true));
  EXPECT_EQ(tree->to_string(false), "{\"a\":{\"x\":1},\"b\":{\"y\":true}}");
}

// The two number types convert into each other, the fraction being cut off (2.5 reads as 2), while
// a text or bool read of a number fails. The targets are seeded with recognisable values because a
// failed read must not write to them.
TEST(JsonTree, TypedReadsNeedMatchingType) {
  Held<gb::json> tree(new gb::json());
  tree->set_value("x", 2.5);
  int integer = 0;
  EXPECT_TRUE(tree->get_value("x", integer));
  EXPECT_EQ(integer, 2);
  double real = 0;
  EXPECT_TRUE(tree->get_value("x", real));
  EXPECT_DOUBLE_EQ(real, 2.5);
  std::string text = "untouched";
  EXPECT_FALSE(tree->get_value("x", text));
  EXPECT_EQ(text, "untouched");
  bool flag = true;
  EXPECT_FALSE(tree->get_value("x", flag));
  EXPECT_TRUE(flag);

  // Doubles beyond the int range keep a saturated integer view, never an undefined conversion.
  tree->set_value("big", 1e300);
  tree->set_value("small", -1e300);
  EXPECT_TRUE(tree->get_value("big", integer));
  EXPECT_EQ(integer, 2147483647);
  EXPECT_TRUE(tree->get_value("small", integer));
  // The lowest int is written as a subtraction because 2147483648 by itself does not fit in an
  // int.
  EXPECT_EQ(integer, -2147483647 - 1);
}

// Every JSON type has a text form here, null included, so the call succeeds for all these rows.
// Strings come without quotes, arrays and objects are printed compactly ("[1, 2]" loses its
// space), and numbers have six decimals unless the integer form is asked for.
TEST(JsonTree, ValuesAsText) {
  struct Case {
    const char* json;
    bool integer;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"v\":7}", false, "7.000000"},
      {"{\"v\":7}", true, "7"},
      {"{\"v\":300}", false, "300.000000"},
      {"{\"v\":true}", false, "true"},
      {"{\"v\":false}", false, "false"},
      {"{\"v\":null}", false, "null"},
      {"{\"v\":\"text\"}", false, "text"},
      {"{\"v\":[1, 2]}", false, "[1,2]"},
      {"{\"v\":{\"a\": 1}}", false, "{\"a\":1}"},
  };
  for (const Case& c : cases) {
    Held<gb::json> tree(new gb::json(c.json));
    std::string text;
    EXPECT_TRUE(tree->get_value_as_string("v", text, c.integer)) << c.json;
    EXPECT_EQ(text, c.expected) << c.json;
  }
  Held<gb::json> huge(new gb::json("{\"v\":1e300}"));
  std::string text;
  EXPECT_TRUE(huge->get_value_as_string("v", text));
  // 1e300 has 301 digits before the point; the point and six decimals add 7, which makes 308
  // characters. A small fixed buffer would fail here.
  EXPECT_EQ(text.size(), 301u + 7u);  // every digit of "%f", not a cut-off text
}

// Members come in the order of the text (b, a, c), not sorted by key. The walk hands out values in
// the real-number form, hence "1.000000" for a, and a nested object as its compact text.
TEST(JsonTree, WalkInDocumentOrder) {
  Held<gb::json> tree(new gb::json("{\"b\":\"2\",\"a\":1,\"c\":{\"x\":true}}"));
  std::vector<std::pair<std::string, std::string>> seen;
  std::string value, name;
  for (bool more = tree->first_child(value, &name); more; more = tree->next_child(value, &name))
    seen.emplace_back(name, value);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"b", "2"}, {"a", "1.000000"}, {"c", "{\"x\":true}"}};
  EXPECT_EQ(seen, expected);

  Held<gb::json> empty(new gb::json());
  // With no members the walk ends at its first call, and the value comes back as empty text.
  EXPECT_FALSE(empty->first_child(value, &name));
  EXPECT_EQ(value, "");
}

// Removing members while walking: the walk goes on with the member after the removed one.
TEST(JsonTree, RemoveDuringWalk) {
  struct Case {
    std::vector<std::string> remove_when_on;  // keys removed when the cursor reaches them
    std::vector<std::string> expected_seen;
    const char* expected_text;
  };
  // Each row must still see a, b and c, so a removal may neither skip the following member nor end
  // the walk early. With {"a", "b"}, a is removed on the first step and b on the second, c is
  // still reached, and {"c":3} remains. Removing all three leaves an empty object, not an empty
  // text.
  const Case cases[] = {
      {{"b"}, {"a", "b", "c"}, "{\"a\":1,\"c\":3}"},
      {{"a"}, {"a", "b", "c"}, "{\"b\":2,\"c\":3}"},
      {{"a", "b"}, {"a", "b", "c"}, "{\"c\":3}"},
      {{"a", "b", "c"}, {"a", "b", "c"}, "{}"},
      {{"c"}, {"a", "b", "c"}, "{\"a\":1,\"b\":2}"},
  };
  for (const Case& c : cases) {
    Held<gb::json> tree(new gb::json("{\"a\":1,\"b\":2,\"c\":3}"));
    std::vector<std::string> seen;
    std::string value, name;
    for (bool more = tree->first_child(value, &name); more; more = tree->next_child(value, &name)) {
      seen.push_back(name);
      for (const std::string& key : c.remove_when_on) {
        if (key == name) {
          EXPECT_TRUE(tree->remove(key.c_str()));
        }
      }
    }
    EXPECT_EQ(seen, c.expected_seen);
    EXPECT_EQ(tree->to_string(false), c.expected_text);
  }
}

// After the first member was removed under the cursor, removing the member that would come next must
// not leave the walk on freed memory.
TEST(JsonTree, RemoveOfParkedNextMember) {
  Held<gb::json> tree(new gb::json("{\"a\":1,\"b\":2,\"c\":3}"));
  std::string value, name;
  ASSERT_TRUE(tree->first_child(value, &name));
  EXPECT_TRUE(tree->remove("a"));
  // With a gone, the walk is due to continue at b. Removing b as well has to push that position on
  // to c.
  EXPECT_TRUE(tree->remove("b"));
  ASSERT_TRUE(tree->next_child(value, &name));
  EXPECT_EQ(name, "c");
  EXPECT_FALSE(tree->next_child(value, &name));
}

// A null path means "append", which works for an array and is refused for an object, since a
// member there needs a key. The refused call leaves the object unchanged.
TEST(JsonTree, AppendWithoutPath) {
  Held<gb::json> object(new gb::json("{\"a\":1}"));
  EXPECT_FALSE(object->set_value(nullptr, 1));
  EXPECT_EQ(object->to_string(false), "{\"a\":1}");

  Held<gb::json> array(new gb::json("[]"));
  EXPECT_TRUE(array->set_value(nullptr, 1));
  EXPECT_TRUE(array->set_value(nullptr, "t"));
  EXPECT_TRUE(array->set_value(nullptr, true));
  EXPECT_TRUE(array->set_value(nullptr, 0.5));
  EXPECT_EQ(array->to_string(false), "[1,\"t\",true,0.5]");

  array->clear();
  EXPECT_TRUE(array->set_value(nullptr, 2));  // an array wrapper without tree starts a new array
  EXPECT_EQ(array->to_string(false), "[2]");
}

// An empty or null new key, an empty path and a missing member are all refused, and the text is
// compared once after the four calls to show that none of them changed anything.
TEST(JsonTree, ChangeKeyKeepsPosition) {
  Held<gb::json> tree(new gb::json("{\"a\":1,\"b\":2}"));
  EXPECT_FALSE(tree->change_key("a", ""));
  EXPECT_FALSE(tree->change_key("a", nullptr));
  EXPECT_FALSE(tree->change_key("", "z"));
  EXPECT_FALSE(tree->change_key("missing", "z"));
  EXPECT_EQ(tree->to_string(false), "{\"a\":1,\"b\":2}");
  // The new key is much longer than the old one, so the rename cannot rely on the space of the old
  // key text. The member stays ahead of b.
  EXPECT_TRUE(tree->change_key("a", "a-much-longer-key"));
  EXPECT_EQ(tree->to_string(false), "{\"a-much-longer-key\":1,\"b\":2}");
}

// Passing a wrapper as the value moves its tree instead of copying it. The target takes over the
// nodes at the position of the replaced member, and the source wrapper stays a valid object
// without a tree, with empty text and a count of 0.
TEST(JsonTree, MoveOtherTreeIn) {
  Held<gb::json> tree(new gb::json("{\"a\":1,\"b\":2,\"c\":3}"));
  Held<gb::json> other(new gb::json("{\"x\":[1,2]}"));
  EXPECT_TRUE(tree->set_value("b", other.get()));
  EXPECT_EQ(tree->to_string(false), "{\"a\":1,\"b\":{\"x\":[1,2]},\"c\":3}");
  EXPECT_EQ(other->to_string(false), "");
  // A tree cannot become a member of itself, as the nodes would then form a loop.
  EXPECT_FALSE(tree->set_value("c", tree.get()));

  Held<gb::json> array(new gb::json("[0]"));
  Held<gb::json> element(new gb::json("{\"k\":1}"));
  EXPECT_TRUE(array->set_value(nullptr, element.get()));
  EXPECT_EQ(array->to_string(false), "[0,{\"k\":1}]");
  EXPECT_EQ(element->count(), 0);
}

// Replacing the member the cursor stands on keeps the walk going from the new node.
TEST(JsonTree, MoveOverCursor) {
  Held<gb::json> tree(new gb::json("{\"a\":1,\"b\":2,\"c\":3}"));
  std::string value, name;
  ASSERT_TRUE(tree->first_child(value, &name));
  ASSERT_TRUE(tree->next_child(value, &name));
  Held<gb::json> other(new gb::json("[9]"));
  // The cursor stands on b while its node is exchanged for the array [9]. The next step must start
  // from the replacement to reach c.
  EXPECT_TRUE(tree->set_value("b", other.get()));
  ASSERT_TRUE(tree->next_child(value, &name));
  EXPECT_EQ(name, "c");
}

// Reading a member into a wrapper pointer yields an independent copy: setting b to 2 in the copy
// leaves 1 in the original.
TEST(JsonTree, CopiesAreDeep) {
  Held<gb::json> tree(new gb::json("{\"a\":{\"b\":1}}"));
  gb::json* child = nullptr;
  ASSERT_TRUE(tree->get_value("a", child));
  Held<gb::json> held(child);
  child->set_value("b", 2);
  int value = 0;
  EXPECT_TRUE(tree->get_value("a/b", value));
  EXPECT_EQ(value, 1);
  // This pointer value is compared but not dereferenced. It shows that a failed read does not even
  // store null, so callers must initialise the pointer themselves.
  gb::json* untouched = reinterpret_cast<gb::json*>(0x1);
  EXPECT_FALSE(tree->get_value("missing", untouched));
  EXPECT_EQ(untouched, reinterpret_cast<gb::json*>(0x1));

  cJSON* node = cJSON_Parse("{\"n\":[1,\"s\",{\"o\":null},true]}");
  Held<gb::json> copy(new gb::json());
  EXPECT_TRUE(copy->attach_cjson(node));
  // The source node is deleted before the copy is read, so attach_cjson must have duplicated it.
  // The caller remains the owner of the node it passed in.
  cJSON_Delete(node);
  std::vector<std::string> items;
  EXPECT_TRUE(copy->get_as_array("n", items));
  // Nested elements come out in cJSON's formatted layout with line breaks and tabs, unlike the
  // compact text of get_value_as_string. Whole numbers have no decimals here.
  const std::vector<std::string> expected = {"1", "s", "{\n\t\"o\":\tnull\n}", "true"};
  EXPECT_EQ(items, expected);
  EXPECT_FALSE(copy->get_as_array("missing", items));
  // A failed array read empties the list, whereas the typed reads above leave their target as it
  // was.
  EXPECT_TRUE(items.empty());
}

// A failed attach does not roll back: the earlier [1] is gone as well, and the wrapper then
// answers like one without a tree, with empty text, a count of 0 and refused removals.
TEST(JsonTree, AttachFailureLeavesNoTree) {
  Held<gb::json> tree(new gb::json("[1]"));
  EXPECT_FALSE(tree->attach_text("{not json"));
  EXPECT_EQ(tree->to_string(false), "");
  EXPECT_EQ(tree->count(), 0);
  EXPECT_FALSE(tree->remove("a"));
  // The failed attach keeps the array flag, so an append starts a new array.
  EXPECT_TRUE(tree->set_value(nullptr, 1));
  EXPECT_EQ(tree->to_string(false), "[1]");
}

TEST(JsonTree, ReferenceCount) {
  // A new object starts with one reference, and both calls return the count after the change. The
  // pointer must not be used once release has returned 0.
  gb::json* tree = new gb::json();
  EXPECT_EQ(tree->add_ref(), 2);
  EXPECT_EQ(tree->release(), 1);
  EXPECT_EQ(tree->release(), 0);  // deleted here; LeakSanitizer checks the rest
}

}  // namespace
