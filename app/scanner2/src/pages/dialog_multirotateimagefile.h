// Dialog_MultiRotateImageFile: turns one-page files on disk on a worker thread, with progress and stop.
#ifndef DIALOG_MULTIROTATEIMAGEFILE_H
#define DIALOG_MULTIROTATEIMAGEFILE_H

#include <QDialog>
#include <QStringList>
#include <atomic>

#include "ZtImage.h"
#include "ZtThread.h"

namespace Ui {
class Dialog_MultiRotateImageFile;
}

// Built on the caller's stack with the files and the rotation id of Dialog_MultiRotate, run with
// exec(). Files with any page count but 1 are skipped. Each turned page is written to a temporary file
// in its folder and renamed over the original only when the write succeeded, so a failure leaves the
// file as it was. A quarter turn exchanges the horizontal and vertical resolution with the sides, so
// the page keeps its physical size. refreshImageFile is emitted on the GUI thread for every file
// rewritten.
class Dialog_MultiRotateImageFile : public QDialog {
  Q_OBJECT

 public:
  Dialog_MultiRotateImageFile(const QStringList& files, int rotation, QWidget* parent = nullptr);
  ~Dialog_MultiRotateImageFile() override;

  // The page turned by the rotation id (0 clockwise, 1 half a turn, 2 counter-clockwise) into *out,
  // owned by the caller; the source stays the caller's. Answers the base library's code.
  static ZtResult rotatePage(ZtImage source, int rotation, ZtImage* out);

  // How a page is written; the tests put a failing writer here. Default: ZtImgFmt_SaveImage with the
  // library's defaults.
  using SaveFunc = ZtResult (*)(ZtImage image, const char* fileName);
  static SaveFunc s_save;

 signals:
  void refreshImageFile(QString fileName);
  void updateProgress(int value);
  void updateImageFile(QString fileName);
  void finish(int ret);

 private slots:
  void on_updateProgress(int value);
  void on_updateImageFile(QString fileName);
  void on_finish(int ret);
  void on_pushButton_clicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  static void ThreadFunc(ZtThread__* thread, void* param);
  int rotateFile(int i, bool* rewritten);
  void stopWorker();

  Ui::Dialog_MultiRotateImageFile* ui;
  QStringList m_files;
  int m_rotation;
  std::atomic<bool> m_stop{false};
  ZtThread__* m_thread = nullptr;
};

#endif
