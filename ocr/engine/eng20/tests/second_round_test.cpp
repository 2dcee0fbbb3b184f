// The second recognition round: stretches read without classification, the choice between keeping a
// stretch whole and splitting it, suspect characters replaced in their word, the splitting step's
// contract with the right-to-left split and what its pieces teach the page, and the services of the
// letter splitting it relies on.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_api.h"
#include "eng20_fixtures.h"
#include "letter_split.h"
#include "second_round.h"

namespace {

// An engine record over the fixture databases with an empty suspect-image array.
struct RoundEngine {
  FixtureDatabases dbs;
  FixtureEngine e{ENG20LangList{{0, 0, 0}, 0}, dbs, LayTrie({"word"})};
  TGlobalData* g = e.g;
  RoundEngine() {
    g->suspectImages = (ENG20Array*)malloc(sizeof(ENG20Array));
    ArrayInit(g->suspectImages, 50, 50);
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  }
  ~RoundEngine() {
    DeleteCSuspectImgArray(g->suspectImages);
    g->suspectImages = nullptr;
  }
  // Files a stretch image: its packed rows, the count byte and one flag byte per component.
  void File(const BitImage& im, int count, uint8_t flag = 0) {
    uint8_t* block = (uint8_t*)malloc(im.bits.size() + 1 + (size_t)count);
    memcpy(block, im.bits.data(), im.bits.size());
    block[im.bits.size()] = (uint8_t)count;
    memset(block + im.bits.size() + 1, flag, (size_t)count);
    ArrayAdd(g->suspectImages, block);
  }
};

_engrect Rect(int top, int left, int w, int h) {
  return _engrect{(int16_t)top, (int16_t)(top + h - 1), (int16_t)left, (int16_t)(left + w - 1)};
}

BitImage Bar(int w, int h, int left, int top, int bw, int bh) {
  BitImage im(w, h);
  im.Fill(left, top, left + bw - 1, top + bh - 1);
  return im;
}

struct StretchCase {
  const char* name;
  BitImage image;
  int count;
  int found;
  uint16_t code;  // first code when found
};

TEST(SecondRound, SmallStretchesReadWithoutClassification) {
  const StretchCase cases[] = {
      {"a short wide stretch is a hyphen", Bar(12, 20, 1, 10, 10, 3), 1, 1, '-'},
      {"a small blob low in the word is a full stop", Bar(6, 20, 1, 15, 4, 4), 1, 1, '.'},
      {"more flags than the stretch has columns", Bar(6, 20, 1, 15, 4, 4), 9, 0, 0},
      {"31 components or more", Bar(200, 20, 1, 15, 150, 4), 31, 0, 0},
      {"21 components, fewer than five columns each", Bar(100, 20, 1, 15, 90, 4), 21, 0, 0},
  };
  for (const StretchCase& c : cases) {
    RoundEngine r;
    r.File(c.image, c.count);
    std::vector<_charinfo> out(128);
    const _engrect box = Rect(100, 50, c.image.width, c.image.height);
    int n = WordRecSecRound(0, box, (char*)out.data(), Rect(100, 20, 200, 20), r.g);
    EXPECT_EQ(n, c.found) << c.name;
    if (n > 0) {
      EXPECT_EQ(out[0].code[0], c.code) << c.name;
      EXPECT_EQ(out[0].dist[0], 2) << c.name;
      EXPECT_EQ(out[0].count, 1) << c.name;
    }
    EXPECT_EQ(r.g->wordPixels, nullptr) << c.name;
    EXPECT_EQ(r.g->convertBuffer, nullptr) << c.name;
  }
}

TEST(SecondRound, ImageOutOfRangeIsNotRead) {
  RoundEngine r;
  std::vector<_charinfo> out(128);
  EXPECT_EQ(WordRecSecRound(0, Rect(0, 0, 8, 8), (char*)out.data(), Rect(0, 0, 40, 8), r.g), 0);
  EXPECT_EQ(WordRecSecRound(-1, Rect(0, 0, 8, 8), (char*)out.data(), Rect(0, 0, 40, 8), r.g), 0);
}

struct KeepCase {
  const char* name;
  uint16_t code;
  int count, dist, measure, stored, lines, marks;
  int keep, byLetter;
};

TEST(SecondRound, WholeOrSplitTable) {
  const KeepCase cases[] = {
      {"'r' with a stored count of two always splits", 'r', 1, 10, 5, 2, 4, 0, 0, 0},
      {"'L' at 35 with a low measure is kept", 'L', 1, 35, 20, 2, 4, 0, 1, 1},
      {"'L' at 45 splits", 'L', 1, 45, 20, 2, 4, 0, 0, 0},
      {"'L' at 35 with a high measure is kept", 'L', 1, 35, 50, 2, 4, 0, 1, 1},
      {"'m' at 35 splits", 'm', 1, 35, 20, 3, 4, 0, 0, 0},
      {"'m' at 25 is kept", 'm', 1, 25, 20, 3, 4, 0, 1, 1},
      {"any other letter stands", 'x', 1, 70, 20, 2, 4, 0, 1, 1},
      {"any other letter with a high measure splits", 'x', 1, 70, 40, 2, 4, 0, 0, 0},
      {"'h' with a low measure is kept", 'h', 1, 90, 20, 2, 4, 0, 1, 1},
      {"'h' with a high measure splits", 'h', 1, 90, 50, 2, 4, 0, 0, 0},
      {"one component without lines and a reading", 'x', 1, 90, 90, 1, 0, 0, 1, 0},
      {"one component without lines or reading", 'x', 0, 90, 90, 1, 0, 0, 0, 0},
      {"one component with lines", 'x', 1, 10, 5, 1, 3, 0, 0, 0},
      {"set-aside marks always split", 'x', 1, 10, 5, 2, 0, 1, 0, 0},
  };
  for (const KeepCase& c : cases) {
    CSegData s;
    CSegDataInit(&s);
    s.code[0] = c.code;
    s.count = (int16_t)c.count;
    s.dist[0] = (uint16_t)c.dist;
    s.measure = (int16_t)c.measure;
    int byLetter = -1;
    EXPECT_EQ(SecRoundKeepWhole(&s, c.stored, c.lines, c.marks, &byLetter), c.keep) << c.name;
    EXPECT_EQ(byLetter, c.byLetter) << c.name;
    CSegDataTerm(&s);
  }
}

// A word of characters laid in order; suspects have candidate count 0.
struct LaidWord {
  _wordinfo w{};
  explicit LaidWord(const std::vector<_charinfo>& chars) {
    _charinfo** tail = &w.chars;
    for (const _charinfo& c : chars) {
      _charinfo* n = (_charinfo*)malloc(sizeof(_charinfo));
      *n = c;
      n->next = nullptr;
      *tail = n;
      tail = &n->next;
      ++w.charCount;
    }
    w.box = Rect(100, 20, 200, 20);
  }
  ~LaidWord() { FreeChars(); }
  void FreeChars() {
    for (_charinfo* c = w.chars; c;) {
      _charinfo* n = c->next;
      free(c);
      c = n;
    }
    w.chars = nullptr;
  }
  std::string Text() const {
    std::string s;
    for (_charinfo* c = w.chars; c; c = c->next) s += c->count > 0 ? (char)c->code[0] : '?';
    return s;
  }
};

_charinfo Char(uint16_t code, int count, _engrect box, uint16_t second = 'x') {
  _charinfo c{};
  c.count = (int16_t)count;
  c.code[0] = code;
  c.code[1] = second;
  c.dist[0] = 10;
  c.box = box;
  return c;
}

TEST(SecondRound, SuspectsTakeTheirImagesInOrderAndPlaceholdersNone) {
  RoundEngine r;
  r.File(Bar(12, 20, 1, 10, 10, 3), 1);  // image 0: a hyphen
  r.File(Bar(6, 20, 1, 15, 4, 4), 1);    // image 1: a full stop
  LaidWord word({Char('a', 1, Rect(100, 20, 10, 20)), Char(0, 0, Rect(100, 30, 12, 20)),
                 Char('q', 2, Rect(100, 42, 5, 20), 0), Char(0, 0, Rect(100, 47, 6, 20))});
  std::vector<_charinfo> out(128);
  EXPECT_EQ(WordRecSuspectChar(nullptr, &word.w, (char*)out.data(), r.g, 0), 0);
  EXPECT_EQ(word.Text(), "a-.");
  EXPECT_EQ(word.w.charCount, 3);
  // The pieces stand where their stretches stood on the page.
  _charinfo* dot = word.w.chars->next->next;
  EXPECT_GE(dot->box.left, 47);
  EXPECT_GE(dot->box.top, 100);
}

TEST(SecondRound, UnreadableStretchLeavesOneTilde) {
  struct Case {
    const char* name;
    int height, count;
  } cases[] = {{"250 rows or more", 260, 1}, {"an implausible component count", 20, 40}};
  for (const Case& c : cases) {
    RoundEngine r;
    r.File(Bar(12, c.height, 1, 2, 10, c.height - 4), c.count);
    LaidWord word({Char('a', 1, Rect(100, 20, 10, 20)), Char(0, 0, Rect(100, 30, 12, c.height))});
    std::vector<_charinfo> out(128);
    WordRecSuspectChar(nullptr, &word.w, (char*)out.data(), r.g, 0);
    EXPECT_EQ(word.Text(), "a~") << c.name;
    EXPECT_EQ(word.w.charCount, 2) << c.name;
    EXPECT_EQ(word.w.chars->next->dist[0], 200) << c.name;
    EXPECT_EQ(word.w.chars->next->count, 1) << c.name;
  }
}

// ---- The splitting step against a scripted right-to-left split ----

// Cuts a whole into its left and right halves (as the real split appends pieces: left to right) reading
// left and right; confident halves also read with distance and measure 10 and carry a feature.
void AppendHalves(CSegData* whole, ENG20Array& pieces, uint16_t left, uint16_t right, bool confident) {
  DeleteCSplitLineArray(whole->splitLines);
  whole->splitLines = nullptr;
  const int mid = (whole->box.left + whole->box.right) / 2;
  for (int k = 0; k < 2; ++k) {
    CSegData* p = (CSegData*)malloc(sizeof(CSegData));
    CSegDataInit(p);
    p->box = whole->box;
    if (k == 0)
      p->box.right = (int16_t)mid;
    else
      p->box.left = (int16_t)(mid + 1);
    p->code[0] = k == 0 ? left : right;
    p->count = 1;
    if (confident) {
      p->dist[0] = 10;
      p->measure = 10;
      p->inkTop = whole->inkTop;
      p->inkBottom = whole->inkBottom;
      memset(p->feature, 100, sizeof(p->feature));
    }
    ArrayAdd(&pieces, p);
  }
}

int SplitInHalves(CSegData* whole, ENG20Array& pieces, TGlobalData*) {
  AppendHalves(whole, pieces, 'r', 'n', false);
  return 1;
}

// Two confident 'z' halves, each good enough to pass the learning thresholds.
int SplitIntoConfidentZ(CSegData* whole, ENG20Array& pieces, TGlobalData*) {
  AppendHalves(whole, pieces, 'z', 'z', true);
  return 1;
}

// Halves read at the given first distances: 'r' 63 and '>' 76 are what a scan's n cut through its right
// stem reads; an 'l' at 10 is a half read well.
void AppendHalvesAt(CSegData* whole, ENG20Array& pieces, uint16_t left, int leftDist, uint16_t right, int rightDist) {
  AppendHalves(whole, pieces, left, right, false);
  CSegData* l = (CSegData*)pieces.pData[pieces.nSize - 2];
  CSegData* r = (CSegData*)pieces.pData[pieces.nSize - 1];
  l->dist[0] = (uint16_t)leftDist;
  r->dist[0] = (uint16_t)rightDist;
  l->measure = r->measure = 40;
}

int SplitIntoDoubtfulHalves(CSegData* whole, ENG20Array& pieces, TGlobalData*) {
  AppendHalvesAt(whole, pieces, 'r', 63, '>', 76);
  return 1;
}

int SplitWithOneHalfReadWell(CSegData* whole, ENG20Array& pieces, TGlobalData*) {
  AppendHalvesAt(whole, pieces, 'r', 63, 'l', 10);
  return 1;
}

int NoSplit(CSegData* whole, ENG20Array&, TGlobalData*) {
  DeleteCSplitLineArray(whole->splitLines);
  whole->splitLines = nullptr;
  return 0;
}

struct SplitContractCase {
  const char* name;
  ENG20SplitFn split;
  int result;
  int pieces;  // 0: at least one
  int splitOff;
};

TEST(SecondRound, SplitContract) {
  const SplitContractCase cases[] = {
      {"a split: the pieces from left to right replace the whole", SplitInHalves, 0, 2, 0},
      {"no split: the whole is measured again and kept", NoSplit, 1, 1, 0},
      {"the right-to-left split replaces the whole", SplitSegR2L, 0, 0, 0},
      {"splitting off keeps the whole", SplitSegR2L, 1, 1, 1},
  };
  for (const SplitContractCase& c : cases) {
    RoundEngine r;
    r.g->splitOff = c.splitOff;
    CSegData* whole = (CSegData*)malloc(sizeof(CSegData));
    CSegDataInit(whole);
    whole->box = tagENG20RECT{0, 0, 19, 9};
    InitMem(whole, nullptr);
    for (int y = 2; y < 8; ++y)
      for (int x = 2; x < 18; ++x) whole->pixels[y * whole->width + x] = 255;
    whole->inkTop = 2;
    whole->inkBottom = 7;
    whole->splitLines = NewSplitLineArray();
    ArrayAdd(whole->splitLines, HandLine(10, 0, 0, 9));
    whole->measure = 12345;  // shows whether the whole was measured again
    ENG20Array result;
    ArrayInit(&result, 50, 50);
    EXPECT_EQ(SecRoundSplit(whole, result, r.g, c.split), c.result) << c.name;
    EXPECT_EQ(whole->splitLines, nullptr) << c.name;
    if (c.pieces)
      ASSERT_EQ(result.nSize, c.pieces) << c.name;
    else
      ASSERT_GE(result.nSize, 1) << c.name;
    if (c.result == 0) {
      for (int i = 1; i < result.nSize; ++i)
        EXPECT_LE(((CSegData*)result.pData[i - 1])->box.right, ((CSegData*)result.pData[i])->box.left) << c.name;
      EXPECT_EQ(whole->measure, 12345) << c.name;
      DeleteCSegData(whole);
    } else {
      EXPECT_EQ(result.pData[0], whole) << c.name;
      EXPECT_NE(whole->measure, 12345) << c.name;
    }
    CSegDataArrayFreeItem(&result);
    ArrayTerm(&result);
  }
}

int LearnedSamples(TGlobalData* g) {
  int total = 0;
  for (int i = 0; i < ENG20_LEARN_CODES; ++i) total += g->learnCount[i];
  return total;
}

// A ring of 14 x 24 pixels at column left, which the built-in databases read as a confident 'O'.
void DrawRing(BitImage& im, int left) {
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 14; ++x) {
      const double dx = (x - 6.5) / 5.5, dy = (y - 13.0) / 7.0, ix = (x - 6.5) / 3.3, iy = (y - 13.0) / 4.8;
      if (dx * dx + dy * dy <= 1.0 && ix * ix + iy * iy > 1.0) im.Set(left + x, y);
    }
}

