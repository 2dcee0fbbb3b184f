// The fourteen character class tables, checked as data against their listings (one row per listed
// line), and the switches of the look-alike table.
#include <gtest/gtest.h>

#include "eng20_fixtures.h"

namespace {

// A set of codes: letters of a string, and ranges of numbers.
struct Codes {
  std::vector<int> list;
  // Not explicit, so a row can be written with a plain string. The string ends at its zero byte,
  // which means code 0 can only come from a range.
  Codes(const char* letters) {
    // Read as unsigned, "\xE0" gives 224. As a signed char it would be negative and index in front
    // of the expected table.
    for (const unsigned char* c = (const unsigned char*)letters; *c; ++c) list.push_back(*c);
  }
  // Both ends belong to the range: 42 to 46 gives five codes, 25 to 25 gives one.
  Codes(int first, int last) {
    for (int c = first; c <= last; ++c) list.push_back(c);
  }
  // Appends to the left operand itself. That suits the chains of temporaries below, but a named
  // set on the left would be changed.
  Codes& operator+(const Codes& o) {
    list.insert(list.end(), o.list.begin(), o.list.end());
    return *this;
  }
};

// Returns a new set at each call, so a chain may append to it freely. It holds 25 codes, 0 to 19
// and 26 to 30.
Codes Pinyin() { return Codes(0, 19) + Codes(26, 30); }

struct Row {
  int value;
  Codes codes;
};

// The expected content of one table of 256 entries, written as the exceptions to a common value.
// The name ties it to the real table through TableOf.
struct Listing {
  const char* name;
  int others;  // value of every code not listed; -1 = the code itself
  std::vector<Row> rows;
};

// Rows of the look-alike listing map codes to one value each.
const std::vector<Listing>& Listings() {
  // In these strings letters stand before the hex escapes, because an escape swallows every hex
  // digit that follows it: an 'a' right after "\xE0" would become part of the number.
  static const std::vector<Listing> listings = {
      {"sectorClass", 3,
       {{6, "gpqy"},
        {7, "()J[]j{}"},
        {2, Codes(25, 25) + Codes(31, 32) + Codes("\"#$%&'") + Codes(42, 46) + Codes(":;=@^_") + Codes(96, 96) +
                Codes("acemnorsuvwxz") + Codes(124, 124) + Codes(126, 191) +
                Codes("\xC6\xD0\xD7\xD8\xDD\xDE\xE6\xF0\xF7\xF8\xFD\xFE\xFF")}}},
      {"representativeChar", -1,
       {{8, Codes(9, 11)},
        {16, Codes(17, 19) + Codes(26, 29)},
        {'i', Codes(12, 15)},
        {'n', Codes(21, 22)},
        {'m', Codes(23, 25)},
        {'o', Codes(0, 7)},
        {'.', "',-_`"},
        {':', ";="},
        {'7', "?"},
        {'@', "\xA9"},
        {'N', "~"},
        {'b', "Hh"},
        {'e', "(CGc"},
        {'g', "9"},
        {'l', "!/1IL"},
        {'o', "08BOSas"},
        {'p', "P"},
        {'u', "U"},
        {'v', "V"},
        {'w', "W"},
        {'x', "KXk"},
        {'y', "Y"},
        {'z', "Z"},
        {'i', "\xCC\xCD\xCE\xEC\xED\xEE"},
        {0xE3, "\xE0\xE1\xE2\xE4\xE5"},
        {0xE7, "\xC7"},
        {0xE8, "\xE9\xEA\xEB"},
        {0xEF, "\xCF"},
        {0xF4, "\xD2\xD4\xD5\xF2\xF5"},
        {'6', "\xD3\xD6\xF3\xF6"},
        {0xF8, "\xD8"},
        {0xF9, "\xD9"},
        {0xFA, "\xDA"},
        {0xFB, "\xDB"},
        {0xFC, "\xDC"}}},
      {"symbolClass", 0, {{1, "!\"'()*,-./:;<[\\]^_`{}~"}}},
      {"markLevel", 0, {{1, Codes("*,-._") + Codes(132, 132)}, {2, "\"'^`"}}},
      {"tallClass", 0, {{1, "123456789ABDEFGHIKLMNRTYbdhkl\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xD1\xDD"}}},
      {"xHeightClass", 0, {{1, Pinyin() + Codes("aemnr\xE0\xE1\xE2\xE3\xE4\xE5\xE8\xE9\xEA\xEB\xF1")}}},
      {"descenderClass", 0, {{1, "gqy\xFD\xFF"}}},
      {"bothWaysClass", 0, {{1, "()[]j{}"}}},
      {"sizeOnlyCaseClass", 0, {{1, "0COSUVWXZcosuvwxyz"}}},
      {"caseShapeClass", 64,
       {{16, "abdefghijmnrt\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE8\xE9\xEA\xEB\xF1"},
        {32, "ABEFGHJKLMNPQRT\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC8\xC9\xCA\xCB\xD1"}}},
      {"dottedClass", 0,
       {{1, Pinyin() + Codes("ij") + Codes(0xC0, 0xC5) + Codes(0xC8, 0xCF) + Codes(0xD1, 0xD6) + Codes(0xD9, 0xDD) +
                Codes(0xE0, 0xE5) + Codes(0xE8, 0xEF) + Codes(0xF1, 0xF6) + Codes(0xF9, 0xFD) + Codes(0xFF, 0xFF)}}},
      {"positionClass", 0,
       {{1, "68ABDEFGHKLMNRTbdfhk\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xD1"},
        {2, Pinyin() + Codes("aemnr\xE0\xE1\xE2\xE3\xE4\xE5\xE8\xE9\xEA\xEB\xF1")},
        {3, Codes("012CIOQUVWXZclouvwxz") +
                Codes("\xCC\xCD\xCE\xCF\xD2\xD3\xD4\xD5\xD6\xD9\xDA\xDB\xDC\xEC\xED\xEE\xEF\xF2\xF3\xF4\xF5\xF6\xF9\xFA\xFB\xFC")},
        {5, "3479PYgpqy\xDD\xFD\xFF"},
        {6, "ij"},
        {7, "5Ss"},
        {21, "J"},
        {32, "t"}}},
      {"lowerTwin", 0,
       {{'c', "(C["}, {'i', "1Il"}, {'o', "0DOQ"}, {'s', "$5S"}, {'u', "U"}, {'v', "V"}, {'w', "W"}, {'x', "X"},
        {'z', "Z"}, {0xEC, "\xCC"}, {0xED, "\xCD"}, {0xEE, "\xCE"}, {0xEF, "\xCF"}, {0xF2, "\xD2"}, {0xF3, "\xD3"},
        {0xF4, "\xD4"}, {0xF5, "\xD5"}, {0xF6, "\xD6"}, {0xF9, "\xD9"}, {0xFA, "\xDA"}, {0xFB, "\xDB"},
        {0xFC, "\xDC"}}},
      {"upperTwin", 0,
       {{'C', "c"}, {'O', "o"}, {'S', "s"}, {'U', "u"}, {'V', "v"}, {'W', "w"}, {'X', "x"}, {'Z', "z"},
        {0xCC, "\xEC"}, {0xCD, "\xED"}, {0xCE, "\xEE"}, {0xCF, "\xEF"}, {0xD2, "\xF2"}, {0xD3, "\xF3"},
        {0xD4, "\xF4"}, {0xD5, "\xF5"}, {0xD6, "\xF6"}, {0xD9, "\xF9"}, {0xDA, "\xFA"}, {0xDB, "\xFB"},
        {0xDC, "\xFC"}}},
  };
  return listings;
}

// Finds a table by the name used in the listings; a new listing needs an entry here as well. The
// result points into the record and is valid only as long as that is. An unknown name gives null,
// which the caller's assertion reports.
const uint8_t* TableOf(const TGlobalData& g, const std::string& name) {
  const struct {
    const char* name;
    const uint8_t* table;
  } tables[] = {
      {"sectorClass", g.sectorClass},       {"representativeChar", g.representativeChar},
      {"symbolClass", g.symbolClass},       {"markLevel", g.markLevel},
      {"tallClass", g.tallClass},           {"xHeightClass", g.xHeightClass},
      {"descenderClass", g.descenderClass}, {"bothWaysClass", g.bothWaysClass},
      {"sizeOnlyCaseClass", g.sizeOnlyCaseClass}, {"caseShapeClass", g.caseShapeClass},
      {"dottedClass", g.dottedClass},       {"positionClass", g.positionClass},
      {"lowerTwin", g.lowerTwin},           {"upperTwin", g.upperTwin},
  };
  for (auto& t : tables)
    if (name == t.name) return t.table;
  return nullptr;
}

TEST(Eng20CharClasses, TablesEqualTheirListings) {
  // Guards against a listing being dropped, which would otherwise leave its table unchecked
  // without any failure.
  ASSERT_EQ(14u, Listings().size());
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  FillChar_Sector(g);
  for (const Listing& l : Listings()) {
    SCOPED_TRACE(l.name);
    int expected[256];
    // The common value goes in first and the rows then overwrite it. In representativeChar 'A' is
    // in no row and stands for itself, 65, while '9' is overwritten with 'g'.
    for (int c = 0; c < 256; ++c) expected[c] = l.others < 0 ? c : l.others;
    for (const Row& r : l.rows)
      for (int c : r.codes.list) expected[c] = r.value;
    const uint8_t* table = TableOf(*g, l.name);
    ASSERT_NE(nullptr, table);
    // All 256 codes are compared, so an entry set in the table but absent from the listing fails
    // too.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(expected[c], table[c]) << "code " << c;
  }
  free(g);
}

// Each switch is tested three ways: the codes it lists take their values, all others stay as
// filled, and its reverse brings back the whole table.
TEST(Eng20CharClasses, SwitchesAndTheirReverses) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  FillChar_Sector(g);
  uint8_t filled[256];
  // Taken after the fill and before any switch, this copy is the reference for both the untouched
  // codes and the reversal.
  memcpy(filled, g->representativeChar, 256);
  const struct {
    const char* what;
    void (*on)(TGlobalData*);
    void (*off)(TGlobalData*);
    // Also lists codes that stand for themselves while the switch is on, such as 'T' and 't' in
    // the loose case, to which '7' and 'r' are then mapped.
    std::vector<std::pair<int, int>> whileOn;  // code, representative
  } cases[] = {
      {"loose", Change2Loose_Sector, Change2Strict_Sector,
       {{'7', 'T'}, {'T', 'T'}, {'r', 't'}, {'^', 'A'}, {'2', 'z'}, {'A', 'A'}, {'D', 'o'}, {'t', 't'}, {'f', 't'}}},
      {"italic", Change2Italic_Sector, Change2NoItalic_Sector, {{'"', 'u'}, {'n', 'u'}, {'k', 'b'}, {'j', 'i'}}},
      {"pinyin", Change2Pinyin_Sector, Change2NoPinyin_Sector, {{'d', 'o'}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.on(g);
    for (auto& e : c.whileOn) EXPECT_EQ(e.second, g->representativeChar[e.first]) << (char)e.first;
    for (int code = 0; code < 256; ++code) {
      bool touched = false;
      // A code missing from the list must keep its filled value, so a switch that changes one more
      // entry fails until the list names it.
      for (auto& e : c.whileOn) touched |= e.first == code;
      if (!touched) {
        EXPECT_EQ(filled[code], g->representativeChar[code]) << code;
      }
    }
    // The cases share one record, so an incomplete reversal would also disturb the cases after it.
    c.off(g);
    EXPECT_EQ(0, memcmp(filled, g->representativeChar, 256));
  }
  free(g);
}

}  // namespace
