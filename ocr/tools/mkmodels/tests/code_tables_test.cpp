// The code tables and folds follow the class list and iconv; the word-pair section keeps its shape.
#include <gtest/gtest.h>

#include <algorithm>

#include "code_tables.h"
#include "word_pairs.h"

namespace {

// Checks the code tables built from the class list and the map of traditional to simplified
// characters, then the word-pair section that is looked up through their addresses. The table
// tests and the last word-pair test share one Built, made on first use, which keeps the class list
// and the map beside the tables so that a fold can be traced back to its characters. The other two
// word-pair tests run on made-up word lists whose layout can be worked out by hand.
struct Built {
  std::vector<mkmodels::ClassEntry> classes;
  std::map<uint32_t, uint32_t> toSimplified;
  mkmodels::CodeTables tables;
};

const Built& Tables() {
  // Built once, by the first test that asks. The steps report with EXPECT because ASSERT returns
  // void and cannot stand in a lambda that returns a value; after a failed step the next ones
  // still run.
  static const Built built = [] {
    Built b;
    std::string error;
    const std::string dir = mkmodels::DefaultDataDir();
    EXPECT_TRUE(mkmodels::BuildClassList(dir, &b.classes, &error)) << error;
    EXPECT_TRUE(mkmodels::ReadTraditionalToSimplified(dir + "/t2s_chars.tsv", &b.toSimplified, &error)) << error;
    EXPECT_TRUE(mkmodels::BuildCodeTables(b.classes, b.toSimplified, &b.tables, &error)) << error;
    return b;
  }();
  return built;
}

int ClassOf(const std::vector<mkmodels::ClassEntry>& classes, char32_t ch) {
  // The first match wins, so a character with a second class, such as 、, gives its lower number.
  for (size_t c = 0; c < classes.size(); ++c)
    if (classes[c].unicode == (uint32_t)ch) return (int)c;
  return -1;
}

}  // namespace

TEST(CodeTables, SizesAndAnchors) {
  const mkmodels::CodeTables& t = Tables().tables;
  EXPECT_EQ(t.ftGbk.size(), 9828u);
  EXPECT_EQ(t.chnUni.size(), 9828u);
  EXPECT_EQ(t.big5.size(), 10000u);
  EXPECT_EQ(t.gbkAddress.size(), 9750u);
  EXPECT_EQ(t.symbolGbk.size(), 172u);
  EXPECT_EQ(t.contCode.size(), 2074u);
  EXPECT_EQ(t.ft2jt.size(), 2856u);
  for (const std::string& f : mkmodels::CheckCodeAnchors(t)) ADD_FAILURE() << f;
  // The table is longer than the class list: places 9828 to 9999 belong to no class, and classes
  // 9752 to 9827 carry no Big5 code.
  for (size_t c = 9752; c < t.big5.size(); ++c) EXPECT_EQ(t.big5[c], 0) << c;
}

TEST(CodeTables, FoldsGoToTheSimplifiedClass) {
  const Built& b = Tables();
  auto check = [&](int c, uint16_t folded) {
    // An entry that holds its own class number means no fold, so the map is not consulted for it.
    if (folded == c) return;
    // A class folds only to the class of its simplified form, never to a symbol.
    ASSERT_LT(folded, mkmodels::kAsciiFirst) << c;
    // at() throws for a character without an entry in the map, so a fold that the map does not
    // back fails the test too.
    EXPECT_EQ(b.toSimplified.at(b.classes[c].unicode), b.classes[folded].unicode) << c;
  };
  for (int i = 0; i < mkmodels::kContCount; ++i) check(mkmodels::kContFirst + i, b.tables.contCode[i]);
  // The 2856 entries of ft2jt start at class 6722 and so end at 9577, just before the first ASCII
  // class.
  for (int i = 0; i < mkmodels::kFoldCount; ++i) check(mkmodels::kFoldFirst + i, b.tables.ft2jt[i]);
  // Both folds agree where they overlap (classes 6722..8794).
  for (int c = mkmodels::kFoldFirst; c < mkmodels::kFurtherFirst; ++c)
    EXPECT_EQ(b.tables.contCode[c - mkmodels::kContFirst], b.tables.ft2jt[c - mkmodels::kFoldFirst]) << c;
  // Simplified classes keep their own code for addresses; traditional ones take the simplified code.
  for (int c = 0; c < mkmodels::kFoldFirst; ++c) EXPECT_EQ(b.tables.gbkAddress[c], b.tables.ftGbk[c]) << c;
  const int guo = ClassOf(b.classes, U'國'), guoSimplified = ClassOf(b.classes, U'国');
  ASSERT_GE(guo, mkmodels::kFoldFirst);
  EXPECT_EQ(b.tables.gbkAddress[guo], b.tables.ftGbk[guoSimplified]);
}

