// Screenshots of the list set up as the main window does (vertical strip in a dock, item size 120, the
// application's scrollbar skin and default item image), holding 20 pages, and the same pages as a grid.
//
// THUMB_SHOT_PAGES names a folder of page files to show (for example pages scanned with scanimage from
// the simulated scanner); without it 20 pages are drawn here. Set THUMB_SHOT_DIR to keep the PNG files
// (thumb_dock.png, thumb_grid.png).
#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>

#include "thumb_test_util.h"

namespace {

QImage Skin(const QString& name) { return QImage(":images/image_rsc/scroll/" + name); }

// The skin and sizes exactly as the main window installs them on its list.
void SetUpAsMainWindow(ZtImgThumb& thumb) {
  const QImage def = Skin("defItemImage.png");
  ASSERT_EQ(def.size(), QSize(261, 196));
  ASSERT_EQ(thumb.setDefItemImage(&def), 0u);
  ASSERT_EQ(thumb.setType(ZtImgThumb::VerticalStrip), 0u);
  ASSERT_EQ(thumb.setItemSize(120), 0u);
  ASSERT_EQ(thumb.setScrollSize(16), 0u);
  ASSERT_EQ(thumb.setMinScrollSliderSize(20), 0u);
  ASSERT_EQ(thumb.setItemTextHeight(0), 0u);
  const QImage corner = Skin("nullScrollImage.png");
  const QImage hTrack = Skin("hScrollImage.png");
  const QImage vTrack = Skin("vScrollImage.png");
  ASSERT_EQ(thumb.setNullScrollImage(&corner), 0u);
  ASSERT_EQ(thumb.setHScrollImage(&hTrack, nullptr), 0u);
  ASSERT_EQ(thumb.setVScrollImage(&vTrack, nullptr), 0u);
  using Setter = ZtResult (ZtImgThumb::*)(const QImage*, const QImage*, const QImage*);
  const std::pair<const char*, Setter> arrows[] = {{"left", &ZtImgThumb::setHScrollLeftImage},
                                                   {"right", &ZtImgThumb::setHScrollRightImage},
                                                   {"top", &ZtImgThumb::setVScrollTopImage},
                                                   {"bottom", &ZtImgThumb::setVScrollBottomImage}};
  for (const auto& [arrow, setter] : arrows) {
    const QImage n = Skin(QString("%1_Normal.png").arg(arrow));
    const QImage h = Skin(QString("%1_Hot.png").arg(arrow));
    const QImage p = Skin(QString("%1_Push.png").arg(arrow));
    ASSERT_EQ((thumb.*setter)(&n, &h, &p), 0u);
  }
  const QImage hn = Skin("hScrollSlider_Normal.png"), hh = Skin("hScrollSlider_Hot.png"),
               hp = Skin("hScrollSlider_Push.png");
  const ZtRect hc{4, 0, 196, 16};
  ASSERT_EQ(thumb.setHScrollSliderImage(&hn, &hc, &hh, &hc, &hp, &hc), 0u);
  const QImage vn = Skin("vScrollSlider_Normal.png"), vh = Skin("vScrollSlider_Hot.png"),
               vp = Skin("vScrollSlider_Push.png");
  const ZtRect vc{0, 4, 16, 196};
  ASSERT_EQ(thumb.setVScrollSliderImage(&vn, &vc, &vh, &vc, &vp, &vc), 0u);
}

// The page files to show: THUMB_SHOT_PAGES, or 20 A4-shaped pages drawn here.
QStringList Pages() {
  const QByteArray given = qgetenv("THUMB_SHOT_PAGES");
  QStringList names;
  if (!given.isEmpty()) {
    const QDir dir(QString::fromLocal8Bit(given));
    for (const QString& name : dir.entryList({"*.png", "*.jpg", "*.pnm", "*.tif"}, QDir::Files, QDir::Name))
      names << dir.filePath(name);
    return names;
  }
  const QString folder = thumb_test::Folder("shot");
  for (int i = 0; i < 20; ++i) {
    QImage page(413, 584, QImage::Format_RGB888);  // A4 at 50 dpi
    page.fill(Qt::white);
    QPainter p(&page);
    p.fillRect(QRect(20, 20, 373, 50), QColor(40 + 10 * i, 90, 160));
    for (int line = 0; line < 20; ++line) p.fillRect(QRect(30, 100 + 22 * line, 300 - (line * 37) % 120, 8), Qt::gray);
    p.end();
    names << QDir(folder).filePath(QString("page%1.png").arg(i + 1, 2, 10, QChar('0')));
    page.save(names.back());
  }
  return names;
}

void Keep(const QImage& image, const char* name) {
  const QByteArray dir = qgetenv("THUMB_SHOT_DIR");
  if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

TEST(ThumbScreenshot, DockAndGrid) {
  QMainWindow window;
  window.resize(900, 700);
  auto* central = new QLabel("image view");
  central->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(central);
  auto* dock = new QDockWidget("Thumbnail");
  auto* thumb = new ZtImgThumb;
  SetUpAsMainWindow(*thumb);
  dock->setWidget(thumb);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  window.resizeDocks({dock}, {170}, Qt::Horizontal);
  window.show();
  QCoreApplication::processEvents();

  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 20);
  ASSERT_EQ(thumb->addItems(pages, false), 0u);
  ASSERT_EQ(thumb->setCurrItem(2), 0u);
  ASSERT_EQ(thumb->selectItem(3, true), 0u);
  ASSERT_TRUE(thumb_test::WaitFor([&] {
    for (int i = 0; i < 20; ++i)
      if (ZtImgThumbProbe::thumbnail(*thumb, i).isNull()) return false;
    return true;
  }, 20000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ZtImgThumbProbe::vScroll(*thumb));
  const QImage dockShot = window.grab().toImage();
  Keep(dockShot, "thumb_dock.png");
  // The vertical bar's track runs down the list's right edge.
  const QImage list = thumb->grab().toImage();
  EXPECT_NE(QColor(list.pixel(list.width() - 8, list.height() / 2)), QColor(250, 250, 250));

  ASSERT_EQ(thumb->setType(ZtImgThumb::Grid), 0u);
  window.resizeDocks({dock}, {560}, Qt::Horizontal);
  QCoreApplication::processEvents();
  Keep(window.grab().toImage(), "thumb_grid.png");
}

}  // namespace
