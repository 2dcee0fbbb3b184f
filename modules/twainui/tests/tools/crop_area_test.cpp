// Crop-area widget: paper geometry from the size table, unit conversions, and mouse drags.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "cutdialog.h"

namespace {

// Exercises cutDialog on its own: the fixed size it takes from a paper name, the conversion of its
// rectangle between millimetres, inches and pixels, and the mouse drags that edit it. The plain
// tests set resolution, paper and unit through the setters and read the results back. The
// CropAreaMouse tests show the widget, place a rectangle with setPixels, send mouse events with
// drag and read the outcome with pixels. Resolution and paper are set before the rectangle,
// because the scale between widget pixels and millimetres comes from the paper.
struct GeometryCase {
  const char* name;  // UTF-8
  double dpi;
  QSize widget;        // fixed size at drawn width 300
  QSizeF paperMm;      // getPaperSize in millimetres
};

TEST(CropArea, PaperGeometryFollowsTheSizeTable) {
  // The widget is 4 pixels larger than the drawn sheet in each direction, with fractions dropped:
  // A4 drawn 300 wide is 300 x 297 / 210 = 424.28 high, which gives 304 x 428.
  const std::vector<GeometryCase> cases = {
      {"A4", 200, {304, 428}, {210, 297}},
      {"A4横向", 200, {322, 228}, {297, 210}},  // drawn 300 x 0.7070707 x 1.5 = 318.18 wide
      {"A3", 300, {304, 428}, {297, 420}},
      {"Letter横向", 200, {352, 273}, {279, 216}},
      {"三联试卷", 200, {304, 626}, {270, 560}},
      {"匹配原始尺寸", 100, {304, 456}, {0.46819253000000005, 0.7068}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    cutDialog w;
    w.setDpiValue(c.dpi);
    w.setPaperSize(QString::fromUtf8(c.name), 300);
    EXPECT_EQ(w.size(), c.widget);
    // Equal minimum and maximum sizes pin the widget, so a layout cannot stretch it away from the
    // paper's ratio.
    EXPECT_EQ(w.minimumSize(), c.widget);
    EXPECT_EQ(w.maximumSize(), c.widget);
    const QSizeF paper = w.getPaperSize();
    EXPECT_NEAR(paper.width(), c.paperMm.width(), 1e-9);
    EXPECT_NEAR(paper.height(), c.paperMm.height(), 1e-3);
  }
}

TEST(CropArea, UnknownNamesAndResolutionsKeepThePreviousRatioAndScale) {
  cutDialog w;
  w.setPaperSize("A5", 300);
  const QSizeF a5 = w.getPaperSize();
  EXPECT_NEAR(a5.width(), 148, 1e-9);
  w.setDpiValue(300);
  w.setPaperSize(QString::fromUtf8("匹配原始尺寸"), 300);  // no row at 300 dpi
  EXPECT_NEAR(w.getPaperSize().width(), 148, 1e-9);
  EXPECT_NEAR(w.getPaperSize().height(), a5.height(), 1e-9);
  w.setPaperSize("a4", 150);  // case matters; the width still changes, the scale does not
  EXPECT_EQ(w.width(), 154);
  // The A5 scale of 148 / 300 mm per pixel is still in force, so 150 drawn pixels are 74 mm.
  EXPECT_NEAR(w.getPaperSize().width(), 74, 1e-9);
}

TEST(CropArea, UnitsConvertWithTheSuitesInchFactor) {
  cutDialog w;
  w.setDpiValue(200);
  w.setPaperSize("A4", 300);
  QRectF mm(10, 20, 100, 200);
  w.setCutRectMM(mm);
  const QRectF back = w.getCutRectMM();
  EXPECT_NEAR(back.x(), 10, 1e-9);
  EXPECT_NEAR(back.y(), 20, 1e-9);
  EXPECT_NEAR(back.width(), 100, 1e-9);
  EXPECT_NEAR(back.height(), 200, 1e-9);
  // 10 mm at 200 dpi is 10 x 200 x 0.03937 = 78.74 pixels, returned unrounded; getCutRectRight
  // further down returns an integer and cuts 866.14 to 866.
  const QRectF px = w.getCutRectPixel();
  EXPECT_NEAR(px.x(), 10 * 200 * 0.03937, 1e-9);
  EXPECT_NEAR(px.height(), 200 * 200 * 0.03937, 1e-9);

  w.setSizeType(SIZE_INCH);
  EXPECT_NEAR(w.getPaperSize().width(), 210 * 0.03937, 1e-9);
  EXPECT_NEAR(w.getCutRectStartPos().x(), 10 * 0.03937, 1e-9);
  w.setSizeType(SIZE_PIXEL);
  EXPECT_NEAR(w.getCutRectSize().width(), 100 * 200 * 0.03937, 1e-9);
  EXPECT_EQ(w.getCutRectRight(), static_cast<int>(110 * 200 * 0.03937));
  w.setDpiValue(300);  // pixel unit follows the resolution
  EXPECT_NEAR(w.getPaperSize().width(), 210 * 300 * 0.03937, 1e-9);

  // A start right of the right edge turns the rectangle over; no drag limit applies to it.
  w.setSizeType(SIZE_MM);
  // The right edge stays at 10 + 100 = 110 mm, so a start at 150 leaves a width of -40.
  w.setCutRectStartX(150);
  EXPECT_LT(w.getCutRectSize().width(), 0);
}

TEST(CropArea, EveryValueIsFiniteBeforeAPaperAndAtResolutionZero) {
  cutDialog fresh;
  const QRectF r = fresh.getCutRectMM();
  for (double v : {r.x(), r.y(), r.width(), r.height()}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(fresh.getCutRectRight(), 0);
  EXPECT_EQ(fresh.size(), QSize(185, 260));

  cutDialog w;
  w.setDpiValue(0);
  w.setSizeType(SIZE_PIXEL);
  w.setPaperSize("A4", 300);
  QRectF mm(10, 20, 100, 200);
  w.setCutRectMM(mm);  // millimetres still convert
  // Pixel values cannot become widget pixels without a resolution: nothing moves.
  w.setCutRectStartX(5);
  w.setCutRectWidth(5);
  QRectF px(1, 2, 3, 4);
  w.setCutRectPixel(px);
  // Millimetres need only the paper's scale, so the rectangle reads back intact at 0 dpi, while
  // pixel results are multiplied by the resolution and come out as 0.
  const QRectF back = w.getCutRectMM();
  EXPECT_NEAR(back.x(), 10, 1e-9);
  EXPECT_NEAR(back.width(), 100, 1e-9);
  EXPECT_EQ(w.getPaperSize(), QSizeF(0, 0));
  EXPECT_EQ(w.getCutRectRight(), 0);
  QSignalSpy xs(&w, &cutDialog::cutRectX);
  QSignalSpy ws(&w, &cutDialog::cutRectWidth);
  // The spies are connected after the setters, so the single cutRectX signal counted here comes
  // from refreshView alone.
  w.refreshView();
  ASSERT_EQ(xs.count(), 1);
  EXPECT_EQ(xs.first().at(0).toDouble(), 0.0);
  EXPECT_EQ(ws.first().at(0).toDouble(), 0.0);

  cutDialog zeroWidth;
  zeroWidth.setPaperSize("A4", 0);
  EXPECT_TRUE(std::isfinite(zeroWidth.getPaperSize().width()));
  EXPECT_EQ(zeroWidth.getCutRectBottom(), 0);
}

// Drags on an A4 sheet drawn 300 pixels wide (0.7 mm per pixel across).
class CropAreaMouse : public ::testing::Test {
protected:
  static constexpr double kScale = 0.7;
  // The drawn height of A4, 300 x 297 / 210 = 424.29, kept with its fraction so that H x kScale is
  // the sheet's full 297 mm.
  const double H = 300 * 1.4142857142857144;

  void SetUp() override {
    area_.setDpiValue(200);
    area_.setPaperSize("A4", 300);
    area_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area_));
  }

  // Widget pixels <-> millimetres: across x s, down x H s / (H + 0.5).
  void setPixels(double x1, double y1, double x2, double y2) {
    // The sheet's 297 mm span H + 0.5 = 424.79 widget pixels downwards, so a pixel is about 0.6992
    // mm down against 0.7 across, and row 50 is 34.96 mm. pixels() must divide by the same factor,
    // or a rectangle would not read back as it was set.
    const double fy = H * kScale / (H + 0.5);
    QRectF mm(x1 * kScale, y1 * fy, (x2 - x1) * kScale, (y2 - y1) * fy);
    area_.setCutRectMM(mm);
    area_.repaint();
  }
  QRectF pixels() const {
    const QRectF mm = area_.getCutRectMM();
    const double fy = H * kScale / (H + 0.5);
    return QRectF(mm.x() / kScale, mm.y() / fy, mm.width() / kScale, mm.height() / fy);
  }
  void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(&area_, from);  // the hover picks the zone
    QTest::mousePress(&area_, button, Qt::NoModifier, from);
    QTest::mouseMove(&area_, to);
    // repaint() paints at once instead of queueing an update, so a paint takes place while the
    // button is still held.
    area_.repaint();
    QTest::mouseRelease(&area_, button, Qt::NoModifier, to);
  }

