// Saving pages: saveImage for every writer of the program, Save in place (through a temporary file beside
// the original, renamed over it only when written whole), Save of a scanned page, Save As, Export, the
// auto-save switch and the questions before an edited page is replaced.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "ZtImgFmt.h"
#include "ZtImgProc.h"
#include "ZtImgView.h"
#include "dialogs/dialog_saveas.h"
#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/widget_statusbar.h"
#include "frame/message_paths.h"
#include "mainwindow/dialog_savemessagebox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "pages/dialog_export.h"
#include "pages/dialog_exportimagefile.h"
#include "pages/file_replace.h"
#include "ui_mainwindow.h"

namespace {

// TIFF compression of the first page of `file`, or 5 (LZW) when it cannot be read.
ZtUInt keptTiffCompression(const std::string& file) {
  ZtImgFmtTiffReader__* reader = nullptr;
  ZtUInt compression = ZTIMGFMT_TIFF_LZW;
  if (ZtImgFmt_OpenTiffReader(file.c_str(), &reader) == ZTBASE_ERR_OK && reader) {
    ZtImgFmtTiffInfo info{};
    if (ZtImgFmt_LoadImageFromTiffReader(reader, 0, &info, 0, 0, nullptr) == ZTBASE_ERR_OK) compression = info.compression;
    ZtImgFmt_CloseTiffReader(reader);
  }
  return compression;
}

// One TIFF page with the kept compression, JPEG quality 80, the inch unit and the page's dpi.
ZtResult writeTiffPage(ZtImage image, ZtUInt compression, const std::string& fileName) {
  ZtUInt dpiX = 96, dpiY = 96;
  ZT_LOGGED(ZtBase_GetImageDpi(image, &dpiX, &dpiY));
  const ZtImgFmtTiffOptions options{compression, 80, 2, static_cast<float>(dpiX), static_cast<float>(dpiY)};
  ZtImgFmtTiffWriter__* writer = nullptr;
  ZtResult result = ZtImgFmt_OpenTiffWriter(fileName.c_str(), &writer);
  if (result != ZTBASE_ERR_OK) return result;
  result = ZtImgFmt_SaveImageToTiffWriter(writer, image, &options);
  const ZtResult closed = ZtImgFmt_CloseTiffWriter(writer);
  // The writer's file appears at its close: a page that was not flushed whole is a failure too.
  return result == ZTBASE_ERR_OK ? closed : result;
}

unsigned imageTypeOf(ZtImage image) {
  ZtImageInfo info{};
  ZT_LOGGED(ZtBase_GetImageInfo(image, &info));
  return info.type;
}

}  // namespace

ZtResult MainWindow::saveImage(ZtImage image, const ZtImgFmtSaveInfo* info, bool ocr, const char* fileName) {
  if (!ocr) return ZtImgFmt_SaveImage(image, 0, info, fileName);
  ZtImgProcOCRMgr__* manager = nullptr;
  const ZtResult created = ZtImgProc_CreateOCRMgr(0, &manager);
  if (created != ZTBASE_ERR_OK) return created;
  const ZtResult result = ZtImgProc_ImageOCRToFile(manager, image, 0, fileName);
  ZtImgProc_DestroyOCRMgr(manager);
  return result;
}

ZtUInt MainWindow::fittingTiffCompression(ZtUInt compression, unsigned imageType) {
  // CCITT G4 holds only 1-bit pages and JPEG no 1-bit pages: such a kept compression becomes LZW.
  if (compression == ZTIMGFMT_TIFF_CCITTG4 && imageType != ZTBASE_IMGTYPE_BINARY) return ZTIMGFMT_TIFF_LZW;
  if (compression == ZTIMGFMT_TIFF_JPEG && imageType == ZTBASE_IMGTYPE_BINARY) return ZTIMGFMT_TIFF_LZW;
  return compression;
}

ZtUInt MainWindow::tiffCompressionFor(unsigned imageType, int compBW, int compClr) {
  if (imageType == ZTBASE_IMGTYPE_BINARY) return compBW == 1 ? 5 : compBW == 2 ? 4 : 1;
  return compClr == 1 ? 5 : compClr == 2 ? 7 : 1;
}

