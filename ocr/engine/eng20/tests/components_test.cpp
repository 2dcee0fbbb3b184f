// Connected components of word images: the labelling's limits, 8-connectivity, marks and specks,
// joining of pieces, the underline cut-back, and raw labelling against an independent flood fill on
// words rendered from DejaVu fonts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <tuple>

#include "eng20_fixtures.h"
#include "page_render.h"

namespace {

struct CNC {
  ENG20CNCRec rec;
  CNC() {
    memset(&rec, 0, sizeof(rec));
    ArrayInit(&rec.components, 50, 50);
    ArrayInit(&rec.marks, 50, 50);
    ArrayInit(&rec.spare, 50, 50);
  }
  ~CNC() { FreeCNCRec(&rec); }
  ENG20BlockIndex* At(int i) const { return (ENG20BlockIndex*)rec.components.pData[i]; }
  ENG20BlockIndex* Mark(int i) const { return (ENG20BlockIndex*)rec.marks.pData[i]; }
  int Count() const { return rec.components.nSize; }
  // Raw labelling only (no cleaning).
  int Label(BitImage& img, TGlobalData* g = nullptr) {
    if (!CopyImage(&rec, img.bits.data(), img.width, img.height)) return 0;
    return GetRunLength(&rec, g);
  }
};

struct Engine {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  ~Engine() { free(g); }
};

// The pixels a component's runs cover (min..max of each run), as a set of (x, y).
std::vector<std::pair<int, int>> PixelsOf(const ENG20BlockIndex* b) {
  std::vector<std::pair<int, int>> p;
  for (int i = 0; i < b->runs->nSize; ++i) {
    const RL* r = (const RL*)b->runs->pData[i];
    for (int x = RunMin(r); x <= RunMax(r); ++x) p.push_back({x, r->row});
  }
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  return p;
}

std::tuple<int, int, int, int> BoxOf(const ENG20BlockIndex* b) {
  return std::make_tuple((int)b->box.left, (int)b->box.top, (int)b->box.right, (int)b->box.bottom);
}

TEST(Eng20Components, RunBufferAndRunLimits) {
  const struct {
    const char* what;
    int width, height;
    int capacity;
  } sizes[] = {{"height 400", 16, 400, 80000}, {"height 10", 16, 10, 2560}, {"height 312", 8, 312, 79872}};
  for (auto& s : sizes) {
    BitImage img(s.width, s.height);
    img.Fill(2, 2, 5, s.height - 3);
    CNC c;
    EXPECT_EQ(1, c.Label(img)) << s.what;
    EXPECT_EQ(s.capacity, c.rec.runCapacity) << s.what;
  }
  // A row of 256 separate runs fails; 255 do not.
  for (int runs : {255, 256}) {
    BitImage img(2 * runs, 3);
    for (int i = 0; i < runs; ++i) img.Set(2 * i, 1);
    CNC c;
    EXPECT_EQ(runs == 256 ? 0 : 1, c.Label(img)) << runs;
    CNC d;
    Engine e;
    if (runs == 256) EXPECT_EQ(0, GetBlocks(&d.rec, img.bits.data(), img.width, img.height, 2, e.g, 0));
  }
  // 501 components fail.
  BitImage many(1010, 4);
  for (int i = 0; i < 501; ++i) many.Fill(2 * i, 0, 2 * i, 3);
  CNC c;
  EXPECT_EQ(0, c.Label(many));
}

TEST(Eng20Components, EightConnectivity) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> ink;
    int components;
  } cases[] = {
      {"corner pixels", {{3, 3}, {4, 4}}, 1},
      {"other diagonal", {{4, 3}, {3, 4}}, 1},
      {"a column between", {{3, 3}, {5, 4}}, 2},
      {"U shape merges", {{1, 1}, {1, 2}, {5, 1}, {5, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, 1},
      {"two rows apart", {{3, 1}, {3, 3}}, 2},
  };
  for (auto& c : cases) {
    BitImage img(8, 6);
    for (auto& p : c.ink) img.Set(p.first, p.second);
    CNC cnc;
    ASSERT_EQ(1, cnc.Label(img)) << c.what;
    EXPECT_EQ(c.components, cnc.Count()) << c.what;
    int pixels = 0;
    for (int i = 0; i < cnc.Count(); ++i) pixels += cnc.At(i)->pixels;
    EXPECT_EQ((int)c.ink.size(), pixels) << c.what;
  }
}

TEST(Eng20Components, DotOfAnIGoesToMarks) {
  BitImage img(30, 20);
  img.Fill(5, 7, 7, 19);    // stem of an i
  img.Fill(5, 2, 7, 4);     // its dot
  img.Fill(12, 7, 20, 19);  // a neighbour letter
  CNC c;
  Engine e;
  ASSERT_EQ(1, GetBlocks(&c.rec, img.bits.data(), img.width, img.height, 2, e.g, 0));
  ASSERT_EQ(2, c.Count());
  ASSERT_EQ(1, c.rec.marks.nSize);
  EXPECT_EQ(std::make_tuple(5, 2, 7, 4), BoxOf(c.Mark(0)));
  EXPECT_EQ(nullptr, c.rec.image);  // released once labelling completed
}

TEST(Eng20Components, SpecksInPickLittle) {
  // A word 28 rows tall gives t = 8: a 1 x 3 speck is deleted, a 1 x 4 speck is kept.
  for (int h : {3, 4}) {
    BitImage img(60, 28);
    img.Fill(2, 0, 6, 27);
    img.Fill(40, 10, 40, 10 + h - 1);
    CNC c;
    Engine e;
    ASSERT_EQ(1, GetBlocks(&c.rec, img.bits.data(), img.width, img.height, 2, e.g, 0));
    EXPECT_EQ(h == 3 ? 1 : 2, c.Count()) << h;
    EXPECT_EQ(0, c.rec.marks.nSize);
  }
}

TEST(Eng20Components, NoiseOfAManyComponentWord) {
  // 70 specks in the first two rows, then one more at row 30 of a word 40 rows tall: noise removal
  // starts at 71 components and takes the specks that ended above the middle.
  BitImage img(200, 40);
  img.Fill(180, 0, 185, 39);
  for (int i = 0; i < 70; ++i) img.Fill(2 * i, 0, 2 * i, 1);
  img.Fill(150, 30, 150, 31);
  CNC c;
  Engine e;
  ASSERT_EQ(1, c.Label(img, e.g));
  EXPECT_EQ(70, e.g->noiseCount);
  EXPECT_EQ(2, c.Count());
  for (int i = 0; i < 70; ++i) EXPECT_FALSE(c.rec.image[0 * c.rec.bytesPerRow + (2 * i) / 8] & (0x80 >> ((2 * i) % 8)));
}

TEST(Eng20Components, PiecesOfOneCharacterJoined) {
  // wordInkBox height H' = 20: a part 12 rows tall over columns 0..30 and a piece 6 rows tall at 5..8
  // just below it are joined by a one-pixel link.
  BitImage img(40, 25);
  img.Fill(0, 0, 30, 11);
  img.Fill(5, 13, 8, 18);
  CNC c;
  Engine e;
  e.g->wordInkBox[0] = 0;
  e.g->wordInkBox[1] = 20;
  ASSERT_EQ(1, GetBlocks(&c.rec, img.bits.data(), img.width, img.height, 2, e.g, 0));
  ASSERT_EQ(1, c.Count());
  EXPECT_EQ(std::make_tuple(0, 0, 30, 18), BoxOf(c.At(0)));
  EXPECT_EQ(31 * 12 + 4 * 6, c.At(0)->pixels);
  // The link: runs of no component at column 5, rows 11 to 13.
  std::vector<std::tuple<int, int, int>> links;
  for (int i = 0; i < c.rec.runCount; ++i)
    if (!c.rec.runs[i].block) links.push_back({c.rec.runs[i].first, c.rec.runs[i].last, c.rec.runs[i].row});
  EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{5, 5, 11}, {5, 5, 12}, {5, 5, 13}}), links);
  EXPECT_EQ(std::make_pair(0, 0), std::make_pair((int)c.At(0)->leftTop.x, (int)c.At(0)->leftTop.y));
  EXPECT_EQ(std::make_pair(30, 11), std::make_pair((int)c.At(0)->rightBottom.x, (int)c.At(0)->rightBottom.y));

  // A flat bar under a letter, as wide as the ink height, is deleted instead.
  BitImage bar(40, 25);
  bar.Fill(0, 0, 20, 9);
  bar.Fill(3, 12, 12, 12);
  CNC d;
  e.g->wordInkBox[1] = 10;
  ASSERT_EQ(1, GetBlocks(&d.rec, bar.bits.data(), bar.width, bar.height, 2, e.g, 0));
  ASSERT_EQ(1, d.Count());
  EXPECT_EQ(std::make_tuple(0, 0, 20, 9), BoxOf(d.At(0)));

  // A word whose component box is 5 rows tall keeps its pieces apart (and its image copy).
  BitImage flat(40, 5);
  flat.Fill(0, 0, 20, 0);  // an inverted L over a piece inside its columns
  flat.Fill(0, 0, 1, 4);
  flat.Fill(10, 2, 12, 4);
  CNC f;
  e.g->wordInkBox[1] = 4;
  ASSERT_EQ(1, GetBlocks(&f.rec, flat.bits.data(), flat.width, flat.height, 1, e.g, 0));
  EXPECT_EQ(2, f.Count());
  EXPECT_NE(nullptr, f.rec.image);
  // One row more, and the same pieces are joined.
  BitImage six(40, 6);
  six.Fill(0, 0, 20, 0);
  six.Fill(0, 0, 1, 5);
  six.Fill(10, 2, 12, 5);
  CNC j;
  e.g->wordInkBox[1] = 5;
  ASSERT_EQ(1, GetBlocks(&j.rec, six.bits.data(), six.width, six.height, 1, e.g, 0));
  EXPECT_EQ(1, j.Count());
}

