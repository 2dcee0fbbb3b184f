// Latin runs in Chinese lines: the Western reading of the blocks and its filters, and the merge of the
// two readings on both roads, over prepared Western results of the engine double.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "eng20_double.h"
#include "latin_test_util.h"
#include "mixenglish.h"

namespace {

const tagRECT kStripLine = {0, 0, 799, 33};

// One Western character: byte, distance and box (left, width; rows 2..31 unless given).
struct W {
  uint16_t code;
  uint16_t dist;
  int left, width;
  int spaces = 0;  // leading spaces: the character opens a new word
  int top = 2, bottom = 31;
};

// A Western line of words split where a character carries spaces (or is the first).
_lineinfo* WesternLine(const std::vector<W>& chars) {
  _wordinfo* words = nullptr;
  _wordinfo** wtail = &words;
  _charinfo** ctail = nullptr;
  _wordinfo* word = nullptr;
  for (size_t i = 0; i < chars.size(); ++i) {
    const W& w = chars[i];
    if (!word || w.spaces > 0) {
      word = MakeWord(w.spaces, w.left, w.top, w.left + w.width - 1, w.bottom, nullptr);
      *wtail = word;
      wtail = &word->next;
      ctail = &word->chars;
    }
    _charinfo* c = MakeChar(w.code, w.dist, w.left, w.top, w.left + w.width - 1, w.bottom);
    *ctail = c;
    ctail = &c->next;
    ++word->charCount;
  }
  return MakeLine(0, 0, 799, 33, words);
}

// A chain made straight from Western characters (one line, back links filled).
_indexchar* Chain(const std::vector<W>& chars) {
  _regioninfo* r = MakeRegion(WesternLine(chars));
  _indexchar* chain = nullptr;
  TransRgnInfo2Index(r, &chain);
  FillIndexBackLinks(chain);
  FreeWesternLists(r);
  return chain;
}

std::string Bytes(const _indexchar* chain) {
  std::string s;
  for (; chain; chain = chain->next) s += (char)chain->idx.code[0];
  return s;
}

// A run of Western characters of width 10 with a gap of 2 from x0.
std::vector<W> Word(const char* text, uint16_t dist, int x0 = 10, int width = 10) {
  std::vector<W> out;
  for (int i = 0; text[i]; ++i) out.push_back({(uint16_t)(unsigned char)text[i], dist, x0 + i * (width + 2), width});
  return out;
}

std::vector<uint16_t> Codes(const _lineinfocn* l) {
  std::vector<uint16_t> out;
  for (const _charinfocn* c = l->chars; c; c = c->next) out.push_back(c->code[0]);
  return out;
}

const uint16_t SB = CN_SINGLE_BYTE;

class LatinReading : public ::testing::Test {
 protected:
  void SetUp() override { ResetEng20Double(); }
  void TearDown() override {
    EXPECT_EQ(TheEng20Double().liveResults, 0) << "a Western result list was not freed";
    ResetEng20Double();
  }
};

}  // namespace

TEST_F(LatinReading, WesternLinesAreDroppedWhenTheReadingIsPoor) {
  struct Case {
    const char* name;
    std::vector<W> line;
    size_t kept;  // characters taken into the chain
  };
  auto refused = [](const char* text, int count) {
    std::vector<W> w = Word(text, 20);
    for (int i = 0; i < count; ++i) w[(size_t)i].dist = 250;
    return w;
  };
  std::vector<W> symbols = Word("ab#$%&cd", 20);
  const Case cases[] = {
      {"plain word", Word("abc", 20), 3},
      {"five of six refused: more than two thirds", refused("abcdef", 5), 0},
      {"four of six refused: exactly two thirds", refused("abcdef", 4), 6},
      {"one refused in a short line", refused("abc", 1), 0},
      {"every character doubtful", Word("abcd", 75), 0},
      {"half of a long line other signs", symbols, 0},
      {"brackets read well are not other signs", Word("[ab]cdef", 20), 8},
  };
  for (const Case& c : cases) {
    _regioninfo* r = MakeRegion(WesternLine(c.line));
    _indexchar* chain = nullptr;
    EXPECT_EQ(TransRgnInfo2Index(r, &chain), 0) << c.name;
    EXPECT_EQ(Bytes(chain).size(), c.kept) << c.name;
    FreeIndexchain(chain);
    FreeWesternLists(r);
  }
}

