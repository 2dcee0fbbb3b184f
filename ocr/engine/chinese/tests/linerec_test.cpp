// The line recogniser's own rules as tables: candidate clean-up, the bad-line test, the typical box
// size, argument checks, the box clamp and the storing of candidates.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "cnrecog_linerec.h"
#include "rendered_lines.h"

namespace {

tagINDEX Box(int left, int top, int w, int h, int lineHeight = 60) {
  tagINDEX r;
  memset(&r, 0, sizeof r);
  r.wLeft = (uint16_t)left;
  r.wTop = (uint16_t)top;
  r.sWidth = (int16_t)w;
  r.sHeight = (int16_t)h;
  r.wLineHeight = (uint16_t)lineHeight;
  r.code[0] = CN_CODE_END;
  r.nSpaceMark = -1;
  return r;
}

void Candidates(tagINDEX* r, std::vector<uint16_t> codes, std::vector<uint16_t> dists) {
  for (int k = 0; k < CN_CANDIDATES; ++k) {
    r->code[k] = k < (int)codes.size() ? codes[k] : (uint16_t)CN_CODE_END;
    r->dist[k] = k < (int)dists.size() ? dists[k] : 0;
  }
}

// A line image with a filled rectangle per box.
std::vector<uint8_t> Image(int stride, int height, const std::vector<tagINDEX>& boxes) {
  std::vector<uint8_t> img((size_t)stride * height, 0);
  for (const tagINDEX& b : boxes)
    for (int y = b.wTop; y < b.wTop + b.sHeight; ++y)
      for (int x = b.wLeft; x < b.wLeft + b.sWidth; ++x)
        if ((x + y) % 3 != 0) img[(size_t)y * stride + x] = 1;
  return img;
}

struct Engine {
  tagocrhandle* e = ChineseEngine();
  ~Engine() { free(e); }
};

}  // namespace

TEST(CandiDelSame, DropsRepeatedClassesWithinTheWindow) {
  struct Case {
    std::vector<uint16_t> codes;
    int count, remaining;
    std::vector<uint16_t> expected;  // leading codes after the call
    int left;
  } cases[] = {
      {{5, 5, 6, 7}, 4, 4, {5, 6, 7, CN_CODE_END}, 3},
      {{5, 6, 5, 6, 8, 9, 10, 11, 12, 13}, 10, 10, {5, 6, 8, 9, 10, 11, 12, 13, CN_CODE_END}, 8},
      {{5, 6, 7, 8, 5, 9, 10, 11, 12, 13}, 4, 10, {5, 6, 7, 8, 5, 9}, 10},  // a repeat past the window stays
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
  };
  for (const Case& c : cases) {
    uint16_t list[20] = {0};
    for (size_t k = 0; k < 10; ++k) list[k] = k < c.codes.size() ? c.codes[k] : (uint16_t)CN_CODE_END;
    for (int k = 0; k < 10; ++k) list[10 + k] = (uint16_t)(100 + k);
    int remaining = c.remaining;
    EXPECT_EQ(CandiDelSame(list, c.count, &remaining), c.left);
    EXPECT_EQ(remaining, c.left);
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(list[k], c.expected[k]) << k;
  }
  int remaining = 3;
  EXPECT_EQ(CandiDelSame(nullptr, 3, &remaining), -1);
  // Distances move with their classes.
  uint16_t list[20] = {5, 5, 6, CN_CODE_END, 0, 0, 0, 0, 0, 0, 10, 11, 12};
  remaining = 3;
  CandiDelSame(list, 3, &remaining);
  EXPECT_EQ(list[1], 6);
  EXPECT_EQ(list[11], 12);
}

TEST(IsBadImage, ChecksOnlyAtTheFifthAndTenthBox) {
  struct Case {
    int count, i, limit;
    uint16_t cls, dist;
    uint16_t firstCode;  // code of record 0
    int expected;
  } cases[] = {
      {5, 4, 4, 100, 80, 100, 1},    // five poor boxes, limit at most 4
      {5, 4, 5, 100, 80, 100, 0},    // k = 4 < limit
      {5, 4, 4, 100, 74, 100, 0},    // not poor below 75
      {5, 4, 4, 4000, 55, 4000, 1},  // the second level needs only 55
      {5, 4, 4, 100, 80, 9595, 0},   // a digit saves the line
      {4, 4, 4, 100, 80, 100, 0},    // fewer than five boxes
      {5, 3, 4, 100, 80, 100, 0},    // any other i
      {10, 9, 2, 100, 80, 100, 1},   // at i = 9 the limit must reach count / 5
      {10, 9, 1, 100, 80, 100, 0},
      {100, 9, 15, 100, 80, 100, 1},
      {100, 9, 14, 100, 80, 100, 0},
  };
  for (const Case& c : cases) {
    std::vector<tagINDEX> r(c.count > 10 ? c.count : 10, Box(0, 0, 10, 10));
    for (tagINDEX& x : r) Candidates(&x, {c.cls}, {c.dist});
    r[0].code[0] = c.firstCode;
    EXPECT_EQ(IsBadImage(c.count, c.i, r.data(), 0, c.limit), c.expected) << c.count << " " << c.i << " " << c.limit;
  }
}

