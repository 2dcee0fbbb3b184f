// Image view input driven by QTest: pixel under the mouse, colour tooltip, cursor, panning, wheel,
// keys, scrollbar presses, drags and drops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imgview_test_util.h"

namespace {

using imgview_test::MakePage;
using imgview_test::Page;
using Bars = ZtScrollBars;

void ExpectRect(const ZtRectF& got, const ZtRectF& want, const std::string& name) {
  EXPECT_NEAR(got.left, want.left, 1e-3) << name;
  EXPECT_NEAR(got.top, want.top, 1e-3) << name;
  EXPECT_NEAR(got.right, want.right, 1e-3) << name;
  EXPECT_NEAR(got.bottom, want.bottom, 1e-3) << name;
}

// A shown 800 x 600 view with bars of 16 pixels enabled, as the main window has it.
class ViewInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(view.setScrollSize(16), 0u);
    ASSERT_EQ(view.enableScroll(true), 0u);
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&view, &enter);
  }
  void TearDown() override {
    // A tooltip hides after a delay; the next test must not find it under the mouse.
    QToolTip::hideText();
    tooltipGone();
  }
  static bool tooltipGone() {
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
  }

  void show(ZtUInt width, ZtUInt height, ZtUInt type = ZTBASE_IMGTYPE_GRAY,
            const std::function<void(ZtUInt, ZtUInt, ZtByte*)>& fill = nullptr) {
    Page page(MakePage(width, height, type, fill));
    ASSERT_EQ(view.addImage(page.get()), 0u);
  }
  // The cursor goes there (the view reads QCursor::pos for its hover and cursor shape) and the view
  // gets the move with the buttons held at that moment.
  void moveTo(const QPoint& p) {
    QCursor::setPos(view.mapToGlobal(p));
    QCoreApplication::processEvents();
    QMouseEvent move(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, QApplication::mouseButtons(),
                     QApplication::keyboardModifiers());
    QApplication::sendEvent(&view, &move);
  }
  void press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    moveTo(p);
    QTest::mousePress(&view, button, Qt::NoModifier, p);
  }
  void release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(&view, button, Qt::NoModifier, p);
  }
  void click(const QPoint& p) {
    press(p);
    release(p);
  }
  void wheel(const QPoint& p, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(QPointF(p), QPointF(view.mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
  }
  ZtRectF rect() const { return ZtImgViewProbe::rect(view); }

  ZtImgView view;
};

TEST_F(ViewInput, ColourTooltipShowsThePixelUnderTheMouse) {
  show(400, 300, ZTBASE_IMGTYPE_RGB, [](ZtUInt x, ZtUInt y, ZtByte* p) {
    const bool marked = x == 12 && y == 34;
    p[0] = 255;
    p[1] = marked ? 128 : 255;
    p[2] = marked ? 0 : 255;
  });
  QSignalSpy spy(&view, &ZtImgView::mousePos);
  ASSERT_EQ(view.showColorInfo(true), 0u);
  moveTo(QPoint(200 + 12, 150 + 34));  // the page lies at (200, 150) at real size
  ASSERT_FALSE(spy.isEmpty());
  EXPECT_EQ(spy.last().at(0).toInt(), 12);
  EXPECT_EQ(spy.last().at(1).toInt(), 34);
  EXPECT_EQ(QToolTip::text(), QString("X: 12, Y: 34\nRGB(255, 128, 0)\nHTML(#FF8000)"));
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);

  // Off the page: (0, 0), no tooltip, the arrow.
  moveTo(QPoint(100, 100));
  EXPECT_EQ(spy.last().at(0).toInt(), 0);
  EXPECT_EQ(spy.last().at(1).toInt(), 0);
  EXPECT_TRUE(tooltipGone());
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

  // Without colour info the position is still reported, with the arrow and no tooltip.
  ASSERT_EQ(view.showColorInfo(false), 0u);
  moveTo(QPoint(200 + 12, 150 + 34));
  EXPECT_EQ(spy.last().at(0).toInt(), 12);
  EXPECT_TRUE(tooltipGone());
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

struct ColourCase {
  const char* name;
  ZtUInt type;
  std::vector<ZtByte> bytes;
  const char* rgb;
};

TEST_F(ViewInput, ColourTooltipOfEachPageType) {
  const ColourCase cases[] = {
      {"1-bit white", ZTBASE_IMGTYPE_BINARY, {1}, "RGB(255, 255, 255)\nHTML(#FFFFFF)"},
      {"1-bit black", ZTBASE_IMGTYPE_BINARY, {0}, "RGB(0, 0, 0)\nHTML(#000000)"},
      {"grey", ZTBASE_IMGTYPE_GRAY, {77}, "RGB(77, 77, 77)\nHTML(#4D4D4D)"},
      {"BGR", ZTBASE_IMGTYPE_BGR, {0, 128, 255}, "RGB(255, 128, 0)\nHTML(#FF8000)"},
      {"RGBA", ZTBASE_IMGTYPE_RGBA, {1, 2, 3, 4}, "RGB(1, 2, 3)\nHTML(#010203)"},
  };
  ASSERT_EQ(view.showColorInfo(true), 0u);
  for (const ColourCase& c : cases) {
    show(40, 30, c.type, [&](ZtUInt, ZtUInt, ZtByte* p) { std::memcpy(p, c.bytes.data(), c.bytes.size()); });
    moveTo(QPoint(380 + 5, 285 + 6));
    EXPECT_EQ(QToolTip::text(), QString("X: 5, Y: 6\n") + c.rgb) << c.name;
  }
}

struct PixelCase {
  ZtRectF rect;
  int mouseX;
  int column;  // -1: over no page pixel
};

TEST_F(ViewInput, PagePixelTruncatesTowardZero) {
  const PixelCase cases[] = {
      // Twice the page size from L = 100.
      {{100, 0, 900, 600}, 101, 0},
      {{100, 0, 900, 600}, 103, 1},
      {{100, 0, 900, 600}, 99, 0},  // -1 x 400 / 800 truncates to 0
      {{100, 0, 900, 600}, 98, -1},
      {{100, 0, 900, 600}, 899, 399},
      // Real size from L = 200.5.
      {{200.5f, 150, 600.5f, 450}, 200, 0},
      {{200.5f, 150, 600.5f, 450}, 199, -1},
      {{200.5f, 150, 600.5f, 450}, 600, 399},
      {{200.5f, 150, 600.5f, 450}, 601, -1},
  };
  show(400, 300);
  QSignalSpy spy(&view, &ZtImgView::mousePos);
  for (const PixelCase& c : cases) {
    ZtImgViewProbe::setRect(view, c.rect);
    moveTo(QPoint(c.mouseX, 300));
    ASSERT_FALSE(spy.isEmpty());
    const int x = spy.last().at(0).toInt();
    const int y = spy.last().at(1).toInt();
    if (c.column < 0) {
      EXPECT_EQ(x, 0) << c.mouseX;
      EXPECT_EQ(y, 0) << c.mouseX;
    } else {
      EXPECT_EQ(x, c.column) << c.mouseX;
      EXPECT_EQ(y, 150) << c.mouseX;
    }
  }
}

TEST_F(ViewInput, OverAScrollbarThereIsNoPixelAndNoTooltip) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);
  ASSERT_TRUE(ZtImgViewProbe::hScroll(view) && ZtImgViewProbe::vScroll(view));
  ASSERT_EQ(view.showColorInfo(true), 0u);
  QSignalSpy spy(&view, &ZtImgView::mousePos);
  moveTo(QPoint(100, 592));  // horizontal track, over the page underneath
  ASSERT_FALSE(spy.isEmpty());
  EXPECT_EQ(spy.last().at(0).toInt(), 0);
  EXPECT_EQ(spy.last().at(1).toInt(), 0);
  EXPECT_FALSE(QToolTip::isVisible());  // none was shown
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(ZtImgViewProbe::moveStatus(view), Bars::HScroll);
  // The hovered bar is drawn lit: its left arrow shows the hover grey.
  const QImage shot = view.grab().toImage();
  EXPECT_EQ(shot.pixel(8, 592), qRgb(180, 180, 180));
  EXPECT_EQ(shot.pixel(792, 8), qRgb(220, 220, 220));  // the vertical bar stays normal

  moveTo(QPoint(400, 300));
  EXPECT_EQ(ZtImgViewProbe::moveStatus(view), Bars::None);
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}

