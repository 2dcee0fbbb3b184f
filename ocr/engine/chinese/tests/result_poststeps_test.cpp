// Post-steps of the Chinese result chains and the cutting of output lines, over hand-made chains:
// output codes, traditional fold, column order, spaces, symbol verification, line cutting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chinese_driver.h"
#include "chrec_cnrecog.h"
#include "mp50_tables.h"
#include "ocr_handle.h"
#include "page_reading.h"

namespace {

constexpr uint16_t F(char c) { return (uint16_t)(0x8000 + (uint8_t)c); }

struct Ch {
  uint16_t code;
  int line;
  int along, alongExt, across, acrossExt;
  int lineTop = 0, lineHeight = 40, spaceMark = -1;
};

// A block whose chain holds the characters in order (owned by the returned list, FreeIdx).
BLOCKCHAR* Block(const std::vector<Ch>& chars, int layout = 0) {
  BLOCKCHAR* b = (BLOCKCHAR*)calloc(1, sizeof(BLOCKCHAR));
  b->layout = (int16_t)layout;
  _indexchar** tail = &b->chars;
  std::vector<int> perLine(256, 0);
  for (const Ch& c : chars) perLine[c.line]++;
  std::vector<int> index(256, 0);
  for (const Ch& c : chars) {
    _indexchar* n = (_indexchar*)calloc(1, sizeof(_indexchar));
    tagINDEX& x = n->idx;
    for (int i = 0; i < CN_CANDIDATES; ++i) x.code[i] = CN_CODE_END;
    x.code[0] = c.code;
    x.dist[0] = 100;
    x.bLineNo = (uint8_t)c.line;
    x.bLineChars = (uint8_t)perLine[c.line];
    x.bIndexInLine = (uint8_t)index[c.line]++;
    x.wLeft = (uint16_t)c.along;
    x.sWidth = (int16_t)c.alongExt;
    x.wTop = (uint16_t)c.across;
    x.sHeight = (int16_t)c.acrossExt;
    x.wLineTop = (uint16_t)c.lineTop;
    x.wLineHeight = (uint16_t)c.lineHeight;
    x.wLineStart = 0;
    x.nSpaceMark = c.spaceMark;
    *tail = n;
    tail = &n->next;
  }
  return b;
}

std::vector<uint16_t> Codes(const BLOCKCHAR* b) {
  std::vector<uint16_t> out;
  for (const _indexchar* c = b->chars; c; c = c->next) out.push_back(c->idx.code[0]);
  return out;
}

// The output code at place `at` of a block holding one line, converted for GBK.
uint16_t ConvertedAt(const std::vector<Ch>& line, size_t at, int layout = 0) {
  tagocrhandle engine = {};
  engine.nChineseLanguage = 1;
  BLOCKCHAR* b = Block(line, layout);
  ConvertCode(&engine, b);
  const uint16_t out = Codes(b)[at];
  FreeIdx(b);
  return out;
}

int ClassOf(uint32_t u) {
  for (int c = 0; c < MP50_CLASS_COUNT; ++c)
    if (g_pwmp50ChnUni[c] == u) return c;
  return -1;
}

// ---- ConvertCode ---------------------------------------------------------------------------------

struct CodeCase {
  uint16_t in;
  int language;
  uint16_t out;
  const char* utf8;  // what the output decodes to, null to skip
};

TEST(ConvertCode, TableWithTheCodePageRows) {
  const int zhong = ClassOf(0x4E2D), ai = ClassOf(0x7231);
  ASSERT_GE(zhong, 0);
  ASSERT_GE(ai, 0);
  const std::vector<CodeCase> cases = {
      {(uint16_t)ai, 2, 0x52B7, "愛"},  // a simplified-only form goes out as its traditional form
      {(uint16_t)zhong, 1, 0xD0D6, "中"},  // GBK D6D0, lead byte low
      {(uint16_t)zhong, 2, 0xA4A4, "中"},  // Big5 A4A4
      {9900, 1, '~', "~"},
      {9900, 2, '~', "~"},
      {F('A'), 1, 'A', "A"},
      {F(0x80), 1, 0x0080, "€"},
      {F(0x89), 1, 0xEBA1, "‰"},
      {F(0x81), 1, 0xA4A3, "￥"},
      {F(0x8D), 1, 0xEDA1, "№"},
      {F(0x80), 2, 0xE1A3, "€"},
      {F(0x89), 2, 0x4DA2, "﹪"},     // Big5 has no per-mille sign: A24D is the small percent sign
      {F(0x81), 2, 0x44A2, "￥"},
      {F(0x8D), 2, 0xD2C8, nullptr},  // Big5's numero sign decodes to a private-use character
      {F(0x90), 1, '?', "?"},         // no character in code page 1252
      {F(0x9D), 2, '?', "?"},
  };
  for (const CodeCase& c : cases) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = c.language;
    BLOCKCHAR* b = Block({{c.in, 0, 0, 10, 0, 10}});
    ConvertCode(&engine, b);
    EXPECT_EQ(c.out, b->chars->idx.code[0]) << std::hex << c.in << " language " << c.language;
    if (c.utf8) {
      std::string bytes, utf8;
      AppendCodeBytes(b->chars->idx.code[0], &bytes);
      ASSERT_TRUE(DecodeBytes(bytes, c.language == 2 ? "CP950" : "GBK", &utf8)) << std::hex << c.in;
      EXPECT_EQ(c.utf8, utf8) << std::hex << c.in;
    }
    FreeIdx(b);
  }
}

TEST(ConvertCode, HighWesternBytesGoOutInTheCodePageOrAsQuestionMarks) {
  // Every flagged byte from 0x80 on comes out as a code that decodes on its own.
  for (int language = 1; language <= 2; ++language) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = language;
    for (int b = 0x80; b <= 0xFF; ++b) {
      BLOCKCHAR* r = Block({{F((char)b), 0, 0, 10, 0, 10}});
      ConvertCode(&engine, r);
      std::string bytes, utf8;
      AppendCodeBytes(r->chars->idx.code[0], &bytes);
      EXPECT_TRUE(DecodeBytes(bytes, language == 2 ? "CP950" : "GBK", &utf8)) << std::hex << b;
      FreeIdx(r);
    }
  }
}

