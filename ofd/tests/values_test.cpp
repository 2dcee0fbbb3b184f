// Value types, the splitter, the identifier table and identifier registration.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <clocale>

#include "libofd/common.h"
#include "libofd/exception.h"

using namespace libofd;

namespace {

// The smallest object that can be registered: it adds nothing to CT_Base, so these tests depend on
// no real document class.
struct Thing : CT_Base {};

// Only one slash is removed, so "a//" keeps one. The path "/" becomes empty by this and therefore
// counts as null, while a leading slash stays.
TEST(Values, LocationDropsOneTrailingSlash) {
  EXPECT_EQ("Doc_0", ST_Loc("Doc_0/").GetPath());
  EXPECT_EQ("a/", ST_Loc("a//").GetPath());
  EXPECT_TRUE(ST_Loc("/").IsNull());
  EXPECT_EQ("/x", std::string(ST_Loc("/x")));
  EXPECT_TRUE(ST_Loc().IsNull());
}

TEST(Values, SplitSeparatesOnAnyWhiteSpace) {
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Split("  1 2\t3\n"));
  EXPECT_TRUE(Split("").empty());
  EXPECT_TRUE(Split(" \v\f\r").empty());
}

TEST(Values, ArrayKeepsItsContent) {
  ST_Array ctm("CTM", "1 0 0 1 0 0");
  EXPECT_EQ(6u, ctm.size());
  EXPECT_EQ("1 0 0 1 0 0", ctm.GetAllContent());
  EXPECT_TRUE(ctm.contains("1"));
  EXPECT_FALSE(ctm.contains("2"));
  EXPECT_EQ("0", ctm[1]);
  // Blank text yields no items, so the array is null, yet its original three spaces are kept.
  // Testing the content for emptiness is thus no substitute for IsNull().
  ST_Array blank = ST_Array::Parse("Value", "   ");
  EXPECT_TRUE(blank.IsNull());
  EXPECT_EQ("   ", blank.GetAllContent());
}

TEST(Values, BoxParsesAndPrints) {
  ST_Box a4 = ST_Box::Parse("0 0 210 297");
  EXPECT_FALSE(a4.IsNull());
  EXPECT_EQ(210, a4.GetDeltaX());
  EXPECT_EQ(297, a4.GetDeltaY());
  ST_Box three = ST_Box::Parse("1 2 3");
  EXPECT_FALSE(three.IsNull());
  EXPECT_EQ("0.000000 0.000000 0.000000 0.000000", three.ToString());
  // Text that is not a number comes out as an exception of boost, not as one of the library's own
  // types.
  EXPECT_THROW(ST_Box::Parse("a b c d"), boost::bad_lexical_cast);
  EXPECT_EQ("0.000000 0.000000 0.000000 0.000000", ST_Box().ToString());
  EXPECT_EQ("0.500000 -1.000000 10.250000 3.000000", ST_Box(0.5, -1, 10.25, 3).ToString());
  // 1e300 has 301 digits before the decimal point, so FormatDouble must not depend on a short
  // fixed buffer.
  EXPECT_EQ(std::to_string(1e300), FormatDouble(1e300));
}

TEST(Values, NumbersIgnoreACommaDecimalLocale) {
  // A host may select a locale whose decimal mark is a comma; OFD numbers keep the point.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale";
  // The locale belongs to the whole process. The text is therefore made first and compared only
  // after "C" is back, so that a failing check cannot leave the comma locale to later tests.
  std::string text = ST_Box(0.5, 1, 2, 3).ToString();
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ("0.500000 1.000000 2.000000 3.000000", text);
}

TEST(Values, IdentifiersAndTheirNullFlag) {
  // Null is a flag and not a number: an explicit 0 is a value, while a default-built identifier is
  // null.
  EXPECT_FALSE(ST_ID(0).IsNull());
  EXPECT_TRUE(ST_ID().IsNull());
  EXPECT_EQ(12, ST_ID::Parse("12").GetID());
  EXPECT_FALSE(ST_ID::Parse("-3").IsNull());
  // The whole text has to be a whole number: a leading blank, a fraction and a null pointer all
  // throw. A minus sign is fine, as "-3" above shows.
  EXPECT_THROW(ST_ID::Parse(" 12"), boost::bad_lexical_cast);
  EXPECT_THROW(ST_RefID::Parse("1.5"), boost::bad_lexical_cast);
  EXPECT_THROW(ST_ID::Parse(nullptr), boost::bad_lexical_cast);
  EXPECT_EQ(7, ST_RefID::Parse("7").GetRefID());
}

// Only construction with values clears the null flag. SetX(3) stores the 3 but the position still
// counts as null, so code that needs a non-null value has to build it with its coordinates.
TEST(Values, SettersKeepTheNullFlag) {
  ST_Pos p;
  p.SetX(3);
  EXPECT_TRUE(p.IsNull());
  EXPECT_EQ(3, p.GetX());
  ST_Box b;
  b.SetX(4);
  EXPECT_TRUE(b.IsNull());
  EXPECT_FALSE(ST_Pos(0, 0).IsNull());
}

TEST(Values, TableRegistersOnceAndRefusesDuplicates) {
  auto table = std::make_shared<ID_Table>();
  auto first = std::make_shared<Thing>();
  auto second = std::make_shared<Thing>();
  EXPECT_TRUE(table->RegisterItem(5, first));
  EXPECT_FALSE(table->RegisterItem(ST_ID(5), second));
  EXPECT_EQ(first, table->GetItem(5));
  EXPECT_EQ(5, table->key(first));
  // An unknown object yields key 0, so a result of 0 cannot be told from an object registered
  // under 0.
  EXPECT_EQ(0, table->key(second));
  // A plain try block is used because the message is compared as well as the type.
  try {
    second->SetID(ST_ID(5), table);
    FAIL() << "duplicate accepted";
  } catch (InvalidIDException& e) {
    EXPECT_EQ("OFD Editing Exception with Invalid ID:试图注册重复的ID: 5", e.GetMessage());
  }
  // The refused object keeps its null ID, so a failed registration leaves no identifier behind
  // that the table does not know.
  EXPECT_TRUE(second->GetID().IsNull());
  EXPECT_EQ(nullptr, table->remove(9));
  EXPECT_EQ(1u, table->size());
  EXPECT_EQ(first, table->remove(5));
  EXPECT_EQ(0u, table->size());
}

TEST(Values, SetIdRegistersTheObjectItself) {
  auto table = std::make_shared<ID_Table>();
  auto thing = std::make_shared<Thing>();
  thing->SetID(ST_ID(-4), table);  // the value itself is not checked
  EXPECT_EQ(-4, thing->GetID().GetID());
  EXPECT_EQ(thing, table->GetItem(-4));
  auto next = std::make_shared<Thing>();
  SetNextID(next, table);
  // The table holds one object, under -4, and the next identifier is 2. The number thus does not
  // continue from the value registered last.
  EXPECT_EQ(2, next->GetID().GetID());
  Thing unowned;
  // SetID hands the table a shared pointer to the object itself. An object on the stack has no
  // such owner, so the call throws instead of registering it.
  EXPECT_THROW(unowned.SetID(ST_ID(9), table), std::bad_weak_ptr);
  EXPECT_THROW(std::make_shared<Thing>()->SetID(ST_ID(1), nullptr), InvalidValueException);
}

}  // namespace
