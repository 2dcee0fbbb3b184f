// Candidate segments: ink rows, merging, marks attached by AddDot, packing, pixels from components and
// the moves of results between segments.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "eng20_fixtures.h"

namespace {

// A component made by hand from runs (first, last, row); the runs live in the holder.
struct HandComponent {
  std::vector<RL> runs;
  ENG20BlockIndex block;
  HandComponent(std::vector<RL> r) : runs(std::move(r)) {
    BlockIndexInit(&block);
    bool first = true;
    for (RL& run : runs) {
      run.block = &block;
      ArrayAdd(block.runs, &run);
      int lo = RunMin(&run), hi = RunMax(&run);
      if (first) CMyRectAssign(block.box, lo, run.row, hi, run.row);
      block.box.left = (int16_t)std::min<int>(block.box.left, lo);
      block.box.right = (int16_t)std::max<int>(block.box.right, hi);
      block.box.top = (int16_t)std::min<int>(block.box.top, run.row);
      block.box.bottom = (int16_t)std::max<int>(block.box.bottom, run.row);
      first = false;
    }
  }
  ~HandComponent() { BlockIndexTerm(&block); }
};

RL MakeRun(int first, int last, int row) { return RL{(int16_t)first, (int16_t)last, (int16_t)row, nullptr}; }

std::vector<RL> Box(int left, int top, int right, int bottom) {
  std::vector<RL> r;
  for (int y = top; y <= bottom; ++y) r.push_back(MakeRun(left, right, y));
  return r;
}

// An engine record holding a word image (one byte per pixel) and the word's marks.
struct Word {
  TGlobalData* g;
  std::vector<uint8_t> pixels;
  ENG20Array marks;
  std::vector<std::unique_ptr<HandComponent>> owned;
  Word(int w, int h) : pixels((size_t)w * h, 0) {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    g->wordPixels = pixels.data();
    g->wordPixelsWidth = w;
    g->wordPixelsHeight = h;
    ArrayInit(&marks, 50, 50);
    g->wordComponents = &marks;
  }
  ~Word() {
    ArrayTerm(&marks);
    free(g);
  }
  void Ink(const std::vector<RL>& runs) {
    for (const RL& r : runs)
      for (int x = RunMin(&r); x <= RunMax(&r); ++x) pixels[(size_t)r.row * g->wordPixelsWidth + x] = 255;
  }
  ENG20BlockIndex* AddMark(std::vector<RL> runs) {
    Ink(runs);
    owned.emplace_back(new HandComponent(std::move(runs)));
    ArrayAdd(&marks, &owned.back()->block);
    return &owned.back()->block;
  }
};

struct Seg {
  CSegData s;
  Seg() { CSegDataInit(&s); }
  ~Seg() { CSegDataTerm(&s); }
};

TEST(Eng20SegData, NewSegment) {
  Seg seg;
  EXPECT_EQ(0, seg.s.count);
  EXPECT_EQ(10000, seg.s.measure);
  EXPECT_EQ(-1, seg.s.inkTop);
  EXPECT_EQ(-1, seg.s.inkBottom);
  EXPECT_EQ(-1, seg.s.bodyTop);
  EXPECT_EQ(8, seg.s.depth);
  EXPECT_EQ(1, seg.s.ownsPixels);
  EXPECT_EQ(nullptr, seg.s.markList);
  CSegData* heap = (CSegData*)malloc(sizeof(CSegData));
  CSegDataInit(heap);
  CMyRectAssign(heap->box, 0, 0, 3, 3);
  ASSERT_EQ(1, InitMem(heap, nullptr));
  heap->markList = (uint16_t*)malloc(4);
  // Everything the segment owns goes with it (LeakSanitizer watches).
  CContourPointArray** contours[] = {&heap->upperContour, &heap->lowerContour, &heap->upperInner, &heap->lowerInner};
  for (CContourPointArray** c : contours) {
    *c = (CContourPointArray*)malloc(sizeof(CContourPointArray));
    ASSERT_EQ(1, ContourPointArrayInit(*c, 16));
  }
  heap->splitLines = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(heap->splitLines, 50, 50);
  for (int i = 0; i < 3; ++i) {
    CSplitLine* line = (CSplitLine*)malloc(sizeof(CSplitLine));
    ASSERT_EQ(1, CSplitLineInit(line, 4));
    ArrayAdd(heap->splitLines, line);
  }
  heap->leftProfile = (uint16_t*)malloc(8);
  heap->rightProfile = (int16_t*)malloc(8);
  DeleteCSegData(heap);
  DeleteCSegData(nullptr);
}

TEST(Eng20SegData, RealHeight) {
  Seg seg;
  CMyRectAssign(seg.s.box, 2, 10, 4, 14);  // 3 wide, 5 tall, no ink
  ASSERT_EQ(1, InitMem(&seg.s, nullptr));
  EXPECT_EQ(5, GetRealHeight(&seg.s));
  EXPECT_EQ(0, seg.s.inkTop);
  EXPECT_EQ(4, seg.s.inkBottom);
  EXPECT_EQ(0, seg.s.bodyTop);
  seg.s.pixels[1 * 3 + 2] = 255;
  seg.s.pixels[3 * 3 + 0] = 255;
  seg.s.bodyTop = -1;
  EXPECT_EQ(3, GetRealHeight(&seg.s));
  EXPECT_EQ(1, seg.s.inkTop);
  EXPECT_EQ(3, seg.s.inkBottom);
  EXPECT_EQ(1, seg.s.bodyTop);
  EXPECT_EQ(3, RealHeight(&seg.s));
}

TEST(Eng20SegData, MergeAnother) {
  Word word(20, 20);
  HandComponent a(Box(2, 2, 3, 9)), b(Box(6, 0, 7, 1));
  word.Ink(a.runs);
  word.Ink(b.runs);
  Seg sa, sb;
  ASSERT_EQ(1, GetData(&sa.s, a.block, word.g, nullptr));
  ASSERT_EQ(1, GetData(&sb.s, b.block, word.g, nullptr));
  a.block.leftTop = tagENG20POINT{2, 2};
  b.block.leftTop = tagENG20POINT{6, 0};
  GetCharacteristics(&sa.s, &a.block);
  GetCharacteristics(&sb.s, &b.block);
  // Two point sets together: refused, nothing changes.
  uint8_t* before = sa.s.pixels;
  EXPECT_EQ(0, MergeAnother(&sa.s, sb.s));
  EXPECT_EQ(before, sa.s.pixels);
  EXPECT_EQ(2, sa.s.box.left);
  EXPECT_EQ(1, sa.s.charSetCount);
  // One point set: the union holds both images, b's set is appended and moved with the origin.
  sb.s.charSetCount = 0;
  sa.s.count = 3;
  ASSERT_EQ(1, MergeAnother(&sa.s, sb.s));
  EXPECT_EQ(0, sa.s.count);
  EXPECT_EQ(6, sa.s.width);
  tagENG20RECT expected = {2, 0, 7, 9};
  EXPECT_EQ(0, memcmp(&expected, &sa.s.box, sizeof(expected)));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 6; ++x) {
      bool ink = (x <= 1 && y >= 2) || (x >= 4 && y <= 1);
      EXPECT_EQ(ink ? 255 : 0, sa.s.pixels[y * 6 + x]) << x << "," << y;
    }
  EXPECT_EQ(0, sa.s.charPoint[0].x);  // leftTop of set 0, moved down by the new top
  EXPECT_EQ(2, sa.s.charPoint[0].y);
  // Segments of another depth are refused.
  sb.s.depth = 1;
  EXPECT_EQ(0, MergeAnother(&sa.s, sb.s));
}