// A comma, colon or semicolon between two Chinese characters goes out full-width even in half a
// cell, as a typesetter squeezes it; a bracket or '!' there keeps the width its cell gives it.
TEST(ConvertCode, SqueezedMarksBetweenChineseCharacters) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D);
  const struct {
    char mark;
    uint16_t gbk;  // lead byte low; the ASCII byte when it stays half-width
  } cases[] = {{',', 0xACA3}, {':', 0xBAA3}, {';', 0xBBA3}, {'(', '('}, {'!', '!'}};
  for (const auto& c : cases) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = 1;
    // Characters 40 wide on a 40 high line, the mark's cell 20: half a character.
    BLOCKCHAR* b = Block({{zhong, 0, 0, 40, 0, 40}, {F(c.mark), 0, 44, 8, 30, 10}, {zhong, 0, 60, 40, 0, 40}});
    ConvertCode(&engine, b);
    EXPECT_EQ(c.gbk, b->chars->next->idx.code[0]) << c.mark;
    FreeIdx(b);
  }
}

// A comma, colon or semicolon that opens a line before a Chinese character is the full-width mark the
// line above wrapped over; a closing bracket squeezed in behind 。 is full-width too, and takes the
// bracket it closes along. Elsewhere a bracket keeps the width its cell gives it.
TEST(ConvertCode, MarksAtALineStartAndAfterAChineseMark) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D), stop = (uint16_t)ClassOf(0x3002);
  ASSERT_GE(stop, 9672);
  const struct {
    std::vector<Ch> line;
    size_t at;      // the mark's place in the line
    uint16_t gbk;   // its output code: lead byte low, or the ASCII byte
  } cases[] = {
      {{{F(','), 0, 0, 8, 30, 10}, {zhong, 0, 20, 40, 0, 40}}, 0, 0xACA3},
      {{{F(':'), 0, 0, 8, 10, 25}, {zhong, 0, 20, 40, 0, 40}}, 0, 0xBAA3},
      {{{F(';'), 0, 0, 8, 10, 30}, {zhong, 0, 20, 40, 0, 40}}, 0, 0xBBA3},
      {{{F(','), 0, 0, 8, 30, 10}, {F('a'), 0, 20, 20, 15, 25}}, 0, ','},
      {{{F('('), 0, 0, 8, 0, 40}, {zhong, 0, 20, 40, 0, 40}}, 0, '('},
      // 。 then ）in half a cell, before a character.
      {{{zhong, 0, 0, 40, 0, 40}, {stop, 0, 44, 10, 30, 10}, {F(')'), 0, 62, 8, 0, 40}, {zhong, 0, 76, 40, 0, 40}},
       2, 0xA9A3},
      // 。 then ）at the line's end.
      {{{zhong, 0, 0, 40, 0, 40}, {stop, 0, 44, 10, 30, 10}, {F(')'), 0, 62, 8, 0, 40}}, 2, 0xA9A3},
      // A squeezed '(' before Latin letters whose ')' goes out full-width before a character.
      {{{zhong, 0, 0, 40, 0, 40}, {F('('), 0, 50, 8, 0, 40}, {F('B'), 0, 62, 20, 10, 30}, {F(')'), 0, 86, 8, 0, 40},
        {zhong, 0, 114, 40, 0, 40}},
       1, 0xA8A3},
      // After a character the squeezed bracket stays as its cell says.
      {{{zhong, 0, 0, 40, 0, 40}, {F(')'), 0, 44, 8, 0, 40}, {zhong, 0, 56, 40, 0, 40}}, 1, ')'},
      // A centred full-width ）between a Latin word and a character, a space taken before it: its
      // cell is a character's.
      {{{F('1'), 0, 0, 20, 5, 30}, {CN_SPACE_CODE, 0, 20, 10, 0, 40}, {F(')'), 0, 36, 8, 0, 40}, {zhong, 0, 62, 40, 0, 40}},
       2, 0xA9A3},
      // A colon after a character before the curly opening quote of a Latin word; the same
      // colon after a Latin letter, and before a straight quote, stays as its cell says.
      {{{zhong, 0, 0, 40, 0, 40}, {F(':'), 0, 42, 6, 10, 25}, {F((char)0x93), 0, 52, 8, 0, 10}, {F('/'), 0, 62, 8, 0, 30}},
       1, 0xBAA3},
      {{{F('a'), 0, 0, 20, 15, 25}, {F(':'), 0, 22, 6, 10, 25}, {F((char)0x93), 0, 32, 8, 0, 10}, {F('/'), 0, 42, 8, 0, 30}},
       1, ':'},
      {{{zhong, 0, 0, 40, 0, 40}, {F(':'), 0, 42, 6, 10, 25}, {F('"'), 0, 52, 8, 0, 10}, {F('/'), 0, 62, 8, 0, 30}},
       1, ':'},
      // A half-width ')' with a space after it before the character.
      {{{F('1'), 0, 0, 20, 5, 30}, {F(')'), 0, 22, 8, 0, 40}, {CN_SPACE_CODE, 0, 30, 10, 0, 40}, {zhong, 0, 44, 40, 0, 40}},
       1, ')'},
  };
  for (const auto& c : cases) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = 1;
    BLOCKCHAR* b = Block(c.line);
    ConvertCode(&engine, b);
    EXPECT_EQ(c.gbk, Codes(b)[c.at]) << "case with " << c.line.size() << " characters, mark at " << c.at;
    FreeIdx(b);
  }
}

// A '(' that ends its line has no cell to tell its width; the first ')' of the next line tells it
// ("在地址（" / "地址范围）不匹配"). A ')' further on, or one that stays half-width, leaves it as it is.
TEST(ConvertCode, BracketAtALineEndTakesTheWidthOfItsPartner) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D);
  const Ch open = {F('('), 0, 90, 8, 0, 40};
  const std::vector<Ch> firstLine = {{zhong, 0, 0, 40, 0, 40}, {zhong, 0, 44, 40, 0, 40}, open};
  const Ch fullClose = {F(')'), 1, 96, 8, 0, 40};   // cell 32 of 40 between two characters
  const Ch halfClose = {F(')'), 1, 88, 8, 0, 40};   // cell 16
  const struct {
    std::vector<Ch> rest;   // the lines after the '('
    uint16_t gbk;           // the '(''s output code
  } cases[] = {
      // The next line closes it full-width: the bracket is full-width too.
      {{{zhong, 1, 0, 40, 0, 40}, {zhong, 1, 44, 40, 0, 40}, fullClose, {zhong, 1, 120, 40, 0, 40}}, 0xA8A3},
      // Closed half-width: both stay half-width.
      {{{zhong, 1, 0, 40, 0, 40}, {zhong, 1, 44, 40, 0, 40}, halfClose, {zhong, 1, 104, 40, 0, 40}}, '('},
      // No ')' on the next line; a full-width one two lines down closes some other bracket.
      {{{zhong, 1, 0, 40, 0, 40}, {zhong, 2, 0, 40, 0, 40}, {zhong, 2, 44, 40, 0, 40}, {F(')'), 2, 96, 8, 0, 40},
        {zhong, 2, 120, 40, 0, 40}},
       '('},
  };
  for (const auto& c : cases) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = 1;
    std::vector<Ch> chars = firstLine;
    chars.insert(chars.end(), c.rest.begin(), c.rest.end());
    BLOCKCHAR* b = Block(chars);
    ConvertCode(&engine, b);
    EXPECT_EQ(c.gbk, Codes(b)[2]) << "case with " << chars.size() << " characters";
    FreeIdx(b);
  }
}