struct LearnCase {
  const char* name;
  int rings;  // components of the stretch, side by side
  ENG20SplitFn split;
  const char* text;
  int learned;
};

// Runs the round over a stretch of `rings` rings side by side (one component each), split by `split`:
// the text read, and the samples the page learned into *learned.
std::string ReadRings(int rings, ENG20SplitFn split, int* learned) {
  TGlobalData* g = nullptr;
  ENG20LangList english = {{0, 0, 0}, 0};
  if (MV_ENG20_Init(&g, english) != 0) return "(no engine)";
  g->suspectImages = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(g->suspectImages, 50, 50);
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  const int width = 18 * rings;
  BitImage im(width, 24);
  for (int k = 0; k < rings; ++k) DrawRing(im, 18 * k);
  uint8_t* block = (uint8_t*)calloc(im.bits.size() + 1 + (size_t)rings, 1);
  memcpy(block, im.bits.data(), im.bits.size());
  block[im.bits.size()] = (uint8_t)rings;
  ArrayAdd(g->suspectImages, block);
  std::vector<_charinfo> out(128);
  const int n = WordRecSecRoundWith(0, Rect(100, 50, width, 24), (char*)out.data(), Rect(100, 20, 200, 24), g, split);
  std::string text;
  for (int i = 0; i < n; ++i) text += (char)out[i].code[0];
  *learned = LearnedSamples(g);
  DeleteCSuspectImgArray(g->suspectImages);
  g->suspectImages = nullptr;
  MV_ENG20_Term(g);
  return text;
}

