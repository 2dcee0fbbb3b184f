// Image edit commands: rotations, colour adjustment, auto-crop, annotation and batch rotation of files,
// and the side bar that slides in from the right edge for quick adjustments with a live preview.
#include <QApplication>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>

#include "ZtImgProc.h"
#include "ZtImgView.h"
#include "edit/dialog_imageeditor.h"
#include "edit/dialog_imgproc_adjust.h"
#include "edit/dialog_imgproc_autocrop.h"
#include "edit/widget_imgproc_sidebar.h"
#include "frame/app_log.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "pages/dialog_multirotate.h"
#include "pages/dialog_multirotateimagefile.h"
#include "thumb/ZtImgThumb.h"

// The page handle crosses only direct connections here; Qt still wants to know it is an opaque pointer.
Q_DECLARE_OPAQUE_POINTER(ZtImage__*)

namespace {
// The side bar slides in and out in this many milliseconds.
constexpr int kSlideMs = 600;
// Arguments of the text enhancement (method, threshold, window, factor in hundredths).
constexpr ZtUInt kEnhanceMethod = 4, kEnhanceThreshold = 120, kEnhanceWindow = 51, kEnhanceFactor = 41;

// The image the view shows, still the view's; null when it shows none.
ZtImage shownImage(ZtImgView* view) {
  ZtImage image = nullptr;
  if (!view || view->getImage(&image) != ZTBASE_ERR_OK) return nullptr;
  return image;
}

// Restores the arrow cursor when a synchronous edit ends, however it ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// ---- the side bar ----

void MainWindow::createSideBar() {
  m_side.m_sideBar = new Widget_Imgproc_SideBar(this);
  m_side.m_sideBar->hide();
}

void MainWindow::connectSideBar() {
  connect(m_side.m_sideBar, &Widget_Imgproc_SideBar::applyToImage, this, &MainWindow::onSideBarApplyToImage);
  connect(m_side.m_sideBar, &Widget_Imgproc_SideBar::finish, this, &MainWindow::onSideBarFinish);
}

QRect MainWindow::sideBarRect(bool shown) const {
  const QSize bar = m_side.m_sideBar->size();
  return QRect(shown ? width() - bar.width() : width(), height() / 2 - bar.height() / 2, bar.width(), bar.height());
}

QRect MainWindow::pushButtonRect(bool shown) const {
  const QSize button = m_side.m_pbtn_push->size();
  const int x = width() - button.width() - (shown ? m_side.m_sideBar->width() : 0);
  return QRect(x, height() / 2 - button.height() / 2, button.width(), button.height());
}

void MainWindow::updateSideBar() {
  if (!m_side.m_sideBar || !m_side.m_pbtn_push) return;
  if (m_side.m_sideBarAnim) m_side.m_sideBarAnim->stop();
  if (m_side.m_pushBtnAnim) m_side.m_pushBtnAnim->stop();
  m_side.m_sideBar->setGeometry(sideBarRect(false));
  m_side.m_pbtn_push->setGeometry(pushButtonRect(false));
  // One pair of animations serves every slide; only their end points change.
  if (!m_side.m_sideBarAnim) m_side.m_sideBarAnim = new QPropertyAnimation(m_side.m_sideBar, "geometry", this);
  if (!m_side.m_pushBtnAnim) m_side.m_pushBtnAnim = new QPropertyAnimation(m_side.m_pbtn_push, "geometry", this);
  for (QPropertyAnimation* animation : {m_side.m_sideBarAnim, m_side.m_pushBtnAnim}) {
    animation->setEasingCurve(QEasingCurve::InOutSine);
    animation->setDuration(kSlideMs);
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!m_side.m_sideBar || !m_side.m_pbtn_push) return;
  if (!m_side.m_sideBarShown) {
    updateSideBar();
    return;
  }
  if (m_side.m_sideBarAnim) m_side.m_sideBarAnim->stop();
  if (m_side.m_pushBtnAnim) m_side.m_pushBtnAnim->stop();
  m_side.m_sideBar->setGeometry(sideBarRect(true));
  m_side.m_pbtn_push->setGeometry(pushButtonRect(true));
}

void MainWindow::setSideBarVisible(bool visible) {
  if (!m_side.m_sideBar) return;
  m_side.m_sideBar->setVisible(visible);
  // Above the central view and the dock, which the window lays out after the side bar was made.
  if (visible) m_side.m_sideBar->raise();
  if (m_side.m_pbtn_push && m_side.m_pbtn_push->isVisible()) m_side.m_pbtn_push->raise();
}

void MainWindow::sideBarTakeImage(ZtImage image) {
  if (!m_side.m_sideBar) return;
  m_side.m_sideBar->setImage(image);
  m_side.m_sideBar->enableUI(false);
}

void MainWindow::onPbtnPushClicked() {
  if (!m_side.m_sideBar || !m_side.m_pbtn_push || !m_side.m_sideBarAnim || !m_side.m_pushBtnAnim) return;
  settlePageLoad();
  const bool show = !m_side.m_sideBarShown;
  m_side.m_sideBarAnim->stop();
  m_side.m_pushBtnAnim->stop();
  m_side.m_sideBarAnim->setStartValue(sideBarRect(!show));
  m_side.m_sideBarAnim->setEndValue(sideBarRect(show));
  m_side.m_pushBtnAnim->setStartValue(pushButtonRect(!show));
  m_side.m_pushBtnAnim->setEndValue(pushButtonRect(show));
  m_side.m_pbtn_push->setText(show ? ">>" : "<<");
  m_side.m_sideBarAnim->start();
  m_side.m_pushBtnAnim->start();
  m_side.m_sideBarShown = show;
  updateActionStatus();
}

void MainWindow::onSideBarApplyToImage(ZtImage image, int brightness, int contrast, double gamma,
                                                bool enhanceText) {
  if (!image) return;
  // The side bar still holds the page shown before the stored one was read: it takes the stored page
  // (and starts again from its defaults) instead of adjusting the one it held.
  if (pageLoadPending()) {
    settlePageLoad();
    return;
  }
  // Every preview starts again from the working copy, so successive changes do not add up.
  ZtImage copy = nullptr;
  if (ZtBase_CloneImage(image, 0, 0, &copy) != ZTBASE_ERR_OK || !copy) return;
  ZtImgProc_ImageAdjustColors(copy, copy, brightness, contrast, static_cast<float>(gamma));
  if (enhanceText)
    ZtImgProc_ImageBinarization(copy, copy, kEnhanceMethod, kEnhanceThreshold, kEnhanceWindow, kEnhanceFactor);
  m_views.m_imgView->addImage(copy);
  m_side.m_sideBar->enableUI(m_page.m_multiPageCount == 1);
  m_side.m_isSideBarWorking = true;
  ZT_LOGGED(ZtBase_DestroyImage(copy));
  updateActionStatus();
  updateStatusBarPixelInfo();
}

void MainWindow::onSideBarFinish(bool ok) {
  m_side.m_isSideBarWorking = false;
  // Cancel puts the unadjusted page back but keeps an earlier edit's mark, so that edit is still offered
  // for saving.
  if (ok) m_page.m_isModified = true;
  updateActionStatus();
  if (ok) {
    m_side.m_sideBar->setImage(shownImage(m_views.m_imgView));
    if (m_save.m_autoSave) on_act_save_triggered();
  }
  m_side.m_sideBar->enableUI(false);
  if (m_side.m_sideBarShown) onPbtnPushClicked();
}

// ---- edits of the shown page ----

void MainWindow::adoptEditedImage(ZtImage result, ZtUInt dpiX, ZtUInt dpiY, bool modified) {
  ZT_LOGGED(ZtBase_SetImageDpi(result, dpiX, dpiY));
  m_views.m_imgView->addImage(result);
  sideBarTakeImage(result);
  m_side.m_isSideBarWorking = false;
  if (modified) m_page.m_isModified = true;
  updateStatusBarPixelInfo();
  updateActionStatus();
  if (m_save.m_autoSave) on_act_save_triggered();
}

bool MainWindow::rotateShownPage(int turn) {
  settlePageLoad();
  const ZtResult result = turn < 0    ? m_views.m_imgView->rotateLeft()
                          : turn == 1 ? m_views.m_imgView->rotateRight()
                                      : m_views.m_imgView->rotate180();
  if (result != ZTBASE_ERR_OK) return false;
  sideBarTakeImage(shownImage(m_views.m_imgView));
  m_side.m_isSideBarWorking = false;
  m_page.m_isModified = true;
  // The list shows the page turned as the view does, saved or not (an edit dropped later redraws it).
  if (m_page.m_currIndex != -1 && m_page.m_multiPageCount == 1) {
    thumbOfferPreview(m_views.m_imgThumb, m_page.m_currFilePath, shownImage(m_views.m_imgView));
    thumbRefreshItem(m_views.m_imgThumb, m_page.m_currFilePath);
  }
  updateStatusBarPixelInfo();
  updateActionStatus();
  if (m_save.m_autoSave) on_act_save_triggered();
  return true;
}

void MainWindow::on_act_90Left_triggered() { rotateShownPage(-1); }
void MainWindow::on_act_90Right_triggered() { rotateShownPage(1); }
void MainWindow::on_act_180_triggered() { rotateShownPage(2); }

void MainWindow::onAdjustApplyToImage(ZtImage image) {
  m_views.m_imgView->addImage(image);
  updateStatusBarPixelInfo();
}

void MainWindow::on_act_adjust_triggered() {
  ZtImage image = pageToUse();
  if (!image) return;
  ZtUInt dpiX = 0, dpiY = 0;
  ZT_LOGGED(ZtBase_GetImageDpi(image, &dpiX, &dpiY));
  Dialog_ImgProc_Adjust dialog(image, this);
  connect(&dialog, &Dialog_ImgProc_Adjust::applyToImage, this, &MainWindow::onAdjustApplyToImage);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Cancel puts back the page as it was before the dialog; the dialog keeps both images.
  ZtImage result = accepted ? dialog.getAfterImage() : dialog.getBeforeImage();
  if (result) adoptEditedImage(result, dpiX, dpiY, accepted);
  disconnect(&dialog, &Dialog_ImgProc_Adjust::applyToImage, this, &MainWindow::onAdjustApplyToImage);
}

void MainWindow::on_act_autoCrop_triggered() {
  ZtImage image = pageToUse();
  if (!image) return;
  ZtUInt dpiX = 0, dpiY = 0;
  ZT_LOGGED(ZtBase_GetImageDpi(image, &dpiX, &dpiY));
  Dialog_ImgProc_AutoCrop dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!dialog.crop && !dialog.deskew && !dialog.fillBlank) return;
  const bool advanced = dialog.useAdvancedParam;
  const ZtImgProcAutoCropOptions options{
      dialog.fillBlank ? ZtUInt(dialog.convex) : 1u,
      dialog.fillBlank ? ZtUInt(dialog.autoColor) : 0u,
      advanced ? static_cast<double>(dialog.threshold) : 40.0,
      advanced ? static_cast<ZtUInt>(dialog.noise) : 8u,
      advanced ? static_cast<ZtUInt>(dialog.indent) : 5u,
      0,
      1};
  ZtImageInfo info{};
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) return;
  ZtImage result = nullptr;
  {
    WaitCursor busy;
    if (ZtImgProc_ImageAutoCrop(image, dialog.crop, dialog.deskew, dialog.fillBlank, &options, info.width, info.height,
                                info.type, 1, &result) != ZTBASE_ERR_OK)
      result = nullptr;
  }
  if (!result) return;
  adoptEditedImage(result, dpiX, dpiY, true);
  ZT_LOGGED(ZtBase_DestroyImage(result));
}