// A ')' closing a full-width '(' of its line goes out full-width, with no Chinese side of its own
// ("（Prentice Hall）12") or squeezed before a mark ("（参见第9.7.3节）。"); so does a ')' squeezed
// between a Chinese character and a Chinese mark ("进程）：", taking its '(' along). A ')' closing a
// half-width '(', or an inner one, keeps the width its cell gives it.
TEST(ConvertCode, ClosingBracketTakesTheWidthOfTheBracketItCloses) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D), stop = (uint16_t)ClassOf(0x3002), comma = (uint16_t)ClassOf(0xFF0C);
  ASSERT_GE(stop, 9672);
  ASSERT_GE(comma, 9672);
  // After a character, a '(' at the right of its cell: 22 blank before it, more than half of 40.
  const Ch zhongFirst = {zhong, 0, 0, 40, 0, 40}, openFull = {F('('), 0, 62, 8, 0, 40};
  const struct {
    std::vector<Ch> line;
    size_t at;      // the ')'
    uint16_t gbk;   // its output code
    size_t open;    // the '(' it closes
    uint16_t openGbk;
  } cases[] = {
      // 中（Ab）1: between a letter and a digit.
      {{zhongFirst, openFull, {F('A'), 0, 74, 20, 5, 30}, {F('b'), 0, 96, 18, 5, 30}, {F(')'), 0, 116, 8, 0, 40},
        {F('1'), 0, 132, 16, 5, 30}},
       4, 0xA9A3, 1, 0xA8A3},
      // 中（中9）。 with the ）squeezed before 。
      {{zhongFirst, openFull, {zhong, 0, 74, 40, 0, 40}, {F('9'), 0, 116, 16, 5, 30}, {F(')'), 0, 134, 8, 0, 40},
        {stop, 0, 146, 10, 30, 10}},
       4, 0xA9A3, 1, 0xA8A3},
      // 中（ls(1)）中: the inner pair is half-width.
      {{zhongFirst, openFull, {F('l'), 0, 74, 6, 0, 30}, {F('s'), 0, 82, 14, 10, 20}, {F('('), 0, 98, 8, 0, 40},
        {F('1'), 0, 108, 12, 5, 30}, {F(')'), 0, 122, 8, 0, 40}, {F(')'), 0, 134, 8, 0, 40}, {zhong, 0, 162, 40, 0, 40}},
       6, ')', 4, '('},
      // a(b)1: a half-width pair.
      {{{F('a'), 0, 0, 18, 10, 20}, {F('('), 0, 20, 8, 0, 40}, {F('b'), 0, 30, 18, 5, 30}, {F(')'), 0, 50, 8, 0, 40},
        {F('1'), 0, 60, 16, 5, 30}},
       3, ')', 1, '('},
      // ab(中中)，: the ) squeezed between a character and a comma, the ( after a letter.
      {{{F('a'), 0, 0, 18, 10, 20}, {F('b'), 0, 20, 18, 5, 30}, {F('('), 0, 44, 8, 0, 40}, {zhong, 0, 54, 40, 0, 40},
        {zhong, 0, 96, 40, 0, 40}, {F(')'), 0, 138, 8, 0, 40}, {comma, 0, 150, 8, 30, 10}},
       5, 0xA9A3, 2, 0xA8A3},
      // The same ) before a character stays as its cell says.
      {{{F('a'), 0, 0, 18, 10, 20}, {F('b'), 0, 20, 18, 5, 30}, {F('('), 0, 44, 8, 0, 40}, {zhong, 0, 54, 40, 0, 40},
        {zhong, 0, 96, 40, 0, 40}, {F(')'), 0, 138, 8, 0, 40}, {zhong, 0, 150, 40, 0, 40}},
       5, ')', 2, '('},
  };
  for (const auto& c : cases) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = 1;
    BLOCKCHAR* b = Block(c.line);
    ConvertCode(&engine, b);
    EXPECT_EQ(c.gbk, Codes(b)[c.at]) << "case with " << c.line.size() << " characters, ')' at " << c.at;
    EXPECT_EQ(c.openGbk, Codes(b)[c.open]) << "case with " << c.line.size() << " characters, '(' at " << c.open;
    FreeIdx(b);
  }
}

