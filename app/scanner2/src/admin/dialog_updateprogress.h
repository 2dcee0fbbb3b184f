// Dialog_updateProgress: downloads one file on a worker thread behind a progress bar and a stop button.
#ifndef DIALOG_UPDATEPROGRESS_H
#define DIALOG_UPDATEPROGRESS_H

#include <atomic>
#include <cstdint>

#include <QDialog>
#include <QString>

#include "ZtThread.h"

class VersionDll;

namespace Ui {
class Dialog_updateProgress;
}

// The download starts with the dialog. exec() is accepted when the thread has finished (check the
// result), rejected when the user stopped it. A failed or stopped download leaves no file at `savePath`.
// The destructor waits for the thread.
class Dialog_updateProgress : public QDialog {
  Q_OBJECT

 public:
  Dialog_updateProgress(VersionDll* versionDll, const QString& url, const QString& savePath,
                        QWidget* parent = nullptr);
  ~Dialog_updateProgress() override;

  // The library's answer once the thread has finished (1 before).
  int downloadResult() const { return m_result.load(); }

  static void ThreadFunc(ZtThread__* thread, void* param);
  static int HttpDownloadThreadFunc(uint64_t total, uint64_t now, void* param);

 signals:
  void updateProgress(int percent);
  void finish();

 public slots:
  void reject() override;

 private slots:
  void on_updateProgress(int percent);
  void on_finish();
  void on_pushButton_clicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Ui::Dialog_updateProgress* ui;
  VersionDll* m_versionDll;
  QString m_url;
  QString m_savePath;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_result{1};
  ZtThread__* m_thread = nullptr;
};

#endif