TEST(SecondRound, PiecesOfASplitTeachNothing) {
  const LearnCase cases[] = {
      {"a whole component read well teaches the page", 1, NoSplit, "O", 1},
      {"the confident pieces of a split teach nothing", 2, SplitIntoConfidentZ, "zz", 0},
  };
  for (const LearnCase& c : cases) {
    int learned = -1;
    EXPECT_EQ(ReadRings(c.rings, c.split, &learned), c.text) << c.name;
    EXPECT_EQ(learned, c.learned) << c.name;
  }
}

// ---- Services of the letter splitting ----

// A block with cut lines: line k has flags[k] (0x40 = between components).
struct LinedBlock {
  DrawnSeg d;
  LinedBlock(const std::vector<uint32_t>& flags, int w = 30, int h = 20) : d(w, h) {
    d.seg.splitLines = NewSplitLineArray();
    for (size_t k = 0; k < flags.size(); ++k) {
      CSplitLine* l = HandLine(h, 0, 0, 5 + 5 * (int)k);
      l->flags = flags[k];
      l->upperY = (int16_t)(2 + k);
      l->lowerY = (int16_t)(10 + k);
      ArrayAdd(d.seg.splitLines, l);
    }
    d.seg.inkTop = 0;
    d.seg.inkBottom = (int16_t)(h - 1);
  }
};

