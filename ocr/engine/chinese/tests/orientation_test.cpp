// Orientation analysis: image turns, and rendered pages and blocks lying on their side or upside down
// found, turned and read through MVOCR_Recognize and MVOCR_RecognizeBlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "imagebin.h"
#include "ocr_handle.h"
#include "page_reading.h"
#include "rendered_lines.h"

namespace {

// Rows are padded to whole bytes and the leftmost pixel is the high bit: with w = 10 a row takes 2
// bytes, and x = 9 is mask 0x40 of the second one. Coordinates are not checked, so callers stay
// inside the image.
bool Pixel(const uint8_t* img, int w, int x, int y) { return img[(size_t)y * ((w + 7) / 8) + x / 8] & (0x80 >> (x & 7)); }

// A corner pixel is enough to tell the turns apart, because each one sends (0, 0) to a different
// corner. Counter-clockwise, for example, the column becomes 0 and the row 10 - 1 - 0 = 9;
// clockwise, the column becomes 2 - 1 - 0 = 1 and the row 0.
TEST(ImageRotate, TurnsOnePixel) {
  struct Case {
    int type, outW, outH, x, y;
  } cases[] = {{OCR_ROTATE_180, 10, 2, 9, 1}, {OCR_ROTATE_90_CCW, 2, 10, 0, 9}, {OCR_ROTATE_90_CW, 2, 10, 1, 0}};
  uint8_t img[4] = {0x80, 0, 0, 0};  // 10 x 2, only (0, 0)
  for (const Case& c : cases) {
    uint8_t* out = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(OCR_OK, ImageRotate(img, 10, 2, &out, &w, &h, c.type));
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.outW, w);
    EXPECT_EQ(c.outH, h);
    // Counting over the whole result catches stray or smeared pixels that the single position
    // check below would miss.
    int set = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set += Pixel(out, w, x, y);
    EXPECT_EQ(1, set) << c.type;
    EXPECT_TRUE(Pixel(out, w, c.x, c.y)) << c.type;
    free(out);
  }
  // The outputs start with non-zero values so that the checks show the call itself clears them
  // when type 0 asks for no turn.
  uint8_t* out = (uint8_t*)1;
  int w = 5, h = 5;
  EXPECT_EQ(OCR_OK, ImageRotate(img, 10, 2, &out, &w, &h, 0));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(0, w);
  EXPECT_EQ(OCR_ERR_ARGUMENT, ImageRotate(nullptr, 10, 2, &out, &w, &h, 1));
}

// The rectangle is inclusive, so columns 3 to 12 give a width of 10, but the bits are not shifted
// to the left edge: the row still spans the source's 3 bytes, with 5 bits set in the first and 5
// in the second.
TEST(GetRowImage, KeepsTheBitsOfTheRectangleInPlace) {
  uint8_t img[2 * 3] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // 24 x 2
  uint8_t* out = nullptr;
  int w = 0, h = 0;
  ASSERT_EQ(OCR_OK, GetRowImage(img, 24, 2, &out, &w, &h, tagRECT{3, 1, 12, 1}));
  EXPECT_EQ(10, w);
  EXPECT_EQ(1, h);
  EXPECT_EQ(0x1F, out[0]);  // bits from column 3 on
  EXPECT_EQ(0xF8, out[1]);  // bits up to column 12
  EXPECT_EQ(0x00, out[2]);
  free(out);
}

// A grey page, 0 for ink and 255 for paper, with its source text in UTF-8, one line of text per
// line.
struct Page {
  std::vector<uint8_t> grey;
  int width = 0, height = 0;
  std::string truth;
};

// Returns false when the face cannot be opened, the sentence list is short or the text cannot be
// set, which the tests turn into a skip.
bool MakePage(Page* p) {
  const TestFont& f = HeldOutFonts()[1];
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  if (!setter) return false;
  const std::vector<std::u32string> s = ChineseSentences(false, 30, 14, 20, ChineseLineChar);
  if (s.size() < 30) return false;
  std::vector<std::string> text;
  for (int i = 20; i < 26; ++i) text.push_back(Utf8(s[i]));
  SetOptions o;
  o.pixels = 44;
  SetBlock block;
  if (!SetBlockText(*setter, text, o, 1.6, &block)) return false;
  // The 200 extra pixels, with the block placed at (100, 100), leave 100 pixels of paper on every
  // side, whichever way the page is turned.
  p->width = block.width + 200;
  p->height = block.height + 200;
  p->grey = GreyPageWith(block, p->width, p->height, 100, 100);
  for (const std::string& t : text) p->truth += t + "\n";
  return true;
}

