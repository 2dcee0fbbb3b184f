// Line rules as data: case decisions, verification of sizes and neighbours, height classes, word
// pairs, the look-alike glyph tests, and the output code tables against iconv once they are built.
#include <gtest/gtest.h>

#include <iconv.h>
#include <string.h>

#include <vector>

#include "chrec_cnrecog.h"
#include "line_postproc.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

// Slots past the given lists get CN_CODE_END with distance 0, and entries beyond CN_CANDIDATES are
// dropped. An empty slot's 0 would look like the best match, so code that reads the distances has
// to stop at the end code.
tagINDEX Record(std::vector<uint16_t> codes, std::vector<uint16_t> dists, int w, int h, int top = 0,
                int lineTop = 0, int lineHeight = 40) {
  tagINDEX r;
  memset(&r, 0, sizeof r);
  for (int k = 0; k < CN_CANDIDATES; ++k) {
    r.code[k] = k < (int)codes.size() ? codes[k] : (uint16_t)CN_CODE_END;
    r.dist[k] = k < (int)dists.size() ? dists[k] : 0;
  }
  r.sWidth = (int16_t)w;
  r.sHeight = (int16_t)h;
  r.wTop = (uint16_t)top;
  r.wLineTop = (uint16_t)lineTop;
  r.wLineHeight = (uint16_t)lineHeight;
  r.nSpaceMark = -1;
  return r;
}

// One byte per pixel in rows of 64, matching the 64, 64 passed to the glyph tests. Fill includes
// both corners and checks no bounds, so its coordinates must stay within 0 to 63.
std::vector<uint8_t> Glyph() { return std::vector<uint8_t>(64 * 64, 0); }
void Fill(std::vector<uint8_t>& g, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) g[(size_t)y * 64 + x] = 1;
}

}  // namespace

TEST(CaseProcess, CapitalOrSmallByHeight) {
  // Capital and small classes lie 32 apart here: 9624 and 9656, 9612 and 9644, 9635 and 9667. With
  // H = 30, class 9667 at 21 high becomes 9635, but at 20, exactly two thirds of H, it stays.
  // Classes 9600 and 3222 come back unchanged.
  struct Case {
    int cls, w, h, H, expected;
  } cases[] = {
      {9624, 20, 30, 30, 9624}, {9624, 30, 30, 30, 9656}, {9656, 20, 30, 30, 9624}, {9612, 10, 10, 30, 9644},
      {9644, 20, 25, 30, 9612}, {9667, 20, 21, 30, 9635}, {9667, 20, 20, 30, 9667}, {9600, 20, 30, 30, 9600},
      {3222, 20, 30, 30, 3222},
  };
  for (const Case& c : cases) EXPECT_EQ(CaseProcess(c.cls, c.w, c.h, c.H), c.expected) << c.cls;
}