TEST(WidthHeightGetIdx, TypicalSizeOfTheLine) {
  // Six square boxes of 40 and a wide rule: the rule is higher than a third of the line but does
  // not set the width estimate, being much wider than high.
  std::vector<tagINDEX> r;
  for (int i = 0; i < 6; ++i) r.push_back(Box(i * 45, 0, 40, 40, 44));
  int W, H;
  WidthHeightGetIdx(r.data(), (int)r.size(), &W, &H);
  EXPECT_EQ(W, (6 * 40 - 40 + 40) / 5);  // the estimate's own sum: (sum - Wmax + avgW) / (n - 1)
  EXPECT_EQ(H, 11 * 40 / 12);
  r.push_back(Box(300, 0, 150, 20, 44));
  WidthHeightGetIdx(r.data(), (int)r.size(), &W, &H);
  // avgW = 56; Wmax stays 40 (if the rule raised it to 150, W would fall to 29).
  EXPECT_EQ(W, (6 * 40 - 40 + 56) / 5);
  WidthHeightGetIdx(r.data(), 0, &W, &H);
  EXPECT_EQ(W, 0);
  EXPECT_EQ(H, 0);
  // Fewer than five square boxes: the widest box not much wider than high.
  std::vector<tagINDEX> few = {Box(0, 0, 30, 40, 44), Box(40, 0, 36, 40, 44)};
  WidthHeightGetIdx(few.data(), 2, &W, &H);
  EXPECT_EQ(W, 36);
}

TEST(LineBoxSymbolLike, SizeRulesOfBothDirections) {
  struct Case {
    int mode, w, h, halfW, halfH;
    bool expected;
  } cases[] = {
      {0, 15, 40, 20, 20, true},   // h >= 2.5 w and w <= 20
      {0, 21, 60, 20, 20, false},  // only test T could make it one
      {0, 21, 13, 20, 20, true},   // test T: h < 14 and 1.15 h < H / 2 + 2
      {0, 7, 7, 20, 20, true},
      {0, 30, 30, 20, 20, false},
      {0, 10, 20, 20, 20, true},   // w <= 20 and w < W / 2
      {1, 15, 40, 20, 20, true},
      {1, 21, 13, 20, 10, false},  // vertical test T uses H / 2 + 1
      {1, 30, 30, 20, 20, false},
      // Under half the typical width and height at any resolution: the comma of a 400 dpi line.
      {0, 13, 23, 32, 27, true},
      {0, 15, 26, 37, 31, true},
      {1, 13, 23, 32, 27, true},
      {0, 33, 23, 32, 27, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineBoxSymbolLike(c.mode, c.w, c.h, c.halfW, c.halfH), c.expected) << c.mode << " " << c.w << "x" << c.h;
}

TEST(LineRecogniser, RefusesBadArgumentsAndBoxes) {
  Engine engine;
  ASSERT_NE(engine.e, nullptr);
  std::vector<tagINDEX> r = {Box(2, 2, 30, 30)};
  std::vector<uint8_t> img = Image(64, 40, r);
  int bad = 7;
  struct Case {
    const char* name;
    tagINDEX box;
    int count, mode;
  } cases[] = {
      {"no boxes", Box(2, 2, 30, 30), 0, 0},
      {"mode 2", Box(2, 2, 30, 30), 1, 2},
      {"outside to the right", Box(40, 2, 30, 30), 1, 0},
      {"outside below", Box(2, 20, 30, 30), 1, 0},
      {"no width", Box(2, 2, 0, 30), 1, 0},
      {"negative height", Box(2, 2, 10, -3), 1, 0},
  };
  for (const Case& c : cases) {
    tagINDEX box = c.box;
    EXPECT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, &box, img.data(), 64, 40, c.count, c.mode, nullptr, 0, 0, &bad),
              -1)
        << c.name;
    EXPECT_EQ(bad, 0);
  }
  EXPECT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, nullptr, img.data(), 64, 40, 1, 0, nullptr, 0, 0, &bad), -1);
}

