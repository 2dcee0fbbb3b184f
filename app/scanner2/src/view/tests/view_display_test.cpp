// Image view display: the page copy, smallest rectangle, zoom, fit, rotation, limits and scale signal.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ZtImgViewLimits.h"
#include "imgview_test_util.h"

namespace {

using imgview_test::MakePage;
using imgview_test::Page;
using imgview_test::WarningCapture;

// The values index the name table in OpName, so a new operation must be added at the same position
// in both, and to the switch in RunOp.
enum Op { kRealSize, kFitSize, kFitWidth, kZoomIn, kZoomOut, kRotateLeft, kRotateRight, kRotate180 };

const char* OpName(Op op) {
  static const char* const names[] = {"realSize",  "fitWndSize", "fitWndWidth", "zoomIn",
                                      "zoomOut",   "rotateLeft", "rotateRight", "rotate180"};
  return names[op];
}

// Both zoom calls pass nullptr, so no event comes with them. The 99 after the switch differs from
// the results 0 and 1 that the tests compare with, so an operation without a case makes its test
// fail.
ZtResult RunOp(ZtImgView& view, Op op) {
  switch (op) {
    case kRealSize: return view.realSize();
    case kFitSize: return view.fitWndSize();
    case kFitWidth: return view.fitWndWidth();
    case kZoomIn: return view.zoomIn(nullptr);
    case kZoomOut: return view.zoomOut(nullptr);
    case kRotateLeft: return view.rotateLeft();
    case kRotateRight: return view.rotateRight();
    case kRotate180: return view.rotate180();
  }
  return 99;
}

// These are EXPECT checks, so one call reports every edge that is off, each with the case name.
// The tolerance of 0.001 pixel absorbs rounding in the scaled edges.
void ExpectRect(const ZtRectF& got, const ZtRectF& want, const char* name) {
  EXPECT_NEAR(got.left, want.left, 1e-3) << name;
  EXPECT_NEAR(got.top, want.top, 1e-3) << name;
  EXPECT_NEAR(got.right, want.right, 1e-3) << name;
  EXPECT_NEAR(got.bottom, want.bottom, 1e-3) << name;
}

// A shown 800 x 600 view with bars of 16 pixels, enabled or not.
std::unique_ptr<ZtImgView> MakeView(bool scroll, int width = 800, int height = 600) {
  // The size is set before show() because Qt delivers a hidden widget's resize event no later than
  // when it is shown. The view thus knows its area before a test adds a page.
  std::unique_ptr<ZtImgView> view(new ZtImgView);
  view->setScrollSize(16);
  view->enableScroll(scroll);
  view->resize(width, height);
  view->show();
  return view;
}

// Returns -1 when no signal has arrived. The tests expect scales of 0 or more, so a missing signal
// cannot pass for a reported scale.
double LastScale(const QSignalSpy& spy) { return spy.isEmpty() ? -1.0 : spy.last().at(0).toDouble(); }

// One page size and a list of operations run in order after addImage, with the state expected at
// the end. An empty list checks the first display of the page.
struct DisplayCase {
  const char* name;
  int pageWidth;
  int pageHeight;
  bool scroll;
  std::vector<Op> ops;
  ZtRectF expected;
  bool hScroll;
  bool vScroll;
  double scale;  // the last scaleChanged
};

// The first display takes the smaller side ratio but never enlarges: 1600 x 900 in 800 x 600 gives
// min(0.5, 0.667) = 0.5, so 800 x 450 with (600 - 450) / 2 = 75 above, while 400 x 300 stays at
// 1.0. A zoom step multiplies by 1.2: at 0.6 the page is 960 x 540, the horizontal bar leaves 584
// rows, and the top is (584 - 540) / 2 = 22.
TEST(ViewDisplay, DisplayRectangleFollowsTheRules) {
  // Operations that keep the page turn a display around its centre: the second zoom step keeps
  // (400, 292), so 1152 x 648 starts at (-176, -32). Fit width may overrun without a bar: 1000 x
  // 760 at 0.8 is 608 high, 8 over, and beside a 16 pixel bar it would shrink to 595.84 and fit.
  // For 1000 x 2000 the bar stays, so the scale is 784 / 1000. A quarter turn fits 900 x 1600
  // afresh: 600 / 1600 = 0.375.
  const DisplayCase cases[] = {
      {"small page at real size, centred", 400, 300, false, {}, {200, 150, 600, 450}, false, false, 1.0},
      {"wide page fitted to the width", 1600, 900, false, {}, {0, 75, 800, 525}, false, false, 0.5},
      {"tall page fitted to the height", 900, 1200, false, {}, {175, 0, 625, 600}, false, false, 0.5},
      {"same ratio fitted to the width", 1600, 1200, false, {}, {0, 0, 800, 600}, false, false, 0.5},
      {"zoom in: horizontal bar, centred above it", 1600, 900, true, {kZoomIn}, {-80, 22, 880, 562}, true, false, 0.6},
      {"zoom in twice: both bars", 1600, 900, true, {kZoomIn, kZoomIn}, {-176, -32, 976, 616}, true, true, 0.72},
      {"zoom out back to the fit", 1600, 900, true, {kZoomIn, kZoomOut}, {0, 75, 800, 525}, false, false, 0.5},
      {"small page zooms in centred", 400, 300, true, {kZoomIn}, {160, 120, 640, 480}, false, false, 1.2},
      {"zoom out at real size stays", 400, 300, true, {kZoomOut}, {200, 150, 600, 450}, false, false, 1.0},
      {"real size with bars", 1600, 900, true, {kRealSize}, {-400, -150, 1200, 750}, true, true, 1.0},
      {"real size without bars", 1600, 900, false, {kRealSize}, {-400, -150, 1200, 750}, false, false, 1.0},
      {"fit width runs below without a bar", 1000, 760, true, {kFitWidth}, {0, -4, 800, 604}, false, false, 0.8},
      {"fit width beside a vertical bar", 1000, 2000, true, {kFitWidth}, {0, -484, 784, 1084}, false, true, 0.784},
      {"fit width without bars", 1000, 2000, false, {kFitWidth}, {0, -500, 800, 1100}, false, false, 0.8},
      {"fit width enlarges a small page", 400, 300, true, {kFitWidth}, {0, 0, 800, 600}, false, false, 2.0},
      {"fit size after a zoom", 1600, 900, true, {kZoomIn, kFitSize}, {0, 75, 800, 525}, false, false, 0.5},
      {"rotate left fits anew", 1600, 900, true, {kRotateLeft}, {231.25f, 0, 568.75f, 600}, false, false, 0.375},
      {"rotate right after a zoom", 1600, 900, true, {kZoomIn, kRotateRight}, {231.25f, 0, 568.75f, 600}, false, false,
       0.375},
      {"rotate 180 keeps the zoom", 1600, 900, true, {kZoomIn, kRotate180}, {-80, 22, 880, 562}, true, false, 0.6},
  };
  for (const DisplayCase& c : cases) {
    std::unique_ptr<ZtImgView> view = MakeView(c.scroll);
    // The spy must be connected before addImage, because cases without operations take their scale
    // from the signal that addImage sends.
    QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);
    Page page(MakePage(c.pageWidth, c.pageHeight, ZTBASE_IMGTYPE_GRAY));
    ASSERT_EQ(view->addImage(page.get()), 0u) << c.name;
    // An ASSERT ends the whole test, so the cases after a failing one do not run. The streamed
    // names tell which case and operation stopped it.
    for (Op op : c.ops) ASSERT_EQ(RunOp(*view, op), 0u) << c.name << ": " << OpName(op);
    ExpectRect(ZtImgViewProbe::rect(*view), c.expected, c.name);
    EXPECT_TRUE(ZtImgViewProbe::shown(*view)) << c.name;
    EXPECT_EQ(ZtImgViewProbe::hScroll(*view), c.hScroll) << c.name;
    EXPECT_EQ(ZtImgViewProbe::vScroll(*view), c.vScroll) << c.name;
    // Some operations send no signal, such as the half turn or a zoom out at the limit. The value
    // then comes from an earlier step: 0.6 from the zoom before rotate 180.
    EXPECT_NEAR(LastScale(spy), c.scale, 1e-6) << c.name;
  }
}

