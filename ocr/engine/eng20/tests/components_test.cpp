// Connected components of word images: the labelling's limits, 8-connectivity, marks and specks,
// joining of pieces, the underline cut-back, and raw labelling against an independent flood fill on
// words rendered from DejaVu fonts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "components.h"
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

typedef std::tuple<int, int, int, int> Box4;

// The labelling's edge cases. "raw" labels only; otherwise GetBlocks cleans and joins with the word's
// ink height H' from wordInkBox.
struct EdgeCase {
  const char* what;
  int width, height;
  void (*draw)(BitImage&);
  bool raw;
  int minSize, inkHeight;
  int result;
  int markLimit;
  int capacity;  // run buffer entries; 0 = not checked
  std::vector<Box4> components, marks;  // sorted boxes (left, top, right, bottom)
};

TEST(Eng20Components, EdgeCases) {
  const std::vector<EdgeCase> cases = {
      {"a word of height 400", 16, 400, [](BitImage& i) { i.Fill(2, 2, 5, 397); }, true, 2, 0, 1, 0, 80000,
       {Box4(2, 2, 5, 397)}, {}},
      {"a word of height 10", 16, 10, [](BitImage& i) { i.Fill(2, 2, 5, 7); }, true, 2, 0, 1, 0, 2560,
       {Box4(2, 2, 5, 7)}, {}},
      {"a row of 256 runs fails", 512, 3,
       [](BitImage& i) {
         for (int k = 0; k < 256; ++k) i.Set(2 * k, 1);
       },
       false, 2, 0, 0, 0, 0, {}, {}},
      {"a row of 255 runs does not", 510, 3,
       [](BitImage& i) {
         for (int k = 0; k < 255; ++k) i.Set(2 * k, 1);
       },
       true, 2, 0, 1, 0, 0, {}, {}},
      {"501 components fail", 1010, 4,
       [](BitImage& i) {
         for (int k = 0; k < 501; ++k) i.Fill(2 * k, 0, 2 * k, 3);
       },
       true, 2, 0, 0, 0, 0, {}, {}},
      {"corner pixels join", 8, 6, [](BitImage& i) { i.Set(3, 3); i.Set(4, 4); }, true, 2, 0, 1, 0, 0,
       {Box4(3, 3, 4, 4)}, {}},
      {"the dot of an i goes to the marks", 30, 20,
       [](BitImage& i) {
         i.Fill(5, 7, 7, 19);
         i.Fill(5, 2, 7, 4);
         i.Fill(12, 7, 20, 19);
       },
       false, 2, 17, 1, 0, 0, {Box4(5, 7, 7, 19), Box4(12, 7, 20, 19)}, {Box4(5, 2, 7, 4)}},
      {"t = 8: a 1 x 3 speck is deleted", 60, 28,
       [](BitImage& i) {
         i.Fill(2, 0, 6, 27);
         i.Fill(40, 10, 40, 12);
       },
       false, 2, 27, 1, 0, 0, {Box4(2, 0, 6, 27)}, {}},
      {"t = 8: a 1 x 4 speck is kept", 60, 28,
       [](BitImage& i) {
         i.Fill(2, 0, 6, 27);
         i.Fill(40, 10, 40, 13);
       },
       false, 2, 27, 1, 0, 0, {Box4(2, 0, 6, 27), Box4(40, 10, 40, 13)}, {}},
      {"H' = 20: a piece just below a wide part is joined", 40, 25,
       [](BitImage& i) {
         i.Fill(0, 0, 30, 11);
         i.Fill(5, 13, 8, 18);
       },
       false, 2, 20, 1, 0, 0, {Box4(0, 0, 30, 18)}, {}},
      // The bar is flat for H' = 80 (16 rows), yet taller than t = 15, so it reaches the joining pass.
      {"a flat bar as wide as H' under a letter is deleted", 100, 59,
       [](BitImage& i) {
         i.Fill(0, 0, 90, 41);
         i.Fill(5, 43, 84, 58);
       },
       false, 2, 80, 1, 0, 0, {Box4(0, 0, 90, 41)}, {}},
      {"a component box 5 rows tall keeps its pieces apart", 40, 5,
       [](BitImage& i) {
         i.Fill(0, 0, 20, 0);
         i.Fill(0, 0, 1, 4);
         i.Fill(10, 2, 12, 4);
       },
       false, 1, 4, 1, 0, 0, {Box4(0, 0, 20, 4), Box4(10, 2, 12, 4)}, {}},
      {"one row more and the same pieces are joined", 40, 6,
       [](BitImage& i) {
         i.Fill(0, 0, 20, 0);
         i.Fill(0, 0, 1, 5);
         i.Fill(10, 2, 12, 5);
       },
       false, 1, 5, 1, 0, 0, {Box4(0, 0, 20, 5)}, {}},
      {"a piece ending above the mark limit goes to the marks", 30, 20,
       [](BitImage& i) {
         i.Fill(0, 0, 5, 19);
         i.Fill(10, 0, 13, 3);
       },
       false, 2, 19, 1, 5, 0, {Box4(0, 0, 5, 19)}, {Box4(10, 0, 13, 3)}},
      {"a tall piece inside the columns of a wider part is joined", 50, 20,
       [](BitImage& i) {
         i.Fill(0, 0, 40, 7);
         i.Fill(5, 9, 6, 19);
       },
       false, 2, 20, 1, 0, 0, {Box4(0, 0, 40, 19)}, {}},
      {"neighbouring letters stay apart", 20, 20,
       [](BitImage& i) {
         i.Fill(0, 0, 5, 19);
         i.Fill(8, 0, 13, 19);
       },
       false, 2, 20, 1, 0, 0, {Box4(0, 0, 5, 19), Box4(8, 0, 13, 19)}, {}},
      // Single-column stems (rows 2..17) on a one-row underline (row 18, columns 0..37) and a two-column
      // letter (rows 4..15) ending two rows above it: the labelling cuts back to row 15 and labels
      // again; each stem keeps the pixel of the underline under it, the rest of the underline goes.
      {"the underline cut-back", 40, 20,
       [](BitImage& i) {
         for (int x : {2, 8, 14, 20, 26, 32}) i.Fill(x, 2, x, 17);
         i.Fill(0, 18, 37, 18);
         i.Fill(35, 4, 36, 15);
       },
       true, 2, 0, 1, 0, 0,
       {Box4(2, 2, 2, 18), Box4(8, 2, 8, 18), Box4(14, 2, 14, 18), Box4(20, 2, 20, 18), Box4(26, 2, 26, 18),
        Box4(32, 2, 32, 18), Box4(35, 4, 36, 15)},
       {}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    BitImage img(c.width, c.height);
    c.draw(img);
    CNC cnc;
    Engine e;
    e.g->wordInkBox[0] = 0;
    e.g->wordInkBox[1] = (int16_t)c.inkHeight;
    int result = c.raw ? cnc.Label(img, e.g)
                       : GetBlocks(&cnc.rec, img.bits.data(), img.width, img.height, c.minSize, e.g, c.markLimit);
    EXPECT_EQ(c.result, result);
    if (c.capacity) {
      EXPECT_EQ(c.capacity, cnc.rec.runCapacity);
    }
    if (result == 0 || (c.components.empty() && c.raw)) continue;
    std::vector<Box4> components, marks;
    for (int i = 0; i < cnc.Count(); ++i) {
      components.push_back(BoxOf(cnc.At(i)));
      // Every run of a component lies in its box and covers no pixel twice.
      std::vector<std::pair<int, int>> pixels = PixelsOf(cnc.At(i));
      for (auto& p : pixels) {
        EXPECT_GE(p.first, cnc.At(i)->box.left);
        EXPECT_LE(p.first, cnc.At(i)->box.right);
      }
    }
    for (int i = 0; i < cnc.rec.marks.nSize; ++i) marks.push_back(BoxOf(cnc.Mark(i)));
    std::sort(components.begin(), components.end());
    EXPECT_EQ(c.components, components);
    EXPECT_EQ(c.marks, marks);
    if (!c.raw) {
      // Components come sorted by their left edge.
      for (int i = 1; i < cnc.Count(); ++i) EXPECT_LE(cnc.At(i - 1)->box.left, cnc.At(i)->box.left);
    }
  }
}

TEST(Eng20Components, EightConnectivity) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> ink;
    int components;
  } cases[] = {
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

// A word-sized blob of speckle breaks into overlapping pieces that the joining takes for one broken
// character: no joined component may grow past what a character holds, or every join costs the whole
// blob. Pieces of a broken glyph are still joined into one.
TEST(Eng20Components, JoiningStopsAtWhatOneCharacterHolds) {
  const int width = 300, height = 40;
  BitImage speckle(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x * 7 + y * 13) % 11 < 5) speckle.Set(x, y);
  CNC c;
  Engine e;
  e.g->wordInkBox[0] = 0;
  e.g->wordInkBox[1] = height - 1;
  ASSERT_EQ(1, GetBlocks(&c.rec, speckle.bits.data(), width, height, 2, e.g, 0));
  ASSERT_GT(c.Count(), 0);
  for (int i = 0; i < c.Count(); ++i) EXPECT_LE(c.At(i)->runs->nSize, 16 * height) << "component " << i;

  // A stroke broken in two stacked pieces stays one character.
  BitImage broken(20, height);
  broken.Fill(6, 2, 13, 18);
  broken.Fill(6, 21, 13, 37);
  CNC l;
  ASSERT_EQ(1, GetBlocks(&l.rec, broken.bits.data(), 20, height, 2, e.g, 0));
  ASSERT_EQ(1, l.Count());
  EXPECT_EQ(Box4(6, 2, 13, 37), BoxOf(l.At(0)));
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

TEST(Eng20Components, NextPixelMatchesAPixelByPixelScan) {
  // Random rows (padding bits set too) of every width up to 70, from every column, for ink and for
  // background.
  unsigned seed = 5;
  for (int width = 1; width <= 70; ++width)
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<uint8_t> row((size_t)(width + 7) / 8);
      for (uint8_t& b : row) {
        seed = seed * 1103515245u + 12345u;
        const unsigned kind = (seed >> 16) % 4;
        b = kind == 0 ? 0 : kind == 1 ? 0xFF : (uint8_t)(seed >> 8);
      }
      for (int x = 0; x <= width; ++x)
        for (bool ink : {true, false}) {
          int want = x;
          while (want < width && ((row[want >> 3] & (0x80 >> (want & 7))) != 0) != ink) ++want;
          EXPECT_EQ(want, NextPixel(row.data(), width, x, ink)) << width << ", " << x << ", " << ink;
        }
    }
}

