// Latin runs in Chinese lines: the records and conversions of the pass, the line statistics, the
// Latin block detection and the per-line driver when the Western engine gives no reading.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "latin_test_util.h"
#include "mixenglish.h"

namespace {

const tagRECT kLine = {0, 0, 1999, 33};
const uint16_t kHan = 100, kA = 9610, kB = 9611, kDigit1 = 9594, kDigit2 = 9595;

tagmixenginfo Mix(int lineClass = 2) { return tagmixenginfo{CN_MIX_MODE, 1, 30, 30, 30, 0, lineClass}; }

struct Detection {
  std::vector<tagRECT> blocks;
  std::vector<int> marks;
  int whole = -1;
  int rc = -1;
};

Detection Detect(const std::vector<Ch>& chars, tagmixenginfo mix, bool vertical = false, tagRECT line = kLine,
                 tagRECT band = tagRECT{0, 2, 0, 31}) {
  _regioninfocn* r = Region(chars, line, vertical);
  _line* blocks = nullptr;
  Detection d;
  d.rc = GetEngBlockList(&d.whole, r, &blocks, &band, mix);
  for (_line* b = blocks; b; b = b->next) d.blocks.push_back(tagRECT{b->left, b->top, b->right, b->bottom});
  for (_charinfocn* c = r->lines->chars; c; c = c->next) d.marks.push_back(c->classMark);
  FreeLine(blocks);
  DeleteRgn_Cn(r);
  return d;
}

INDEX Record(uint16_t code, int left, int top, int w, int h) {
  INDEX x;
  memset(&x, 0, sizeof x);
  x.wLeft = (uint16_t)left;
  x.wTop = (uint16_t)top;
  x.sWidth = (int16_t)w;
  x.sHeight = (int16_t)h;
  for (int k = 0; k < CN_CANDIDATES; ++k) {
    x.code[k] = (uint16_t)(code + k);
    x.dist[k] = (uint16_t)(10 + k);
  }
  x.nSpaceMark = -1;
  x.wMark = 0x21;
  x.wSymbolMark = 1;
  return x;
}

}  // namespace

TEST(LatinRecords, RecordsSurviveTheRoundTripThroughARegion) {
  struct Case {
    const char* name;
    int count;
    bool vertical;
  };
  const Case cases[] = {{"horizontal", 5, false}, {"vertical", 4, true}, {"empty", 0, false}};
  for (const Case& c : cases) {
    std::vector<INDEX> in;
    for (int i = 0; i < c.count; ++i) in.push_back(Record((uint16_t)(200 + i), 10 + 40 * i, 3 + i, 30 + i, 28 - i));
    _regioninfocn* r = nullptr;
    ASSERT_EQ(TransINDEX2RgnInfo(in.data(), c.count, &r, nullptr), 0) << c.name;
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->lines, nullptr);
    EXPECT_EQ(r->lineCount, 1);
    EXPECT_EQ(r->lines->count, c.count) << c.name;
    EXPECT_EQ(CountCharNum(r->lines->chars), c.count);
    r->vertical = c.vertical ? 1 : 0;
    r->lines->left = 2, r->lines->top = 1, r->lines->right = 400, r->lines->bottom = 39;
    std::vector<INDEX> out(CN_PASS_CHARS);
    int n = -1;
    EXPECT_EQ(TransRgn2INDEX(r, out.data(), &n), 0);
    ASSERT_EQ(n, c.count) << c.name;
    for (int i = 0; i < n; ++i) {
      const INDEX &a = in[i], &b = out[i];
      EXPECT_EQ(b.wLeft, a.wLeft);
      EXPECT_EQ(b.wTop, a.wTop);
      EXPECT_EQ(b.sWidth, a.sWidth);
      EXPECT_EQ(b.sHeight, a.sHeight);
      EXPECT_EQ(memcmp(b.code, a.code, sizeof a.code), 0);
      EXPECT_EQ(memcmp(b.dist, a.dist, sizeof a.dist), 0);
      EXPECT_EQ(b.nSpaceMark, -1);
      EXPECT_EQ(b.wMark, 0x21);
      EXPECT_EQ(b.bIndexInLine, i);
      EXPECT_EQ(b.bLineChars, c.count);
      EXPECT_EQ(b.bLineNo, 0);
      // Horizontal: the line's top and height; vertical: its left edge and width, flagged 0x80.
      EXPECT_EQ(b.bFlags, c.vertical ? CN_FLAG_VERTICAL : 0);
      EXPECT_EQ(b.wLineTop, c.vertical ? 2 : 1);
      EXPECT_EQ(b.wLineHeight, c.vertical ? 399 : 39);
      EXPECT_EQ(b.wLineStart, c.vertical ? 1 : 2);
    }
    DeleteRgn_Cn(r);
  }
}