struct SignalCase {
  const char* name;
  std::vector<Op> ops;
  int emitted;  // signals of the ops, after the one of addImage
};

// The 400 x 300 page already stands at real size, and real size and fit size still signal once.
// Silence is expected from the zoom out that is at its limit and from the half turn, which changes
// neither scale nor rectangle.
TEST(ViewDisplay, ScaleSignalOnlyWhenTheDisplayChanges) {
  const SignalCase cases[] = {
      {"zoom out at the limit", {kZoomOut}, 0},
      {"rotate 180", {kRotate180}, 0},
      {"real size", {kRealSize}, 1},
      {"fit size", {kFitSize}, 1},
      {"fit width", {kFitWidth}, 1},
      {"zoom in", {kZoomIn}, 1},
      {"quarter turn", {kRotateLeft}, 1},
  };
  for (const SignalCase& c : cases) {
    std::unique_ptr<ZtImgView> view = MakeView(true);
    Page page(MakePage(400, 300, ZTBASE_IMGTYPE_GRAY));
    QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);
    ASSERT_EQ(view->addImage(page.get()), 0u);
    // Fixes the starting count at the one signal of addImage, so that the later count can be
    // attributed to the operations alone.
    ASSERT_EQ(spy.count(), 1) << c.name;
    for (Op op : c.ops) ASSERT_EQ(RunOp(*view, op), 0u) << c.name;
    EXPECT_EQ(spy.count(), 1 + c.emitted) << c.name;
  }
}

