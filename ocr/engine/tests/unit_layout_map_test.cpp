// Layout I: page map, components, font size and direction, rectangles, line scan, crossings, frames.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <queue>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "components.h"
#include "crossings.h"
#include "font_direction.h"
#include "frames.h"
#include "line_scan.h"
#include "page_map.h"
#include "page_scale.h"
#include "specks.h"
#include "layout_test_util.h"
#include "page_render.h"
#include "rect_combine.h"

namespace {

// These are absolute paths, so the rendering tests need the fonts at these places, and the pixel
// sizes they expect depend on these faces.
const char* kSerifCjk = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc";
const char* kSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";

// A page of one bit per pixel, each row starting on a new byte and its leftmost pixel in the top
// bit. Pixel (9, y) is bit 0x40 of the row's second byte. Get and Set check no bounds: an x past
// the width lands in the padding or in the next row, so the caller must keep coordinates on the
// page.
struct Bits {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
  // Width 37 gives 5 bytes a row and width 40 gives 5 as well; the spare low bits of the last byte
  // are padding.
  size_t rb() const { return ((size_t)width + 7) / 8; }
  int Get(int x, int y) const { return (bits[y * rb() + x / 8] >> (7 - x % 8)) & 1; }
  void Set(int x, int y) { bits[y * rb() + x / 8] |= (uint8_t)(0x80 >> (x % 8)); }
  // Both corners are inclusive: Rect(28, 1, 28, 8) sets one column of eight pixels.
  void Rect(int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) Set(x, y);
  }
};

// Zeroing the whole buffer clears the padding too, which matters where a test compares or labels
// entire bytes.
Bits Blank(int w, int h) {
  Bits b;
  b.width = w;
  b.height = h;
  b.bits.assign(b.rb() * h, 0);
  return b;
}

Bits FromGrey(const GreyPage& p) {
  Bits b;
  b.width = p.width;
  b.height = p.height;
  // Get() reads this buffer with rb() bytes a row, so PackInk has to pack its rows the same way,
  // top bit first.
  b.bits = PackInk(p);
  return b;
}

// The document works on the page's own bits: RunLengthLimitsAreInclusive draws on the page after
// this call and sees the change through doc->page. The page must therefore outlive the document,
// and its vector must not be resized meanwhile. The caller releases the document with DocFree.
_doc* NewDoc(Bits* page) {
  _doc* doc = (_doc*)calloc(1, sizeof(_doc));
  Doc_Init(doc);
  // The rectangle's right and bottom are inclusive, hence the minus one.
  _crect whole = {0, 0, page->width - 1, page->height - 1};
  Doc_Create(doc, page->bits.data(), page->width, page->height, 300, 0, &whole);
  return doc;
}

// ---- Independent labelling: ink gaps of up to 2 pixels inside one byte count as ink (the run rule of
// the labelling), then an 8-connected flood fill ----
std::vector<std::array<int, 4>> FloodFill(const Bits& in) {
  Bits b = in;
  for (int y = 0; y < b.height; ++y)
    for (size_t j = 0; j < b.rb(); ++j) {
      // Starting afresh for each byte keeps a gap across a byte border open. The value -10 means
      // that no ink has been met yet in this byte.
      int last = -10;
      for (int k = 0; k < 8; ++k) {
        int x = (int)j * 8 + k;
        if (x >= b.width || !in.Get(x, y)) continue;
        // Pixels 1 and 4 of a byte leave 4 - 1 - 1 = 2 white pixels, which are filled; pixels 0
        // and 4 leave 3, which stay white.
        if (last >= 0 && k - last - 1 <= 2)
          for (int f = last + 1; f < k; ++f) b.Set((int)j * 8 + f, y);
        last = k;
      }
    }
  std::vector<uint8_t> seen((size_t)b.width * b.height, 0);
  std::vector<std::array<int, 4>> boxes;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      if (!b.Get(x, y) || seen[(size_t)y * b.width + x]) continue;
      // The order is left, right, top, bottom, the same as in Label(), since the two results are
      // compared element by element.
      std::array<int, 4> box = {x, x, y, y};
      std::queue<std::pair<int, int>> q;
      q.push({x, y});
      // A pixel is marked when it is queued, not when it is taken out, so that several neighbours
      // cannot queue it twice.
      seen[(size_t)y * b.width + x] = 1;
      while (!q.empty()) {
        auto [cx, cy] = q.front();
        q.pop();
        box[0] = std::min(box[0], cx);
        box[1] = std::max(box[1], cx);
        box[2] = std::min(box[2], cy);
        box[3] = std::max(box[3], cy);
        // The nine steps include the pixel itself, which is already marked as seen and so drops
        // out.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height) continue;
            if (!b.Get(nx, ny) || seen[(size_t)ny * b.width + nx]) continue;
            seen[(size_t)ny * b.width + nx] = 1;
            q.push({nx, ny});
          }
      }
      boxes.push_back(box);
    }
  // The labelling may report components in another order, so both sides sort their boxes before
  // they are compared.
  std::sort(boxes.begin(), boxes.end());
  return boxes;
}

// Runs the engine's labelling and returns the boxes sorted. With keep the caller receives the
// record, including its component array, and must release it with CNCRecFree; without it the
// record is freed here. The order of the returned boxes need not be that of rec.comps, so an index
// into one must not be used for the other.
std::vector<std::array<int, 4>> Label(const Bits& b, DocCNCRec* keep = nullptr) {
  DocCNCRec rec;
  CNCRecInit(&rec);
  CNCRec_CreateNCRec(&rec, b.bits.data(), b.width, b.height);
  // The labelling calls report success as 1, whereas the Doc_ functions that return a status in
  // these tests report it as 0.
  EXPECT_EQ(1, CNCRec_RecNameCard(&rec));
  std::vector<std::array<int, 4>> boxes;
  for (int i = 0; i < rec.count; ++i)
    boxes.push_back({rec.comps[i].left, rec.comps[i].right, rec.comps[i].top, rec.comps[i].bottom});
  std::sort(boxes.begin(), boxes.end());
  if (keep) *keep = rec;
  else CNCRecFree(&rec);
  return boxes;
}