TEST(Eng20Components, MinDisCases) {
  struct Hand {
    std::vector<RL> runs;
    ENG20BlockIndex b;
    Hand(std::vector<RL> r) : runs(std::move(r)) {
      BlockIndexInit(&b);
      for (RL& x : runs) ArrayAdd(b.runs, &x);
    }
    ~Hand() { BlockIndexTerm(&b); }
  };
  auto R = [](int f, int l, int y) { return RL{(int16_t)f, (int16_t)l, (int16_t)y, nullptr}; };
  const struct {
    const char* what;
    std::vector<RL> a, b;
    int d, x1, y1, x2, y2;
  } cases[] = {
      {"one row, b right", {R(0, 3, 5)}, {R(7, 9, 5)}, 16, 3, 5, 7, 5},
      {"one row, b left", {R(6, 8, 5)}, {R(1, 2, 5)}, 16, 2, 5, 6, 5},
      {"overlapping columns", {R(0, 9, 2)}, {R(4, 6, 6)}, 16, 4, 2, 4, 6},
      {"b right and below", {R(0, 3, 0)}, {R(6, 7, 4)}, 9 + 16, 3, 0, 6, 4},
      {"b left and below", {R(6, 9, 0)}, {R(0, 2, 3)}, 16 + 9, 2, 3, 6, 0},
      {"leftward link runs read min..max", {R(9, 4, 1)}, {R(1, 2, 1)}, 4, 2, 1, 4, 1},
      {"nearest pair wins, first on ties", {R(0, 1, 0), R(0, 1, 3)}, {R(3, 3, 0), R(3, 3, 3)}, 4, 1, 0, 3, 0},
  };
  for (auto& c : cases) {
    Hand a(c.a), b(c.b);
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_EQ(c.d, MinDis(a.b, b.b, x1, y1, x2, y2)) << c.what;
    EXPECT_EQ(std::make_tuple(c.x1, c.y1, c.x2, c.y2), std::make_tuple(x1, y1, x2, y2)) << c.what;
  }
  Hand none(std::vector<RL>{}), one({R(0, 0, 0)});
  int x1 = -7, y1 = -7, x2 = -7, y2 = -7;
  EXPECT_EQ(134217727, MinDis(none.b, one.b, x1, y1, x2, y2));
  EXPECT_EQ(-7, x1);
  // Extreme points and erasure over a leftward run.
  Hand left({R(9, 4, 1), R(5, 6, 2)});
  SearchStartEndPoint(left.b);
  EXPECT_EQ(std::make_pair(4, 1), std::make_pair((int)left.b.leftTop.x, (int)left.b.leftTop.y));
  EXPECT_EQ(std::make_pair(9, 1), std::make_pair((int)left.b.rightBottom.x, (int)left.b.rightBottom.y));
}