TEST(LatinRecords, LongLinesAreCutAt256AndTheStoredCountFitsItsByte) {
  std::vector<INDEX> in;
  for (int i = 0; i < 300; ++i) in.push_back(Record(300, 5 * i, 0, 4, 20));
  _regioninfocn* r = nullptr;
  ASSERT_EQ(TransINDEX2RgnInfo(in.data(), 300, &r, nullptr), 0);
  EXPECT_EQ(r->lines->count, 256);
  // A second line would pass the 256 records: only the part that fits is written.
  _lineinfocn* second = (_lineinfocn*)calloc(1, sizeof(_lineinfocn));
  second->chars = MakeNewChar(*r->lines->chars);
  second->count = 1;
  r->lines->next = second;
  r->lineCount = 2;
  std::vector<INDEX> out(CN_PASS_CHARS);
  int n = 0;
  TransRgn2INDEX(r, out.data(), &n);
  EXPECT_EQ(n, 256);
  EXPECT_EQ(out[0].bLineChars, 255);
  EXPECT_EQ(out[255].bIndexInLine, 255);
  DeleteRgn_Cn(r);
}

TEST(LatinRecords, CopiesMarksAndCodeForms) {
  _regioninfocn* r = Region({{kHan, 10, 0, 0, 9, 9}, {'A', 5, 10, 0, 19, 9}}, kLine);
  _regioninfocn* copy = MakeNewRgn(*r);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->lines, r->lines);
  EXPECT_EQ(CountCharNum(copy->lines->chars), 2);
  AdjustEngResChar(copy->lines->chars->next);
  EXPECT_EQ(copy->lines->chars->next->code[0], 0x8041);
  EXPECT_EQ(r->lines->chars->next->code[0], 'A');  // the original is untouched
  AdjustEngResRgn(copy);
  EXPECT_EQ(copy->lines->chars->code[0], kHan + 0x8000);
  RGNINFOTerm_Cn(copy);
  EXPECT_EQ(copy->lines, nullptr);
  DeleteRgn_Cn(copy);
  DeleteRgn_Cn(r);

  EXPECT_EQ(UnioRect(tagRECT{1, 2, 3, 4}, tagRECT{0, 5, 2, 6}).left, 0);
  tagRECT a = {1, 2, 3, 4}, b = {0, 5, 2, 6};
  Line_UnionRect(&a, &b);
  EXPECT_EQ(a.bottom, 6);
  EXPECT_EQ(a.right, 3);

  // Symbol marks: '」' as first or second code, symbols, '!' and the punctuation table.
  struct MarkCase {
    uint16_t first, second;
    int mark;
  };
  const MarkCase marks[] = {{9761, 0, 1}, {100, 9761, 1}, {9672, 0, 1}, {9755, 0, 1}, {9578, 0, 1},
                            {9591, 0, 1}, {9641, 0, 1},   {9610, 0, 0}, {9756, 0, 0}, {100, 0, 0}};
  for (const MarkCase& m : marks) {
    INDEX x = Record(0, 0, 0, 1, 1);
    x.code[0] = m.first;
    x.code[1] = m.second;
    SetIndexMark(&x, 1);
    EXPECT_EQ(x.wSymbolMark, m.mark) << m.first << "/" << m.second;
  }
}

TEST(LatinRecords, CharacterClassTests) {
  struct Case {
    uint32_t code;
    int chinese, number, letter, letOrDig, engSym, chinSym;
  };
  const Case cases[] = {
      {100, 1, 0, 0, 0, 0, 0},    {9577, 1, 0, 0, 0, 0, 0},   {9578, 0, 0, 0, 0, 0, 1},  {9593, 0, 1, 0, 0, 1, 0},
      {9602, 0, 1, 0, 0, 1, 0},   {9610, 0, 0, 1, 0, 1, 0},   {9667, 0, 0, 1, 0, 1, 0},  {9591, 0, 0, 0, 0, 0, 1},
      {9672, 0, 0, 0, 0, 0, 1},   {0x8030, 0, 1, 0, 1, 1, 0}, {0x8041, 0, 0, 1, 1, 1, 0}, {0x802D, 0, 0, 0, 1, 1, 0},
      {0x8020, 0, 0, 0, 0, 1, 0}, {9756, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsChinese((uint16_t)c.code), c.chinese) << c.code;
    EXPECT_EQ(IsNumberSn(c.code), c.number) << c.code;
    EXPECT_EQ(IsEngLetSn(c.code), c.letter) << c.code;
    EXPECT_EQ(IsLetorDigSn(c.code), c.letOrDig) << c.code;
    EXPECT_EQ(IsEngAndSymSn(c.code), c.engSym) << c.code;
    EXPECT_EQ(IsChinSymbolSn(c.code), c.chinSym) << c.code;
  }
  EXPECT_TRUE(IsRiYue(CN_CLASS_RI) && IsRiYue(CN_CLASS_YUE) && !IsRiYue(100));
  EXPECT_TRUE(IsLetorDigVBef('(') && IsLetorDigVBef('-') && !IsLetorDig2Bef('-'));
  EXPECT_TRUE(IsBracketA('<') && !IsBracketA('{'));
  _charinfoeng e = {};
  e.code[0] = ']';
  e.dist[0] = 39;
  EXPECT_TRUE(IsBelivEngSymA(&e));
  e.dist[0] = 40;
  EXPECT_FALSE(IsBelivEngSymA(&e));
}