// The limit is recognised by a call that succeeds without a signal. Starting at 0.5 with steps of
// 1.2, twenty steps reach about 19.17; the next would be 23.0 and is cut to 20.
TEST(ViewDisplay, ZoomStopsAtTwentyTimesAndAtTheSmallestRectangle) {
  std::unique_ptr<ZtImgView> view = MakeView(true);
  Page page(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view->addImage(page.get()), 0u);
  QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);
  int steps = 0;
  // The cap of 100 keeps the loop from running forever if the view never stops zooming. The check
  // on steps after the loop tells a real limit from the cap.
  for (; steps < 100; ++steps) {
    const int before = spy.count();
    ASSERT_EQ(view->zoomIn(nullptr), 0u);
    if (spy.count() == before) break;
  }
  EXPECT_LT(steps, 100);
  EXPECT_NEAR(LastScale(spy), 20.0, 1e-5);
  const ZtRectF top = ZtImgViewProbe::rect(*view);
  // The page sides times 20: 1600 becomes 32000 and 900 becomes 18000. The tolerance is wider than
  // in ExpectRect, as rounding weighs more at this size.
  EXPECT_NEAR(top.right - top.left, 32000.0, 0.05);
  EXPECT_NEAR(top.bottom - top.top, 18000.0, 0.05);
  EXPECT_TRUE(ZtImgViewProbe::hScroll(*view) && ZtImgViewProbe::vScroll(*view));
  // Once at the limit a further call changes nothing and says nothing.
  const int atLimit = spy.count();
  EXPECT_EQ(view->zoomIn(nullptr), 0u);
  EXPECT_EQ(spy.count(), atLimit);

  // On the way back, twenty divisions by 1.2 give about 0.52 and the next would give 0.43, below
  // the fit. The last step is therefore cut to 0.5, where the page is centred again and both bars
  // go.
  for (steps = 0; steps < 100; ++steps) {
    const int before = spy.count();
    ASSERT_EQ(view->zoomOut(nullptr), 0u);
    if (spy.count() == before) break;
  }
  EXPECT_LT(steps, 100);
  ExpectRect(ZtImgViewProbe::rect(*view), ZtRectF{0, 75, 800, 525}, "back to the fit");
  EXPECT_FALSE(ZtImgViewProbe::hScroll(*view) || ZtImgViewProbe::vScroll(*view));
  EXPECT_NEAR(LastScale(spy), 0.5, 1e-6);
}

// The page size and the displayed size after one fine step in from the first display.
struct FineStepCase {
  int pageWidth;
  int pageHeight;
  float grownWidth;
  float grownHeight;
};

// The step is taken from the page and not from the displayed size: 1600 x 900 adds 16 and 9 to the
// fit of 800 x 450 and gives 816 x 459. For 50 x 40 one per cent would be 0.5 and 0.4, so each
// side grows by a whole pixel.
TEST(ViewDisplay, ControlMakesTheStepOnePerCentOfThePage) {
  const FineStepCase cases[] = {
      {50, 40, 51, 41},          // 1 % is less than a pixel: one pixel per step
      {400, 300, 404, 303},      // at real size
      {1600, 900, 816, 459},     // from the fit of 800 x 450
  };
  for (const FineStepCase& c : cases) {
    std::unique_ptr<ZtImgView> view = MakeView(true);
    Page page(MakePage(c.pageWidth, c.pageHeight, ZTBASE_IMGTYPE_GRAY));
    ASSERT_EQ(view->addImage(page.get()), 0u);
    const ZtRectF before = ZtImgViewProbe::rect(*view);
    // zoomIn gets no event here, so Control has to be pressed on the view before the call for the
    // fine step to apply.
    QTest::keyPress(view.get(), Qt::Key_Control, Qt::ControlModifier);
    ASSERT_EQ(view->zoomIn(nullptr), 0u);
    ZtRectF r = ZtImgViewProbe::rect(*view);
    EXPECT_NEAR(r.right - r.left, c.grownWidth, 1e-3) << c.pageWidth;
    EXPECT_NEAR(r.bottom - r.top, c.grownHeight, 1e-3) << c.pageWidth;
    // Shift together with Control is not the fine step.
    QTest::keyPress(view.get(), Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(view->zoomOut(nullptr), 0u);
    QTest::keyRelease(view.get(), Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(view.get(), Qt::Key_Control, Qt::NoModifier);
    r = ZtImgViewProbe::rect(*view);
    ExpectRect(r, before, "a plain step back reaches the limit");
  }
}

// The two pages of equal size differ in grey value, so the test can tell a kept display from a
// page that was not replaced.
TEST(ViewDisplay, PagesOfOneSizeKeepZoomAndScroll) {
  std::unique_ptr<ZtImgView> view = MakeView(true);
  Page first(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY, [](ZtUInt, ZtUInt, ZtByte* p) { p[0] = 10; }));
  Page second(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY, [](ZtUInt, ZtUInt, ZtByte* p) { p[0] = 200; }));
  Page other(MakePage(800, 800, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view->addImage(first.get()), 0u);
  ASSERT_EQ(view->zoomIn(nullptr), 0u);
  const ZtRectF zoomed = ZtImgViewProbe::rect(*view);
  // Connected after the zoom, so the count covers just the two addImage calls that follow.
  QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);

  ASSERT_EQ(view->addImage(second.get()), 0u);
  ExpectRect(ZtImgViewProbe::rect(*view), zoomed, "same size");
  EXPECT_TRUE(ZtImgViewProbe::hScroll(*view));
  EXPECT_EQ(spy.count(), 0);
  // The rectangle alone would look the same if the old page were still held; the value 200 proves
  // that the second page is in place.
  EXPECT_EQ(qGray(ZtImgViewProbe::qImage(*view)->pixel(5, 5)), 200);

  ASSERT_EQ(view->addImage(other.get()), 0u);
  // A page of another size is fitted anew: min(800 / 800, 600 / 800) = 0.75 gives 600 x 600,
  // centred with 100 pixels on either side.
  ExpectRect(ZtImgViewProbe::rect(*view), ZtRectF{100, 0, 700, 600}, "other size");
  EXPECT_FALSE(ZtImgViewProbe::hScroll(*view));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_NEAR(LastScale(spy), 0.75, 1e-6);
}

