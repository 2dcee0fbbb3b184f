// Screenshots of the main window with the side bar slid in over a scan-like page, and of the full-screen
// view of a two-file list. Set VIEW_SHOT_DIR to keep the PNG files; under Xvfb (QT_QPA_PLATFORM=xcb) the
// whole screen is taken, as a user sees it.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "edit/widget_imgproc_sidebar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow_test_util.h"
#include "pages/dialog_fullscreen.h"

namespace {

// A page of text lines and a photograph-like block, as a scanner delivers it.
QString writeScanPage(const QString& path, int seed) {
  QImage page(1240, 1754, QImage::Format_RGB888);  // A4 at 150 dpi
  page.fill(QColor(248, 246, 240));
  QPainter painter(&page);
  painter.setFont(QFont("DejaVu Serif", 22));
  painter.setPen(QColor(30, 30, 30));
  painter.drawText(QRect(120, 100, 1000, 60), Qt::AlignLeft, QString("Quarterly report %1").arg(seed));
  painter.setFont(QFont("DejaVu Serif", 12));
  for (int line = 0; line < 26; ++line)
    painter.drawText(QPoint(120, 220 + line * 34),
                     QString("Line %1 of the scanned page: the quick brown fox jumps over the lazy dog.").arg(line + 1));
  QLinearGradient gradient(0, 1200, 1240, 1600);
  gradient.setColorAt(0, QColor(40, 110, 180));
  gradient.setColorAt(1, QColor(220, 140, 60));
  painter.fillRect(QRect(160, 1180, 920, 420), gradient);
  painter.end();
  EXPECT_TRUE(page.save(path, "JPG", 90));
  return path;
}

void keep(const QImage& shot, const char* name) {
  EXPECT_FALSE(shot.isNull()) << name;
  const QByteArray dir = qgetenv("VIEW_SHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name))) << name;
  }
}

QImage screenOr(QWidget& widget) {
  if (QGuiApplication::platformName() == "xcb") return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  return widget.grab().toImage();
}

TEST(AppViewScreenshot, SideBarAndFullScreen) {
  QTranslator english;
  ASSERT_TRUE(english.load(":translation/Scanner_zh_EN.qm"));
  QCoreApplication::installTranslator(&english);
  const QString folder = QString::fromStdString(app_test::freshFolder("viewshot"));
  const QStringList files{writeScanPage(folder + "scan_0001.jpg", 1), writeScanPage(folder + "scan_0002.jpg", 2)};
  {
    mw_test::BoxAnswerer answerer;
    MainWindow window("english", nullptr);
    window.resize(1400, 900);
    window.show();
    for (const QString& file : files) thumbAddItem(window.imageThumb(), file);
    if (window.imageThumb()) {
      thumbSetCurrItem(window.imageThumb(), 0);
    } else {
      window.setCurrentPage(0, files[0], 1, 0);
      window.showCurrentPage();
    }
    window.on_act_fitWindowSize_triggered();
    ASSERT_TRUE(window.sideBar()->isVisible());
    window.onPbtnPushClicked();
    // The slide takes 600 ms; it ends with the side bar against the window's right edge.
    EXPECT_TRUE(
        mw_test::waitFor([&] { return window.sideBar()->x() == window.width() - window.sideBar()->width(); }, 10000))
        << window.sideBar()->x();
    // A brightness and contrast change previews on the page and enables OK.
    window.sideBar()->findChild<QSpinBox*>("spin_brightness")->setValue(40);
    window.sideBar()->findChild<QSpinBox*>("spin_contrast")->setValue(30);
    EXPECT_TRUE(
        mw_test::waitFor([&] { return window.sideBar()->findChild<QPushButton*>("pbtn_ok")->isEnabled(); }, 10000));
    keep(screenOr(window), "sidebar_open.png");

    window.setModified(false);
    window.openFullScreen(files, 0, 0);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.fullScreenView()));
    keep(screenOr(*window.fullScreenView()), "fullscreen.png");
    emit window.fullScreenView()->findChild<ZtImgView*>("view")->escape();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isVisible());
  }
  QCoreApplication::removeTranslator(&english);
}

}  // namespace
