// The scan progress dialog: notifications from the scan thread, the image count, Cancel Scan and Close.
#include "dialog_progress_ui.h"

#include <unistd.h>

#include <mutex>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "Manager.h"
#include "dllmain.h"
#include "ui_dialog_progress_ui.h"

namespace {

// End statuses after which the window closes by itself.
const int kEndSuccess = 0;
const int kEndSuccessToo = 0x101;
// Window flags: dialog, stay on top, close button in the title bar.
const Qt::WindowFlags kProgressFlags(0x8040003);
// The close worker waits this long before it reports, so that the window is gone first.
const useconds_t kCloseReportDelayUs = 500000;
const int kAutoCloseMs = 1000;
QString textOf(const void* data) { return data ? QString::fromUtf8(static_cast<const char*>(data)) : QString(); }

// SANE statuses of a scan's end that the window says in the user's language; the double-feed status is
// the scanner driver's, passed on by the backend.
const int kStatusCancelled = 2;
const int kStatusJammed = 6;
const int kStatusNoDocs = 7;
const int kStatusCoverOpen = 8;
const int kStatusIoError = 9;
const int kStatusNoMem = 10;
const int kStatusDoubleFeed = 0xDE09;

}  // namespace

Dialog_progress_ui::Dialog_progress_ui(Manager* manager, std::function<void(ui_result)> callback,
                                       std::function<void(int, void*, int)>* notify, QWidget* parent)
    : QDialog(parent), ui(new Ui_Dialog_progress_ui), m_manager(manager) {
  ui->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(kProgressFlags);

  ui->pbtn_cancelScan->hide();
  ui->pbtn_close->hide();
  ui->label->setText(tr("start scanning"));
  ui->label->setWordWrap(true);
  ui->label->setAlignment(Qt::AlignCenter);
  ui->label_imgRecived->setText(tr("image recived:") + QString::number(m_imageCount));
  ui->label_imgRecived->setAlignment(Qt::AlignCenter);

  m_callback = std::move(callback);
  if (notify) *notify = &Dialog_progress_ui::FuncNotify;

  m_closeTimer = new QTimer(this);
  m_closeTimer->setSingleShot(true);

  connect(this, &Dialog_progress_ui::scan_status, this, &Dialog_progress_ui::on_scan_status, Qt::QueuedConnection);
  connect(this, &Dialog_progress_ui::scan_finish, this, &Dialog_progress_ui::on_scan_finish, Qt::QueuedConnection);
  connect(this, &Dialog_progress_ui::sheet_fed, this, [this](int sheet) { m_sheet = sheet; }, Qt::QueuedConnection);
  connect(this, &Dialog_progress_ui::image_recived, this, &Dialog_progress_ui::on_image_recived,
          Qt::QueuedConnection);
}

Dialog_progress_ui::~Dialog_progress_ui() {
  // Notifications stop reaching this dialog before anything of it goes; the workers may still be in
  // the host's callback, which must not wait for this thread.
  m_manager->progressUiGone(this);
  if (m_closeThread) ZtBase_CloseThread(m_closeThread);
  m_closeThread = nullptr;
  if (m_cancelThread) ZtBase_CloseThread(m_cancelThread);
  m_cancelThread = nullptr;
  delete ui;
}

void Dialog_progress_ui::FuncNotify(int event, void* data, int status) {
  std::lock_guard<std::mutex> hold(Manager::progressLock());
  Manager* manager = Manager::currentLocked();
  Dialog_progress_ui* dialog = manager ? manager->progressUiLocked() : nullptr;
  if (!dialog) return;
  switch (event) {
    case 10:
      emit dialog->image_recived();
      break;
    case 11:
      emit dialog->sheet_fed(status);
      break;
    case 12:
      emit dialog->scan_finish(status, textOf(data));
      break;
    case 8:
      emit dialog->scan_status(status == 0 ? tr("Start scan...") : textOf(data), true);
      break;
    default:
      break;
  }
}

void Dialog_progress_ui::clearCallbackLocked() {
  m_callbackCleared = true;
  m_callback = nullptr;
}

void Dialog_progress_ui::report(ui_result result) {
  std::function<void(ui_result)> callback;
  {
    std::lock_guard<std::mutex> hold(Manager::progressLock());
    callback = m_callback;
  }
  if (callback) callback(result);
}

