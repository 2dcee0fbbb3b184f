// Coarse word pieces, the spacing decision and the second, trimmed spacing pass, and the packed-image
// helpers with the line strip, on images and characters made in code.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "eng20_engine.h"
#include "eng20_fixtures.h"
#include "line_finding.h"

namespace {

std::vector<std::pair<int, int>> Pieces(BitImage& strip) {
  std::vector<std::pair<int, int>> out;
  _engword* p = ENG20_WordSeg(strip.bits.data(), (int16_t)strip.width, (int16_t)strip.height);
  for (_engword* q = p; q; q = q->next) out.emplace_back(q->left, q->right);
  DeleteEngWord(p);
  return out;
}

_charinfo* Char(int code, int left, int right, int top = 0, int bottom = 19, uint32_t flags = 0) {
  _charinfo* c = (_charinfo*)calloc(1, sizeof(_charinfo));
  c->count = 1;
  c->code[0] = (uint16_t)code;
  c->box = {(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
  c->flags = flags;
  return c;
}

_charinfo* Chain(std::vector<_charinfo*> chars) {
  for (size_t i = 0; i + 1 < chars.size(); ++i) chars[i]->next = chars[i + 1];
  return chars.empty() ? nullptr : chars[0];
}

// Word sizes (characters per word) that Seg2Word2 makes of a chain.
std::vector<int> Words(_charinfo* chain, int lineTop = 0, int lineBottom = 19) {
  _lineinfo line;
  memset(&line, 0, sizeof(line));
  line.box = {(int16_t)lineTop, (int16_t)lineBottom, 0, 2000};
  Seg2Word2(&line, chain, 0);
  std::vector<int> out;
  for (_wordinfo* w = line.words; w; w = w->next) out.push_back(w->charCount);
  EXPECT_EQ((int)out.size(), line.wordCount);
  DeleteWord(line.words);
  return out;
}

}  // namespace

TEST(Eng20WordSeg, GapLimitsFollowTheInkHeight) {
  struct Case {
    int inkHeight, gap;
    size_t pieces;
  } cases[] = {{40, 21, 2}, {40, 20, 1}, {150, 31, 2}, {150, 30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inkHeight * 1000 + c.gap);
    BitImage strip(400, c.inkHeight + 4);
    strip.Fill(0, 2, 99, c.inkHeight + 1);
    strip.Fill(100 + c.gap, 2, 199 + c.gap, c.inkHeight + 1);
    auto p = Pieces(strip);
    ASSERT_EQ(c.pieces, p.size());
    if (c.pieces == 2) {
      EXPECT_EQ(std::make_pair(0, 100), p[0]);  // a piece ends at the first blank column
      EXPECT_EQ(100 + c.gap, p[1].first);
    }
  }
}

TEST(Eng20WordSeg, HyphensJoinTheirNeighbourAndTallNarrowPiecesStay) {
  BitImage strip(500, 44);
  strip.Fill(0, 2, 99, 41);
  strip.Fill(140, 20, 159, 24);  // a hyphen: low ink, wider than tall
  strip.Fill(200, 2, 299, 41);
  strip.Fill(340, 2, 343, 41);  // an 'l': narrow but full height
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 160}, {200, 300}, {340, 344}}), Pieces(strip));
  BitImage first(300, 44);
  first.Fill(10, 20, 29, 24);  // a leading hyphen joins the piece after it
  first.Fill(80, 2, 179, 41);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 180}}), Pieces(first));
  BitImage blank(64, 10);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}}), Pieces(blank));
}

