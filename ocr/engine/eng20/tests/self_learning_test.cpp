// Self-learning from a word's confident results and the assembly of its result records.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <vector>

#include "eng20_classifier.h"
#include "eng20_fixtures.h"

namespace {

// Builds a word by hand: groups points to group arrays, and each group array holds raw pointers to
// segments. The unique_ptr vectors own the structs, so those pointers stay valid while the vectors
// grow. Learn slot i stands for code 33 + i, which puts 'e' (101) in slot 68, and learnReadyCount
// is set so that two samples fill a slot.
struct Word {
  TGlobalData* g;
  std::vector<std::unique_ptr<CSegData>> segs;
  std::vector<std::unique_ptr<ENG20Array>> groupArrays;
  ENG20Array groups;
  Word() {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(g);
    g->learnReadyCount = 2;
    for (int i = 0; i < ENG20_LEARN_CODES; ++i) g->learnCode[i] = (uint8_t)(33 + i);
    ArrayInit(&groups, 50, 50);
  }
  // The segments outlive both levels of arrays that point to them, because the members are
  // destroyed only after this body has run.
  ~Word() {
    for (auto& a : groupArrays) ArrayTerm(a.get());
    ArrayTerm(&groups);
    free(g);
  }
  void NewGroup() {
    groupArrays.emplace_back(new ENG20Array());
    ArrayInit(groupArrays.back().get(), 50, 50);
    ArrayAdd(&groups, groupArrays.back().get());
  }
  // Appends to the newest group and opens one if there is none, so a NewGroup call between two
  // Adds decides where the later segment lands. The returned pointer stays owned by the word.
  CSegData* Add(uint16_t code, int dist, int measure, uint8_t featureValue = 100) {
    if (groupArrays.empty()) NewGroup();
    segs.emplace_back(new CSegData());
    CSegData* s = segs.back().get();
    // The wipe has to come before OUT_PUTInit, or it would undo what that call sets.
    memset(s, 0, sizeof(*s));
    OUT_PUTInit(s);
    s->code[0] = code;
    s->dist[0] = (uint16_t)dist;
    s->count = 1;
    s->measure = (int16_t)measure;
    memset(s->feature, featureValue, 64);
    s->box = {10, 20, 18, 40};
    // Ink rows count from the top of the box: with box top 20, rows 2 and 15 stand for 22 and 35.
    s->inkTop = 2;
    s->inkBottom = 15;
    ArrayAdd(groupArrays.back().get(), s);
    return s;
  }
};

}  // namespace

// Pins both limits: distance 74 with measure 49 teaches, while 75 or 50 alone is enough to refuse.
// '$' lies inside 33..126 and is refused even with a good reading, so the code range is not the
// only condition.
TEST(Eng20SelfLearn, WhoTeaches) {
  struct Case {
    uint16_t code;
    int dist, measure;
    bool learns;
  } cases[] = {
      {'5', 74, 49, true}, {'5', 75, 49, false}, {'5', 74, 50, false}, {'$', 10, 10, false},
      {233, 10, 10, false}, {'z', 0, 0, true},   {'A', 0, 0, true},    {'0', 0, 0, true},
  };
  for (const Case& c : cases) {
    Word w;
    CSegData* s = w.Add(c.code, c.dist, c.measure);
    s->attr[0] = 4;
    SelfLearn(&w.groups, w.g);
    // The -1 is not used as an index: 233 is the one code here outside the range, and it does not
    // learn.
    int t = c.code >= 33 && c.code <= 126 ? c.code - 33 : -1;
    int total = 0;
    // Summing all the slots shows that a refused reading was not counted under another code
    // either.
    for (int i = 0; i < ENG20_LEARN_CODES; ++i) total += w.g->learnCount[i];
    EXPECT_EQ(c.learns ? 1 : 0, total) << c.code << " " << c.dist << " " << c.measure;
    EXPECT_EQ(c.learns, (s->attr[0] & ENG20_ATTR_LEARN_SAMPLE) != 0);
    if (c.learns) {
      EXPECT_EQ(100, w.g->learnTemplate[t][0]);
      EXPECT_EQ(4, w.g->learnAttr[t][2]);
    }
  }
}

TEST(Eng20SelfLearn, MeanOfTheFirstTwoSamples) {
  Word w;
  w.Add('e', 10, 10, 100);
  w.Add('e', 10, 10, 51);
  CSegData* third = w.Add('e', 10, 10, 255);
  SelfLearn(&w.groups, w.g);
  EXPECT_EQ(2, w.g->learnCount['e' - 33]);
  EXPECT_EQ(75, w.g->learnTemplate['e' - 33][0]);  // (100 + 51) / 2
  EXPECT_EQ(0, third->attr[0] & ENG20_ATTR_LEARN_SAMPLE);
}

