// Page navigation and view commands: the shown page follows the current item and page, zoom and bars,
// the status bar, the texts of the image information, and the page views built into the window.
#include <QDockWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "frame/ZtLineEdit.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow/page_load_behind.h"
#include "mainwindow/page_skin.h"
#include "pages/dialog_fullscreen.h"
#include "thumb/ZtImgThumb.h"
#include "ui_mainwindow.h"

// Keeps the view in step with the current list entry and page held in m_page. Item commands only
// move the list, which reports back to on_currItemChanged; page commands go through goToPage. Both
// normally read the page at once and pass it to showLoadedImage. At the end of a scan the page can
// be decoded on a worker thread instead, and showPageLoadedBehind shows it only if it is still the
// one wanted. buildPageViews has to run before connectPageViews, which uses the widgets it
// creates.
void MainWindow::connectPageViews() {
  connect(m_views.m_imgView, &ZtImgView::scaleChanged, this, &MainWindow::on_viewerScale);
  connect(m_views.m_imgView, &ZtImgView::mousePos, this, &MainWindow::on_viewerMousePos);
  connect(m_views.m_imgView, &ZtImgView::drop, this, &MainWindow::on_viewerDrop);
  connect(m_views.m_imgView, &ZtImgView::doubleClicked, this, &MainWindow::on_viewerDblClick);
  connect(m_views.m_pageBox, &ZtLineEdit::editingFinished, this, &MainWindow::on_multiPageLineEditFinished);

  const PageSkin skin = loadPageSkin();
  m_views.m_imgView->enableScroll(true);
  applyPageSkin(m_views.m_imgView, skin);
}

// Returns a new image that the caller must destroy, or null on failure. It works from its
// arguments alone, so the worker thread can run it too. Pages count from 0; a negative one is
// refused before the cast to unsigned would turn it into a huge number.
ZtImage MainWindow::loadPage(const QString& file, int page) {
  ZtImgFmtReader__* reader = nullptr;
  if (page < 0 || ZtImgFmt_OpenImageReader(getStdString(file).c_str(), 0, &reader) != ZTBASE_ERR_OK || !reader)
    return nullptr;
  ZtImage image = nullptr;
  if (ZtImgFmt_LoadImageFromReader(reader, static_cast<ZtUInt>(page), nullptr, 0, 1, &image) != ZTBASE_ERR_OK)
    image = nullptr;
  // Reached after a failed decode as well, so the reader is closed either way.
  ZtImgFmt_CloseImageReader(reader);
  return image;
}

// 0 for a file that cannot be opened, which makes goToPage refuse any page of it.
int MainWindow::pageCountOf(const QString& file) {
  ZtImgFmtReader__* reader = nullptr;
  if (ZtImgFmt_OpenImageReader(getStdString(file).c_str(), 0, &reader) != ZTBASE_ERR_OK || !reader) return 0;
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  ZtImgFmt_CloseImageReader(reader);
  return static_cast<int>(count);
}

ZtImage__* MainWindow::createImage() { return loadPage(m_page.m_currFilePath, m_page.m_multiIndex); }

int MainWindow::getMultiPageCount() { return pageCountOf(m_page.m_currFilePath); }

// Consumes the image: the handle is destroyed once the view and the side bar have been given it,
// so a caller may afterwards test it for null but not use it. Null empties the view.
void MainWindow::showLoadedImage(ZtImage image) {
  if (image) {
    m_views.m_imgView->addImage(image);
    sideBarTakeImage(image);
    m_side.m_isSideBarWorking = false;
    ZT_LOGGED(ZtBase_DestroyImage(image));
  } else {
    m_views.m_imgView->clearImage();
    m_views.m_statusBar->setMousePosInfo(0, 0);
  }
  // The view now holds what was read, or nothing, so the next switch has no edit to offer for
  // saving.
  m_page.m_isModified = false;
}

