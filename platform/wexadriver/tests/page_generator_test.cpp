// Page pixels: determinism, crop, grey and lineart derived from colour, folding, rotation and tone.
#include "sim_fixture.h"

using namespace simtest;

namespace {

// Renders simulated pages straight from the current option values, without starting a scan, and
// compares whole pixel buffers. SetUp opens the first device and then sets 100 dpi, on which the
// pixel positions in the tests depend. A test renders a reference page, changes options and
// renders again, deriving the expected bytes from the reference. Option changes last until the end
// of the test, so later renders build on earlier settings.
class DriverPages : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    open_first();
    set_int(h, "resolution", 100);
  }
  // A rendered page with the six numbers the render call fills in. Bytes per line is kept apart
  // from the width because a pixel takes three bytes in colour, one in grey and one bit in
  // lineart.
  struct Page {
    int32_t p[6] = {};
    std::vector<uint8_t> bytes;
    int width() const { return p[3]; }
    int lines() const { return p[4]; }
    int bpl() const { return p[2]; }
  };
  // Renders in two calls: the first, without a buffer, learns the size, the second fills the
  // buffer. EXPECT is used because gtest's ASSERT macros return without a value and can't stand in
  // a function that returns a Page.
  Page render(int sheet, int side) {
    Page pg;
    long len = 0;
    EXPECT_EQ(wexadriver_sim_render_page(h, sheet, side, nullptr, &len, pg.p), ZT_SCANNER_INSUFFICIENT_MEMORY);
    pg.bytes.resize(static_cast<size_t>(len));
    EXPECT_EQ(wexadriver_sim_render_page(h, sheet, side, pg.bytes.data(), &len, pg.p), ZT_SCANNER_OK);
    return pg;
  }
};