TEST(Eng20SegData, DotOfAnIMergedOverItsStem) {
  Word word(10, 20);
  HandComponent stem(Box(4, 6, 5, 17));
  word.Ink(stem.runs);
  word.AddMark(Box(4, 2, 5, 3));    // the dot, sharing the stem's columns
  word.AddMark(Box(8, 18, 9, 19));  // a mark beside, sharing no column
  Seg seg;
  ASSERT_EQ(1, GetData(&seg.s, stem.block, word.g, nullptr));
  EXPECT_EQ(0, HasDotInTop(&seg.s, word.g) == 0);
  EXPECT_EQ(1, AddDot(&seg.s, word.g, 0));
  EXPECT_EQ(2, seg.s.box.top);
  EXPECT_EQ(17, seg.s.box.bottom);
  EXPECT_EQ(0, seg.s.inkTop);      // the dot's top
  EXPECT_EQ(15, seg.s.inkBottom);
  EXPECT_EQ(4, seg.s.bodyTop);     // still the stem's first row
  ASSERT_NE(nullptr, seg.s.markList);
  EXPECT_EQ(0, seg.s.markList[0]);
  EXPECT_EQ(0xFFFF, seg.s.markList[1]);
  // The marks named in the list become used once; a segment without a list has nothing to mark.
  EXPECT_EQ(1, DelDot(&seg.s, word.g));
  EXPECT_EQ(-1, DelDot(&seg.s, word.g));
  EXPECT_EQ(-1, AddDot(&seg.s, word.g, 1));  // the used dot is passed over
  Seg bare;
  EXPECT_EQ(0, DelDot(&bare.s, word.g));
}

