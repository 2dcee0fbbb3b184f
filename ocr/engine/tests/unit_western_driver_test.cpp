// The Western driver (over the engine double): the size at which a block of print is handed to the
// Western engine, where its characters' boxes land on the page, and the strokes of a drawing it takes
// out of a block.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "eng20_double.h"
#include "ocr_handle.h"
#include "page_render.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class WesternDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEng20Double();
    ASSERT_EQ(0, MVOCR_InitializeEngine(&handle_, nullptr));
    const int english[] = {OCR_LANG_ENGLISH, OCR_LANG_END};
    ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, english));
  }
  void TearDown() override {
    MVOCR_ExitEngine(handle_);
    ResetEng20Double();
  }
  void* handle_ = nullptr;
};

// A block whose characters are larger than any body print (a typewritten sheet photographed at
// 4000 pixels across) goes to the engine reduced to the size of print at 300 dpi, one of print at
// 150 dpi doubled, and what the engine reads comes back on the page's pixels; print from 10 points at
// 300 dpi to 14 points at 400 dpi is read as it is.
TEST_F(WesternDriver, PrintIsReadAtTheSizeOf300DpiPrint) {
  const char* text = "De linzen wassen en in 1 liter kokend wa-\nter 1 dag laten weken. 2 liter water bij\n"
                     "de linzen voegen, zonder het water waarin\nze geweekt zijn af te gieten.";
  const struct {
    int points, dpi, down, up;
  } cases[] = {{10, 300, 1, 1}, {14, 400, 1, 1}, {10, 900, 4, 1}, {12, 700, 4, 1}, {10, 150, 1, 2}, {8, 200, 1, 2}};
  for (const auto& c : cases) {
    GreyPage page;
    ASSERT_TRUE(RenderLabel(text, kDejaVu, c.points, c.dpi, &page));
    const std::vector<uint8_t> ink = PackInk(page);
    std::vector<uint8_t> bin = {(uint8_t)(page.width >> 8), (uint8_t)page.width, (uint8_t)(page.height >> 8),
                                (uint8_t)page.height};
    bin.insert(bin.end(), ink.begin(), ink.end());
    ResetEng20Double();
    // One character read at (10, 20)-(19, 29) of the image the engine was handed.
    TheEng20Double().nextResult =
        MakeRegion(MakeLine(10, 20, 19, 29, MakeWord(0, 10, 20, 19, 29, MakeChar('a', 10, 10, 20, 19, 29))));
    TOCRBlockInfo block = {{0, 0, page.width - 1, page.height - 1}, 0, 0};
    int count = 1, rotation = 0;
    TOCRTextRgn* regions = nullptr;
    ASSERT_EQ(OCR_OK, MVOCR_Recognize(handle_, bin.data(), TOCRRecognizeSetting{}, &block, &count, &regions, &rotation,
                                      nullptr));
    ASSERT_EQ(1u, TheEng20Double().images.size());
    const int d = c.down, u = c.up, w = (page.width * u + d - 1) / d, h = (page.height * u + d - 1) / d;
    EXPECT_EQ((std::vector<int>{w, h, 0, 0, (page.width * u - 1) / d, (page.height * u - 1) / d}),
              TheEng20Double().images[0])
        << c.points << " pt at " << c.dpi << " dpi";
    ASSERT_NE(nullptr, regions);
    ASSERT_EQ(1, regions[0].nLineNum);
    const TOCRRECT box = regions[0].pLines[0].pCharRects[0];
    EXPECT_EQ((std::vector<int>{10 * d / u, 20 * d / u, (20 * d - 1) / u, (30 * d - 1) / u}),
              (std::vector<int>{box.left, box.top, box.right, box.bottom}))
        << c.points << " pt at " << c.dpi << " dpi";
    MVOCR_FreeTextRgns(regions, count);
  }
}