TEST(LatinRecords, ALineBecomesAResultNodeWithItsSpaces) {
  _regioninfocn* r = Region({{kHan, 10, 0, 2, 29, 31}, {0x8041, 5, 50, 2, 64, 31}}, kLine);
  r->lines->chars->next->spaceMark = 2;
  r->lines->chars->spaceMark = 0xFFFF;
  BLOCKCHAR* b = nullptr;
  ASSERT_EQ(TransLineInfo2BChar(r->lines, &b, 0), 0);
  std::vector<uint16_t> codes;
  std::vector<int> lefts;
  for (_indexchar* n = b->chars; n; n = n->next) {
    codes.push_back(n->idx.code[0]);
    lefts.push_back(n->idx.wLeft);
    EXPECT_EQ(n->idx.bLineChars, 2);
    EXPECT_EQ(n->idx.wLineHeight, 34);
  }
  EXPECT_EQ(codes, (std::vector<uint16_t>{kHan, 0x20, 0x20, 0x8041}));
  EXPECT_EQ(lefts, (std::vector<int>{0, 30, 40, 50}));  // the two spaces share the gap 30..49
  EXPECT_EQ(b->wBlockNo, 0);
  FreeIdx(b);
  DeleteRgn_Cn(r);

  // A column: along is the top, across the right edge, and every node is flagged vertical.
  _regioninfocn* v = Region({{kHan, 10, 2, 0, 31, 29}, {0x8041, 5, 8, 40, 25, 54}}, tagRECT{0, 0, 33, 999}, true);
  ASSERT_EQ(TransLineInfo2BChar(v->lines, &b, 1), 0);
  EXPECT_EQ(b->layout, 1);
  ASSERT_NE(b->chars, nullptr);
  ASSERT_NE(b->chars->next, nullptr);
  const INDEX& second = b->chars->next->idx;
  EXPECT_EQ(second.wLeft, 40);
  EXPECT_EQ(second.sWidth, 15);
  EXPECT_EQ(second.wTop, 25);
  EXPECT_EQ(second.sHeight, 18);
  EXPECT_EQ(second.bFlags, CN_FLAG_VERTICAL);
  EXPECT_EQ(second.wLineTop, 33);
  EXPECT_EQ(second.wLineHeight, 34);
  FreeIdx(b);
  DeleteRgn_Cn(v);
}