TEST_F(DriverPages, SameInputsSameBytesOtherPagesOtherBytes) {
  const Page a = render(2, 1);
  EXPECT_EQ(a.bytes, render(2, 1).bytes);
  EXPECT_NE(a.bytes, render(2, 0).bytes);
  EXPECT_NE(a.bytes, render(3, 1).bytes);
  long len = 0;
  // Sheets count from 1 and sides are 0 or 1, so sheet 0 and side 2 are both refused.
  EXPECT_EQ(wexadriver_sim_render_page(h, 0, 0, nullptr, &len, nullptr), ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(wexadriver_sim_render_page(h, 1, 2, nullptr, &len, nullptr), ZT_SCANNER_INVALID_ARG);
}

TEST_F(DriverPages, CustomAreaIsACropOfTheWholePage) {
  const Page full = render(1, 0);
  set_bool(h, "is-custom-area", true);
  set_double(h, "tl-x", 20);
  set_double(h, "tl-y", 30);
  set_double(h, "br-x", 120);
  set_double(h, "br-y", 130);
  const Page crop = render(1, 0);
  // 20 mm is 20 / 25.4 * 100 = 78.7 pixels, so 79. Each edge is rounded on its own, which is why
  // 100 mm gives 472 - 79 = 393 columns across but 512 - 118 = 394 lines down.
  const int x0 = 79, y0 = 118;  // round(20 mm), round(30 mm) at 100 dpi
  ASSERT_EQ(crop.width(), 393);  // round(120 mm) = 472, less 79
  ASSERT_EQ(crop.lines(), 394);  // round(130 mm) = 512, less 118
  for (int y = 0; y < crop.lines(); ++y) {
    // The two pages have different line lengths, so each row is found with its own page's bytes
    // per line; the column offset is three bytes per pixel.
    const uint8_t* want = full.bytes.data() + static_cast<size_t>(y + y0) * full.bpl() + x0 * 3;
    const uint8_t* got = crop.bytes.data() + static_cast<size_t>(y) * crop.bpl();
    ASSERT_EQ(std::memcmp(want, got, static_cast<size_t>(crop.bpl())), 0) << "line " << y;
  }
}

// The line that names the scan mode (31 mm from the top, 2.2 mm tall at 100 dpi) differs
// between modes; every other pixel follows from the colour page.
bool names_the_mode(int line) { return line >= 118 && line < 146; }

TEST_F(DriverPages, GreyIsTheLumaOfColourAndLineartItsThreshold) {
  const Page colour = render(1, 0);
  set_text(h, "mode", "256级灰度");
  const Page grey = render(1, 0);
  ASSERT_EQ(grey.width(), colour.width());
  for (size_t i = 0; i < grey.bytes.size(); ++i) {
    if (names_the_mode(static_cast<int>(i) / grey.width())) continue;
    const int r = colour.bytes[3 * i], g = colour.bytes[3 * i + 1], b = colour.bytes[3 * i + 2];
    // The weights add up to 1000 and the 500 rounds to nearest. Pure red of 255 gives (76245 +
    // 500) / 1000 = 76.
    ASSERT_EQ(grey.bytes[i], (r * 299 + g * 587 + b * 114 + 500) / 1000) << "pixel " << i;
  }
  set_text(h, "mode", "黑白");
  for (bool reverse : {false, true}) {
    set_bool(h, "reverse-bw", reverse);
    set_int(h, "binary-threshold", 100);
    const Page bw = render(1, 0);
    for (int y = 0; y < bw.lines(); ++y)
      if (!names_the_mode(y))
        for (int x = 0; x < bw.width(); ++x) {
        // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is bit 5 of byte 1.
        const bool bit = (bw.bytes[static_cast<size_t>(y) * bw.bpl() + x / 8] >> (7 - x % 8)) & 1;
        // The threshold itself counts as white: grey 99 is black, grey 100 is not.
        const bool black = grey.bytes[static_cast<size_t>(y) * grey.bpl() + x] < 100;
        // A set bit means black, and reverse-bw flips that for every pixel.
        ASSERT_EQ(bit, black != reverse) << x << "," << y;
      }
  }
}

TEST_F(DriverPages, FoldedFrameHoldsBothSidesAndTheBackCanTurn) {
  set_text(h, "mode", "256级灰度");
  const Page front = render(1, 0), back = render(1, 1);
  set_bool(h, "is-rotate-bkg-180", true);
  const Page turned = render(1, 1);
  ASSERT_EQ(turned.bytes.size(), back.bytes.size());
  EXPECT_TRUE(std::equal(back.bytes.begin(), back.bytes.end(), turned.bytes.rbegin()))
      << "a grey page turned by 180 degrees is its bytes reversed";
  EXPECT_EQ(render(1, 0).bytes, front.bytes) << "fronts do not turn";
  // Turned off again so that the back half of the folded frame matches the unturned back rendered
  // earlier.
  set_bool(h, "is-rotate-bkg-180", false);
  set_text(h, "page", "对折");
  const Page folded = render(1, 0);
  ASSERT_EQ(folded.width(), 2 * front.width());
  for (int y = 0; y < folded.lines(); ++y) {
    const uint8_t* row = folded.bytes.data() + static_cast<size_t>(y) * folded.bpl();
    // Left to right, each folded line is the front's line followed by the back's.
    ASSERT_EQ(std::memcmp(row, front.bytes.data() + static_cast<size_t>(y) * front.bpl(), front.bpl()), 0);
    ASSERT_EQ(std::memcmp(row + front.bpl(), back.bytes.data() + static_cast<size_t>(y) * back.bpl(), back.bpl()), 0);
  }
  set_text(h, "fold-type", "上下对折");
  const Page stacked = render(1, 0);
  ASSERT_EQ(stacked.lines(), 2 * front.lines());
  EXPECT_TRUE(std::equal(front.bytes.begin(), front.bytes.end(), stacked.bytes.begin()));
  // In this fold the back lies below the front, so its bytes begin where the front's end.
  EXPECT_TRUE(std::equal(back.bytes.begin(), back.bytes.end(), stacked.bytes.begin() + front.bytes.size()));
}

TEST_F(DriverPages, ToneFollowsBrightnessOrTheCustomGammaRecord) {
  set_text(h, "mode", "256级灰度");
  const Page base = render(1, 0);
  set_int(h, "brightness", 200);
  const Page bright = render(1, 0);
  size_t brighter = 0;
  for (size_t i = 0; i < base.bytes.size(); ++i) {
    // Equality is allowed because a pixel already at 255 can't rise; the count below makes sure
    // that some pixel did.
    ASSERT_GE(bright.bytes[i], base.bytes[i]);
    brighter += bright.bytes[i] > base.bytes[i];
  }
  EXPECT_GT(brighter, 0u);
  // With the custom curve the controls no longer count; an inverting grey table inverts the page.
  std::vector<uint8_t> record(1312, 0);
  // The grey table starts at byte 32 of the record; entry i is the output for input i, so 0 maps
  // to 255.
  for (int i = 0; i < 256; ++i) record[32 + i] = static_cast<uint8_t>(255 - i);
  long len = 1312;
  ASSERT_EQ(zt_scanner_set_parameter(h, "custom-gamma", record.data(), &len), ZT_SCANNER_OK);
  set_bool(h, "is-custom-gamma", true);
  const Page inverted = render(1, 0);
  // Brightness is still 200, yet the result is the exact inverse of the page rendered before that
  // change, so brightness plays no part here.
  for (size_t i = 0; i < base.bytes.size(); ++i) ASSERT_EQ(inverted.bytes[i], 255 - base.bytes[i]);
}

}  // namespace
