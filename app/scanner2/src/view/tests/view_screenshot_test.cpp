// Screenshots of the view with the application's scrollbar skin: an A4 page at fit-to-window and at 200 %.
//
// Set IMGVIEW_SHOT_DIR to keep the PNG files (view_fit.png, view_200.png); under an X server
// (QT_QPA_PLATFORM=xcb, e.g. in xvfb-run) the screen is grabbed as well (screen_fit.png, screen_200.png).
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstring>

#include "imgview_test_util.h"

namespace {

using imgview_test::Page;

const char* const kSkin = ":images/image_rsc/scroll/";

QImage Skin(const char* name) { return QImage(QString(kSkin) + name); }

// The skin exactly as the main window installs it.
void InstallSkin(ZtImgView& view) {
  ASSERT_EQ(view.enableScroll(true), 0u);
  ASSERT_EQ(view.setScrollSize(16), 0u);
  ASSERT_EQ(view.setMinScrollSliderSize(20), 0u);
  const QImage corner = Skin("nullScrollImage.png");
  const QImage hTrack = Skin("hScrollImage.png");
  const QImage vTrack = Skin("vScrollImage.png");
  ASSERT_EQ(view.setNullScrollImage(&corner), 0u);
  ASSERT_EQ(view.setHScrollImage(&hTrack, nullptr), 0u);
  ASSERT_EQ(view.setVScrollImage(&vTrack, nullptr), 0u);
  const char* const arrows[] = {"left", "right", "top", "bottom"};
  for (const char* arrow : arrows) {
    const QImage n = Skin(QString("%1_Normal.png").arg(arrow).toLatin1());
    const QImage h = Skin(QString("%1_Hot.png").arg(arrow).toLatin1());
    const QImage p = Skin(QString("%1_Push.png").arg(arrow).toLatin1());
    const std::string a = arrow;
    if (a == "left") {
      ASSERT_EQ(view.setHScrollLeftImage(&n, &h, &p), 0u);
    }
    if (a == "right") {
      ASSERT_EQ(view.setHScrollRightImage(&n, &h, &p), 0u);
    }
    if (a == "top") {
      ASSERT_EQ(view.setVScrollTopImage(&n, &h, &p), 0u);
    }
    if (a == "bottom") {
      ASSERT_EQ(view.setVScrollBottomImage(&n, &h, &p), 0u);
    }
  }
  const QImage hn = Skin("hScrollSlider_Normal.png");
  const QImage hh = Skin("hScrollSlider_Hot.png");
  const QImage hp = Skin("hScrollSlider_Push.png");
  const ZtRect hc{4, 0, 196, 16};
  ASSERT_EQ(view.setHScrollSliderImage(&hn, &hc, &hh, &hc, &hp, &hc), 0u);
  const QImage vn = Skin("vScrollSlider_Normal.png");
  const QImage vh = Skin("vScrollSlider_Hot.png");
  const QImage vp = Skin("vScrollSlider_Push.png");
  const ZtRect vc{0, 4, 16, 196};
  ASSERT_EQ(view.setVScrollSliderImage(&vn, &vc, &vh, &vc, &vp, &vc), 0u);
}

// An A4 test page at 150 dpi (1240 x 1754): a frame 10 mm in, a heading, lines of text, a ruler in
// millimetres along the top, and a blue square of 100 x 100 pixels at the page's centre.
ZtImage DrawA4Page() {
  const int w = 1240;
  const int h = 1754;
  const double mm = 150.0 / 25.4;
  QImage canvas(w, h, QImage::Format_RGB888);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int m = static_cast<int>(10 * mm);
    p.setPen(QPen(Qt::black, 6));
    p.drawRect(QRect(m, m, w - 2 * m, h - 2 * m));
    for (int i = 0; i <= 170; ++i) {
      const int x = m + static_cast<int>(i * mm) + 10;
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(x, m + 4, x, m + 4 + (i % 10 == 0 ? 24 : i % 5 == 0 ? 16 : 9));
    }
    QFont heading("DejaVu Sans");
    heading.setPixelSize(56);
    heading.setBold(true);
    p.setFont(heading);
    p.drawText(QRect(m, m + 50, w - 2 * m, 90), Qt::AlignCenter, "Test page A4 - 150 dpi");
    QFont body("DejaVu Sans");
    body.setPixelSize(26);
    p.setFont(body);
    for (int line = 0; line < 12; ++line)
      p.drawText(QPoint(m + 40, m + 220 + line * 40),
                 QString("Line %1: the quick brown fox jumps over the lazy dog 0123456789").arg(line + 1));
    p.fillRect(QRect(w / 2 - 50, h / 2 - 50, 100, 100), QColor(0, 0, 255));
    const QColor strip[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::black};
    for (int i = 0; i < 7; ++i) p.fillRect(QRect(m + 40 + i * 140, h - m - 200, 120, 120), strip[i]);
  }
  ZtImage page = nullptr;
  if (ZtBase_CreateImage(w, h, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &page) != ZTBASE_ERR_OK) return nullptr;
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  for (int y = 0; y < h; ++y) std::memcpy(data + static_cast<size_t>(y) * info.widthStep, canvas.constScanLine(y), w * 3);
  ZtBase_SetImageDpi(page, 150, 150);
  return page;
}

bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

// Length of the run of blue pixels through the centre of the view along its middle row.
int BlueRunThroughCentre(const QImage& shot, const QPoint& centre) {
  int left = centre.x();
  int right = centre.x();
  while (left > 0 && IsBlue(shot.pixel(left - 1, centre.y()))) --left;
  while (right + 1 < shot.width() && IsBlue(shot.pixel(right + 1, centre.y()))) ++right;
  return IsBlue(shot.pixel(centre)) ? right - left + 1 : 0;
}

class ViewScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    const QByteArray dir = qgetenv("IMGVIEW_SHOT_DIR");
    if (dir.isEmpty()) {
      ASSERT_TRUE(temp.isValid());
      folder = temp.path();
    } else {
      folder = QString::fromLocal8Bit(dir);
      QDir().mkpath(folder);
    }
  }

  // Saves the widget's own rendering and, on a real display, the screen under the window.
  QImage shoot(ZtImgView& view, const QString& name) {
    QEvent leave(QEvent::Leave);  // no hover highlight in the picture
    QGuiApplication::sendEvent(&view, &leave);
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shot.save(QDir(folder).filePath("view_" + name + ".png")));
    if (QGuiApplication::platformName() == "xcb" && view.windowHandle()) {
      const QPoint origin = view.mapToGlobal(QPoint(0, 0));
      const QPixmap screen =
          view.windowHandle()->screen()->grabWindow(0, origin.x(), origin.y(), view.width(), view.height());
      EXPECT_TRUE(screen.save(QDir(folder).filePath("screen_" + name + ".png")));
    }
    return shot;
  }

  QTemporaryDir temp;
  QString folder;
};