TEST(LatinStatistics, LineClassesAndMeans) {
  struct Case {
    const char* name;
    std::vector<uint16_t> codes;
    int lineClass;
  };
  std::vector<uint16_t> latin(12, kA), chinese(16, kHan), shortChinese(12, kHan), digitsInChinese(12, kHan), rich(8, kA);
  for (int i = 3; i < 6; ++i) digitsInChinese[i] = kDigit1;
  rich.insert(rich.begin(), kHan);
  std::vector<uint16_t> shortMixed = {kHan, kHan, kHan, kDigit1, kDigit2, kHan, kHan};
  const Case cases[] = {
      {"all Latin, 12 characters", latin, 0},
      {"all Chinese", chinese, 2},
      {"all Chinese, under 16 characters", shortChinese, 3},
      {"digits inside Chinese text", digitsInChinese, 3},
      {"short Latin-rich line", rich, 1},
      {"short mixed line with few letters", shortMixed, 3},
      {"no characters", {}, 2},
  };
  for (const Case& c : cases) {
    _regioninfocn* r = Region(Row(c.codes), kLine);
    int ref = -1, mh = -1, mw = -1, cls = -1;
    tagRECT band = {7, 7, 7, 7};
    StatisticRgn(r, &ref, &mh, &mw, &cls, &band);
    EXPECT_EQ(cls, c.lineClass) << c.name;
    EXPECT_EQ(band.left, 7) << "left and right of a band are left alone";
    if (c.codes.size() >= 12 && c.codes.back() == kHan) {  // Chinese: its confident characters give the means
      EXPECT_EQ(ref, 29);
      EXPECT_EQ(mh, 29);
      EXPECT_EQ(mw, 29);
      EXPECT_EQ(band.top, 2);
      EXPECT_EQ(band.bottom, 31);
    }
    if (cls == 0) {
      EXPECT_EQ(ref, 33);  // the mean line height
    }
    DeleteRgn_Cn(r);
  }
  // Long lines, and the vertical branches, which the driver's row strips never reach.
  struct Mixture {
    const char* name;
    int latin, chinese;
    bool vertical;
    int lineClass;
  };
  const Mixture mixtures[] = {
      {"row of 120: 95 Latin", 95, 25, false, 1},       {"row of 120: 80 Latin", 80, 40, false, 2},
      {"row of 120: 117 Latin", 117, 3, false, 0},      {"column of 12 Latin", 12, 0, true, 0},
      {"column of 16 Chinese", 0, 16, true, 2},         {"column of 8: 5 Latin", 5, 3, true, 1},
      {"column of 120: 95 Latin", 95, 25, true, 1},     {"column of 120: 60 Latin", 60, 60, true, 1},
      {"column of 120: 50 Latin", 50, 70, true, 2},     {"column of 120: 112 Latin", 112, 8, true, 0},
      {"column of 40: 35 Latin, 5 Chinese", 35, 5, true, 0},   {"column of 40: 33 Latin, 7 Chinese", 33, 7, true, 1},
      {"row of 40: 35 Latin, 5 Chinese", 35, 5, false, 1},
  };
  for (const Mixture& m : mixtures) {
    std::vector<uint16_t> codes(m.latin, kA);
    codes.insert(codes.end(), m.chinese, kHan);
    _regioninfocn* r = Region(Row(codes, 5, 4), m.vertical ? tagRECT{0, 0, 33, 9999} : tagRECT{0, 0, 9999, 33}, m.vertical);
    int ref = -1, mh = -1, mw = -1, cls = -1;
    StatisticRgn(r, &ref, &mh, &mw, &cls, nullptr);
    EXPECT_EQ(cls, m.lineClass) << m.name;
    DeleteRgn_Cn(r);
  }
  // A vertical region with no characters is Latin-rich.
  _regioninfocn* v = Region({}, kLine, true);
  int ref, mh, mw, cls;
  StatisticRgn(v, &ref, &mh, &mw, &cls, nullptr);
  EXPECT_EQ(cls, 1);
  DeleteRgn_Cn(v);
}

TEST(LatinBlocks, DetectionEdgeCases) {
  struct Case {
    const char* name;
    std::vector<Ch> chars;
    size_t blocks;
    int whole;
  };
  std::vector<Ch> gapSplit = Row({kA, kB}, 51), gapKept = Row({kA, kB}, 50);
  const Case cases[] = {
      {"all ASCII classes: one run over the whole line", Row({kA, kB, kA, kB, kA}), 1, 1},
      {"a single digit between Chinese characters", Row({kHan, kHan, kDigit1, kHan, kHan}), 0, 0},
      {"a single letter between Chinese characters", Row({kHan, kHan, kA, kHan, kHan}), 1, 0},
      {"a run of digits only stays Chinese", Row({kHan, kHan, kDigit1, kDigit2, kDigit1, kHan}), 0, 0},
      {"digits with a letter go to the Western engine", Row({kHan, kHan, kDigit1, kDigit2, kA, kHan}), 1, 0},
      {"a gap wider than min(2 x line height, 50) splits", gapSplit, 2, 1},
      {"a gap of 50 keeps one run", gapKept, 1, 1},
  };
  for (const Case& c : cases) {
    const Detection d = Detect(c.chars, Mix());
    EXPECT_EQ(d.rc, 1) << c.name;
    EXPECT_EQ(d.blocks.size(), c.blocks) << c.name;
    EXPECT_EQ(d.whole, c.whole) << c.name;
  }
  const Detection one = Detect(Row({kHan, kHan, kA, kHan, kHan}), Mix());
  ASSERT_EQ(one.blocks.size(), 1u);
  EXPECT_EQ(one.blocks[0].left, 74);
  EXPECT_EQ(one.blocks[0].right, 88);
  EXPECT_EQ(one.blocks[0].top, 2);
  EXPECT_EQ(one.blocks[0].bottom, 31);
  // A region without lines is examined and has no blocks.
  _regioninfocn empty = {};
  _line* blocks = nullptr;
  int whole = 5;
  EXPECT_EQ(GetEngBlockList(&whole, &empty, &blocks, nullptr, Mix()), 1);
  EXPECT_EQ(blocks, nullptr);
}