QImage MainWindow::wrapAsQImage(ZtImage image) {
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  if (!image || ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || ZtBase_GetImageData(image, &data) != ZTBASE_ERR_OK ||
      !data)
    return QImage();
  QImage::Format format;
  switch (info.type) {
    case ZTBASE_IMGTYPE_BINARY: format = QImage::Format_Mono; break;
    case ZTBASE_IMGTYPE_GRAY: format = QImage::Format_Grayscale8; break;
    case ZTBASE_IMGTYPE_RGB: format = QImage::Format_RGB888; break;
    case ZTBASE_IMGTYPE_RGBA: format = QImage::Format_RGBA8888; break;
    default: return QImage();
  }
  // A read-only wrapper: the page's memory is never written through it (a 1-bit page is copied once
  // when it gets its colour table).
  QImage wrapped(static_cast<const uchar*>(data), static_cast<int>(info.width), static_cast<int>(info.height),
                 static_cast<int>(info.widthStep), format);
  // The page's 1 bits are white; Qt would otherwise take them for the first colour of its own table.
  if (format == QImage::Format_Mono) wrapped.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return wrapped;
}

void MainWindow::on_act_imageEdit_triggered() {
  ZtImage image = pageToUse();
  if (!image) return;
  ZtUInt dpiX = 0, dpiY = 0;
  ZT_LOGGED(ZtBase_GetImageDpi(image, &dpiX, &dpiY));
  const QImage page = wrapAsQImage(image);
  if (page.isNull()) return;
  Dialog_ImageEditor dialog(this);
  dialog.setImage(page);
  if (dialog.exec() != QDialog::Accepted) return;
  QImage exported = dialog.exportImage();
  if (exported.isNull()) return;
  ZtImageInfo info{};
  info.width = static_cast<ZtUInt>(exported.width());
  info.height = static_cast<ZtUInt>(exported.height());
  switch (exported.format()) {
    case QImage::Format_Mono: info.type = ZTBASE_IMGTYPE_BINARY; break;
    case QImage::Format_Grayscale8: info.type = ZTBASE_IMGTYPE_GRAY; break;
    case QImage::Format_RGB888: info.type = ZTBASE_IMGTYPE_RGB; break;
    case QImage::Format_RGBA8888: info.type = ZTBASE_IMGTYPE_RGBA; break;
    default: info.type = 0; break;
  }
  info.widthStep = static_cast<ZtUInt>(exported.bytesPerLine());
  info.origin = ZTBASE_IMGORIGIN_TOP;
  // The wrapper borrows the exported pixels, so it is handed over and destroyed while they live.
  ZtImage wrapper = nullptr;
  if (ZtBase_CreateImageWithData(exported.bits(), &info, &wrapper) != ZTBASE_ERR_OK || !wrapper) return;
  adoptEditedImage(wrapper, dpiX, dpiY, true);
  ZT_LOGGED(ZtBase_DestroyImage(wrapper));
}