// False means that no load was started and the caller has to read the page itself.
bool MainWindow::loadCurrentPageBehind() {
  if (!m_page.m_pageLoad) return false;
  m_page.m_pageBehind = {m_page.m_currFilePath, m_page.m_currIndex, m_page.m_multiIndex};
  // The worker gets its own copy of file and page, so it never reads m_page while the window
  // changes it.
  const CurrentPage::PageBehind wanted = m_page.m_pageBehind;
  const std::function<ZtImage(const QString&, int)> load = m_page.m_loadPage ? m_page.m_loadPage : &MainWindow::loadPage;
  if (!m_page.m_pageLoad->start([load, wanted] { return load(wanted.file, wanted.page); })) return false;
  // The page shown until then is the scan's copy, never edited.
  m_page.m_isModified = false;
  return true;
}

void MainWindow::showPageLoadedBehind(ZtImage image) {
  const CurrentPage::PageBehind wanted = m_page.m_pageBehind;
  // Cleared before anything is shown: a later call without a new load finds an empty file name and
  // shows nothing.
  m_page.m_pageBehind = CurrentPage::PageBehind();
  // File, entry and page must all still match. If entry 3 was being loaded and the user has moved
  // to entry 4, the late page is freed and the view stays as it is.
  if (wanted.file.isEmpty() || wanted.file != m_page.m_currFilePath || wanted.index != m_page.m_currIndex ||
      wanted.page != m_page.m_multiIndex) {
    if (image) ZT_LOGGED(ZtBase_DestroyImage(image));
    return;
  }
  // Noted now, because showLoadedImage destroys the handle.
  const bool loaded = image != nullptr;
  showLoadedImage(image);
  updateStatusBarPixelInfo();
  updateActionStatus();
  // A null page alone does not mean a lost file: one that exists but cannot be decoded just leaves
  // the view empty.
  if (!loaded && !QFileInfo(wanted.file).isFile()) askRemoveLostFile(wanted.index);
}

bool MainWindow::pageLoadPending() const { return m_page.m_pageLoad && m_page.m_pageLoad->pending(); }

// Blocks until the worker has decoded the page. take() also forgets the load, so the hand-over
// still queued for it does nothing.
void MainWindow::settlePageLoad() {
  if (pageLoadPending()) showPageLoadedBehind(m_page.m_pageLoad->take());
}

// Settles the load first; otherwise the caller would get the scan's copy instead of the page read
// from the file.
ZtImage MainWindow::pageToUse() {
  settlePageLoad();
  ZtImage image = nullptr;
  if (m_views.m_imgView->getImage(&image) != ZTBASE_ERR_OK) return nullptr;
  return image;
}

void MainWindow::showCurrentPage() {
  // A load still pending is for a page no longer wanted; left alone, settlePageLoad would wait for
  // it.
  if (m_page.m_pageLoad) m_page.m_pageLoad->drop();
  showLoadedImage(createImage());
  updateStatusBarPixelInfo();
  updateActionStatus();
}

// Pages count from 0, so a file of 5 accepts 0 to 4. A refused page changes nothing.
bool MainWindow::goToPage(int page) {
  if (m_page.m_currIndex == -1 || m_page.m_multiPageCount <= 0 || page < 0 || page >= m_page.m_multiPageCount) return false;
  // Set before the call, since createImage reads the page number from here.
  m_page.m_multiIndex = page;
  showCurrentPage();
  return true;
}

void MainWindow::on_act_firstPage_triggered() {
  if (m_page.m_multiIndex != 0) goToPage(0);
}

void MainWindow::on_act_previousPage_triggered() {
  if (m_page.m_multiIndex > 0) goToPage(m_page.m_multiIndex - 1);
}

void MainWindow::on_act_nextPage_triggered() {
  if (m_page.m_multiIndex != -1 && m_page.m_multiIndex < m_page.m_multiPageCount - 1) goToPage(m_page.m_multiIndex + 1);
}

void MainWindow::on_act_lastPage_triggered() {
  // With no current item the index is -1 and the count 0, so both sides are -1 and nothing
  // happens.
  if (m_page.m_multiIndex != m_page.m_multiPageCount - 1) goToPage(m_page.m_multiPageCount - 1);
}

void MainWindow::on_multiPageLineEditFinished() {
  if (m_page.m_currIndex != -1 && m_page.m_multiPageCount >= 1) {
    bool number = false;
    // The user counts from 1: "3" becomes page 2. "0" becomes -1, which goToPage refuses, and
    // "1-3" passes the box's validator but is no number, so the page stays.
    const int n = m_views.m_pageBox->text().toInt(&number, 10) - 1;
    if (number) goToPage(n);
  }
  updateActionStatus();
}

