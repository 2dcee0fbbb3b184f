// The candidate check and measure of a segment. The classifier's answer is put into the per-word
// result cache beforehand, under the key the check looks it up with, so each case chooses the raw
// candidates that the rules then correct.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "eng20_classifier.h"
#include "eng20_fixtures.h"
#include "word_recognition.h"

namespace {

struct Candidate {
  char code;
  int dist;
  int attr;
};

// An engine record with the class tables and a word of the given box height (D = wordBottom - wordTop).
struct Checker {
  TGlobalData* g;
  explicit Checker(int wordHeight) {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(g);
    FillChar_Sector(g);
    g->wordTop = 0;
    g->wordBottom = wordHeight;
    g->wordInkBox[0] = 0;
    g->wordInkBox[1] = (int16_t)(wordHeight > 40 ? wordHeight : 40);
    for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
  }
  ~Checker() { free(g); }
};

// A solid segment of w x h pixels with its own buffer.
struct Solid {
  CSegData s;
  Solid(int w, int h) {
    CSegDataInit(&s);
    s.box = tagENG20RECT{0, 0, (int16_t)(w - 1), (int16_t)(h - 1)};
    s.width = (int16_t)w;
    s.pixels = (uint8_t*)malloc((size_t)w * h);
    memset(s.pixels, 255, (size_t)w * h);
  }
  ~Solid() { CSegDataTerm(&s); }
  std::string Codes() const {
    std::string c;
    for (int i = 0; i < s.count; ++i) c += (char)s.code[i];
    return c;
  }
};

// Stores the classifier's answer for the segment as the check will look it up.
void Preload(TGlobalData* g, CSegData* s, const std::vector<Candidate>& cands, int fullHeight = 1) {
  GetRealHeight(s);
  const int w = s->box.right - s->box.left + 1, h = s->inkBottom - s->inkTop + 1 - (fullHeight ? 0 : 1);
  int ink = 0;
  for (int y = s->inkTop; y < s->inkTop + h; ++y)
    for (int x = 0; x < w; ++x) ink += s->pixels[(size_t)y * w + x] != 0;
  std::vector<CachedCandidate> answer;
  for (const Candidate& c : cands) answer.push_back({(uint8_t)c.code, c.dist, c.attr});
  PutCachedAnswer(g, s->box.left + g->wordRect[0], s->box.top + s->inkTop + g->wordRect[1], h, w, ink, answer);
}

int Check(TGlobalData* g, CSegData* s, int lineCheck = 0) {
  unsigned short codes[10], dists[10];
  int count = 0;
  return CheckCandi(s, 1, codes, dists, count, lineCheck, g);
}

}  // namespace

