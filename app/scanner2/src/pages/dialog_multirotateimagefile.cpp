// Dialog_MultiRotateImageFile: the batch rotation worker, its progress, stop and result message.
#include "pages/dialog_multirotateimagefile.h"

#include <QCloseEvent>
#include <QMessageBox>

#include "ZtImgFmt.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "mainwindow/mainwindow.h"
#include "pages/file_replace.h"
#include "pages/page_dialog_buttons.h"
#include "ui_dialog_multirotateimagefile.h"

namespace {

// Rotates a list of image files one after another on a worker thread while the dialog shows the
// progress. The constructor starts ThreadFunc, which has rotateFile load, turn and replace each
// file. The worker touches no widget: it emits signals whose queued connections run the slots on
// the GUI thread, and finish leads to the closing message. m_files and m_rotation are read without
// a lock because they do not change once the worker runs; only the atomic m_stop is written
// meanwhile.
ZtResult SaveWithDefaults(ZtImage image, const char* fileName) { return ZtImgFmt_SaveImage(image, 0, nullptr, fileName); }

}  // namespace

// Called on the worker thread through a plain pointer, so a replacement has to be in place before
// a dialog is constructed.
Dialog_MultiRotateImageFile::SaveFunc Dialog_MultiRotateImageFile::s_save = &SaveWithDefaults;

Dialog_MultiRotateImageFile::Dialog_MultiRotateImageFile(const QStringList& files, int rotation, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_MultiRotateImageFile), m_files(files), m_rotation(rotation) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  ui->progressBar->setRange(0, m_files.size());
  ui->progressBar->setValue(0);
  // All three connections are made before the worker starts, so that no early signal is lost.
  connect(this, &Dialog_MultiRotateImageFile::updateProgress, this, &Dialog_MultiRotateImageFile::on_updateProgress,
          Qt::QueuedConnection);
  connect(this, &Dialog_MultiRotateImageFile::updateImageFile, this,
          &Dialog_MultiRotateImageFile::on_updateImageFile, Qt::QueuedConnection);
  connect(this, &Dialog_MultiRotateImageFile::finish, this, &Dialog_MultiRotateImageFile::on_finish,
          Qt::QueuedConnection);
  m_stop = false;
  if (ZtBase_OpenThread(&Dialog_MultiRotateImageFile::ThreadFunc, this, &m_thread) != ZTBASE_ERR_OK) {
    // No worker, no rotation: say so at once rather than show a bar that never moves.
    m_thread = nullptr;
    // Emitted on the GUI thread, yet the queued connection holds the message back until the event
    // loop runs, after the constructor has returned.
    emit finish(ZTBASE_ERR_FAIL);
  }
}

Dialog_MultiRotateImageFile::~Dialog_MultiRotateImageFile() {
  // stopWorker sets the handle to null, so it is not closed a second time here.
  if (m_thread) ZT_LOGGED(ZtBase_CloseThread(m_thread));
  delete ui;
}

ZtResult Dialog_MultiRotateImageFile::rotatePage(ZtImage source, int rotation, ZtImage* out) {
  if (!source || !out) return ZTBASE_ERR_INVALIDARG;
  ZtImageInfo info{};
  if (const ZtResult r = ZtBase_GetImageInfo(source, &info)) return r;
  ZtUInt xDpi = 0;
  ZtUInt yDpi = 0;
  ZT_LOGGED(ZtBase_GetImageDpi(source, &xDpi, &yDpi));
  const bool quarter = rotation == 0 || rotation == 2;
  ZtImage turned = nullptr;
  // A quarter turn needs a target with exchanged sides: 2480 x 3508 at 300 x 200 dpi becomes 3508
  // x 2480 at 200 x 300. Half a turn runs in place, so it works on a clone to leave the source
  // unchanged.
  if (const ZtResult r = quarter ? ZtBase_CreateImage(info.height, info.width, info.type, info.origin, &turned)
                                 : ZtBase_CloneImage(source, 0, 0, &turned))
    return r;
  // The sides change places with a quarter turn, and so do the resolutions along them.
  ZT_LOGGED(ZtBase_SetImageDpi(turned, quarter ? yDpi : xDpi, quarter ? xDpi : yDpi));
  // An id other than 0 and 2 is taken as half a turn, in line with `quarter` above.
  const ZtResult r = rotation == 0   ? ZtBase_ImageRotateRight(source, turned)
                     : rotation == 2 ? ZtBase_ImageRotateLeft(source, turned)
                                     : ZtBase_ImageRotate180(turned, turned);
  if (r != ZTBASE_ERR_OK) {
    ZT_LOGGED(ZtBase_DestroyImage(turned));
    return r;
  }
  *out = turned;
  return ZTBASE_ERR_OK;
}