// A Western '.' or a round 'o' or '@' that is the ring of a Chinese full stop (a third of the
// characters' size, its foot below the line's middle) ending a clause goes out as 。; a Latin point,
// a ring between Latin letters, an 'o' as tall as the run's small letters and a ring in a vertical
// block keep their reading.
TEST(ConvertCode, FullStopRingsReadAsWesternMarks) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D);
  const Ch ring = {F('.'), 0, 0, 12, 28, 12}, dot = {F('.'), 0, 0, 5, 35, 5};
  auto at = [](Ch c, int along) { return c.along = along, c; };
  const std::vector<Ch> dpkg = {{zhong, 0, 0, 40, 0, 40},   {F('d'), 0, 44, 18, 8, 28},   {F('p'), 0, 64, 18, 18, 28},
                                {F('k'), 0, 84, 18, 8, 28}, {F('g'), 0, 104, 18, 18, 28}, {F(')'), 0, 124, 8, 6, 34}};
  const std::vector<Ch> file = {{zhong, 0, 0, 40, 0, 40},
                                {F('f'), 0, 44, 12, 8, 32},
                                {F('i'), 0, 58, 6, 8, 32},
                                {F('l'), 0, 66, 6, 8, 32},
                                {F('e'), 0, 74, 16, 20, 20}};
  const std::vector<Ch> quoted = {{zhong, 0, 0, 40, 0, 40},
                                  {F('a'), 0, 44, 16, 20, 20},
                                  {F('r'), 0, 62, 12, 20, 20},
                                  {F('e'), 0, 76, 16, 20, 20},
                                  {F('"'), 0, 94, 8, 2, 10}};
  const struct {
    std::vector<Ch> before, after;
    Ch mark;
    int layout;
    uint16_t gbk;  // the mark's output code: lead byte low, or the ASCII byte
  } cases[] = {
      {dpkg, {}, at(ring, 136), 0, 0xA3A1},  // "dpkg(8)。" at the line's end
      {dpkg, {}, at(dot, 136), 0, '.'},      // a Latin point there
      {{{zhong, 0, 0, 40, 0, 40}}, {{F('B'), 0, 80, 20, 8, 32}}, at(ring, 44), 0, 0xA3A1},  // "混亂。Bash"
      // The same ring centred in its cell.
      {{{zhong, 0, 0, 40, 0, 40}}, {{F('B'), 0, 80, 20, 8, 32}}, {F('.'), 0, 44, 12, 14, 12}, 0, 0xA3A1},
      {file, {{F('t'), 0, 108, 12, 10, 30}, {F('x'), 0, 122, 16, 20, 20}}, at(ring, 92), 0, '.'},  // "file.txt"
      {quoted, {{F('3'), 0, 120, 18, 8, 32}}, {F('o'), 0, 104, 12, 28, 12}, 0, 0xA3A1},            // "/target”。3."
      {quoted, {{F('3'), 0, 124, 18, 8, 32}}, {F('o'), 0, 104, 16, 24, 16}, 0, 'o'},    // as tall as the letters
      {quoted, {{zhong, 0, 120, 40, 0, 40}}, {F('@'), 0, 104, 12, 28, 12}, 0, 0xA3A1},  // "”@大概" for "”。大概"
      {{{zhong, 0, 0, 40, 0, 40}}, {{zhong, 0, 60, 40, 0, 40}}, {F('.'), 0, 44, 12, 0, 12}, 0, '.'},  // at the top
      {{{zhong, 0, 0, 40, 0, 40}}, {{zhong, 0, 60, 40, 0, 40}}, at(ring, 44), 1, '.'},  // a vertical block
  };
  for (const auto& c : cases) {
    std::vector<Ch> line = c.before;
    line.push_back(c.mark);
    line.insert(line.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(c.gbk, ConvertedAt(line, c.before.size(), c.layout))
        << "mark " << (char)(c.mark.code - 0x8000) << " at " << c.mark.along << " after " << c.before.size()
        << " characters";
  }
  // 。 in Big5.
  tagocrhandle engine = {};
  engine.nChineseLanguage = 2;
  std::vector<Ch> line = dpkg;
  line.push_back(at(ring, 136));
  BLOCKCHAR* b = Block(line);
  ConvertCode(&engine, b);
  std::string bytes, utf8;
  AppendCodeBytes(Codes(b).back(), &bytes);
  ASSERT_TRUE(DecodeBytes(bytes, "CP950", &utf8));
  EXPECT_EQ("。", utf8);
  FreeIdx(b);
}

// A straight quotation mark that closes a quoted Latin word before Chinese text goes out as the
// closing mark ” or ’, and a ')' squeezed in behind it full-width; without an opening mark before
// it, with a space before the Chinese text, or before a Latin letter it stays straight.
TEST(ConvertCode, StraightQuoteClosingALatinWordBeforeChineseText) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D), stop = (uint16_t)ClassOf(0x3002);
  const uint16_t open = (uint16_t)ClassOf(0x201C), close = (uint16_t)ClassOf(0x201D);
  ASSERT_GE(open, 9672);
  ASSERT_GE(close, 9672);
  const Ch zh = {zhong, 0, 0, 40, 0, 40};
  auto at = [](Ch c, int along) { return c.along = along, c; };
  const Ch dq = {F('"'), 0, 0, 8, 2, 10}, sq = {F('\''), 0, 0, 4, 2, 10};
  const Ch t = {F('t'), 0, 0, 12, 10, 30}, m = {F('m'), 0, 0, 20, 20, 20}, a = {F('a'), 0, 0, 16, 20, 20};
  const struct {
    std::vector<Ch> line;
    size_t at;     // the place of the mark looked at
    uint16_t gbk;  // its output code: lead byte low, or the ASCII byte
  } cases[] = {
      // 到"/t"。: the closing quote before 。.
      {{zh, at(dq, 44), {F('/'), 0, 56, 10, 2, 36}, at(t, 68), at(dq, 82), {stop, 0, 92, 10, 30, 10}, at(zh, 110)},
       4,
       0xB1A1},
      // 是“m")。: the quote, and the bracket behind it.
      {{zh, {open, 0, 44, 10, 2, 10}, at(m, 58), at(dq, 80), {F(')'), 0, 96, 8, 6, 34}, {stop, 0, 106, 10, 30, 10}},
       3,
       0xB1A1},
      {{zh, {open, 0, 44, 10, 2, 10}, at(m, 58), at(dq, 80), {F(')'), 0, 96, 8, 6, 34}, {stop, 0, 106, 10, 30, 10}},
       4,
       0xA9A3},
      // 'a't'中: a single quote.
      {{zh, at(sq, 44), at(a, 52), at(t, 70), at(sq, 84), at(zh, 92)}, 4, 0xAFA1},
      // A quotation closed with ” before the one that opens with “.
      {{zh, {close, 0, 44, 10, 2, 10}, at(zh, 60), {open, 0, 104, 10, 2, 10}, at(m, 118), at(dq, 140), at(zh, 152)},
       5,
       0xB1A1},
      // No opening mark before it; a closing ” before it, which the text may open with.
      {{zh, at(a, 44), at(t, 62), at(dq, 76), at(zh, 88)}, 3, '"'},
      {{zh, {close, 0, 44, 10, 2, 10}, at(a, 56), at(t, 74), at(dq, 88), at(zh, 100)}, 4, '"'},
      // A space before the Chinese character.
      {{zh, at(dq, 44), at(a, 56), at(t, 74), at(dq, 88), {CN_SPACE_CODE, 0, 96, 20, 0, 40}, at(zh, 120)}, 4, '"'},
      // A Latin letter after it.
      {{zh, at(dq, 44), at(a, 56), at(dq, 74), at(t, 84), at(zh, 100)}, 3, '"'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.gbk, ConvertedAt(c.line, c.at)) << "case with " << c.line.size() << " characters, mark at " << c.at;
}

// Classes without a Big5 code and without a traditional form that has one, in the built-in tables.
constexpr int kBig5Missing = 479;

