// A scan whose page does not fit on its disk: the scan stops at once, the page is kept and shown when
// the scan has ended (Save As can still put it elsewhere), and the user learns which folder is full and
// how much room a page needs.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStorageInfo>

#include "ZtImgView.h"
#include "frame/app_log.h"
#include "frame/message_paths.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow/page_load_behind.h"
#include "thumb/ZtImgThumb.h"

namespace {
// Room an image file needs beyond its pixels (headers, tables), in bytes.
constexpr qint64 kFileOverhead = 64 * 1024;

QString megabytes(qint64 bytes) { return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1); }
}  // namespace

qint64 MainWindow::pageBytesNeeded(ZtImage image) {
  ZtImageInfo info{};
  if (!image || ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) return 0;
  // An uncompressed page is the most any writer puts on disk for it.
  return static_cast<qint64>(info.widthStep) * info.height + kFileOverhead;
}

bool MainWindow::stopScanForFullDisk(const QString& fileName, ZtImage image) {
  if (!image || fileName.isEmpty()) return false;
  const QString folder = QFileInfo(fileName).absolutePath();
  QStorageInfo storage(folder);
  storage.refresh();
  const qint64 needed = pageBytesNeeded(image);
  if (!storage.isValid() || storage.bytesAvailable() >= needed) return false;
  const QString text = tr("The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was "
                          "stopped; the sheets not yet scanned are still in the feeder.")
                           .arg(QDir::toNativeSeparators(folder + "/"), megabytes(storage.bytesAvailable()),
                                megabytes(needed));
  ZtImage copy = nullptr;
  if (ZtBase_CloneImage(image, 0, 0, &copy) != ZTBASE_ERR_OK) copy = nullptr;
  keepUnstoredPage(copy, text);
  if (m_device.m_user) m_device.m_user->StopScanAfterThisPage();
  return true;
}

void MainWindow::keepUnstoredPage(ZtImage page, const QString& text) {
  ZT_LOGGED(ZtBase_EnterLock(m_scan.m_lock));
  // The first page that did not fit is the one kept; the text follows the latest reading of the disk.
  if (!m_scan.m_unstoredPage) std::swap(m_scan.m_unstoredPage, page);
  m_scan.m_diskFullText = text;
  ZT_LOGGED(ZtBase_LeaveLock(m_scan.m_lock));
  if (page) ZT_LOGGED(ZtBase_DestroyImage(page));
}

QString MainWindow::diskFullText() {
  ZT_LOGGED(ZtBase_EnterLock(m_scan.m_lock));
  const QString text = m_scan.m_diskFullText;
  ZT_LOGGED(ZtBase_LeaveLock(m_scan.m_lock));
  return text;
}

bool MainWindow::showUnstoredPage() {
  ZT_LOGGED(ZtBase_EnterLock(m_scan.m_lock));
  ZtImage page = m_scan.m_unstoredPage;
  m_scan.m_unstoredPage = nullptr;
  const QString text = m_scan.m_diskFullText;
  m_scan.m_diskFullText.clear();
  ZT_LOGGED(ZtBase_LeaveLock(m_scan.m_lock));
  if (text.isEmpty() && !page) return false;
  if (page) {
    // No listed file stands behind the shown page: with no current item, Save cannot write it over
    // another page's file, while Save As offers the page a place elsewhere.
    if (m_views.m_imgThumb) m_views.m_imgThumb->resetCurrItem();
    if (m_page.m_pageLoad) m_page.m_pageLoad->drop();
    m_views.m_imgView->addImage(page);
    ZT_LOGGED(ZtBase_DestroyImage(page));
    m_page.m_unstoredShown = true;
    updateStatusBarPixelInfo();
    updateActionStatus();
  }
  m_views.m_statusBar->setDeviceStatusInfo(text, true);
  QMessageBox box(QMessageBox::Warning, tr("Disk full"),
                  page ? text + "\n\n" + tr("The page that could not be stored is shown: save it elsewhere with Save As.")
                       : text,
                  QMessageBox::Ok, this);
  keepPathsWhole(box);
  box.exec();
  return true;
}

bool MainWindow::releaseUnstoredPage() {
  if (!m_page.m_unstoredShown) return true;
  ZtImage shown = nullptr;
  if (m_views.m_imgView->getImage(&shown) != ZTBASE_ERR_OK || !shown) {
    m_page.m_unstoredShown = false;
    return true;
  }
  QMessageBox box(QMessageBox::Warning, tr("Question"),
                  tr("The page shown could not be stored because the disk was full, and no file holds it. Save "
                     "it elsewhere before it is replaced?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  const int answer = box.exec();
  if (answer == QMessageBox::Discard) {
    m_page.m_unstoredShown = false;
    return true;
  }
  return answer == QMessageBox::Save && saveShownPageAs();
}
