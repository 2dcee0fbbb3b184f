// The OCR worker of a scan into a folder: a message pump on a thread of its own rewrites each finished file
// as a document, written beside it under a temporary name and renamed over it only when complete.
#include <QFileInfo>

#include "ZtImgFmt.h"
#include "ZtImgProc.h"
#include "ZtMsgPump.h"
#include "ZtThread.h"
#include "ZtUtility.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/dialog_waitingocr.h"
#include "mainwindow/mainwindow.h"

namespace {

// A name beside `file` that no other file has: <folder>/.<uuid>.<suffix>.
QString temporaryBeside(const QString& file) {
  const QFileInfo info(file);
  return info.path() + "/." + newUuidText() + "." + info.suffix();
}

// Every page of `file`, in order, handed to `take` (which takes ownership and answers the result of
// its use of the page); stops at the first page that does not load or that `take` refuses. The
// number of pages taken, or -1 when not every page of the file was taken: a document made of them
// would be shorter than the file it replaces.
template <class Take>
int readPages(const QString& file, Take take) {
  ZtImgFmtReader__* reader = nullptr;
  const QByteArray path = file.toLocal8Bit();
  if (ZtImgFmt_OpenImageReader(path.constData(), 0, &reader) != ZTBASE_ERR_OK || !reader) return 0;
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  int read = 0;
  for (ZtUInt index = 0; index < count; ++index) {
    ZtImage image = nullptr;
    const ZtResult loaded = ZtImgFmt_LoadImageFromReader(reader, index, nullptr, 0, 0, &image);
    const ZtResult taken = loaded == ZTBASE_ERR_OK && image ? take(image) : loaded;
    if (taken != ZTBASE_ERR_OK) {
      ErrorLog(g_hLog, "OCR: page %u of %s not taken (result %u)", static_cast<unsigned>(index + 1), path.constData(),
               static_cast<unsigned>(taken));
      read = -1;
      break;
    }
    ++read;
  }
  ZtImgFmt_CloseImageReader(reader);
  return read;
}

// The pages as a document without a text layer, in the kind the name says (PDF through the image-file
// library); the result of the write.
ZtResult writeImageDocument(const QString& source, const QString& target) {
  ZtImgFmtWriter__* writer = nullptr;
  const std::string name = getStdString(target);
  ZtResult result = ZtImgFmt_OpenImageWriter(name.c_str(), 0, &writer);
  if (result != ZTBASE_ERR_OK || !writer) return result == ZTBASE_ERR_OK ? ZTBASE_ERR_FAIL : result;
  const ZtImgFmtSaveInfo options{90, 5, 90};
  const int pages = readPages(source, [&](ZtImage image) {
    result = ZtImgFmt_SaveImageToWriter(writer, image, &options);
    ZT_LOGGED(ZtBase_DestroyImage(image));
    return result;
  });
  const ZtResult closed = ZtImgFmt_CloseImageWriter(writer);
  if (result == ZTBASE_ERR_OK) result = closed;
  return pages > 0 ? result : ZTBASE_ERR_FAIL;
}
}  // namespace

void MainWindow::startOcrWorker(bool ocr) {
  if (!ocr || (m_scan.m_scanType != ScanType_AcquireInto && m_scan.m_scanType != ScanType_InsertScanInto)) return;
  // Without its pump or its thread the worker does not run: the pages are then stored as scanned,
  // without text, and the user is told so.
  if (!ZT_LOGGED(ZtBase_CreateMsgPump(&m_ocr.m_ocrMsgPump))) {
    m_ocr.m_ocrMsgPump = nullptr;
  } else if (!ZT_LOGGED(ZtBase_OpenThread(ocrThreadFunc, this, &m_ocr.m_ocrThread))) {
    m_ocr.m_ocrThread = nullptr;
    ZT_LOGGED(ZtBase_DestroyMsgPump(m_ocr.m_ocrMsgPump));
    m_ocr.m_ocrMsgPump = nullptr;
  }
  if (!m_ocr.m_ocrMsgPump) {
    if (m_views.m_statusBar)
      m_views.m_statusBar->setDeviceStatusInfo(
          tr("Text recognition could not start: the pages are stored without text."), true);
    return;
  }
  m_ocr.m_dlgWaitingOcr = new Dialog_WaitingOcr(this);
}