TEST(ConvertCode, EveryClassHasAnOutputCode) {
  for (int language = 1; language <= 2; ++language) {
    tagocrhandle engine = {};
    engine.nChineseLanguage = language;
    std::vector<Ch> all;
    for (int c = 0; c < MP50_CLASS_COUNT; ++c) all.push_back({(uint16_t)c, 0, 0, 10, 0, 10});
    BLOCKCHAR* b = Block(all);
    const int missing = ConvertCodeMissing(&engine, b);
    // Classes that the code page lacks are written as '?': in Big5 the simplified-only forms that no
    // traditional class folds to, and some symbols.
    RecordProperty(language == 1 ? "missing_gbk" : "missing_big5", missing);
    EXPECT_LE(missing, language == 1 ? 0 : kBig5Missing);
    FreeIdx(b);
  }
}

// ---- AdjustTraditional, AdjustVerIdx ---------------------------------------------------------------

TEST(AdjustTraditional, FoldsOnlyRareTraditionalForms) {
  const uint16_t traditional = 6722, simplified = FT2JTcontCode[0];
  struct Case {
    int simplifiedCount, traditionalCount;
    bool folded;
  } cases[] = {{40, 1, true}, {40, 3, false}, {45, 3, true}, {0, 1, true}, {200, 11, false}};
  for (const Case& c : cases) {
    std::vector<Ch> chars;
    for (int i = 0; i < c.simplifiedCount; ++i) chars.push_back({100, 0, i * 40, 40, 0, 40});
    for (int i = 0; i < c.traditionalCount; ++i) chars.push_back({traditional, 0, 0, 40, 0, 40});
    BLOCKCHAR* b = Block(chars);
    AdjustTraditional(b);
    EXPECT_EQ(c.folded ? simplified : traditional, Codes(b).back()) << c.simplifiedCount << "+" << c.traditionalCount;
    FreeIdx(b);
  }
}

TEST(AdjustVerIdx, ColumnsComeOutRightmostFirst) {
  BLOCKCHAR* b = Block({{1, 0, 0, 40, 300, 40}, {2, 0, 40, 40, 300, 40}, {3, 1, 0, 40, 250, 40},
                        {4, 2, 0, 40, 200, 40}, {5, 2, 40, 40, 200, 40}},
                       1);
  AdjustVerIdx(&b->chars);
  EXPECT_EQ((std::vector<uint16_t>{4, 5, 3, 1, 2}), Codes(b));
  std::vector<int> lines;
  for (const _indexchar* c = b->chars; c; c = c->next) lines.push_back(c->idx.bLineNo);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 2}), lines);
  FreeIdx(b);
}

TEST(AdjustVerIdx, KeepsEveryColumnOfAWideBlock) {
  // 300 columns: the 8-bit line numbers wrap, the columns stay whole and reversed.
  std::vector<Ch> chars;
  for (int k = 0; k < 300; ++k) chars.push_back({(uint16_t)k, k % 256, 0, 40, 10000 - 30 * k, 30});
  BLOCKCHAR* b = Block(chars, 1);
  AdjustVerIdx(&b->chars);
  std::vector<uint16_t> codes = Codes(b);
  ASSERT_EQ(300u, codes.size());
  for (int i = 0; i < 300; ++i) EXPECT_EQ(299 - i, codes[i]);
  FreeIdx(b);
}

// ---- AddBlank ------------------------------------------------------------------------------------

int CountSpaces(const BLOCKCHAR* b, std::vector<int>* extents = nullptr) {
  int n = 0;
  for (const _indexchar* c = b->chars; c; c = c->next)
    if (c->idx.code[0] == CN_SPACE_CODE) {
      ++n;
      if (extents) extents->push_back(c->idx.sWidth);
    }
  return n;
}

TEST(AddBlank, Cases) {
  const int zhong = ClassOf(0x4E2D);
  const uint16_t z = (uint16_t)zhong;
  struct Case {
    const char* name;
    std::vector<Ch> chars;
    int spaces;
    std::vector<int> extents;
  };
  const std::vector<Case> cases = {
      {"small text", {{z, 0, 0, 17, 0, 17, 0, 17}, {z, 0, 100, 17, 0, 17, 0, 17}}, 0, {}},
      // Lines start 3 and 4 line heights right of the block's leftmost character.
      {"one leading space",
       {{z, 0, 0, 30, 0, 30, 0, 30}, {z, 1, 90, 30, 40, 30, 40, 30}, {z, 1, 120, 30, 40, 30, 40, 30}},
       1,
       {90}},
      {"eight leading spaces", {{z, 0, 0, 30, 0, 30, 0, 30}, {z, 1, 120, 30, 40, 30, 40, 30}}, 8, {15, 15, 15, 15, 15, 15, 15, 15}},
      // A positive space mark before an overlapping character: a space two units long.
      {"overlap", {{z, 0, 0, 30, 0, 30, 0, 30}, {F('a'), 0, 25, 20, 0, 30, 0, 30, 1}}, 1, {2}},
      // Two Latin words, letters 2 apart and 12 between the words.
      {"latin words",
       {{F('a'), 0, 0, 10, 0, 20, 0, 30}, {F('b'), 0, 12, 10, 0, 20, 0, 30}, {F('c'), 0, 34, 10, 0, 20, 0, 30},
        {F('d'), 0, 46, 10, 0, 20, 0, 30}},
       1,
       {12}},
  };
  for (const Case& c : cases) {
    BLOCKCHAR* b = Block(c.chars);
    AddBlank(b);
    std::vector<int> extents;
    EXPECT_EQ(c.spaces, CountSpaces(b, &extents)) << c.name;
    EXPECT_EQ(c.extents, extents) << c.name;
    // Lines are renumbered with their new counts.
    for (const _indexchar* k = b->chars; k; k = k->next) {
      int count = 0, index = 0, mine = -1;
      for (const _indexchar* m = b->chars; m; m = m->next)
        if (m->idx.bLineNo == k->idx.bLineNo) {
          if (m == k) mine = index;
          ++index;
          ++count;
        }
      EXPECT_EQ(count, k->idx.bLineChars) << c.name;
      EXPECT_EQ(mine, k->idx.bIndexInLine) << c.name;
    }
    FreeIdx(b);
  }
}

// ---- VerifySymbol ------------------------------------------------------------------------------------

