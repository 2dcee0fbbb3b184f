// Recognition of one word and the valley cut. The classifier's answers for the word's segments are put
// into the per-word result cache beforehand, so each case chooses what its components read as.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "eng20_classifier.h"
#include "eng20_fixtures.h"
#include "segment_cut.h"
#include "word_recognition.h"

namespace {

struct Candidate {
  char code;
  int dist;
};

// An engine record with the class tables and no databases: only preloaded answers are read.
struct Record {
  TGlobalData* g;
  Record() {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(g);
    FillChar_Sector(g);
    for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
    g->suspectImages = NewENG20Array();
  }
  ~Record() {
    DeleteCSuspectImgArray(g->suspectImages);
    free(g);
  }
  // The answer for a solid-or-drawn box of the word: ink pixels as counted in the image's rows.
  void Answer(const BitImage& img, int left, int top, int right, int bottom, const std::vector<Candidate>& cands) {
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) ink += img.Get(x, y);
    std::vector<CachedCandidate> answer;
    for (const Candidate& c : cands) answer.push_back({(uint8_t)c.code, c.dist, 0});
    PutCachedAnswer(g, left, top, bottom - top + 1, right - left + 1, ink, answer);
  }
};

std::string Codes(const _charinfo* c, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += c[i].count > 0 ? (char)c[i].code[0] : '#';
  return s;
}

}  // namespace