// Beside four lines of 10-point print at 300 dpi (text about 22 pixels high) a shape 200 pixels high:
// a thin open curve (a map's road) leaves the block; a closed outline around a dot (a sign), a solid
// bar (a large letter's stem) and a thin curve only 60 pixels high are handed on with the print.
TEST_F(WesternDriver, ThinStrokesFarTallerThanThePrintLeaveTheBlock) {
  GreyPage text;
  ASSERT_TRUE(RenderLabel("De linzen wassen en in 1 liter kokend wa-\nter 1 dag laten weken. 2 liter water bij\n"
                          "de linzen voegen, zonder het water waarin\nze geweekt zijn af te gieten.",
                          kDejaVu, 10, 300, &text));
  enum Shape { kCurve, kOutline, kBar, kShortCurve };
  const struct {
    Shape shape;
    bool leaves;
  } cases[] = {{kCurve, true}, {kOutline, false}, {kBar, false}, {kShortCurve, false}};
  for (const auto& c : cases) {
    GreyPage page;
    page.width = text.width + 260;
    page.height = text.height > 240 ? text.height : 240;
    page.pixels.assign((size_t)page.width * page.height, 255);
    for (int y = 0; y < text.height; ++y)
      for (int x = 0; x < text.width; ++x) page.pixels[(size_t)y * page.width + x] = text.pixels[(size_t)y * text.width + x];
    auto ink = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < page.width && y < page.height) page.pixels[(size_t)y * page.width + x] = 0;
    };
    const int x0 = text.width + 100, top = 20, tall = c.shape == kShortCurve ? 60 : 200;
    for (int y = top; y < top + tall; ++y) {
      const int dx = (int)lround(30 * sin(y * 0.05));
      if (c.shape == kCurve || c.shape == kShortCurve)
        for (int k = 0; k < 3; ++k) ink(x0 + dx + k, y);
      if (c.shape == kBar)
        for (int k = 0; k < 24; ++k) ink(x0 + k, y);
      if (c.shape == kOutline) {  // a diamond: two sides at each row
        const int half = 100 - abs(y - top - 100);
        for (int k = 0; k < 3; ++k) {
          ink(x0 - half + k, y);
          ink(x0 + half - k, y);
        }
      }
    }
    if (c.shape == kOutline)
      for (int y = top + 90; y < top + 110; ++y)
        for (int x = x0 - 10; x < x0 + 10; ++x) ink(x, y);
    const std::vector<uint8_t> bits = PackInk(page);
    std::vector<uint8_t> bin = {(uint8_t)(page.width >> 8), (uint8_t)page.width, (uint8_t)(page.height >> 8),
                                (uint8_t)page.height};
    bin.insert(bin.end(), bits.begin(), bits.end());
    ResetEng20Double();
    TOCRBlockInfo block = {{0, 0, page.width - 1, page.height - 1}, 0, 0};
    int count = 1, rotation = 0;
    TOCRTextRgn* regions = nullptr;
    ASSERT_EQ(OCR_OK, MVOCR_Recognize(handle_, bin.data(), TOCRRecognizeSetting{}, &block, &count, &regions, &rotation,
                                      nullptr));
    MVOCR_FreeTextRgns(regions, count);
    ASSERT_EQ(1u, TheEng20Double().bits.size());
    ASSERT_EQ((std::vector<int>{page.width, page.height}),
              (std::vector<int>(TheEng20Double().images[0].begin(), TheEng20Double().images[0].begin() + 2)));
    // What of the shape's columns reached the engine, and of the print's.
    const std::vector<uint8_t>& handed = TheEng20Double().bits[0];
    const size_t rowBytes = ((size_t)page.width + 7) / 8;
    int shapeIn = 0, shapeOut = 0, printIn = 0, printOut = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        const uint8_t m = (uint8_t)(0x80 >> (x % 8));
        if (!(bits[y * rowBytes + x / 8] & m)) continue;
        const bool kept = handed[y * rowBytes + x / 8] & m;
        int& n = x >= text.width ? (kept ? shapeIn : shapeOut) : (kept ? printIn : printOut);
        ++n;
      }
    EXPECT_EQ(0, printOut) << "shape " << c.shape;
    EXPECT_LT(0, printIn) << "shape " << c.shape;
    EXPECT_EQ(c.leaves ? 0 : shapeIn + shapeOut, shapeIn) << "shape " << c.shape;
  }
}

}  // namespace