TEST(VerifyLine, RulesOverSizesAndNeighbours) {
  struct Case {
    const char* name;
    std::vector<tagINDEX> line;
    // Passed to VerifyLine apart from the records' own wLineHeight: the 56 pixel cases carry 56 in
    // the record and still pass 30 here.
    int H;
    int at;
    std::vector<uint16_t> codes;  // expected leading codes of record `at`
    std::vector<uint16_t> dists;  // expected leading distances (empty: not checked)
  };
  // The expected distances show the penalties. The apostrophe goes from 10 to 60, so 3222 with 30
  // overtakes it; class 4000 goes from 10 to 15 and falls behind class 100 with 12. Cases with
  // neighbours set `at` to 1, because the rule under test looks at the records around that one.
  std::vector<Case> cases = {
      {"lone apostrophe is penalised and re-sorted", {Record({9584, 3222}, {10, 30}, 30, 10)}, 30, 0,
       {3222, 9584}, {30, 60}},
      {"O wide as tall becomes o", {Record({9624}, {10}, 30, 30)}, 30, 0, {9656}, {}},
      {"plus between Chinese of its size becomes ten",
       {Record({100}, {5}, 30, 30), Record({9588}, {5}, 30, 30), Record({200}, {5}, 30, 30)}, 30, 1, {2457}, {}},
      {"plus before a Latin letter stays",
       {Record({100}, {5}, 30, 30), Record({9588}, {5}, 30, 30), Record({9642}, {5}, 30, 30)}, 30, 1, {9588}, {}},
      {"narrow colon stays", {Record({9603}, {5}, 9, 30)}, 30, 0, {9603}, {}},
      {"wide colon becomes two", {Record({9603}, {5}, 12, 30)}, 30, 0, {657}, {}},
      // A dark 400 dpi scan: lines of 56 pixels, the colon's dots 12 across.
      {"colon of a 56 pixel line stays", {Record({9603}, {5}, 12, 28, 0, 0, 56)}, 30, 0, {9603}, {}},
      {"two read in a 56 pixel line stays", {Record({9603}, {5}, 46, 30, 0, 0, 56)}, 30, 0, {657}, {}},
      {"colon read as two in a 56 pixel line becomes a colon", {Record({657}, {5}, 12, 28, 0, 0, 56)}, 30, 0,
       {9603}, {}},
      {"wide 曰 becomes 日 only when taller", {Record({3410}, {5}, 20, 23)}, 30, 0, {2308}, {}},
      {"square 曰 stays", {Record({3410}, {5}, 20, 20)}, 30, 0, {3410}, {}},
      {"l between digits becomes 1, then a flat one a dash",
       {Record({9595}, {5}, 10, 20), Record({9653}, {5}, 30, 4, 20, 0, 40), Record({9596}, {5}, 10, 20)}, 30, 1,
       {9590}, {}},
      {"caret in horizontal text becomes A", {Record({9639}, {5}, 20, 30)}, 30, 0, {9610}, {}},
      {"second-level class penalised by 5", {Record({4000, 100}, {10, 12}, 30, 30)}, 30, 0, {100, 4000}, {12, 15}},
      {"low small o after Chinese becomes a full stop",
       {Record({100}, {5}, 30, 30, 0, 0, 40), Record({9656, 9720}, {5, 8}, 8, 8, 30, 0, 40)}, 30, 1, {9720, 9656},
       {25, 8}},  // penalised as a small letter after Chinese, then no re-sort for a full stop
  };
  for (Case& c : cases) {
    // The line is corrected in place, which is why the loop takes its cases by non-const
    // reference. All records go in together, though one is checked afterwards.
    VerifyLine(c.line.data(), (int)c.line.size(), c.H);
    const tagINDEX& r = c.line[c.at];
    for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(r.code[k], c.codes[k]) << c.name << " slot " << k;
    for (size_t k = 0; k < c.dists.size(); ++k) EXPECT_EQ(r.dist[k], c.dists[k]) << c.name << " slot " << k;
  }
}

// Four boxes 40 high set the scale for a last one that is 10 high. Its candidate 9720 moves from
// slot 2 to the front, and 104 and 3222 each slide down one slot. Codes move without their
// distances, so slot 0 keeps the 5 that belonged to 104.
TEST(LinePostSteps, LowBoxesPreferTheLastLowMark) {
  std::vector<tagINDEX> line = {Record({100}, {5}, 30, 40), Record({101}, {5}, 30, 40), Record({102}, {5}, 30, 40),
                                Record({103}, {5}, 30, 40), Record({104, 3222, 9720, 105}, {5, 6, 7, 8}, 30, 10)};
  ASSERT_EQ(PostProcessByCharHei(line.data(), (int)line.size()), 0);
  EXPECT_EQ(line[4].code[0], 9720);
  EXPECT_EQ(line[4].code[1], 104);
  EXPECT_EQ(line[4].code[2], 3222);
  EXPECT_EQ(line[4].dist[0], 5);  // distances stay
  EXPECT_EQ(line[0].code[0], 100);
  EXPECT_EQ(PostProcessByCharHei(nullptr, 3), -1);
}