TEST(Components, MatchAnIndependentFloodFillOnRenderedPages) {
  struct Case {
    std::string text;
    const char* font;
    int points, dpi;
  } cases[] = {
      {"The quick brown fox jumps over the lazy dog.\nPack my box with five dozen liquor jugs!", kDejaVu, 10, 300},
      {"Zwölf Boxkämpfer jagen Viktor quer über den Sylter Deich.", kDejaVu, 12, 200},
      {"中文字符识别测试，版面分析。\n扫描文档的连通域", kSerifCjk, 12, 300},
      {"繁體中文的識別與版面", kUming, 11, 400},
      {"混合 Mixed 文本 text 123", kSansCjk, 9, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GreyPage page;
    ASSERT_TRUE(RenderLabel(c.text, c.font, c.points, c.dpi, &page));
    Bits b = FromGrey(page);
    auto ours = Label(b), ref = FloodFill(b);
    // Guards against a blank rendering, on which both labellings would agree with no boxes at all.
    EXPECT_GT(ours.size(), 10u);
    // Comparing the counts first gives a short message before the long dump of two unequal lists.
    EXPECT_EQ(ref.size(), ours.size());
    EXPECT_EQ(ref, ours);
  }
}

TEST(Components, RunRuleDiagonalsAndUShapes) {
  Bits b = Blank(40, 10);
  b.Set(1, 1);
  b.Set(4, 1);  // gap of 2 inside a byte: one run
  b.Set(6, 4);
  b.Set(9, 4);  // gap of 2 across a byte border: two components
  b.Set(20, 2);
  b.Set(21, 3);  // diagonal neighbours
  // U shape: two arms joined at the bottom
  b.Rect(28, 1, 28, 8);
  b.Rect(35, 1, 35, 8);
  b.Rect(28, 8, 35, 8);
  DocCNCRec rec;
  auto boxes = Label(b, &rec);
  // The five are the run from 1 to 4, the pixels at 6 and 9 taken separately, the diagonal pair
  // and the U.
  EXPECT_EQ(5u, boxes.size());
  EXPECT_EQ(FloodFill(b), boxes);
  bool u = false;
  for (int i = 0; i < rec.count; ++i)
    if (rec.comps[i].left == 28 && rec.comps[i].right == 35 && rec.comps[i].top == 1 && rec.comps[i].bottom == 8) {
      u = true;
      // Two arms of 8 pixels and the 6 pixels from 29 to 34 that join them on row 8 make 22. The
      // corners belong to the arms and must not be counted twice.
      EXPECT_EQ(8 + 8 + 6, rec.comps[i].area);
    }
  EXPECT_TRUE(u);
  CNCRecFree(&rec);

  Bits empty = Blank(33, 7);
  DocCNCRec e;
  CNCRecInit(&e);
  CNCRec_CreateNCRec(&e, empty.bits.data(), 33, 7);
  // A page without ink is a success with no components, not a failure, so callers must accept a
  // null array beside a zero count.
  EXPECT_EQ(1, CNCRec_GetRunLength(&e));
  EXPECT_EQ(0, e.count);
  EXPECT_EQ(nullptr, e.comps);
}

TEST(Components, HostilePagesLabelCleanly) {
  // 32767 pixels wide with every other pixel set: 4096 bytes a row, the most runs a row can hold.
  Bits wide = Blank(32767, 3);
  // Ink on every fourth pixel leaves gaps of 3, one more than the run rule closes, so the two dots
  // in each byte stay separate. The row has (32767 + 3) / 4 = 8192 dots and as many components.
  for (int x = 0; x < wide.width; x += 4) wide.Set(x, 1);
  auto boxes = Label(wide);
  EXPECT_EQ((32767 + 3) / 4, (int)boxes.size());
  Bits black = Blank(300, 40);
  std::fill(black.bits.begin(), black.bits.end(), 0xFF);
  // 300 pixels take 38 bytes, and the last byte holds just four of them, 296 to 299. The mask 0xF0
  // clears the four padding bits that the fill has set.
  for (int y = 0; y < 40; ++y) black.bits[y * black.rb() + black.rb() - 1] &= 0xF0;  // padding clear
  EXPECT_EQ(1u, Label(black).size());
  Bits line = Blank(500, 1);
  // A step of 3 leaves gaps of 2, which close inside a byte but not between bytes: pixels 0, 3 and
  // 6 become one run and 9, 12 and 15 the next. The row thus gives one component for each of its
  // 63 bytes.
  for (int x = 0; x < 500; x += 3) line.Set(x, 0);
  EXPECT_EQ(FloodFill(line), Label(line));
  // Many small specks: the compaction threshold is crossed.
  Bits dots = Blank(1200, 120);
  // Dots 8 apart on every second row touch nothing, so 150 dots on each of 60 rows give 9000
  // components.
  for (int y = 0; y < 120; y += 2)
    for (int x = 0; x < 1200; x += 8) dots.Set(x, y);
  EXPECT_EQ(FloodFill(dots), Label(dots));
}

TEST(PageMap, CompressionSizesAndBits) {
  Bits page = Blank(2481, 201);
  page.Set(2480, 200);  // last column of the last row
  page.Set(0, 0);
  page.Set(7, 5);
  _doc* doc = NewDoc(&page);
  ASSERT_EQ(0u, Doc_CompressMap(doc));
  // Four page pixels make one map pixel each way, rounded up so that a partial square at the edge
  // still counts: 2481 / 4 becomes 621, 201 / 4 becomes 51, and 621 bits need 78 bytes.
  EXPECT_EQ(621, doc->map.width);
  EXPECT_EQ(51, doc->map.height);
  EXPECT_EQ(78, doc->map.lineBytes);
  auto mapBit = [&](int x, int y) { return (doc->map.bits[y * 78 + x / 8] >> (7 - x % 8)) & 1; };
  EXPECT_EQ(1, mapBit(620, 50)) << "the last map row is page row 200 alone";
  EXPECT_EQ(1, mapBit(0, 0));
  // Page pixel (7, 5) falls into map pixel (7 / 4, 5 / 4) = (1, 1).
  EXPECT_EQ(1, mapBit(1, 1));
  int ink = 0;
  for (int y = 0; y < 51; ++y)
    for (int x = 0; x < 621; ++x) ink += mapBit(x, y);
  // Summing the whole map shows that the three page pixels gave three map pixels and that no stray
  // ink appeared elsewhere.
  EXPECT_EQ(3, ink);
  DocFree(doc);
}

TEST(PageMap, NoiseDotsGoLinesStay) {
  Bits page = Blank(64, 64);
  _doc* doc = NewDoc(&page);
  ASSERT_EQ(0u, Doc_CompressMap(doc));  // 16 x 16 map
  // A reference, not a copy: the dots set through it go straight into the document's map, which is
  // blank after the reduction.
  MAPINFO& m = doc->map;
  auto set = [&](int x, int y) { m.bits[y * m.lineBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8)); };
  auto get = [&](int x, int y) { return (m.bits[y * m.lineBytes + x / 8] >> (7 - x % 8)) & 1; };
  set(3, 3);                                // isolated dot
  for (int x = 2; x <= 5; ++x) set(x, 6);   // line over pixels 2..5 of byte 0
  for (int x = 8; x <= 15; ++x) set(x, 9);  // line over a whole byte
  for (int y = 10; y <= 13; ++y) set(4, y); // vertical line
  set(0, 13);                               // first column: never removed
  ASSERT_EQ(0u, Doc_DelPot(doc, &m));
  EXPECT_EQ(0, get(3, 3));
  // A short line within one byte loses its end pixels 2 and 5 but keeps 3 and 4, while the line
  // that fills a whole byte, 8 to 15, keeps its ends as well.
  EXPECT_EQ(0, get(2, 6));
  EXPECT_EQ(1, get(3, 6));
  EXPECT_EQ(1, get(4, 6));
  EXPECT_EQ(0, get(5, 6));
  for (int x = 8; x <= 15; ++x) EXPECT_EQ(1, get(x, 9)) << x;
  EXPECT_EQ(1, get(4, 11));
  EXPECT_EQ(1, get(4, 12));
  EXPECT_EQ(1, get(0, 13));
  // The copy shares the map's bits and differs only in its width. A map 2 pixels wide is refused
  // with an error code rather than processed.
  MAPINFO tiny = m;
  tiny.width = 2;
  EXPECT_EQ((uint32_t)DOC_BAD_PAGE, Doc_DelPot(doc, &tiny));
  DocFree(doc);
}

