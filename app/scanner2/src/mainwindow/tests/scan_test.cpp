// Arriving pages of a plain scan: stored on the calling thread into this run's cache folder, reported when
// they fail, and the roller rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <QTranslator>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

class AppScanPages : public ::testing::Test {
 protected:
  void SetUp() override {
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
    window_->prepareScan(MainWindow::ScanType_None, QString::fromStdString(app_test::freshFolder("Cache")));
  }
  void TearDown() override { delete window_; }
  // The page arrives on a scan thread of its own, as from the client library; the page stays the caller's.
  void arrive(ZtImage page) {
    QThread* scan = QThread::create([this, page] { window_->on_newImage(page); });
    scan->start();
    scan->wait();
    delete scan;
  }
  MainWindow* window_ = nullptr;
};

TEST_F(AppScanPages, PlainScanPagesLandInTheRunsCacheFolder) {
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  window_->prepareScan(MainWindow::ScanType_Acquire, window_->scanCachePath());
  struct Case {
    unsigned type;
    const char* suffix;
  } cases[] = {{ZTBASE_IMGTYPE_GRAY, ".jpg"}, {ZTBASE_IMGTYPE_BINARY, ".bmp"}, {ZTBASE_IMGTYPE_RGB, ".jpg"}};
  for (const Case& c : cases) {
    ZtImage page = mw_test::makeImage(120, 80, c.type);
    arrive(page);
    ZtBase_DestroyImage(page);
  }
  ASSERT_EQ(posted.count(), 3);
  const QString folder = window_->scanCachePath() + window_->runId() + "/";
  for (int i = 0; i < 3; ++i) {
    const QString file = posted[i][0].toString();
    EXPECT_TRUE(file.startsWith(folder)) << file.toStdString();
    EXPECT_TRUE(file.endsWith(cases[i].suffix)) << file.toStdString();
    ZtImgFmtImageInfo info{};
    EXPECT_EQ(ZtImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, 0, 0, nullptr), 0u) << file.toStdString();
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(window_->failedPages(), 0);
  EXPECT_TRUE(window_->scanFileName().isEmpty());
}

TEST_F(AppScanPages, APageThatCannotBeStoredIsCountedAndShownInRed) {
  // No folder can be made below a device file.
  window_->prepareScan(MainWindow::ScanType_AcquireSingle, "/dev/null/cache/");
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  ZtImage page = mw_test::makeImage(32, 32);
  arrive(page);
  ZtBase_DestroyImage(page);
  QCoreApplication::processEvents();
  EXPECT_EQ(posted.count(), 0);
  EXPECT_EQ(window_->failedPages(), 1);
  QLabel* label = window_->statusBarWidget()->deviceStatusLabel();
  EXPECT_TRUE(window_->statusBarWidget()->deviceStatusText().contains("/dev/null/cache/"))
      << window_->statusBarWidget()->deviceStatusText().toStdString();
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
}

// While pages arrive the counter names the page on show ("2/2", not "0/2"); a red message of an earlier
// scan goes when the next scan starts, and a scan that stored every page ends with a black message.
TEST_F(AppScanPages, TheCounterAndTheMessageFollowTheScan) {
  window_->prepareScan(MainWindow::ScanType_Acquire, window_->scanCachePath());
  Widget_StatusBar* bar = window_->statusBarWidget();
  bar->setDeviceStatusInfo("The disk holding /x/ is full", true);
  window_->on_scanWorkingEvent();
  QLabel* label = bar->deviceStatusLabel();
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
  for (int n = 1; n <= 2; ++n) {
    ZtImage page = mw_test::makeImage(120, 80);
    arrive(page);
    ZtBase_DestroyImage(page);
    ASSERT_TRUE(mw_test::waitFor([&] { return bar->pageText() == QString("%1/%1").arg(n); }, 5000))
        << bar->pageText().toStdString();
  }
  mw_test::BoxAnswerer no(QMessageBox::No);
  window_->on_scanFinishEvent();
  EXPECT_EQ(bar->deviceStatusText(), "Scan finished: 2 page(s) received");
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

TEST_F(AppScanPages, OtherScanKindsStoreNothingButKeepTheLastPage) {
  window_->prepareScan(MainWindow::ScanType_None, window_->scanCachePath());
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  ZtImage page = mw_test::makeImage(10, 10);
  window_->on_newImage(page);
  ZtBase_DestroyImage(page);
  EXPECT_EQ(posted.count(), 0);
  EXPECT_TRUE(window_->holdsScanPage());  // the window's own clone
}

TEST(AppScanRules, RollerWarningOnlyForAKnownLife) {
  struct Case {
    int life, count;
    bool warn;
  } cases[] = {{0, 0, false}, {0, 5, false}, {100, 99, false}, {100, 100, true}, {100, 250, true}, {-1, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(MainWindow::rollerLifeReached(c.life, c.count), c.warn) << c.life << " " << c.count;
}

TEST(AppScanRules, InsertPositionForEachPlace) {
  struct Case {
    int place, count, current, position;
  } cases[] = {
      {0, 5, 2, 0},   {0, 0, -1, -1},  // before the first page; an empty list appends
      {1, 5, 2, 2},   {1, 5, -1, -1},  // before the current page; none current appends
      {2, 5, 2, 3},   {2, 5, 4, -1},   // after the current page; after the last one appends
      {2, 5, -1, -1}, {3, 5, 2, -1},   {7, 5, 2, -1},  // after the last page, and any other place
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainWindow::insertScanPosition(c.place, c.count, c.current), c.position)
        << c.place << " " << c.count << " " << c.current;
}

TEST_F(AppScanPages, WritableFolderCheck) {
  window_->prepareScan(MainWindow::ScanType_None, QString::fromStdString(app_test::freshFolder("ok")));
  EXPECT_TRUE(window_->isLimitAccessFolder(1));
  EXPECT_TRUE(QDir(window_->scanCachePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  window_->setScanIntoPath("/dev/null/into/");
  mw_test::BoxAnswerer answerer;
  EXPECT_FALSE(window_->isLimitAccessFolder(2));
  ASSERT_EQ(answerer.texts.size(), 1);
  EXPECT_TRUE(answerer.texts[0].contains("/dev/null/into/"));
}

}  // namespace