TEST(LinePostSteps, SelectionSortStopsAtTheEnd) {
  // Distances 30, 10, 20 must give the order 6, 7, 5. Behind the end code the distances are 0, so
  // a sort that ran on to the full length of 10 would pull the 9s to the front.
  uint16_t codes[10] = {5, 6, 7, CN_CODE_END, 9, 9, 9, 9, 9, 9};
  uint16_t dists[10] = {30, 10, 20, 0, 0, 0, 0, 0, 0, 0};
  QuickSortWord(codes, dists, 10);
  EXPECT_EQ(codes[0], 6);
  EXPECT_EQ(codes[1], 7);
  EXPECT_EQ(codes[2], 5);
  EXPECT_EQ(codes[3], CN_CODE_END);
  // An end code in slot 0 means an empty list: the 3, 2, 1 behind it must keep their places
  // although their distances are out of order.
  uint16_t none[10] = {CN_CODE_END, 3, 2, 1};
  uint16_t nd[10] = {9, 3, 2, 1};
  QuickSortWord(none, nd, 10);
  EXPECT_EQ(none[1], 3);
  EXPECT_EQ(nd[1], 3);
}

TEST(LinePostSteps, WordPairsLowerBothCandidatesOnce) {
  // Classes 0, 1 and 2 (their addresses) form the words (0, 1) and (1, 2).
  std::vector<uint16_t> index(32256, 0xFFFF), list(32256, 0xFFFF);
  const uint16_t a0 = GetAddress(0), a1 = GetAddress(1), a2 = GetAddress(2);
  // The word (0, 1) is stored as index[a0] = 0 with list[0] = a1, and (1, 2) as index[a1] = 2 with
  // list[2] = a2. Slot 1 of the list keeps 0xFFFF between the two, as do the index entries of
  // characters that start no word.
  index[a0] = 0;
  list[0] = a1;
  index[a1] = 2;
  list[2] = a2;
  // A zeroed handle with the two bigram pointers set is enough for PostProcess. It borrows the
  // vectors' storage, so they must outlive the calls below.
  tagocrhandle engine;
  memset(&engine, 0, sizeof engine);
  engine.pBigramIndex = index.data();
  engine.pBigramList = list.data();
  // Class 0 waits in slot 1 with distance 12. Its pair with class 1 brings it to 3, below the 10
  // of class 5, so it takes slot 0. The 5 and the 4 of the other two records stop at 0; the
  // distances are unsigned and must not wrap.
  std::vector<tagINDEX> line = {Record({5, 0}, {10, 12}, 30, 30), Record({1, 7}, {5, 6}, 30, 30), Record({2}, {4}, 30, 30)};
  ASSERT_EQ(PostProcess(&engine, line.data(), 3), 1);
  EXPECT_EQ(line[0].code[0], 0);
  EXPECT_EQ(line[0].dist[0], 3);
  EXPECT_EQ(line[1].code[0], 1);
  EXPECT_EQ(line[1].dist[0], 0);  // 5 lowered once, though it pairs on both sides
  EXPECT_EQ(line[2].dist[0], 0);
  // Order within the pair matters: (0, 1) is listed, while neither (2, 1) nor (1, 0) is, which
  // gives 0. With -1 as the first argument the pair (0, 1) still counts.
  EXPECT_EQ(postpr2(&engine, 5, 0, 1), 1);
  EXPECT_EQ(postpr2(&engine, 2, 1, 0), 0);
  EXPECT_EQ(postpr2(&engine, -1, 0, 1), 1);
}