// The bytes are in the memory order of the page type, while shown is the resulting colour. For BGR
// {0, 128, 255} is blue, green, red, which shows as red 255, green 128, blue 0.
struct ColourCase {
  const char* name;
  ZtUInt type;
  std::vector<ZtByte> bytes;  // of pixel (0, 0); one byte (0 or 1) for 1-bit pages
  QRgb shown;
  ZtUInt copyType;
};

TEST(ViewDisplay, CopyShowsTheRightColours) {
  const ColourCase cases[] = {
      {"BGR held as RGB", ZTBASE_IMGTYPE_BGR, {0, 128, 255}, qRgb(255, 128, 0), ZTBASE_IMGTYPE_RGB},
      {"RGB", ZTBASE_IMGTYPE_RGB, {255, 128, 0}, qRgb(255, 128, 0), ZTBASE_IMGTYPE_RGB},
      {"BGRA held as RGBA", ZTBASE_IMGTYPE_BGRA, {0, 0, 255, 255}, qRgba(255, 0, 0, 255), ZTBASE_IMGTYPE_RGBA},
      {"grey", ZTBASE_IMGTYPE_GRAY, {77}, qRgb(77, 77, 77), ZTBASE_IMGTYPE_GRAY},
      {"1 bit set is white", ZTBASE_IMGTYPE_BINARY, {1}, qRgb(255, 255, 255), ZTBASE_IMGTYPE_BINARY},
      {"1 bit clear is black", ZTBASE_IMGTYPE_BINARY, {0}, qRgb(0, 0, 0), ZTBASE_IMGTYPE_BINARY},
  };
  for (const ColourCase& c : cases) {
    std::unique_ptr<ZtImgView> view = MakeView(false);
    // A width of 21 leaves padding at the row ends of most types: 63 bytes of RGB fill up to 64,
    // 21 of grey to 24 and 3 of 1-bit to 4. A reader that ignored the padding would drift from row
    // to row, which shows in row 2.
    Page page(MakePage(21, 3, c.type, [&](ZtUInt x, ZtUInt, ZtByte* p) {
      if (x == 20) {  // the last column shows that rows are read with the right stride
        // The marker has to differ from the case colour: a 1-bit page gets the opposite bit, the
        // others 0x33 in every channel, a value that no case uses.
        std::memset(p, c.type == ZTBASE_IMGTYPE_BINARY ? !c.bytes[0] : 0x33, c.bytes.size());
        return;
      }
      std::memcpy(p, c.bytes.data(), c.bytes.size());
    }));
    ASSERT_EQ(view->addImage(page.get()), 0u) << c.name;
    const QImage* shown = ZtImgViewProbe::qImage(*view);
    ASSERT_NE(shown, nullptr) << c.name;
    EXPECT_EQ(shown->pixel(0, 0), c.shown) << c.name;
    EXPECT_EQ(shown->pixel(19, 2), c.shown) << c.name;
    EXPECT_NE(shown->pixel(20, 2), c.shown) << c.name;
    ZtImage copy = nullptr;
    // getImage hands out the page the view itself holds, so the caller must not destroy it.
    ASSERT_EQ(view->getImage(&copy), 0u);
    ZtImageInfo info;
    ASSERT_EQ(ZtBase_GetImageInfo(copy, &info), 0u);
    EXPECT_EQ(info.type, c.copyType) << c.name;
    EXPECT_EQ(info.origin, ZTBASE_IMGORIGIN_TOP) << c.name;
    // What the view paints is the page: the centre of the display shows the colour.
    const QImage shot = view->grab().toImage();
    // The page lies at (389.5, 298.5) to (410.5, 301.5) in the 800 x 600 view. Column 398 is well
    // inside it and clear of the marker column at the right.
    EXPECT_EQ(shot.pixel(400 - 2, 300), c.shown | 0xff000000u) << c.name;
  }
}