TEST(LatinBlocks, DigitsBeforeADateCharacterKeepItChinese) {
  // 1, 2, then a doubtful 月: the date rule ends the window at it, and the digits alone stay Chinese.
  std::vector<Ch> chars = Row({kHan, kHan, kDigit1, kDigit2, CN_CLASS_YUE, kHan});
  chars[4].dist = 70;
  const Detection d = Detect(chars, Mix());
  EXPECT_EQ(d.blocks.size(), 0u);
  EXPECT_EQ(d.marks[4], 0) << "月 is not joined to the digits";
  // With the date rule off (mode constant 66) the doubtful 月 joins the digits.
  tagmixenginfo off = Mix();
  off.modeConstant = 66;
  const Detection d2 = Detect(chars, off);
  ASSERT_EQ(d2.blocks.size(), 1u);
  EXPECT_GE(d2.blocks[0].right, chars[4].right);
}

TEST(LatinBlocks, BoxChecks) {
  struct Case {
    const char* name;
    tagRECT box;
    int meanHeight;
    int accepted;
  };
  const Case cases[] = {
      {"5 x 5 in a line of mean height 30", {0, 0, 4, 4}, 30, 0},
      {"height of m/3 + 2", {0, 0, 19, 11}, 30, 0},
      {"just above m/3 + 2 both ways", {0, 0, 12, 12}, 30, 0},  // both below m/2
      {"a letter-sized box", {0, 0, 14, 29}, 30, 1},
      {"wider than 2/3 of the line, few Latin flags", {0, 0, 1500, 29}, 30, 0},
  };
  char flags[4] = {ENG_FLAG_CHINESE, ENG_FLAG_CHINESE, ENG_FLAG_CHINESE, ENG_FLAG_CHINESE};
  for (const Case& c : cases)
    EXPECT_EQ(IfTrueEngRect(c.box, tagRECT{0, 0, 1999, 33}, 0, 0, 3, flags, c.meanHeight, c.meanHeight), c.accepted)
        << c.name;
  // Contained boxes are emptied, along the text direction.
  tagRECT boxes[3] = {{10, 5, 40, 30}, {15, 5, 30, 30}, {10, 5, 50, 30}};
  CutOverRect(boxes, 3);
  EXPECT_EQ(boxes[0].top + boxes[0].bottom, 0);  // reaches less far than the third with the same start
  EXPECT_EQ(boxes[1].top + boxes[1].bottom, 0);  // inside the first
  EXPECT_EQ(boxes[2].bottom, 30);

  _charproperty p[3] = {};
  p[0].code = '1', p[1].code = '9', p[2].code = 9593;
  p[0].box = {0, 4, 5, 9}, p[1].box = {6, 2, 9, 8}, p[2].box = {10, 3, 12, 12};
  EXPECT_EQ(ALlbeDigital(0, 1, p), 1);
  EXPECT_EQ(ALlbeDigital(0, 2, p), 0);  // a digit class is no plain byte
  EXPECT_EQ(ALlbeDigital(1, 0, p), 1);
  EXPECT_EQ(ALlbeDigital(2, 0, p), 0);
  long top = 0, bottom = 0;
  CalcuTopBottom(p, 0, 2, top, bottom);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 12);
  const tagRECT u = GetMaybeEngRect(0, 2, p);
  EXPECT_EQ(u.left, 0);
  EXPECT_EQ(u.right, 12);
  EXPECT_EQ(GetMaybeEngRect(1, 0, p).left, 6);
}

TEST(LatinBlocks, SizeAndShapeBoundaryAtThreeQuartersOfTheReference) {
  // refH = 30: 0.75 refH = 22.5, compared exactly: a Chinese reading 22 high next to a seed is taken
  // as Latin, 23 high stays (the truncated 3 refH / 4 = 22 would keep 22 too); above, 12 refH / 10 = 36.
  struct Case {
    int height, width;
    bool latin;
  };
  const Case cases[] = {{22, 23, true}, {23, 23, false}, {36, 30, false}, {37, 30, true}};
  for (const Case& c : cases) {
    std::vector<Ch> chars = Row({kA, kHan, kB});
    // Centred on the band 2..31 (a taller one ends on its bottom), as wide as asked; the next seed
    // follows at the same gap.
    chars[1].top = c.height <= 30 ? 2 + (30 - c.height) / 2 : 31 - c.height + 1;
    chars[1].bottom = chars[1].top + c.height - 1;
    chars[1].right = chars[1].left + c.width - 1;
    chars[2].left = chars[1].right + 6;
    chars[2].right = chars[2].left + 14;
    const Detection d = Detect(chars, Mix(3));
    EXPECT_EQ(d.blocks.size(), c.latin ? 1u : 2u) << c.height << " x " << c.width;
    EXPECT_EQ(d.marks[1], c.latin ? 1 : 0) << c.height << " x " << c.width;
  }
}

