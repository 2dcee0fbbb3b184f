// The third recognition round on hand-set words and drawn components: which words and characters it
// re-examines, when it stops, how new characters are merged, the split marks, and the polygon and
// cut-line services of its re-cut.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_fixtures.h"
#include "third_round.h"
#include "word_list.h"
#include "word_recognition.h"
#include "word_tables.h"

namespace {

// Character i stands in columns 12 * i to 12 * i + 9 and rows 0 to 19, so two blank columns part
// it from the next one. Character 1, for example, covers columns 12 to 21, and the merge cases
// below place their re-cut boxes against those numbers.
CharRow Ch(int i, const char* codes, std::vector<int> dists = {50}, uint32_t flags = 0) {
  return {codes, dists, 12 * i, 0, 12 * i + 9, 19, flags};
}

// One character per letter, all with the same distance and flags. from shifts the first column
// position, so that several words, or a word and its continuation, can be laid out without sharing
// columns.
std::vector<CharRow> Plain(const char* text, int dist = 50, uint32_t flags = 0, int from = 0) {
  std::vector<CharRow> rows;
  for (int i = 0; text[i]; ++i) rows.push_back(Ch(from + i, std::string(1, text[i]).c_str(), {dist}, flags));
  return rows;
}

// The list is released in this destructor, which runs before the one of TableEngine, so g is still
// there when it is used.
struct ListEngine : TableEngine {
  ListEngine() { EXPECT_EQ(0, LoadENGDict((void**)&g->wordList)); }
  ~ListEngine() { ReleaseENGDict((void**)&g->wordList); }
};

// The answer is 1 for a word the round should look at again. A word found in the list is passed
// over and flagged kWordListed; for a hyphenated pair both halves carry the flag.
TEST(Eng20ThirdRound, WhichWordsAreReExamined) {
  ListEngine e;
  struct Case {
    const char* name;
    std::vector<CharRow> word;
    std::vector<CharRow> nextLine;  // empty: the word does not end its line
    // Expected answer of WordRec3_IsSusWord.
    int suspect;
    // Expected kWordListed bit of the word and of the word it continues in.
    uint32_t wordFlags, nextFlags;
  };
  // The last three cases share the distance 150 and bracket the length rule: five characters
  // without flags are passed over, four are suspect, and five are suspect again once the first two
  // carry 0x10 and 0x20.
  const std::vector<Case> cases = {
      {"no characters", {}, {}, 0, 0, 0},
      {"digits and symbols only", Plain("12-4", 150), {}, 0, 0, 0},
      {"a word-list word", Plain("house"), {}, 0, kWordListed, 0},
      {"a hyphenated pair in the list", Plain("hou-"), Plain("se", 50, 0, 10), 0, kWordListed, kWordListed},
      {"a hyphenated pair outside the list", Plain("xqz-"), Plain("vk", 50, 0, 10), 1, 0, 0},
      {"five weak clean characters", Plain("xqzvk", 150), {}, 0, 0, 0},
      {"four weak clean characters", Plain("xqzv", 150), {}, 1, 0, 0},
      {"five weak characters, two touching", {Ch(0, "x", {150}, 0x10), Ch(1, "q", {150}, 0x20), Ch(2, "z", {150}),
                                               Ch(3, "v", {150}), Ch(4, "k", {150})}, {}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // next is built even for an empty nextLine, so its flags can be checked in each case; the call
    // itself gets a null pointer then.
    TableWord w(c.word), next(c.nextLine);
    const int got = WordRec3_IsSusWord(&w.word, c.nextLine.empty() ? nullptr : &next.word, e.g);
    EXPECT_EQ(got, c.suspect) << c.name;
    EXPECT_EQ(w.word.flags & kWordListed, c.wordFlags) << c.name;
    EXPECT_EQ(next.word.flags & kWordListed, c.nextFlags) << c.name;
    // A second word built from the same rows gives the codes to compare with. A hyphenated pair is
    // looked up as one word, and the first half must hold its own characters again afterwards,
    // hyphen included.
    EXPECT_EQ(w.Codes(), TableWord(c.word).Codes()) << c.name;  // the join is undone
  }
}

// Ten or nine words (three good, the rest poor as they stand), then a list word the round reaches only
// when it has not stopped.
TEST(Eng20ThirdRound, StopsOnAPageOfMostlyPoorWords) {
  ListEngine e;
  BitImage page(400, 40);
  for (int poorWords : {7, 6}) {
    std::vector<std::vector<CharRow>> words;
    for (int i = 0; i < 3; ++i) words.push_back(Plain("ab", 20, 0, 3 * i));
    for (int i = 0; i < poorWords; ++i) words.push_back(Plain("ab", 150, 0, 3 * (3 + i)));
    words.push_back(Plain("house", 20, 0, 3 * (3 + poorWords)));
    TableRegion region({words});
    // Every word but the last starts out flagged as listed. The last one, "house", starts without
    // the flag, so finding it there afterwards shows that the round got that far.
    for (size_t i = 0; i + 1 < words.size(); ++i) region.words[0][i]->word.flags = kWordListed;
    RgnRecThirdRound(&region.region, nullptr, page.bits.data(), page.width, page.height, e.g);
    const uint32_t reached = region.words[0].back()->word.flags & kWordListed;
    // With 3 good and 7 poor words the round must have stopped before "house"; with 3 good and 6
    // poor ones it must have gone on to it.
    EXPECT_EQ(reached, poorWords == 7 ? 0u : kWordListed) << poorWords << " poor";
    // The mode must read 0 after the early stop as well as after the full walk, since the engine
    // is used again for the next page.
    EXPECT_EQ(e.g->thirdRoundMode, 0);
  }
}

// The value -2 stands for a line that was not found. In the first case the h spans rows 0 to 19
// and the x rows 10 to 19, which gives top 0, mean 10 and base 19, and no descender line.
TEST(Eng20ThirdRound, ReferenceLinesOfAWord) {
  struct Case {
    const char* name;
    std::vector<CharRow> word;
    std::vector<int> lines;  // top, mean, base, descender
    uint32_t refFlag;
  };
  // In the second case no box reaches above row 10, yet a top line is expected at row 6, four rows
  // above the mean line. In the third case the boxes are those of the first, but at distance 150
  // they must yield no line at all.
  const std::vector<Case> cases = {
      {"a tall and an x-height letter", {{"h", {50}, 0, 0, 9, 19, 0}, {"x", {50}, 12, 10, 21, 19, 0}}, {0, 10, 19, -2},
       kWordRefLines},
      {"x-height letters: the top completed above the mean line", {{"x", {50}, 0, 10, 9, 19, 0}, {"o", {50}, 12, 10, 21, 19, 0}},
       {6, 10, 19, -2}, kWordRefLines},
      {"weak letters take no part", {{"h", {150}, 0, 0, 9, 19, 0}, {"x", {150}, 12, 10, 21, 19, 0}}, {-2, -2, -2, -2}, 0},
  };
  for (const Case& c : cases) {
    TableEngine e;
    TableWord w(c.word);
    std::vector<_charPosinfo> recs(ENG20_POS_STEP);
    _baseline groups[10];
    // Both start with values other than the expected ones, so the checks show that the call wrote
    // them: count must leave -1 for a positive number when lines are found, and spare must become
    // -1.
    int count = -1, spare = 0;
    WordRec3_GetWordBaseLine(&w.word, recs.data(), groups, count, spare, e.g);
    EXPECT_EQ(spare, -1) << c.name;
    EXPECT_EQ(count > 0, c.refFlag != 0) << c.name;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(e.g->lineMetrics[k], c.lines[k]) << c.name << " line " << k;
    EXPECT_EQ(w.word.flags & kWordRefLines, c.refFlag) << c.name;
    // The case class is 16 in all three cases, also where no reference line was found.
    EXPECT_EQ(e.g->wordCaseClass, 16) << c.name;
  }
}

// The walk goes outwards from a character that already carries a mark and gives its neighbours
// 0x200. WordRec3_CheckSusChar answers 1 when the word has no mark to start from.
TEST(Eng20ThirdRound, SuspectMarksSpreadToNeighbours) {
  struct Case {
    const char* name;
    std::vector<CharRow> word;
    int clean;
    std::vector<uint32_t> marks;  // 0x300 bits after the walk
  };
  // Distance 0 does not count as confident: in the second case the a is marked, and the b gains
  // 0x200 on top of its 0x100. A predecessor at 50 stops the walk at once and leaves both as they
  // were. In the last case the walk from c marks b and d, then a and e at distance 20, where it
  // ends, so f stays unmarked.
  const std::vector<Case> cases = {
      {"no suspect character", Plain("abc"), 1, {0, 0, 0}},
      {"predecessor at distance 0 does not end the walk", {Ch(0, "a", {0}), Ch(1, "b", {150}, 0x100)}, 0,
       {0x200, 0x300}},
      {"predecessor at distance 50 ends it unmarked", {Ch(0, "a", {50}), Ch(1, "b", {150}, 0x100)}, 0, {0, 0x100}},
      {"weak neighbours marked up to a confident one",
       {Ch(0, "a", {20}), Ch(1, "b", {150}), Ch(2, "c", {150}, 0x200), Ch(3, "d", {150}), Ch(4, "e", {20}), Ch(5, "f", {20})},
       0, {0x200, 0x200, 0x200, 0x200, 0x200, 0}},
  };
  for (const Case& c : cases) {
    TableWord w(c.word);
    std::vector<_charPosinfo> recs(c.word.size() + 1);
    TableEngine e;
    // The position records have to be filled from the word first, because the check receives them
    // together with it.
    WordRec3_InitCharPos(recs.data(), &w.word, e.g);
    EXPECT_EQ(WordRec3_CheckSusChar(&w.word, recs.data()), c.clean) << c.name;
    for (size_t i = 0; i < c.marks.size(); ++i) EXPECT_EQ(w.At((int)i)->flags & kCharSuspect, c.marks[i]) << c.name << " " << i;
  }
}

// Distances of 150 alone do not start a re-cut here. Without a suspect mark on a character the
// word is answered as good, keeps its codes and gets neither the seen nor the changed flag.
TEST(Eng20ThirdRound, WordWithoutSuspectCharactersIsLeftGood) {
  TableEngine e;
  BitImage page(100, 30);
  TableWord w(Plain("zq", 150));
  std::vector<_charPosinfo> recs(ENG20_POS_STEP);
  EXPECT_EQ(WordRecThirdRound(&w.word, page.bits.data(), page.width, page.height, recs.data(), nullptr, e.g), 1);
  EXPECT_EQ(w.Codes(), "zq");
  EXPECT_EQ(w.word.flags & (kWordSeenRound3 | kWordChangedRound3), 0u);
}

// Merges fresh, one run of re-cut characters, into word; the merge's answer.
int MergeRun(_wordinfo* word, const std::vector<CharRow>& fresh, TGlobalData* g) {
  // The merge takes its run as an array whose elements are also linked, so the characters of a
  // table word are copied into one.
  std::vector<_charinfo> result(ENG20_WORD_CHARS);
  TableWord rows(fresh);
  int n = 0;
  for (_charinfo* f = rows.word.chars; f; f = f->next) result[n++] = *f;
  // The copied next pointers still lead to the nodes of rows. They are set anew to the neighbours
  // in the array, with null after the last, or the merge would walk from the array into the other
  // list.
  for (int i = 0; i < n; ++i) result[i].next = i + 1 < n ? &result[i + 1] : nullptr;
  return WordRec3_MergeRecRst(word, result.data(), n, g);
}

// The answer is 1 when the new characters are good ones, at distance 30 here, and 0 for an x at
// 150 or an empty run. A run with equal codes sets only the seen flag, a different code sets the
// changed flag as well, and an empty run sets neither.
TEST(Eng20ThirdRound, MergingNewCharacters) {
  TableEngine e;
  struct Case {
    const char* name;
    std::vector<CharRow> old;
    std::vector<CharRow> fresh;  // one run
    int good;
    std::string codes;
    uint32_t flags;
  };
  // In the third case the x spans columns 10 to 26. That takes in the suspect b at 12 to 21 and
  // also the unmarked c at 20 to 25, so both go, while a, ending at 9, and d, starting at 36,
  // remain: "axd".
  const std::vector<Case> cases = {
      {"equal new codes", {Ch(0, "a"), Ch(1, "b", {150}, 0x100)}, {Ch(1, "b", {30})}, 1, "ab", kWordSeenRound3},
      {"a changed code", {Ch(0, "a"), Ch(1, "b", {150}, 0x100)}, {Ch(1, "h", {30})}, 1, "ah",
       kWordSeenRound3 | kWordChangedRound3},
      {"a covered clean character is dropped",
       {Ch(0, "a"), Ch(1, "b", {150}, 0x100), {"c", {50}, 20, 0, 25, 19, 0}, Ch(3, "d")},
       {{"x", {150}, 10, 0, 26, 19, 0}}, 0, "axd", kWordSeenRound3 | kWordChangedRound3},
      {"nothing found", {Ch(0, "a"), Ch(1, "b", {150}, 0x100)}, {}, 0, "ab", 0},
  };
  for (const Case& c : cases) {
    TableWord w(c.old);
    EXPECT_EQ(MergeRun(&w.word, c.fresh, e.g), c.good) << c.name;
    EXPECT_EQ(w.Codes(), c.codes) << c.name;
    // The stored count has to follow the list: "axd" must leave 3 where the old word had 4
    // characters.
    EXPECT_EQ(w.word.charCount, (int)c.codes.size()) << c.name;
    EXPECT_EQ(w.word.flags & (kWordSeenRound3 | kWordChangedRound3), c.flags) << c.name;
  }
}

// A re-cut that reads well-read suspect characters worse in their columns leaves them as they were:
// an 'n' at 20 whose point touches its stem must not become 'r' and 'v' read at 54 and 108.
TEST(Eng20ThirdRound, WellReadCharactersStayWhenTheReCutReadsThemWorse) {
  TableEngine e;
  struct Case {
    const char* name;
    std::vector<CharRow> old;
    std::vector<CharRow> fresh;  // one run
    std::string codes;
    uint32_t flags;
  };
  const CharRow a = Ch(0, "a", {20});
  // The point lies in columns 24 to 27, right of the letter's last column 21, and only in the
  // lower rows 14 to 19. Its 0x200 mark makes it part of the stretch that the re-cut covers.
  const CharRow point = {".", {2}, 24, 14, 27, 19, 0x200};
  // The n at 20 stands against r and v at 54 and 108 and is kept, but the same pair replaces an n
  // at 45. Being somewhat worse is no bar: r at 40 and n at 35 replace an m at 25. One letter for
  // one is taken even from 20 to 60. In the last case the unmarked c parts two stretches judged
  // separately, so n stays while b becomes h.
  const std::vector<Case> cases = {
      {"n and its point against r and v", {a, Ch(1, "n", {20}, 0x300), point},
       {{"r", {54}, 12, 0, 17, 19, 0}, {"v", {108}, 18, 0, 27, 19, 0}}, "an.", kWordSeenRound3},
      {"h and its point against E and v", {a, Ch(1, "h", {24}, 0x300), point},
       {{"E", {106}, 12, 0, 19, 19, 0}, {"v", {74}, 17, 0, 27, 19, 0}}, "ah.", kWordSeenRound3},
      {"a re-cut letter read well is taken", {a, Ch(1, "m", {25}, 0x300)},
       {{"r", {40}, 12, 0, 15, 19, 0}, {"n", {35}, 16, 0, 21, 19, 0}}, "arn", kWordSeenRound3 | kWordChangedRound3},
      {"one letter read for one is taken", {a, Ch(1, "u", {20}, 0x300)}, {{"v", {60}, 12, 0, 21, 19, 0}}, "av",
       kWordSeenRound3 | kWordChangedRound3},
      {"a doubtful old letter is replaced", {a, Ch(1, "n", {45}, 0x300), point},
       {{"r", {54}, 12, 0, 17, 19, 0}, {"v", {108}, 18, 0, 27, 19, 0}}, "arv", kWordSeenRound3 | kWordChangedRound3},
      {"one stretch kept, a weak one replaced",
       {a, Ch(1, "n", {20}, 0x300), Ch(2, "c", {20}), Ch(3, "b", {150}, 0x100)},
       {{"r", {54}, 12, 0, 16, 19, 0}, {"v", {108}, 17, 0, 21, 19, 0}, Ch(3, "h", {30})}, "anch",
       kWordSeenRound3 | kWordChangedRound3},
  };
  for (const Case& c : cases) {
    TableWord w(c.old);
    // The answer of the merge is not looked at; this test is about the codes, the count and the
    // flags. A word whose old characters are kept still counts as seen.
    MergeRun(&w.word, c.fresh, e.g);
    EXPECT_EQ(w.Codes(), c.codes) << c.name;
    EXPECT_EQ(w.word.charCount, (int)c.codes.size()) << c.name;
    EXPECT_EQ(w.word.flags & (kWordSeenRound3 | kWordChangedRound3), c.flags) << c.name;
  }
}

// One reading with a single code whose distance equals its measure, in a box over rows 0 to 19.
// Clearing the whole structure first leaves attr at 0, so marks found later come from the call
// under test.
ENG20SplitReading Reading(int code, int measure, int left, int right, int markMerged = 0) {
  ENG20SplitReading r;
  memset(&r, 0, sizeof(r));
  r.reading.code[0] = (uint16_t)code;
  r.reading.dist[0] = (uint16_t)measure;
  r.reading.count = 1;
  r.reading.measure = (int16_t)measure;
  r.reading.inkTop = 0;
  r.reading.inkBottom = 19;
  r.reading.markMerged = (uint8_t)markMerged;
  r.box = tagENG20RECT{(int16_t)left, 0, (int16_t)right, 19};
  return r;
}

TEST(Eng20ThirdRound, SplitReadingsMarkedForTheRound) {
  TableEngine e;
  // All four reference lines are set to not found, which leaves the decision to the readings and
  // their boxes.
  for (int i = 0; i < 4; ++i) e.g->lineMetrics[i] = -2;
  DrawnSeg whole(30, 20);
  struct Case {
    const char* name;
    std::vector<ENG20SplitReading> elements;
    int index;
    int16_t marks;
  };
  // A merged-mark i is marked from measure 100 on, not at 99. An m at index 0 is marked 0x100 even
  // at measure 50. The o at 150 gets 0x200 because a c at 40 stands to its left, in columns 0 to 6
  // against 10 to 19; an o at 50 without such a rival stays unmarked.
  const std::vector<Case> cases = {
      {"a marked i at measure 99", {Reading('n', 50, 20, 29), Reading('i', 99, 0, 4, 1)}, 1, 0},
      {"a marked i at measure 100", {Reading('n', 50, 20, 29), Reading('i', 100, 0, 4, 1)}, 1, 0x100},
      {"a first m", {Reading('m', 50, 0, 20)}, 0, 0x100},
      {"a rival reading on the left", {Reading('o', 150, 10, 19), Reading('c', 40, 0, 6)}, 0, 0x200},
      {"no rival", {Reading('o', 50, 0, 9)}, 0, 0},
  };
  // The case is taken by value because the call writes its marks into the elements and the table
  // is const.
  for (Case c : cases) {
    CheckSusChar_ForRound3(&whole.seg, c.elements.data(), (int)c.elements.size(), c.index, e.g);
    EXPECT_EQ(c.elements[c.index].reading.attr[0] & 0x300, c.marks) << c.name;
  }
}

// ---- Polygon and cut lines ----

// A closed chain of points, none fixed unless asked.
struct Ring {
  std::vector<edgeptstruct> pts;
  // The points refer to each other by address inside pts, so a Ring must not be copied and pts
  // must not be resized after construction.
  Ring(const std::vector<std::pair<int, int>>& xy, bool fixed = false) : pts(xy.size()) {
    const size_t n = xy.size();
    for (size_t i = 0; i < n; ++i) {
      memset(&pts[i], 0, sizeof(edgeptstruct));
      pts[i].x = (int16_t)xy[i].first;
      pts[i].y = (int16_t)xy[i].second;
      pts[i].flags = fixed ? kEdgeFixed : 0;
    }
    // A second pass is needed because dx and dy lead from a point to its next one, whose
    // coordinates must already be set. The indices wrap: with 8 points, point 0 has point 7 before
    // it and point 7 has point 0 after it.
    for (size_t i = 0; i < n; ++i) {
      pts[i].next = &pts[(i + 1) % n];
      pts[i].prev = &pts[(i + n - 1) % n];
      pts[i].dx = (int16_t)(pts[i].next->x - pts[i].x);
      pts[i].dy = (int16_t)(pts[i].next->y - pts[i].y);
    }
  }
};

TEST(Eng20ThirdRoundCuts, PolygonTurnsAndSides) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  // Corners and side middles alternate, so four of the eight points lie on straight sides. When
  // all points are fixed, poly2 must keep even those and leave the links as they were.
  const std::vector<std::pair<int, int>> square = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  Ring all(square, true);
  EXPECT_EQ(poly2(&all.pts[0], 9, g), &all.pts[0]);
  for (size_t i = 0; i < square.size(); ++i) EXPECT_EQ(all.pts[i].next, &all.pts[(i + 1) % square.size()]);
  // With no fixed point to begin from, poly2 still answers with the point it was given and must
  // have fixed that one itself.
  Ring none(square);
  edgeptstruct* p = poly2(&none.pts[0], 9, g);
  EXPECT_EQ(p, &none.pts[0]);
  EXPECT_TRUE(none.pts[0].flags & kEdgeFixed);

  struct Turn {
    const char* name;
    std::vector<std::pair<int, int>> abc;
    int angle;
  };
  // Rows grow downwards, so a turn from rightwards to downwards is -90 and one to upwards is 90. A
  // zero-length edge has no direction, and the answer must be 0 there.
  const std::vector<Turn> turns = {
      {"straight on", {{0, 0}, {5, 0}, {10, 0}}, 0},
      {"right angle downwards", {{0, 0}, {5, 0}, {5, 5}}, -90},
      {"right angle upwards", {{0, 0}, {5, 0}, {5, -5}}, 90},
      {"zero-length edge", {{0, 0}, {0, 0}, {5, 5}}, 0},
  };
  for (const Turn& t : turns) {
    Ring r(t.abc);
    EXPECT_EQ(angle_change(&r.pts[0], &r.pts[1], &r.pts[2]), t.angle) << t.name;
  }
  // Three points of one column with growing rows; the edge leaving the middle one runs straight
  // down, which is direction 0.
  Ring column({{3, 0}, {3, 4}, {3, 8}});
  EXPECT_EQ(direction(&column.pts[1]), 0);
  free(g);
}

// A blank block with an empty line array and no reference lines, so that each case sets only what
// it tests.
struct CutSeg {
  DrawnSeg d;
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  explicit CutSeg(int w = 20, int h = 20) : d(w, h) {
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
    g->regionStyleFlags = -2;
    d.seg.splitLines = NewSplitLineArray();
  }
  ~CutSeg() { free(g); }
  // Lines are appended in call order, so the index given to Dropped is the order of the Add calls.
  // The line has one entry for each row of the block, and upperY and lowerY bound the rows of its
  // cut.
  CSplitLine* Add(int column, int upperY, int lowerY) {
    CSplitLine* l = HandLine(d.seg.box.bottom + 1, 0, 0, column);
    l->upperY = (int16_t)upperY;
    l->lowerY = (int16_t)lowerY;
    ArrayAdd(d.seg.splitLines, l);
    return l;
  }
  // A dropped line stays in the array at its index and only has bit 2 set in its flags, so the
  // result is 2 or 0.
  uint32_t Dropped(int k) { return GetSplitLine(&d.seg, k)->flags & 2; }
};

// The blocks here are blank except in the last case, so the results come from the lines, the
// reference lines and the tables alone.
TEST(Eng20ThirdRoundCuts, CutLineCleanUp) {
  {
    CutSeg s;
    s.Add(5, 0, 9);
    s.Add(5, 0, 9);
    PostProcSplitLine(&s.d.seg, nullptr, 1, s.g);
    EXPECT_EQ(s.Dropped(0), 2u) << "identical lines: the first goes";
    EXPECT_EQ(s.Dropped(1), 0u);
  }
  {
    CutSeg s;
    s.Add(5, 0, 9);
    // Columns 5 and 6 enclose a piece without ink. The cut over rows 0 to 15 is longer than the
    // one over rows 0 to 9 and is the one to be dropped.
    s.Add(6, 0, 15);
    PostProcSplitLine(&s.d.seg, nullptr, 1, s.g);
    EXPECT_EQ(s.Dropped(0), 0u) << "an empty narrow piece: the longer cut goes";
    EXPECT_EQ(s.Dropped(1), 2u);
  }
  struct Metric {
    const char* name;
    int top, mean, base;
    uint32_t dropped;
  };
  // A cut of 10 rows against the x-height; without a mean line two thirds of the tall height stand in.
  const std::vector<Metric> metrics = {
      {"x-height 9", -2, 10, 18, 2},
      {"x-height 10", -2, 10, 19, 0},
      {"no mean line, tall height 14", 5, -2, 18, 2},
      {"no mean line, tall height 15", 4, -2, 18, 0},
      {"only the base line", -2, -2, 18, 0},
  };
  // Mean 10 and base 18 give 18 - 10 + 1 = 9 rows, less than the cut's 10, so the line is dropped;
  // base 19 gives 10 and it is kept. Without a mean line, top 5 gives 14 rows, two thirds of which
  // is below 10, while top 4 gives 15 and exactly 10. With the base line alone there is no height
  // to compare with, and the line stays.
  for (const Metric& m : metrics) {
    CutSeg s;
    s.g->lineMetrics[0] = m.top;
    s.g->lineMetrics[1] = m.mean;
    s.g->lineMetrics[2] = m.base;
    s.Add(2, 0, 9)->pathMax = 10;
    s.Add(15, 0, 9);
    PostProcSplitLine(&s.d.seg, nullptr, 1, s.g);
    EXPECT_EQ(s.Dropped(0), m.dropped) << m.name;
  }
  {
    CutSeg s;
    s.Add(8, 0, 19);
    std::vector<VLINE> table(20);
    memset(table.data(), 0, sizeof(VLINE) * table.size());
    // The two entries have opposite last values and lie on either side of index 8, the column of
    // the cut. Even so a single line must not be dropped.
    table[4] = VLINE{2, 19, -15};
    table[12] = VLINE{2, 19, 15};
    DeleteSplitLine_SerifPairs(&s.d.seg, table.data(), 1, s.g);
    EXPECT_EQ(s.Dropped(0), 0u) << "one line is no serif pair";
  }
  {
    CutSeg s;
    s.Add(8, 0, 19);
    // The sevens are there to be found unchanged: n lines bound n - 1 pieces, so one line gives no
    // box to write.
    tagENG20RECT rect{7, 7, 7, 7};
    WordRec3_GetBlockRect(&s.d.seg, &rect);
    EXPECT_EQ(rect.left, 7) << "one line writes no piece box";
    EXPECT_EQ(rect.bottom, 7);
  }
  {
    CutSeg s;
    // Ink fills columns 2 and 3 over rows 2 to 17. The lines at 0, 8 and 9 bound two pieces; the
    // first box must shrink to the ink, and the second piece has none.
    for (int y = 2; y < 18; ++y) s.d.At(2, y) = s.d.At(3, y) = 255;
    s.Add(0, 0, 19);
    s.Add(8, 0, 19);
    s.Add(9, 0, 19);
    tagENG20RECT rects[2];
    WordRec3_GetBlockRect(&s.d.seg, rects);
    EXPECT_EQ(rects[0].left, 2);
    EXPECT_EQ(rects[0].right, 3);
    EXPECT_EQ(rects[0].top, 2);
    EXPECT_EQ(rects[0].bottom, 17);
    // 100000 - 2 * 65536 = -31072. The right side of the empty piece stays at -1, so its left and
    // right do not form a usable range.
    EXPECT_EQ(rects[1].left, -31072) << "the empty piece's left is 100000 cut to 16 bits";
    EXPECT_EQ(rects[1].right, -1);
  }
}

// Both characters carry 0x200 but not 0x100, and each matches one separate component of the image.
// The search must then return only the boundary lines and no cut through ink.
TEST(Eng20ThirdRoundCuts, NearOnlyMarksGiveBoundaryLinesOnly) {
  TableEngine e;
  for (int i = 0; i < 4; ++i) e.g->lineMetrics[i] = -2;
  BitImage img(40, 20);
  img.Fill(2, 2, 12, 17);
  img.Fill(20, 2, 30, 17);
  ENG20CNCRec rec;
  memset(&rec, 0, sizeof(rec));
  // The three arrays have to exist before GetBlocks, which fills the record from the image.
  ASSERT_TRUE(ArrayInit(&rec.components, 50, 50) && ArrayInit(&rec.marks, 50, 50) && ArrayInit(&rec.spare, 50, 50));
  ASSERT_TRUE(GetBlocks(&rec, img.bits.data(), img.width, img.height, 2, e.g, 0));
  ASSERT_EQ(rec.components.nSize, 2);
  e.g->wordPixels = Convert(img.bits.data(), img.width, img.height, 1, nullptr, nullptr);
  e.g->wordPixelsWidth = img.width;
  e.g->wordPixelsHeight = img.height;
  // wordPixels is a buffer this test frees itself, while wordComponents only points into rec. Both
  // are therefore reset to null below, before the engine goes away.
  e.g->wordComponents = &rec.marks;
  e.g->wordTop = 2;
  e.g->wordBottom = 17;
  TableWord w({{"o", {150}, 2, 2, 12, 17, 0x200}, {"o", {150}, 20, 2, 30, 17, 0x200}});
  // The box covers the whole image of 40 columns and 20 rows; the row bounds come first, then the
  // column bounds.
  w.word.box = _engrect{0, 19, 0, 39};
  std::vector<_charPosinfo> recs(ENG20_POS_STEP);
  WordRec3_InitCharPos(recs.data(), &w.word, e.g);
  std::vector<uint8_t> pixels((size_t)img.width * img.height, 0);
  CSegData* block = WordRec3_SearchSplitPaths(&rec, &w.word, recs.data(), pixels.data(), e.g);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->splitLines, nullptr);
  EXPECT_GE(block->splitLines->nSize, 2);
  // 64 is the 0x40 flag of a boundary line, and each line of the block must have it.
  for (int k = 0; k < block->splitLines->nSize; ++k) EXPECT_TRUE(GetSplitLine(block, k)->flags & 64) << k;
  DeleteCSegData(block);
  free(e.g->wordPixels);
  e.g->wordPixels = nullptr;
  e.g->wordComponents = nullptr;
  FreeCNCRec(&rec);
}