TEST(PageMap, SmearingBridgesSmallGapsAcrossBytes) {
  Bits page = Blank(32, 3);
  page.Set(6, 1);   // last ink of byte 0 at 6
  page.Set(9, 1);   // first ink of byte 1 at 1: gap 2 across the border
  page.Set(12, 1);
  page.Set(20, 1);  // byte 2 first ink 4: gap 7 from 12, not bridged
  _doc* doc = NewDoc(&page);
  // The smearing works on a second buffer, so that the untouched page remains as the reference for
  // the comparisons below.
  std::vector<uint8_t> copyBits = page.bits;
  MAPINFO copy = doc->page;
  copy.bits = copyBits.data();
  Doc_AdjustMap(doc, &copy);
  // The page has 4 bytes a row, so row 1 starts at byte 4. Closing the gap between 6 and 9 sets
  // pixel 7, the last bit of byte 4, and pixel 8, the first bit of byte 5. The gap between 9 and
  // 12 is just as wide but lies inside one byte, and it stays open.
  EXPECT_EQ(page.bits[4] | 0x01, copyBits[4]);  // row 1, byte 0: its last pixel set
  EXPECT_EQ(page.bits[5] | 0x80, copyBits[5]);
  EXPECT_EQ(page.bits[6], copyBits[6]);
  DocFree(doc);
}

TEST(FontAndDirection, FontHeightOfRenderedText) {
  GreyPage page;
  ASSERT_TRUE(RenderLabel("Layout analysis measures the height\nof the characters on a page of text.\n"
                          "Every component between 18 and 149 pixels\nhigh takes part in the estimate.",
                          kDejaVu, 12, 300, &page));
  Bits b = FromGrey(page);
  _doc* doc = NewDoc(&b);
  DocCNCRec rec;
  // The record is kept because the font measure reads the component boxes; it is freed once the
  // height is checked.
  Label(b, &rec);
  int height = 0;
  Doc_GetFont(doc, &rec, &height);
  // 12 pt at 300 dpi: a 50-pixel em; most components are lower-case letters, 27 to 37 pixels high.
  EXPECT_GE(height, 24);
  EXPECT_LE(height, 45);
  CNCRecFree(&rec);

  // All components 30 high: the smallest window end that holds them wins.
  DocBlockIndex comps[3] = {{0, 5, 0, 29, 10}, {10, 15, 0, 29, 10}, {20, 30, 5, 34, 10}};
  // This record borrows an array on the stack, so it must not be passed to CNCRecFree.
  DocCNCRec fake = {nullptr, 0, 0, 0, 3, comps};
  Doc_GetFont(doc, &fake, &height);
  EXPECT_EQ(30, height);
  // The two heights lie just outside the counted range of 18 to 149, one at each end.
  DocBlockIndex ignored[2] = {{0, 5, 0, 16, 10}, {0, 5, 0, 149, 10}};  // 17 and 150 high
  DocCNCRec none = {nullptr, 0, 0, 0, 2, ignored};
  Doc_GetFont(doc, &none, &height);
  EXPECT_EQ(22, height) << "no counted component: the first window's end";
  DocFree(doc);
}

// The layout's sizes are those of print at 300 dpi: a page whose characters are smaller than the
// font measure's least height is laid out doubled; dots (leaders, speckle) are not characters.
TEST(FontAndDirection, LowResolutionPagesAreDoubled) {
  const char* text = "Layout analysis measures the height\nof the characters on a page of text\n"
                     "and doubles a page whose print is small.";
  // Chinese characters are about twice as high as Latin letters: the same size of print at 150 and
  // 200 dpi is doubled on a page no larger than A4 at 200 dpi.
  const char* chinese =
      "版面分析测量页面上字符的高度，\n并把印刷很小的页面放大一倍。\n这是一页中文的正文，每行都有\n"
      "十几个汉字，印在纸上，扫描后\n由版面分析找出文字的区域。";
  const struct {
    const char* text;
    const char* font;
    int points, dpi, scale;
  } cases[] = {{text, kDejaVu, 10, 100, 2},  {text, kDejaVu, 10, 150, 2},       {text, kDejaVu, 12, 300, 1},
               {text, kDejaVu, 10, 400, 1},  {chinese, kSerifCjk, 10, 150, 2}, {chinese, kSerifCjk, 10, 200, 2},
               {chinese, kSerifCjk, 10, 300, 1}};
  for (const auto& c : cases) {
    GreyPage page;
    ASSERT_TRUE(RenderLabel(c.text, c.font, c.points, c.dpi, &page));
    // The text on a sheet of A4 at the same resolution.
    Bits b = Blank(c.dpi * 827 / 100, c.dpi * 1169 / 100);
    const Bits label = FromGrey(page);
    for (int y = 0; y < label.height; ++y)
      for (int x = 0; x < label.width; ++x)
        if (label.Get(x, y)) b.Set(x + c.dpi, y + c.dpi);
    int scale = 0;
    ASSERT_EQ(0, Doc_PageScale(b.bits.data(), b.width, b.height, &scale));
    EXPECT_EQ(c.scale, scale) << c.points << " pt at " << c.dpi << " dpi";
  }
  // A page of leader dots 8 pixels across and a few words: no doubling.
  Bits dots = Blank(2000, 400);
  // The dots are 8 by 8 pixels with white between them, 16 across and 22 down. Judged by height
  // alone they would pass for tiny print, yet the scale must stay 1.
  for (int y = 20; y < 380; y += 30)
    for (int x = 20; x < 1980; x += 24) dots.Rect(x, y, x + 7, y + 7);
  int scale = 0;
  ASSERT_EQ(0, Doc_PageScale(dots.bits.data(), dots.width, dots.height, &scale));
  EXPECT_EQ(1, scale);

  // Doubling and halving give the page back bit for bit, also with an odd width.
  Bits odd = Blank(37, 23);
  std::mt19937 rng(5);
  for (int y = 0; y < odd.height; ++y)
    for (int x = 0; x < odd.width; ++x)
      if (rng() % 3 == 0) odd.Set(x, y);
  uint8_t* doubled = Doc_DoublePage(odd.bits.data(), odd.width, odd.height);
  ASSERT_NE(nullptr, doubled);
  // 37 pixels doubled are 74, which need 10 bytes a row, as many as two rows of the original; for
  // other widths the doubled row is not always twice as long.
  const size_t rb2 = ((size_t)odd.width * 2 + 7) / 8;
  // Every source pixel becomes a square of two by two: doubled pixel (5, 3) must equal source
  // pixel (2, 1).
  for (int y = 0; y < 2 * odd.height; ++y)
    for (int x = 0; x < 2 * odd.width; ++x)
      ASSERT_EQ(odd.Get(x / 2, y / 2), (doubled[y * rb2 + x / 8] >> (7 - x % 8)) & 1) << x << "," << y;
  // Filling the target with ones first makes the comparison fail if the halving leaves any byte
  // unwritten or ink in the padding.
  std::vector<uint8_t> back(odd.bits.size(), 0xFF);
  Doc_HalvePage(doubled, back.data(), odd.width, odd.height);
  free(doubled);
  EXPECT_EQ(odd.bits, back);
}