void MainWindow::on_act_first_triggered() {
  if (thumbItemCount(m_views.m_imgThumb) > 0 && m_page.m_currIndex != 0) thumbSetCurrItem(m_views.m_imgThumb, 0);
}

void MainWindow::on_act_previous_triggered() {
  if (thumbItemCount(m_views.m_imgThumb) == 0) return;
  // With nothing current, previous starts at the first entry, just as next does.
  if (m_page.m_currIndex == -1)
    thumbSetCurrItem(m_views.m_imgThumb, 0);
  else if (m_page.m_currIndex >= 1)
    thumbSetCurrItem(m_views.m_imgThumb, m_page.m_currIndex - 1);
}

void MainWindow::on_act_next_triggered() {
  const int count = thumbItemCount(m_views.m_imgThumb);
  if (count == 0) return;
  if (m_page.m_currIndex == -1)
    thumbSetCurrItem(m_views.m_imgThumb, 0);
  else if (m_page.m_currIndex < count - 1)
    thumbSetCurrItem(m_views.m_imgThumb, m_page.m_currIndex + 1);
}

void MainWindow::on_act_last_triggered() {
  const int count = thumbItemCount(m_views.m_imgThumb);
  if (count > 0 && m_page.m_currIndex != count - 1) thumbSetCurrItem(m_views.m_imgThumb, count - 1);
}

// Unsaved work is dealt with first, while m_page still describes the page being left; only then do
// the fields move to the new entry.
void MainWindow::on_currItemChanged(int index) {
  if (m_page.m_unstoredShown) {
    // The page a full disk could not store stays until the user lets it go; the list goes back to no
    // current item (which arrives here again as -1 and changes nothing).
    if (index == -1) return;
    if (!releaseUnstoredPage()) {
      thumbNotifyMouseLeave(m_views.m_imgThumb);
      m_views.m_imgThumb->resetCurrItem();
      return;
    }
  }
  ZtImage shown = nullptr;
  const bool hasImage = m_views.m_imgView->getImage(&shown) == ZTBASE_ERR_OK && shown;
  if (hasImage && m_page.m_isModified && m_page.m_currIndex != -1 && m_page.m_multiPageCount == 1) {
    // A new index for the same file is not a switch, so nothing is asked. No current item gives an
    // empty name, which does count as leaving the file.
    const QString next = index == -1 ? QString() : thumbFileName(m_views.m_imgThumb, index);
    // A save that fails keeps the edited page: the list goes back to it and nothing is loaded.
    if (next != m_page.m_currFilePath && !offerSaveBeforeSwitch() && keepCurrentItem()) return;
  }
  if (index == -1) {
    // Dropped so that a late page cannot fill the emptied view.
    if (m_page.m_pageLoad) m_page.m_pageLoad->drop();
    m_page.m_currFilePath.clear();
    m_page.m_currIndex = -1;
    m_page.m_multiIndex = -1;
    m_page.m_multiPageCount = 0;
    m_views.m_imgView->clearImage();
    m_views.m_statusBar->setMousePosInfo(0, 0);
    m_page.m_isModified = false;
  } else {
    const QString old = m_page.m_currFilePath;
    m_page.m_currIndex = index;
    m_page.m_currFilePath = thumbFileName(m_views.m_imgThumb, index);
    // When only the index has changed, the page number, the view and any edits stay.
    if (m_page.m_currFilePath != old) {
      if (m_page.m_pageLoad) m_page.m_pageLoad->drop();
      // Opens the file here in the GUI thread, even when the page itself is then loaded behind.
      m_page.m_multiPageCount = getMultiPageCount();
      m_page.m_multiIndex = 0;
      // At the end of a scan the view already shows the last page as it was scanned: the file, a large
      // JPEG, is read behind it instead of holding up the window.
      if (!m_page.m_loadBehind || !loadCurrentPageBehind()) {
        ZtImage image = createImage();
        showLoadedImage(image);
        if (!image && !QFileInfo(m_page.m_currFilePath).isFile()) askRemoveLostFile(index);
      }
    }
  }
  // Uses m_currIndex, not `index`: askRemoveLostFile may have led to another current item by now.
  m_views.m_statusBar->setPageInfo(thumbItemCount(m_views.m_imgThumb), m_page.m_currIndex);
  updateStatusBarPixelInfo();
  updateActionStatus();
}