void Dialog_progress_ui::ThreadFunc(ZtThread__*, void* dialog) {
  usleep(kCloseReportDelayUs);
  static_cast<Dialog_progress_ui*>(dialog)->report(UI_RESULT_CLOSED);
}

void Dialog_progress_ui::CancelScanThreadFunc(ZtThread__*, void* dialog) {
  static_cast<Dialog_progress_ui*>(dialog)->report(UI_RESULT_CANCEL_SCAN);
}

void Dialog_progress_ui::startWorker(ZtThread__** slot, ZtThreadFunc body, const char* what) {
  if (*slot) ZtBase_CloseThread(*slot);
  *slot = nullptr;
  const ZtResult opened = ZtBase_OpenThread(body, this, slot);
  if (opened != ZTBASE_ERR_OK) {
    *slot = nullptr;
    ErrorLog(twainui_log(), "[Dialog_progress_ui] cannot start the %s worker (%u); the report is lost", what,
             opened);
  }
}

void Dialog_progress_ui::on_scan_status(QString text, bool isScanning) {
  if (isScanning && !m_isScanning) m_cancelRequested = false;
  m_isScanning = isScanning;
  ui->label->setText(text);
  ui->pbtn_cancelScan->setVisible(isScanning);
  ui->pbtn_close->setVisible(!isScanning);
}

void Dialog_progress_ui::on_image_recived() {
  ++m_imageCount;
  ui->label_imgRecived->setText(tr("image recived:") + QString::number(m_imageCount));
  ui->label_imgRecived->repaint();
  repaint();
}

QString Dialog_progress_ui::endText(int status, const QString& backendText, int sheet) {
  switch (status) {
    case kEndSuccess: return tr("Scan completed");
    case kEndSuccessToo: return backendText;
    case kStatusCancelled: return tr("Scan cancelled");
    case kStatusJammed: return sheet > 0 ? tr("Paper jam at sheet %1").arg(sheet) : tr("Paper jam");
    case kStatusNoDocs: return tr("The document feeder is empty");
    case kStatusCoverOpen: return tr("The scanner cover is open");
    case kStatusIoError: return tr("The scanner does not answer");
    case kStatusNoMem: return tr("Out of memory");
    case kStatusDoubleFeed:
      return sheet > 0 ? tr("Double feed detected at sheet %1").arg(sheet) : tr("Double feed detected");
    default:
      // A status without a text of its own: the backend's text, with its number for the log reader.
      return tr("Scan stopped: %1 (%2)").arg(backendText).arg(status);
  }
}

void Dialog_progress_ui::on_scan_finish(int flag, QString text) {
  text = endText(flag, text, m_sheet);
  m_sheet = 0;
  on_scan_status(text, false);
  ui->label_imgRecived->setText(tr("Total scanned images: %1").arg(m_imageCount));
  ui->label_imgRecived->repaint();
  repaint();
  m_imageCount = 0;
  if (flag == kEndSuccess || flag == kEndSuccessToo) {
    connect(m_closeTimer, &QTimer::timeout, this, &Dialog_progress_ui::on_pbtn_close_clicked,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    m_closeTimer->start(kAutoCloseMs);
  }
}

void Dialog_progress_ui::on_pbtn_cancelScan_clicked() {
  if (!m_isScanning || m_cancelRequested) return;
  m_cancelRequested = true;
  if (!m_callbackCleared) startWorker(&m_cancelThread, &Dialog_progress_ui::CancelScanThreadFunc, "cancel");
  ui->pbtn_cancelScan->hide();
  ui->label->setText(tr("stop scanning"));
}

void Dialog_progress_ui::on_pbtn_close_clicked() {
  disconnect(m_closeTimer, &QTimer::timeout, this, &Dialog_progress_ui::on_pbtn_close_clicked);
  // The timer and the button may both have fired before the window went: report once.
  if (m_closing) return;
  m_closing = true;
  if (!m_callbackCleared) startWorker(&m_closeThread, &Dialog_progress_ui::ThreadFunc, "close");
  close();
}

void Dialog_progress_ui::keyPressEvent(QKeyEvent* event) {
  // Escape must not close the window; no other key has a default action here either.
  if (event->key() == Qt::Key_Escape) event->ignore();
}

void Dialog_progress_ui::closeEvent(QCloseEvent* event) {
  // Only the program closes the window: the title bar's button and the window manager are refused.
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