  cutDialog area_;
};

TEST_F(CropAreaMouse, DragsStayOnThePaperAndNeverShrinkBelowTenPixels) {
  struct Case {
    const char* what;
    QPoint from, to;
    QRectF expected;  // left, top, right, bottom in widget pixels
  };
  const double bottomOfPaper = H + 0.5;
  // An edge dragged off the sheet stops at its border, so 400 becomes 300. An edge that would end
  // within 10 pixels of the opposite one is refused and keeps its old place: left at 145 would
  // leave 5, so it stays at 50. Moving the whole rectangle judges each axis separately: from (100,
  // 120) to (20, 100) the left edge would reach -30, so x stays at 50 while the top still goes to
  // 30.
  const std::vector<Case> cases = {
      {"right edge beyond the paper", {150, 120}, {400, 120}, {50, 50, 300, 200}},
      {"bottom edge beyond the paper", {100, 200}, {100, 500}, {50, 50, 150, bottomOfPaper}},
      {"left edge to within 10 of the right", {50, 120}, {145, 120}, {50, 50, 150, 200}},
      {"left edge past the right", {50, 120}, {200, 120}, {50, 50, 150, 200}},
      {"top edge up to the paper", {100, 50}, {100, -40}, {50, 0, 150, 200}},
      {"whole rectangle", {100, 120}, {80, 100}, {30, 30, 130, 180}},
      {"whole rectangle off the left: that axis stays", {100, 120}, {20, 100}, {50, 30, 150, 180}},
      {"whole rectangle off the bottom: that axis stays", {100, 120}, {110, 400}, {60, 50, 160, 200}},
      {"press 5 pixels outside and away from the edge lines", {250, 300}, {200, 250}, {50, 50, 150, 200}},
      {"level with the left edge far below", {50, 350}, {70, 350}, {70, 50, 150, 200}},
      {"inside within 5 of the left edge", {54, 120}, {60, 120}, {60, 50, 150, 200}},
      {"inside 6 from the left edge moves", {56, 120}, {66, 120}, {60, 50, 160, 200}},
      {"top-left corner", {52, 48}, {20, 30}, {20, 30, 150, 200}},
      {"bottom-right corner", {150, 200}, {200, 250}, {50, 50, 200, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setPixels(50, 50, 150, 200);
    drag(c.from, c.to);
    const QRectF r = pixels();
    EXPECT_NEAR(r.x(), c.expected.x(), 1e-6);
    EXPECT_NEAR(r.y(), c.expected.y(), 1e-6);
    // expected holds the right and bottom edges in its width and height slots, so the edges are
    // rebuilt from origin plus size before comparing.
    EXPECT_NEAR(r.x() + r.width(), c.expected.width(), 1e-6);
    EXPECT_NEAR(r.y() + r.height(), c.expected.height(), 1e-6);
  }
}

TEST_F(CropAreaMouse, RightButtonStartsNoDrag) {
  setPixels(50, 50, 150, 200);
  // With the left button this same path moves the rectangle to (30, 30).
  drag({100, 120}, {80, 100}, Qt::RightButton);
  const QRectF r = pixels();
  EXPECT_NEAR(r.x(), 50, 1e-6);
  EXPECT_NEAR(r.y(), 50, 1e-6);
}

TEST_F(CropAreaMouse, HoverShowsTheCursorOfTheZone) {
  struct Case {
    QPoint at;
    Qt::CursorShape shape;
  };
  // (100, 203) lies 3 pixels below the bottom edge and still counts as on it. (50, 350) is 150
  // pixels below the rectangle but level with the left edge, which is enough for the resize
  // cursor; (250, 300) is level with no edge.
  const std::vector<Case> cases = {
      {{50, 120}, Qt::SizeHorCursor},  {{50, 350}, Qt::SizeHorCursor},   {{100, 203}, Qt::SizeVerCursor},
      {{52, 48}, Qt::SizeFDiagCursor}, {{150, 200}, Qt::SizeFDiagCursor}, {{150, 50}, Qt::SizeBDiagCursor},
      {{50, 200}, Qt::SizeBDiagCursor}, {{100, 120}, Qt::SizeAllCursor},  {{250, 300}, Qt::ArrowCursor},
  };
  setPixels(50, 50, 150, 200);
  for (const Case& c : cases) {
    QTest::mouseMove(&area_, c.at);
    EXPECT_EQ(area_.cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(CropAreaMouse, DraggedValuesAreWholePixelsOrTwoDecimals) {
  for (SIZETYPE unit : {SIZE_PIXEL, SIZE_MM, SIZE_INCH}) {
    SCOPED_TRACE(static_cast<int>(unit));
    area_.setSizeType(unit);
    setPixels(50, 50, 150, 200);
    QSignalSpy xs(&area_, &cutDialog::cutRectX);
    QSignalSpy hs(&area_, &cutDialog::cutRectHeight);
    // The left edge goes from 50 to 37, which is 25.9 mm, 203.94 pixels or 1.0197 inches, so the
    // pixel and inch signals only pass if the value is rounded before it is sent.
    drag({100, 120}, {87, 113});
    ASSERT_GE(xs.count(), 1);
    for (QSignalSpy* spy : {&xs, &hs}) {
      for (const QList<QVariant>& args : *spy) {
        const double v = args.at(0).toDouble();
        const double steps = unit == SIZE_PIXEL ? v : v * 100;
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << v;
      }
    }
  }
}

TEST_F(CropAreaMouse, EnteringAsksToDisableTheFieldsAndLeavingToEnableThem) {
  // sendEvent delivers before it returns, so the spy must already be connected, and the two
  // signals arrive in the order of the events.
  QSignalSpy enable(&area_, &cutDialog::lineEditEnable);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&area_, &enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&area_, &leave);
  ASSERT_EQ(enable.count(), 2);
  EXPECT_FALSE(enable.at(0).at(0).toBool());
  EXPECT_TRUE(enable.at(1).at(0).toBool());
}

}  // namespace