TEST(VerifySymbol, Cases) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D), colon = (uint16_t)ClassOf(0xFF1A),
                 shi = (uint16_t)ClassOf(0x5341), yue = (uint16_t)ClassOf(0x6708), ri = (uint16_t)ClassOf(0x65E5),
                 infinity = (uint16_t)ClassOf(0x221E), quote = (uint16_t)ClassOf(0x2019),
                 openQuote = (uint16_t)ClassOf(0x2018), openDouble = (uint16_t)ClassOf(0x201C),
                 closeCorner = (uint16_t)ClassOf(0x300D);
  struct Case {
    const char* name;
    std::vector<Ch> chars;
    std::vector<uint16_t> expected;
  };
  const std::vector<Case> cases = {
      {"small equals", {{F('='), 0, 0, 9, 10, 12}}, {F(':')}},
      {"wide equals", {{F('='), 0, 0, 10, 10, 12}}, {F('=')}},
      {"leading o", {{F('o'), 0, 0, 30, 10, 20}, {zhong, 0, 40, 40, 0, 40}}, {F('o'), zhong}},
      {"WwW", {{F('W'), 0, 0, 30, 0, 30}, {F('w'), 0, 30, 30, 0, 30}, {F('W'), 0, 60, 30, 0, 30}},
       {F('W'), F('W'), F('W')}},
      {"Www", {{F('W'), 0, 0, 30, 0, 30}, {F('w'), 0, 30, 30, 0, 30}, {F('w'), 0, 60, 30, 0, 30}},
       {F('w'), F('w'), F('w')}},
      {"W w on two lines", {{F('W'), 0, 0, 30, 0, 30}, {F('w'), 0, 30, 30, 0, 30}, {F('W'), 1, 0, 30, 50, 30}},
       {F('W'), F('w'), F('W')}},
      {"ten after a space", {{F(' '), 0, 0, 10, 0, 30}, {shi, 0, 20, 30, 0, 30}, {F('5'), 0, 50, 20, 0, 30}},
       {F(' '), F('+'), F('5')}},
      {"ten first", {{shi, 0, 20, 30, 0, 30}, {F('5'), 0, 50, 20, 0, 30}}, {shi, F('5')}},
      {"ten before a plus", {{F('e'), 0, 0, 15, 10, 20}, {shi, 0, 18, 20, 5, 25}, {F('+'), 0, 40, 20, 5, 25}},
       {F('e'), F('+'), F('+')}},
      {"ten after a plus", {{F('+'), 0, 0, 20, 5, 25}, {shi, 0, 22, 20, 5, 25}, {F('f'), 0, 44, 15, 0, 30}},
       {F('+'), F('+'), F('f')}},
      {"l O month", {{F('l'), 0, 0, 10, 0, 30}, {F('O'), 0, 10, 20, 0, 30}, {yue, 0, 30, 40, 0, 40}},
       {F('1'), F('0'), yue}},
      {"s o day", {{F('s'), 0, 0, 10, 0, 30}, {F('o'), 0, 10, 20, 0, 30}, {ri, 0, 30, 40, 0, 40}},
       {F('5'), F('0'), ri}},
      {"digit O with mark 0", {{F('1'), 0, 0, 10, 0, 30}, {F('O'), 0, 10, 20, 0, 30, 0, 40, 0}}, {F('1'), F('0')}},
      {"digit O with mark -1", {{F('1'), 0, 0, 10, 0, 30}, {F('O'), 0, 10, 20, 0, 30, 0, 40, -1}},
       {F('1'), F('O')}},
      {"letter 1 before a dot", {{F('a'), 0, 0, 10, 0, 30}, {F('1'), 0, 10, 10, 0, 30}, {F('.'), 0, 20, 5, 25, 5}},
       {F('a'), F('1'), F('.')}},
      {"letter 1 before a letter", {{F('a'), 0, 0, 10, 0, 30}, {F('1'), 0, 10, 10, 0, 30}, {F('b'), 0, 20, 10, 0, 30}},
       {F('a'), F('l'), F('b')}},
      {"infinity after a colon", {{colon, 0, 0, 20, 0, 40}, {infinity, 0, 30, 21, 0, 30}},
       {colon, F('0'), F('0')}},
      {"blurred full stop after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('.'), 0, 45, 9, 30, 9}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, 9720, zhong}},
      {"period after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('.'), 0, 45, 4, 34, 4}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, F('.'), zhong}},
      {"long tilde after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('~'), 0, 42, 36, 18, 3}, {zhong, 0, 80, 40, 0, 40}},
       {zhong, 3222, zhong}},
      {"short tilde after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('~'), 0, 42, 16, 18, 4}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, F('~'), zhong}},
      // A 200 dpi scan's line holding a slash: the line (31) is thicker than its characters (26).
      {"long tilde in a line thicker than its characters",
       {{zhong, 0, 0, 26, 4, 26, 0, 31}, {F('~'), 0, 28, 23, 15, 3, 0, 31}, {zhong, 0, 53, 26, 4, 26, 0, 31}},
       {zhong, 3222, zhong}},
      {"short tilde in a line thicker than its characters",
       {{zhong, 0, 0, 26, 4, 26, 0, 31}, {F('~'), 0, 28, 13, 14, 4, 0, 31}, {zhong, 0, 43, 26, 4, 26, 0, 31}},
       {zhong, F('~'), zhong}},
      {"full stop read as a degree sign after a bracket", {{F(')'), 0, 0, 10, 0, 40}, {F((char)0xB0), 0, 14, 10, 28, 10}, {zhong, 0, 40, 40, 0, 40}},
       {F(')'), 9720, zhong}},
      {"degree sign at the top after a digit", {{F('3'), 0, 0, 20, 10, 30}, {F((char)0xB0), 0, 22, 10, 8, 10}, {zhong, 0, 40, 40, 0, 40}},
       {F('3'), F((char)0xB0), zhong}},
      {"straight quote closing a Latin word before Chinese", {{F('t'), 0, 0, 10, 5, 25}, {F('"'), 0, 12, 8, 0, 10}, {zhong, 0, 24, 40, 0, 40}},
       {F('t'), 9675, zhong}},
      {"apostrophe closing a Latin word before Chinese", {{F('t'), 0, 0, 10, 5, 25}, {F('\''), 0, 12, 4, 0, 10}, {zhong, 0, 20, 40, 0, 40}},
       {F('t'), quote, zhong}},
      {"apostrophe inside a Latin word", {{F('t'), 0, 0, 10, 5, 25}, {F('\''), 0, 12, 4, 0, 10}, {F('s'), 0, 20, 10, 15, 15}},
       {F('t'), F('\''), F('s')}},
      {"straight quote opening a Latin word after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('"'), 0, 44, 8, 0, 10}, {F('b'), 0, 56, 10, 5, 25}},
       {zhong, openDouble, F('b')}},
      {"apostrophe opening a Latin word after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('\''), 0, 44, 4, 0, 10}, {F('b'), 0, 52, 10, 5, 25}},
       {zhong, openQuote, F('b')}},
      {"straight quote between Latin words stays", {{F('a'), 0, 0, 10, 15, 15}, {F('"'), 0, 12, 8, 0, 10}, {F('b'), 0, 24, 10, 5, 25}},
       {F('a'), F('"'), F('b')}},
      {"straight quote closing a Latin word before a bracket and Chinese",
       {{F('m'), 0, 0, 10, 15, 15}, {F('"'), 0, 12, 8, 0, 10}, {F(')'), 0, 24, 10, 0, 40}, {9720, 0, 36, 12, 28, 12}},
       {F('m'), 9675, F(')'), 9720}},
      {"straight quote before a bracket and a Latin word stays",
       {{F('m'), 0, 0, 10, 15, 15}, {F('"'), 0, 12, 8, 0, 10}, {F(')'), 0, 24, 10, 0, 40}, {F('b'), 0, 36, 10, 5, 25}},
       {F('m'), F('"'), F(')'), F('b')}},
      // The Western reading's curly marks: the place decides the direction.
      {"opening curly quote closing a Latin word before Chinese",
       {{F('t'), 0, 0, 10, 5, 25}, {F((char)0x93), 0, 12, 8, 0, 10}, {zhong, 0, 24, 40, 0, 40}},
       {F('t'), 9675, zhong}},
      {"closing curly quote opening a Latin word after Chinese",
       {{zhong, 0, 0, 40, 0, 40}, {F((char)0x94), 0, 44, 8, 0, 10}, {F('b'), 0, 56, 10, 5, 25}},
       {zhong, openDouble, F('b')}},
      {"curly apostrophe between Latin letters stays",
       {{F('t'), 0, 0, 10, 5, 25}, {F((char)0x92), 0, 12, 4, 0, 10}, {F('s'), 0, 20, 10, 15, 15}},
       {F('t'), F((char)0x92), F('s')}},
      {"shrunk comma between Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('.'), 0, 44, 4, 32, 6}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, 9727, zhong}},
      // A 200 dpi light scan: the comma's head and tail come apart and read as ':'.
      {"comma broken in two between Chinese", {{zhong, 0, 0, 26, 3, 26, 0, 29}, {F(':'), 0, 28, 2, 22, 4, 0, 29},
                                               {zhong, 0, 40, 26, 3, 26, 0, 29}},
       {zhong, 9727, zhong}},
      {"colon between Chinese stays", {{zhong, 0, 0, 26, 3, 26, 0, 29}, {F(':'), 0, 28, 3, 10, 10, 0, 29},
                                       {zhong, 0, 40, 26, 3, 26, 0, 29}},
       {zhong, F(':'), zhong}},
      {"small low colon before a Latin letter stays", {{zhong, 0, 0, 26, 3, 26, 0, 29}, {F(':'), 0, 28, 2, 22, 4, 0, 29},
                                                       {F('b'), 0, 34, 10, 8, 18, 0, 29}},
       {zhong, F(':'), F('b')}},
      {"shrunk comma at a line's end stays", {{zhong, 0, 0, 40, 0, 40}, {F('.'), 0, 44, 4, 32, 6}}, {zhong, F('.')}},
      {"closed full stop read as u after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('u'), 0, 44, 12, 28, 12}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, 9720, zhong}},
      {"closed full stop read as O before a bracket", {{zhong, 0, 0, 40, 0, 40}, {F('O'), 0, 44, 12, 28, 12}, {F('('), 0, 70, 10, 0, 40}},
       {zhong, 9720, F('(')}},
      {"letter u after Chinese", {{zhong, 0, 0, 40, 0, 40}, {F('u'), 0, 44, 20, 18, 20}, {zhong, 0, 70, 40, 0, 40}},
       {zhong, F('u'), zhong}},
      {"closed full stop read as O after a closing bracket",
       {{zhong, 0, 0, 40, 0, 40}, {F(')'), 0, 44, 10, 0, 40}, {F('O'), 0, 58, 12, 28, 12}, {zhong, 0, 80, 40, 0, 40}},
       {zhong, F(')'), 9720, zhong}},
      {"closed full stop read as u after a corner bracket",
       {{zhong, 0, 0, 40, 0, 40}, {closeCorner, 0, 44, 14, 0, 40}, {F('u'), 0, 62, 12, 28, 12}, {zhong, 0, 80, 40, 0, 40}},
       {zhong, closeCorner, 9720, zhong}},
      {"letter O after a closing bracket",
       {{zhong, 0, 0, 40, 0, 40}, {F(')'), 0, 44, 10, 0, 40}, {F('O'), 0, 58, 26, 12, 28}, {zhong, 0, 90, 40, 0, 40}},
       {zhong, F(')'), F('O'), zhong}},
      {"O after a letter", {{F('T'), 0, 0, 20, 0, 30}, {F('O'), 0, 24, 12, 28, 12}, {zhong, 0, 40, 40, 0, 40}},
       {F('T'), F('O'), zhong}},
      {"tall comma read as a closing quote", {{zhong, 0, 0, 40, 0, 40}, {quote, 0, 42, 7, 24, 14}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, 9727, zhong}},
      {"closing quote at the top", {{zhong, 0, 0, 40, 0, 40}, {quote, 0, 42, 7, 0, 14}, {zhong, 0, 60, 40, 0, 40}},
       {zhong, quote, zhong}},
      // A line of a scan turned a little: its box (56 high) is taller than the characters beside the mark.
      {"comma read as a closing quote in a skewed line",
       {{zhong, 0, 0, 36, 4, 36, 0, 56}, {quote, 0, 40, 8, 16, 13, 0, 56}, {zhong, 0, 52, 36, 4, 36, 0, 56}},
       {zhong, 9727, zhong}},
      {"closing quote at the characters' top in a skewed line",
       {{zhong, 0, 0, 36, 4, 36, 0, 56}, {quote, 0, 40, 8, 5, 13, 0, 56}, {zhong, 0, 52, 36, 4, 36, 0, 56}},
       {zhong, quote, zhong}},
      {"run-together hyphens before a letter", {{F(' '), 0, 0, 10, 0, 30}, {3222, 0, 14, 30, 16, 3}, {F('d'), 0, 46, 15, 0, 30}},
       {F(' '), F('-'), F('d')}},
      {"one after Chinese before a letter", {{zhong, 0, 0, 40, 0, 40}, {3222, 0, 42, 36, 18, 3}, {F('L'), 0, 80, 20, 0, 40}},
       {zhong, 3222, F('L')}},
      {"one before Chinese", {{F(' '), 0, 0, 10, 0, 40}, {3222, 0, 14, 36, 18, 3}, {zhong, 0, 52, 40, 0, 40}},
       {F(' '), 3222, zhong}},
  };
  for (const Case& c : cases) {
    BLOCKCHAR* b = Block(c.chars);
    VerifySymbol(b);
    EXPECT_EQ(c.expected, Codes(b)) << c.name;
    FreeIdx(b);
  }
}

TEST(VerifySymbol, SplitInfinityHalvesAndRenumbers) {
  const uint16_t colon = (uint16_t)ClassOf(0xFF1A), infinity = (uint16_t)ClassOf(0x221E);
  BLOCKCHAR* b = Block({{colon, 0, 0, 20, 0, 40}, {infinity, 0, 30, 21, 0, 30}, {colon, 1, 0, 20, 50, 40}});
  VerifySymbol(b);
  const _indexchar* first = b->chars->next;
  const _indexchar* second = first->next;
  EXPECT_EQ(11, first->idx.sWidth);
  EXPECT_EQ(10, second->idx.sWidth);
  EXPECT_EQ(first->idx.wLeft + 10, second->idx.wLeft);
  int i = 0;
  for (const _indexchar* c = b->chars; c != second->next; c = c->next, ++i) {
    EXPECT_EQ(i, c->idx.bIndexInLine);
    EXPECT_EQ(3, c->idx.bLineChars);
  }
  FreeIdx(b);
}

TEST(VerifySymbol, QuotationMarksPair) {
  const uint16_t zhong = (uint16_t)ClassOf(0x4E2D), open = (uint16_t)ClassOf(0x201C);
  // Q ... flagged Q around a Chinese character: the Chinese pair.
  BLOCKCHAR* b = Block({{F('"'), 0, 0, 10, 0, 10}, {zhong, 0, 10, 40, 0, 40}, {F('"'), 0, 50, 10, 0, 10}});
  VerifySymbol(b);
  EXPECT_EQ((std::vector<uint16_t>{9674, zhong, 9675}), Codes(b));
  FreeIdx(b);
  // Only Latin letters inside and a flagged character after: unchanged.
  b = Block({{F('"'), 0, 0, 10, 0, 10}, {F('a'), 0, 10, 10, 0, 20}, {F('"'), 0, 20, 10, 0, 10}, {F('b'), 0, 30, 10, 0, 20}});
  VerifySymbol(b);
  EXPECT_EQ((std::vector<uint16_t>{F('"'), F('a'), F('"'), F('b')}), Codes(b));
  FreeIdx(b);
  // A curly opening mark around Latin letters alone, closed by a flagged Q before a flagged letter:
  // after a Chinese character it stays curly and the Q becomes ” ("挂载到“/target”。" with its 。
  // still read 'o'); after a letter both are Q.
  for (const uint16_t before : {zhong, F('a')}) {
    b = Block({{before, 0, 0, 40, 0, 40}, {open, 0, 42, 10, 0, 10}, {F('/'), 0, 54, 10, 0, 30}, {F('t'), 0, 66, 10, 0, 30},
               {F('"'), 0, 78, 10, 0, 10}, {F('o'), 0, 90, 10, 25, 10}});
    VerifySymbol(b);
    const bool chinese = before == zhong;
    EXPECT_EQ((std::vector<uint16_t>{before, chinese ? open : F('"'), F('/'), F('t'), chinese ? (uint16_t)9675 : F('"'),
                                     F('o')}),
              Codes(b))
        << (chinese ? "after a character" : "after a letter");
    FreeIdx(b);
  }
  // An opening mark without a closing one within four lines stays.
  b = Block({{open, 0, 0, 10, 0, 10}, {zhong, 1, 0, 40, 50, 40}, {zhong, 2, 0, 40, 100, 40}});
  VerifySymbol(b);
  EXPECT_EQ((std::vector<uint16_t>{open, zhong, zhong}), Codes(b));
  FreeIdx(b);
}

// ---- Output lines --------------------------------------------------------------------------------------

TEST(CutLines, LinesCharactersAndBoxes) {
  BLOCKCHAR* b = Block({{1, 0, 0, 10, 5, 20}, {2, 0, 10, 10, 5, 20}, {3, 1, 0, 10, 40, 20}, {4, 1, 10, 10, 40, 20},
                        {5, 1, 20, 10, 40, 20}, {CN_CODE_END, 2, 0, 10, 80, 20}});
  _cinnerblockinfo record = {};
  ASSERT_TRUE(CutLines(b, &record));
  ASSERT_EQ(3, record.nLineNum);
  EXPECT_EQ(2, record.pLines[0].nCharNum);
  EXPECT_EQ(3, record.pLines[1].nCharNum);
  EXPECT_EQ(1, record.pLines[2].nCharNum);
  EXPECT_EQ(0x8020, record.pLines[2].pCodes[0]);  // no candidate
  EXPECT_EQ(0, record.pLines[2].pDistances[0]);
  EXPECT_EQ(0, record.pLines[1].pCodes[3]);       // the list ends with 0
  const TOCRRECT box = record.pLines[1].pCharRects[1];
  EXPECT_EQ((std::vector<int>{10, 40, 19, 59}), (std::vector<int>{box.left, box.top, box.right, box.bottom}));
  CInnerBlockInfoFree(&record);
  FreeIdx(b);

  // A vertical column: boxes from the right edge.
  b = Block({{1, 0, 100, 30, 500, 40}}, 1);
  record = {};
  ASSERT_TRUE(CutLines(b, &record));
  const TOCRRECT v = record.pLines[0].pCharRects[0];
  EXPECT_EQ((std::vector<int>{461, 100, 500, 129}), (std::vector<int>{v.left, v.top, v.right, v.bottom}));
  CInnerBlockInfoFree(&record);
  FreeIdx(b);
}

TEST(CutLines, KeepsAtMost401CharactersALine) {
  std::vector<Ch> chars;
  for (int i = 0; i < 450; ++i) chars.push_back({(uint16_t)i, 0, i * 10, 10, 0, 20});
  BLOCKCHAR* b = Block(chars);
  _cinnerblockinfo record = {};
  ASSERT_TRUE(CutLines(b, &record));
  ASSERT_EQ(1, record.nLineNum);
  EXPECT_EQ(401, record.pLines[0].nCharNum);
  EXPECT_EQ(400, record.pLines[0].pCodes[400]);
  CInnerBlockInfoFree(&record);
  FreeIdx(b);
}

}  // namespace
