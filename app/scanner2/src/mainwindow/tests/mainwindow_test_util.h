// Main-window test helpers: answering modal boxes from a timer, and small images.
#ifndef MAINWINDOW_TEST_UTIL_H
#define MAINWINDOW_TEST_UTIL_H

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "ZtImage.h"

namespace mw_test {

// Answers every modal message box that opens while it lives with `button` and records its text; other
// modal windows (the scan progress window) are left to the test.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok) : button_(button) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
  }
  QStringList texts;
  QStringList titles;

 private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box) {
      texts << box->text();
      titles << box->windowTitle();
      QAbstractButton* chosen = box->button(button_);
      if (!chosen) chosen = box->button(QMessageBox::Ok);
      if (chosen) chosen->click();
      else box->close();
    }
  }
  QMessageBox::StandardButton button_;
  QTimer timer_;
};

// A grey page of the given size, owned by the caller.
inline ZtImage makeImage(unsigned width, unsigned height, unsigned type = ZTBASE_IMGTYPE_GRAY) {
  ZtImage image = nullptr;
  ZtBase_CreateImage(width, height, type, ZTBASE_IMGORIGIN_TOP, &image);
  return image;
}

}  // namespace mw_test

#endif
