// Cache pages written behind the scan: the page queue keeps their order and its bound, a failed write is
// reported as one made at once is, and a scan cancelled or a window closed with pages still queued loses
// none of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "frame/app_log.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow/page_write_queue.h"
#include "mainwindow_test_util.h"
#include "scan_test_util.h"

namespace {

// Later pages written faster than earlier ones still end in the order they were queued, at most two
// written at once and at most three held; destroying the queue finishes what it holds.
TEST(PageWriteQueue, EndsPagesInTheirOrderWithinItsBoundAndFinishesThemWhenDestroyed) {
  std::vector<int> ended;
  std::mutex lock;
  std::atomic<int> writing{0};
  std::atomic<int> mostWriting{0};
  std::atomic<int> written{0};
  auto push = [&](PageWriteQueue& queue, int i) {
    return queue.push(
        [&, i] {
          mostWriting = std::max(mostWriting.load(), ++writing);
          std::this_thread::sleep_for(std::chrono::milliseconds(i % 2 ? 2 : 12));
          --writing;
          ++written;
        },
        [&, i] {
          std::lock_guard<std::mutex> hold(lock);
          ended.push_back(i);
        });
  };
  {
    PageWriteQueue queue(3, 2);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(push(queue, i));
    EXPECT_LE(queue.pending(), 3u);
    queue.drain();
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_EQ(ended, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GE(queue.peakPending(), 2u);
    EXPECT_LE(queue.peakPending(), 3u);
    for (int i = 8; i < 11; ++i) ASSERT_TRUE(push(queue, i));
  }  // destroyed with pages queued
  EXPECT_EQ(written.load(), 11);
  EXPECT_EQ(ended.size(), 11u);
  EXPECT_EQ(ended.back(), 10);
  EXPECT_LE(mostWriting.load(), 2);
}

TEST(PageWriteQueue, DrainingFromItsOwnThreadDoesNotWaitForItself) {
  PageWriteQueue queue(2, 2);
  std::atomic<bool> returned{false};
  ASSERT_TRUE(queue.push([] {},
                         [&] {
                           queue.drain();
                           returned = true;
                         }));
  queue.drain();
  EXPECT_TRUE(returned.load());
}

class AppScanQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    logFolder_ = app_test::freshFolder("log");
    setenv("WEXA_LOG_DIR", logFolder_.c_str(), 1);
    g_hLog = EnableLog(0, g_productName, kAppLogModule);
    window_ = mw_test::newAcquireWindow();
    // A stand-in device connected as the window connects its own: pages directly, start and end too.
    opened_ = window_->deviceUser();
    stand_ = new DeviceUser(window_, nullptr, QString());
    QObject::connect(stand_, &DeviceUser::newImage, window_, &MainWindow::on_newImage, Qt::DirectConnection);
    QObject::connect(stand_, &DeviceUser::scanWorkingEvent, window_, &MainWindow::openPageQueue, Qt::DirectConnection);
    QObject::connect(stand_, &DeviceUser::scanFinishEvent, window_, &MainWindow::closePageQueue, Qt::DirectConnection);
    window_->swapDeviceUser(stand_);
    for (unsigned seed = 1; seed <= kPages; ++seed)
      pages_.push_back(mw_test::makeNoiseImage(200, 150, ZTBASE_IMGTYPE_RGB, seed));
  }
  void TearDown() override {
    if (window_) {
      window_->swapDeviceUser(opened_);
      delete window_;
    }
    delete stand_;
    for (ZtImage page : pages_) ZtBase_DestroyImage(page);
    if (g_hLog) DisableLog(g_hLog);
    g_hLog = nullptr;
  }
  // The scan page number (1 on) that `image` holds, 0 for none.
  int pageNumber(ZtImage image) const {
    ZtImageInfo a{};
    ZtByte* pa = nullptr;
    if (ZtBase_GetImageInfo(image, &a) != ZTBASE_ERR_OK || ZtBase_GetImageData(image, &pa) != ZTBASE_ERR_OK) return 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
      ZtImageInfo b{};
      ZtByte* pb = nullptr;
      ZtBase_GetImageInfo(pages_[i], &b);
      ZtBase_GetImageData(pages_[i], &pb);
      if (a.widthStep == b.widthStep && a.height == b.height &&
          memcmp(pa, pb, static_cast<size_t>(a.widthStep) * a.height) == 0)
        return static_cast<int>(i) + 1;
    }
    return 0;
  }
  // A writer that takes `ms` a page, records which page it wrote and fails page `failing` (0: none).
  void slowWriter(int ms, int failing = 0) {
    window_->setPageWriter([this, ms, failing](ZtImage image, const QString& fileName) -> ZtResult {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      const int page = pageNumber(image);
      {
        std::lock_guard<std::mutex> hold(writtenLock_);
        written_.push_back(page);
        writtenAs_[fileName] = page;
      }
      if (page == failing) return ZTBASE_ERR_FAIL;
      const ZtImgFmtSaveInfo options{100, 5, 0};
      return ZtImgFmt_SaveImage(image, 0, &options, fileName.toUtf8().constData());
    });
  }
  // The device's scan thread: its start, every page (the library's answers kept), and its end when
  // `end` (a finished or cancelled scan).
  void scan(bool end) {
    QThread* thread = QThread::create([this, end] {
      emit stand_->scanWorkingEvent();
      for (ZtImage page : pages_)
        answers_.push_back(DeviceUser::DeviceImageFunc(nullptr, page, ZTSANE_IMAGETYPE_NORMAL, stand_));
      if (end) emit stand_->scanFinishEvent();
    });
    thread->start();
    thread->wait();
    delete thread;
  }
  QString folder() const { return window_->scanCachePath() + window_->runId() + "/"; }

  static constexpr unsigned kPages = 6;
  std::string logFolder_;
  MainWindow* window_ = nullptr;
  DeviceUser* opened_ = nullptr;
  DeviceUser* stand_ = nullptr;
  std::vector<ZtImage> pages_;
  std::vector<ZtUInt> answers_;
  std::mutex writtenLock_;
  std::vector<int> written_;
  std::map<QString, int> writtenAs_;  // file name to page number
  // The page numbers of the announced (or failed) files, in the order they came.
  std::vector<int> pageNumbers(const QSignalSpy& calls) {
    std::vector<int> numbers;
    for (const QList<QVariant>& call : calls) numbers.push_back(writtenAs_[call[0].toString()]);
    return numbers;
  }
  std::vector<int> sortedWritten() {
    std::vector<int> pages = written_;
    std::sort(pages.begin(), pages.end());
    return pages;
  }
};

