// Dialog_WaitingOcr: "Ocr in progress" with an animation, closed when the OCR worker has finished.
#ifndef DIALOG_WAITINGOCR_H
#define DIALOG_WAITINGOCR_H

#include <QDialog>

namespace Ui {
class Dialog_WaitingOcr;
}

class Dialog_WaitingOcr : public QDialog {
  Q_OBJECT
 public:
  explicit Dialog_WaitingOcr(QWidget* parent);
  ~Dialog_WaitingOcr() override;

 signals:
  // Emitted by the worker thread when it ends; reaches on_ocrFinish on the GUI thread.
  void ocrFinish();

 public slots:
  void on_ocrFinish();

 private:
  Ui::Dialog_WaitingOcr* ui;
};

#endif