TEST(PageOrientation, TurnedPagesAreFoundAndRead) {
  Page page;
  if (!MakePage(&page)) GTEST_SKIP() << "font or text lists missing";
  void* engine = OpenEngine(OCR_LANG_CHINESE_SIMPLIFIED);
  ASSERT_NE(nullptr, engine);
  std::string upright;
  // Automatic rotation is on here too, so this reading checks that an upright page is left alone
  // and also gives the error rate the turned pages are measured against.
  const PageReading u = ReadGreyPage(engine, page.grey, page.width, page.height, 0, 1);
  ASSERT_EQ(OCR_OK, u.recogniseResult);
  EXPECT_EQ(OCR_ROTATE_NONE, u.rotation);
  ASSERT_TRUE(DecodeBytes(u.bytes, "GBK", &upright));
  const double uprightCer = CharErrorRate(page.truth, upright);
  // The page as it lies, and the rotation that sets it upright.
  struct Case {
    // The reported rotation is the correction, not the turn applied: a quarter turn is undone by
    // the opposite one, a half turn by itself.
    int turn, expected;
  } cases[] = {{OCR_ROTATE_180, OCR_ROTATE_180}, {OCR_ROTATE_90_CW, OCR_ROTATE_90_CCW}, {OCR_ROTATE_90_CCW, OCR_ROTATE_90_CW}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    const std::vector<uint8_t> turned = TurnGrey(page.grey, page.width, page.height, c.turn, &w, &h);
    const PageReading r = ReadGreyPage(engine, turned, w, h, 0, 1);
    ASSERT_EQ(OCR_OK, r.layoutResult);
    ASSERT_EQ(OCR_OK, r.recogniseResult);
    EXPECT_EQ(c.expected, r.rotation) << "page turned " << c.turn;
    std::string text;
    ASSERT_TRUE(DecodeBytes(r.bytes, "GBK", &text));
    // The limit is relative to the upright reading: if that has an error rate of 0.02, a turned
    // page may reach 0.07.
    EXPECT_LE(CharErrorRate(page.truth, text), uprightCer + 0.05) << "page turned " << c.turn << ":\n" << text;
  }
  MVOCR_ExitEngine(engine);
}

// A page of option lists, Latin words with a few Chinese ones, blurred and noisy as a scan, stays as
// it lies: its typical line reads well as it lies and only a little better upside down, where the
// Latin letters fall into strokes (the page came back turned).
TEST(PageOrientation, UprightLatinLinesStayUpright) {
  const std::vector<std::string> text = {
      "所有選項: [ -a, --auto-compress ] [ --add-file 檔案 ] [ --anchored ] [ --atime-preserve ]",
      "[ -b, --blocking-factor N ] [ -B, --read-full-records ] [ --backup[=備份型別] ] [ --block-compress ]",
      "[ -C, --directory 目錄 ] [ --checkpoint ] [ --delay-directory-restore ] [ --exclude 檔案或目錄 ]",
      "[ --exclude-caches ] [ --exclude-caches-all ] [ --exclude-caches-under ] [ --exclude-tag 檔案 ]",
      "[ -f, --file [主機名:]檔案 ] [ -F, --info-script 檔案, --new-volume-script 檔案 ] [ --force-local ]"};
  struct Case {
    size_t font;
    int pixels;
    double spacing;
  } cases[] = {{5, 29, 1.0}, {5, 29, 1.2}, {5, 25, 1.0}, {5, 33, 1.2}, {1, 25, 1.0}, {0, 29, 1.2}};
  int read = 0;
  for (const Case& c : cases) {
    const TestFont& f = HeldOutFonts()[c.font];
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    // A missing face drops only its own cases; the test is skipped as a whole only when no case
    // was read.
    if (!setter) continue;
    SetOptions o;
    o.pixels = c.pixels;
    SetBlock block;
    if (!SetBlockText(*setter, text, o, c.spacing, &block)) continue;
    const int w = block.width + 200, h = block.height + 200;
    const std::vector<uint8_t> clean = GreyPageWith(block, w, h, 100, 100);
    // A scanner's blur and noise, the same on every run.
    std::vector<uint8_t> grey = clean;
    // A 3 x 3 mean taken from the clean copy, so blurred pixels never feed their neighbours. A
    // lone black pixel on paper becomes 8 * 255 / 9 = 226. The outermost rows and columns keep
    // their values.
    for (int y = 1; y + 1 < h; ++y)
      for (int x = 1; x + 1 < w; ++x) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += clean[(size_t)(y + dy) * w + x + dx];
        grey[(size_t)y * w + x] = (uint8_t)(sum / 9);
      }
    // Seeding inside the loop makes a case's noise independent of which other cases ran. The noise
    // comes from the generator's upper bits, since the low ones repeat quickly, and spans -40 to
    // 40 before clamping to a byte.
    uint32_t seed = 7;
    for (uint8_t& v : grey) {
      seed = seed * 1103515245u + 12345u;
      v = (uint8_t)std::max(0, std::min(255, v + (int)((seed >> 16) % 81) - 40));
    }
    void* engine = OpenEngine(OCR_LANG_CHINESE_TRADITIONAL);
    ASSERT_NE(nullptr, engine);
    const PageReading r = ReadGreyPage(engine, grey, w, h, 1, 1);
    // Released before the assertion, which leaves the test on failure.
    MVOCR_ExitEngine(engine);
    ASSERT_EQ(OCR_OK, r.recogniseResult);
    ++read;
    EXPECT_EQ(OCR_ROTATE_NONE, r.rotation) << f.family << " " << c.pixels << " px, spacing " << c.spacing;
  }
  if (read == 0) GTEST_SKIP() << "validation faces missing";
}