ZtResult MainWindow::saveInPlace(ZtImage image, const QString& file) {
  const std::string target = getStdString(file);
  ZtUInt format = 0;
  ZtImgFmt_GetImgFmtTypeFromFileName(target.c_str(), &format);
  if (format != ZTIMGFMT_TYPE_TIFF)
    return writeReplacing(file, [image](const std::string& twin) { return ZtImgFmt_SaveImage(image, 0, nullptr, twin.c_str()); });
  const ZtUInt compression = fittingTiffCompression(keptTiffCompression(target), imageTypeOf(image));
  return writeReplacing(file, [image, compression](const std::string& twin) { return writeTiffPage(image, compression, twin); });
}

ZtResult MainWindow::savePageAs(ZtImage image, int jpegQuality, int tiffCompBW, int tiffCompClr, int tiffQuality,
                                bool ocr, const QString& target) {
  const ZtImgFmtSaveInfo options{static_cast<ZtUInt>(jpegQuality),
                                 tiffCompressionFor(imageTypeOf(image), tiffCompBW, tiffCompClr),
                                 static_cast<ZtUInt>(tiffQuality)};
  // A chosen file that exists is replaced only by a whole new one.
  return writeReplacing(target, [&](const std::string& twin) { return saveImage(image, &options, ocr, twin.c_str()); });
}

bool MainWindow::isListedFile(const QString& file) const {
  for (const QString& listed : thumbFileNames(m_views.m_imgThumb))
    if (sameFile(listed, file)) return true;
  return false;
}

void MainWindow::reportSaveFailure(ZtResult result, const QString& target) {
  const bool full = result == kDiskFullResult;
  const QString text = tr("save image doc failed: ") + (full ? ::diskFullText(target) : getLogInfo(result));
  ErrorLog(g_hLog, "save failed (result %u): %s", static_cast<unsigned>(result), getStdString(target).c_str());
  QMessageBox box(full ? QMessageBox::Warning : QMessageBox::Critical, tr("tips"), text, QMessageBox::Ok, this);
  keepPathsWhole(box);
  box.exec();
  m_views.m_statusBar->setDeviceStatusInfo(text, true);
}

void MainWindow::reportSaved(const QString& file) {
  QMessageBox box(QMessageBox::Information, tr("tips"), tr("save succeed"), QMessageBox::Ok, this);
  box.setInformativeText(QDir::toNativeSeparators(file));
  keepPathsWhole(box);
  box.exec();
}

void MainWindow::on_act_save_triggered() { saveCurrentPage(); }

bool MainWindow::saveCurrentPage() {
  ZtImage image = pageToUse();
  if (!image || m_page.m_currIndex == -1 || m_page.m_multiPageCount != 1) return true;
  Q_ASSERT(!m_page.m_currFilePath.isEmpty());
  const QString cache = cacheFolder();
  if (!cache.isEmpty() && m_page.m_currFilePath.startsWith(cache, Qt::CaseSensitive)) return saveCachePage(image);
  const ZtResult result = saveInPlace(image, m_page.m_currFilePath);
  if (result != ZTBASE_ERR_OK) {
    reportSaveFailure(result, m_page.m_currFilePath);
    return false;
  }
  if (m_save.m_autoSave && m_page.m_isSwitchingItem) thumbNotifyMouseLeave(m_views.m_imgThumb);
  thumbRefreshItem(m_views.m_imgThumb, m_page.m_currFilePath);
  m_page.m_isModified = false;
  updateActionStatus();
  if (!m_save.m_autoSave) reportSaved(m_page.m_currFilePath);
  return true;
}

bool MainWindow::saveCachePage(ZtImage image) {
  if (!m_save.m_autoSave) return saveCachePageAs(image);
  // Auto-save writes the page back into its cache file, with the options last chosen in the Save form
  // or, before any, the stored ones.
  if (m_save.m_savePath.isEmpty()) {
    m_save.m_saveJpegQuality = getCfgValue("saveParam", "jpegQuality", 80);
    m_save.m_saveTiffCompBW = getCfgValue("saveParam", "tiffCompBW", 1);
    m_save.m_saveTiffCompClr = getCfgValue("saveParam", "tiffCompClr", 1);
    m_save.m_saveTiffQuality = getCfgValue("saveParam", "tiffQuality", 80);
  }
  if (m_page.m_isSwitchingItem) thumbNotifyMouseLeave(m_views.m_imgThumb);
  const ZtResult result = savePageAs(image, m_save.m_saveJpegQuality, m_save.m_saveTiffCompBW, m_save.m_saveTiffCompClr, m_save.m_saveTiffQuality,
                                     false, m_page.m_currFilePath);
  if (result != ZTBASE_ERR_OK) {
    reportSaveFailure(result, m_page.m_currFilePath);
    return false;
  }
  thumbRefreshItem(m_views.m_imgThumb, m_page.m_currFilePath);
  sideBarTakeImage(image);
  m_page.m_isModified = false;
  updateActionStatus();
  return true;
}

