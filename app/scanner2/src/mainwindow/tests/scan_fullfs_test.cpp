// A scan whose target lies on a full file system (a small tmpfs): every page that does not fit is logged
// with its name and code, shown in red and counted at the end of the scan, and every page written before
// stays whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <cstring>
#include <vector>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "frame/app_log.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/page_write_queue.h"
#include "ui_mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

int run(const std::string& command) { return system((command + " > /dev/null 2>&1").c_str()); }

class AppScanFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    mount_ = QString::fromStdString(app_test::freshFolder("small"));
    // 1 MiB holds a few noise pages of 300 x 300 colour pixels, not twenty.
    if (run("mount -t tmpfs -o size=1m wexa-test '" + mount_.toStdString() + "'") != 0)
      GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    mounted_ = true;
    logFolder_ = app_test::freshFolder("log");
    setenv("WEXA_LOG_DIR", logFolder_.c_str(), 1);
    g_hLog = EnableLog(0, g_productName, kAppLogModule);
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
  }
  void TearDown() override {
    delete window_;
    if (g_hLog) DisableLog(g_hLog);
    g_hLog = nullptr;
    if (mounted_) run("umount '" + mount_.toStdString() + "'");
  }
  // `pages` noise pages arriving on a scan thread, as from the client library.
  void arrive(int pages) {
    QThread* scan = QThread::create([this, pages] {
      for (int i = 0; i < pages; ++i) {
        ZtImage page = mw_test::makeNoiseImage(300, 300, ZTBASE_IMGTYPE_RGB, static_cast<unsigned>(i + 1));
        window_->on_newImage(page);
        ZtBase_DestroyImage(page);
      }
    });
    scan->start();
    scan->wait();
    delete scan;
    QCoreApplication::processEvents();
  }
  // Ends the scan as the device would, answers No to going on, and returns the boxes' texts.
  QStringList finishScan() {
    mw_test::BoxAnswerer answerer(QMessageBox::No);
    window_->on_scanFinishEvent();
    return answerer.texts;
  }
  void expectFailuresVisible(int failed) {
    ASSERT_GT(failed, 0);
    EXPECT_EQ(window_->failedPages(), failed);
    QLabel* label = window_->statusBarWidget()->deviceStatusLabel();
    EXPECT_TRUE(window_->statusBarWidget()->deviceStatusText().contains(mount_))
      << window_->statusBarWidget()->deviceStatusText().toStdString();
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
    window_->resize(950, 720);
    EXPECT_FALSE(mw_test::shoot(*window_, "scan_full_disk.png").isNull());
    const QStringList texts = finishScan();
    EXPECT_TRUE(texts.contains(QString("%1 page(s) of this scan could not be saved; see the log.").arg(failed)))
        << texts.join("|").toStdString();
    EXPECT_EQ(window_->failedPages(), 0);  // counted afresh by the next scan
    const std::string log = app_test::readFile(logFolder_ + kAppLogModule + ".log");
    EXPECT_NE(log.find("page not stored: " + mount_.toStdString()), std::string::npos) << log;
  }

  void expectTheScanToStopAtTheFailedPage(bool queued);

  QString mount_;
  std::string logFolder_;
  bool mounted_ = false;
  MainWindow* window_ = nullptr;
};

TEST_F(AppScanFullDisk, CachePagesThatDoNotFitAreReportedAndTheOthersKept) {
  window_->prepareScan(MainWindow::ScanType_Acquire, mount_);
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  const int pages = 20;
  arrive(pages);
  ASSERT_GT(posted.count(), 0) << "not even one page fitted";
  const int failed = pages - posted.count();
  expectFailuresVisible(failed);
  const QString folder = mount_ + window_->runId() + "/";
  for (const QList<QVariant>& call : posted) {
    const QString file = call[0].toString();
    EXPECT_EQ(run("identify '" + file.toStdString() + "'"), 0) << file.toStdString();
  }
  // Nothing but the stored pages: no half-written page or temporary file is left behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), posted.count());
}