// Answers 0 both for a rewritten and for a skipped file; *rewritten tells them apart.
int Dialog_MultiRotateImageFile::rotateFile(int i, bool* rewritten) {
  *rewritten = false;
  const std::string name = getStdString(m_files[i]);
  ZtImgFmtReader__* reader = nullptr;
  if (const ZtResult r = ZtImgFmt_OpenImageReader(name.c_str(), 0, &reader)) return static_cast<int>(r);
  if (!reader) return ZTBASE_ERR_FAIL;
  ZtUInt pages = 0;
  ZtImgFmt_GetImagePageCount(reader, &pages);
  // Saving the single turned image over a file of several pages would lose the others. Answering 0
  // lets the batch go on.
  if (pages != 1) {
    ZtImgFmt_CloseImageReader(reader);
    return 0;
  }
  ZtImage image = nullptr;
  ZtResult r = ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &image);
  ZtImgFmt_CloseImageReader(reader);  // the file is no longer open when it is replaced
  if (r == ZTBASE_ERR_OK && !image) r = ZTBASE_ERR_FAIL;
  if (r != ZTBASE_ERR_OK) return static_cast<int>(r);
  ZtImage turned = nullptr;
  r = rotatePage(image, m_rotation, &turned);
  // Released before the result is checked, so the failure path frees it too; the same goes for
  // `turned` below.
  ZT_LOGGED(ZtBase_DestroyImage(image));
  if (r != ZTBASE_ERR_OK) return static_cast<int>(r);
  r = writeReplacing(m_files[i], [turned](const std::string& temp) { return s_save(turned, temp.c_str()); });
  ZT_LOGGED(ZtBase_DestroyImage(turned));
  if (r != ZTBASE_ERR_OK) return static_cast<int>(r);
  *rewritten = true;
  return 0;
}

// Emits finish once on each way out. A stop is noticed only between files, so a file already begun
// is completed. The first error ends the batch, and files rewritten before it stay rotated.
void Dialog_MultiRotateImageFile::ThreadFunc(ZtThread__*, void* param) {
  auto* self = static_cast<Dialog_MultiRotateImageFile*>(param);
  const int n = self->m_files.size();
  if (n == 0 || self->m_stop) {
    emit self->finish(ZTBASE_ERR_FAIL);
    return;
  }
  for (int i = 0;;) {
    // The value is the number of files already dealt with, so it starts at 0.
    emit self->updateProgress(i);
    bool rewritten = false;
    if (const int r = self->rotateFile(i, &rewritten)) {
      emit self->finish(r);
      return;
    }
    if (rewritten) emit self->updateImageFile(self->m_files[i]);
    if (++i == n || self->m_stop) {
      emit self->finish(0);
      return;
    }
  }
}

void Dialog_MultiRotateImageFile::on_updateProgress(int value) { ui->progressBar->setValue(value); }

void Dialog_MultiRotateImageFile::on_updateImageFile(QString fileName) { emit refreshImageFile(fileName); }

// Any code but 0 is a failure, including kDiskFullResult from writeReplacing, which passes through
// int unchanged as 20481.
void Dialog_MultiRotateImageFile::on_finish(int ret) {
  const QString text = ret == 0 ? tr("operation success")
                                : tr("multirotate operation failed: ") + MainWindow::getLogInfo(static_cast<ZtResult>(ret));
  closeWithMessage(this, tr("tip"), text);
}

void Dialog_MultiRotateImageFile::stopWorker() {
  // The flag is raised before the handle is closed, so the worker can see it at its next check.
  m_stop = true;
  if (m_thread) ZT_LOGGED(ZtBase_CloseThread(m_thread));
  m_thread = nullptr;
}

void Dialog_MultiRotateImageFile::on_pushButton_clicked() { stopWorker(); }

void Dialog_MultiRotateImageFile::closeEvent(QCloseEvent* event) {
  stopWorker();
  event->accept();
}