TEST(LetterSplitServices, CutsThroughInk) {
  LinedBlock b({0, 0x40, 0x80});
  EXPECT_EQ(IsConnectedSegPoint(&b.d.seg, 0), 1);
  EXPECT_EQ(IsConnectedSegPoint(&b.d.seg, 1), 0);
  EXPECT_EQ(IsConnectedSegPoint(&b.d.seg, 2), 1);
  EXPECT_EQ(IsConnectedSegPoint(&b.d.seg, -1), 0);
  EXPECT_EQ(IsConnectedSegPoint(&b.d.seg, 3), 0);
  EXPECT_EQ(GetSplitUpperY(&b.d.seg, 1), 3);
  EXPECT_EQ(GetSplitLowerY(&b.d.seg, 2), 12);
}

struct DotCase {
  const char* name;
  int width, inkTop, inkBottom;
  int third, mean, base;
  int small;
};

TEST(LetterSplitServices, SmallDotTable) {
  // Word height 24: y = 6.
  const DotCase cases[] = {
      {"narrow and short", 3, 10, 13, 0, -2, -2, 1},
      {"as wide as a quarter of the word", 7, 10, 13, 0, -2, -2, 0},
      {"as tall as a quarter of the word", 3, 10, 16, 0, -2, -2, 0},
      {"third round, half the x-height (8) wide", 8, 10, 12, 1, 4, 19, 0},
      {"third round, under half the x-height", 4, 10, 13, 1, 4, 19, 1},
      {"third round, metrics unset", 4, 10, 13, 1, -2, 19, 1},
  };
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  g->wordTop = 0;
  g->wordBottom = 23;
  for (const DotCase& c : cases) {
    g->thirdRoundMode = c.third;
    g->lineMetrics[1] = c.mean;
    g->lineMetrics[2] = c.base;
    CSegData s;
    CSegDataInit(&s);
    s.box = tagENG20RECT{10, 0, (int16_t)(10 + c.width), 23};
    s.inkTop = (int16_t)c.inkTop;
    s.inkBottom = (int16_t)c.inkBottom;
    EXPECT_EQ(IsSmallDot(&s, g), c.small) << c.name;
  }
  free(g);
}