TEST(Eng20WordSeg, LongPiecesAreCutAtTheirThinnestColumn) {
  BitImage strip(1300, 44);
  strip.Fill(0, 2, 1299, 41);
  for (int y = 2; y < 32; ++y) strip.bits[(size_t)y * strip.RowBytes() + 350 / 8] &= (uint8_t)~(0x80 >> (350 % 8));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 349}, {351, 824}, {826, 1299}}), Pieces(strip));
  // A blank column from column 500 of the piece on is taken at once.
  BitImage gap(1300, 44);
  gap.Fill(0, 2, 1299, 41);
  for (int y = 0; y < 44; ++y) gap.bits[(size_t)y * gap.RowBytes() + 520 / 8] &= (uint8_t)~(0x80 >> (520 % 8));
  EXPECT_EQ(519, Pieces(gap)[0].second);
}

TEST(Eng20Spacing, FindSpaceRounds) {
  struct Case {
    const char* name;
    std::vector<int32_t> gaps;
    int threshold;
    std::vector<int32_t> marks;
  } cases[] = {
      // Two marked gaps of 9 and 3 columns: the 3 is no space.
      {"9 versus 3", {0, 1, 1, 1, 9, 1, 1, 1, 3, 1, 1, 1}, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      // A short line: a 6-column space is unmarked when two letter gaps are 4 columns or wider...
      {"short line", {0, 1, 4, 1, 4, 1, 6, 1, 1}, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // ...and kept when they are narrower.
      {"short line kept", {0, 1, 3, 1, 3, 1, 6, 1, 1}, 1, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
      // A long line: the 10-column stem gap between two narrow ones stands out locally but is no wider
      // than the line's letter gap of 10 ("u n d"), so only the word gaps of 15 to 19 stay spaces.
      {"long line",
       {0, 6, 8, 5, 7, 17, 4, 6, 8, 10, 9, 5, 4, 5, 19, 5, 10, 4, 6, 15, 8, 4, 6, 7, 5, 18, 6, 4, 7, 5, 8, 4},
       2,
       {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      // ...and a long line whose widest letter gap is narrower keeps the 10 as a space.
      {"long line kept",
       {0, 6, 8, 5, 7, 17, 4, 6, 8, 8, 9, 5, 4, 5, 19, 5, 10, 4, 6, 15, 8, 4, 6, 7, 5, 18, 6, 4, 7, 5, 8, 4},
       2,
       {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> g = c.gaps, m(c.gaps.size() + 1, 0);
    g.push_back(0);
    ASSERT_EQ(1, FindSpace(g.data(), m.data(), (int)c.gaps.size(), c.threshold));
    m.resize(c.gaps.size());
    EXPECT_EQ(c.marks, m);
  }
}

TEST(Eng20Spacing, LinesAndTheirWords) {
  // One character: one word.
  EXPECT_EQ(std::vector<int>{1}, Words(Chain({Char('a', 0, 9)})));
  // Two words of three letters.
  EXPECT_EQ((std::vector<int>{3, 3}), Words(Chain({Char('a', 0, 9), Char('b', 11, 20), Char('c', 22, 31),
                                                   Char('d', 45, 54), Char('e', 56, 65), Char('f', 67, 76)})));
  // One huge gap stays a space; two huge gaps in three characters are this line's spacing.
  EXPECT_EQ((std::vector<int>{1, 1}), Words(Chain({Char('a', 0, 9), Char('b', 300, 309)})));
  EXPECT_EQ((std::vector<int>{3}), Words(Chain({Char('a', 0, 9), Char('b', 300, 309), Char('c', 600, 609)})));
}

// A run of one mark repeated at one pitch after a heading ("License Version 2.0 =====", boxes as read
// at 10 pt) is one word, and its many flat marks, kept out of the line's measures, no longer take the
// spaces between the heading's words; with blanks wider than a word space each mark is a word.
TEST(Eng20Spacing, RunOfOneMarkIsSpacedAsAWhole) {
  const int heading[][5] = {{'L', 478, 497, 236, 262}, {'i', 500, 509, 236, 262}, {'c', 512, 525, 244, 263},
                            {'e', 530, 544, 244, 263}, {'n', 548, 568, 244, 262}, {'s', 572, 584, 244, 263},
                            {'e', 588, 602, 244, 263}, {'V', 615, 641, 236, 263}, {'e', 641, 655, 244, 263},
                            {'r', 658, 671, 244, 262}, {'s', 675, 687, 244, 263}, {'i', 690, 699, 236, 262},
                            {'o', 702, 718, 244, 263}, {'n', 722, 742, 244, 262}, {'2', 756, 770, 237, 262},
                            {'.', 776, 780, 260, 263}, {'0', 785, 800, 237, 263}};
  struct Case {
    int code;
    int width, pitch;  // of each mark of the run of 34
    bool spaced;
  } cases[] = {{'=', 17, 23, false}, {'-', 11, 15, false}, {'=', 17, 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    std::vector<_charinfo*> chars;
    for (const auto& h : heading) chars.push_back(Char(h[0], h[1], h[2], h[3], h[4]));
    for (int k = 0, x = 816; k < 34; ++k, x += c.pitch) chars.push_back(Char(c.code, x, x + c.width - 1, 248, 256));
    std::vector<int> words = {7, 7, 3};
    if (c.spaced)
      words.insert(words.end(), 34, 1);
    else
      words.push_back(34);
    EXPECT_EQ(words, Words(Chain(chars), 233, 263));
  }
}

// Commands set in a fixed-pitch face inside a manual's proportional line ("uncomfortable with vim(1) or
// nano(1) initially, you may set these to ”mcedit” by adding the", boxes as read at 10 pt): the blanks of their cells are wider
// than the line's letter gaps and were taken for spaces ("n an o", "mc edit"); the space before the
// command stays although it steps by the cell's pitch. (The line's last word, a file name, is left out.)
TEST(Eng20Spacing, FixedPitchWordsInAProportionalLineKeepTheirCells) {
  const int line[][5] = {
      {'u', 87, 105, 27, 45},    {'n', 107, 125, 26, 45},   {'c', 129, 143, 26, 45},   {'o', 148, 164, 26, 45},
      {'m', 167, 197, 26, 45},   {'f', 200, 212, 17, 45},   {'o', 215, 231, 26, 45},   {'r', 234, 246, 27, 45},
      {'t', 248, 257, 23, 45},   {'a', 260, 276, 27, 45},   {'b', 277, 295, 17, 45},   {'l', 299, 308, 17, 45},
      {'e', 311, 325, 26, 45},   {'w', 335, 364, 27, 45},   {'i', 366, 375, 19, 45},   {'t', 378, 387, 23, 45},
      {'h', 388, 407, 17, 45},   {'v', 419, 439, 24, 45},   {'i', 444, 463, 16, 45},   {'m', 468, 488, 24, 45},
      {'(', 493, 503, 18, 53},   {'1', 509, 522, 19, 45},   {')', 527, 537, 18, 53},
      {'o', 549, 565, 26, 45},   {'r', 569, 580, 27, 45},   {'n', 593, 609, 24, 45},   {'a', 617, 637, 24, 45},
      {'n', 643, 659, 24, 45},   {'o', 667, 685, 24, 45},   {'(', 691, 701, 18, 53},   {'1', 707, 720, 19, 45},
      {')', 724, 734, 18, 53},   {'i', 746, 755, 19, 45},   {'n', 757, 775, 26, 45},   {'i', 778, 787, 19, 45},
      {'t', 790, 799, 23, 45},   {'i', 801, 810, 19, 45},   {'a', 813, 829, 27, 45},   {'l', 831, 840, 17, 45},
      {'l', 843, 852, 17, 45},   {'y', 854, 873, 27, 54},   {',', 873, 878, 42, 51},   {'y', 891, 910, 27, 54},
      {'o', 912, 928, 26, 45},   {'u', 932, 950, 27, 45},   {'m', 960, 990, 26, 45},   {'a', 993, 1009, 27, 45},
      {'y', 1011, 1030, 27, 54}, {'s', 1040, 1052, 26, 45}, {'e', 1056, 1070, 26, 45}, {'t', 1074, 1083, 23, 45},
      {'t', 1093, 1102, 23, 45}, {'h', 1103, 1122, 17, 45}, {'e', 1126, 1140, 26, 45}, {'s', 1145, 1157, 26, 45},
      {'e', 1161, 1175, 26, 45}, {'t', 1186, 1195, 23, 45}, {'o', 1198, 1214, 26, 45}, {0x94, 1226, 1239, 18, 28},
      {'m', 1245, 1265, 24, 45}, {'c', 1271, 1289, 24, 45}, {'e', 1296, 1314, 24, 45}, {'d', 1320, 1337, 16, 46},
      {'i', 1345, 1364, 16, 45}, {'t', 1371, 1387, 18, 45}, {0x94, 1394, 1407, 18, 28}, {'b', 1418, 1436, 17, 45},
      {'y', 1439, 1459, 27, 54}, {'a', 1468, 1484, 26, 45}, {'d', 1487, 1505, 17, 45}, {'d', 1507, 1525, 17, 45},
      {'i', 1528, 1537, 19, 45}, {'n', 1540, 1558, 26, 45}, {'g', 1561, 1578, 25, 54}, {'t', 1589, 1598, 23, 45},
      {'h', 1599, 1618, 17, 45}, {'e', 1622, 1636, 26, 45}, {'f', 1647, 1659, 17, 45}, {'o', 1662, 1678, 26, 45},
      {'l', 1681, 1690, 17, 45}, {'l', 1693, 1702, 17, 45}, {'o', 1705, 1721, 26, 45}, {'w', 1724, 1753, 27, 45},
      {'i', 1755, 1764, 19, 45}, {'n', 1767, 1785, 26, 45}, {'g', 1788, 1805, 25, 54}, {'l', 1816, 1825, 17, 45},
      {'i', 1827, 1836, 18, 45}, {'n', 1839, 1857, 26, 45}, {'e', 1861, 1875, 26, 45}, {'s', 1879, 1891, 26, 45},
      {'t', 1902, 1911, 23, 45}, {'o', 1914, 1930, 26, 45}};
  std::vector<_charinfo*> chars;
  for (const auto& c : line) chars.push_back(Char(c[0], c[1], c[2], c[3], c[4]));
  // The quote closing "mcedit", set in the proportional face a blank of 7 after the command's cells,
  // stands apart here; the page call's later steps join it, as before.
  EXPECT_EQ((std::vector<int>{13, 4, 6, 2, 7, 10, 3, 3, 3, 5, 2, 7, 1, 2, 6, 3, 9, 5, 2}), Words(Chain(chars), 16, 54));
}

// A list item that is mostly a file name in the fixed-pitch face (". ”/usr/share/doc” and its
// subdirectories", boxes as read at 10 pt): its cells' blanks outnumber the line's true spaces, so
// the line's usual word space, were it taken over every space the decision marked, would be a cell's
// blank and the name would fall apart ("/u s r/s h ar e/d oc").
TEST(Eng20Spacing, FixedPitchNameLongerThanItsLineKeepsItsCells) {
  const int line[][5] = {
      {0x95, 238, 247, 2833, 2842}, {0x94, 273, 286, 2824, 2834}, {'/', 292, 310, 2822, 2851},
      {'u', 318, 334, 2830, 2851},  {'s', 343, 359, 2830, 2851},  {'r', 369, 384, 2830, 2851},
      {'/', 392, 410, 2822, 2851},  {'s', 418, 434, 2830, 2851},  {'h', 443, 459, 2822, 2851},
      {'a', 467, 487, 2830, 2851},  {'r', 494, 509, 2830, 2851},  {'e', 517, 535, 2830, 2851},
      {'/', 541, 559, 2822, 2851},  {'d', 566, 583, 2822, 2852},  {'o', 591, 609, 2830, 2851},
      {'c', 616, 634, 2830, 2851},  {0x94, 640, 653, 2824, 2834}, {'a', 668, 684, 2832, 2851},
      {'n', 686, 704, 2832, 2851},  {'d', 707, 725, 2823, 2851},  {'i', 738, 747, 2825, 2851},
      {'t', 750, 759, 2829, 2851},  {'s', 762, 774, 2832, 2851},  {'s', 789, 801, 2832, 2851},
      {'u', 804, 822, 2833, 2851},  {'b', 824, 842, 2823, 2851},  {'d', 846, 864, 2823, 2851},
      {'i', 866, 875, 2825, 2851},  {'r', 878, 890, 2832, 2851},  {'e', 893, 907, 2832, 2851},
      {'c', 911, 925, 2832, 2851},  {'t', 929, 938, 2829, 2851},  {'o', 941, 957, 2832, 2851},
      {'r', 961, 973, 2832, 2851},  {'i', 975, 984, 2825, 2851},  {'e', 987, 1001, 2832, 2851},
      {'s', 1006, 1018, 2832, 2851}};
  std::vector<_charinfo*> chars;
  for (const auto& c : line) chars.push_back(Char(c[0], c[1], c[2], c[3], c[4]));
  EXPECT_EQ((std::vector<int>{1, 16, 3, 3, 14}), Words(Chain(chars), 2822, 2852));
}

TEST(Eng20Spacing, LinesTallerThan500RowsKeepTheirWords) {
  _regioninfo* r = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  _lineinfo* l = (_lineinfo*)calloc(1, sizeof(_lineinfo));
  l->box = {0, 501, 0, 500};
  r->lines = l;
  r->lineCount = 1;
  for (int i = 0; i < 2; ++i) {
    _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
    w->chars = Char('a' + i, 10 * i, 10 * i + 8, 0, 501);
    w->charCount = 1;
    w->next = l->words;
    l->words = w;
    ++l->wordCount;
  }
  PostWordSeg(r);
  EXPECT_EQ(2, l->wordCount);
  DeleteRgn(r);
}

TEST(Eng20Spacing, SecondPassSeesPastAnItalicHookAndRestoresTheBoxes) {
  // "oof the" in italic: the hook of the f reaches over the space, up to the t; its tail lies under the o.
  BitImage page(120, 40);
  page.Fill(0, 14, 9, 33);    // o
  page.Fill(12, 14, 21, 33);  // o
  page.Fill(24, 4, 29, 39);   // f: stem
  page.Fill(24, 4, 42, 6);    // f: hook
  page.Fill(18, 36, 23, 39);  // f: tail
  page.Fill(43, 8, 52, 33);   // t
  page.Fill(55, 4, 64, 33);   // h
  page.Fill(67, 14, 76, 33);  // e
  _regioninfo* r = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  _lineinfo* l = (_lineinfo*)calloc(1, sizeof(_lineinfo));
  l->box = {4, 39, 0, 119};
  r->lines = l;
  r->lineCount = 1;
  _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
  w->chars = Chain({Char('o', 0, 9, 14, 33, 1), Char('o', 12, 21, 14, 33, 1), Char('f', 18, 42, 4, 39, 1),
                    Char('t', 43, 52, 8, 33, 1), Char('h', 55, 64, 4, 33, 1), Char('e', 67, 76, 14, 33, 1)});
  w->charCount = 6;
  l->words = w;
  l->wordCount = 1;
  PostWordSeg(r);
  EXPECT_EQ(1, l->wordCount);
  PostWordReSeg(page.bits.data(), (int16_t)page.width, (int16_t)page.height, r);
  ASSERT_EQ(2, l->wordCount);
  EXPECT_EQ(3, l->words->charCount);
  _charinfo* f = l->words->chars->next->next;
  EXPECT_EQ('f', f->code[0]);
  EXPECT_EQ(18, f->box.left);
  EXPECT_EQ(42, f->box.right);  // the box from before the pass
  EXPECT_EQ(42, l->words->box.right);
  DeleteRgn(r);
}

TEST(Eng20PackedImage, CopyEraseAndMoveKeepTheirColumns) {
  BitImage page(32, 4);
  page.Fill(0, 0, 31, 3);
  // A rectangle inside one byte: only its columns.
  uint8_t out[4] = {0};
  ENG20_GetImage(page.bits.data(), 32, 4, {1, 2, 11, 13}, out);
  EXPECT_EQ(0x1C, out[0]);
  EXPECT_EQ(0x1C, out[1]);
  // Erasing columns 3..5 leaves 0..2 and 6..7 of that byte.
  ENG20_EraseImage(page.bits.data(), 32, 4, {0, 3, 3, 5});
  EXPECT_EQ(0xE3, page.bits[0]);
  // A move by 3 columns to the left, OR-ed into the edge bytes.
  BitImage src(32, 1), dst(32, 1);
  src.Fill(11, 0, 20, 0);
  ENG20_MoveImage(src.bits.data(), 32, 1, {0, 0, 11, 20}, dst.bits.data(), 32, 1, {0, 0, 8, 17});
  for (int x = 0; x < 32; ++x) EXPECT_EQ(x >= 8 && x <= 17, dst.Get(x, 0)) << x;
  // Out-of-page reads are blank.
  EXPECT_EQ(0, ENG20GetImgPixel(page.bits.data(), 32, 4, 3, 4));
  EXPECT_EQ(0, ENG20GetImgPixel(page.bits.data(), 32, 4, -1, 0));
}

TEST(Eng20PackedImage, WordImageWidensToWholeBytes) {
  BitImage strip(40, 2);
  strip.Fill(0, 0, 39, 1);
  int start = 10, end = 17;
  uint8_t* img = GetWordImg(strip.bits.data(), 40, 2, start, end);
  ASSERT_NE(nullptr, img);
  EXPECT_EQ(8, start);
  EXPECT_EQ(23, end);
  EXPECT_EQ(0x3F, img[0]);  // columns 8 and 9 cleared
  EXPECT_EQ(0xC0, img[1]);  // columns 18..23 cleared
  free(img);
  uint8_t occ[24];
  BitImage gaps(24, 8);
  gaps.Fill(0, 0, 2, 7);
  gaps.Fill(4, 0, 6, 7);    // a 1-column gap: bridged (under 8 / 4)
  gaps.Fill(12, 0, 14, 7);  // a 5-column gap: kept
  ASSERT_EQ(1, GetProj2X(gaps.bits.data(), 24, 8, {0, 7, 0, 15}, occ));
  for (int x = 0; x < 16; ++x) EXPECT_EQ(x <= 6 || x >= 12 ? 1 : 0, occ[x]) << x;  // the last column, 1 wide, bridged too
}

TEST(Eng20LineStrip, MarginsBringBackAscendersAndDashes) {
  // A line whose rows 20..39 were found; an 'h' ascender reaches up to row 10, a hyphen lies under it.
  BitImage page(200, 80);
  page.Fill(10, 20, 19, 39);  // letters
  page.Fill(30, 10, 32, 39);  // h: stem from row 10
  page.Fill(33, 26, 40, 39);  // h: bowl
  page.Fill(60, 20, 69, 39);
  page.Fill(95, 2, 97, 39);    // a stem reaching far above: cut at q rows
  page.Fill(80, 40, 89, 41);   // a dash under a blank stretch
  _wordinfo piece;
  memset(&piece, 0, sizeof(piece));
  piece.box = {20, 39, 0, 150};
  uint8_t* strip = nullptr;
  _engrect sb;
  ENG20_GetImgRowBlock(page.bits.data(), 200, 80, {20, 39, 0, 150}, &piece, strip, sb, nullptr, nullptr, {0, 79, 0, 199});
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(15, sb.top);  // q = 5 rows above and below
  EXPECT_EQ(44, sb.bottom);
  int bpr = (sb.right - sb.left + 1 + 7) / 8;
  auto ink = [&](int x, int y) {
    int sx = x - sb.left, sy = y - sb.top;
    return sy >= 0 && sy <= sb.bottom - sb.top && (strip[(size_t)sy * bpr + sx / 8] & (0x80 >> (sx & 7))) != 0;
  };
  for (int y = 15; y < 20; ++y) EXPECT_TRUE(ink(31, y)) << y;  // the ascender, within q rows
  EXPECT_TRUE(ink(96, 15));
  EXPECT_FALSE(ink(96, 14));
  EXPECT_FALSE(ink(10, 15));
  for (int x = 80; x <= 89; ++x) EXPECT_TRUE(ink(x, 40) && ink(x, 41)) << x;  // the dash
  free(strip);
  // A line at the top of its block gets no top margin.
  ENG20_GetImgRowBlock(page.bits.data(), 200, 80, {20, 39, 0, 150}, &piece, strip, sb, nullptr, nullptr, {20, 79, 0, 199});
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(20, sb.top);
  free(strip);
}

TEST(Eng20LineStrip, DashTestTakesBarsWiderThanThick) {
  BitImage page(64, 20);
  page.Fill(10, 5, 30, 7);   // a dash: 21 long, 3 thick
  page.Fill(40, 2, 42, 14);  // a bar
  _engrect dash = {4, 10, 8, 33};
  EXPECT_EQ(1, hasDash(page.bits.data(), 64, 20, dash));
  _engrect bar = {4, 10, 38, 46};
  EXPECT_EQ(0, hasDash(page.bits.data(), 64, 20, bar));
}

TEST(Eng20PackedImage, AlphaTrimmedMeanDropsOutliers) {
  // A flat grey image with one bright speck: trimming 2 of 9 values removes it, the plain mean does not.
  std::vector<uint8_t> src(25, 100), dst(25, 0);
  src[12] = 250;
  ASSERT_EQ(1, alphatrimmedmeanfilter(src.data(), dst.data(), 5, 5, 2, 1));
  for (uint8_t v : dst) EXPECT_EQ(100, v);
  ASSERT_EQ(1, alphatrimmedmeanfilter(src.data(), dst.data(), 5, 5, 0, 1));
  EXPECT_EQ((8 * 100 + 250) / 9, dst[12]);
  // In place when no destination is given.
  std::vector<uint8_t> inPlace = src;
  ASSERT_EQ(1, alphatrimmedmeanfilter(inPlace.data(), nullptr, 5, 5, 2, 1));
  EXPECT_EQ(100, inPlace[12]);
  struct Refused {
    int width, height, trim, radius;
  } refused[] = {{0, 5, 2, 1}, {5, 0, 2, 1}, {5, 5, 3, 1}, {5, 5, 9, 1}, {5, 5, -2, 1}};
  for (const Refused& r : refused) EXPECT_EQ(0, alphatrimmedmeanfilter(src.data(), dst.data(), r.width, r.height, r.trim, r.radius));
  EXPECT_EQ(0, alphatrimmedmeanfilter(nullptr, dst.data(), 5, 5, 2, 1));
}

TEST(Eng20PackedImage, CentreRowsOfTheOuterColumns) {
  BitImage img(40, 30);
  img.Fill(5, 4, 6, 10);    // first inked columns: rows 4..10
  img.Fill(20, 12, 30, 20); // last inked column 30: rows 12..20
  int left = -1, right = -1;
  GetCenterPnt(img.bits.data(), 40, 30, {0, 0, 39, 29}, left, right);
  EXPECT_EQ(7, left);
  EXPECT_EQ(16, right);
}