TEST(LookAlike, GlyphTests) {
  std::vector<uint8_t> bar = Glyph(), dots = Glyph(), stacked = Glyph(), seven = Glyph();
  Fill(bar, 1, 30, 62, 33);
  Fill(dots, 2, 30, 10, 33);
  Fill(dots, 27, 30, 35, 33);
  Fill(dots, 52, 30, 60, 33);
  Fill(stacked, 28, 10, 35, 17);
  Fill(stacked, 28, 45, 35, 52);
  Fill(seven, 10, 5, 50, 10);
  // The leg moves one column left for every two rows down, from column 50 at row 11 to column 26
  // at row 59, and stays four columns wide.
  for (int y = 11; y < 60; ++y) Fill(seven, 50 - (y - 11) / 2, y, 53 - (y - 11) / 2, y);
  EXPECT_EQ(IsDotorYi(bar.data(), 64, 64), 3222);
  EXPECT_EQ(IsDotorYi(dots.data(), 64, 64), 9673);
  EXPECT_EQ(Is7torQ(stacked.data(), 64, 64), 9608);
  EXPECT_EQ(Is7torQ(seven.data(), 64, 64), 9600);
  EXPECT_EQ(IsYiorBracket(bar.data(), 64, 64), 9594);
  EXPECT_EQ(IsDQuoaorSQout(dots.data(), 64, 64), 1);
  EXPECT_EQ(IsPointorFullstop(bar.data(), 64, 64), 9591);
  // A glyph without ink gives 1 here, not 0.
  EXPECT_EQ(ProjectXHalf(Glyph().data(), 64, 64), 1);
  // Row 31 cuts all three dots, and on the next line column 30 cuts both stacked squares.
  EXPECT_EQ(GetHorStrokeNum(dots.data(), 31, 64, 0), 3);
  EXPECT_EQ(GetVertStrokeNum(stacked.data(), 30, 64, 64), 2);
  // A null glyph gives 0, so no class is chosen.
  EXPECT_EQ(Is7torQ(nullptr, 64, 64), 0);
}

TEST(LookAlike, CharPostProcessRules) {
  // 2 against ？ by the width of the lower half (30 columns here).
  std::vector<uint8_t> q = Glyph();
  Fill(q, 20, 40, 49, 45);
  tagINDEX r = Record({9595, 9608}, {10, 30}, 30, 30);
  // The promoted class gets distance 0 and the displaced one keeps its 10; the 30 that 9608 came
  // with is gone.
  CharPostProcess(q.data(), 64, 64, &r);
  EXPECT_EQ(r.code[0], 9608);
  EXPECT_EQ(r.code[1], 9595);
  EXPECT_EQ(r.dist[0], 0);
  EXPECT_EQ(r.dist[1], 10);

  // A quotation mark in slot 2 moves first for a small box at the line top only.
  tagINDEX quote = Record({9584, 9589, 9674}, {5, 6, 7}, 6, 14, 2, 0, 40);
  // Slots 0 and 2 change places and slot 1 is left out of it. The second box has the same size and
  // candidates but starts at row 20 of a 40 pixel line instead of row 2, so its order stays.
  CharPostProcess(q.data(), 64, 64, &quote);
  EXPECT_EQ(quote.code[0], 9674);
  EXPECT_EQ(quote.code[2], 9584);
  tagINDEX low = Record({9584, 9589, 9674}, {5, 6, 7}, 6, 14, 20, 0, 40);
  CharPostProcess(q.data(), 64, 64, &low);
  EXPECT_EQ(low.code[0], 9584);

  // … against 一 on a solid bar, with promotion of the distances.
  std::vector<uint8_t> bar = Glyph();
  Fill(bar, 1, 30, 62, 33);
  tagINDEX yi = Record({9673, 3222}, {20, 30}, 40, 4);
  // Here the promoted class keeps its own 30, and the displaced one is raised from 20 to 59 so
  // that the distances still ascend.
  CharPostProcess(bar.data(), 64, 64, &yi);
  EXPECT_EQ(yi.code[0], 3222);
  EXPECT_EQ(yi.code[1], 9673);
  EXPECT_EQ(yi.dist[0], 30);
  EXPECT_EQ(yi.dist[1], 59);
}