// The first page that does not fit stops the scan: the library hears "discard and stop" for it, every
// page before it is stored, and once the scan has ended the page is shown with no list item current (Save
// As can put it elsewhere, Save cannot write it over a listed file). The user is told which folder is full
// and how much a page needs, the scan is not offered to go on, and the long status text leaves the window
// as wide as it was.
// With `queued`, the device's scan started as the library starts it, so pages may be written behind it.
void AppScanFullDisk::expectTheScanToStopAtTheFailedPage(bool queued) {
  window_->prepareScan(MainWindow::ScanType_Acquire, mount_);
  DeviceUser* opened = window_->deviceUser();
  DeviceUser stand(window_, nullptr, QString());
  QObject::connect(&stand, &DeviceUser::newImage, window_, &MainWindow::on_newImage, Qt::DirectConnection);
  QObject::connect(&stand, &DeviceUser::scanWorkingEvent, window_, &MainWindow::openPageQueue, Qt::DirectConnection);
  window_->swapDeviceUser(&stand);
  window_->resize(950, 720);
  window_->show();
  QCoreApplication::processEvents();
  const int width = window_->width();
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  std::vector<ZtUInt> answers;
  QThread* scan = QThread::create([&] {
    if (queued) emit stand.scanWorkingEvent();
    for (unsigned seed = 1; seed <= 20; ++seed) {
      ZtImage page = mw_test::makeNoiseImage(300, 300, ZTBASE_IMGTYPE_RGB, seed);
      answers.push_back(DeviceUser::DeviceImageFunc(nullptr, page, ZTSANE_IMAGETYPE_NORMAL, &stand));
      ZtBase_DestroyImage(page);
      if (answers.back() == ZTSANE_IMAGE_DISCARD) break;  // the library ends the scan here
    }
  });
  scan->start();
  scan->wait();
  delete scan;
  QCoreApplication::processEvents();
  ASSERT_FALSE(answers.empty());
  ASSERT_EQ(answers.back(), ZTSANE_IMAGE_DISCARD) << "twenty pages fitted";
  ASSERT_GT(answers.size(), 1u) << "not even one page fitted";
  EXPECT_EQ(static_cast<size_t>(posted.count()), answers.size() - 1);
  EXPECT_TRUE(window_->statusBarWidget()->deviceStatusText().contains("is full"))
      << window_->statusBarWidget()->deviceStatusText().toStdString();
  EXPECT_TRUE(window_->statusBarWidget()->deviceStatusText().contains(mount_))
      << window_->statusBarWidget()->deviceStatusText().toStdString();
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->width(), width);
  EXPECT_LE(window_->minimumSizeHint().width(), width);

  QStringList texts;
  {
    mw_test::BoxAnswerer answerer(QMessageBox::Yes);  // Yes would go on scanning, if it were asked
    window_->on_scanFinishEvent();
    texts = answerer.texts;
    ASSERT_FALSE(answerer.pathsWhole.isEmpty());
    EXPECT_TRUE(answerer.pathsWhole[0]) << "the full folder is not broken at a slash";
  }
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_TRUE(texts[0].simplified().startsWith("The disk holding " + mount_ + window_->runId() + "/ is full: "))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains("a page needs up to 0.3 MB")) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains("save it elsewhere with Save As")) << texts[0].toStdString();
  EXPECT_FALSE(texts.contains("This scan is complete. Do you want to continue scanning?"));
  EXPECT_EQ(texts.size(), 1) << "the page that did not fit is told of once: " << texts.join("|").toStdString();
  EXPECT_EQ(window_->currentIndex(), -1);
  EXPECT_TRUE(window_->form()->act_saveAs->isEnabled());
  EXPECT_FALSE(window_->form()->act_save->isEnabled());
  // The view holds the very page that failed.
  ZtImage shown = nullptr;
  ASSERT_EQ(window_->imageView()->getImage(&shown), ZTBASE_ERR_OK);
  ZtImage failed = mw_test::makeNoiseImage(300, 300, ZTBASE_IMGTYPE_RGB, static_cast<unsigned>(answers.size()));
  ZtImageInfo a{}, b{};
  ZtByte* pa = nullptr;
  ZtByte* pb = nullptr;
  ASSERT_EQ(ZtBase_GetImageInfo(shown, &a), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_GetImageInfo(failed, &b), ZTBASE_ERR_OK);
  ZtBase_GetImageData(shown, &pa);
  ZtBase_GetImageData(failed, &pb);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  ASSERT_EQ(a.widthStep, b.widthStep);
  EXPECT_EQ(memcmp(pa, pb, static_cast<size_t>(a.widthStep) * a.height), 0);
  ZtBase_DestroyImage(failed);
  EXPECT_FALSE(mw_test::shoot(*window_, "scan_disk_full_view.png").isNull());
  // The first page went through the queue when it could; the one that failed was written at once.
  if (queued) {
    EXPECT_GE(window_->pageQueue()->peakPending(), 1u);
  }
  window_->swapDeviceUser(opened);
}

TEST_F(AppScanFullDisk, AFullDiskStopsTheScanAndKeepsTheFailedPageInView) { expectTheScanToStopAtTheFailedPage(false); }

TEST_F(AppScanFullDisk, AFullDiskStopsTheScanAtTheFailedPageWhilePagesAreWrittenBehindIt) {
  expectTheScanToStopAtTheFailedPage(true);
}

TEST_F(AppScanFullDisk, MultiPageFilesWrittenBeforeTheDiskFilledStayWhole) {
  AquireIntoSaveParam p;
  p.aquireIntoPath = mount_;
  p.namePrefix = "Scan";
  p.digits = 3;
  p.startIndex = 1;
  p.suffix = "tif";
  p.multiFile = true;
  p.multiCustom = 1;
  p.multiPages = 2;
  p.tiffCompClr = 0;  // uncompressed: 270 KB a page
  window_->prepareScan(MainWindow::ScanType_AcquireInto, window_->scanCachePath());
  window_->takeSchemeParam(p);
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  const int pages = 12;
  arrive(pages);
  window_->closeSchemeWriter();  // the end of the scan closes the open file
  QCoreApplication::processEvents();
  ASSERT_GT(posted.count(), 0) << "not even one file fitted";
  // Every page is either in a whole file that tiffinfo reads or counted as failed.
  int stored = 0;
  for (const QList<QVariant>& call : posted) {
    const int inFile = mw_test::outsidePageCount(call[0].toString().toStdString());
    EXPECT_GE(inFile, 1) << call[0].toString().toStdString();
    stored += inFile;
  }
  EXPECT_EQ(mw_test::outsidePageCount(posted[0][0].toString().toStdString()), 2);
  expectFailuresVisible(pages - stored);
  EXPECT_EQ(QDir(mount_).entryList(QDir::Files | QDir::Hidden).size(), posted.count());
}

}  // namespace
