// Dialog_updateProgress: the download thread reports progress and its end through queued signals.
#include "admin/dialog_updateprogress.h"

#include <QCloseEvent>
#include <QFile>

#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/version_dll.h"
#include "ui_dialog_updateprogress.h"

// Runs one download on a worker thread that starts in the constructor. The library calls
// HttpDownloadThreadFunc during the download, which emits the percentage; ThreadFunc stores the
// result and emits finish. Both signals are queued, so widgets are touched only in the dialog's
// own thread. The atomic m_stop carries the user's stop the other way, and the callback answers it
// with 1.
Dialog_updateProgress::Dialog_updateProgress(VersionDll* versionDll, const QString& url, const QString& savePath,
                                             QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_updateProgress), m_versionDll(versionDll), m_url(url), m_savePath(savePath) {
  ui->setupUi(this);
  ui->progressBar->setValue(0);
  connect(this, &Dialog_updateProgress::updateProgress, this, &Dialog_updateProgress::on_updateProgress,
          Qt::QueuedConnection);
  connect(this, &Dialog_updateProgress::finish, this, &Dialog_updateProgress::on_finish, Qt::QueuedConnection);
  m_stop = false;
  // Comes last, because the worker may emit at once and needs the connections and members in
  // place.
  if (ZtBase_OpenThread(&Dialog_updateProgress::ThreadFunc, this, &m_thread) != ZTBASE_ERR_OK) {
    m_thread = nullptr;
    // Queued, not called directly: an accept() from the constructor would come before exec() and
    // be lost. m_result keeps its initial 1, so the caller sees a failure.
    QMetaObject::invokeMethod(this, "on_finish", Qt::QueuedConnection);
  }
}

Dialog_updateProgress::~Dialog_updateProgress() {
  // Raised before waiting, so the next callback answers 1. The form is deleted only after the
  // thread has been closed.
  m_stop = true;
  if (m_thread) ZT_LOGGED(ZtBase_CloseThread(m_thread));
  delete ui;
}

void Dialog_updateProgress::ThreadFunc(ZtThread__*, void* param) {
  auto* dialog = static_cast<Dialog_updateProgress*>(param);
  const std::string url = getStdString(dialog->m_url);
  const std::string path = getStdString(dialog->m_savePath);
  const int result = dialog->m_versionDll
                         ? dialog->m_versionDll->HttpDownload(url.c_str(), path.c_str(), HttpDownloadThreadFunc, dialog)
                         : 1;
  if (result != 0) {
    QFile::remove(dialog->m_savePath);
    ErrorLog(g_hLog, "UpgradeHttpDownload:%u", static_cast<unsigned>(result));
  }
  // Stored before the signal, and after the file was removed, so both are settled when exec()
  // returns.
  dialog->m_result = result;
  emit dialog->finish();
}

int Dialog_updateProgress::HttpDownloadThreadFunc(uint64_t total, uint64_t now, void* param) {
  auto* dialog = static_cast<Dialog_updateProgress*>(param);
  if (dialog->m_stop) return 1;
  // Without a known total there is no percentage, and the division below must not run.
  if (total == 0) return 0;
  // Computed in double: 50 of 200 gives 25, where integer division would give 0.
  emit dialog->updateProgress(static_cast<int>(static_cast<double>(now) / static_cast<double>(total) * 100));
  return 0;
}

void Dialog_updateProgress::on_updateProgress(int percent) { ui->progressBar->setValue(percent); }

void Dialog_updateProgress::on_finish() {
  // A finish already queued when the user stops still arrives; it must not accept the dialog then.
  if (!m_stop) accept();
}

void Dialog_updateProgress::on_pushButton_clicked() { close(); }

void Dialog_updateProgress::closeEvent(QCloseEvent* event) {
  m_stop = true;
  QDialog::closeEvent(event);
}

void Dialog_updateProgress::reject() {
  // Escape reaches reject() without a close event, so the flag is raised here as well as in
  // closeEvent().
  m_stop = true;
  QDialog::reject();
}
