// The scan progress dialog: status of the scan, count of arrived images, Cancel Scan and Close.
#ifndef DIALOG_PROGRESS_UI_H
#define DIALOG_PROGRESS_UI_H

#include <atomic>
#include <functional>

#include <QDialog>
#include <QString>

#include "ZtBase.h"
#include "sane_ex.h"

class Manager;
class QTimer;
class Ui_Dialog_progress_ui;

// Made, shown and deleted on the UI thread by the Manager; driven by the host's scan thread through
// FuncNotify. Results go out through the Manager's relay on two short-lived worker threads, so that the
// host may join its scan thread inside the callback without blocking the window.
class Dialog_progress_ui : public QDialog {
  Q_OBJECT

 public:
  Dialog_progress_ui(Manager* manager, std::function<void(ui_result)> callback,
                     std::function<void(int, void*, int)>* notify, QWidget* parent);
  ~Dialog_progress_ui() override;

  // What the window says at the end of a scan: the SANE status (or the double-feed status) in the
  // user's language, with the sheet of the scan (from 1; 0 unknown) for a jam or a double feed.
  static QString endText(int status, const QString& backendText, int sheet);

  // The notify function handed to the host: events 8, 10, 11 (a sheet fed; status its number in the
  // scan) and 12 of the open progress dialog, on any
  // thread; nothing when no dialog is open.
  static void FuncNotify(int event, void* data, int status);
  static void ThreadFunc(ZtThread__* thread, void* dialog);
  static void CancelScanThreadFunc(ZtThread__* thread, void* dialog);

  // The dialog reports nothing more. Call with Manager::progressLock() held.
  void clearCallbackLocked();

 signals:
  void scan_status(QString finishInfo, bool isScanning);
  void scan_finish(int flag, QString finishInfo);
  void image_recived();
  void sheet_fed(int sheet);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void on_pbtn_cancelScan_clicked();
  void on_pbtn_close_clicked();

 private:
  // Handlers of the dialog's own signals, connected queued in the constructor.
  void on_scan_status(QString text, bool isScanning);
  void on_scan_finish(int flag, QString text);
  void on_image_recived();

  // Passes `result` to the relay unless it was cleared; on a worker thread.
  void report(ui_result result);
  // Starts a worker into `slot`, first joining the one left there by an earlier report.
  void startWorker(ZtThread__** slot, ZtThreadFunc body, const char* what);

  std::atomic<bool> m_callbackCleared{false};
  Ui_Dialog_progress_ui* ui;
  int m_imageCount = 0;
  int m_sheet = 0;  // the sheet being scanned, from 1; 0 before the first
  Manager* m_manager;
  std::function<void(ui_result)> m_callback;  // guarded by Manager::progressLock()
  QTimer* m_closeTimer = nullptr;
  bool m_isScanning = false;
  ZtThread__* m_closeThread = nullptr;
  ZtThread__* m_cancelThread = nullptr;
  bool m_cancelRequested = false;  // Cancel Scan already reported for the running scan
  bool m_closing = false;          // Close already handled; the window is going
};

#endif