TEST(Eng20Components, RemoveBlockErasesLeftwardRuns) {
  BitImage img(16, 3);
  img.Fill(0, 1, 15, 1);
  CNC c;
  ASSERT_TRUE(CopyImage(&c.rec, img.bits.data(), img.width, img.height));
  ENG20BlockIndex* b = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
  BlockIndexInit(b);
  RL run = {12, 3, 1, b};
  ArrayAdd(b->runs, &run);
  ArrayAdd(&c.rec.components, b);
  EXPECT_EQ(b, RemoveBlock(&c.rec, 0));
  EXPECT_EQ(0, c.Count());
  EXPECT_EQ(0xE0, c.rec.image[c.rec.bytesPerRow]);      // columns 0..2 stay
  EXPECT_EQ(0x07, c.rec.image[c.rec.bytesPerRow + 1]);  // columns 13..15 stay
  DeleteBlockIndex(b);
}

// Single-column stems (rows 2..17) standing on a one-row underline (row 18, columns 0..37), with a
// two-column letter (rows 4..15) that ends two rows above it.
TEST(Eng20Components, UnderlineCutBack) {
  BitImage img(40, 20);
  const int stems[] = {2, 8, 14, 20, 26, 32};
  for (int x : stems) img.Fill(x, 2, x, 17);
  img.Fill(0, 18, 37, 18);
  img.Fill(35, 4, 36, 15);
  CNC c;
  ASSERT_EQ(1, c.Label(img));
  std::vector<std::vector<std::pair<int, int>>> got;
  for (int i = 0; i < c.Count(); ++i) got.push_back(PixelsOf(c.At(i)));
  std::sort(got.begin(), got.end());
  std::vector<std::vector<std::pair<int, int>>> expected;
  for (int x : stems) {
    std::vector<std::pair<int, int>> p;
    for (int y = 2; y <= 18; ++y) p.push_back({x, y});
    expected.push_back(p);
  }
  std::vector<std::pair<int, int>> letter;
  for (int x = 35; x <= 36; ++x)
    for (int y = 4; y <= 15; ++y) letter.push_back({x, y});
  std::sort(letter.begin(), letter.end());
  expected.push_back(letter);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, got);
  for (int i = 0; i < c.Count(); ++i)
    if (c.At(i)->box.left < 35) EXPECT_EQ(std::make_tuple((int)c.At(i)->box.left, 2, (int)c.At(i)->box.left, 18), BoxOf(c.At(i)));
}