// A reduced pixel is ink when at least half of its square is, the squares of the last row and column
// cut off by the page's edge counting only what lies on the page.
TEST(PageMap, ReducedPageTakesTheMajorityOfEachSquare) {
  const struct {
    const char* name;
    int width, height, factor;
    std::vector<std::pair<int, int>> ink;
    std::vector<std::pair<int, int>> reduced;
  } cases[] = {
      {"five of nine", 6, 3, 3, {{0, 0}, {1, 0}, {2, 1}, {0, 2}, {1, 2}}, {{0, 0}}},
      {"four of nine", 6, 3, 3, {{0, 0}, {1, 0}, {2, 1}, {0, 2}}, {}},
      {"two of four", 4, 4, 2, {{2, 2}, {3, 3}}, {{1, 1}}},
      {"one of four", 4, 4, 2, {{2, 2}}, {}},
      {"two of the three a cut-off square holds", 7, 3, 3, {{6, 0}, {6, 2}}, {{2, 0}}},
      // Columns 6 to 8 inked: eight of the second square's sixteen, and four and three more of the third's.
      {"squares beside a byte edge",
       18,
       4,
       4,
       {{6, 0}, {7, 0}, {8, 0}, {6, 1}, {7, 1}, {8, 1}, {6, 2}, {7, 2}, {8, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 0}, {9, 1}, {9, 2}},
       {{1, 0}}},
  };
  for (const auto& c : cases) {
    Bits page = Blank(c.width, c.height);
    for (const auto& p : c.ink) page.Set(p.first, p.second);
    int w = 0, h = 0;
    uint8_t* out = Doc_ReducePage(page.bits.data(), page.width, page.height, c.factor, &w, &h);
    ASSERT_NE(nullptr, out) << c.name;
    // The size is rounded up, so 7 columns reduced by 3 give 3, the last square holding column 6
    // alone. With two of its three pixels inked, that square becomes ink.
    EXPECT_EQ((c.width + c.factor - 1) / c.factor, w) << c.name;
    EXPECT_EQ((c.height + c.factor - 1) / c.factor, h) << c.name;
    std::vector<std::pair<int, int>> got;
    // The scan goes row by row, so the expected pixels of a case must be listed in that order too.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((out[y * (((size_t)w + 7) / 8) + x / 8] >> (7 - x % 8)) & 1) got.push_back({x, y});
    free(out);
    // In the byte-edge case, columns 6 and 7 give the square of columns 4 to 7 exactly 8 of 16
    // pixels, which is enough. The next square gets 4 from column 8 and 3 from column 9, and 7 of
    // 16 is too few.
    EXPECT_EQ(c.reduced, got) << c.name;
  }
}

// Single-pixel specks go, pixels with an ink neighbour in any of the eight directions stay, across
// byte edges too; a dithered grey of lone dots goes entirely.
TEST(PageMap, SpecksAreClearedAndStrokesKept) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> ink;
    size_t kept;
  } cases[] = {
      {"lone pixel", {{9, 5}}, 0},
      {"lone pixels at the byte edges and page corners", {{7, 3}, {8, 9}, {0, 0}, {20, 11}}, 0},
      {"pair across a byte edge", {{7, 4}, {8, 4}}, 2},
      {"vertical pair", {{12, 0}, {12, 1}}, 2},
      {"diagonal pair across a byte edge", {{15, 6}, {16, 7}}, 2},
  };
  for (const auto& c : cases) {
    // The width of 21 leaves padding in the last byte, and the speck at (20, 11) is the last pixel
    // of the page, so neighbour lookups are tried at its far edges.
    Bits b = Blank(21, 12);
    for (const auto& p : c.ink) b.Set(p.first, p.second);
    ASSERT_EQ(0, Doc_ClearSpecks(b.bits.data(), b.width, b.height));
    size_t n = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) n += b.Get(x, y);
    EXPECT_EQ(c.kept, n) << c.name;
  }
  Bits dither = Blank(300, 200);
  for (int y = 0; y < 200; y += 2)
    for (int x = (y / 2) % 2; x < 300; x += 3) dither.Set(x, y);
  dither.Rect(100, 50, 102, 120);  // a stroke among the dots
  ASSERT_EQ(0, Doc_ClearSpecks(dither.bits.data(), dither.width, dither.height));
  size_t stroke = 0, touching = 0, dots = 0;  // dots touching the stroke stay with it
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      // One pixel around the stroke in each direction is the reach of the neighbour test; a dot in
      // that ring may be kept because of the stroke.
      const bool near = x >= 99 && x <= 103 && y >= 49 && y <= 121;
      (x >= 100 && x <= 102 && y >= 50 && y <= 120 ? stroke : near ? touching : dots) += dither.Get(x, y);
    }
  // The stroke covers columns 100 to 102 and rows 50 to 120, 3 by 71 pixels. It must survive
  // whole, while the dots in the ring are counted apart and no number is demanded of them.
  EXPECT_EQ(3u * 71u, stroke);
  EXPECT_EQ(0u, dots) << "a dot away from the stroke is left";
}