// The rows lie in memory from the bottom up, so the second stored row, filled with 250, must come
// out as row 0 of the shown image.
TEST(ViewDisplay, BottomFirstPagesAreShownTopRowFirst) {
  std::unique_ptr<ZtImgView> view = MakeView(false);
  ZtImage image = nullptr;
  ASSERT_EQ(ZtBase_CreateImage(4, 2, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_BOTTOM, &image), 0u);
  Page page(image);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  std::memset(data, 10, info.widthStep);                 // stored first: the bottom row
  std::memset(data + info.widthStep, 250, info.widthStep);  // the top row
  ASSERT_EQ(view->addImage(image), 0u);
  EXPECT_EQ(qGray(ZtImgViewProbe::qImage(*view)->pixel(0, 0)), 250);
  EXPECT_EQ(qGray(ZtImgViewProbe::qImage(*view)->pixel(0, 1)), 10);
}

TEST(ViewDisplay, TheCallerKeepsAndMayFreeItsPage) {
  std::unique_ptr<ZtImgView> view = MakeView(false);
  // Held as a plain handle because the test destroys it itself further down. The factors keep the
  // values within a byte: 63 * 4 = 252 and 47 * 5 = 235.
  ZtImage original = MakePage(64, 48, ZTBASE_IMGTYPE_RGB, [](ZtUInt x, ZtUInt y, ZtByte* p) {
    p[0] = static_cast<ZtByte>(x * 4);
    p[1] = static_cast<ZtByte>(y * 5);
    p[2] = 9;
  });
  ASSERT_EQ(view->addImage(original), 0u);
  ZtImage copy = nullptr;
  ASSERT_EQ(view->getImage(&copy), 0u);
  ASSERT_NE(copy, original);
  ZtBase_DestroyImage(original);  // the view paints from its own copy
  const QImage shot = view->grab().toImage();
  // The page is centred at (368, 276), since (800 - 64) / 2 = 368 and (600 - 48) / 2 = 276. Its
  // pixel (10, 20) therefore shows 10 * 4 = 40, 20 * 5 = 100 and 9.
  EXPECT_EQ(shot.pixel(368 + 10, 276 + 20), qRgb(40, 100, 9));
  ZtImagePixel pixel;
  ASSERT_EQ(ZtBase_GetImagePixel(copy, 63, 47, &pixel), 0u);
  EXPECT_EQ(pixel.r, 252);
  EXPECT_EQ(pixel.g, 235);
  ZtImage none = nullptr;
  view->clearImage();
  // An empty view is no error for getImage: it succeeds and hands back null. A null argument is an
  // error and gives 3, for getImage and addImage alike.
  ASSERT_EQ(view->getImage(&none), 0u);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(view->getImage(nullptr), 3u);
  EXPECT_EQ(view->addImage(nullptr), 3u);
}

// A handed-over page already as the view keeps it is shown without a copy; others are copied as addImage
// copies them, and the view frees what it was given either way.
TEST(ViewDisplay, AHandedOverPageIsKeptItselfWhenItNeedsNoCopy) {
  std::unique_ptr<ZtImgView> view = MakeView(false);
  const auto fill = [](ZtUInt x, ZtUInt y, ZtByte* p) {
    p[0] = static_cast<ZtByte>(x * 4);
    p[1] = static_cast<ZtByte>(y * 5);
    p[2] = 9;
  };
  // A plain handle again, because takeImage passes the ownership to the view; the test must not
  // free it as well.
  ZtImage rgb = MakePage(64, 48, ZTBASE_IMGTYPE_RGB, fill);
  ASSERT_EQ(view->takeImage(rgb), 0u);
  ZtImage shown = nullptr;
  ASSERT_EQ(view->getImage(&shown), 0u);
  EXPECT_EQ(shown, rgb);
  EXPECT_EQ(view->grab().toImage().pixel(368 + 10, 276 + 20), qRgb(40, 100, 9));

  ZtImage bgr = MakePage(64, 48, ZTBASE_IMGTYPE_BGR, fill);  // BGR is kept as RGB: a copy
  ASSERT_EQ(view->takeImage(bgr), 0u);
  // The handle fetched before belonged to the page that has just been replaced, so it has to be
  // fetched again.
  ASSERT_EQ(view->getImage(&shown), 0u);
  // bgr belongs to the view since takeImage, so it is merely compared as a handle and not used.
  EXPECT_NE(shown, bgr);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(shown, &info);
  EXPECT_EQ(info.type, static_cast<ZtUInt>(ZTBASE_IMGTYPE_RGB));
  // The same fill writes the bytes 40, 100, 9, which are now blue, green, red. The colour is thus
  // the reverse of the RGB page at the same spot.
  EXPECT_EQ(view->grab().toImage().pixel(368 + 10, 276 + 20), qRgb(9, 100, 40));
  EXPECT_EQ(view->takeImage(nullptr), 3u);
}