TEST(LineRecogniser, ClampsWideBoxesAndEndsOnEmptyGlyphs) {
  Engine engine;
  ASSERT_NE(engine.e, nullptr);
  std::vector<tagINDEX> r = {Box(0, 0, 300, 40, 40)};
  std::vector<uint8_t> img = Image(304, 40, r);
  EXPECT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, r.data(), img.data(), 304, 40, 1, 0, nullptr, 0, 0, nullptr), 1);
  EXPECT_EQ(r[0].sWidth, 256);
  // A box without ink cannot be normalised: the line gives 0.
  std::vector<tagINDEX> empty = {Box(0, 0, 20, 20, 40)};
  std::vector<uint8_t> blank(64 * 40, 0);
  EXPECT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, empty.data(), blank.data(), 64, 40, 1, 0, nullptr, 0, 0, nullptr),
            0);
}

TEST(LineRecogniser, StoresCandidatesOnceWithTheirDistancesQuartered) {
  Engine engine;
  ASSERT_NE(engine.e, nullptr);
  // A small box is symbol-like; its own symbol candidates are taken as they are.
  std::vector<tagINDEX> r = {Box(4, 20, 6, 6, 40)};
  Candidates(&r[0], {9606, 9606, 657}, {40, 44, 200});
  std::vector<uint8_t> img = Image(16, 40, r);
  ASSERT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, r.data(), img.data(), 16, 40, 1, 0, nullptr, 0, 0, nullptr), 1);
  EXPECT_EQ(r[0].code[0], 9606);
  EXPECT_EQ(r[0].code[1], 657);
  EXPECT_EQ(r[0].code[2], CN_CODE_END);
  EXPECT_EQ(r[0].dist[0], 10);
  // = over 二 with a far second distance: the second is brought within 20.
  EXPECT_EQ(r[0].dist[1], 30);
}

TEST(LineRecogniser, AcceptsYiBelowScore171InBothDirections) {
  Engine engine;
  ASSERT_NE(engine.e, nullptr);
  for (int mode : {0, 1}) {
    std::vector<tagINDEX> r = {Box(2, 2, 30, 30, 40)};
    Candidates(&r[0], {3222, 100}, {170, 200});
    std::vector<uint8_t> img = Image(40, 40, r);
    ASSERT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, r.data(), img.data(), 40, 40, 1, mode, nullptr, 0, 0, nullptr),
              1);
    EXPECT_EQ(r[0].code[0], 3222) << mode;
    EXPECT_EQ(r[0].dist[0], 170 / 4) << mode;
  }
}

TEST(LineRecogniser, BadLineEndsAtTheFifthBox) {
  Engine engine;
  ASSERT_NE(engine.e, nullptr);
  std::vector<tagINDEX> r;
  for (int i = 0; i < 6; ++i) {
    r.push_back(Box(2 + 34 * i, 2, 30, 30, 40));
    Candidates(&r.back(), {4000}, {240});  // a second-level character read poorly (60 after storing)
  }
  std::vector<uint8_t> img = Image(208, 40, r);
  int bad = 0;
  for (int limit : {4, 5}) {
    std::vector<tagINDEX> line = r;
    const int n =
        MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, line.data(), img.data(), 208, 40, 6, 0, nullptr, 1, limit, &bad);
    EXPECT_EQ(n, limit <= 4 ? 0 : 6) << limit;
    EXPECT_EQ(bad, limit <= 4 ? 1 : 0) << limit;
    if (limit <= 4) {
      EXPECT_EQ(line[5].code[0], 4000);  // the sixth box was not read again
    }
  }
}

TEST(LineRecogniser, ReportsProgressInThirds) {
  Engine engine;
  ASSERT_NE(engine.e, nullptr);
  std::vector<tagINDEX> r;
  for (int i = 0; i < 6; ++i) r.push_back(Box(2 + 34 * i, 2, 30, 30, 40));
  std::vector<uint8_t> img = Image(208, 40, r);
  static std::vector<int> seen;
  seen.clear();
  TOCRProgressFunc progress = [](int p) {
    seen.push_back(p);
    return 0;
  };
  ASSERT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine.e, r.data(), img.data(), 208, 40, 6, 0, progress, 0, 0, nullptr), 6);
  EXPECT_EQ(seen, (std::vector<int>{40, 50}));
}