TEST(CodeTables, AgreeWithIconv) {
  struct Table {
    const char* charset;
    uint16_t (*code)(int);
    int classes;
  } tables[] = {{"CP936", EOCR_GetGBKCode, MP50_CLASS_COUNT}, {"CP950", EOCR_GetBig5Code, 9752}};
  // Each class code is turned into Unicode by iconv and compared with g_pwmp50ChnUni, so both
  // output tables are checked against the same class order.
  for (const Table& t : tables) {
    // The LE form writes no byte order mark, which would otherwise take up the first of the two
    // output words.
    iconv_t cd = iconv_open("UTF-32LE", t.charset);
    ASSERT_NE(cd, (iconv_t)-1);
    int checked = 0;
    for (int c = 0; c < t.classes; ++c) {
      const uint16_t code = t.code(c);
      // Zero marks a class that has no code in this character set.
      if (code == 0) continue;
      // Two-byte codes hold the first byte of the sequence in their low half: 0xA1B0 would be fed
      // to iconv as B0, A1. Codes below 0x80 go in as a single byte.
      char in[2] = {(char)(code & 0xFF), (char)(code >> 8)};
      size_t inLeft = code < 0x80 ? 1 : 2;
      if (code < 0x80) in[0] = (char)code;
      // Room for two code points, so a code that expands to more than one character shows up as 8
      // bytes written instead of 4.
      uint32_t out[2] = {0, 0};
      char* ip = in;
      char* op = (char*)out;
      size_t outLeft = sizeof out;
      ASSERT_NE(iconv(cd, &ip, &inLeft, &op, &outLeft), (size_t)-1) << t.charset << " class " << c;
      EXPECT_EQ(sizeof out - outLeft, 4u) << t.charset << " class " << c;
      EXPECT_EQ(out[0], g_pwmp50ChnUni[c]) << t.charset << " class " << c;
      ++checked;
    }
    iconv_close(cd);
    // Without this floor a table full of zeros would pass, since the loop skips them.
    EXPECT_GT(checked, 5000) << t.charset;
  }
  // The Big5 table is longer than the 9752 classes compared above; its remaining entries must be
  // 0.
  for (int c = 9752; c < MP50_BIG5_ENTRIES; ++c) EXPECT_EQ(g_pwmp50Big5[c], 0) << c;
}

TEST(LookAlike, TwoCharacterTestsByStrokeCounts) {
  // 官 has a column tall enough for its long left stroke; 宫 has none.
  std::vector<uint8_t> tall = Glyph(), shortStrokes = Glyph();
  // One unbroken run of 56 rows, against two runs of 16 rows in the same columns for the other
  // glyph.
  Fill(tall, 10, 5, 12, 60);
  Fill(shortStrokes, 10, 5, 12, 20);
  Fill(shortStrokes, 10, 40, 12, 55);
  EXPECT_EQ(IsGongorGuan(tall.data(), 64, 64), 902);
  EXPECT_EQ(IsGongorGuan(shortStrokes.data(), 64, 64), 857);
  // Six columns crossing six horizontal strokes make 竟 and 昊.
  std::vector<uint8_t> combs = Glyph(), few = Glyph();
  // Bars three rows thick start every nine rows, from row 5 to row 50, and cover columns 20 to 40.
  // The second glyph has the first three of them, so the stroke count alone separates the two.
  for (int k = 0; k < 6; ++k) Fill(combs, 20, 5 + k * 9, 40, 7 + k * 9);
  for (int k = 0; k < 3; ++k) Fill(few, 20, 5 + k * 9, 40, 7 + k * 9);
  EXPECT_EQ(IsJingorJing(combs.data(), 64, 64), 1340);
  EXPECT_EQ(IsJingorJing(few.data(), 64, 64), 1341);
  EXPECT_EQ(IsHaoorWu(combs.data(), 64, 64), 5439);
  EXPECT_EQ(IsHaoorWu(few.data(), 64, 64), 2885);
  // 八: two strokes with a gap between their columns.
  std::vector<uint8_t> ba = Glyph();
  // Columns 15 to 39 stay empty between the strokes.
  Fill(ba, 10, 10, 14, 50);
  Fill(ba, 40, 10, 44, 50);
  EXPECT_EQ(IsRenorRu(ba.data(), 64, 64), 42);
  EXPECT_EQ(IsYiorSi(nullptr, 64, 64), 0);
  EXPECT_EQ(IsLuorXin(nullptr, 64, 64), 0);
}