TEST(Eng20SegData, FarReachingMarkTakesTheSecondPass) {
  Word word(20, 30);
  HandComponent stem(Box(5, 5, 6, 24));  // 2 wide, 20 tall
  word.Ink(stem.runs);
  word.AddMark(Box(3, 1, 7, 2));  // 5 wide, overlapping the stem's columns
  Seg seg;
  ASSERT_EQ(1, GetData(&seg.s, stem.block, word.g, nullptr));
  EXPECT_EQ(1, AddDot(&seg.s, word.g, 0));
  EXPECT_EQ(3, seg.s.box.left);
  EXPECT_EQ(1, seg.s.box.top);
  // With an ordinary mark beside it that merges in the first pass, the far one stays out.
  Word word2(20, 30);
  word2.Ink(stem.runs);
  word2.AddMark(Box(3, 1, 7, 2));
  word2.AddMark(Box(5, 26, 6, 27));
  Seg seg2;
  ASSERT_EQ(1, GetData(&seg2.s, stem.block, word2.g, nullptr));
  EXPECT_EQ(1, AddDot(&seg2.s, word2.g, 0));
  EXPECT_EQ(5, seg2.s.box.left);
  EXPECT_EQ(27, seg2.s.box.bottom);
  EXPECT_EQ(1, seg2.s.markList[0]);
  // No marks at all.
  Word empty(5, 5);
  Seg seg3;
  CMyRectAssign(seg3.s.box, 0, 0, 1, 1);
  InitMem(&seg3.s, nullptr);
  EXPECT_EQ(-1, AddDot(&seg3.s, empty.g, 0));
}

