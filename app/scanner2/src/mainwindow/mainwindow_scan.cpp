// Scan commands and their checks, scans to folder and insert scans, and the page the device reports as double-fed.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>

#include "ZtUtility.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/widget_statusbar.h"
#include "dialogs/dialog_aquireinto.h"
#include "mainwindow/device_user.h"
#include "mainwindow/dialog_abnormalimage.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "pages/dialog_insertindex.h"

namespace {
constexpr qint64 kMinFreeBytes = 1073741824;  // 1 GiB
}  // namespace

// Picks the stored folder for the check: kind 1 is the cache folder, any other kind the
// scan-to-folder target. For kind 2, takeSchemeParam must have run before, since it sets
// m_scanIntoPath.
bool MainWindow::isLimitAccessFolder(int kind) {
  return isLimitAccessFolder(kind, kind == 1 ? m_scan.m_scanCachePath : m_scan.m_scanIntoPath);
}

// Returns true when the folder is usable. It finds out by really creating a uniquely named
// directory and deleting it again, and reports a refusal in a box and in the status bar. The name
// is appended without a separator, so the folder must end in '/' for the probe to land inside it.
bool MainWindow::isLimitAccessFolder(int kind, const QString& folder) {
  const std::string probe = getStdString(folder + newUuidText());
  // An empty folder is refused before the probe, which would otherwise be a bare name relative to
  // the working directory.
  if (!folder.isEmpty() && ZtBase_CreateDir(probe.c_str()) == ZTBASE_ERR_OK) {
    // A probe that cannot be deleted is only logged; the folder still counts as writable.
    ZT_LOGGED(ZtBase_DeleteDir(probe.c_str()));
    return true;
  }
  const QString message = kind == 1 ? tr("cache path folder limit:%1").arg(folder) : tr("aquireinto folder limit:%1").arg(folder);
  QMessageBox::critical(this, tr("error"), message);
  m_views.m_statusBar->setDeviceStatusInfo(message, true);
  return false;
}