bool MainWindow::saveCachePageAs(ZtImage image) {
  Dialog_SaveAs dialog(false, this);
  const int slash = m_save.m_savePath.lastIndexOf('/');
  if (!m_save.m_savePath.isEmpty() && slash > 0) dialog.set_current_directory(m_save.m_savePath.left(slash));
  // Cancelled: nothing written; the command that asked stops, so the edit and the page stay.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString target = dialog.getSavePath();
  m_save.m_savePath = target;
  m_save.m_saveOcr = dialog.isOcr();
  m_save.m_saveJpegQuality = dialog.getJpegQuality();
  m_save.m_saveTiffQuality = dialog.getTiffQuality();
  m_save.m_saveTiffCompClr = dialog.getTiffCompression();
  m_save.m_saveTiffCompBW = dialog.getTiffCompressionBW();
  if (isListedFile(target)) {
    // Writing over a listed page would lose that page: refused, and the edit counts as not saved.
    QMessageBox::information(this, tr("tips"), tr("find savePath in thumbnail"), QMessageBox::Ok);
    return false;
  }
  const ZtResult result = savePageAs(image, m_save.m_saveJpegQuality, m_save.m_saveTiffCompBW, m_save.m_saveTiffCompClr, m_save.m_saveTiffQuality,
                                     m_save.m_saveOcr, target);
  if (result != ZTBASE_ERR_OK) {
    reportSaveFailure(result, target);
    return false;
  }
  // The item now stands for the saved file; the cache file stays where it is.
  thumbUpdateItem(m_views.m_imgThumb, m_page.m_currFilePath, target);
  thumbRefreshItem(m_views.m_imgThumb, target);
  if (thumbFileName(m_views.m_imgThumb, m_page.m_currIndex) == target)
    m_page.m_currFilePath = target;
  else ErrorLog(g_hLog, "page list kept the cache file after its save to %s", getStdString(target).c_str());
  sideBarTakeImage(image);
  m_page.m_isModified = false;
  updateActionStatus();
  reportSaved(target);
  return true;
}

void MainWindow::on_act_saveAs_triggered() { saveShownPageAs(); }