TEST(ViewSkin, ResourcesHoldEveryImageOfTheSkin) {
  struct Image {
    const char* name;
    QSize size;
  };
  const Image images[] = {
      {"left_Normal.png", {16, 16}},     {"left_Hot.png", {16, 16}},     {"left_Push.png", {16, 16}},
      {"right_Normal.png", {16, 16}},    {"right_Hot.png", {16, 16}},    {"right_Push.png", {16, 16}},
      {"top_Normal.png", {16, 16}},      {"top_Hot.png", {16, 16}},      {"top_Push.png", {16, 16}},
      {"bottom_Normal.png", {16, 16}},   {"bottom_Hot.png", {16, 16}},   {"bottom_Push.png", {16, 16}},
      {"hScrollSlider_Normal.png", {204, 16}}, {"hScrollSlider_Hot.png", {204, 16}},
      {"hScrollSlider_Push.png", {204, 16}},   {"vScrollSlider_Normal.png", {16, 204}},
      {"vScrollSlider_Hot.png", {16, 204}},    {"vScrollSlider_Push.png", {16, 204}},
      {"hScrollImage.png", {16, 16}},    {"vScrollImage.png", {16, 16}}, {"nullScrollImage.png", {16, 16}},
  };
  for (const Image& i : images) {
    const QImage image = Skin(i.name);
    ASSERT_FALSE(image.isNull()) << i.name;
    EXPECT_EQ(image.size(), i.size) << i.name;
    EXPECT_TRUE(image.text("Description").contains("make_scroll_skin")) << i.name;
  }
  // The three states differ, so hover and press are visible.
  EXPECT_NE(Skin("left_Normal.png"), Skin("left_Hot.png"));
  EXPECT_NE(Skin("left_Hot.png"), Skin("left_Push.png"));
  EXPECT_NE(Skin("hScrollSlider_Normal.png"), Skin("hScrollSlider_Push.png"));
}

TEST_F(ViewScreenshot, A4PageAtFitAndAtTwoHundredPerCent) {
  ZtImgView view;
  InstallSkin(view);
  view.resize(900, 700);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  Page page(DrawA4Page());
  ASSERT_NE(page.get(), nullptr);
  ASSERT_EQ(view.addImage(page.get()), 0u);

  // Fit: the whole page, 700 pixels high, centred, no bars.
  ASSERT_EQ(view.fitWndSize(), 0u);
  const ZtRectF fit = ZtImgViewProbe::rect(view);
  EXPECT_NEAR(fit.bottom - fit.top, 700, 1e-3);
  EXPECT_NEAR(fit.right - fit.left, 700.0 * 1240 / 1754, 1e-2);
  EXPECT_FALSE(ZtImgViewProbe::hScroll(view) || ZtImgViewProbe::vScroll(view));
  const QImage fitShot = shoot(view, "fit");
  EXPECT_EQ(fitShot.pixel(100, 350), qRgb(250, 250, 250));  // the grey beside the page
  EXPECT_EQ(fitShot.pixel(890, 690), qRgb(250, 250, 250));  // no corner square: no bars
  EXPECT_NEAR(BlueRunThroughCentre(fitShot, QPoint(450, 350)), 100.0 * 700 / 1754, 2);

  // 200 %: real size, then a hundred fine steps of 1 % with Control held.
  ASSERT_EQ(view.realSize(), 0u);
  QTest::keyPress(&view, Qt::Key_Control, Qt::ControlModifier);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(view.zoomIn(nullptr), 0u);
  QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);
  const ZtRectF zoomed = ZtImgViewProbe::rect(view);
  EXPECT_NEAR((zoomed.right - zoomed.left) / 1240.0, 2.0, 1e-3);
  ASSERT_TRUE(ZtImgViewProbe::hScroll(view) && ZtImgViewProbe::vScroll(view));
  const QImage zoomShot = shoot(view, "200");
  // The centre square is 100 page pixels: 200 on screen. The viewport is 884 x 684 beside the bars.
  EXPECT_NEAR(BlueRunThroughCentre(zoomShot, QPoint(442, 342)), 200, 2);
  EXPECT_EQ(zoomShot.pixel(892, 692), qRgb(238, 238, 238));  // the skin's corner
  EXPECT_EQ(zoomShot.pixel(892, 100), qRgb(238, 238, 238));  // the vertical track, above the slider
  const QRect slider = view.getHScrollSliderPos();
  ASSERT_FALSE(slider.isEmpty());
  EXPECT_EQ(zoomShot.pixel(slider.center().x(), 692), qRgb(196, 196, 196));  // the slider's face
  EXPECT_LT(qGray(zoomShot.pixel(8, 692)), 200);  // the left arrow's glyph
}

}  // namespace