// A refused operation returns 1 and must leave rectangle and scale signal alone. The same list
// runs in both states, first on an empty view and then during a pan.
TEST(ViewDisplay, OperationsAreRefusedWithoutAPageAndWhilePanning) {
  const Op ops[] = {kRealSize, kFitSize, kFitWidth, kZoomIn, kZoomOut, kRotateLeft, kRotateRight, kRotate180};
  std::unique_ptr<ZtImgView> view = MakeView(true);
  QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);
  for (Op op : ops) EXPECT_EQ(RunOp(*view, op), 1u) << "no page: " << OpName(op);
  EXPECT_EQ(spy.count(), 0);

  Page page(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view->addImage(page.get()), 0u);
  // At 0.6 the page is 960 wide in a view of 800, which gives the drag something to pan.
  ASSERT_EQ(view->zoomIn(nullptr), 0u);
  const ZtRectF before = ZtImgViewProbe::rect(*view);
  QTest::mouseMove(view.get(), QPoint(400, 300));
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  // Makes sure that the press really started the pan; otherwise the refusals below would be tested
  // in the wrong state.
  ASSERT_EQ(ZtImgViewProbe::operate(*view), 1);
  // Drops the signals of addImage and zoomIn, so that the zero count below speaks for the refused
  // calls.
  spy.clear();
  for (Op op : ops) EXPECT_EQ(RunOp(*view, op), 1u) << "panning: " << OpName(op);
  EXPECT_EQ(view->showColorInfo(true), 1u);
  EXPECT_EQ(view->setScrollSize(12), 1u);
  ExpectRect(ZtImgViewProbe::rect(*view), before, "unchanged while panning");
  EXPECT_EQ(spy.count(), 0);
  // Operations that are never refused.
  EXPECT_EQ(view->enableHighQuality(false), 0u);
  // Releasing the button ends the pan, and the zoom that was refused a moment ago is accepted
  // again.
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  EXPECT_EQ(view->zoomIn(nullptr), 0u);
}

// Without an area the page is accepted but not shown, and the scale is reported as 0. Operations
// still succeed in this state, as a page is present.
TEST(ViewDisplay, PageAddedWithoutAreaAppearsOnTheNextResize) {
  ZtImgView view;
  view.resize(0, 0);
  QSignalSpy spy(&view, &ZtImgView::scaleChanged);
  Page page(MakePage(400, 300, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view.addImage(page.get()), 0u);
  EXPECT_FALSE(ZtImgViewProbe::shown(view));
  EXPECT_NEAR(LastScale(spy), 0.0, 1e-9);
  ASSERT_EQ(view.realSize(), 0u);  // nothing to show, but 1.0 all the same
  EXPECT_NEAR(LastScale(spy), 1.0, 1e-9);
  EXPECT_FALSE(ZtImgViewProbe::shown(view));
  EXPECT_FALSE(ZtImgViewProbe::hScroll(view) || ZtImgViewProbe::vScroll(view));
  ASSERT_EQ(view.zoomIn(nullptr), 0u);
  EXPECT_FALSE(ZtImgViewProbe::shown(view));

  view.resize(800, 600);
  // Qt holds back the resize event of a hidden widget until it is shown, so the new size reaches
  // the view by this call. The display is then worked out from scratch: 400 x 300 at 1.0, centred.
  view.show();
  EXPECT_TRUE(ZtImgViewProbe::shown(view));
  ExpectRect(ZtImgViewProbe::rect(view), ZtRectF{200, 150, 600, 450}, "after the resize");
  EXPECT_NEAR(LastScale(spy), 1.0, 1e-9);
}

// The new size starts from the fit and forgets the 0.6 of the zoom: min(400 / 1600, 500 / 900) =
// 0.25 gives 400 x 225, with (500 - 225) / 2 = 137.5 above. One resize must send exactly one
// signal.
TEST(ViewDisplay, ResizeDiscardsTheZoom) {
  std::unique_ptr<ZtImgView> view = MakeView(true);
  Page page(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view->addImage(page.get()), 0u);
  ASSERT_EQ(view->zoomIn(nullptr), 0u);
  QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);
  view->resize(400, 500);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_NEAR(LastScale(spy), 0.25, 1e-6);
  ExpectRect(ZtImgViewProbe::rect(*view), ZtRectF{0, 137.5f, 400, 362.5f}, "after the resize");
  EXPECT_FALSE(ZtImgViewProbe::hScroll(*view));
}