void MainWindow::askRemoveLostFile(int index) {
  QMessageBox box(QMessageBox::Question, tr("Question"), tr("file lost, remove it?"), QMessageBox::Yes | QMessageBox::No,
                  this);
  if (box.exec() != QMessageBox::Yes) return;
  // Copied first, because removing the entry can clear m_currFilePath through on_currItemChanged.
  const QString lost = m_page.m_currFilePath;
  thumbRemoveItem(m_views.m_imgThumb, index);
  m_scan.m_scanIntoFiles.removeOne(lost);
  // The list leaves no current item when its current one goes: the entry that took its place is shown.
  const int count = thumbItemCount(m_views.m_imgThumb);
  // If entry 2 of 3 goes, 2 remain and min(2, 1) picks entry 1, the new last one; if entry 0 goes,
  // the new entry 0 is picked.
  if (m_page.m_currIndex == -1 && count > 0) thumbSetCurrItem(m_views.m_imgThumb, std::min(index, count - 1));
}

void MainWindow::on_itemCountChanged(int count) {
  m_views.m_statusBar->setPageInfo(count, m_page.m_currIndex);
  updateActionStatus();
}

void MainWindow::on_itemSelectingChanged() { updateActionStatus(); }

void MainWindow::on_itemDoubleClicked(int /*index*/) { on_act_open_triggered(); }

void MainWindow::on_viewerDblClick() { on_act_open_triggered(); }

void MainWindow::on_viewerScale(double scale) { m_views.m_statusBar->setScale(scale); }

void MainWindow::on_viewerMousePos(int x, int y) { m_views.m_statusBar->setMousePosInfo(x, y); }

void MainWindow::on_act_fitWindowSize_triggered() { m_views.m_imgView->fitWndSize(); }
void MainWindow::on_act_fitWindowWidth_triggered() { m_views.m_imgView->fitWndWidth(); }
void MainWindow::on_act_realSize_triggered() { m_views.m_imgView->realSize(); }
void MainWindow::on_act_zoomIn_triggered() { m_views.m_imgView->zoomIn(nullptr); }
void MainWindow::on_act_zoomOut_triggered() { m_views.m_imgView->zoomOut(nullptr); }

void MainWindow::on_act_statusBar_triggered(bool checked) {
  ui->statusBar->setVisible(checked);
  m_views.m_statusBar->setDeviceStatusInfo(checked ? tr("statusBar displayed") : tr("statusBar hidden"), false);
}

void MainWindow::on_act_toolBar_triggered(bool checked) {
  ui->toolBar->setVisible(checked);
  m_views.m_statusBar->setDeviceStatusInfo(checked ? tr("toolBar displayed") : tr("toolBar hidden"), false);
}

void MainWindow::on_act_thumbnailBar_triggered(bool checked) {
  ui->dockWidget->setVisible(checked);
  m_views.m_statusBar->setDeviceStatusInfo(checked ? tr("thumbnailBar enabled") : tr("thumbnailBar hidden"), false);
}

void MainWindow::on_act_colorInfo_triggered(bool checked) {
  m_views.m_imgView->showColorInfo(checked);
  m_views.m_statusBar->setDeviceStatusInfo(checked ? tr("colorInfo enabled") : tr("colorInfo disenabled"), false);
}

void MainWindow::onActThumbGridTriggered(bool checked) {
  thumbSetGrid(m_views.m_imgThumb, checked);
  // 200 is the width createThumb gives the dock, so leaving the grid returns to it.
  resizeDocks({ui->dockWidget}, {checked ? 300 : 200}, Qt::Horizontal);
}

// Describes the image in the view, not the file, so an edited page shows its present size.
void MainWindow::updateStatusBarPixelInfo() {
  ZtImage image = nullptr;
  ZtImageInfo info{};
  if (m_views.m_imgView->getImage(&image) != ZTBASE_ERR_OK || !image ||
      ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) {
    m_views.m_statusBar->setPixelInfo(0, 0, 0);
    return;
  }
  m_views.m_statusBar->setPixelInfo(static_cast<int>(info.width), static_cast<int>(info.height),
                                    bitsPerPixel(info.type));
}