TEST_F(ViewInput, PanningMovesThePageAndStopsAtTheEdges) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);
  ExpectRect(rect(), {-400, -150, 1200, 750}, "real size");
  QSignalSpy spy(&view, &ZtImgView::mousePos);
  press(QPoint(400, 300));
  spy.clear();
  EXPECT_EQ(ZtImgViewProbe::operate(view), 1);
  EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);

  struct Step {
    QPoint to;
    ZtRectF expected;
  };
  const Step steps[] = {
      {QPoint(450, 330), {-350, -120, 1250, 780}},
      {QPoint(790, 590), {-10, 0, 1590, 900}},     // the top edge stops at the viewport's top
      {QPoint(10, 10), {-790, -316, 810, 584}},    // the bottom edge stops above the bar
      {QPoint(5, 5), {-795, -316, 805, 584}},
  };
  for (const Step& s : steps) {
    moveTo(s.to);
    ExpectRect(rect(), s.expected, "pan to " + std::to_string(s.to.x()) + "," + std::to_string(s.to.y()));
  }
  EXPECT_EQ(spy.count(), 0);  // no positions while panning
  EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);
  release(QPoint(5, 5));
  EXPECT_EQ(ZtImgViewProbe::operate(view), 0);
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewInput, PanningKeepsASmallAxisCentred) {
  show(1600, 400);
  ASSERT_EQ(view.realSize(), 0u);
  ASSERT_TRUE(ZtImgViewProbe::hScroll(view));
  ASSERT_FALSE(ZtImgViewProbe::vScroll(view));
  ExpectRect(rect(), {-400, 92, 1200, 492}, "centred above the bar");
  press(QPoint(300, 300));
  moveTo(QPoint(340, 350));
  ExpectRect(rect(), {-360, 92, 1240, 492}, "vertical stays centred");
  release(QPoint(340, 350));
}