// With a writer slower than the scan, pages wait in the queue (never more than its bound), are written
// in scan order, announced in that order, and the end of the scan is handled once the last is listed.
TEST_F(AppScanQueue, PagesWrittenBehindASlowWriterKeepTheirOrder) {
  slowWriter(40);
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  scan(true);  // returns once the last page is written: the device's end waits for the queue
  EXPECT_EQ(sortedWritten(), std::vector<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_GE(window_->pageQueue()->peakPending(), 2u) << "the scan never ran ahead of the writer";
  EXPECT_LE(window_->pageQueue()->peakPending(), 3u);
  EXPECT_EQ(answers_, std::vector<ZtUInt>(kPages, ZTBASE_ERR_OK));
  ASSERT_TRUE(mw_test::waitFor([&] { return answerer.texts.contains("This scan is complete. Do you want to continue scanning?"); },
                      10000));
  ASSERT_EQ(posted.count(), static_cast<int>(kPages));
  EXPECT_EQ(pageNumbers(posted), std::vector<int>({1, 2, 3, 4, 5, 6}));
  QStringList names;
  for (const QList<QVariant>& call : posted) names << call[0].toString();
  EXPECT_EQ(thumbFileNames(window_->imageThumb()), names);
  // The end of the scan made the last page current: it came after every page was listed.
  EXPECT_EQ(window_->currentIndex(), static_cast<int>(kPages) - 1);
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), static_cast<int>(kPages));
  for (const QString& name : names) {
    ZtImgFmtImageInfo info{};
    EXPECT_EQ(ZtImgFmt_LoadImage(name.toUtf8().constData(), 0, &info, 0, 0, nullptr), 0u) << name.toStdString();
  }
  EXPECT_EQ(window_->queuedBytes(), 0);
}