int MainWindow::bitsPerPixel(unsigned type) {
  static const int kBits[] = {0, 1, 8, 24, 24, 32, 32};
  // Type 3 gives 24; a type of 7 or more lies past the table and gives 0.
  return type < sizeof kBits / sizeof kBits[0] ? kBits[type] : 0;
}

// 1536 bytes become "1.50 KB (1,536)".
QString MainWindow::fileSizeText(qint64 bytes) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  // Exactly 1024 stays "1024.00 B", as only more than that moves up a unit. The unit limit keeps
  // the index inside the table, so larger sizes stay in GB.
  while (value > 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  QString exact = QString::number(bytes);
  // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and then
  // 1,234,567. Stopping above 0 avoids a leading comma for 123.
  for (int i = exact.size() - 3; i > 0; i -= 3) exact.insert(i, ',');
  return QString("%1 %2 (%3)").arg(value, 0, 'f', 2).arg(kUnits[unit]).arg(exact);
}

// 2480 x 3508 pixels at 300 dpi give "21.00 x 29.70 cm, 8.27 x 11.69 inches". A resolution of 0
// gives a size of 0 instead of a division by zero.
QString MainWindow::printSizeText(int width, int height, unsigned dpiX, unsigned dpiY) {
  const double cmW = dpiX ? width * 2.54 / dpiX : 0;
  const double cmH = dpiY ? height * 2.54 / dpiY : 0;
  return QString("%1 x %2 cm, %3 x %4 inches")
      .arg(cmW, 0, 'f', 2)
      .arg(cmH, 0, 'f', 2)
      .arg(cmW / 2.54, 0, 'f', 2)
      .arg(cmH / 2.54, 0, 'f', 2);
}

void MainWindow::on_act_fullscreen_triggered() {
  const QStringList names = thumbFileNames(m_views.m_imgThumb);
  // A dialog already open blocks a second one, which would overwrite the only pointer to the
  // first.
  if (names.isEmpty() || m_page.m_currIndex == -1 || m_page.m_multiIndex == -1 || m_views.m_fullScreen) return;
  openFullScreen(names, m_page.m_currIndex, m_page.m_multiIndex);
}

void MainWindow::openFullScreen(const QStringList& files, int index, int page) {
  m_views.m_fullScreen = new Dialog_FullScreen(this, files, index, page);
  m_views.m_fullScreen->show();
  hide();
}

// Sets the four fields together but neither loads the page nor moves the list; the view stays as
// it is until showCurrentPage runs.
void MainWindow::setCurrentPage(int index, const QString& file, int pages, int page) {
  m_page.m_currIndex = index;
  m_page.m_currFilePath = file;
  m_page.m_multiPageCount = pages;
  m_page.m_multiIndex = page;
}

void MainWindow::exitFullScreen() {
  show();
  // Asked for from the dialog's own slot: it goes once that slot has returned to the event loop.
  if (m_views.m_fullScreen) m_views.m_fullScreen->deleteLater();
  // Cleared at once, so full screen can be opened again before the deferred deletion happens.
  m_views.m_fullScreen = nullptr;
}

// Deletes immediately, so it must not be called from one of the dialog's own slots; exitFullScreen
// is for that.
void MainWindow::destroyFullScreen() {
  delete m_views.m_fullScreen;
  m_views.m_fullScreen = nullptr;
}

void MainWindow::buildPageViews() {
  m_views.m_imgView = new ZtImgView(ui->centralwidget);
  ui->verticalLayout->addWidget(m_views.m_imgView);
  ui->centralwidget->setMinimumWidth(160);

  createThumb();

  m_views.m_pageBox = new ZtLineEdit(this);
  m_views.m_pageBox->setValidator(new QRegExpValidator(QRegExp("[0-9,-]+$", Qt::CaseSensitive, QRegExp::RegExp), this));
  m_views.m_pageBox->setFixedWidth(100);
  m_views.m_pageBox->setAlignment(Qt::AlignHCenter);
  // Goes in before the next-page action, between the page buttons.
  ui->toolBar->insertWidget(ui->act_nextPage, m_views.m_pageBox);
  ui->toolBar->setStyleSheet("QToolBar::item{border: 0px}");
}
