// Page-list commands: opening and inserting files (also by drops on the viewer and the list), moving and
// book-sorting items, closing and deleting them, the list's context menu (built here), Jump to and the image
// information.
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "pages/dialog_imageinfo.h"
#include "pages/dialog_pageindex.h"
#include "thumb/ZtImgThumb.h"
#include "ui_mainwindow.h"
#include "wexascan_log.h"

namespace {

const char* const kImageFilter = "(*.jpg *.jpeg *.png *.bmp *.ppm *.pgm *.pbm *.pdf *.tif *.tiff *.ofd *.gif)";

}  // namespace

bool MainWindow::isReadableImageFile(const QString& file) {
  // The reader recognises the format from the content and checks every size before it decodes: a file
  // that opens, has a page and gives that page's pixels can be shown.
  ZtImgFmtReader__* reader = nullptr;
  if (ZtImgFmt_OpenImageReader(getStdString(file).c_str(), 0, &reader) != ZTBASE_ERR_OK || !reader) return false;
  ZtUInt pages = 0;
  ZtImage page = nullptr;
  const bool readable = ZtImgFmt_GetImagePageCount(reader, &pages) == ZTBASE_ERR_OK && pages >= 1 &&
                        ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &page) == ZTBASE_ERR_OK && page;
  if (page) ZT_LOGGED(ZtBase_DestroyImage(page));
  ZtImgFmt_CloseImageReader(reader);
  return readable;
}

QStringList MainWindow::checkedFiles(const QStringList& files) {
  QStringList readable;
  QStringList unreadable;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const QString& file : files) {
    // Names that are no file, or of a format the list does not take, are the list's to refuse.
    ZtUInt type = 0;
    ZtImgFmt_GetImgFmtTypeFromFileName(getStdString(file).c_str(), &type);
    if (type == 0 || !QFileInfo(file).isFile() || isReadableImageFile(file)) readable << file;
    else unreadable << file;
  }
  QApplication::restoreOverrideCursor();
  if (!unreadable.isEmpty()) {
    for (const QString& file : unreadable) WarnLog(g_hLog, "not added, cannot be read: %s", getStdString(file).c_str());
    QMessageBox::warning(this, tr("tips"), tr("These files cannot be read and were not added:") + "\n" + unreadable.join("\n"),
                         QMessageBox::Ok);
  }
  return readable;
}

void MainWindow::addFiles(const QStringList& files) {
  const QStringList readable = checkedFiles(files);
  if (!readable.isEmpty()) m_views.m_imgThumb->addItems(readable, true);
}

void MainWindow::insertFiles(const QStringList& files, int index) {
  const QStringList readable = checkedFiles(files);
  if (!readable.isEmpty()) m_views.m_imgThumb->insertItems(readable, index, false, true);
}

void MainWindow::on_act_open_triggered() {
  if (m_scan.m_isScanning) return;
  addFiles(QFileDialog::getOpenFileNames(nullptr, tr("Open images"), QString(), kImageFilter));
}

void MainWindow::on_act_insert_triggered() {
  if (m_scan.m_isScanning) return;
  const QStringList names = QFileDialog::getOpenFileNames(nullptr, tr("Insert images"), QString(), kImageFilter);
  if (m_page.m_currIndex == -1) addFiles(names);
  else insertFiles(names, m_page.m_currIndex);
}

void MainWindow::on_viewerDrop(const QObject* source, const QStringList& files) {
  // A drag out of the page list that ends on the viewer changes nothing.
  if (source != m_views.m_imgThumb) addFiles(files);
}

void MainWindow::on_thumbDrop(const QObject* source, const QStringList& files, int index) {
  if (source == m_views.m_imgThumb)
    m_views.m_imgThumb->moveItems(files, index);
  else insertFiles(files, index);
  updateLocalFileName();
}

QStringList MainWindow::selectedItemNames(const std::vector<int>& indexes) const {
  QStringList names;
  for (int index : indexes) names << thumbFileName(m_views.m_imgThumb, index);
  return names;
}