// A row of an option list ("操作参数: [-]A --catenate"): the region has too few characters read well,
// so its reference is the line's box, which the brackets make nearly half as tall again as the
// characters; 作 is cut into 亻 (read ')') and the rest, two pieces narrower than a character. The
// whole characters before the options are as large as the line's own well-read characters and stay
// Chinese, out of the Latin run (each went to the Western reading before). Pieces read as characters
// that are no taller than a fixed-pitch face's '+' beside its box (under 13/20 of it) are letters'
// size, and the run takes them as before.
TEST(LatinBlocks, CharactersOfAnOptionListRowKeepTheirSize) {
  const uint16_t kHan2 = 101, kHan3 = 102, kHan4 = 103, kParen = CN_ASCII_FIRST + (')' - '!'),
                 kOpen = CN_ASCII_FIRST + ('[' - '!'), kDash = CN_ASCII_FIRST + ('-' - '!'),
                 kClose = CN_ASCII_FIRST + (']' - '!');
  struct Case {
    int top, bottom;  // the characters' rows in the line's box of 65
    int scale;        // per cent
    bool kept;        // the characters stay out of the Latin run
  };
  const Case cases[] = {{10, 55, 100, true}, {10, 55, 67, true}, {8, 55, 100, true}, {13, 56, 100, true},
                        {14, 51, 100, false}};
  for (const Case& c : cases) {
    const auto S = [&c](int v) { return v * c.scale / 100; };
    const int t = S(c.top), b = S(c.bottom), H = S(65);
    const std::vector<Ch> chars = {
        {kHan, 46, S(8), t, S(53), b},           {kParen, 37, S(68), t + S(4), S(79), b - S(4)},
        {kHan2, 54, S(80), t, S(106), b},        {kHan3, 52, S(125), t, S(171), b},
        {kHan4, 48, S(183), t, S(227), b},       {kOpen, 20, S(245), S(2), S(256), S(62)},
        {kDash, 14, S(258), S(31), S(270), S(35)}, {kClose, 20, S(273), S(2), S(284), S(62)},
        {kA, 18, S(300), S(14), S(324), S(51)},
    };
    const tagmixenginfo mix = {CN_MIX_MODE, 1, H, H, H, 0, 2};
    const Detection d = Detect(chars, mix, false, tagRECT{0, 0, 1999, H}, tagRECT{0, t, 0, b});
    const std::string where = "rows " + std::to_string(t) + ".." + std::to_string(b) + " of " + std::to_string(H);
    for (int i : {0, 3, 4}) EXPECT_EQ(d.marks[(size_t)i], c.kept ? 0 : 1) << "character " << i << ", " << where;
    ASSERT_FALSE(d.blocks.empty()) << where;
    if (c.kept)
      for (const tagRECT& r : d.blocks) EXPECT_TRUE(r.right < S(125) || r.left > S(227)) << where;
  }
}

TEST(LatinBlocks, FlagAdjustments) {
  // Between two Latin characters: a narrow one with small gaps is joined, a full-size one stays.
  struct Case {
    const char* name;
    int w, gap;
    char flag;
  };
  const Case cases[] = {{"narrow, close", 15, 2, ENG_FLAG_LATIN},
                        {"full size, close", 30, 2, ENG_FLAG_CHINESE},
                        {"very narrow, far", 10, 20, ENG_FLAG_LATIN},
                        {"never Latin", 15, 2, ENG_FLAG_NEVER}};
  for (const Case& c : cases) {
    char flags[4] = {ENG_FLAG_LATIN, c.flag == ENG_FLAG_NEVER ? ENG_FLAG_NEVER : ENG_FLAG_CHINESE, ENG_FLAG_LATIN,
                     ENG_FLAG_CHINESE};
    _charproperty p[4] = {};
    for (int i = 0; i < 4; ++i) {
      p[i].box = {0, 0, (i == 1 ? c.w : 30) - 1, 29};
      p[i].gap = i == 0 ? 0 : (i <= 2 ? c.gap : 5);
    }
    AjustEngFlagH(flags, 4, p, 30, 30);
    EXPECT_EQ(flags[1], c.flag) << c.name;
    EXPECT_EQ(p[1].mark, c.flag == ENG_FLAG_LATIN ? 1 : 0) << c.name;
  }
  // The tail after the last Latin character joins unless it is full-size.
  char flags[4] = {ENG_FLAG_LATIN, ENG_FLAG_LATIN, ENG_FLAG_CHINESE, ENG_FLAG_CHINESE};
  _charproperty p[4] = {};
  for (int i = 0; i < 4; ++i) p[i].box = {0, 0, (i == 2 ? 12 : 30) - 1, 29}, p[i].gap = 10;
  ExEngFlag(flags, 4, p, 30, 30);
  EXPECT_EQ(flags[2], ENG_FLAG_LATIN);
  EXPECT_EQ(flags[3], ENG_FLAG_CHINESE);
  // A vertical line: runs grow by one close character on each side.
  char v[5] = {ENG_FLAG_CHINESE, ENG_FLAG_CHINESE, ENG_FLAG_LATIN, ENG_FLAG_CHINESE, ENG_FLAG_NEVER};
  _charproperty q[5] = {};
  for (int i = 0; i < 5; ++i) q[i].box = {0, 0, 29, 29}, q[i].gap = i == 2 ? 4 : 20;
  AjustEngFlagV(v, 5, q, 30, 30);
  EXPECT_EQ(v[0], ENG_FLAG_CHINESE);
  EXPECT_EQ(v[1], ENG_FLAG_LATIN);   // right before the run, gap 4 below 8
  EXPECT_EQ(v[3], ENG_FLAG_CHINESE);  // right after the run, but its gap is 20
  EXPECT_EQ(v[4], ENG_FLAG_NEVER);
}