TEST_F(ViewInput, OnlyTheLeftButtonPansAndEveryButtonDoubleClicks) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);
  QSignalSpy doubles(&view, &ZtImgView::doubleClicked);
  press(QPoint(400, 300), Qt::RightButton);
  EXPECT_EQ(ZtImgViewProbe::operate(view), 0);
  moveTo(QPoint(420, 320));
  ExpectRect(rect(), {-400, -150, 1200, 750}, "right drag moves nothing");
  release(QPoint(420, 320), Qt::RightButton);

  QTest::mouseDClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(420, 320));
  EXPECT_EQ(doubles.count(), 1);
  QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(420, 320));
  EXPECT_EQ(doubles.count(), 2);
  release(QPoint(420, 320));

  // On a scrollbar part the double click is a further press of that part.
  moveTo(QPoint(100, 592));
  QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 592));
  EXPECT_EQ(doubles.count(), 2);
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::HScroll);
  release(QPoint(100, 592));
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::None);
}

TEST_F(ViewInput, EscapeIsIgnoredWhileBusy) {
  show(400, 300);
  QSignalSpy escapes(&view, &ZtImgView::escape);
  press(QPoint(300, 200));
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(escapes.count(), 0);
  release(QPoint(300, 200));
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(escapes.count(), 1);
  QTest::keyClick(&view, Qt::Key_Space);
  QTest::keyClick(&view, Qt::Key_Plus);
  EXPECT_EQ(escapes.count(), 1);
}

TEST_F(ViewInput, WheelZoomsAboutTheMouse) {
  show(1600, 1200);  // fitted to (0, 0)-(800, 600) at 0.5
  QSignalSpy scale(&view, &ZtImgView::scaleChanged);
  QSignalSpy pos(&view, &ZtImgView::mousePos);
  moveTo(QPoint(200, 150));
  ASSERT_EQ(pos.last().at(0).toInt(), 400);
  ASSERT_EQ(pos.last().at(1).toInt(), 300);

  wheel(QPoint(200, 150), 120);
  EXPECT_NEAR(scale.last().at(0).toDouble(), 0.6, 1e-6);
  ExpectRect(rect(), {-40, -30, 920, 690}, "wheel up");
  // The page point under the mouse stays there; the pixel read back may differ by one only because
  // the float edges are a hair off the exact ones before the truncations.
  const ZtRectF up = rect();
  EXPECT_NEAR((200 - up.left) * 1600 / (up.right - up.left), 400, 1e-3);
  EXPECT_NEAR((150 - up.top) * 1200 / (up.bottom - up.top), 300, 1e-3);
  moveTo(QPoint(200, 150));
  EXPECT_NEAR(pos.last().at(0).toInt(), 400, 1);
  EXPECT_NEAR(pos.last().at(1).toInt(), 300, 1);

  wheel(QPoint(200, 150), -120);
  ExpectRect(rect(), {0, 0, 800, 600}, "wheel down back to the fit");
  wheel(QPoint(200, 150), 0);  // zero counts as down: already at the limit
  ExpectRect(rect(), {0, 0, 800, 600}, "zero delta");

  // Control alone at that moment: one per cent of the page.
  QTest::keyPress(&view, Qt::Key_Control, Qt::ControlModifier);
  wheel(QPoint(400, 300), 120, Qt::ControlModifier);
  QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);
  const ZtRectF fine = rect();
  EXPECT_NEAR(fine.right - fine.left, 816, 1e-3);
  EXPECT_NEAR(fine.bottom - fine.top, 612, 1e-3);
}