TEST(Eng20CandidateCheck, RulesOnTheCandidates) {
  const struct {
    const char* what;
    int w, h, wordHeight;
    std::vector<Candidate> cands;
    int result;
    std::string codes;
    bool blankMiddle;  // the segment's middle row holds no ink
  } cases[] = {
      // right - left >= 2 x (bottom - top + 2) and 8 <= D < 3h: not one character.
      {"far too wide, D 8", 10, 3, 8, {{'-', 20, 0}}, -1, ""},
      {"far too wide, D 7: classified", 10, 3, 7, {{'-', 20, 0}}, 1, "-"},
      {"3-pixel stroke: l, no t or f", 3, 12, 40, {{'t', 20, 0}, {'f', 30, 0}, {'I', 40, 0}}, 2, "lI"},
      {"short and wide: ':' is '='", 12, 6, 40, {{':', 20, 0}, {';', 30, 0}}, 2, "=;"},
      {"D 30, hr 12: no dash, dot or underscore", 6, 12, 30, {{'r', 20, 0}, {'-', 30, 0}, {'.', 40, 0}, {'_', 50, 0}}, 1, "r"},
      {"D 26: they stay", 6, 12, 26, {{'r', 20, 0}, {'-', 30, 0}, {'.', 40, 0}, {'_', 50, 0}}, 4, "r-._"},
      // Bars or dots with a blank row between them: wide, the division sign is '='; tall, '=' is ':'.
      {"wide, blank middle: division sign is '='", 10, 9, 40, {{'\xF7', 20, 0}, {'+', 30, 0}}, 2, "=+", true},
      {"tall, blank middle: '=' is ':'", 5, 16, 40, {{'=', 20, 0}, {'i', 30, 0}}, 2, ":i", true},
      {"tall, solid: '=' is ':'", 5, 16, 40, {{'=', 20, 0}, {'i', 30, 0}}, 2, ":i"},
      {"a stroke under half as wide as tall is no Y", 4, 11, 40, {{'Y', 50, 0}, {'\'', 53, 0}}, 1, "'"},
      {"a Y half as wide as tall stays", 6, 11, 40, {{'Y', 50, 0}, {'\'', 53, 0}}, 2, "Y'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Checker k(c.wordHeight);
    Solid s(c.w, c.h);
    if (c.blankMiddle) memset(s.s.pixels + (size_t)(c.h - 1) / 2 * c.w, 0, (size_t)c.w);
    Preload(k.g, &s.s, c.cands);
    EXPECT_EQ(c.result, Check(k.g, &s.s));
    if (c.result >= 0) {
      EXPECT_EQ(c.codes, s.Codes());
    }
  }
}

TEST(Eng20CandidateCheck, MergedMarkMakesAnI) {
  Checker k(40);
  Solid s(3, 12);
  ENG20Array marks;
  ArrayInit(&marks, 50, 50);
  ENG20BlockIndex dot;
  memset(&dot, 0, sizeof(dot));
  ArrayAdd(&marks, &dot);
  ArrayAdd(&marks, &dot);
  k.g->wordComponents = &marks;
  s.s.markMerged = 1;
  s.s.markList = (uint16_t*)malloc(2 * sizeof(uint16_t));
  s.s.markList[0] = 0;
  s.s.markList[1] = 0xFFFF;
  Preload(k.g, &s.s, {{'l', 40, 0}, {'1', 50, 0}, {'t', 60, 0}});
  EXPECT_EQ(2, Check(k.g, &s.s));
  EXPECT_EQ("ii", s.Codes());
  EXPECT_EQ(10, s.s.dist[0]);
  ArrayTerm(&marks);
}

// A look-alike dropped by a rule comes back under the code of the kept candidate of its class: on a
// tall segment in a line whose capitals it reaches, 'u' goes (no language with umlaut u) and returns
// as a second 'U'.
TEST(Eng20CandidateCheck, DroppedLookAlikeIsRestored) {
  Checker k(40);
  k.g->lineMetrics[0] = 10;
  k.g->lineMetrics[1] = 20;
  k.g->lineMetrics[2] = 40;
  k.g->lineMetrics[3] = 48;
  Solid s(12, 31);
  s.s.box.top = 0;
  k.g->wordRect[1] = 10;  // ink rows 10..40: from the top line to the base line
  Preload(k.g, &s.s, {{'U', 40, 0}, {'u', 45, 0}, {'x', 200, 0}});
  EXPECT_GE(Check(k.g, &s.s, 1), 2);
  ASSERT_GE(s.s.count, 2);
  EXPECT_EQ('U', s.s.code[0]);
  EXPECT_EQ('U', s.s.code[1]);
  EXPECT_EQ(45, s.s.dist[1]);
}

TEST(Eng20CandidateCheck, Measures) {
  const struct {
    const char* what;
    std::vector<Candidate> cands;
    int thirdRound;
    int measure;
  } cases[] = {
      // (40 + 60) / 4 against 100 x 40^2 / 70^2.
      {"two of one class, 40 and 60", {{'o', 40, 0}, {'0', 60, 0}}, 0, 25},
      {"third round: half the first distance", {{'o', 40, 0}, {'x', 60, 0}}, 1, 20},
      {"one candidate: its distance", {{'x', 70, 0}}, 0, 70},
      {"a rival of another class far behind", {{'x', 20, 0}, {'w', 200, 0}}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Checker k(40);
    k.g->thirdRoundMode = c.thirdRound;
    Solid s(14, 20);
    Preload(k.g, &s.s, c.cands);
    EXPECT_EQ(c.measure, CheckMeasure(&s.s, k.g, 0, 1));
    EXPECT_EQ(c.measure, s.s.measure);
  }
}

// An 'n' measured 41 or more whose left stem does not reach the bottom quarter is no n.
TEST(Eng20CandidateCheck, NThatIsNotAnN) {
  Checker k(40);
  Solid s(14, 20);
  for (int y = 15; y < 20; ++y)
    for (int x = 0; x < 9; ++x) s.s.pixels[(size_t)y * 14 + x] = 0;
  Preload(k.g, &s.s, {{'n', 40, 0}, {'x', 45, 0}});
  EXPECT_EQ(200, CheckMeasure(&s.s, k.g, 0, 1));
}

// The look-alike entries loosened for a measure are back after it, whichever way it ends.
TEST(Eng20CandidateCheck, MeasureRestoresTheLookAlikeTable) {
  Checker k(40);
  uint8_t before[256];
  memcpy(before, k.g->representativeChar, 256);
  {
    Solid s(14, 20);
    k.g->italicLine = 1;
    Preload(k.g, &s.s, {{'n', 30, 1}, {'k', 35, 1}, {'j', 40, 1}, {'"', 50, 1}});
    CheckMeasure(&s.s, k.g, 0, 1);
    EXPECT_EQ(0, memcmp(before, k.g->representativeChar, 256));
  }
  {
    Solid s(14, 20);
    Preload(k.g, &s.s, {{0, 30, 0}, {'d', 35, 0}});  // an internal code first: 'd' loosened too
    CheckMeasure(&s.s, k.g, 0, 1);
    EXPECT_EQ(0, memcmp(before, k.g->representativeChar, 256));
  }
  {
    Checker wide(8);  // a segment far too wide for this word ends before it is classified
    Solid s(20, 3);
    EXPECT_EQ(ENG20_NOT_MEASURED, CheckMeasure(&s.s, wide.g, 0, 1));
    EXPECT_EQ(0, memcmp(before, wide.g->representativeChar, 256));
  }
}

TEST(Eng20CandidateCheck, Similar) {
  Checker k(40);
  EXPECT_TRUE(CheckSimilar('C', 'c', k.g));
  EXPECT_TRUE(CheckSimilar('o', '0', k.g));
  EXPECT_TRUE(CheckSimilar(0xE9, 0xE8, k.g));  // é and è share a look-alike class
  EXPECT_FALSE(CheckSimilar('A', 'a', k.g));
  EXPECT_FALSE(CheckSimilar('l', '1', k.g));
}