// The window given to the direction test: rows of width / 8 bytes.
int Direction(const GreyPage& page, int font, int* h, int* v) {
  Bits b = FromGrey(page);
  // The width is cut down to whole bytes, which drops up to 7 columns at the right.
  int width = b.width / 8 * 8;
  std::vector<uint8_t> window((size_t)(width / 8) * b.height);
  // Rows are copied one by one because a page row can be one byte longer than a window row; a
  // single block copy would then shift each row further.
  for (int y = 0; y < b.height; ++y) memcpy(&window[(size_t)y * (width / 8)], &b.bits[y * b.rb()], width / 8);
  _doc* doc = NewDoc(&b);
  int dir = Doc_Word_Dir(doc, window.data(), width, b.height, font, 1, h, v);
  DocFree(doc);
  return dir;
}

TEST(FontAndDirection, HorizontalAndVerticalRendersOfTheSameText) {
  const std::string text = "版面分析方向";
  std::string column;
  // Each of these characters takes three bytes in UTF-8, so steps of 3 put one on each line. A
  // text with ASCII letters would be cut in the wrong places.
  for (size_t i = 0; i < text.size(); i += 3) column += text.substr(i, 3) + (i + 3 < text.size() ? "\n" : "");
  GreyPage row, col;
  ASSERT_TRUE(RenderLabel(text, kSerifCjk, 10, 300, &row));
  ASSERT_TRUE(RenderLabel(column, kSerifCjk, 10, 300, &col));
  int h = 0, v = 0;
  // The result is 1 for horizontal and 2 for vertical text, with h and v holding the votes. The
  // font size 40 is close to the em of 10 points at 300 dpi, about 42 pixels.
  EXPECT_EQ(1, Direction(row, 40, &h, &v));
  EXPECT_GT(h, v);
  EXPECT_EQ(2, Direction(col, 40, &h, &v));
  EXPECT_GT(v, h);
}

TEST(FontAndDirection, DotsCastNoVoteAndEmptyWindowsAreUndecided) {
  Bits b = Blank(256, 40);
  for (int x = 10; x < 200; x += 20) b.Rect(x, 10, x + 1, 12);  // specks 2 wide, 3 high
  _doc* doc = NewDoc(&b);
  // Starting at -1 tells a count written as 0 from one that was not written. The specks give
  // zeros, whereas the window of width 0 returns before the counts are set.
  int h = -1, v = -1;
  EXPECT_EQ(0, Doc_Word_Dir(doc, b.bits.data(), 256, 40, 30, 1, &h, &v));
  EXPECT_EQ(0, h);
  EXPECT_EQ(0, v);
  h = v = -1;
  EXPECT_EQ(0, Doc_Word_Dir(doc, b.bits.data(), 0, 40, 30, 1, &h, &v));
  EXPECT_EQ(-1, h) << "counts untouched";
  DocFree(doc);
}



// A rectangle array freed when the test leaves its scope, so that a failed assertion leaks nothing.
struct OwnedRects {
  rectARRAY a;
  explicit OwnedRects(std::vector<rect_str> v = {}) : a(Rects(std::move(v))) {}
  // A copy would hold the same array, and both destructors would free it.
  OwnedRects(const OwnedRects&) = delete;
  OwnedRects& operator=(const OwnedRects&) = delete;
  ~OwnedRects() { rectARRAYFree(&a); }
  // Replaces the contents with new rectangles, freeing the old ones.
  void Reset(std::vector<rect_str> v) {
    rectARRAYFree(&a);
    a = Rects(std::move(v));
  }
};

TEST(Rectangles, MeetingNeedsAnOverlapNotASharedEdge) {
  // The two rectangles have x = 10 in common, yet they do not meet: the edges must truly overlap,
  // as columns 9 to 10 do in the second pair.
  EXPECT_FALSE(DocRectsMeet(R(0, 0, 10, 10), R(10, 0, 20, 10))) << "a shared edge does not meet";
  EXPECT_TRUE(DocRectsMeet(R(0, 0, 10, 10), R(9, 5, 20, 10)));
}

TEST(Rectangles, CombineSelfJoinsChainsAndCloseStacks) {
  // The first two rectangles do not touch each other; the third reaches into both, so joining it
  // to one must lead on to the other, and 0 to 40 results. The fourth lies far away and stays
  // alone.
  OwnedRects chain({R(0, 0, 10, 10), R(30, 0, 40, 10), R(9, 2, 31, 5), R(100, 100, 110, 110)});
  ASSERT_EQ(0u, Doc_CombineSelf(&chain.a, 0, 0));
  ASSERT_EQ(2, chain.a.count);
  EXPECT_EQ(0, chain.a.items[0].left);
  EXPECT_EQ(40, chain.a.items[0].right);

  // The upper one ends at 9 and the lower begins at 13, a distance of 4, within both tolerances
  // given.
  OwnedRects stacked({R(0, 0, 100, 9), R(0, 13, 100, 22)});
  ASSERT_EQ(0u, Doc_CombineSelf(&stacked.a, 8, 5));
  EXPECT_EQ(1, stacked.a.count);
}

TEST(Rectangles, CombineAroundPicturesKeepsAPictureUncovered) {
  OwnedRects lines({R(0, 0, 100, 9), R(0, 14, 100, 23)});
  // The picture lies between the two lines, on rows 10 to 12, touching neither. Only their union,
  // 0 to 23, would take it in, so the test has to be made on the joined rectangle.
  OwnedRects picture({R(40, 10, 60, 12, 1)});
  ASSERT_EQ(0u, Doc_CombineSelf_dis_Pic(&lines.a, 6, 6, &picture.a));
  EXPECT_EQ(2, lines.a.count) << "the union would cover the picture";
  // Both lines are still separate here, so the same array serves again. At x = 400 the picture
  // lies outside the union, which ends at 100, and the lines join.
  picture.Reset({R(400, 10, 600, 12, 1)});
  ASSERT_EQ(0u, Doc_CombineSelf_dis_Pic(&lines.a, 6, 6, &picture.a));
  EXPECT_EQ(1, lines.a.count);
}

