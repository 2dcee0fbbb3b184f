// Saving pages: saveImage for every writer of the program, Save in place (through a temporary file beside
// the original, renamed over it only when written whole) and Save of a scanned page.
#include <stdio.h>

#include <QFileInfo>
#include <QMessageBox>

#include "ZtImgFmt.h"
#include "ZtImgProc.h"
#include "ZtImgView.h"
#include "ZtUtility.h"
#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"

namespace {
constexpr unsigned kUuidArea = 256;

// <folder>/.<uuid>.<suffix>: beside the target, with its extension, so the writer picks the same format.
QString temporaryTwin(const QString& file) {
  char uuid[kUuidArea] = {0};
  ZtBase_GetUuid(uuid, sizeof uuid);
  const QFileInfo info(file);
  return info.path() + "/." + QString::fromUtf8(uuid) + "." + info.suffix();
}

// TIFF compression of the first page of `file`, or 5 (LZW) when it cannot be read.
ZtUInt keptTiffCompression(const std::string& file) {
  ZtImgFmtTiffReader__* reader = nullptr;
  ZtUInt compression = 5;
  if (ZtImgFmt_OpenTiffReader(file.c_str(), &reader) == ZTBASE_ERR_OK && reader) {
    ZtImgFmtTiffInfo info{};
    if (ZtImgFmt_LoadImageFromTiffReader(reader, 0, &info, 0, 0, nullptr) == ZTBASE_ERR_OK) compression = info.compression;
    ZtImgFmt_CloseTiffReader(reader);
  }
  return compression;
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
  if (compression == 4 && imageType != ZTBASE_IMGTYPE_BINARY) return 5;
  if (compression == 7 && imageType == ZTBASE_IMGTYPE_BINARY) return 5;
  return compression;
}

ZtUInt MainWindow::tiffCompressionFor(unsigned imageType, int compBW, int compClr) {
  if (imageType == ZTBASE_IMGTYPE_BINARY) return compBW == 1 ? 5 : compBW == 2 ? 4 : 1;
  return compClr == 1 ? 5 : compClr == 2 ? 7 : 1;
}

ZtResult MainWindow::saveInPlace(ZtImage image, const QString& file) {
  const std::string target = getStdString(file);
  const QString temporary = temporaryTwin(file);
  const std::string twin = getStdString(temporary);
  ZtUInt format = 0;
  ZtImgFmt_GetImgFmtTypeFromFileName(target.c_str(), &format);
  ZtResult result;
  if (format == ZTIMGFMT_TYPE_TIFF) {
    ZtImageInfo info{};
    ZtBase_GetImageInfo(image, &info);
    ZtUInt dpiX = 96, dpiY = 96;
    ZtBase_GetImageDpi(image, &dpiX, &dpiY);
    const ZtImgFmtTiffOptions options{fittingTiffCompression(keptTiffCompression(target), info.type), 80, 2,
                                      static_cast<float>(dpiX), static_cast<float>(dpiY)};
    ZtImgFmtTiffWriter__* writer = nullptr;
    result = ZtImgFmt_OpenTiffWriter(twin.c_str(), &writer);
    if (result == ZTBASE_ERR_OK) {
      result = ZtImgFmt_SaveImageToTiffWriter(writer, image, &options);
      const ZtResult closed = ZtImgFmt_CloseTiffWriter(writer);
      if (result == ZTBASE_ERR_OK) result = closed;  // a page not flushed whole is a failure too
    }
  } else {
    result = ZtImgFmt_SaveImage(image, 0, nullptr, twin.c_str());
  }
  if (result == ZTBASE_ERR_OK && rename(twin.c_str(), target.c_str()) != 0) result = ZTBASE_ERR_OPENFAIL;
  if (result != ZTBASE_ERR_OK) ZtBase_DeleteFile(twin.c_str());  // the original stays as it was
  return result;
}

void MainWindow::reportSaveFailure(ZtResult result) {
  const QString text = tr("save image doc failed: ") + getLogInfo(result);
  ErrorLog(g_hLog, "save failed (result %u)", static_cast<unsigned>(result));
  QMessageBox::critical(this, tr("tips"), text, QMessageBox::Ok);
  m_statusBar->setDeviceStatusInfo(text, true);
}

void MainWindow::on_act_save_triggered() { saveCurrentPage(); }

bool MainWindow::saveCurrentPage() {
  ZtImage image = nullptr;
  if (m_imgView->getImage(&image) != ZTBASE_ERR_OK || !image || m_currIndex == -1 || m_multiPageCount != 1) return true;
  const QString cache = cacheFolder();
  if (cache.isEmpty() || !m_currFilePath.startsWith(cache, Qt::CaseSensitive)) {
    const ZtResult result = saveInPlace(image, m_currFilePath);
    if (result != ZTBASE_ERR_OK) {
      reportSaveFailure(result);
      return false;
    }
    if (m_autoSave && m_isSwitchingItem) thumbNotifyMouseLeave(m_imgThumb);
    thumbRefreshItem(m_imgThumb, m_currFilePath);
    m_isModified = false;
    updateActionStatus();
    if (!m_autoSave) QMessageBox::information(this, tr("tips"), tr("save succeed"), QMessageBox::Ok);
    return true;
  }
  return saveCachePage(image);
}

bool MainWindow::saveCachePage(ZtImage image) {
  if (!m_autoSave) return saveCachePageAs(image);
  if (m_savePath.isEmpty()) {
    m_saveJpegQuality = getCfgValue("saveParam", "jpegQuality", 80);
    m_saveTiffCompBW = getCfgValue("saveParam", "tiffCompBW", 1);
    m_saveTiffCompClr = getCfgValue("saveParam", "tiffCompClr", 1);
    m_saveTiffQuality = getCfgValue("saveParam", "tiffQuality", 80);
  }
  if (m_isSwitchingItem) thumbNotifyMouseLeave(m_imgThumb);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  const ZtImgFmtSaveInfo options{static_cast<ZtUInt>(m_saveJpegQuality),
                                 tiffCompressionFor(info.type, m_saveTiffCompBW, m_saveTiffCompClr),
                                 static_cast<ZtUInt>(m_saveTiffQuality)};
  const ZtResult result = saveImage(image, &options, false, getStdString(m_currFilePath).c_str());
  if (result != ZTBASE_ERR_OK) {
    reportSaveFailure(result);
    return false;
  }
  thumbRefreshItem(m_imgThumb, m_currFilePath);
  sideBarTakeImage(image);
  m_isModified = false;
  return true;
}

void MainWindow::on_act_open_triggered() {}