TEST(LetterSplitServices, StickedPiecesAndTouchFlags) {
  LinedBlock b({0, 0, 0x40, 0});  // H = 19
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  g->dottedClass['i'] = 1;
  CSegData p;
  CSegDataInit(&p);
  p.box = tagENG20RECT{5, 0, 8, 19};  // 4 columns wide: 16 < 19
  p.inkTop = 16;
  p.inkBottom = 19;  // 4 rows high, 3 rows from the block's foot
  EXPECT_EQ(IsSmallStickedSeg(&b.d.seg, &p, 0, 1), 1);
  EXPECT_EQ(IsSmallStickedSeg(&b.d.seg, &p, 1, 2), 0);  // line 2 lies between components
  p.inkTop = 10;
  EXPECT_EQ(IsSmallStickedSeg(&b.d.seg, &p, 0, 1), 0);  // reaches too high

  struct Case {
    int i, j;
    uint8_t merged;
    uint16_t code;
    int16_t bits;
  } cases[] = {{0, 1, 0, 'a', 0x30}, {-1, 0, 0, 'a', 0x20}, {1, 3, 0, 'a', 0x70},
               {0, 1, 1, 'a', 0x70}, {0, 1, 1, 'i', 0x30},  {2, 4, 0, 'a', 0x00}};
  for (const Case& c : cases) {
    p.attr[0] = 0;
    p.markMerged = c.merged;
    p.code[0] = c.code;
    SetTouchFlag(&b.d.seg, &p, c.i, c.j, g);
    EXPECT_EQ(p.attr[0], c.bits) << c.i << ".." << c.j << " merged " << (int)c.merged;
  }
  free(g);
}