TEST(Eng20WordRec, WordsNotRecognised) {
  std::vector<_charinfo> buffer(ENG20_WORD_CHARS);
  tagENG20RECT ink;
  {
    Record r;
    BitImage blank(40, 30);
    EXPECT_EQ(0, WordRec(blank.bits.data(), 40, 30, (char*)buffer.data(), ink, r.g));
    EXPECT_EQ(-1, r.g->wordInkBox[0]);
  }
  const struct {
    const char* what;
    int rows, components, result;  // result: 0, or -1 for some characters
  } cases[] = {{"252 ink rows", 252, 1, 0}, {"251 ink rows", 251, 1, -1},
               {"101 components", 30, 101, 0}, {"100 components", 30, 100, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Record r;
    const int w = c.components * 8;
    BitImage img(w, c.rows);
    for (int k = 0; k < c.components; ++k) img.Fill(8 * k, 0, 8 * k + 2, c.rows - 1);
    const int n = WordRec(img.bits.data(), w, c.rows, (char*)buffer.data(), ink, r.g);
    if (c.result == 0) EXPECT_EQ(0, n);
    else EXPECT_GT(n, 0);
    EXPECT_EQ(nullptr, r.g->wordPixels);
    EXPECT_EQ(nullptr, r.g->convertBuffer);
  }
}

// Components read x, l, l, x: the l's are stretches the word cannot settle (narrow, never accepted),
// so the word is the first x, one placeholder over both with its image filed, and the last x.
TEST(Eng20WordRec, PendingComponentsMakeOnePlaceholder) {
  Record r;
  BitImage img(40, 20);
  for (int k = 0; k < 4; ++k) img.Fill(10 * k, 0, 10 * k + 5, 19);
  r.Answer(img, 0, 0, 5, 19, {{'x', 10}});
  r.Answer(img, 10, 0, 15, 19, {{'l', 10}});
  r.Answer(img, 20, 0, 25, 19, {{'l', 10}});
  r.Answer(img, 30, 0, 35, 19, {{'x', 10}});
  std::vector<_charinfo> buffer(ENG20_WORD_CHARS);
  tagENG20RECT ink;
  ASSERT_EQ(3, WordRec(img.bits.data(), 40, 20, (char*)buffer.data(), ink, r.g));
  EXPECT_EQ("x#x", Codes(buffer.data(), 3));
  EXPECT_EQ(10, buffer[1].box.left);
  EXPECT_EQ(25, buffer[1].box.right);
  ASSERT_EQ(1, r.g->suspectImages->nSize);
  const uint8_t* image = (const uint8_t*)r.g->suspectImages->pData[0];
  const size_t packed = (size_t)(16 + 7) / 8 * 20;
  EXPECT_EQ(2, image[packed]);  // two components in the stretch
  EXPECT_EQ(0, ink.top);
  EXPECT_EQ(19, ink.bottom);
}

// The dot of an i, set aside as a mark, is merged into the stem: the i is accepted with its dot.
TEST(Eng20WordRec, DotOfAnIIsMerged) {
  Record r;
  BitImage img(10, 20);
  img.Fill(3, 6, 5, 19);  // stem
  img.Fill(3, 0, 5, 2);   // dot
  r.Answer(img, 3, 6, 5, 19, {{'l', 30}, {'1', 60}});
  r.Answer(img, 3, 0, 5, 19, {{'i', 20}, {'l', 40}});
  std::vector<_charinfo> buffer(ENG20_WORD_CHARS);
  tagENG20RECT ink;
  ASSERT_EQ(1, WordRec(img.bits.data(), 10, 20, (char*)buffer.data(), ink, r.g));
  EXPECT_EQ('i', buffer[0].code[0]);
  EXPECT_EQ(0, buffer[0].dist[0]);
  EXPECT_EQ(0, buffer[0].box.top);  // the dot is part of it
}

TEST(Eng20WordRec, FirstPassRefusals) {
  const struct {
    const char* what;
    std::vector<Candidate> cands;
    int fieldKind;
    std::string codes;  // '#': left for the second round
  } cases[] = {
      {"a P with e among its candidates", {{'P', 10}, {'e', 20}}, 0, "#"},
      {"a colon in plain text", {{':', 120}, {'x', 600}}, 0, "#"},
      {"a colon in a field", {{':', 120}, {'x', 600}}, 1, ":"},
      {"an x", {{'x', 10}}, 0, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Record r;
    r.g->recogMode = c.fieldKind;
    BitImage img(8, 20);
    img.Fill(1, 0, 6, 19);
    r.Answer(img, 1, 0, 6, 19, c.cands);
    std::vector<_charinfo> buffer(ENG20_WORD_CHARS);
    tagENG20RECT ink;
    const int n = WordRec(img.bits.data(), 8, 20, (char*)buffer.data(), ink, r.g);
    EXPECT_EQ(c.codes, Codes(buffer.data(), n));
  }
}

TEST(Eng20WordRec, CheckDotChar) {
  const struct {
    int code, measure, alternative;
    bool taken;
  } cases[] = {{200, 130, 29, true}, {200, 130, 30, false}, {'a', 130, 60, true}, {'a', 60, 0, false}};
  for (const auto& c : cases) {
    CSegData s;
    CSegDataInit(&s);
    s.code[0] = (uint16_t)c.code;
    s.count = 1;
    s.measure = (int16_t)c.measure;
    s.markMerged = 1;
    OUT_PUT alt;
    OUT_PUTInit(&alt);
    alt.code[0] = 'o';
    alt.count = 1;
    alt.measure = (int16_t)c.alternative;
    CheckDotChar(&s, alt);
    EXPECT_EQ(c.taken ? 'o' : c.code, s.code[0]) << c.code << " " << c.alternative;
    EXPECT_EQ(c.taken ? 0 : 1, s.markMerged);
    CSegDataTerm(&s);
  }
}

TEST(Eng20WordRec, WordFunctions) {
  auto make = [](std::vector<std::pair<char, int>> chars) {
    _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
    _charinfo** tail = &w->chars;
    for (auto& c : chars) {
      _charinfo* ch = (_charinfo*)calloc(1, sizeof(_charinfo));
      ch->count = 1;
      ch->code[0] = (uint8_t)c.first;
      ch->box = _engrect{0, 10, (int16_t)c.second, (int16_t)(c.second + 20)};
      *tail = ch;
      tail = &ch->next;
      ++w->charCount;
    }
    return w;
  };
  auto text = [](const _wordinfo* w) {
    std::string s;
    for (const _charinfo* c = w->chars; c; c = c->next) s += (char)c->code[0];
    return s;
  };
  // The underline reaches the middle of the a (20): it goes; one that stops short stays.
  _wordinfo* w = make({{'_', 0}, {'a', 10}});
  DeletUnderLine(w);
  EXPECT_EQ("a", text(w));
  EXPECT_EQ(1, w->charCount);
  DeleteWord(w);
  w = make({{'_', 0}, {'a', 11}});
  DeletUnderLine(w);
  EXPECT_EQ("_a", text(w));
  DeleteWord(w);
  w = make({{'c', 30}, {'a', 0}, {'b', 10}, {'d', 10}});
  RearrangeWord(w);
  EXPECT_EQ("abdc", text(w));
  DeleteWord(w);
}

TEST(Eng20ValleyCut, MinContour) {
  std::vector<uint8_t> joined(25 * 20, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 25; ++x)
      if (x <= 9 || x >= 15 || y == 10) joined[(size_t)y * 25 + x] = 255;
  int cuts[20];
  ASSERT_EQ(1, GetMinContour(joined.data(), 25, 20, cuts, 20));
  EXPECT_EQ(14, cuts[0]);
  std::vector<uint8_t> narrow(3 * 20, 255), even(12 * 20, 255);
  EXPECT_EQ(0, GetMinContour(narrow.data(), 3, 20, cuts, 20));
  EXPECT_EQ(0, GetMinContour(even.data(), 12, 20, cuts, 20));
  int16_t values[] = {3, 9, 4, 7};
  EXPECT_EQ(9, GetMaxProject(values, 0, 4));
  EXPECT_EQ(4, GetMaxProject(values, 2, 3));
}

// A component of columns 0..24 replaced along accepted pieces of columns 2..10 and 14..24.
TEST(Eng20ValleyCut, SplitBlock) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "run buffer full" : "room for the runs");
    ENG20CNCRec rec;
    memset(&rec, 0, sizeof(rec));
    ArrayInit(&rec.components, 50, 50);
    rec.runCapacity = full ? 20 : 200;
    rec.runs = (RL*)calloc((size_t)rec.runCapacity, sizeof(RL));
    ENG20BlockIndex* comp = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
    BlockIndexInit(comp);
    comp->box = tagENG20RECT{0, 0, 24, 19};
    for (int y = 0; y < 20; ++y) {
      RL& r = rec.runs[rec.runCount++];
      r = RL{0, 24, (int16_t)y, comp};
      ArrayAdd(comp->runs, &r);
    }
    ArrayAdd(&rec.components, comp);
    CSegData seg;
    CSegDataInit(&seg);
    seg.box = comp->box;
    ENG20Array pieces, groups;
    ArrayInit(&pieces, 50, 50);
    ArrayInit(&groups, 50, 50);
    for (auto cols : {std::pair<int, int>{2, 10}, {14, 24}}) {
      CSegData* p = NewCSegData();
      p->box = tagENG20RECT{(int16_t)cols.first, 0, (int16_t)cols.second, 19};
      ArrayAdd(&pieces, p);
    }
    char states[ENG20_WORD_COMPONENTS] = {0};
    const int made = SplitBlock(&groups, &rec, states, 0, &seg, &pieces);
    if (full) {
      EXPECT_EQ(1, made);
      ASSERT_EQ(1, rec.components.nSize);
      EXPECT_EQ(comp, rec.components.pData[0]);
      EXPECT_EQ(0, groups.nSize);
      EXPECT_EQ(2, pieces.nSize);
      EXPECT_EQ(20, rec.runCount);
    } else {
      EXPECT_EQ(4, made);
      ASSERT_EQ(4, rec.components.nSize);
      const int expect[4][2] = {{0, 1}, {2, 10}, {11, 13}, {14, 24}};
      for (int k = 0; k < 4; ++k) {
        const ENG20BlockIndex* b = (const ENG20BlockIndex*)rec.components.pData[k];
        EXPECT_EQ(expect[k][0], b->box.left);
        EXPECT_EQ(expect[k][1], b->box.right);
        EXPECT_EQ(20, b->runs->nSize);
        EXPECT_EQ(k == 1 || k == 3 ? 1 : 0, states[k]);
      }
      EXPECT_EQ(2, groups.nSize);
      EXPECT_EQ(0, pieces.nSize);
    }
    for (int i = 0; i < groups.nSize; ++i) {
      ENG20Array* g = (ENG20Array*)groups.pData[i];
      CSegDataArrayFreeItem(g);
      ArrayTerm(g);
      free(g);
    }
    ArrayTerm(&groups);
    for (int i = 0; i < pieces.nSize; ++i) DeleteCSegData((CSegData*)pieces.pData[i]);
    ArrayTerm(&pieces);
    CSegDataTerm(&seg);
    CNCArrayTerm(&rec.components);
    ArrayTerm(&rec.components);
    free(rec.runs);
  }
}

