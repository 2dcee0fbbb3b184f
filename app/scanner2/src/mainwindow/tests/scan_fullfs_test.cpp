// A scan whose target lies on a full file system (a small tmpfs): every page that does not fit is logged
// with its name and code, shown in red and counted at the end of the scan, and every page written before
// stays whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "frame/app_log.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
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
    EXPECT_EQ(window_->m_failedPages.load(), failed);
    QLabel* label = window_->statusBarWidget()->deviceStatusLabel();
    EXPECT_TRUE(label->text().contains(mount_)) << label->text().toStdString();
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
    window_->resize(950, 720);
    EXPECT_FALSE(mw_test::shoot(*window_, "scan_full_disk.png").isNull());
    const QStringList texts = finishScan();
    EXPECT_TRUE(texts.contains(QString("%1 page(s) of this scan could not be saved; see the log.").arg(failed)))
        << texts.join("|").toStdString();
    EXPECT_EQ(window_->m_failedPages.load(), 0);  // counted afresh by the next scan
    const std::string log = app_test::readFile(logFolder_ + kAppLogModule + ".log");
    EXPECT_NE(log.find("page not stored: " + mount_.toStdString()), std::string::npos) << log;
  }

  QString mount_;
  std::string logFolder_;
  bool mounted_ = false;
  MainWindow* window_ = nullptr;
};

TEST_F(AppScanFullDisk, CachePagesThatDoNotFitAreReportedAndTheOthersKept) {
  window_->m_scanCachePath = mount_;
  window_->m_scanType = MainWindow::ScanType_Acquire;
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
  window_->m_scanType = MainWindow::ScanType_AcquireInto;
  window_->m_scanInsertPos = -1;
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
