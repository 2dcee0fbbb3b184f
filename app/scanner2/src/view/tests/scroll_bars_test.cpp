// Skinned scrollbars: size and skin setters, part and slider geometry, hit test, drawing, slider drag.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <vector>

#include "ZtScrollBars.h"
#include "imgview_test_util.h"

namespace {

using Bars = ZtScrollBars;
using imgview_test::MakePage;
using imgview_test::Page;

constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;

// A slider skin of 204 x 16 whose columns 0..3 are red, 4..195 green and 196..203 blue, so that the
// drawing shows which columns stayed unscaled.
QImage ColumnCodedSlider() {
  QImage image(204, 16, QImage::Format_ARGB32);
  for (int x = 0; x < 204; ++x) {
    const QRgb colour = x < 4 ? kRed : x < 196 ? kGreen : kBlue;
    for (int y = 0; y < 16; ++y) image.setPixel(x, y, colour);
  }
  return image;
}

QImage Canvas(int width, int height) {
  QImage canvas(width, height, QImage::Format_ARGB32);
  canvas.fill(Qt::black);
  return canvas;
}

// Counts the columns of one row of `image` between x0 and x1 (exclusive) that have the colour.
int CountColumns(const QImage& image, int row, int x0, int x1, QRgb colour) {
  int count = 0;
  for (int x = x0; x < x1; ++x) count += image.pixel(x, row) == colour ? 1 : 0;
  return count;
}

QImage Render(const Bars& bars, const QSize& size, const Bars::Content& content) {
  QImage canvas = Canvas(size.width(), size.height());
  QPainter painter(&canvas);
  bars.DrawScroll(painter, size, content);
  return canvas;
}

int GreyAt(const QImage& image, const QPoint& p) { return qRed(image.pixel(p)); }

// ---- setters on the view ----

struct SizeCase {
  bool slider;  // setMinScrollSliderSize instead of setScrollSize
  int value;
  ZtResult expected;
};

TEST(ScrollSetters, SizesAreRangeChecked) {
  const SizeCase cases[] = {
      {false, 9, 3}, {false, 21, 3}, {false, 10, 0}, {false, 20, 0}, {false, -1, 3},
      {true, 7, 3},  {true, 65, 3},  {true, 8, 0},   {true, 64, 0},  {true, 0, 3},
  };
  for (const SizeCase& c : cases) {
    ZtImgView view;
    const ZtResult result = c.slider ? view.setMinScrollSliderSize(c.value) : view.setScrollSize(c.value);
    EXPECT_EQ(result, c.expected) << (c.slider ? "slider " : "scroll ") << c.value;
    if (c.expected == 0) {
      const Bars& bars = ZtImgViewProbe::bars(view);
      EXPECT_EQ(c.slider ? bars.m_minScrollSliderSize : bars.m_scrollSize, c.value);
    }
  }
}

TEST(ScrollSetters, RefusedWhileAPageIsShownLeavingTheSkinAlone) {
  ZtImgView view;
  view.resize(400, 300);
  view.show();
  QImage green(16, 16, QImage::Format_ARGB32);
  green.fill(Qt::green);
  ASSERT_EQ(view.enableScroll(true), 0u);
  ASSERT_EQ(view.setScrollSize(16), 0u);
  ASSERT_EQ(view.setNullScrollImage(&green), 0u);
  Page page(MakePage(800, 600, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view.addImage(page.get()), 0u);

  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const ZtRect centre{0, 0, 16, 16};
  EXPECT_EQ(view.setScrollSize(12), 1u);
  EXPECT_EQ(view.setScrollSize(9), 3u);  // the range is tested before the page
  EXPECT_EQ(view.setMinScrollSliderSize(20), 1u);
  EXPECT_EQ(view.setMinScrollSliderSize(7), 3u);
  EXPECT_EQ(view.setHScrollLeftImage(&red, &red, &red), 1u);
  EXPECT_EQ(view.setHScrollRightImage(&red, &red, &red), 1u);
  EXPECT_EQ(view.setVScrollTopImage(&red, &red, &red), 1u);
  EXPECT_EQ(view.setVScrollBottomImage(&red, &red, &red), 1u);
  EXPECT_EQ(view.setHScrollImage(&red, &centre), 1u);
  EXPECT_EQ(view.setVScrollImage(&red, &centre), 1u);
  EXPECT_EQ(view.setHScrollSliderImage(&red, &centre, &red, &centre, &red, &centre), 1u);
  EXPECT_EQ(view.setVScrollSliderImage(&red, &centre, &red, &centre, &red, &centre), 1u);
  EXPECT_EQ(view.setNullScrollImage(&red), 1u);
  EXPECT_EQ(view.enableScroll(false), 1u);

  // At real size both bars show, drawn with the skin set before the page.
  ASSERT_EQ(view.realSize(), 0u);
  ASSERT_TRUE(ZtImgViewProbe::hScroll(view) && ZtImgViewProbe::vScroll(view));
  EXPECT_EQ(ZtImgViewProbe::bars(view).m_scrollSize, 16);
  const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shot.pixel(392, 292), kGreen);          // corner: the green image, not the red one
  EXPECT_NE(shot.pixel(8, 292), kRed);              // left arrow: a grey fill
  EXPECT_EQ(qRed(shot.pixel(392, 200)), 220);       // vertical track: grey fill
  EXPECT_EQ(qGreen(shot.pixel(392, 200)), 220);
}

// ---- skin rules ----

TEST(ScrollSkin, SliderCentreKeepsTheBordersUnscaled) {
  // Only the horizontal bar, W = 400, S = 16: TL = 368 and a content of 1472 give a slider of
  // exactly 100 pixels at x = 16.
  Bars bars;
  bars.m_scrollSize = 16;
  bars.m_hScroll = true;
  const QSize size(400, 16);
  const Bars::Content content{0, 0, 1472, 16};
  ASSERT_EQ(bars.getHScrollSliderPos(size, content), QRect(16, 0, 100, 16));

  const QImage slider = ColumnCodedSlider();
  const ZtRect centre{4, 0, 196, 16};
  bars.setHScrollSliderImage(&slider, &centre, &slider, &centre, &slider, &centre);
  bars.m_pressStatus = Bars::HScrollSlider;
  const QImage drawn = Render(bars, size, content);
  EXPECT_EQ(CountColumns(drawn, 8, 16, 116, kRed), 4);
  EXPECT_EQ(CountColumns(drawn, 8, 16, 116, kGreen), 88);
  EXPECT_EQ(CountColumns(drawn, 8, 16, 116, kBlue), 8);
  EXPECT_EQ(drawn.pixel(19, 8), kRed);
  EXPECT_EQ(drawn.pixel(20, 8), kGreen);
  EXPECT_EQ(drawn.pixel(108, 8), kBlue);
}

struct CentreCase {
  const char* name;
  bool null;
  ZtRect centre;
  bool whole;  // the stored centre must be the whole image
};

TEST(ScrollSkin, InvalidCentresBecomeTheWholeImage) {
  const CentreCase cases[] = {
      {"valid", false, {4, 0, 196, 16}, false},
      {"right edge at the width", false, {4, 0, 204, 16}, false},
      {"right past the width", false, {4, 0, 205, 16}, true},
      {"left equals right", false, {100, 0, 100, 16}, true},
      {"negative top", false, {4, -1, 196, 16}, true},
      {"bottom past the height", false, {4, 0, 196, 17}, true},
      {"null centre", true, {0, 0, 0, 0}, true},
  };
  const QSize size(400, 16);
  const Bars::Content content{0, 0, 1472, 16};
  const QImage slider = ColumnCodedSlider();
  for (const CentreCase& c : cases) {
    Bars bars;
    bars.m_scrollSize = 16;
    bars.m_hScroll = true;
    bars.setHScrollSliderImage(&slider, c.null ? nullptr : &c.centre, nullptr, nullptr, nullptr, nullptr);
    const QImage drawn = Render(bars, size, content);
    const int red = CountColumns(drawn, 8, 16, 116, kRed);
    if (c.whole) {
      // Scaled as one piece from 204 to 100 columns, the 4 red ones shrink.
      EXPECT_LT(red, 4) << c.name;
      EXPECT_LT(CountColumns(drawn, 8, 16, 116, kBlue), 8) << c.name;
    } else {
      EXPECT_EQ(red, 4) << c.name;
    }
  }
}

TEST(ScrollSkin, NullClearsAndEmptyImageKeepsTheSlot) {
  Bars bars;
  bars.m_scrollSize = 16;
  bars.m_hScroll = true;
  const QSize size(400, 16);
  const Bars::Content content{0, 0, 1472, 16};
  const QImage slider = ColumnCodedSlider();
  const ZtRect centre{4, 0, 196, 16};
  bars.setHScrollSliderImage(&slider, &centre, &slider, &centre, &slider, &centre);

  // A valid pressed image with its centre, a null hover image and centre: the pressed centre is
  // (4, 0, 192, 16) and the hover slot is empty again.
  bars.setHScrollSliderImage(&slider, &centre, nullptr, nullptr, &slider, &centre);
  bars.m_moveStatus = Bars::HScroll;  // hover state for the slider
  QImage drawn = Render(bars, size, content);
  EXPECT_EQ(GreyAt(drawn, QPoint(60, 8)), 140);
  bars.m_pressStatus = Bars::HScrollSlider;
  drawn = Render(bars, size, content);
  EXPECT_EQ(CountColumns(drawn, 8, 16, 116, kRed), 4);
  EXPECT_EQ(CountColumns(drawn, 8, 16, 116, kBlue), 8);

  // An empty image with another centre keeps the stored image and its centre.
  const QImage empty;
  const ZtRect other{0, 0, 204, 16};
  bars.setHScrollSliderImage(&slider, &centre, nullptr, nullptr, &empty, &other);
  drawn = Render(bars, size, content);
  EXPECT_EQ(CountColumns(drawn, 8, 16, 116, kBlue), 8);
}

TEST(ScrollSkin, NinePatchScalesWholeWhenTheTargetIsSmallerThanTheBorders) {
  const QImage slider = ColumnCodedSlider();
  const QRect centre(4, 0, 192, 16);
  QImage canvas = Canvas(120, 16);
  {
    QPainter painter(&canvas);
    Bars::DrawImage(painter, QRect(0, 0, 100, 16), &slider, centre);
    Bars::DrawImage(painter, QRect(105, 0, 10, 16), &slider, centre);  // 10 < 4 + 8
    Bars::DrawImage(painter, QRect(116, 0, 4, 16), nullptr, centre);   // nothing for no image
  }
  EXPECT_EQ(CountColumns(canvas, 8, 0, 100, kRed), 4);
  EXPECT_EQ(CountColumns(canvas, 8, 0, 100, kGreen), 88);
  EXPECT_EQ(CountColumns(canvas, 8, 0, 100, kBlue), 8);
  EXPECT_EQ(CountColumns(canvas, 8, 105, 115, kRed), 0);
  EXPECT_EQ(canvas.pixel(105, 8), kGreen);
  EXPECT_EQ(canvas.pixel(117, 8), 0xff000000u);
}

// ---- geometry ----

struct PartCase {
  bool h;
  bool v;
  const char* part;
  QRect expected;
};

TEST(ScrollGeometry, PartRectanglesFollowTheShownBars) {
  // W = 400, H = 300, S = 16.
  const PartCase cases[] = {
      {true, true, "HScroll", QRect(0, 284, 384, 16)},       {true, false, "HScroll", QRect(0, 284, 400, 16)},
      {true, true, "HScrollLeft", QRect(0, 284, 16, 16)},    {true, false, "HScrollLeft", QRect(0, 284, 16, 16)},
      {true, true, "HScrollRight", QRect(368, 284, 16, 16)}, {true, false, "HScrollRight", QRect(384, 284, 16, 16)},
      {true, true, "VScroll", QRect(384, 0, 16, 284)},       {false, true, "VScroll", QRect(384, 0, 16, 300)},
      {true, true, "VScrollTop", QRect(384, 0, 16, 16)},     {false, true, "VScrollTop", QRect(384, 0, 16, 16)},
      {true, true, "VScrollBottom", QRect(384, 268, 16, 16)}, {false, true, "VScrollBottom", QRect(384, 284, 16, 16)},
      {true, true, "NullScroll", QRect(384, 284, 16, 16)},
  };
  const QSize size(400, 300);
  for (const PartCase& c : cases) {
    Bars bars;
    bars.m_scrollSize = 16;
    bars.m_hScroll = c.h;
    bars.m_vScroll = c.v;
    const std::string part = c.part;
    QRect got;
    if (part == "HScroll") got = bars.getHScrollPos(size);
    if (part == "HScrollLeft") got = bars.getHScrollLeftPos(size);
    if (part == "HScrollRight") got = bars.getHScrollRightPos(size);
    if (part == "VScroll") got = bars.getVScrollPos(size);
    if (part == "VScrollTop") got = bars.getVScrollTopPos(size);
    if (part == "VScrollBottom") got = bars.getVScrollBottomPos(size);
    if (part == "NullScroll") got = bars.getNullScrollPos(size);
    EXPECT_EQ(got, c.expected) << c.part << (c.h ? " h" : "") << (c.v ? " v" : "");
  }
}

struct SliderCase {
  const char* name;
  int width;
  int scrollSize;
  int minSlider;
  bool both;
  double left;
  double contentWidth;
  QRect expected;  // empty: no slider
};

TEST(ScrollGeometry, SliderIsProportionalWithAMinimumAndNeverDividesByZero) {
  const SliderCase cases[] = {
      // TL = 352, Wv = 384: length nearest(352 x 384 / 800) = 169.
      {"start", 400, 16, 8, true, 0, 800, QRect(16, 284, 169, 16)},
      {"scrolled to the end", 400, 16, 8, true, -416, 800, QRect(199, 284, 169, 16)},
      // 100 times wider than the viewport: M long, running from 0 to TL - M.
      {"minimum at start", 400, 16, 20, false, 0, 40000, QRect(16, 284, 20, 16)},
      {"minimum at end", 400, 16, 20, false, -39600, 40000, QRect(364, 284, 20, 16)},
      {"minimum halfway", 400, 16, 20, false, -19800, 40000, QRect(190, 284, 20, 16)},
      // Track exactly M long: the minimum slider fills it and does not move.
      {"track of length M", 40, 16, 8, false, -40, 80, QRect(16, 284, 8, 16)},
      // Too small for a slider, or nothing to show: no slider instead of a division by zero.
      {"track of zero length", 32, 16, 8, false, 0, 800, QRect()},
      {"negative track", 40, 16, 8, true, 0, 800, QRect()},
      {"track shorter than M", 50, 16, 20, false, 0, 5000, QRect()},
      {"empty content", 400, 16, 8, true, 0, 0, QRect()},
      {"reversed content", 400, 16, 8, true, 10, -10, QRect()},
  };
  for (const SliderCase& c : cases) {
    Bars bars;
    bars.m_scrollSize = c.scrollSize;
    bars.m_minScrollSliderSize = c.minSlider;
    bars.m_hScroll = true;
    bars.m_vScroll = c.both;
    const QSize size(c.width, 300);
    const Bars::Content content{c.left, 0, c.left + c.contentWidth, 600};
    const QRect got = bars.getHScrollSliderPos(size, content);
    if (c.expected.isNull())
      EXPECT_TRUE(got.isEmpty()) << c.name << ": " << got.x() << "," << got.width();
    else
      EXPECT_EQ(got, c.expected) << c.name << ": " << got.x() << "," << got.width();
    // The vertical slider follows the same rule along the other axis.
    Bars vertical;
    vertical.m_scrollSize = c.scrollSize;
    vertical.m_minScrollSliderSize = c.minSlider;
    vertical.m_vScroll = true;
    vertical.m_hScroll = c.both;
    const QRect v = vertical.getVScrollSliderPos(QSize(300, c.width), Bars::Content{0, c.left, 600, c.left + c.contentWidth});
    if (c.expected.isNull())
      EXPECT_TRUE(v.isEmpty()) << c.name;
    else
      EXPECT_EQ(v, QRect(284, c.expected.x(), 16, c.expected.width())) << c.name;
    // Drawing such bars never fails either.
    QImage canvas = Canvas(c.width, 300);
    QPainter painter(&canvas);
    bars.DrawScroll(painter, size, content);
  }
}

struct DragCase {
  const char* name;
  int width;
  int minSlider;
  bool both;
  double contentWidth;
  int offset;
  bool moves;
  float delta;
};

TEST(ScrollGeometry, SliderDragMovesTheContentProportionally) {
  const DragCase cases[] = {
      // dx x cw / TL with TL = 352.
      {"proportional", 400, 8, true, 800, 10, true, 10.0f * 800.0f / 352.0f},
      {"backwards", 400, 8, true, 800, -7, true, -7.0f * 800.0f / 352.0f},
      // dx x (cw - Wv) / (TL - M) with TL = 368, Wv = 400.
      {"at minimum length", 400, 20, false, 40000, 5, true, 5.0f * 39600.0f / 348.0f},
      // TL - M = 0 or TL = 0 or no content: nothing to drag.
      {"track of length M", 40, 8, false, 80, 3, false, 0},
      {"zero track", 32, 8, false, 800, 3, false, 0},
      {"empty content", 400, 8, true, 0, 3, false, 0},
  };
  for (const DragCase& c : cases) {
    Bars bars;
    bars.m_scrollSize = 16;
    bars.m_minScrollSliderSize = c.minSlider;
    bars.m_hScroll = true;
    bars.m_vScroll = c.both;
    float delta = -1;
    const bool moves = bars.sliderDragDelta(true, c.offset, QSize(c.width, 300), Bars::Content{0, 0, c.contentWidth, 600}, &delta);
    EXPECT_EQ(moves, c.moves) << c.name;
    if (c.moves) {
      EXPECT_FLOAT_EQ(delta, c.delta) << c.name;
    }
  }
}

struct HitCase {
  bool h;
  bool v;
  QPoint pos;
  Bars::MouseStatus expected;
};

TEST(ScrollGeometry, HitTestOrderAndEdges) {
  // W = 400, H = 300, S = 16, content 800 x 600 at the origin: horizontal slider x 16..184 with both
  // bars, vertical slider y 16..134.
  const HitCase cases[] = {
      {true, true, QPoint(16, 284), Bars::HScrollSlider},  {true, true, QPoint(184, 299), Bars::HScrollSlider},
      {true, true, QPoint(185, 290), Bars::HScroll},       {true, true, QPoint(15, 284), Bars::HScrollLeft},
      {true, true, QPoint(368, 290), Bars::HScrollRight},  {true, true, QPoint(383, 299), Bars::HScrollRight},
      {true, true, QPoint(384, 0), Bars::VScrollTop},      {true, true, QPoint(390, 16), Bars::VScrollSlider},
      {true, true, QPoint(390, 200), Bars::VScroll},       {true, true, QPoint(390, 268), Bars::VScrollBottom},
      {true, true, QPoint(384, 284), Bars::NullScroll},    {true, true, QPoint(399, 299), Bars::NullScroll},
      {true, true, QPoint(383, 283), Bars::None},          {true, true, QPoint(200, 100), Bars::None},
      {true, false, QPoint(399, 290), Bars::HScrollRight}, {true, false, QPoint(390, 100), Bars::None},
      {false, true, QPoint(390, 299), Bars::VScrollBottom}, {false, true, QPoint(100, 290), Bars::None},
      {false, false, QPoint(390, 290), Bars::None},
  };
  for (const HitCase& c : cases) {
    Bars bars;
    bars.m_scrollSize = 16;
    bars.m_hScroll = c.h;
    bars.m_vScroll = c.v;
    EXPECT_EQ(bars.hitTest(c.pos, QSize(400, 300), Bars::Content{0, 0, 800, 600}), c.expected)
        << c.pos.x() << "," << c.pos.y() << (c.h ? " h" : "") << (c.v ? " v" : "");
  }
}

// ---- drawing ----

struct StateCase {
  Bars::MouseStatus press;
  Bars::MouseStatus move;
  QPoint probe;
  int grey;  // -1: white
};

TEST(ScrollDrawing, FlatFillsFollowThePartStates) {
  // Both bars, W = 400, H = 300: left arrow at x 0..15, slider 16..184, right arrow 368..383.
  const StateCase cases[] = {
      {Bars::None, Bars::None, QPoint(200, 290), 220},           // track
      {Bars::None, Bars::None, QPoint(8, 290), 220},             // arrow, normal
      {Bars::None, Bars::None, QPoint(100, 290), 180},           // slider, normal
      {Bars::None, Bars::HScroll, QPoint(8, 290), 180},          // hover anywhere on the bar lights it
      {Bars::None, Bars::HScrollRight, QPoint(100, 290), 140},   // slider in hover
      {Bars::HScrollLeft, Bars::None, QPoint(8, 290), 140},      // pressed arrow
      {Bars::HScrollLeft, Bars::None, QPoint(375, 290), 180},    // the other arrow of the bar: hover
      {Bars::HScrollSlider, Bars::None, QPoint(100, 290), 100},  // pressed slider
      {Bars::HScrollLeft, Bars::None, QPoint(390, 8), 220},      // the vertical bar stays normal
      {Bars::None, Bars::VScrollTop, QPoint(390, 60), 140},      // vertical slider in hover
      {Bars::None, Bars::None, QPoint(390, 290), -1},            // corner
      {Bars::NullScroll, Bars::None, QPoint(390, 290), -1},      // a pressed corner looks the same
  };
  for (const StateCase& c : cases) {
    Bars bars;
    bars.m_scrollSize = 16;
    bars.m_hScroll = bars.m_vScroll = true;
    bars.m_pressStatus = c.press;
    bars.m_moveStatus = c.move;
    const QImage drawn = Render(bars, QSize(400, 300), Bars::Content{0, 0, 800, 600});
    if (c.grey < 0)
      EXPECT_EQ(drawn.pixel(c.probe), 0xffffffffu) << c.probe.x() << "," << c.probe.y();
    else
      EXPECT_EQ(drawn.pixel(c.probe), qRgb(c.grey, c.grey, c.grey)) << c.probe.x() << "," << c.probe.y();
  }
}

TEST(ScrollDrawing, HiddenBarsDrawNothingAndArrowImagesAreScaledWhole) {
  Bars bars;
  bars.m_scrollSize = 16;
  QImage untouched = Render(bars, QSize(100, 100), Bars::Content{0, 0, 400, 400});
  EXPECT_EQ(untouched, Canvas(100, 100));

  QImage arrow(8, 8, QImage::Format_ARGB32);
  arrow.fill(Qt::blue);
  bars.setHScrollLeftImage(&arrow, nullptr, nullptr);
  bars.m_hScroll = true;
  QImage drawn = Render(bars, QSize(100, 100), Bars::Content{0, 0, 400, 400});
  EXPECT_EQ(drawn.pixel(0, 84), kBlue);
  EXPECT_EQ(drawn.pixel(15, 99), kBlue);
  EXPECT_EQ(GreyAt(drawn, QPoint(16, 84)), 180);  // the slider starts after the arrow
  bars.m_moveStatus = Bars::HScroll;               // no hover image: grey hover fill
  drawn = Render(bars, QSize(100, 100), Bars::Content{0, 0, 400, 400});
  EXPECT_EQ(GreyAt(drawn, QPoint(8, 90)), 180);
}

}  // namespace
