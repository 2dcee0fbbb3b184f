// Arriving pages: stored into this run's cache folder (behind the scan through the page queue, or on the
// scan thread), then listed and shown on the GUI thread in scan order; the start and end of a scan.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStorageInfo>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "ZtMsgPump.h"
#include "ZtTime.h"
#include "ZtUtility.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow/page_load_behind.h"
#include "mainwindow/page_write_queue.h"
#include "wexascan_log.h"

namespace {

class ScopedLock {
 public:
  explicit ScopedLock(ZtLock__* lock) : lock_(lock) { ZT_LOGGED(ZtBase_EnterLock(lock_)); }
  ~ScopedLock() { ZT_LOGGED(ZtBase_LeaveLock(lock_)); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  ZtLock__* lock_;
};
}  // namespace

QString MainWindow::getCacheFileName(ZtImage__* image) {
  const QString folder = m_scan.m_scanCachePath + m_run.m_runId + "/";
  // Without its folder the page's save fails, and is reported with the name it was meant to have.
  ZT_LOGGED(ZtBase_CreateDir(getStdString(folder).c_str()));
  ZtImageInfo info{};
  // A page whose kind cannot be read is stored as a colour page.
  ZT_LOGGED(ZtBase_GetImageInfo(image, &info));
  return getStdFileName(folder + newUuidText() + (info.type == ZTBASE_IMGTYPE_BINARY ? ".bmp" : ".jpg"));
}

void MainWindow::on_newImage(void* page) {
  auto image = static_cast<ZtImage>(page);
  ZtUInt64 start = 0;
  ZT_LOGGED(ZtBase_GetTickCount(&start));
  qCDebug(lcWexaScan, "on_newImage start, m_currScanCount=%d", m_scan.m_currScanCount.load());
  int deviceStatus = 0;
  unsigned sheet = 0;
  if (m_device.m_user && m_device.m_user->GetScanEnd(&deviceStatus, &sheet) == ZTBASE_ERR_OK)
    m_scan.m_lastPageSheet = sheet;
  if (m_scan.m_scanType == ScanType_Acquire || m_scan.m_scanType == ScanType_AcquireSingle) {
    storeCachePage(image);
  } else if (m_scan.m_scanType == ScanType_AcquireInto || m_scan.m_scanType == ScanType_InsertScanInto) {
    publishScanCopy(image);
    if (!storeSchemePage(image)) return;
  } else {
    publishScanCopy(image);
    return;
  }
  ZtUInt64 end = 0;
  double seconds = 0;
  ZT_LOGGED(ZtBase_GetTickCount(&end));
  ZT_LOGGED(ZtBase_GetIntervalSeconds(start, end, &seconds));
  qCDebug(lcWexaScan, "on_newImage end, m_currScanCount=%d, seconds=%f", m_scan.m_currScanCount.load(), seconds);
}

void MainWindow::publishScanCopy(ZtImage image) {
  // The page is copied before the lock is taken: the GUI thread, which shows the last page under the
  // same lock, never waits for a copy of a whole page. This is the one copy of the page: made top row
  // first as the view keeps it, it is handed to the view as it is.
  ZtImage copy = nullptr;
  if (ZtBase_CloneImage(image, 0, ZTBASE_IMGORIGIN_TOP, &copy) != ZTBASE_ERR_OK) copy = nullptr;
  publishScanImage(copy);
}

void MainWindow::publishScanImage(ZtImage copy) {
  ZtImage previous = nullptr;
  {
    ScopedLock guard(m_scan.m_lock);
    previous = m_scan.m_scanImage;
    m_scan.m_scanImage = copy;
  }
  if (previous) ZT_LOGGED(ZtBase_DestroyImage(previous));
}

namespace {
ZtResult saveCacheFile(ZtImage image, const QString& fileName) {
  const ZtImgFmtSaveInfo options{100, 5, 0};
  return ZtImgFmt_SaveImage(image, 0, &options, getStdString(fileName).c_str());
}

// Free room a folder must keep for every page queued in it, the next one included: twice what they need
// at most, so that a page written behind the scan never meets a full disk that the scan would have had
// to stop at. With less room pages are written while the scan waits, where a full disk stops it at the
// very page.
constexpr qint64 kQueueRoomFactor = 2;
}  // namespace

void MainWindow::storeCachePage(ZtImage image) {
  m_scan.m_scanFileName = getCacheFileName(image);
  const QString fileName = m_scan.m_scanFileName;
  if (!queueCachePage(fileName, image)) writeCachePageNow(fileName, image);
  m_scan.m_scanFileName.clear();
}

bool MainWindow::queueCachePage(const QString& fileName, ZtImage image) {
  if (fileName.isEmpty() || !m_scan.m_queueOpen.load() || !m_scan.m_pageQueue) return false;
  const qint64 needed = pageBytesNeeded(image);
  QStorageInfo storage(QFileInfo(fileName).absolutePath());
  storage.refresh();
  if (!storage.isValid() || storage.bytesAvailable() < kQueueRoomFactor * (m_scan.m_queuedBytes.load() + needed))
    return false;
  // The page is valid only during this call: its one copy goes to the write and then to the view. The
  // thumbnail's reduced copy is made here, before the page can be announced.
  ZtImage copy = nullptr;
  if (ZtBase_CloneImage(image, 0, ZTBASE_IMGORIGIN_TOP, &copy) != ZTBASE_ERR_OK) return false;
  thumbOfferPreview(m_views.m_imgThumb, fileName, image);
  m_scan.m_queuedBytes += needed;
  auto result = std::make_shared<ZtResult>(ZTBASE_ERR_FAIL);
  auto write = [this, fileName, copy, result] { *result = writeCachePage(fileName, copy); };
  auto end = [this, fileName, copy, result, needed] {
    endCachePage(fileName, copy, *result);
    m_scan.m_queuedBytes -= needed;
  };
  if (m_scan.m_pageQueue->push(write, end)) return true;
  write();  // no thread to be had: written now, in order
  end();
  return true;
}

ZtResult MainWindow::writeCachePage(const QString& fileName, ZtImage page) {
  return m_scan.m_writePage ? m_scan.m_writePage(page, fileName) : saveCacheFile(page, fileName);
}

void MainWindow::endCachePage(const QString& fileName, ZtImage copy, ZtResult result) {
  if (result != ZTBASE_ERR_OK) reportFailedPage(fileName, result, 1, copy);
  publishScanImage(copy);
  if (result == ZTBASE_ERR_OK) emit post_new_image(fileName);
}

void MainWindow::writeCachePageNow(const QString& fileName, ZtImage image) {
  // Every page queued before is written first: pages are announced in scan order, and the room left on
  // the disk is the room this page meets.
  drainPageQueue();
  // Writing the cache file is mostly the encoder and the wait for the disk; the view's copy and the
  // thumbnail's reduced copy (made from the page in memory, not by reading the file back) only read the
  // page, so a second thread makes them meanwhile. Both are done before the page is announced or given
  // back to the backend: the view finds its copy, the loader its preview, and a page that did not fit
  // on the disk still stops the scan at that page (its unused preview goes with the oldest ones).
  auto copies = [this, image, fileName] {
    publishScanCopy(image);
    if (!fileName.isEmpty()) thumbOfferPreview(m_views.m_imgThumb, fileName, image);
  };
  std::thread helper;
  try {
    helper = std::thread(copies);
  } catch (const std::exception&) {
    copies();  // no thread to be had: the same work, one after the other
  }
  ZtResult result = ZTBASE_ERR_FAIL;
  if (!fileName.isEmpty()) result = writeCachePage(fileName, image);
  if (helper.joinable()) helper.join();
  if (result == ZTBASE_ERR_OK) emit post_new_image(fileName);
  else reportFailedPage(fileName, result, 1, image);
}

void MainWindow::drainPageQueue() {
  if (m_scan.m_pageQueue) m_scan.m_pageQueue->drain();
}

void MainWindow::openPageQueue() { m_scan.m_queueOpen = true; }

void MainWindow::closePageQueue() {
  m_scan.m_queueOpen = false;
  drainPageQueue();
  // Emitted after the last page's announcement, so handled after it.
  emit scan_pages_stored();
}

void MainWindow::reportFailedPage(const QString& fileName, ZtResult result, int pages, ZtImage image) {
  // Never silent: logged with its name and code, shown in red, and counted for the end of the scan.
  ErrorLog(g_hLog, "page not stored: %s (result %u, %d page(s))", getStdString(fileName).c_str(),
           static_cast<unsigned>(result), pages);
  m_scan.m_failedPages.fetch_add(pages);
  if (stopScanForFullDisk(fileName, image)) ErrorLog(g_hLog, "disk full, scan stopped: %s", getStdString(fileName).c_str());
  emit page_store_failed(fileName, result);
}

void MainWindow::showFailedPage(QString fileName, unsigned int result) {
  const QString full = diskFullText();
  m_views.m_statusBar->setDeviceStatusInfo(
      full.isEmpty() ? tr("Page not saved: %1 (%2)").arg(fileName, getLogInfo(result)) : full, true);
}

void MainWindow::onPostNewImage(QString fileName) {
  ZtUInt64 start = 0;
  ZT_LOGGED(ZtBase_GetTickCount(&start));
  qCDebug(lcWexaScan, "on_post_new_image start, m_currScanCount=%d", m_scan.m_currScanCount.load());
  QString name;
  if (m_scan.m_scanInsertPos == -1) {
    thumbAddItem(m_views.m_imgThumb, fileName);
    const int count = thumbItemCount(m_views.m_imgThumb);
    name = thumbFileName(m_views.m_imgThumb, count - 1);
    m_scan.m_scanLastIndex = count - 1;
  } else {
    thumbInsertItem(m_views.m_imgThumb, fileName, m_scan.m_scanInsertPos);
    name = thumbFileName(m_views.m_imgThumb, m_scan.m_scanInsertPos);
    m_scan.m_scanLastIndex = m_scan.m_scanInsertPos;
    ++m_scan.m_scanInsertPos;
  }
  showArrivedPage();
  updateStatusBarPixelInfo();
  // No item is current while pages arrive: the counter names the page on show.
  m_views.m_statusBar->setPageInfo(thumbItemCount(m_views.m_imgThumb), m_scan.m_scanLastIndex);
  if (m_scan.m_scanType == ScanType_AcquireInto || (m_scan.m_scanType == ScanType_InsertScanInto && m_scan.m_scanInsertPos == -1))
    m_scan.m_scanIntoFiles << name;
  else if (m_scan.m_scanType == ScanType_InsertScanInto)
    m_scan.m_insertScanFiles << name;
  ZtUInt64 end = 0;
  double seconds = 0;
  ZT_LOGGED(ZtBase_GetTickCount(&end));
  ZT_LOGGED(ZtBase_GetIntervalSeconds(start, end, &seconds));
  qCDebug(lcWexaScan, "on_post_new_image end, m_currScanCount=%d, seconds=%f", m_scan.m_currScanCount.load(), seconds);
  ++m_scan.m_currScanCount;
  postToOcrWorker(fileName);
}

void MainWindow::showArrivedPage() {
  // The scan thread's copy goes to the view as it is: no second copy of the page on the GUI thread, and
  // the lock is held only to take it. A page already taken was shown by an earlier call.
  ZtImage page = nullptr;
  {
    ScopedLock guard(m_scan.m_lock);
    page = m_scan.m_scanImage;
    m_scan.m_scanImage = nullptr;
  }
  if (!page) return;
  // A newer page than the one being read behind the view: that one is no longer shown when it arrives.
  if (m_page.m_pageLoad) m_page.m_pageLoad->drop();
  m_views.m_imgView->takeImage(page);
}

void MainWindow::onPreviewImage() {
  showArrivedPage();
  updateStatusBarPixelInfo();
}

void MainWindow::postToOcrWorker(const QString& fileName) {
  auto* copy = new QString(fileName);
  ZtMsg message;
  message.id = 1;
  message.data = copy;
  if (!m_ocr.m_ocrMsgPump || ZtBase_PostPumpMessage(m_ocr.m_ocrMsgPump, &message) != ZTBASE_ERR_OK) delete copy;
}

void MainWindow::on_scanWorkingEvent() {
  // A fault of an earlier scan (a full disk, a page not stored) is no longer news.
  m_scan.m_currScanCount = 0;
  m_scan.m_discardedSheet = 0;
  m_views.m_statusBar->setDeviceStatusInfo(tr("Scanning..."), false);
  thumbReloadAll(m_views.m_imgThumb);
  m_scan.m_isScanning = true;
  m_views.m_imgView->enableHighQuality(false);
  updateActionStatus();
  startOcrWorker(m_scan.m_aquireIntoSaveParam.ocr);
}

QString MainWindow::scanEndQuestion(const ScanEnd& end) {
  // SANE statuses of the end, and the scanner driver's double-feed status that the backend passes on.
  constexpr int kCancelled = 2, kJammed = 6, kNoDocs = 7, kCoverOpen = 8, kDoubleFeed = 0xDE09;
  const QString goOn = tr("Do you want to continue scanning?");
  const int status = end.status;
  const unsigned sheet = end.sheet;
  if (status == 0 && end.discardedSheet > 0)
    return tr("The scan stopped: the page of the double-fed sheet %1 was discarded. Put that sheet back into the "
              "feeder with the ones after it.").arg(end.discardedSheet) + "\n" + goOn;
  // The settings that discard double feeds refuse the sheet at its feed: none of its pages came.
  if (status == kDoubleFeed && end.lastPageSheet < sheet)
    return tr("The scan stopped: double feed detected at sheet %1. Its pages were not received: put that sheet "
              "back into the feeder with the ones after it.").arg(sheet) + "\n" + goOn;
  switch (status) {
    case 0: return tr("This scan is complete. Do you want to continue scanning?");
    case kCancelled:
      return tr("The scan was cancelled after sheet %1; the sheets not yet scanned are still in the feeder.")
                 .arg(sheet) + "\n" + goOn;
    case kJammed:
      return tr("The scan stopped: paper jam at sheet %1. Its pages were not received: put that sheet back into "
                "the feeder with the ones after it.").arg(sheet) + "\n" + goOn;
    case kDoubleFeed:
      return tr("The scan stopped: double feed detected at sheet %1. Check the pages of that sheet, then put "
                "the sheets not yet scanned back into the feeder.").arg(sheet) + "\n" + goOn;
    case kNoDocs: return tr("The document feeder is empty.") + "\n" + goOn;
    case kCoverOpen: return tr("The scan stopped: the scanner cover is open.") + "\n" + goOn;
    default: return tr("The scan stopped: the scanner reported the fault %1.").arg(status) + "\n" + goOn;
  }
}

void MainWindow::on_scanFinishEvent() {
  // Reached without the device's end (closePageQueue), queued pages are written and listed first.
  if (m_scan.m_pageQueue && m_scan.m_pageQueue->pending() > 0) {
    m_scan.m_queueOpen = false;
    drainPageQueue();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
  {
    ScopedLock guard(m_scan.m_lock);
    if (m_scan.m_scanImage) ZT_LOGGED(ZtBase_DestroyImage(m_scan.m_scanImage));
    m_scan.m_scanImage = nullptr;
  }
  m_views.m_imgView->enableHighQuality(true);
  closeSchemeWriter();
  stopOcrWorker();
  if (m_scan.m_scanLastIndex != -1) {
    m_page.m_loadBehind = true;
    thumbSetCurrItem(m_views.m_imgThumb, m_scan.m_scanLastIndex);
    m_page.m_loadBehind = false;
  }
  m_scan.m_isScanning = false;
  updateActionStatus();
  storeSchemeStartIndex();
  // A scan stopped by a full disk is not offered to go on: the same disk would refuse the next page.
  const bool diskFull = showUnstoredPage();
  const int failed = m_scan.m_failedPages.exchange(0);
  if (!diskFull && failed == 0)
    m_views.m_statusBar->setDeviceStatusInfo(
        tr("Scan finished: %1 page(s) received").arg(m_scan.m_currScanCount.load()), false);
  // The page a full disk could not store has been told of with the disk; only others need a word more.
  if (failed > (diskFull && m_page.m_unstoredShown ? 1 : 0))
    QMessageBox::warning(this, tr("Warning"), tr("%1 page(s) of this scan could not be saved; see the log.").arg(failed));

  int endStatus = 0;
  unsigned endSheet = 0;
  if (m_device.m_user && m_device.m_user->GetScanEnd(&endStatus, &endSheet) != ZTBASE_ERR_OK) endStatus = 0;
  ScanEnd end;
  end.status = endStatus;
  end.sheet = endSheet;
  end.discardedSheet = std::exchange(m_scan.m_discardedSheet, 0u);
  end.lastPageSheet = m_scan.m_lastPageSheet.load();
  QMessageBox box(endStatus == 0 && end.discardedSheet == 0 ? QMessageBox::Information : QMessageBox::Warning,
                  tr("Prompt"), scanEndQuestion(end), QMessageBox::Yes | QMessageBox::No, this);
  if (!diskFull && box.exec() == QMessageBox::Yes) {
    if (!m_device.m_user) return;
    const ZtResult result = startDeviceScan(m_scan.m_scanType == ScanType_AcquireSingle);
    if (result == ZTBASE_ERR_OK) return;
    if (result == ZTSANE_ERR_DEVICEOFFLINE) {
      QMessageBox::information(this, tr("Prompt"), tr("Device is offline"), QMessageBox::Ok);
      deleteDevUser();
      return;
    }
    emit m_device.m_user->scanFinishEvent();
    return;
  }
  renameInsertedPages();
}