TEST(BlockOrientation, UpsideDownBlockIsReadWithBoxesOnTheCallersImage) {
  Page page;
  if (!MakePage(&page)) GTEST_SKIP() << "font or text lists missing";
  void* engine = OpenEngine(OCR_LANG_CHINESE_SIMPLIFIED);
  ASSERT_NE(nullptr, engine);
  int w = 0, h = 0;
  const std::vector<uint8_t> turned = TurnGrey(page.grey, page.width, page.height, OCR_ROTATE_180, &w, &h);
  // A half turn keeps the page size and the inset is equal on all sides, so one rectangle serves
  // both images; it cuts into the 100 pixel margin but not into the text.
  const TOCRLayoutBlockInfo block = {{60, 60, w - 61, h - 61}, 0, 0, 0};
  TOCRTextRgn* upright = nullptr;
  TOCRTextRgn* region = nullptr;
  int rotation = -1;
  ASSERT_EQ(OCR_OK, MVOCR_RecognizeBlock(engine, page.grey.data(), page.width, page.height, OCR_COLOR_GRAY, block, 1,
                                         &upright, &rotation, nullptr));
  EXPECT_EQ(OCR_ROTATE_NONE, rotation);
  ASSERT_EQ(OCR_OK, MVOCR_RecognizeBlock(engine, turned.data(), w, h, OCR_COLOR_GRAY, block, 1, &region, &rotation,
                                         nullptr));
  EXPECT_EQ(OCR_ROTATE_180, rotation);
  ASSERT_NE(nullptr, region);
  // The upright reading serves as the reference for the line count.
  ASSERT_EQ(upright->nLineNum, region->nLineNum);
  // Every box of the turned block lies on ink of the caller's (turned) image.
  long inked = 0, boxes = 0;
  for (int l = 0; l < region->nLineNum; ++l)
    for (int c = 0; c < region->pLines[l].nCharNum; ++c) {
      const TOCRRECT& r = region->pLines[l].pCharRects[c];
      // A space has no ink to find, so its box is left out of both counts.
      if (region->pLines[l].pCodes[c] == ' ') continue;
      ++boxes;
      bool ink = false;
      for (int y = r.top; y <= r.bottom && !ink; ++y)
        for (int x = r.left; x <= r.right && !ink; ++x)
          if (x >= 0 && y >= 0 && x < w && y < h && turned[(size_t)y * w + x] < 128) ink = true;
      inked += ink;
    }
  // Without a minimum, a region with no characters would pass the equality below as 0 == 0.
  EXPECT_GT(boxes, 30);
  EXPECT_EQ(boxes, inked);
  MVOCR_FreeTextRgns(upright, 1);
  MVOCR_FreeTextRgns(region, 1);
  MVOCR_ExitEngine(engine);
}

}  // namespace