TEST(Rectangles, KickRectDropsSmallAndFlatOnes) {
  // The second rectangle is much wider than the surviving one, but just two rows high.
  OwnedRects small({R(0, 0, 2, 2), R(0, 0, 20, 1), R(0, 0, 9, 9)});
  Doc_KickRect(&small.a, 50, 3);
  ASSERT_EQ(1, small.a.count);
  EXPECT_EQ(9, small.a.items[0].right);
}

TEST(Rectangles, ApartTextSortsHorizontalFromVertical) {
  OwnedRects text({R(0, 0, 5, 5, 2), R(0, 0, 5, 5, 1), R(0, 0, 5, 5, 4), R(0, 0, 5, 5, 3)});
  OwnedRects h, v;
  ASSERT_EQ(0u, Doc_apart_Text(&text.a, &h.a, &v.a));
  EXPECT_EQ(1, h.a.count);
  EXPECT_EQ(3, v.a.count);
  // The source is emptied, so that no rectangle remains in two lists after the sorting.
  EXPECT_EQ(0, text.a.count);
}

TEST(Rectangles, CombineRectKeepsALoneRectangle) {
  OwnedRects one({R(5, 5, 20, 30)});
  _doc doc = {};
  doc.dpi = 300;
  ASSERT_EQ(0u, Doc_CombineRect(&doc, &one.a, 3, 0));
  ASSERT_EQ(1, one.a.count);
  EXPECT_EQ(5, one.a.items[0].left);
  EXPECT_EQ(30, one.a.items[0].bottom);
}

TEST(Rectangles, GetRectTakesOnlyFlagOne) {
  OwnedRects any({R(0, 0, 5, 5), R(10, 10, 15, 15)});
  // The output starts as null, so the free below is valid even when no array is handed back.
  int flags[2] = {2, 3};
  rect_str* out = nullptr;
  int outCount = 0;
  const uint32_t rc = Doc_GetRect(&out, &outCount, flags, &any.a);
  free(out);
  EXPECT_EQ(0u, rc);
  EXPECT_EQ(0, outCount) << "no flag exactly 1";
}

// Builds an array that the caller releases with lineARRAYFree. One place more than needed is
// reserved, so the size is at least 1 even for no lines, and count is advanced here as the lines
// are stored.
lineARRAY Lines(std::vector<line_str> v) {
  lineARRAY a;
  lineARRAYInit(&a);
  lineARRAY_SetSize(&a, (int)v.size() + 1);
  for (auto& l : v) a.items[a.count++] = l;
  return a;
}
// The fifth value repeats the line's position, y for a horizontal and x for a vertical line; the
// last is the flag.
line_str HL(int l, int r, int y) { return line_str{l, y, r, y, y, 0}; }
line_str VL(int x, int t, int b) { return line_str{x, t, x, b, x, 0}; }

std::vector<std::tuple<int, int, int>> Corners(const block_str& b) {
  std::vector<std::tuple<int, int, int>> c;
  for (int i = 0; i < b.count; ++i) c.emplace_back(b.points[i].x, b.points[i].y, b.points[i].direction);
  return c;
}

// Runs the crossing steps as the separation stage does.
blockARRAY Trace(lineARRAY* h, lineARRAY* v, uint32_t* rc) {
  _doc doc = {};
  // Sorting lets the tests pass lines in any order, such as a vertical line at 90 before one at 5.
  // The pruning below then removes lines from h and v themselves, so the callers see the reduced
  // counts.
  Doc_sort(h);
  Doc_sort(v);
  EXPECT_EQ(0u, Doc_Pre_GetCross(h, v));
  cross_TAB tab;
  cross_TABInit(&tab);
  // The table must be sized after the pruning, because its rows and columns stand for the lines
  // that are left.
  cross_TAB_SetSize(&tab, h->count, v->count);
  Doc_GetCross(h, v, &tab);
  blockARRAY blocks;
  blockARRAYInit(&blocks);
  // The 10 is a starting size, not a limit: the test with many posts gets well over a hundred
  // blocks back. The caller frees them.
  blockARRAY_SetSize(&blocks, 10);
  *rc = Doc_GetBlock(&doc, &tab, &blocks);
  cross_TABFree(&tab);
  return blocks;
}

TEST(Crossings, ARectangleTracesIntoOneBlockWithFourCorners) {
  lineARRAY h = Lines({HL(0, 100, 10), HL(0, 100, 80), HL(200, 300, 40)});  // the third crosses nothing
  lineARRAY v = Lines({VL(90, 0, 90), VL(5, 0, 90)});
  uint32_t rc;
  blockARRAY blocks = Trace(&h, &v, &rc);
  ASSERT_EQ(0u, rc);
  EXPECT_EQ(2, h.count) << "the lonely line was pruned";
  ASSERT_EQ(1, blocks.count);
  using C = std::tuple<int, int, int>;
  // The corners are the crossings, not the line ends, so the stubs that stick out, such as 0 to 5
  // on the left, leave no trace. They run clockwise from the top left.
  EXPECT_EQ((std::vector<C>{C{5, 10, 1}, C{90, 10, 0}, C{90, 80, 3}, C{5, 80, 2}}), Corners(blocks.items[0]));
  blockARRAYFree(&blocks);
  lineARRAYFree(&h);
  lineARRAYFree(&v);
}

TEST(Crossings, GridGivesBlocksInRowMajorOrder) {
  lineARRAY h = Lines({HL(0, 100, 0), HL(0, 100, 50), HL(0, 100, 100)});
  lineARRAY v = Lines({VL(0, 0, 100), VL(50, 0, 100), VL(100, 0, 100)});
  uint32_t rc;
  blockARRAY blocks = Trace(&h, &v, &rc);
  ASSERT_EQ(0u, rc);
  std::vector<std::pair<int, int>> firsts;
  for (int i = 0; i < blocks.count; ++i) {
    EXPECT_EQ(4, blocks.items[i].count) << i;
    firsts.emplace_back(blocks.items[i].points[0].x, blocks.items[i].points[0].y);
  }
  using P = std::pair<int, int>;
  // Three lines each way enclose four cells, listed by their top left corners; the outline around
  // the whole grid is not a block of its own.
  EXPECT_EQ((std::vector<P>{P{0, 0}, P{50, 0}, P{0, 50}, P{50, 50}}), firsts);
  blockARRAYFree(&blocks);
  lineARRAYFree(&h);
  lineARRAYFree(&v);
}