// A queued write that fails for another reason than a full disk is logged, counted and shown in red as
// one made at once is, and told at the end; the scan goes on and the other pages keep their order.
TEST_F(AppScanQueue, AFailedQueuedWriteIsReportedAndTheScanGoesOn) {
  slowWriter(20, 3);
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  QSignalSpy failed(window_, &MainWindow::page_store_failed);
  QStringList texts;
  {
    mw_test::BoxAnswerer answerer(QMessageBox::No);
    scan(true);
    ASSERT_TRUE(mw_test::waitFor([&] { return answerer.texts.contains("This scan is complete. Do you want to continue scanning?"); },
                        10000));
    texts = answerer.texts;
  }
  EXPECT_EQ(answers_, std::vector<ZtUInt>(kPages, ZTBASE_ERR_OK));
  EXPECT_EQ(sortedWritten(), std::vector<int>({1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(pageNumbers(failed), std::vector<int>({3}));
  EXPECT_EQ(pageNumbers(posted), std::vector<int>({1, 2, 4, 5, 6}));
  const QString lost = failed[0][0].toString();
  EXPECT_TRUE(lost.startsWith(folder())) << lost.toStdString();
  EXPECT_EQ(posted.count(), static_cast<int>(kPages) - 1);
  for (const QList<QVariant>& call : posted) EXPECT_NE(call[0].toString(), lost);
  EXPECT_TRUE(texts.contains("1 page(s) of this scan could not be saved; see the log.")) << texts.join("|").toStdString();
  EXPECT_EQ(window_->failedPages(), 0);  // counted afresh by the next scan
  QLabel* label = window_->statusBarWidget()->deviceStatusLabel();
  EXPECT_TRUE(window_->statusBarWidget()->deviceStatusText().contains(lost))
      << window_->statusBarWidget()->deviceStatusText().toStdString();
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
  const std::string log = app_test::readFile(logFolder_ + kAppLogModule + ".log");
  EXPECT_NE(log.find("page not stored: " + lost.toStdString()), std::string::npos) << log;
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), static_cast<int>(kPages) - 1);
}

// A cancelled scan ends as the library ends it, with pages still in the queue: each is written and
// listed before the end of the scan is handled.
TEST_F(AppScanQueue, ACancelledScanListsItsQueuedPagesBeforeItsEnd) {
  slowWriter(60);
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  std::atomic<size_t> queuedAtEnd{0};
  QThread* thread = QThread::create([&] {
    emit stand_->scanWorkingEvent();
    for (size_t i = 0; i < 4; ++i) DeviceUser::DeviceImageFunc(nullptr, pages_[i], ZTSANE_IMAGETYPE_NORMAL, stand_);
    queuedAtEnd = window_->pageQueue()->pending();
    emit stand_->scanFinishEvent();  // cancelled after the fourth sheet
  });
  thread->start();
  while (!thread->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  thread->wait();
  delete thread;
  EXPECT_GE(queuedAtEnd.load(), 2u);
  ASSERT_TRUE(mw_test::waitFor([&] { return !answerer.texts.isEmpty(); }, 10000));
  EXPECT_EQ(posted.count(), 4);
  EXPECT_EQ(thumbItemCount(window_->imageThumb()), 4);
  EXPECT_EQ(window_->currentIndex(), 3);
  EXPECT_EQ(window_->failedPages(), 0);
  EXPECT_FALSE(window_->isScanning());
}

// The window goes while pages wait in the queue: it is gone only once every one of them is in the
// cache folder, whole.
TEST_F(AppScanQueue, ClosingTheWindowWithPagesQueuedWritesThemAll) {
  slowWriter(60);
  scan(false);
  const QString cache = folder();
  EXPECT_GE(window_->pageQueue()->pending(), 2u);
  window_->swapDeviceUser(opened_);
  delete window_;
  window_ = nullptr;
  EXPECT_EQ(written_.size(), static_cast<size_t>(kPages));
  const QStringList files = QDir(cache).entryList(QDir::Files);
  ASSERT_EQ(files.size(), static_cast<int>(kPages));
  for (const QString& file : files) {
    ZtImgFmtImageInfo info{};
    EXPECT_EQ(ZtImgFmt_LoadImage((cache + file).toUtf8().constData(), 0, &info, 0, 0, nullptr), 0u) << file.toStdString();
  }
}

// Pages handed over outside a device's scan (no start event, so no end that would wait for them) are
// written at once, as they always were.
TEST_F(AppScanQueue, PagesOutsideADeviceScanAreWrittenAtOnce) {
  slowWriter(20);
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  QThread* thread = QThread::create([this] {
    for (ZtImage page : pages_) window_->on_newImage(page);
  });
  thread->start();
  thread->wait();
  delete thread;
  EXPECT_EQ(posted.count(), static_cast<int>(kPages));
  EXPECT_EQ(window_->pageQueue()->peakPending(), 0u);
}

}  // namespace