TEST_F(LatinReading, ChainRecordsCarryLineNumbersSpacesAndRefusedCodes) {
  std::vector<W> first = Word("ab", 20);
  first.push_back({'c', 30, 40, 10, 2});
  first.push_back({0xE9, 20, 52, 10});  // code page 1252 e acute: no byte of the chain
  first.push_back({'#', 230, 64, 10});  // refused, its byte kept as the refused code
  _lineinfo* lines = WesternLine(Word("????????", 20));  // dropped: does not advance the line number
  lines->next = WesternLine(first);
  lines->next->next = WesternLine(Word("xy", 20));
  _regioninfo* r = MakeRegion(lines);
  _indexchar* chain = nullptr;
  ASSERT_EQ(TransRgnInfo2Index(r, &chain), 0);
  FreeWesternLists(r);
  ASSERT_EQ(Bytes(chain), "abc~~xy");
  std::vector<int> lineNo, spaces, marks, refusedCodes;
  for (_indexchar* x = chain; x; x = x->next) {
    lineNo.push_back(x->idx.bLineNo);
    spaces.push_back((int)x->idx.llReserved);
    marks.push_back(x->idx.nSpaceMark);
    refusedCodes.push_back(x->idx.code[1]);
  }
  EXPECT_EQ(lineNo, (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(spaces, (std::vector<int>{0, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(marks, (std::vector<int>{-1, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(refusedCodes, (std::vector<int>{0, 0, 0, 0, '#', 0, 0}));
  EXPECT_EQ(chain->idx.bLineChars, 5);
  _charinfocn* list = TransIndex2CharInfo(chain);
  ASSERT_EQ(CountCharNum(list), 7);
  const _charinfocn* hash = list->next->next->next->next;
  EXPECT_EQ(hash->count, 2);
  EXPECT_EQ(hash->code[1], '#');
  EXPECT_EQ(hash->dist[0], 70);  // distances of 61 and more become 70
  EXPECT_EQ(hash->right - hash->left, 9);
  EXPECT_EQ(hash->flags, (uint32_t)CN_WESTERN_READ);
  CHARINFOTerm_Cn(list);
  FreeIndexchain(chain);
}

TEST_F(LatinReading, AWesternCharacterWithoutCandidatesIsRefused) {
  // Count 0 is the engine's "not recognised"; its code and distance slots are empty (0).
  struct Case {
    const char* name;
    const char* text;
    int unread;  // position of the character without candidates
    const char* bytes;
  };
  const Case cases[] = {
      {"in a longer line: a refused character", "abcdef", 2, "ab~def"},
      {"in a short line: the line brings nothing", "abc", 1, ""},
  };
  for (const Case& c : cases) {
    _lineinfo* line = WesternLine(Word(c.text, 20));
    _charinfo* x = line->words->chars;
    for (int i = 0; i < c.unread; ++i) x = x->next;
    x->count = 0;
    x->code[0] = 0;
    x->dist[0] = 0;
    _regioninfo* r = MakeRegion(line);
    _indexchar* chain = nullptr;
    ASSERT_EQ(TransRgnInfo2Index(r, &chain), 0) << c.name;
    FreeWesternLists(r);
    EXPECT_EQ(Bytes(chain), c.bytes) << c.name;
    _indexchar* u = chain;
    for (int i = 0; u && i < c.unread; ++i) u = u->next;
    if (u) {
      EXPECT_EQ(u->idx.code[1], 0) << c.name;  // no Western guess to give back later
      EXPECT_GE(u->idx.dist[0], 200) << c.name;
    }
    FreeIndexchain(chain);
  }
}

// The chain carries a Western character's best candidate, or a near ASCII letter or digit after it
// when the best is a byte no output code page holds ('£' for the 'f' of a Kai face); the curly quotes
// the typographic pass settled are carried as they are, not swapped for a letter behind them.
TEST_F(LatinReading, TheCarriedCandidateOfABestByteBeyondAscii) {
  struct Case {
    const char* name;
    uint16_t best, second;
    uint16_t carried;
  };
  const Case cases[] = {
      {"a pound sign before an f", 0xA3, 'f', 'f'},
      {"an opening curly quote before an l", 0x93, 'l', 0x93},
      {"a closing curly single quote before a one", 0x92, '1', 0x92},
      {"a straight quote before an l", '"', 'l', '"'},
  };
  for (const Case& c : cases) {
    _lineinfo* line = WesternLine(Word("abcdef", 20));
    _charinfo* x = line->words->chars->next->next;
    x->count = 2;
    x->code[0] = c.best;
    x->code[1] = c.second;
    x->dist[1] = 25;
    _regioninfo* r = MakeRegion(line);
    _indexchar* chain = nullptr;
    ASSERT_EQ(TransRgnInfo2Index(r, &chain), 0) << c.name;
    FreeWesternLists(r);
    ASSERT_TRUE(chain && chain->next && chain->next->next) << c.name;
    EXPECT_EQ(chain->next->next->idx.code[0], c.carried) << c.name;
    FreeIndexchain(chain);
  }
}

TEST_F(LatinReading, TheLettersOfALigatureShareItsBoxInOrder) {
  // "ffl" as the Western engine writes a ligature: three letters on the box 30..59, then 'x' alone.
  _regioninfo* r = MakeRegion(WesternLine({{'f', 20, 30, 30}, {'f', 20, 30, 30}, {'l', 20, 30, 30}, {'x', 20, 62, 10}}));
  _indexchar* chain = nullptr;
  ASSERT_EQ(TransRgnInfo2Index(r, &chain), 0);
  FreeWesternLists(r);
  std::vector<int> lefts, widths;
  for (_indexchar* x = chain; x; x = x->next) {
    lefts.push_back(x->idx.wLeft);
    widths.push_back(x->idx.sWidth);
    EXPECT_EQ(x->idx.sHeight, 30);
  }
  EXPECT_EQ(lefts, (std::vector<int>{30, 40, 50, 62}));
  EXPECT_EQ(widths, (std::vector<int>{10, 10, 10, 10}));
  FreeIndexchain(chain);
}

TEST_F(LatinReading, TheLineNumberStopsAt255) {
  _lineinfo* lines = nullptr;
  for (int i = 0; i < 300; ++i) {
    _lineinfo* l = WesternLine(Word("a", 20));
    l->next = lines;
    lines = l;
  }
  _regioninfo* r = MakeRegion(lines);
  _indexchar* chain = nullptr;
  ASSERT_EQ(TransRgnInfo2Index(r, &chain), 0);
  FreeWesternLists(r);
  int last = 0, n = 0;
  for (_indexchar* x = chain; x; x = x->next, ++n) {
    EXPECT_GE(x->idx.bLineNo, last);
    last = x->idx.bLineNo;
  }
  EXPECT_EQ(n, 300);
  EXPECT_EQ(last, 255);
  FreeIndexchain(chain);
}

TEST_F(LatinReading, SuspectGroupsOfABlockAreDropped) {
  struct Case {
    const char* name;
    std::vector<W> chars;
    bool vertical;
    const char* kept;
  };
  const Case cases[] = {
      {"lone letter above 40", Word("a", 41), false, ""},
      {"lone letter at 40", Word("a", 40), false, "a"},
      {"lone hyphen", Word("-", 65), false, "-"},
      {"lone backslash", Word("\\", 65), false, "\\"},
      {"vertical lone letter at 51", Word("a", 51), true, ""},
      {"vertical lone o", Word("o", 20), true, ""},
      {"a colon opening a group goes", Word(":ab", 20), false, "ab"},
      {"a brace closing a group goes", Word("ab}", 20), false, "ab"},
      {"one o among doubtful letters", Word("ox", 65), false, ""},
      {"a word read well stays", Word("word", 20), false, "word"},
  };
  for (const Case& c : cases) {
    _indexchar* chain = Chain(c.chars);
    _line block = {};
    block.left = 0, block.top = 0, block.right = 200, block.bottom = 33;
    CutSuspectBlock(&block, &chain, c.vertical, 30, 30);
    EXPECT_EQ(Bytes(chain), c.kept) << c.name;
    FreeIndexchain(chain);
  }
}

TEST_F(LatinReading, DigitGroupsTurnTheirLetterOIntoZero) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"1o5", "105"}, {"too", "too"}, {"o7", "07"}, {"1ox", "1ox"}};
  for (const Case& c : cases) {
    _indexchar* chain = Chain(Word(c.in, 20));
    Deal0Too(&chain, 30, 30);
    EXPECT_EQ(Bytes(chain), c.out) << c.in;
    FreeIndexchain(chain);
  }
  // A space starts a new group: the o of "o 5" stays.
  std::vector<W> split = Word("o5", 20);
  split[1].spaces = 1;
  _indexchar* chain = Chain(split);
  Deal0Too(&chain, 30, 30);
  EXPECT_EQ(Bytes(chain), "o5");
  FreeIndexchain(chain);
}

TEST_F(LatinReading, AnIdeographicCommaKeepsItsReadingUnderAWesternComma) {
  struct Case {
    const char* name;
    uint16_t chinese;
    uint16_t secondCode;
    uint16_t western;
    const char* kept;
    uint16_t chineseAfter;
  };
  const Case cases[] = {
      {"comma under the comma", CN_COMMA_IDEO, CN_CODE_END, ',', "a", CN_COMMA_IDEO},
      {"letter under the comma stays", CN_COMMA_IDEO, CN_CODE_END, 'x', "ax", CN_COMMA_IDEO},
      {"comma as second candidate", 500, CN_COMMA_IDEO, ',', "a,", CN_COMMA_ASCII},
  };
  for (const Case& c : cases) {
    _regioninfocn* r = Region({{100, 20, 0, 2, 29, 31}, {c.chinese, 20, 40, 22, 49, 31}}, kStripLine);
    r->lines->chars->next->code[1] = c.secondCode;
    r->lines->chars->next->count = 2;
    std::vector<W> w = {{'a', 20, 5, 10}, {c.western, 20, 42, 6}};
    _indexchar* chain = Chain(w);
    EXPECT_EQ(CutEngSymbol(&chain, r), 0);
    EXPECT_EQ(Bytes(chain), c.kept) << c.name;
    EXPECT_EQ(r->lines->chars->next->code[0], c.chineseAfter) << c.name;
    EXPECT_EQ(CutEngSymbol(nullptr, r), -1005);
    FreeIndexchain(chain);
    DeleteRgn_Cn(r);
  }
}

TEST_F(LatinReading, LatinCharactersReplaceTheChineseOnesTheyCover) {
  struct Case {
    const char* name;
    std::vector<Ch> chinese;
    std::vector<Ch> latin;
    std::vector<uint16_t> merged;
  };
  const uint16_t a = SB + 'a';
  const Case cases[] = {
      {"between two Chinese characters", {{100, 20, 0, 2, 29, 31}, {101, 20, 60, 2, 89, 31}},
       {{a, 20, 35, 2, 50, 31}}, {100, a, 101}},
      {"starting 4 pixels inside a wide Chinese character", {{100, 20, 0, 2, 29, 31}},
       {{a, 20, 25, 2, 40, 31}}, {100, a}},
      {"starting 6 pixels inside it covers it", {{100, 20, 0, 2, 29, 31}}, {{a, 20, 23, 2, 40, 31}}, {a}},
      {"over a Chinese character", {{100, 20, 0, 2, 29, 31}, {9610, 90, 35, 2, 50, 31}},
       {{a, 20, 35, 2, 50, 31}}, {100, a}},
      {"a speck goes", {{100, 20, 0, 2, 29, 31}, {101, 20, 60, 2, 89, 31}}, {{a, 20, 40, 10, 41, 11}}, {100, 101}},
      {"Latin after the line's end follows", {{100, 20, 0, 2, 29, 31}}, {{a, 20, 40, 2, 50, 31}}, {100, a}},
  };
  for (const Case& c : cases) {
    _regioninfocn* r = Region(c.chinese, kStripLine);
    _regioninfocn* l = Region(c.latin, kStripLine);
    for (_charinfocn* x = l->lines->chars; x; x = x->next) x->flags = CN_WESTERN_READ;
    _charinfocn* latin = l->lines->chars;
    l->lines->chars = nullptr;
    IntegrateEngBlock(r, &latin, 30, 30, 30);
    EXPECT_EQ(Codes(r->lines), c.merged) << c.name;
    EXPECT_EQ(r->lines->count, (int)c.merged.size()) << c.name;
    DeleteRgn_Cn(l);
    DeleteRgn_Cn(r);
  }
}

TEST_F(LatinReading, RefusedWesternCharactersTakeTheirSecondCandidate) {
  _regioninfocn* r = Region({{SB + '~', 70, 0, 2, 9, 31}, {SB + '~', 70, 12, 2, 21, 31}, {SB + '~', 70, 24, 2, 33, 31}},
                            kStripLine);
  _charinfocn* c = r->lines->chars;
  c->count = 2, c->code[1] = '#';
  c->flags = c->next->flags = CN_WESTERN_READ;  // the second has no second candidate; the third is Chinese
  c->next->next->count = 2, c->next->next->code[1] = '#';
  GetBackEng20RefuChar(r);
  EXPECT_EQ(Codes(r->lines), (std::vector<uint16_t>{SB + '#', SB + '~', SB + '~'}));
  EXPECT_EQ(c->count, 1);
  DeleteRgn_Cn(r);
}

TEST_F(LatinReading, TheWholeLineRoadBringsChineseCharactersBack) {
  // Chinese reading: 中 at 50..79 under a refused Western stretch; a confident narrow Chinese
  // character under an f-i ligature; a wide one under two doubtful letters.
  struct Case {
    const char* name;
    std::vector<W> western;
    std::vector<Ch> chinese;
    std::vector<uint16_t> merged;
  };
  const Case cases[] = {
      {"refused stretch 30 wide, apart from its neighbours",
       {{'a', 20, 0, 12}, {'b', 20, 16, 12}, {'#', 250, 50, 30, 1}, {'c', 20, 100, 12, 1}, {'d', 20, 116, 12}},
       {{600, 90, 0, 2, 27, 31}, {100, 80, 50, 2, 79, 31}, {601, 90, 100, 2, 127, 31}},
       {SB + 'a', SB + 'b', 100, SB + 'c', SB + 'd'}},
      {"refused stretch too narrow: its second candidate",
       {{'a', 20, 0, 12}, {'b', 20, 16, 12}, {'#', 250, 50, 10, 1}, {'c', 20, 100, 12, 1}, {'d', 20, 116, 12}},
       {{600, 90, 0, 2, 27, 31}, {100, 80, 50, 2, 59, 31}, {601, 90, 100, 2, 127, 31}},
       {SB + 'a', SB + 'b', SB + '#', SB + 'c', SB + 'd'}},
      {"f-i ligature over a narrow Chinese character stays Latin",
       {{'a', 20, 0, 12}, {'f', 80, 40, 10}, {'i', 80, 51, 10}, {'b', 20, 100, 12}},
       {{600, 90, 0, 2, 11, 31}, {100, 20, 40, 2, 60, 31}, {601, 90, 100, 2, 111, 31}},
       {SB + 'a', SB + 'f', SB + 'i', SB + 'b'}},
      {"the same ligature as the Western engine writes it, both letters on its whole box",
       {{'a', 20, 0, 12}, {'f', 80, 40, 21}, {'i', 80, 40, 21}, {'b', 20, 100, 12}},
       {{600, 90, 0, 2, 11, 31}, {100, 20, 40, 2, 60, 31}, {601, 90, 100, 2, 111, 31}},
       {SB + 'a', SB + 'f', SB + 'i', SB + 'b'}},
      {"two doubtful letters over a wide confident Chinese character",
       {{'a', 20, 0, 12}, {'r', 80, 40, 14}, {'n', 80, 55, 14}, {'b', 20, 100, 12}},
       {{600, 90, 0, 2, 11, 31}, {100, 20, 40, 2, 68, 31}, {601, 90, 100, 2, 111, 31}},
       {SB + 'a', 100, SB + 'b'}},
      {"a Chinese character left uncovered at the line's end comes back",
       {{'a', 20, 0, 12}, {'b', 20, 16, 12}},
       {{600, 90, 0, 2, 11, 31}, {601, 90, 16, 2, 27, 31}, {100, 20, 60, 2, 89, 31}},
       {SB + 'a', SB + 'b', 100}},
  };
  for (const Case& c : cases) {
    ResetEng20Double();
    _regioninfocn* r = Region(c.chinese, kStripLine);
    TheEng20Double().nextResult = MakeRegion(WesternLine(c.western));
    tagmixenginfo mix = {CN_MIX_MODE, 1, 30, 30, 30, 0, 0};
    GetRgnEngRecogRes(nullptr, nullptr, 800, 34, &r, nullptr, mix);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->lines, nullptr) << c.name;
    EXPECT_EQ(Codes(r->lines), c.merged) << c.name;
    EXPECT_EQ(r->lines->count, (int)c.merged.size()) << c.name;
    EXPECT_EQ(TheEng20Double().liveResults, 0) << c.name;
    DeleteRgn_Cn(r);
  }
}

TEST_F(LatinReading, TheWholeLineRoadKeepsTheChineseReadingWithoutAWesternOne) {
  for (int kind : {1, 2}) {
    ResetEng20Double();
    _regioninfocn* r = Region({{100, 20, 0, 2, 29, 31}}, kStripLine);
    TheEng20Double().nextResult = MakeRegion(WesternLine(Word("a", 250)));  // the line is dropped
    tagmixenginfo mix = {CN_MIX_MODE, kind, 30, 30, 30, 0, 0};
    GetRgnEngRecogRes(nullptr, nullptr, 800, 34, &r, nullptr, mix);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lines != nullptr, kind == 1) << kind;
    EXPECT_EQ(TheEng20Double().liveResults, 0);
    ASSERT_EQ(TheEng20Double().lineCalls.size(), 1u);
    DeleteRgn_Cn(r);
  }
}

TEST_F(LatinReading, TheBlockRoadReadsFiltersAndMovesTheCharactersIntoTheRegion) {
  // A region at (100, 20) of the line image; its strip starts at byte column 96.
  _regioninfocn* r = Region({{100, 20, 100, 22, 129, 51}, {9610, 90, 135, 22, 150, 51}, {101, 20, 160, 22, 189, 51}},
                            {100, 20, 899, 53});
  std::vector<W> w = {{'x', 20, 39, 16}};
  TheEng20Double().nextResult = MakeRegion(WesternLine(w));
  _line* block = (_line*)calloc(1, sizeof(_line));
  block->left = 38, block->top = 0, block->right = 56, block->bottom = 33;
  _regioninfoeng* western = nullptr;
  _charinfocn* latin = GetEngRecogResult(nullptr, &western, nullptr, 800, 34, block, r, 30, 30);
  ASSERT_NE(western, nullptr);
  EXPECT_EQ(TheEng20Double().lineCalls, (std::vector<int>{1}));
  ASSERT_NE(latin, nullptr);
  EXPECT_EQ(latin->code[0], SB + 'x');
  EXPECT_EQ(latin->left, 135);
  EXPECT_EQ(latin->top, 22);
  IntegrateEngBlock(r, &latin, 30, 30, 30);
  EXPECT_EQ(Codes(r->lines), (std::vector<uint16_t>{100, SB + 'x', 101}));
  MV_ENG20_FREERGNINFO_ENGSTR(western);
  FreeLine(block);
  DeleteRgn_Cn(r);
}

TEST_F(LatinReading, WesternBoxesOutsideTheStripAreClipped) {
  std::vector<W> w = {{'a', 20, -50, 30}, {'b', 20, 30000, 40, 0, -20, 9000}};
  _regioninfo* r = MakeRegion(WesternLine(w));
  ClipWesternBoxes(r, 800, 34);
  const _charinfo* a = r->lines->words->chars;
  const _charinfo* b = a->next;
  EXPECT_EQ(a->box.left, 0);
  EXPECT_EQ(a->box.right, 0);
  EXPECT_EQ(b->box.left, 799);
  EXPECT_EQ(b->box.right, 799);
  EXPECT_EQ(b->box.top, 0);
  EXPECT_EQ(b->box.bottom, 33);
  FreeWesternLists(r);
}

TEST_F(LatinReading, WesternCharactersOverPunctuationAndJoinedCharactersAreWeighed) {
  struct Case {
    const char* name;
    std::vector<W> over;  // Western characters over the marked Chinese character at 40..69
    uint16_t chineseDist;
    const char* kept;
    int bottom = 31;  // foot of the marked character and of the letters; the line's Chinese foot is 31
    uint16_t wordDist = 20;  // distance of the letters "abc" before the marked character
    char candidate = 0;  // a letter among the marked character's own candidates (after its best)
    int xLeft = 40, xTop = 2, xRight = 69;  // the marked character's box (the line's characters are 36 x 30)
    const char* word = "abc";  // the letters before the marked character
  };
  const Case cases[] = {
      {"refused", {{'#', 250, 45, 10}}, 20, "abc"},
      {"doubtful letter over a Chinese class", {{'a', 80, 45, 10}}, 20, "abc"},
      {"good letter far from other letters", {{'a', 30, 60, 9}}, 20, "abc"},
      {"good letter close to a letter stays", {{'a', 30, 45, 10}}, 20, "abca"},
      {"two doubtful letters over a confident character", {{'l', 80, 42, 10}, {'l', 80, 56, 10}}, 20, "abc"},
      {"two good letters over a doubtful character stay", {{'a', 20, 42, 10}, {'b', 20, 56, 10}}, 50, "abcab"},
      // "-JI" of "shift-JIS" read as one confident character: a hyphen inside a word is no sign.
      {"a hyphen between good letters stays with them", {{'-', 2, 40, 8}, {'J', 0, 52, 8}, {'I', 12, 62, 7}}, 53,
       "abc-JI"},
      {"a hyphen before a sign is a sign", {{'-', 2, 40, 8}, {'+', 2, 52, 8}, {'J', 0, 62, 7}}, 53, "abc"},
      // "t-" read as 赃 ends on the letters' baseline, above the Chinese foot: the letters stand.
      {"a doubtful letter and a hyphen on the letters' baseline stay", {{'t', 75, 40, 8}, {'-', 2, 50, 8}, {'J', 0, 61, 7}},
       20, "abct-J", 26},
      {"a hyphen hanging after a letter on the baseline is no word", {{'i', 75, 40, 8}, {'-', 2, 50, 8}}, 20, "abc", 26},
      {"a lone hyphen on the baseline is no word", {{'-', 75, 45, 8}}, 20, "abc", 26},
      // "t" of "shift-JIS" read alone as 七, its 'f' doubtful: the word goes on across the hyphen.
      {"a letter joined by a hyphen to a word on the baseline stays", {{'t', 75, 56, 8}, {'-', 2, 70, 8}, {'J', 0, 82, 7}},
       20, "abct-J", 26, 95},
      {"a hyphen set apart joins no word", {{'t', 75, 56, 8}, {'-', 2, 70, 8}, {'J', 0, 100, 7}}, 20, "abc-J", 26, 95},
      // "GNU/Linux" of a 200 dpi scan: "/L" read as 瓜 at 57 ending on the letters' baseline.
      {"a slash between letters on the letters' baseline stays", {{'/', 30, 40, 6}, {'L', 0, 49, 9}, {'i', 0, 61, 4}},
       57, "abc/Li", 26},
      // "snapshot.debian.org" of a 200 dpi scan: "t.d" read as 詞 at 55, the t doubtful.
      {"a point between letters on the letters' baseline stays", {{'t', 76, 40, 6}, {'.', 2, 48, 3}, {'d', 0, 53, 11}},
       55, "abct.d", 26},
      {"a point after the letters is no word", {{'t', 76, 40, 6}, {'d', 0, 50, 11}, {'.', 2, 63, 3}}, 55, "abc", 26},
      {"a slash after the letters is no word", {{'L', 0, 40, 9}, {'i', 0, 52, 4}, {'/', 30, 60, 6}}, 57, "abc", 26},
      // "-t, --list": the "--l" after the comma read as 旦 at 42, the line's Latin baseline at its foot.
      {"an option's dashes before a well-read letter stay", {{',', 49, 30, 4}, {'-', 2, 40, 8}, {'-', 2, 50, 8},
       {'l', 11, 60, 7}}, 42, "ab,--l", 31, 20, 0, 40, 2, 69, "ab"},
      {"dashes before no letter go", {{',', 49, 30, 4}, {'-', 2, 40, 8}, {'-', 2, 50, 8}}, 42, "ab,", 31, 20, 0, 40, 2,
       69, "ab"},
      // The same on a 400 dpi scan: the l reads at 23, the character under the three at 47.
      {"an option's dashes before a letter read less well stay", {{',', 44, 30, 4}, {'-', 2, 40, 8}, {'-', 2, 50, 8},
       {'l', 23, 60, 7}}, 47, "ab,--l", 31, 20, 0, 40, 2, 69, "ab"},
      {"an option's dashes before a doubtful letter go", {{',', 44, 30, 4}, {'-', 2, 40, 8}, {'-', 2, 50, 8},
       {'l', 75, 60, 7}}, 47, "ab,", 31, 20, 0, 40, 2, 69, "ab"},
      // "-t, --list" of a Ming face on a 400 dpi scan: "--l" read 畦 at 53, the l at 91, ending on the
      // foot of the i after it, above the characters' foot; the dashes stand at the l's middle.
      {"an option's dashes and a doubtful letter on the letters' baseline stay", {{',', 23, 30, 4},
       {'-', 2, 40, 8, 0, 14}, {'-', 2, 50, 8, 0, 14}, {'l', 91, 60, 7}, {'i', 0, 71, 4}}, 53, "ab,--li", 26, 20, 0, 40, 2,
       69, "ab"},
      {"a dash alone before a doubtful letter on the baseline stays", {{',', 23, 30, 4}, {'-', 2, 50, 8, 0, 14},
       {'l', 91, 60, 7}, {'i', 0, 71, 4}}, 53, "ab,-li", 26, 20, 0, 40, 2, 69, "ab"},
      {"the same reaching the characters' foot go", {{',', 23, 30, 4}, {'-', 2, 40, 8, 0, 14}, {'-', 2, 50, 8, 0, 14},
       {'l', 91, 60, 7}, {'i', 0, 71, 4}}, 53, "ab,i", 31, 20, 0, 40, 2, 69, "ab"},
      {"a dash set apart from the letter opens nothing", {{',', 23, 30, 4}, {'-', 2, 40, 6, 0, 14}, {'l', 91, 66, 3},
       {'i', 0, 71, 4}}, 53, "ab,i", 26, 20, 0, 40, 2, 69, "ab"},
      // 了 of a Kai scan read as '-' over a doubtful 'f': the stroke lies at the letter's top.
      {"a flat stroke at the letter's top opens nothing", {{',', 23, 30, 4}, {'-', 2, 40, 8}, {'f', 95, 50, 10},
       {'i', 0, 71, 4}}, 45, "ab,i", 26, 20, 0, 40, 2, 69, "ab"},
      // "格式化 C 程序": the C read as 屯 at 66, the classifier's own 'C' close behind.
      {"a well-read lone letter the doubtful character also reads stays", {{'C', 0, 60, 9}}, 66, "abcC", 31, 20, 'C'},
      {"the other case of the letter counts as it", {{'c', 0, 60, 9}}, 66, "abcc", 31, 20, 'C'},
      {"without the letter among the candidates it goes", {{'C', 0, 60, 9}}, 66, "abc"},
      {"over a confident character it goes", {{'C', 0, 60, 9}}, 40, "abc", 31, 20, 'C'},
      {"a lone letter the Western engine reads less well goes", {{'C', 30, 60, 9}}, 66, "abc", 31, 20, 'C'},
      // "参数A、c、d": the c read as 七 with confidence in a box of x-height.
      {"a well-read lone letter over a box of x-height stays", {{'c', 0, 61, 12}}, 45, "abcc", 31, 20, 0, 60, 16, 73},
      {"a lone letter read less well over a box of x-height goes", {{'c', 30, 61, 12}}, 45, "abc", 31, 20, 0, 60, 16, 73},
      {"a well-read lone letter over a box of a character's size goes", {{'a', 0, 60, 9}}, 20, "abc"},
      // "P输出": the P read 壬 at 60, narrower than the characters and ending above their foot; no
      // letter beside it shows the baseline (the word before is read doubtfully).
      {"a well-read lone capital on the Latin baseline stays", {{'P', 0, 60, 16}}, 60, "abcP", 26, 80, 0, 58, 2, 77},
      {"a lone capital reaching the characters' foot goes", {{'P', 0, 60, 16}}, 60, "abc", 31, 80, 0, 58, 2, 77},
      {"a lone capital over a box as wide as a character goes", {{'P', 0, 60, 16}}, 60, "abc", 26, 80, 0, 48, 2, 78},
      {"a lone capital read less well goes", {{'P', 30, 60, 16}}, 60, "abc", 26, 80, 0, 58, 2, 77},
      // "-f, --file": the f read 千, the hyphen and the comma beside it no letters.
      {"a well-read lone letter with an ascender on the Latin baseline stays", {{'f', 0, 60, 16}}, 60, "abcf", 26, 80, 0, 58,
       2, 77},
      {"a lone letter without an ascender over such a box goes", {{'n', 0, 60, 16}}, 60, "abc", 26, 80, 0, 58, 2, 77},
      // "-f," of a 10.5 pt line: the letters' baseline three pixels above the foot, the f read 千.
      {"a well-read lone letter on the well-read letters' baseline a little above the foot stays",
       {{'f', 0, 60, 16}}, 60, "acef", 28, 0, 0, 58, 2, 77, "ace"},
      {"a baseline a pixel above the foot shows no letter", {{'f', 0, 60, 16}}, 60, "ace", 30, 0, 0, 58, 2, 77, "ace"},
      {"letters read less well show no baseline", {{'f', 0, 60, 16}}, 60, "ace", 28, 30, 0, 58, 2, 77, "ace"},
  };
  for (const Case& c : cases) {
    _regioninfocn* r = Region({{600, 20, 0, 2, 35, 31}, {100, c.chineseDist, c.xLeft, c.xTop, c.xRight, c.bottom}}, kStripLine);
    r->lines->chars->next->classMark = 1;
    if (c.candidate) {
      _charinfocn* x = r->lines->chars->next;
      x->code[1] = (uint16_t)(CN_ASCII_FIRST + (c.candidate - '!'));
      x->dist[1] = (uint16_t)(c.chineseDist + 6);
      x->code[2] = CN_CODE_END;
      x->count = 2;
    }
    std::vector<W> w = Word(c.word, c.wordDist, 0);
    w.insert(w.end(), c.over.begin(), c.over.end());
    for (W& x : w) x.bottom = c.bottom;
    _indexchar* chain = Chain(w);
    EXPECT_EQ(CutSuspectChar(&chain, r), 0) << c.name;
    EXPECT_EQ(Bytes(chain), c.kept) << c.name;
    FreeIndexchain(chain);
    DeleteRgn_Cn(r);
  }
  EXPECT_EQ(CutSuspectChar(nullptr, nullptr), -1005);
}

// The Western characters w that the suspect filter keeps over the marked character x, which follows a
// well-read character at 0..35 (its foot, the line's, at 31).
static std::string KeptOverMarked(const Ch& x, const std::vector<W>& w) {
  _regioninfocn* r = Region({{600, 20, 0, 2, 35, 31}, x}, kStripLine);
  r->lines->chars->next->classMark = 1;
  _indexchar* chain = Chain(w);
  std::string kept = CutSuspectChar(&chain, r) == 0 ? Bytes(chain) : "(failed)";
  FreeIndexchain(chain);
  DeleteRgn_Cn(r);
  return kept;
}

// ".g" of "tar.gz" on a 200 dpi scan, read as a character (准) from the small letters' height down
// below their foot: letters with a descender, and they stay with their word. A box reaching up to the
// characters' tops, or beside no well-read small letter, is the character's.
TEST_F(LatinReading, DescenderLettersFromTheSmallLettersHeightStay) {
  const struct {
    const char* name;
    int xTop;              // the marked character's top (the small letters' tops are at 16)
    uint16_t besideDist;   // distance of the small letters r and z beside it
    uint16_t pointDist;    // distance of the point before the g
    const char* kept;
  } cases[] = {
      {"a point and a g from the x-height down stay", 16, 0, 2, "tar.gz"},
      {"a pixel off the x-height still", 17, 0, 2, "tar.gz"},
      {"a box reaching up to the characters' tops goes", 4, 0, 2, "tarz"},
      {"small letters read less well show no x-height", 16, 30, 2, "tarz"},
      {"a refused mark among the letters goes", 16, 0, 250, "tarz"},
  };
  for (const auto& c : cases) {
    const std::vector<W> w = {{'t', 0, 40, 10, 0, 12, 26},          {'a', 0, 52, 10, 0, 16, 26},
                              {'r', c.besideDist, 64, 10, 0, 16, 26}, {'.', c.pointDist, 76, 4, 0, 23, 26},
                              {'g', 73, 82, 10, 0, 16, 31},          {'z', c.besideDist, 94, 10, 0, 16, 26}};
    EXPECT_EQ(KeptOverMarked({100, 56, 76, c.xTop, 91, 31}, w), c.kept) << c.name;
  }
}

// "tp" of "https" on a 200 dpi scan, read as a character (小) from the t's top, two pixels above the
// x-height, down to the p's descender: the t's own height, and the letters stay.
TEST_F(LatinReading, DescenderLettersFromATsTopStay) {
  const struct {
    const char* name;
    char first;  // the letter before the p, under the character's top
    int firstTop;
    const char* kept;
  } cases[] = {
    {"a t two pixels above the x-height and a p stay", 't', 14, "https"},
    {"a t risen more than a third of the x-height goes", 't', 10, "hts"},
    {"another letter that high goes", 'f', 14, "hts"},
  };
  for (const auto& c : cases) {
    const std::vector<W> w = {{'h', 0, 40, 10, 0, 9, 28},
                              {'t', 79, 52, 5, 0, 14, 28},
                              {(uint16_t)c.first, 79, 58, 5, 0, c.firstTop, 28},
                              {'p', 62, 64, 10, 0, 16, 31},
                              {'s', 0, 78, 9, 0, 16, 28}};
    EXPECT_EQ(KeptOverMarked({100, 52, 56, c.firstTop, 74, 31}, w), c.kept) << c.name;
  }
}

// "P 输出直到…" of a Kai page at 300 dpi: the line's box stands six pixels below its characters' foot
// (49 rows for characters of 37), and the P, read well and set over the character 壬, ends five pixels
// above that foot: an eighth of the characters' size, though less than an eighth of the line's box.
TEST_F(LatinReading, TallLetterEndingAnEighthOfTheCharactersAboveTheirFootStays) {
  const struct {
    const char* name;
    int letterBottom;  // the characters' foot is at 42
    uint16_t letterDist;
    const char* kept;
  } cases[] = {
      {"five pixels above the foot stays", 37, 0, "P"},
      {"three pixels above the foot goes", 39, 0, ""},
      {"a letter read less well goes", 37, 30, ""},
  };
  for (const auto& c : cases) {
    _regioninfocn* r = Region({{100, 60, 5, 11, 24, c.letterBottom}, {600, 20, 40, 5, 76, 42}}, tagRECT{0, 0, 799, 48});
    r->lines->chars->classMark = 1;
    _indexchar* chain = Chain({{'P', c.letterDist, 5, 20, 0, 11, c.letterBottom}});
    EXPECT_EQ(CutSuspectChar(&chain, r), 0) << c.name;
    EXPECT_EQ(Bytes(chain), c.kept) << c.name;
    FreeIndexchain(chain);
    DeleteRgn_Cn(r);
  }
}

// The piece of a j's (g's, y's) hook the Western reading cut off, touching the letter from the left
// in its lower half down to its foot, joins the letter, whatever it was read as; the letter takes
// its box and the word's spaces. A point on the baseline, a letter of x-height and a piece set apart
// stay as they are.
TEST_F(LatinReading, TheHookOfADescenderJoinsItsLetter) {
  // "c" at 0..15 (rows 10..27), then the piece, then the letter at 30..38 (rows 2..35, foot 35).
  const struct {
    const char* name;
    W piece;
    char letter;
    const char* kept;
  } cases[] = {
      {"a doubtful letter at the foot", {'t', 70, 24, 6, 0, 25, 35}, 'j', "cj"},
      {"a point at the foot", {'.', 2, 24, 6, 0, 31, 35}, 'j', "cj"},
      {"a letter read well at the foot", {'c', 53, 24, 6, 0, 26, 35}, 'g', "cg"},
      {"the hook of a y", {'.', 2, 24, 6, 0, 31, 35}, 'y', "cy"},
      {"a point on the baseline stays", {'.', 2, 24, 6, 0, 23, 27}, 'j', "c.j"},
      {"a letter of x-height stays", {'c', 0, 20, 10, 0, 10, 27}, 'j', "ccj"},
      {"a piece set apart stays", {'.', 2, 22, 6, 0, 31, 35}, 'j', "c.j"},
      {"a piece before a letter without a descender stays", {'.', 2, 24, 6, 0, 31, 35}, 'i', "c.i"},
  };
  for (const auto& c : cases) {
    std::vector<W> w = {{'c', 0, 0, 16, 0, 10, 27}, c.piece, {(uint16_t)c.letter, 0, 30, 9, 0, 2, 35}};
    _indexchar* chain = Chain(w);
    JoinDescenderHooks(&chain);
    EXPECT_EQ(Bytes(chain), c.kept) << c.name;
    const _indexchar* last = chain;
    while (last && last->next) last = last->next;
    ASSERT_NE(last, nullptr);
    if (strlen(c.kept) == 2) {
      EXPECT_EQ(last->idx.wLeft, c.piece.left) << c.name;
      EXPECT_EQ(last->idx.wLeft + last->idx.sWidth, 39) << c.name;
    } else {
      EXPECT_EQ(last->idx.wLeft, 30) << c.name;
    }
    FreeIndexchain(chain);
  }
  // A hook that began the word hands its spaces to the letter.
  _indexchar* chain = Chain({{'c', 0, 0, 16, 0, 10, 27}, {'.', 2, 24, 6, 2, 31, 35}, {'j', 0, 30, 9, 0, 2, 35}});
  JoinDescenderHooks(&chain);
  ASSERT_EQ(Bytes(chain), "cj");
  EXPECT_EQ(chain->next->idx.llReserved, 2);
  EXPECT_EQ(chain->next->idx.nSpaceMark, 2);
  FreeIndexchain(chain);
}

// A '.' of the Western reading after a letter is a comma when it hangs below the letter's foot: by two
// pixels over a comma of the Chinese reading, and by any at all when the mark is a third taller than
// wide (a 200 dpi comma's tail), unless a letter follows at once as in "file.txt".
TEST(CommasBelowBaseline, Cases) {
  const uint16_t dot = CN_SINGLE_BYTE + '.', comma = CN_SINGLE_BYTE + ',';
  const uint16_t h = CN_SINGLE_BYTE + 'h', t = CN_SINGLE_BYTE + 't', dash = CN_SINGLE_BYTE + '-';
  struct Case {
    const char* name;
    std::vector<Ch> western;  // h, the mark, the character after it
    uint16_t chineseAtMark;
    uint16_t expected;
  } cases[] = {
      {"tall mark a pixel below the foot", {{h, 0, 0, 10, 8, 30}, {dot, 0, 11, 27, 14, 32}, {dash, 0, 20, 20, 26, 21}}, 9591, comma},
      {"round mark a pixel below the foot", {{h, 0, 0, 10, 8, 30}, {dot, 0, 11, 28, 14, 31}, {dash, 0, 20, 20, 26, 21}}, 9591, dot},
      {"tall mark inside a word", {{h, 0, 0, 10, 8, 30}, {dot, 0, 11, 27, 14, 32}, {t, 0, 16, 14, 22, 30}}, 9591, dot},
      {"round mark over a Chinese comma", {{h, 0, 0, 10, 8, 30}, {dot, 0, 11, 30, 14, 33}, {dash, 0, 20, 20, 26, 21}}, 9589, comma},
      {"tall mark on the foot", {{h, 0, 0, 10, 8, 30}, {dot, 0, 11, 25, 14, 30}, {dash, 0, 20, 20, 26, 21}}, 9591, dot},
  };
  for (const Case& c : cases) {
    _regioninfocn* chinese = Region({{c.chineseAtMark, 20, 11, 27, 14, 32}}, kStripLine);
    _regioninfocn* western = Region(c.western, kStripLine);
    _charinfocn* latin = western->lines->chars;
    CommasBelowBaseline(latin, chinese);
    EXPECT_EQ(c.expected, latin->next->code[0]) << c.name;
    DeleteRgn_Cn(chinese);
    DeleteRgn_Cn(western);
  }
}