TEST(Eng20Components, DelBlocksThinsAList) {
  CNC c;
  struct {
    int l, t, r, b;
    bool stays;
  } blocks[] = {
      {0, 0, 1, 3, false},   // ends above row 10, touches the top edge
      {5, 2, 6, 6, true},    // small, below the top edge, ends at or below row / 2
      {8, 2, 9, 3, false},   // small but ends above row / 2
      {10, 12, 12, 14, true},  // ends at or below row 10
      {14, 1, 30, 8, false},   // large and ends above row 10
  };
  for (auto& x : blocks) {
    ENG20BlockIndex* b = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
    BlockIndexInit(b);
    CMyRectAssign(b->box, x.l, x.t, x.r, x.b);
    ArrayAdd(&c.rec.marks, b);
  }
  DelBlocks(nullptr, &c.rec.marks, 10, 6);
  std::vector<int> left;
  for (int i = 0; i < c.rec.marks.nSize; ++i) left.push_back(c.Mark(i)->box.left);
  EXPECT_EQ((std::vector<int>{5, 10}), left);
}

TEST(Eng20Components, TallestComponentForLineFinding) {
  BitImage img(60, 40);
  img.Fill(2, 10, 8, 20);
  img.Fill(20, 3, 24, 35);  // the tallest
  img.Fill(30, 5, 34, 37);  // as tall: the first found is kept
  img.Fill(45, 0, 46, 1);
  CNC c;
  _engrect box = {0, 0, 0, 0};
  ASSERT_EQ(1, GetBigChar(&c.rec, img.bits.data(), img.width, img.height, box));
  EXPECT_EQ(std::make_tuple(5, 37, 30, 34), std::make_tuple((int)box.top, (int)box.bottom, (int)box.left, (int)box.right));
  EXPECT_EQ(nullptr, c.rec.image);
  CNC empty;
  BitImage blank(16, 4);
  EXPECT_EQ(0, GetBigChar(&empty.rec, blank.bits.data(), blank.width, blank.height, box));
}