TEST(LatinBlocks, VerticalLinesAreDetectedInTheirOwnTerms) {
  // A column from top to bottom: two Chinese characters, two Latin letters turned, Chinese again.
  std::vector<Ch> chars;
  int y = 4;
  const uint16_t codes[] = {kHan, kHan, kA, kB, kHan};
  for (uint16_t code : codes) {
    const int h = code == kHan ? 30 : 15;
    chars.push_back({code, 20, 2, y, 31, y + h - 1});
    y += h + 10;  // gaps of 10: the runs do not grow over their neighbours (below 8)
  }
  const Detection d = Detect(chars, Mix(), true, tagRECT{0, 0, 33, 1999});
  ASSERT_EQ(d.blocks.size(), 1u);
  EXPECT_EQ(d.blocks[0].top, chars[2].top);  // region coordinates again
  EXPECT_EQ(d.blocks[0].bottom, chars[3].bottom);
  EXPECT_EQ(d.blocks[0].left, 2);
  EXPECT_EQ(d.blocks[0].right, 31);
  // A vertical line's statistics: heights across the column.
  _lineinfocn line = {};
  _regioninfocn* r = Region(chars, tagRECT{0, 0, 33, 1999}, true);
  int mh = 0, mw = 0;
  StatisticLineHei(1, r->lines, &mh, &mw, 30);
  EXPECT_EQ(mh, 30);
  EXPECT_EQ(mw, 30);
  StatisticLineHei(0, &line, &mh, &mw, 25);
  EXPECT_EQ(mh, 25);
  EXPECT_EQ(mw, 0);
  DeleteRgn_Cn(r);
}

TEST(LatinBlocks, GrowingABlockByInkRows) {
  // A strip of 16 x 40 with ink in rows 6..9 and 21..39 over columns 0..7.
  const int width = 16, height = 40;
  std::vector<unsigned char> strip(2 * height, 0);
  for (int y = 6; y <= 9; ++y) strip[2 * y] = 0xFF;
  for (int y = 21; y < height; ++y) strip[2 * y] = 0xFF;
  struct Case {
    const char* name;
    tagRECT box;
    int size;
    int64_t top, bottom;
  };
  const Case cases[] = {
      {"grows to the first blank row above, and s rows below", {0, 10, 7, 20}, 60, 6, 30},
      {"at the strip's top row", {0, 0, 7, 5}, 60, 0, 9},
      {"at the last row", {0, 30, 7, 39}, 60, 21, 39},
      {"size below 6: nothing", {0, 10, 7, 20}, 5, 10, 20},
      {"ink outside the box's columns does not count", {8, 10, 15, 20}, 60, 10, 20},
  };
  for (const Case& c : cases) {
    tagRECT b = c.box;
    EXPECT_EQ(ExpandEngBlock(strip.data(), c.size, width, height, &b), 1);
    EXPECT_EQ(b.top, c.top) << c.name;
    EXPECT_EQ(b.bottom, c.bottom) << c.name;
  }
}