TEST(CodeTables, SymbolCodesKeepOneByteCodesLow) {
  const mkmodels::CodeTables& t = Tables().tables;
  // The symbol table starts at class 9578 and holds 172 codes, so 9749 is its last class (9749 -
  // 9578 = 171). A code with one byte stored twice shrinks to that byte, 0x3030 to 0x30.
  const struct {
    int c;
    uint16_t gbk, symbol;
  } cases[] = {{9578, 0x2121, 0x21}, {9593, 0x3030, 0x30}, {9641, 0xA2A1, 0xA2A1}, {9720, 0xA3A1, 0xA3A1},
               {9723, 0xBAA3, 0xBAA3}, {9749, 0xEFA1, 0xEFA1}};
  for (const auto& k : cases) {
    EXPECT_EQ(t.ftGbk[k.c], k.gbk) << k.c;
    EXPECT_EQ(t.symbolGbk[k.c - 9578], k.symbol) << k.c;
  }
}

TEST(WordPairs, ListsFillTheRoomByFrequency) {
  // Addresses 10, 20, 30; words in frequency order; a repeated pair and an unknown character are skipped.
  const std::map<uint32_t, uint16_t> addresses = {{U'甲', 10}, {U'乙', 20}, {U'丙', 30}};
  const std::vector<mkmodels::WordCount> words = {
      {U'乙', U'甲', 9}, {U'甲', U'丙', 8}, {U'甲', U'乙', 7},
      {U'甲', U'丙', 6}, {U'丁', U'甲', 5}, {U'丙', U'甲', 4}};
  // Four of the six words remain. Their followers and an end mark for each of the three first
  // characters fill seven entries: 20 30 end, 10 end, 10 end.
  const mkmodels::WordPairs p = mkmodels::BuildWordPairs(addresses, words);
  EXPECT_TRUE(mkmodels::CheckWordPairs(p).empty());
  EXPECT_EQ(p.words, 4);
  EXPECT_EQ(p.firsts, 3);
  EXPECT_EQ(p.index[10], 0);  // lists in address order, followers too
  EXPECT_EQ(p.lists[0], 20);
  EXPECT_EQ(p.lists[1], 30);
  EXPECT_EQ(p.lists[2], 0xFFFF);
  EXPECT_EQ(p.index[20], 3);
  EXPECT_EQ(p.lists[3], 10);
  EXPECT_EQ(p.index[30], 5);
  EXPECT_EQ(p.lists[5], 10);
  EXPECT_EQ(p.index[0], 0xFFFF);
  EXPECT_EQ(p.index[11], 0xFFFF);
  EXPECT_EQ(mkmodels::WordPairBytes(p).size(), (size_t)mkmodels::kWordPairBytes);
}

TEST(WordPairs, FullRoomKeepsTheMostFrequent) {
  // Every word has a new first character (two entries each): exactly half the room's worth fit.
  std::map<uint32_t, uint16_t> addresses;
  std::vector<mkmodels::WordCount> words;
  // Address k is also the word's rank, as the counts fall from 20000 to 1. All the words together
  // would need 40000 entries.
  for (uint32_t k = 1; k <= 20000; ++k) {
    addresses[0x4E00 + k] = (uint16_t)k;
    words.push_back({0x4E00 + k, 0x4E01, 20001 - k});
  }
  const mkmodels::WordPairs p = mkmodels::BuildWordPairs(addresses, words);
  EXPECT_TRUE(mkmodels::CheckWordPairs(p).empty());
  EXPECT_EQ(p.firsts, mkmodels::kWordPairEntries / 2);
  EXPECT_NE(p.index[1], 0xFFFF);
  // The first word past the room gets no list, and the end mark of the last one kept falls on the
  // final entry.
  EXPECT_EQ(p.index[mkmodels::kWordPairEntries / 2 + 1], 0xFFFF);
  EXPECT_EQ(p.lists.back(), 0xFFFF);
}

TEST(WordPairs, BuiltSectionHoldsCommonWordsForBothScripts) {
  std::vector<uint8_t> bytes;
  mkmodels::WordPairs p;
  std::string error;
  ASSERT_TRUE(mkmodels::BuildWordPairSection(mkmodels::DefaultDataDir(), &bytes, &p, &error)) << error;
  EXPECT_EQ(bytes.size(), (size_t)mkmodels::kWordPairBytes);
  EXPECT_GT(p.words, 25000);
  const Built& b = Tables();
  // The character must be in the class list, since the class number is used as an index unchecked.
  auto address = [&](char32_t ch) { return mkmodels::AddressOf(b.tables.gbkAddress[ClassOf(b.classes, ch)]); };
  auto listed = [&](char32_t first, char32_t second) {
    const uint16_t start = p.index[address(first)];
    // The test of start comes before the read of lists, so a character that begins no word never
    // indexes with 0xFFFF.
    for (int k = start; start != 0xFFFF && p.lists[k] != 0xFFFF; ++k)
      if (p.lists[k] == address(second)) return true;
    return false;
  };
  EXPECT_TRUE(listed(U'中', U'国'));
  EXPECT_TRUE(listed(U'中', U'國'));  // a traditional class answers for its simplified form
  EXPECT_TRUE(listed(U'我', U'们'));
  EXPECT_FALSE(listed(U'国', U'中'));
}