// Independent 8-connected flood fill: boxes and pixel counts of the components.
std::vector<std::tuple<int, int, int, int, int>> FloodFill(const BitImage& img) {
  std::vector<int> label((size_t)img.width * img.height, 0);
  std::vector<std::tuple<int, int, int, int, int>> out;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!img.Get(x, y) || label[(size_t)y * img.width + x]) continue;
      int l = x, t = y, r = x, b = y, n = 0;
      std::vector<std::pair<int, int>> stack = {{x, y}};
      label[(size_t)y * img.width + x] = 1;
      while (!stack.empty()) {
        auto p = stack.back();
        stack.pop_back();
        ++n;
        l = std::min(l, p.first);
        r = std::max(r, p.first);
        t = std::min(t, p.second);
        b = std::max(b, p.second);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int qx = p.first + dx, qy = p.second + dy;
            if (qx < 0 || qy < 0 || qx >= img.width || qy >= img.height) continue;
            if (!img.Get(qx, qy) || label[(size_t)qy * img.width + qx]) continue;
            label[(size_t)qy * img.width + qx] = 1;
            stack.push_back({qx, qy});
          }
      }
      out.push_back(std::make_tuple(l, t, r, b, n));
    }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Eng20Components, RenderedWordsMatchAFloodFill) {
  const char* fonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"};
  const char* words[] = {"minimum", "Typography", "jiggly", "Wexa@scan", "illicit;"};
  int checked = 0;
  for (const char* font : fonts)
    for (int points : {10, 12})
      for (const char* word : words) {
        SCOPED_TRACE(std::string(font) + " " + std::to_string(points) + " " + word);
        GreyPage page;
        ASSERT_TRUE(RenderLabel(word, font, points, 300, &page));
        BitImage img(page.width, page.height);
        img.bits = PackInk(page);
        CNC c;
        ASSERT_EQ(1, c.Label(img));
        std::vector<std::tuple<int, int, int, int, int>> ours;
        for (int i = 0; i < c.Count(); ++i) {
          const ENG20BlockIndex* b = c.At(i);
          ours.push_back(std::make_tuple(b->box.left, b->box.top, b->box.right, b->box.bottom, (int)b->pixels));
          EXPECT_EQ((size_t)b->pixels, PixelsOf(b).size());
        }
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(FloodFill(img), ours);
        ++checked;
      }
  EXPECT_EQ(20, checked);
}

}  // namespace