TEST(LatinDriver, WithoutAWesternReadingTheRecordsStayAsTheChineseReadingMadeThem) {
  struct Case {
    const char* name;
    std::vector<uint16_t> codes;
    int mode;
  };
  const Case cases[] = {
      {"mixed line", {kHan, kHan, kA, kB, kHan}, CN_MODE_HORIZONTAL},
      {"Latin line", std::vector<uint16_t>(12, kA), CN_MODE_HORIZONTAL},
      {"no records", {}, CN_MODE_HORIZONTAL},
      {"vertical", {kHan, kA, kHan}, CN_MODE_VERTICAL},
  };
  for (const Case& c : cases) {
    __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
    work->nMode = c.mode;
    std::vector<Ch> row = Row(c.codes);
    for (size_t i = 0; i < row.size(); ++i) {
      work->chars[i] = Record(row[i].code, row[i].left, row[i].top, row[i].right - row[i].left + 1, 30);
      work->chars[i].wMark = 0;
    }
    const int n = (int)row.size();
    std::vector<INDEX> before(work->chars, work->chars + n);
    const int width = 512, height = 34;
    std::vector<uint8_t> image((size_t)width / 8 * height, 0);
    int count = n;
    EXPECT_EQ(RecgEngInLine(nullptr, image.data(), width, height, tagRECT{0, 0, width - 1, height - 1}, work->chars,
                            &count, work),
              0)
        << c.name;
    ASSERT_EQ(count, n) << c.name;
    for (int i = 0; i < n; ++i) {
      const INDEX &a = before[i], &b = work->chars[i];
      EXPECT_EQ(memcmp(a.code, b.code, sizeof a.code), 0) << c.name;
      EXPECT_EQ(memcmp(a.dist, b.dist, sizeof a.dist), 0) << c.name;
      EXPECT_EQ(a.wLeft, b.wLeft);
      EXPECT_EQ(a.wTop, b.wTop);
      EXPECT_EQ(a.sWidth, b.sWidth);
      EXPECT_EQ(a.sHeight, b.sHeight);
      EXPECT_EQ(b.nSpaceMark, -1);
      // A vertical line comes back flagged, with the column's geometry.
      EXPECT_EQ(b.bFlags, c.mode == CN_MODE_VERTICAL ? CN_FLAG_VERTICAL : 0) << c.name;
      EXPECT_EQ(b.wLineHeight, c.mode == CN_MODE_VERTICAL ? width : height) << c.name;
    }
    free(work);
  }
}

TEST(LatinDriver, RegionsKeepTheirInputAndLowRegionsGetA40RowStrip) {
  // A region of 20 rows in an image of 20 rows: the strip is 40 rows, the cut clipped to the image.
  const int width = 64, height = 20;
  std::vector<uint8_t> image((size_t)width / 8 * height, 0xFF);
  _regioninfocn* r = Region(Row({kHan, kA, kHan}, 1, 0), tagRECT{0, 0, width - 1, height - 1});
  _regioninfocn* second = MakeNewRgn(*r);
  RGNINFOTerm_Cn(second);  // a region without lines is copied as it is
  r->next = second;
  int status = -1;
  _regioninfocn* out = RecogHVTypeEng(nullptr, image.data(), width, height, r, nullptr, CN_MIX_MODE, 1, nullptr,
                                      nullptr, &status);
  ASSERT_NE(out, nullptr);
  ASSERT_NE(out->next, nullptr);
  EXPECT_EQ(out->next->lines, nullptr);
  EXPECT_NE(out, r);
  EXPECT_EQ(CountCharNum(r->lines->chars), 3);
  EXPECT_EQ(CountCharNum(out->lines->chars), 3);
  DeleteRgn_Cn(out);
  DeleteRgn_Cn(r);
  EXPECT_EQ(RecogHVTypeEng(nullptr, image.data(), width, height, nullptr, nullptr, CN_MIX_MODE, 1, nullptr, nullptr,
                           &status),
            nullptr);
  EXPECT_EQ(status, 2);
}

TEST(LatinDriver, StatusTellsTheRoadTaken) {
  // A Latin line is read whole (status 0); other lines report their class, also with call kind 2,
  // which takes no block road.
  struct Case {
    const char* name;
    std::vector<uint16_t> codes;
    int callKind, status;
  };
  std::vector<uint16_t> chinese(16, kHan);
  chinese[5] = kA;
  const Case cases[] = {
      {"Latin line", std::vector<uint16_t>(12, kA), 1, 0},
      {"mixed line", chinese, 1, 2},
      {"Latin line, call kind 2", std::vector<uint16_t>(12, kA), 2, 0},
      {"mixed line, call kind 2", chinese, 2, 2},
  };
  const int width = 1024, height = 34;
  std::vector<uint8_t> image((size_t)width / 8 * height, 0);
  for (const Case& c : cases) {
    _regioninfocn* r = Region(Row(c.codes), tagRECT{0, 0, width - 1, height - 1});
    int status = -1;
    _regioninfocn* out = RecogHVTypeEng(nullptr, image.data(), width, height, r, nullptr, CN_MIX_MODE, c.callKind,
                                        nullptr, nullptr, &status);
    ASSERT_NE(out, nullptr) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    DeleteRgn_Cn(out);
    DeleteRgn_Cn(r);
  }
}