TEST(ViewDisplay, ClearAndDestructionReportScaleZero) {
  std::unique_ptr<ZtImgView> view = MakeView(true);
  Page page(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view->addImage(page.get()), 0u);
  ASSERT_EQ(view->zoomIn(nullptr), 0u);
  QSignalSpy spy(view.get(), &ZtImgView::scaleChanged);
  ASSERT_EQ(view->clearImage(), 0u);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(LastScale(spy), 0.0);
  ExpectRect(ZtImgViewProbe::rect(*view), ZtRectF{0, 0, 0, 0}, "cleared");
  EXPECT_FALSE(ZtImgViewProbe::shown(*view) || ZtImgViewProbe::hScroll(*view));
  // The page is added again so that the view is not empty when it is destroyed below.
  ASSERT_EQ(view->addImage(page.get()), 0u);
  // Starts at -1 so that a missing signal is not taken for a reported 0. The variable is captured
  // by reference and must outlive the view, which reset() ensures by destroying it here.
  double last = -1;
  QObject::connect(view.get(), &ZtImgView::scaleChanged, [&last](double s) { last = s; });
  view.reset();  // destroys the view, which empties itself
  EXPECT_EQ(last, 0.0);
}

// The turns add up, each starting from the result of the one before. A left turn moves (x, y) to
// (y, width - 1 - x): (0, 0) goes to (0, 1599), and the next one, now with width 900, takes that
// to (1599, 899). A right turn moves (x, y) to (height - 1 - y, x).
TEST(ViewDisplay, QuarterTurnsSwapTheResolutionWithTheAxes) {
  std::unique_ptr<ZtImgView> view = MakeView(true);
  // Pixel (0, 0) black, the rest white; 300 dpi across, 150 dpi down.
  Page page(MakePage(1600, 900, ZTBASE_IMGTYPE_GRAY,
                     [](ZtUInt x, ZtUInt y, ZtByte* p) { p[0] = x == 0 && y == 0 ? 0 : 255; }));
  ASSERT_EQ(ZtBase_SetImageDpi(page.get(), 300, 150), 0u);
  ASSERT_EQ(view->addImage(page.get()), 0u);

  struct Turn {
    Op op;
    ZtUInt width;
    ZtUInt height;
    ZtUInt xDpi;
    ZtUInt yDpi;
    ZtUInt blackX;  // where the first pixel of the page went
    ZtUInt blackY;
  };
  const Turn turns[] = {
      {kRotateLeft, 900, 1600, 150, 300, 0, 1599},   // anticlockwise: the top-left corner goes down
      {kRotateLeft, 1600, 900, 300, 150, 1599, 899},
      {kRotate180, 1600, 900, 300, 150, 0, 0},
      {kRotateRight, 900, 1600, 150, 300, 899, 0},
      {kRotateRight, 1600, 900, 300, 150, 1599, 899},
  };
  for (const Turn& t : turns) {
    ASSERT_EQ(RunOp(*view, t.op), 0u) << OpName(t.op);
    ZtImage shown = nullptr;
    ASSERT_EQ(view->getImage(&shown), 0u);
    ZtImageInfo info;
    ZtBase_GetImageInfo(shown, &info);
    EXPECT_EQ(info.width, t.width) << OpName(t.op);
    EXPECT_EQ(info.height, t.height) << OpName(t.op);
    ZtUInt x = 0;
    ZtUInt y = 0;
    ZtBase_GetImageDpi(shown, &x, &y);
    EXPECT_EQ(x, t.xDpi) << OpName(t.op);
    EXPECT_EQ(y, t.yDpi) << OpName(t.op);
    ZtImagePixel pixel;
    ASSERT_EQ(ZtBase_GetImagePixel(shown, t.blackX, t.blackY, &pixel), 0u);
    EXPECT_EQ(pixel.r, 0) << OpName(t.op);
    // The page record and the QImage used for painting are checked separately, as both have to
    // follow the turn.
    EXPECT_EQ(qGray(ZtImgViewProbe::qImage(*view)->pixel(t.blackX, t.blackY)), 0) << OpName(t.op);
  }
  // The caller's page is untouched by all of it.
  ZtUInt x = 0;
  ZtUInt y = 0;
  ZtBase_GetImageDpi(page.get(), &x, &y);
  EXPECT_EQ(x, 300u);
  EXPECT_EQ(y, 150u);
}

// bytes is the size of the page's own buffer and is expected even for refused pages; fits also
// depends on the copy the view would need and on the side lengths.
struct LimitCase {
  const char* name;
  ZtUInt width;
  ZtUInt height;
  ZtUInt type;
  uint64_t bytes;
  bool fits;
};