// Each letter gets a record of its own: one for 'a', three for code 23 and two for code 25 make 6.
// The last letter of the ligature is checked for the distance and ink box of the whole ligature.
TEST(Eng20Result, RecordsAndLigatures) {
  Word w;
  w.Add('a', 10, 10);
  CSegData* lig = w.Add(23, 33, 10);  // ffl
  lig->count = 3;
  w.NewGroup();
  w.Add(25, 12, 10);  // rn
  std::vector<_charinfo> out(128);
  ASSERT_EQ(6, GetResult(&w.groups, out.data(), w.g));
  const char* letters = "afflrn";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(letters[i], out[i].code[0]) << i;
  // The three candidates set above are cut to one in the segment itself, not just in the records
  // made from it.
  EXPECT_EQ(1, lig->count);
  EXPECT_EQ(1, out[1].count);
  EXPECT_EQ(33, out[3].dist[0]);
  EXPECT_EQ(0, out[3].code[1]);
  EXPECT_EQ(22, out[3].box.top);  // box top + ink top
  EXPECT_EQ(35, out[3].box.bottom);
  // Each group is chained on its own.
  EXPECT_EQ(&out[1], out[0].next);
  EXPECT_EQ(&out[3], out[2].next);
  EXPECT_EQ(nullptr, out[3].next);
  EXPECT_EQ(&out[5], out[4].next);
  EXPECT_EQ(nullptr, out[5].next);
}

// After 127 single letters one record is free, but the ligature needs three, so it is dropped
// whole and the chain ends at record 126. A word without groups gives 0.
TEST(Eng20Result, CutAt128NeverSplitsALigature) {
  Word w;
  for (int i = 0; i < 127; ++i) w.Add('x', 200, 100);
  w.Add(23, 10, 10);
  std::vector<_charinfo> out(128);
  EXPECT_EQ(127, GetResult(&w.groups, out.data(), w.g));
  EXPECT_EQ(nullptr, out[126].next);
  Word none;
  EXPECT_EQ(0, GetResult(&none.groups, out.data(), none.g));
}

// Only candidates that repeat the first candidate's code vote on the bit, and more than half must
// carry it. In the second case 'c' has no vote; if it had, two of four would be a mere tie.
TEST(Eng20Result, MajorityBitAndEmptySegments) {
  struct Case {
    std::vector<uint16_t> codes;
    std::vector<int16_t> attrs;
    bool flag;
  } cases[] = {
      {{'o', 'c', 'o'}, {0, 0, 1}, false},          // one of two
      {{'o', 'c', 'o', 'o'}, {0, 0, 1, 1}, true},   // two of three
      {{'o', 'c'}, {1, 0}, true},                    // its own bit
  };
  for (const Case& c : cases) {
    Word w;
    CSegData* s = w.Add(c.codes[0], 10, 100);
    s->count = (int16_t)c.codes.size();
    for (size_t k = 0; k < c.codes.size(); ++k) {
      s->code[k] = c.codes[k];
      s->attr[k] = c.attrs[k];
    }
    std::vector<_charinfo> out(128);
    ASSERT_EQ(1, GetResult(&w.groups, out.data(), w.g));
    EXPECT_EQ(c.flag, (out[0].flags & 1) != 0) << c.codes.size();
    EXPECT_EQ((int)c.codes.size(), out[0].count);
  }
  Word w;
  CSegData* s = w.Add(0, 0, 100);
  // With no candidates the record takes the box rows unchanged, although the ink rows 2 and 15 are
  // still set.
  s->count = 0;
  s->code[9] = 0;
  std::vector<_charinfo> out(128);
  ASSERT_EQ(1, GetResult(&w.groups, out.data(), w.g));
  EXPECT_EQ(0, out[0].count);
  EXPECT_EQ(20, out[0].box.top);  // the whole box
  EXPECT_EQ(40, out[0].box.bottom);
}

TEST(Eng20Result, MarkOffsetAndNoise) {
  Word w;
  CSegData* s = w.Add('i', 10, 100);
  // The offset in the flags is expected for a letter of the dotted class that has a mark merged,
  // so the test sets both.
  w.g->dottedClass['i'] = 1;
  s->markMerged = 1;
  s->bodyTop = 6;
  s->attr[0] = 0x10;
  ENG20Array marks;
  ArrayInit(&marks, 50, 50);
  ENG20BlockIndex used = {}, loose = {};
  used.used = 1;
  ArrayAdd(&marks, &used);
  ArrayAdd(&marks, &loose);
  w.g->wordComponents = &marks;
  std::vector<_charinfo> out(128);
  ASSERT_EQ(1, GetResult(&w.groups, out.data(), w.g));
  EXPECT_EQ((4u << 16) | 0x10u, out[0].flags);  // body top - ink top in the high half
  EXPECT_EQ(1, w.g->noiseCount);
  // The loose mark is still in the list, but a call in this mode must not count it a second time.
  w.g->thirdRoundMode = 1;
  GetResult(&w.groups, out.data(), w.g);
  EXPECT_EQ(1, w.g->noiseCount);
  // marks is declared after w and so is destroyed first; the record must not be left pointing at
  // it.
  w.g->wordComponents = nullptr;
  ArrayTerm(&marks);
  EXPECT_EQ(1, LookFor(nullptr));
}

TEST(Eng20Result, SegmentFeature) {
  Word w;
  CSegData* s = w.Add('x', 10, 10);
  // Box columns 10 to 18 and rows 20 to 40 include both ends, hence 9 x 21 bytes.
  std::vector<uint8_t> pixels(9 * 21, 255);
  s->pixels = pixels.data();
  uint8_t feature[64];
  memset(feature, 0, 64);
  GetFtr(feature, s, w.g);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(127, feature[k]);  // the built-in matrix is still zero
  s->pixels = nullptr;
}