// A small piece right after an accepted f, at most a column away and high up, is measured with it: an
// f that still reads well takes the piece in; otherwise the piece is left for the second round.
TEST(Eng20WordRec, PieceJoinsTheFBeforeIt) {
  for (bool readsF : {true, false}) {
    SCOPED_TRACE(readsF ? "joined reads f" : "joined reads x");
    Record r;
    BitImage img(12, 20);
    img.Fill(0, 4, 5, 19);  // the f, its top at row 4
    img.Fill(6, 0, 8, 2);   // the piece: 3 x 3, starting a column right of the f, above row 4 + 16 / 4
    r.Answer(img, 0, 4, 5, 19, {{'f', 10}});
    r.Answer(img, 0, 0, 8, 19, {{readsF ? 'f' : 'x', 10}});
    std::vector<_charinfo> buffer(ENG20_WORD_CHARS);
    tagENG20RECT ink;
    const int n = WordRec(img.bits.data(), 12, 20, (char*)buffer.data(), ink, r.g);
    if (readsF) {
      ASSERT_EQ(1, n);
      EXPECT_EQ('f', buffer[0].code[0]);
      EXPECT_EQ(8, buffer[0].box.right);
    } else {
      EXPECT_EQ("f#", Codes(buffer.data(), n));
    }
  }
}

// The piece rule of the valley cut: a C of measure 80 and first distance 10 stands (its row asks only
// for the distance); an e with the same values does not (it must be plain: measure below 60).
TEST(Eng20ValleyCut, PieceRule) {
  Record r;
  const struct {
    uint16_t code;
    int measure, dist, last;
    bool accepted;
  } cases[] = {{'C', 80, 10, 0, true}, {'e', 80, 10, 0, false}, {'e', 40, 10, 0, true},
               {'L', 10, 10, 0, false}, {'L', 10, 10, 1, true}, {'n', 10, 5, 0, false}, {',', 10, 5, 0, false}};
  for (const auto& c : cases) {
    CSegData s;
    CSegDataInit(&s);
    s.code[0] = c.code;
    s.count = 1;
    s.measure = (int16_t)c.measure;
    s.dist[0] = (uint16_t)c.dist;
    OUT_PUT unmarked = s;
    unmarked.markList = nullptr;
    EXPECT_EQ(c.accepted ? 1 : 0, ValleyPieceAccepted(&s, unmarked, c.last, r.g)) << (char)c.code << c.measure;
    CSegDataTerm(&s);
  }
}