// Returns true with at least kMinFreeBytes available, or when the user answers Yes to the warning.
// For a path Qt cannot resolve to a volume, bytesAvailable() is -1, so the question appears there
// too.
bool MainWindow::judgeDiskSpace(const QString& path) {
  QStorageInfo storage(path);
  storage.refresh();
  if (storage.bytesAvailable() >= kMinFreeBytes) return true;
  ErrorLog(g_hLog, "disk space is unsufficient!");
  return QMessageBox::warning(this, tr("tips"),
                              tr("Detected that there is less than 1GB of disk space. Do you want to continue?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Returns 0 to give up the scan, 1 after the list was cleared, 2 to keep the pages and scan on.
// The commands here only test for 0.
int MainWindow::startScanMessageBox(QWidget* parent) {
  QMessageBox box(parent);
  box.setWindowTitle(tr("Question"));
  box.setText(tr("Already exist images in image list.\nDo you want to clear?"));
  QPushButton* clear = box.addButton(tr("Clear, then start scan"), QMessageBox::ActionRole);
  QPushButton* keep = box.addButton(tr("Do NOT clear, then start scan"), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  cancel->setText(tr("cancel"));
  // Escape or closing the box counts as Cancel and so ends in the 0 at the bottom.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == clear) {
    // Clearing closes every page: the same questions as "Close all".
    if (!confirmClosingCachePages(thumbFileNames(m_views.m_imgThumb), closeAllQuestion())) return 0;
    // Both questions come before the list is emptied: a refusal at either one leaves the
    // thumbnails in place.
    if (!startSaveMessageBox()) return 0;
    m_save.m_savePath.clear();
    thumbRemoveAll(m_views.m_imgThumb);
    m_scan.m_scanIntoFiles.clear();
    return 1;
  }
  if (box.clickedButton() == keep) return 2;
  return 0;
}

// Common end of the scan commands: scan type, insert position and folders must be set before the
// call. Unsaved edits are dealt with first, then the device is started.
void MainWindow::beginScan(bool single) {
  if (!startSaveMessageBox()) return;  // a failed save of an edited page keeps the edit; no scan
  if (!m_device.m_user) return;
  m_scan.m_failedPages = 0;
  const ZtResult result = startDeviceScan(single);
  if (result == ZTBASE_ERR_OK) return;
  if (result == ZTSANE_ERR_DEVICEOFFLINE) {
    QMessageBox::information(this, tr("Prompt"), tr("Device is offline"));
    deleteDevUser();
    return;
  }
  // Any other start error is announced as a finished scan, so whatever is connected to that signal
  // runs as after a real one.
  emit m_device.m_user->scanFinishEvent();
}

// The scan thread reads the cache folder for every page: a command computes it into a local and takes
// it over only once no scan runs, so that a command arriving while a scan ends changes nothing under it.
void MainWindow::on_act_acquire_triggered() {
  const QString cache = cacheFolder();  // read once for the whole scan
  if (!isLimitAccessFolder(1, cache)) return;
  if (!judgeDiskSpace(cache)) return;
  // Tested after the checks above because their boxes run an event loop, during which the scanning
  // state can change.
  if (m_scan.m_isScanning) return;
  m_scan.m_scanCachePath = cache;
  if (thumbItemCount(m_views.m_imgThumb) > 0 && startScanMessageBox(this) == 0) return;
  // -1 means that new pages are appended; 0 or more is the list index at which they are inserted.
  m_scan.m_scanInsertPos = -1;
  m_scan.m_scanType = ScanType_Acquire;
  m_scan.m_scanLastIndex = -1;
  beginScan(false);
}

// Follows the same order as on_act_acquire_triggered, but without the disk space question and with
// a single scan requested from the device.
void MainWindow::on_act_acquireSingle_triggered() {
  const QString cache = cacheFolder();
  if (!isLimitAccessFolder(1, cache)) return;
  if (m_scan.m_isScanning) return;
  m_scan.m_scanCachePath = cache;
  if (thumbItemCount(m_views.m_imgThumb) > 0 && startScanMessageBox(this) == 0) return;
  m_scan.m_scanInsertPos = -1;
  m_scan.m_scanType = ScanType_AcquireSingle;
  m_scan.m_scanLastIndex = -1;
  beginScan(true);
}

// Sets the state a scan reads, without any check or question. The caller makes sure that no scan
// runs and starts the device afterwards.
void MainWindow::prepareScan(int type, const QString& cache, int insertPos) {
  m_scan.m_scanCachePath = cache;
  m_scan.m_scanType = type;
  m_scan.m_scanInsertPos = insertPos;
  m_scan.m_scanLastIndex = -1;
}

// Reads the pointer under the lock that guards it. The answer describes only that moment: the page
// may be gone once the lock is released.
bool MainWindow::holdsScanPage() {
  ZT_LOGGED(ZtBase_EnterLock(m_scan.m_lock));
  const bool holds = m_scan.m_scanImage != nullptr;
  ZT_LOGGED(ZtBase_LeaveLock(m_scan.m_lock));
  return holds;
}

// Resets the sheet counter before the device can deliver anything. m_user must not be null;
// beginScan tests it first.
ZtResult MainWindow::startDeviceScan(bool single) {
  m_scan.m_lastPageSheet = 0;
  return single ? m_device.m_user->StartSingleScan() : m_device.m_user->StartScan();
}

void MainWindow::on_abnormalImage(void* image, ZtUInt* result) {
  // The scan thread waits here, on the sheet it reports as double-fed.
  int status = 0;
  unsigned sheet = 0;
  // Sheet 0 stands for an unknown number, used without a device or when the query fails.
  if (!m_device.m_user || m_device.m_user->GetScanEnd(&status, &sheet) != ZTBASE_ERR_OK) sheet = 0;
  Dialog_AbnormalImage dialog(static_cast<ZtImage>(image), this);
  dialog.setSheet(sheet);
  dialog.exec();
  *result = static_cast<ZtUInt>(dialog.getResult());
  // An unknown sheet is recorded as 1, so that a discard leaves a non-zero value: sheet 7 gives 7,
  // sheet 0 gives 1.
  if (*result == ZTSANE_IMAGE_DISCARD) m_scan.m_discardedSheet = sheet > 0 ? sheet : 1;
}

void MainWindow::on_clearRes() {}

void MainWindow::on_act_acquireInto_triggered() {
  if (m_scan.m_isScanning) return;
  if (thumbItemCount(m_views.m_imgThumb) > 0 && startScanMessageBox(this) == 0) return;
  Dialog_AquireInto dialog(m_scan.m_aquireIntoSaveParam.startIndex, this);
  // Schemes changed while the dialog is open refill the tool bar's box through this signal.
  connect(&dialog, &Dialog_AquireInto::reloadAcquireIntoCfg, this, &MainWindow::on_reloadAcquireIntoCfg);
  if (dialog.exec() != QDialog::Accepted) return;
  m_scan.m_scanInsertPos = -1;
  m_scan.m_scanType = ScanType_AcquireInto;
  m_scan.m_scanLastIndex = -1;
  // Must precede the folder check, which reads the target path set here.
  takeSchemeParam(dialog.getSaveParam());
  if (!isLimitAccessFolder(2)) return;
  beginScan(false);
}

// Scans to folder without showing the dialog: it is constructed only to read the scheme's
// parameters from it, and is destroyed before the checks below open their boxes.
void MainWindow::on_AcquireInto2() {
  if (m_scan.m_isScanning) return;
  if (thumbItemCount(m_views.m_imgThumb) > 0 && startScanMessageBox(this) == 0) return;
  m_scan.m_scanInsertPos = -1;
  m_scan.m_scanLastIndex = -1;
  m_scan.m_scanType = ScanType_AcquireInto;
  {
    Dialog_AquireInto dialog(-1, this);
    takeSchemeParam(dialog.getSaveParam());
  }
  if (!isLimitAccessFolder(2)) return;
  if (!judgeDiskSpace(m_scan.m_scanIntoPath)) return;
  beginScan(false);
}

// Turns the chosen place into a list index, or -1 to append. With 5 pages and page 2 current,
// place 1 gives 2 and place 2 gives 3. With page 4 current, place 2 gives -1, since 4 + 1 is not
// below 5. An empty list or no current page also leads to -1.
int MainWindow::insertScanPosition(int place, int count, int current) {
  switch (place) {
    case 0: return count > 0 ? 0 : -1;
    case 1: return current != -1 ? current : -1;
    case 2: return current != -1 && current + 1 < count ? current + 1 : -1;
    default: return -1;  // after the last page: appended
  }
}

// Checks two folders: the cache folder at the start, and the scheme's target once its parameters
// are known.
void MainWindow::on_act_insertFromScanner_triggered() {
  const QString cache = cacheFolder();
  if (!isLimitAccessFolder(1, cache)) return;
  if (m_scan.m_isScanning) return;
  m_scan.m_scanCachePath = cache;
  Dialog_InsertIndex place(this);
  if (place.exec() != QDialog::Accepted) return;
  m_scan.m_scanType = ScanType_InsertScanInto;
  m_scan.m_scanLastIndex = -1;
  // Computed after the dialog has closed, from the list and current page as they are then.
  m_scan.m_scanInsertPos =
      insertScanPosition(place.m_insertType, thumbItemCount(m_views.m_imgThumb), m_page.m_currIndex);
  {
    // The inserted pages are stored as the current scheme prescribes.
    Dialog_AquireInto dialog(-1, this);
    takeSchemeParam(dialog.getSaveParam());
  }
  if (!isLimitAccessFolder(2)) return;
  beginScan(false);
}