TEST(LetterSplitServices, SmallPiecesAndMarks) {
  LinedBlock b({0, 0});
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  CSegData p;
  CSegDataInit(&p);
  p.box = tagENG20RECT{5, 0, 7, 19};  // 3 wide
  p.inkTop = 16;
  p.inkBottom = 18;  // 3 high
  InitMem(&p, nullptr);
  for (int y = 16; y <= 18; ++y)
    for (int x = 0; x < 3; ++x) p.pixels[y * p.width + x] = 255;
  EXPECT_EQ(HandleSmallSeg(&b.d.seg, &p, 0, 1, g), 0);
  EXPECT_TRUE(p.code[0] == '.' || p.code[0] == ',');
  EXPECT_EQ(p.dist[0], 2);
  EXPECT_EQ(p.measure, 1);
  EXPECT_EQ(p.count, 1);
  CSegDataTerm(&p);
  CSegDataInit(&p);
  p.box = tagENG20RECT{5, 0, 12, 19};  // 8 wide, 2 high: a hyphen, but cut through ink on both sides
  p.inkTop = 9;
  p.inkBottom = 10;
  InitMem(&p, nullptr);
  EXPECT_EQ(HandleSmallSeg(&b.d.seg, &p, 0, 1, g), 0);
  EXPECT_EQ(p.code[0], '-');
  // With no mark in the word the mark merging returns the reading as it was and attaches nothing.
  p.markList = (uint16_t*)calloc(4, sizeof(uint16_t));
  OUT_PUT alt = CombineDot(&b.d.seg, &p, 0, 1, g);
  EXPECT_EQ(alt.code[0], '-');
  EXPECT_EQ(alt.markList, nullptr);
  EXPECT_EQ(alt.box.right, 12);
  OUT_PUT other = Other_CombineDot(&b.d.seg, &p, 0, 1, g);
  EXPECT_EQ(other.count, 1);
  EXPECT_EQ(p.markMerged, 0);
  Dist_a_o(&b.d.seg, &p, 1, g);
  EXPECT_EQ(p.code[0], '-');
  CSegDataTerm(&p);
  free(g);
}