TEST(Eng20SegData, ConvertPacksAndUnpacks) {
  uint8_t row[9];
  memset(row, 255, sizeof(row));
  int ink = -1;
  uint8_t* packed = Convert(row, 9, 1, 8, &ink, nullptr);
  ASSERT_NE(nullptr, packed);
  EXPECT_EQ(0xFF, packed[0]);
  EXPECT_EQ(0x80, packed[1]);
  EXPECT_EQ(9, ink);
  uint8_t* back = Convert(packed, 9, 1, 1, &ink, nullptr);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(0, memcmp(row, back, 9));
  EXPECT_EQ(9, ink);
  // Into a caller's buffer, cleared first; another depth leaves it and counts nothing.
  uint8_t two[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  uint8_t pixels[2 * 3] = {0, 255, 0, 255, 0, 0};
  EXPECT_EQ(two, Convert(pixels, 3, 2, 8, &ink, two));
  EXPECT_EQ(0x40, two[0]);
  EXPECT_EQ(0x80, two[1]);
  EXPECT_EQ(2, ink);
  EXPECT_EQ(two, Convert(pixels, 3, 2, 4, &ink, two));
  EXPECT_EQ(0, ink);
  free(packed);
  free(back);
  // Any non-zero byte is ink, at every width (whole bytes of a row go eight pixels at a time).
  const uint8_t values[] = {0, 0, 0, 1, 127, 128, 200, 255};
  unsigned seed = 3;
  for (int width = 1; width <= 40; ++width) {
    std::vector<uint8_t> grey((size_t)width * 3);
    int want = 0;
    for (uint8_t& v : grey) {
      seed = seed * 1103515245u + 12345u;
      v = values[(seed >> 16) % 8];
      want += v != 0;
    }
    uint8_t* bits = Convert(grey.data(), width, 3, 8, &ink, nullptr);
    ASSERT_NE(nullptr, bits);
    EXPECT_EQ(want, ink) << width;
    const int rowBytes = (width + 7) / 8;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < rowBytes * 8; ++x) {
        const bool set = (bits[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
        EXPECT_EQ(x < width && grey[(size_t)y * width + x] != 0, set) << width << ": " << x << ", " << y;
      }
    free(bits);
  }
}

TEST(Eng20SegData, PixelsFromComponents) {
  Word word(12, 4);
  // A leftward link run (first > last) is read min..max.
  HandComponent piece({MakeRun(6, 3, 1), MakeRun(3, 4, 2)});
  word.Ink(piece.runs);
  word.Ink({MakeRun(2, 2, 1), MakeRun(7, 7, 1)});  // ink touching the piece left and right
  Seg seg;
  uint8_t shared[64];
  ASSERT_EQ(1, GetData(&seg.s, piece.block, word.g, shared));
  EXPECT_EQ(0, seg.s.ownsPixels);
  EXPECT_EQ(shared, seg.s.pixels);
  EXPECT_EQ(4, seg.s.width);
  const uint8_t expect[] = {255, 255, 255, 255, 255, 255, 0, 0};
  EXPECT_EQ(0, memcmp(expect, seg.s.pixels, 8));
  Seg dot;
  ASSERT_EQ(1, GetData_Dot(&dot.s, piece.block, nullptr));
  EXPECT_EQ(0, memcmp(expect, dot.s.pixels, 8));
  seg.s.attr[0] = ENG20_ATTR_TOUCH_RIGHT;
  memset(seg.s.pixels, 0, 8);
  ASSERT_EQ(1, GetPartData(&seg.s, piece.block, word.g, 0));
  EXPECT_EQ(0, memcmp(expect, seg.s.pixels, 8));
  EXPECT_EQ(ENG20_ATTR_TOUCH_LEFT | ENG20_ATTR_TOUCH_RIGHT, seg.s.attr[0]);
  ASSERT_EQ(1, GetPartData(&seg.s, piece.block, word.g, 1));
  EXPECT_EQ(ENG20_ATTR_TOUCH_LEFT | ENG20_ATTR_TOUCH_RIGHT, seg.s.attr[0]);  // 0x10 is not cleared
  seg.s.attr[0] = 0;
  ASSERT_EQ(1, GetPartData(&seg.s, piece.block, word.g, -1));
  EXPECT_EQ(0, seg.s.attr[0]);
  // Without a buffer of any size there is nothing to fill.
  Seg none;
  HandComponent empty(std::vector<RL>{});
  CMyRectAssign(empty.block.box, 3, 3, 2, 3);
  EXPECT_EQ(0, GetData(&none.s, empty.block, word.g, nullptr));
}

TEST(Eng20SegData, ResultsMoveAndCopy) {
  Word word(4, 4);
  word.AddMark(Box(0, 0, 0, 0));
  word.AddMark(Box(2, 0, 2, 0));
  Seg seg;
  CMyRectAssign(seg.s.box, 1, 1, 3, 2);
  seg.s.count = 2;
  seg.s.code[0] = 'a';
  seg.s.code[1] = 'o';
  seg.s.dist[0] = 10;
  seg.s.measure = 7;
  seg.s.markList = (uint16_t*)malloc(2 * sizeof(uint16_t));
  seg.s.markList[0] = 1;
  seg.s.markList[1] = 0xFFFF;
  Seg copy;
  Copy_SegData(&copy.s, seg.s, word.g);
  ASSERT_NE(nullptr, copy.s.markList);
  EXPECT_NE(seg.s.markList, copy.s.markList);
  EXPECT_EQ(1, copy.s.markList[0]);
  EXPECT_EQ('o', copy.s.code[1]);
  OUT_PUT out;
  OUT_PUTInit(&out);
  uint16_t* list = seg.s.markList;
  OUT_PUTAssign(&out, seg.s);
  EXPECT_EQ(list, out.markList);
  EXPECT_EQ(nullptr, seg.s.markList);
  EXPECT_EQ(7, out.measure);
  Seg back;
  CSegDataAssign(&back.s, out);
  EXPECT_EQ(list, back.s.markList);
  EXPECT_EQ(nullptr, out.markList);
  EXPECT_EQ(3, back.s.width);
  EXPECT_EQ(2, back.s.count);
  EXPECT_EQ(10, back.s.dist[0]);
  // A result without candidates hands over first code 0.
  seg.s.count = 0;
  OUT_PUTAssign(&out, seg.s);
  EXPECT_EQ(0, out.code[0]);
}

}  // namespace