TEST_F(ViewInput, WheelAtRealSizeOverThePage) {
  show(400, 300);
  QSignalSpy scale(&view, &ZtImgView::scaleChanged);
  wheel(QPoint(300, 200), 120);
  ASSERT_EQ(scale.count(), 1);
  EXPECT_NEAR(scale.last().at(0).toDouble(), 1.2, 1e-6);
  // 480 x 360 fits the view, so the clamp centres it again.
  ExpectRect(rect(), {160, 120, 640, 480}, "centred after the zoom");
}

TEST_F(ViewInput, WheelOverABarScrollsByATenth) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);
  struct WheelCase {
    QPoint at;
    int delta;
    ZtRectF expected;
  };
  const WheelCase cases[] = {
      {QPoint(100, 592), 120, {-240, -150, 1360, 750}},   // up over the horizontal bar: like the left arrow
      {QPoint(100, 592), -120, {-400, -150, 1200, 750}},  // down: like the right arrow
      {QPoint(792, 400), 120, {-400, -60, 1200, 840}},    // up over the vertical bar: like the top arrow
      {QPoint(792, 400), 120, {-400, 0, 1200, 900}},      // clamped at the top
      {QPoint(792, 592), 120, {-400, 0, 1200, 900}},      // the corner only repaints
  };
  for (const WheelCase& c : cases) {
    moveTo(c.at);
    wheel(c.at, c.delta);
    ExpectRect(rect(), c.expected, std::to_string(c.at.x()) + "," + std::to_string(c.delta));
  }
  // Ignored while busy.
  press(QPoint(400, 300));
  wheel(QPoint(400, 300), 120);
  ExpectRect(rect(), {-400, 0, 1200, 900}, "busy");
  release(QPoint(400, 300));
}

TEST_F(ViewInput, ArrowClicksStepATenthOnlyWhenReleasedOnTheArrow) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);  // (-400, -150)-(1200, 750), both bars
  ASSERT_EQ(view.getHScrollRightPos(), QRect(768, 584, 16, 16));
  struct ClickCase {
    const char* name;
    QPoint at;
    ZtRectF expected;
  };
  const ClickCase cases[] = {
      {"right arrow", QPoint(776, 592), {-560, -150, 1040, 750}},
      {"right arrow again", QPoint(776, 592), {-720, -150, 880, 750}},
      {"right arrow, clamped at the end", QPoint(776, 592), {-816, -150, 784, 750}},
      {"left arrow", QPoint(8, 592), {-656, -150, 944, 750}},
      {"bottom arrow", QPoint(792, 576), {-656, -240, 944, 660}},
      {"top arrow", QPoint(792, 8), {-656, -150, 944, 750}},
      {"the track changes nothing", QPoint(100, 592), {-656, -150, 944, 750}},
      {"the corner changes nothing", QPoint(792, 592), {-656, -150, 944, 750}},
  };
  for (const ClickCase& c : cases) {
    click(c.at);
    ExpectRect(rect(), c.expected, c.name);
  }
  EXPECT_EQ(view.getMouseStatus(QPoint(792, 592)), Bars::NullScroll);

  // Pressed, moved off and released elsewhere: nothing moves.
  press(QPoint(776, 592));
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::HScrollRight);
  EXPECT_EQ(view.getMouseStatus(QPoint(776, 592)), Bars::None);  // busy
  moveTo(QPoint(400, 300));
  release(QPoint(400, 300));
  ExpectRect(rect(), {-656, -150, 944, 750}, "released elsewhere");
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::None);
}