void MainWindow::onActMoveToTriggered() {
  const int count = thumbItemCount(m_views.m_imgThumb);
  Dialog_MoveTo dialog(count, m_page.m_currIndex == -1 ? 0 : m_page.m_currIndex, this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_views.m_imgThumb->moveItemsTo(selectedItemNames(selectedItemIndexes()), dialog.getMoveToIndex());
  updateLocalFileName();
}

void MainWindow::on_act_sortPages_triggered() {
  if (m_scan.m_isScanning) return;
  m_views.m_imgThumb->bookSort();
}

QString MainWindow::closeAllQuestion() {
  return tr("There are pictures that have not been saved.\nAre you sure to close all images?");
}

bool MainWindow::confirmClosingCachePages(const QStringList& names, const QString& question) {
  const QString cache = cacheFolder();
  bool unsaved = false;
  for (const QString& name : names) unsaved = unsaved || (!cache.isEmpty() && name.startsWith(cache, Qt::CaseSensitive));
  if (!unsaved) return true;
  QMessageBox box(QMessageBox::Question, tr("Question"), question, QMessageBox::Yes | QMessageBox::No, this);
  return box.exec() == QMessageBox::Yes;
}

void MainWindow::forgetScanIntoFiles(const QStringList& names) {
  for (const QString& name : names) m_scan.m_scanIntoFiles.removeAll(name);
}

void MainWindow::on_act_closeFile_triggered() {
  if (m_scan.m_isScanning) return;
  const std::vector<int> indexes = selectedItemIndexes();
  if (indexes.empty()) return;
  const QStringList names = selectedItemNames(indexes);
  if (!confirmClosingCachePages(names, tr("There are pictures that have not been saved.\nAre you sure to close this image?")))
    return;
  const bool currentGoes = std::find(indexes.begin(), indexes.end(), m_page.m_currIndex) != indexes.end();
  if (currentGoes) {
    // A save that fails keeps the entry and its edit; otherwise the edit leaves with the entry.
    if (!startSaveMessageBox(this)) return;
    m_page.m_isModified = false;
  }
  m_views.m_imgThumb->removeItems(indexes, ZtImgThumb::RemoveFromList);
  forgetScanIntoFiles(names);
}

void MainWindow::on_act_closeAll_triggered() {
  if (m_scan.m_isScanning) return;
  m_save.m_savePath.clear();
  const QStringList names = thumbFileNames(m_views.m_imgThumb);
  if (names.isEmpty()) return;
  if (!confirmClosingCachePages(names, closeAllQuestion())) return;
  if (!startSaveMessageBox(this)) return;
  m_page.m_isModified = false;
  m_views.m_imgThumb->removeAllItems(ZtImgThumb::RemoveFromList);
  m_scan.m_scanIntoFiles.clear();
}

void MainWindow::on_act_deleteFile_triggered() {
  if (m_scan.m_isScanning) return;
  const std::vector<int> indexes = selectedItemIndexes();
  if (indexes.empty()) return;
  const QStringList names = selectedItemNames(indexes);
  const bool currentGoes = std::find(indexes.begin(), indexes.end(), m_page.m_currIndex) != indexes.end();
  if (currentGoes && !startSaveMessageBox(this)) return;
  QMessageBox box(QMessageBox::Question, tr("tips"), tr("Are you sure to delete selected file?"),
                  QMessageBox::Yes | QMessageBox::No, this);
  if (box.exec() != QMessageBox::Yes) return;
  if (currentGoes) m_page.m_isModified = false;
  m_views.m_imgThumb->removeItems(indexes, ZtImgThumb::RemoveAndDeleteFile);
  forgetScanIntoFiles(names);
}

void MainWindow::on_keyDeleteDown() { on_act_deleteFile_triggered(); }

void MainWindow::on_thumbContextMenu(int index) {
  qCDebug(lcWexaScan, "thumbnail menu index=%d", index);
  m_thumbMenu.m_menu->popup(QCursor::pos());
  qCDebug(lcWexaScan, "show menu");
}

void MainWindow::on_act_consume_triggered() {}

void MainWindow::on_act_openPageNum_triggered() {
  const int count = thumbItemCount(m_views.m_imgThumb);
  if (count == 0) return;
  Dialog_OpenImageIndex dialog(count, m_page.m_currIndex == -1 ? 0 : m_page.m_currIndex, this);
  if (dialog.exec() == QDialog::Accepted) m_views.m_imgThumb->setCurrItem(dialog.getIndex());
}

void MainWindow::on_act_imageInfo_triggered() {
  ZtImage image = m_page.m_currIndex == -1 ? nullptr : pageToUse();
  if (!image || m_page.m_currIndex == -1) return;
  QStringList fileNames, fileValues, imageNames, imageValues;
  Dialog_ImageInfo::collectRows(m_page.m_currFilePath, image, m_page.m_multiIndex, &fileNames, &fileValues, &imageNames, &imageValues);
  Dialog_ImageInfo dialog(fileNames, fileValues, imageNames, imageValues, this);
  dialog.exec();
}

std::vector<int> MainWindow::selectedItemIndexes() const {
  std::vector<int> indexes;
  const int count = thumbItemCount(m_views.m_imgThumb);
  for (int i = 0; i < count; ++i) {
    bool selected = false;
    if (m_views.m_imgThumb->itemIsSelect(i, &selected) == ZTBASE_ERR_OK && selected) indexes.push_back(i);
  }
  return indexes;
}

void MainWindow::buildThumbMenu() {
  m_thumbMenu.m_actGrid = new QAction(tr("Grid"), this);
  m_thumbMenu.m_actGrid->setCheckable(true);
  m_thumbMenu.m_actGrid->setChecked(false);
  m_thumbMenu.m_actMoveTo = new QAction(tr("Move To..."), this);
  m_thumbMenu.m_menu = new QMenu(this);
  m_thumbMenu.m_insertMenu = new QMenu(tr("Insert files"), m_thumbMenu.m_menu);
  m_thumbMenu.m_menu->addAction(ui->act_deleteFile);
  m_thumbMenu.m_menu->addAction(ui->act_closeFile);
  m_thumbMenu.m_menu->addAction(ui->act_closeAll);
  m_thumbMenu.m_menu->addAction(ui->act_Export);
  m_thumbMenu.m_menu->addSeparator();
  m_thumbMenu.m_menu->addAction(m_thumbMenu.m_actMoveTo);
  m_thumbMenu.m_menu->addMenu(m_thumbMenu.m_insertMenu);
  m_thumbMenu.m_menu->addSeparator();
  m_thumbMenu.m_menu->addAction(m_thumbMenu.m_actGrid);
  m_thumbMenu.m_insertMenu->addAction(ui->act_insert);
  m_thumbMenu.m_insertMenu->addAction(ui->act_insertFromScanner);
  connect(m_thumbMenu.m_actGrid, &QAction::triggered, this, &MainWindow::onActThumbGridTriggered);
  connect(m_thumbMenu.m_actMoveTo, &QAction::triggered, this, &MainWindow::onActMoveToTriggered);
}
