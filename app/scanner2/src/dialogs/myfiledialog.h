// MyFileDialog: a file dialog embedded in another dialog, which alone decides what accepting means.
#ifndef MYFILEDIALOG_H
#define MYFILEDIALOG_H

#include <QFileDialog>

// accept() only emits accepted(): no checks, no overwrite question, and the widget never closes.
class MyFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit MyFileDialog(QWidget* parent = nullptr);

 public slots:
  void accept() override;
};

#endif