// The row search finds the pair the walk over all pairs finds, ties and all, on random run sets of
// every size around the point where it takes over.
TEST(Eng20Components, MinDisRowSearchAgreesWithTheWalkOverAllPairs) {
  std::mt19937 random(20261218);
  for (int trial = 0; trial < 400; ++trial) {
    const int na = 1 + (int)(random() % 120), nb = 1 + (int)(random() % 120);
    const int spread = 2 + (int)(random() % 60);
    // a's rows may lie inside b's, or far above or below them.
    const int offset = (int)(random() % 3) == 0 ? (int)(random() % 400) - 200 : 0;
    std::vector<RL> ra, rb;
    for (std::vector<RL>* runs : {&ra, &rb}) {
      const int n = runs == &ra ? na : nb;
      for (int i = 0; i < n; ++i) {
        const int first = (int)(random() % 300), length = (int)(random() % 12);
        // Link runs may be drawn leftwards.
        const bool leftward = random() % 5 == 0;
        runs->push_back(RL{(int16_t)(leftward ? first + length : first), (int16_t)(leftward ? first : first + length),
                           (int16_t)((runs == &ra ? offset : 0) + (int)(random() % spread)), nullptr});
      }
    }
    ENG20BlockIndex a, b;
    BlockIndexInit(&a);
    BlockIndexInit(&b);
    for (RL& x : ra) ArrayAdd(a.runs, &x);
    for (RL& x : rb) ArrayAdd(b.runs, &x);
    int p[4] = {-1, -1, -1, -1}, q[4] = {-2, -2, -2, -2};
    const int fast = MinDis(a, b, p[0], p[1], p[2], p[3]);
    const int all = MinDisExhaustive(a, b, q[0], q[1], q[2], q[3]);
    EXPECT_EQ(all, fast) << "trial " << trial;
    EXPECT_EQ(std::vector<int>(q, q + 4), std::vector<int>(p, p + 4)) << "trial " << trial;
    BlockIndexTerm(&a);
    BlockIndexTerm(&b);
  }
}