bool MainWindow::saveShownPageAs() {
  ZtImage image = pageToUse();
  if (!image) return false;
  Dialog_SaveAs dialog(true, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString target = dialog.getSavePath();
  if (isListedFile(target)) {
    QMessageBox::information(this, tr("tips"), tr("find savePath in thumbnail"), QMessageBox::Ok);
    return false;
  }
  const ZtResult result = savePageAs(image, dialog.getJpegQuality(), dialog.getTiffCompressionBW(),
                                     dialog.getTiffCompression(), dialog.getTiffQuality(), dialog.isOcr(), target);
  if (result != ZTBASE_ERR_OK) {
    reportSaveFailure(result, target);
    return false;
  }
  // A copy only: the page list, the current file and the edited state stay as they were. A page that no
  // file held before is now held by this one.
  m_page.m_unstoredShown = false;
  if (!m_save.m_autoSave) reportSaved(target);
  return true;
}

void MainWindow::on_act_autoSave_triggered() {
  m_save.m_autoSave = ui->act_autoSave->isChecked();
  m_views.m_statusBar->setDeviceStatusInfo(m_save.m_autoSave ? tr("enabling automatic saving") : tr("cancel auto save"),
                                           false);
  saveCfgValue("save", "autoSave", m_save.m_autoSave);
}

bool MainWindow::hasEditedPage() {
  ZtImage image = nullptr;
  return m_views.m_imgView->getImage(&image) == ZTBASE_ERR_OK && image && m_page.m_isModified &&
         m_page.m_currIndex != -1 && m_page.m_multiPageCount == 1;
}

bool MainWindow::startSaveMessageBox(QWidget* parent) {
  if (!releaseUnstoredPage()) return false;
  if (!hasEditedPage()) return true;
  QMessageBox box(QMessageBox::Question, tr("Question"), tr("modified, save it?"), QMessageBox::Yes | QMessageBox::No,
                  parent ? parent : this);
  if (box.exec() == QMessageBox::Yes) return saveCurrentPage();
  dropEdit();
  updateActionStatus();
  return true;
}

void MainWindow::dropEdit() {
  // The edit stays in the view until the page is replaced; the list goes back to the file's page.
  m_page.m_isModified = false;
  thumbRefreshItem(m_views.m_imgThumb, m_page.m_currFilePath);
}

bool MainWindow::askSaveEdited() {
  Dialog_SaveMessageBox question(this);
  if (question.exec() == 0) return false;
  if (question.m_choice == Dialog_SaveMessageBox::YesToAll) {
    // On for the rest of the run only: checking the action from here stores nothing.
    m_save.m_autoSave = true;
    ui->act_autoSave->setChecked(true);
  }
  return true;
}

bool MainWindow::offerSaveBeforeSwitch() {
  const bool autoSave = m_save.m_autoSave;  // "save, do not remind again" turns it on without this message
  if (!autoSave && !askSaveEdited()) {
    dropEdit();
    return true;
  }
  if (autoSave)
    m_views.m_statusBar->setDeviceStatusInfo(
        tr("Automatically save the edited the edited iamge when switching pictures. To "
           "cancel, uncheck the menu item: image-> automatically save"),
        false);
  m_page.m_isSwitchingItem = true;
  const bool saved = saveCurrentPage();
  m_page.m_isSwitchingItem = false;
  return saved;
}

bool MainWindow::keepCurrentItem() {
  // The list has moved on already; the edited page's item may stand elsewhere after an insertion.
  const int index = thumbFileNames(m_views.m_imgThumb).indexOf(m_page.m_currFilePath);
  if (index < 0) return false;
  m_page.m_currIndex = index;
  // A click that started the switch must not go on as a drag once the list is set back.
  thumbNotifyMouseLeave(m_views.m_imgThumb);
  thumbSetCurrItem(m_views.m_imgThumb, index);
  return true;
}

void MainWindow::on_act_Export_triggered() {
  const int count = thumbItemCount(m_views.m_imgThumb);
  if (count == 0) return;
  const std::vector<int> selected = selectedItemIndexes();
  if (selected.empty()) {
    QMessageBox::information(this, tr("tips"), tr("Please select at least one picture before export"), QMessageBox::Ok);
    return;
  }
  Dialog_Export dialog(count, selected, this);
  if (dialog.exec() != QDialog::Accepted) return;
  std::vector<int> chosen;
  dialog.getSaveIndexs(chosen);
  QStringList files;
  for (int index : chosen) {
    const QString file = thumbFileName(m_views.m_imgThumb, index);
    if (file.isEmpty()) continue;
    // A listed file that was moved or removed would end the export half way with a nameless message:
    // the export does not start, and the user learns which page and which file.
    if (!QFileInfo(file).isFile()) {
      const QString text = tr("Export failed: page %1, file %2 does not exist.").arg(index + 1).arg(QDir::toNativeSeparators(file));
      ErrorLog(g_hLog, "export refused, listed file missing: %s", getStdString(file).c_str());
      QMessageBox::warning(this, tr("tips"), text, QMessageBox::Ok);
      m_views.m_statusBar->setDeviceStatusInfo(text, true);
      return;
    }
    files << file;
  }
  if (files.isEmpty()) return;
  const QString folder = dialog.getSavePath();
  const QString name = dialog.getSaveName();
  const QString extension = dialog.getSaveExt();
  if (isListedFile(folder + name + extension)) {
    QMessageBox::information(this, tr("tips"), tr("find savePath in thumbnail"), QMessageBox::Ok);
    return;
  }
  Dialog_ExportImageFile writer(folder, name, extension, dialog.isSaveAsMultiPage(), dialog.getJpegQuality(),
                                dialog.getTiffCompressionBW(), dialog.getTiffCompression(), dialog.getTiffQuality(),
                                dialog.isOcr(), files, this);
  writer.exec();
}