// ---- rotation of files on disk ----

QStringList MainWindow::multiRotateFiles(int pageId, const QStringList& files, int current,
                                         const std::vector<int>& selected) {
  QStringList names;
  for (int index : Dialog_MultiRotate::pagesOf(pageId, files.size(), current, selected)) names << files.at(index);
  return names;
}

void MainWindow::onMultiRotateRefreshImgFile(const QString& file) {
  thumbRefreshItem(m_views.m_imgThumb, file);
  // The shown page follows its turned file, unless it holds an edit not saved yet.
  if (file == m_page.m_currFilePath && !m_page.m_isModified) showCurrentPage();
}

void MainWindow::on_act_multiRotate_triggered() {
  const QStringList all = thumbFileNames(m_views.m_imgThumb);
  if (all.isEmpty()) return;
  Dialog_MultiRotate choice(this);
  if (choice.exec() != QDialog::Accepted) return;
  std::vector<int> selected;
  if (m_views.m_imgThumb)
    for (int i = 0; i < all.size(); ++i) {
      bool isSelected = false;
      if (m_views.m_imgThumb->itemIsSelect(i, &isSelected) == ZTBASE_ERR_OK && isSelected) selected.push_back(i);
    }
  const QStringList files = multiRotateFiles(choice.m_pageId, all, m_page.m_currIndex, selected);
  if (files.isEmpty()) return;
  Dialog_MultiRotateImageFile worker(files, choice.m_rotationId, this);
  connect(&worker, &Dialog_MultiRotateImageFile::refreshImageFile, this,
          &MainWindow::onMultiRotateRefreshImgFile);
  worker.exec();
  disconnect(&worker, &Dialog_MultiRotateImageFile::refreshImageFile, this,
             &MainWindow::onMultiRotateRefreshImgFile);
}