TEST(Eng20ThirdRoundCuts, OutlinePolygonOfADrawnBlob) {
  // The polygon keeps a few corners and the walk marks the outlines.
  DrawnSeg d(TwoArchesJoinedLow());
  // The points and the outline buffers must be in place before GetContour, and the polygon is then
  // built from the two outlines it leaves in the block.
  d.SetPointsFromInk();
  d.AllocOutlines(500);
  ASSERT_EQ(GetContour(&d.seg), 1);
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  g->wordBottom = 7;
  edgeptstruct* block = nullptr;
  // The returned pointer is an entry into the closed chain, while block receives the memory to be
  // freed. The chain must not be used after free(block).
  edgeptstruct* poly = GetPolyOutline(&d.seg, &block, g);
  ASSERT_NE(poly, nullptr);
  int corners = 0;
  edgeptstruct* p = poly;
  do {
    ++corners;
    EXPECT_TRUE(p->flags & kEdgeFixed);
    // The limit of 1000 ends the walk if the chain never leads back to poly; the comparison with
    // the outline length would then fail instead of the test hanging.
    p = p->next;
  } while (p != poly && corners < 1000);
  const int outline = d.seg.lowerContour->count + d.seg.upperContour->count + 2;
  // Three corners are the fewest that enclose an area, and staying below the outline length shows
  // that points were really left out.
  EXPECT_GE(corners, 3);
  EXPECT_LT(corners, outline);
  std::vector<VLINE> table(20);
  // This step writes its marks into the outline points of the block, so both outlines are counted
  // afterwards. One mark on either is enough.
  SearchPolyExtremum(poly, &d.seg, table.data(), g);
  int marked = 0;
  for (int i = 0; i < d.seg.lowerContour->count; ++i) marked += d.seg.lowerContour->points[i].extremum != 0;
  for (int i = 0; i < d.seg.upperContour->count; ++i) marked += d.seg.upperContour->points[i].extremum != 0;
  EXPECT_GT(marked, 0);
  free(block);
  free(g);
}

// The first set is completed by a single extra point, and order does not matter: (1,1), (2,2) and
// (3,3) equal (2,2), (3,3), (1,1). A different extra point or a different number of points makes
// the sets unequal.
TEST(Eng20ThirdRoundCuts, SameEdgeSet) {
  tagENG20POINT a[] = {{1, 1}, {2, 2}, {-2, 0}};
  tagENG20POINT b[] = {{2, 2}, {3, 3}, {1, 1}, {-2, 0}};
  EXPECT_EQ(IsSameEdgeSet(a, 2, tagENG20POINT{3, 3}, b, 3), 1);
  EXPECT_EQ(IsSameEdgeSet(a, 2, tagENG20POINT{4, 4}, b, 3), 0);
  EXPECT_EQ(IsSameEdgeSet(a, 2, tagENG20POINT{3, 3}, b, 2), 0);
}

}  // namespace