TEST(Crossings, APointOnAStraightEdgeIsDropped) {
  // A post between the top line and a line above crosses the rectangle's top edge only.
  lineARRAY h = Lines({HL(0, 100, -20), HL(0, 100, 0), HL(0, 100, 100)});
  // The post at x = 50 runs from -20 to 0 and splits the top band into two blocks, which come
  // first in the order. The large rectangle below is therefore items[2].
  lineARRAY v = Lines({VL(0, -20, 100), VL(100, -20, 100), VL(50, -20, 0)});
  uint32_t rc;
  blockARRAY blocks = Trace(&h, &v, &rc);
  ASSERT_EQ(0u, rc);
  ASSERT_EQ(3, blocks.count);
  using C = std::tuple<int, int, int>;
  // The crossing at (50, 0) lies on the way from (0, 0) to (100, 0) without a turn, so four
  // corners are left.
  EXPECT_EQ((std::vector<C>{C{0, 0, 1}, C{100, 0, 0}, C{100, 100, 3}, C{0, 100, 2}}), Corners(blocks.items[2]));
  blockARRAYFree(&blocks);
  lineARRAYFree(&h);
  lineARRAYFree(&v);
}

TEST(Crossings, ATooDeepTraceGivesUpOnlyItsBlock) {
  // Posts between the top two lines: each adds a point to the lower block's top edge, whose outline
  // has 4 corners and one point per post. 200 points are traced, 201 are too many.
  struct Case {
    int posts;
    bool lowerBlock;
  } cases[] = {{40, true}, {196, true}, {197, false}};
  for (const Case& c : cases) {
    std::vector<line_str> hs = {HL(0, 4000, 0), HL(0, 4000, 10), HL(0, 4000, 100)};
    std::vector<line_str> vs = {VL(0, 0, 100), VL(4000, 0, 100)};
    // The posts are spread evenly strictly between 0 and 4000: with 40 posts the first stands at
    // 4000 / 41 = 97 and the last at 3902, so none falls on a side line.
    for (int i = 1; i <= c.posts; ++i) vs.push_back(VL(i * 4000 / (c.posts + 1), 0, 10));
    lineARRAY h = Lines(hs), v = Lines(vs);
    uint32_t rc;
    blockARRAY blocks = Trace(&h, &v, &rc);
    EXPECT_EQ(0u, rc) << c.posts << " posts: the page goes on";
    int closed = 0;
    bool lower = false;
    for (int i = 0; i < blocks.count; ++i) {
      closed += blocks.items[i].count == 4;
      // Points 0 and 2 are opposite corners, top left and bottom right, so the heights 10 and 100
      // single out the lower block.
      lower |= blocks.items[i].count == 4 && blocks.items[i].points[0].y == 10 && blocks.items[i].points[2].y == 100;
    }
    // 196 posts and 4 corners make the 200 points still traced, giving 197 cells and the lower
    // block, 198 in all. With 197 posts the lower block is given up, and the 198 cells above it
    // must still be there.
    EXPECT_EQ(c.posts + 1 + (c.lowerBlock ? 1 : 0), closed) << c.posts << " posts: the small cells of the top band";
    EXPECT_EQ(c.lowerBlock, lower) << c.posts << " posts";
    blockARRAYFree(&blocks);
    lineARRAYFree(&h);
    lineARRAYFree(&v);
  }
}

// A reduced map with two text columns: rows of ink separated by a white gutter.
TEST(LineScan, FindsTheGutterOfATwoColumnPage) {
  Bits page = Blank(1600, 2000);  // map 400 x 500
  _doc* doc = NewDoc(&page);
  ASSERT_EQ(0u, Doc_CompressMap(doc));
  // The ink is drawn directly into the reduced map, so coordinates from here on are map pixels, a
  // quarter of the page's.
  MAPINFO& m = doc->map;
  auto fill = [&](int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) m.bits[y * m.lineBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  };
  for (int y = 40; y < 460; y += 14) {
    fill(30, y, 180, y + 8);
    fill(230, y, 370, y + 8);
  }
  // NewDoc and the reduction leave the font size to the caller. It is set to the row height, 9,
  // before the scan, which takes its limits from it and refuses zero.
  doc->mapFont = 9;
  ASSERT_EQ(0u, Doc_GetFrame(doc, &m, 1));
  lineARRAY h, v;
  lineARRAYInit(&h);
  lineARRAYInit(&v);
  lineARRAY_SetSize(&h, 20);
  lineARRAY_SetSize(&v, 20);
  ASSERT_EQ(0u, Doc_Scan(doc, &m, &h, &v, doc->mapFont / 2, doc->mapFont, doc->mapFont));
  bool gutter = false;
  for (int i = 0; i < v.count; ++i) {
    const line_str& l = v.items[i];
    // Flag 1 marks a gap that was found, flag 0 a map edge. The white between the columns covers
    // 181 to 229, and a height over 300 rules out a gap that spans just some of the rows.
    if (l.flag == 1 && l.left >= 181 && l.right <= 229 && l.bottom - l.top > 300) gutter = true;
  }
  EXPECT_TRUE(gutter);
  int edges = 0;
  for (int i = 0; i < v.count; ++i) edges += v.items[i].flag == 0;
  EXPECT_EQ(2, edges) << "the two map edges";
  lineARRAYFree(&h);
  lineARRAYFree(&v);
  DocFree(doc);
}

TEST(LineScan, BlankMapLeavesOnlyTheEdges) {
  Bits page = Blank(800, 800);
  _doc* doc = NewDoc(&page);
  ASSERT_EQ(0u, Doc_CompressMap(doc));
  doc->mapFont = 8;
  ASSERT_EQ(0u, Doc_GetFrame(doc, &doc->map, 1));
  // Without ink there is nothing to narrow the frame to, so it takes in the full width of the map.
  EXPECT_EQ(0, doc->map.left);
  EXPECT_EQ(199, doc->map.right);
  lineARRAY h, v;
  lineARRAYInit(&h);
  lineARRAYInit(&v);
  lineARRAY_SetSize(&h, 20);
  lineARRAY_SetSize(&v, 20);
  ASSERT_EQ(0u, Doc_Scan(doc, &doc->map, &h, &v, 4, 8, 8));
  // White over the whole map is not reported as a separator; what remains is one line for each of
  // the four edges.
  EXPECT_EQ(2, h.count);
  EXPECT_EQ(2, v.count);
  for (int i = 0; i < h.count; ++i) EXPECT_EQ(0, h.items[i].flag);
  doc->mapFont = 0;
  EXPECT_EQ((uint32_t)DOC_FAILED, Doc_Scan(doc, &doc->map, &h, &v, 0, 0, 0)) << "F = 0 is refused";
  lineARRAYFree(&h);
  lineARRAYFree(&v);
  DocFree(doc);
}