TEST_F(ViewInput, SliderDragFollowsTheMouse) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);
  // TL = 752: the horizontal slider runs from x 204, 368 long.
  ASSERT_EQ(view.getHScrollSliderPos(), QRect(204, 584, 368, 16));
  QSignalSpy pos(&view, &ZtImgView::mousePos);
  press(QPoint(300, 592));
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::HScrollSlider);
  moveTo(QPoint(310, 592));
  const float delta = 10.0f * 1600.0f / 752.0f;
  ExpectRect(rect(), {-400 - delta, -150, 1200 - delta, 750}, "dragged 10 pixels");
  EXPECT_EQ(view.getHScrollSliderPos().x(), 214);
  moveTo(QPoint(310, 300));  // across the bar the horizontal slider does not move
  ExpectRect(rect(), {-400 - delta, -150, 1200 - delta, 750}, "dragged across");
  moveTo(QPoint(790, 300));  // far right: the page stops at its end
  ExpectRect(rect(), {-816, -150, 784, 750}, "dragged to the end");
  ASSERT_FALSE(pos.isEmpty());
  EXPECT_EQ(pos.last().at(0).toInt(), 0);
  release(QPoint(790, 300));
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::None);

  // The vertical slider: TL = 552, content 900.
  const QRect vSlider = view.getVScrollSliderPos();
  press(vSlider.center());
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::VScrollSlider);
  moveTo(vSlider.center() + QPoint(0, 6));
  const float vDelta = 6.0f * 900.0f / 552.0f;
  EXPECT_NEAR(rect().top, -150 - vDelta, 1e-3);
  release(vSlider.center() + QPoint(0, 6));
}

TEST_F(ViewInput, LeavingEndsPanningButNotAPressedBar) {
  show(1600, 900);
  ASSERT_EQ(view.realSize(), 0u);
  QSignalSpy pos(&view, &ZtImgView::mousePos);
  press(QPoint(400, 300));
  ASSERT_EQ(ZtImgViewProbe::operate(view), 1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  EXPECT_EQ(ZtImgViewProbe::operate(view), 0);
  EXPECT_FALSE(ZtImgViewProbe::mouseIn(view));
  ASSERT_FALSE(pos.isEmpty());
  EXPECT_EQ(pos.last().at(0).toInt(), 0);
  EXPECT_EQ(pos.last().at(1).toInt(), 0);
  release(QPoint(400, 300));

  QEvent enter(QEvent::Enter);  // the platform still has the mouse inside, so it reports no entry
  QApplication::sendEvent(&view, &enter);
  press(QPoint(776, 592));
  ASSERT_EQ(ZtImgViewProbe::pressStatus(view), Bars::HScrollRight);
  QApplication::sendEvent(&view, &leave);
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::HScrollRight);
  EXPECT_EQ(ZtImgViewProbe::moveStatus(view), Bars::None);
  release(QPoint(900, 900));
  EXPECT_EQ(ZtImgViewProbe::pressStatus(view), Bars::None);
}

TEST_F(ViewInput, DroppedFilesAreReportedInOrder) {
  show(400, 300);
  std::vector<std::pair<const QObject*, QStringList>> drops;
  QObject::connect(&view, &ZtImgView::drop,
                   [&drops](const QObject* source, const QStringList& names) { drops.emplace_back(source, names); });
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b b.jpg"),
                QUrl("https://example.org/c.png")});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_TRUE(ZtImgViewProbe::dragEnter(view));
  // A drag over the view is a mouse operation: display operations wait for it.
  EXPECT_EQ(view.zoomIn(nullptr), 1u);
  EXPECT_EQ(view.showColorInfo(true), 1u);

  QDropEvent dropEvent(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &dropEvent);
  EXPECT_FALSE(ZtImgViewProbe::dragEnter(view));
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].first, nullptr);  // not from a widget of this application
  EXPECT_EQ(drops[0].second, QStringList({"/tmp/a.png", "/tmp/b b.jpg", ""}));
  EXPECT_EQ(view.zoomIn(nullptr), 0u);
}

TEST_F(ViewInput, DragsWithoutUrlsAreRefused) {
  show(400, 300);
  QMimeData mime;
  mime.setText("just text");
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_FALSE(ZtImgViewProbe::dragEnter(view));

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/a.png")});
  QDragEnterEvent withUrls(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &withUrls);
  ASSERT_TRUE(ZtImgViewProbe::dragEnter(view));
  QDragLeaveEvent leave;
  QApplication::sendEvent(&view, &leave);
  EXPECT_FALSE(ZtImgViewProbe::dragEnter(view));
}

}  // namespace