TEST(ViewLimits, SizesAreComputedInSixtyFourBits) {
  const LimitCase cases[] = {
      {"grey 1 x 1", 1, 1, ZTBASE_IMGTYPE_GRAY, 4, true},
      {"rgb rows are padded", 3, 2, ZTBASE_IMGTYPE_RGB, 24, true},
      {"1-bit rows are padded", 9, 1, ZTBASE_IMGTYPE_BINARY, 4, true},
      {"A4 at 600 dpi in colour", 4960, 7016, ZTBASE_IMGTYPE_RGB, 4960ull * 3 * 7016, true},
      {"just under 2 GiB", 46340, 46340, ZTBASE_IMGTYPE_GRAY, 46340ull * 46340, true},
      {"past int in 32 bits", 60000, 60000, ZTBASE_IMGTYPE_GRAY, 3600000000ull, false},
      {"past 32 bits", 65536, 65536, ZTBASE_IMGTYPE_RGBA, 17179869184ull, false},
      {"1-bit page whose grey copy is too large", 60000, 60000, ZTBASE_IMGTYPE_BINARY, 7500ull * 60000, false},
      {"side too long for a Qt row", 67108864, 1, ZTBASE_IMGTYPE_GRAY, 67108864ull, false},
  };
  for (const LimitCase& c : cases) {
    EXPECT_EQ(ztimgview::PageBufferBytes(c.width, c.height, c.type), c.bytes) << c.name;
    std::string message;
    const ZtResult result = ztimgview::CheckPageSize(c.width, c.height, c.type, &message);
    EXPECT_EQ(result, c.fits ? ZTBASE_ERR_OK : ZTBASE_ERR_NOTSUPPORT) << c.name;
    // A message is written exactly when the page is refused; for an accepted page it stays empty.
    EXPECT_EQ(message.empty(), c.fits) << c.name;
  }
}

// The refusal must come from the sizes in the record alone, and must leave the page shown before
// in place.
TEST(ViewLimits, ATooLargePageIsRefusedBeforeItIsCopied) {
  struct Fake {
    const char* name;
    ZtUInt width;
    ZtUInt height;
    ZtUInt type;
    ZtUInt widthStep;
  };
  const Fake fakes[] = {
      {"grey of 3.6 GB", 60000, 60000, ZTBASE_IMGTYPE_GRAY, 60000},
      {"1-bit whose grey copy is 3.6 GB", 60000, 60000, ZTBASE_IMGTYPE_BINARY, 7500},
      {"BGR of 4 GB, copied as RGB", 37000, 38000, ZTBASE_IMGTYPE_BGR, 111000},
  };
  std::unique_ptr<ZtImgView> view = MakeView(true);
  Page shown(MakePage(400, 300, ZTBASE_IMGTYPE_GRAY));
  ASSERT_EQ(view->addImage(shown.get()), 0u);
  ZtImage before = nullptr;
  view->getImage(&before);
  // The pixels are never read: the buffer is far smaller than the size the record claims.
  ZtByte tiny[16] = {0};
  for (const Fake& f : fakes) {
    const ZtImageInfo info{f.width, f.height, f.type, f.widthStep, ZTBASE_IMGORIGIN_TOP};
    ZtImage fake = nullptr;
    ASSERT_EQ(ZtBase_CreateImageWithData(tiny, &info, &fake), 0u) << f.name;
    Page page(fake);
    // Created afresh for each page and after the fake is made, so the single expected message can
    // be put down to this addImage call.
    WarningCapture warnings;
    EXPECT_EQ(view->addImage(fake), ZTBASE_ERR_NOTSUPPORT) << f.name;
    ASSERT_EQ(warnings.messages().size(), 1) << f.name;
    const QString text = warnings.messages().first();
    EXPECT_TRUE(text.contains("too large to show")) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString("%1 x %2").arg(f.width).arg(f.height))) << qPrintable(text);
    ZtImage after = nullptr;
    view->getImage(&after);
    // The same handle as before means that the old page was neither dropped nor copied anew.
    EXPECT_EQ(after, before) << f.name;
    ExpectRect(ZtImgViewProbe::rect(*view), ZtRectF{200, 150, 600, 450}, f.name);
  }
}

// The region is given by its edges, with right and bottom exclusive: 50 - 10 and 60 - 20 give a
// copy of 40 x 40. Each pixel holds its column number, so the 10 at the copy's corner shows where
// the region begins.
TEST(ViewLimits, TheRegionOfInterestIsWhatIsCopied) {
  std::unique_ptr<ZtImgView> view = MakeView(false);
  Page page(MakePage(100, 80, ZTBASE_IMGTYPE_GRAY, [](ZtUInt x, ZtUInt, ZtByte* p) { p[0] = static_cast<ZtByte>(x); }));
  const ZtImageRoi roi{10, 20, 50, 60};
  ASSERT_EQ(ZtBase_SetImageROI(page.get(), &roi), 0u);
  ASSERT_EQ(view->addImage(page.get()), 0u);
  const QImage* shown = ZtImgViewProbe::qImage(*view);
  EXPECT_EQ(shown->size(), QSize(40, 40));
  EXPECT_EQ(qGray(shown->pixel(0, 0)), 10);
}

}  // namespace