TEST(LineScan, RunLengthLimitsAreInclusive) {
  Bits page = Blank(64, 8);
  _doc* doc = NewDoc(&page);
  // The structure is copied but its bits are still the page's, so the column drawn below shows up
  // in m.
  MAPINFO m = doc->page;  // 64 x 8
  m.left = 0;
  m.right = 63;
  m.top = 0;
  m.bottom = 7;
  page.Rect(20, 0, 20, 7);  // splits row 0 into runs 0..19 and 21..63
  line_str runs[8];
  int count = 0;
  // The last argument is the least length: the run from 0 to 19 is 20 pixels long and passes, but
  // it fails at 21, where only the run of 43 is left.
  Doc_h_GetLine(doc, &m, runs, 8, &count, 0, 0, 20);
  ASSERT_EQ(2, count);
  EXPECT_EQ(19, runs[0].right);
  Doc_h_GetLine(doc, &m, runs, 8, &count, 0, 0, 21);
  EXPECT_EQ(1, count);
  // Both runs are longer than 5, but the buffer has room for one, so the second must be dropped
  // rather than written past the end.
  Doc_h_GetLine(doc, &m, runs, 1, &count, 0, 0, 5);
  EXPECT_EQ(1, count) << "a full run buffer stops cleanly";
  DocFree(doc);
}

TEST(Frames, FrameMarginsAndRectangleEdits) {
  Bits page = Blank(800, 800);
  _doc* doc = NewDoc(&page);
  ASSERT_EQ(0u, Doc_CompressMap(doc));  // 200 x 200
  MAPINFO& m = doc->map;
  auto set = [&](int x, int y) { m.bits[y * m.lineBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8)); };
  for (int x = 0; x < 5; ++x) set(x * 10, 38);   // row 38: 5 pixels, 150 * 5 < 200 x ... below
  set(3, 39);
  for (int x = 20; x < 180; ++x) set(x, 40);     // row 40: 160 pixels, 4c > width
  ASSERT_EQ(0u, Doc_GetFrame(doc, &m, 1));
  // Row 38 is the first with ink, and the frame starts one row above it, on a white row.
  EXPECT_EQ(37, m.top);

  rect_str box = R(3, 7, 5, 9);
  rectARRAY boxes = Rects({box});
  // The copy keeps the map's measures but gets its own empty bits, so the edits below can be
  // counted without the ink drawn above.
  MAPINFO fresh = m;
  std::vector<uint8_t> bits((size_t)m.size, 0);
  fresh.bits = bits.data();
  Doc_FillRect(&fresh, &boxes);
  int ink = 0;
  for (uint8_t b : bits) ink += __builtin_popcount(b);
  // The edges are inclusive, so columns 3 to 5 and rows 7 to 9 make 9 pixels.
  EXPECT_EQ(9, ink);
  line_str clear = {4, 8, 4, 8, 8, 0};
  Doc_ClearRect(&fresh, &clear);
  ink = 0;
  for (uint8_t b : bits) ink += __builtin_popcount(b);
  EXPECT_EQ(8, ink);
  line_str outside = {190, 0, 200, 5, 0, 0};
  Doc_ClearRect(&fresh, &outside);  // right beyond the map: ignored
  // Pixel 4 of row 8 was cleared, so 3 and 5 remain. Column 3 was not touched and still has its
  // three rows.
  EXPECT_EQ(2, Doc_h_len(doc, &fresh, 8 * m.lineBytes, 8 * m.lineBytes, 0, 7));
  EXPECT_EQ(3, Doc_v_len(doc, &fresh, 7 * m.lineBytes, 3, 3));
  rectARRAYFree(&boxes);
  DocFree(doc);
}

TEST(Frames, MarginsAroundABoxReachTheQuietRows) {
  Bits page = Blank(800, 800);
  _doc* doc = NewDoc(&page);
  ASSERT_EQ(0u, Doc_CompressMap(doc));
  MAPINFO& m = doc->map;
  // Doc_GetFrame is not called here, so the frame is opened to the full map by hand; it bounds the
  // search for margins.
  m.left = 0;
  m.top = 0;
  m.right = 199;
  m.bottom = 199;
  auto fill = [&](int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) m.bits[y * m.lineBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  };
  fill(50, 40, 150, 49);   // a neighbour above
  fill(60, 60, 140, 120);  // the box
  rectARRAY boxes = Rects({R(60, 60, 140, 120)});
  lineARRAY h, v;
  lineARRAYInit(&h);
  lineARRAYInit(&v);
  lineARRAY_SetSize(&h, 4);
  lineARRAY_SetSize(&v, 4);
  ASSERT_EQ(0u, Doc_ExpandRect(doc, &boxes, 1, &h, &v, 4));
  ASSERT_EQ(2, h.count);
  ASSERT_EQ(2, v.count);
  // The neighbour ends at row 49 and the box starts at row 60, so the margin above is exactly rows
  // 50 to 59.
  EXPECT_EQ(50, h.items[0].top) << "from the first empty row below the neighbour";
  EXPECT_EQ(59, h.items[0].bottom);
  // The neighbour lies above the rows of the box, so it does not stop the search to the left,
  // although it reaches further left than the box.
  EXPECT_EQ(1, v.items[0].left) << "quiet columns reach the map edge";
  EXPECT_EQ(0, h.items[0].left) << "a margin within d of the edge is stretched to it";
  EXPECT_EQ(0, h.items[1].flag);
  lineARRAYFree(&h);
  lineARRAYFree(&v);
  rectARRAYFree(&boxes);
  DocFree(doc);
}

}  // namespace

namespace {

TEST(Frames, FrameLinesAlongATextAreaArePulledIn) {
  Bits page = Blank(2000, 400);
  page.Rect(100, 100, 1500, 104);  // a rule along the top of the area
  _doc* doc = NewDoc(&page);
  // The font height is set by hand, as no measuring has run. It makes the width limit 5 x 20 =
  // 100, which the second area, about 90 wide, does not exceed.
  doc->fontHeight = 20;
  rectARRAY areas = Rects({R(100, 100, 1500, 300), R(100, 100, 190, 300), R(100, 100, 1500, 300, 2, -2)});
  Doc_ClearFram(doc, &doc->page, &areas);
  // The rule covers rows 100 to 104 and the top moves onto its last row, not below it. The bottom
  // stays at 300, where no rule runs.
  EXPECT_EQ(104, areas.items[0].top) << "moved to the lowest row of the rule";
  EXPECT_EQ(300, areas.items[0].bottom);
  EXPECT_EQ(100, areas.items[1].top) << "an area 5H wide or narrower keeps its top";
  EXPECT_EQ(100, areas.items[2].top) << "titles are left alone";
  rectARRAYFree(&areas);
  DocFree(doc);
}

}  // namespace