TEST(LetterSplitServices, GraveIByItsLeftCut) {
  struct Case {
    uint16_t code;
    int line;
    uint32_t flags;
    uint16_t expect;
  } cases[] = {{236, 0, 0, 'i'}, {204, 0, 0, 'i'}, {236, 0, 0x40, 236}, {236, -1, 0, 236}, {'a', 0, 0, 'a'}};
  for (const Case& c : cases) {
    LinedBlock b({c.flags});  // line 0: lowerY 10
    CSegData p;
    CSegDataInit(&p);
    p.box = tagENG20RECT{5, 0, 9, 19};
    p.inkTop = 10;
    p.inkBottom = 19;  // a real height of 10: the cut's end at row 10 lies above 19 - 6
    InitMem(&p, nullptr);
    p.code[0] = c.code;
    Europe_CandiCheck(&b.d.seg, &p, c.line, 1);
    EXPECT_EQ(p.code[0], c.expect) << c.code << " line " << c.line;
    CSegDataTerm(&p);
  }
}

TEST(LetterSplitServices, InterimSplitFreesTheLines) {
  LinedBlock b({0, 0x40});
  ENG20Array pieces;
  ArrayInit(&pieces, 50, 50);
  EXPECT_EQ(SplitSegR2L(&b.d.seg, pieces, nullptr), 0);
  EXPECT_EQ(b.d.seg.splitLines, nullptr);
  EXPECT_EQ(pieces.nSize, 0);
  ArrayTerm(&pieces);
}

}  // namespace

// The 'n' of "Debian" on a 200 dpi scan of a manual page (our own render; columns 74-84, rows 11-24 of
// its line): one component that reads 'n' well, which the split search cut through its right stem.
const char* const kScannedN[] = {
    "###..####..", "##########.", "####...####", "###.....###", "###.....###", ".##.....###", "###.....###",
    ".##.....###", ".##.....###", "###.....###", "###.....###", "####....###", "####...####", ".........#.",
};

struct DoubtfulCutCase {
  const char* name;
  bool lines;  // the line's reference rows known, as on its page (the n then reads at distance 26)
  ENG20SplitFn split;
  const char* text;
};

// A letter read well that the split cuts into pieces that all read worse than it, one doubtfully, stays whole; a split
// with a piece read well stands, and so does a split of a letter that reads doubtfully itself.
TEST(SecondRound, LetterCutIntoDoubtfulPiecesStaysWhole) {
  const DoubtfulCutCase cases[] = {
      {"the right-to-left split of the scanned n", true, SplitSegR2L, "n"},
      {"both halves doubtful: the whole letter", true, SplitIntoDoubtfulHalves, "n"},
      {"one half read well: the halves", true, SplitWithOneHalfReadWell, "rl"},
      {"a whole read doubtfully (no reference rows: 'n' at 52): the halves", false, SplitIntoDoubtfulHalves, "r>"},
  };
  for (const DoubtfulCutCase& c : cases) {
    TGlobalData* g = nullptr;
    ENG20LangList english = {{0, 0, 0}, 0};
    ASSERT_EQ(0, MV_ENG20_Init(&g, english)) << c.name;
    g->suspectImages = (ENG20Array*)malloc(sizeof(ENG20Array));
    ArrayInit(g->suspectImages, 50, 50);
    const int32_t rows[4] = {4, 11, 24, 31};  // top, mean, base and descender of "Debian"
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = c.lines ? rows[i] : -2;
    g->lineMetricState = c.lines ? 3 : 0;
    const int width = 11, height = (int)(sizeof(kScannedN) / sizeof(kScannedN[0]));
    BitImage im(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (kScannedN[y][x] == '#') im.Set(x, y);
    uint8_t* block = (uint8_t*)calloc(im.bits.size() + 2, 1);
    memcpy(block, im.bits.data(), im.bits.size());
    block[im.bits.size()] = 1;
    ArrayAdd(g->suspectImages, block);
    std::vector<_charinfo> out(128);
    // The stretch's box and its word's box in page rows and columns.
    const int n =
        WordRecSecRoundWith(0, Rect(11, 74, width, height), (char*)out.data(), Rect(4, 0, 78, 21), g, c.split);
    std::string text;
    for (int i = 0; i < n; ++i) text += (char)out[i].code[0];
    EXPECT_EQ(text, c.text) << c.name;
    DeleteCSuspectImgArray(g->suspectImages);
    g->suspectImages = nullptr;
    MV_ENG20_Term(g);
  }
}