void MainWindow::stopOcrWorker() {
  if (!m_ocr.m_ocrMsgPump) return;
  // The end is queued behind every file already posted; a pump that refuses it would never end.
  if (ZT_LOGGED(ZtBase_ExitMsgPump(m_ocr.m_ocrMsgPump)) && m_ocr.m_dlgWaitingOcr) m_ocr.m_dlgWaitingOcr->exec();
  if (m_ocr.m_ocrThread) ZT_LOGGED(ZtBase_CloseThread(m_ocr.m_ocrThread));
  m_ocr.m_ocrThread = nullptr;
  ZT_LOGGED(ZtBase_DestroyMsgPump(m_ocr.m_ocrMsgPump));
  m_ocr.m_ocrMsgPump = nullptr;
  delete m_ocr.m_dlgWaitingOcr;
  m_ocr.m_dlgWaitingOcr = nullptr;
}

void MainWindow::ocrThreadFunc(ZtThread__* /*thread*/, void* param) {
  auto* window = static_cast<MainWindow*>(param);
  ZT_LOGGED(ZtBase_RunMsgPump(window->m_ocr.m_ocrMsgPump, ocrMsgPumpFunc, window));
  if (window->m_ocr.m_dlgWaitingOcr) emit window->m_ocr.m_dlgWaitingOcr->ocrFinish();
}

void MainWindow::ocrMsgPumpFunc(ZtMsgPump__* /*pump*/, const ZtMsg* msg, void* /*param*/) {
  if (!msg || msg->id != 1) return;
  auto* file = static_cast<QString*>(msg->data);
  // The worker reports nothing: a file that could not be recognised is logged by recogniseFile.
  recogniseFile(*file);
  delete file;
}

bool MainWindow::recogniseFile(const QString& file) {
  const QString temporary = temporaryBeside(file);
  const std::string temporaryName = getStdString(temporary);
  bool recognised = false;
  ZtResult result = ZTBASE_ERR_FAIL;
  ZtImgProcOCRMgr__* manager = nullptr;
  if (ZtImgProc_CreateOCRMgr(0, &manager) == ZTBASE_ERR_OK && manager) {
    const int pages = readPages(file, [manager](ZtImage image) {
      const ZtResult added = ZtImgProc_AddToImageOCRList(manager, image);
      ZT_LOGGED(ZtBase_DestroyImage(image));
      return added;
    });
    // An empty list must not replace the stored pages by an empty document, nor a list that lacks
    // a page by a shorter one.
    if (pages > 0) result = ZtImgProc_ImageListOCRToFile(manager, 0, temporaryName.c_str(), 0, 0);
    ZtImgProc_DestroyOCRMgr(manager);
    recognised = result == ZTBASE_ERR_OK;
    if (pages < 0) {
      ErrorLog(g_hLog, "OCR document not written: %s lost a page", getStdString(file).c_str());
      return false;
    }
  }
  if (!recognised) {
    // Without recognition the pages still become a document of the kind the name says, without text.
    if (QFileInfo::exists(temporary)) ZT_LOGGED(ZtBase_DeleteFile(temporaryName.c_str()));
    result = writeImageDocument(file, temporary);
  }
  if (result == ZTBASE_ERR_OK && rename(temporaryName.c_str(), getStdString(file).c_str()) == 0) return recognised;
  ErrorLog(g_hLog, "OCR document not written: %s (result %u)", getStdString(file).c_str(), static_cast<unsigned>(result));
  if (QFileInfo::exists(temporary)) ZT_LOGGED(ZtBase_DeleteFile(temporaryName.c_str()));
  return false;
}
