// Main-window test helpers: answering modal boxes from a timer, waiting on the event loop, and small images.
#ifndef MAINWINDOW_TEST_UTIL_H
#define MAINWINDOW_TEST_UTIL_H

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <string>

#include "frame/message_paths.h"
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
  QStringList informativeTexts;
  QList<bool> pathsWhole;  // whether each box kept the paths it names on one line
  QList<QMessageBox::Icon> icons;

 private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box) {
      texts << box->text();
      titles << box->windowTitle();
      informativeTexts << box->informativeText();
      pathsWhole << pathsStayWhole(*box);
      icons << box->icon();
      QAbstractButton* chosen = box->button(button_);
      if (!chosen) chosen = box->button(QMessageBox::Ok);
      if (chosen) chosen->click();
      else box->close();
    }
  }
  QMessageBox::StandardButton button_;
  QTimer timer_;
};

// Runs the event loop until `done` holds or `ms` milliseconds have passed; whether it holds.
inline bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// A grey page of the given size, owned by the caller.
inline ZtImage makeImage(unsigned width, unsigned height, unsigned type = ZTBASE_IMGTYPE_GRAY) {
  ZtImage image = nullptr;
  ZtBase_CreateImage(width, height, type, ZTBASE_IMGORIGIN_TOP, &image);
  return image;
}

// A grab of `widget` as shown, kept as a PNG named `name` in SCAN_SHOT_DIR when that is set.
inline QImage shoot(QWidget& widget, const char* name) {
  widget.show();
  QCoreApplication::processEvents();
  const QImage shot = widget.grab().toImage();
  const QByteArray dir = qgetenv("SCAN_SHOT_DIR");
  if (!dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + "/" + name);
  return shot;
}

// The first number a shell command prints, -1 when it prints none (outside readers' counts).
inline int numberFromCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  int number = -1;
  if (pipe && fscanf(pipe, "%d", &number) != 1) number = -1;
  if (pipe) pclose(pipe);
  return number;
}

// Pages of a file as Debian's readers count them: tiffinfo's directories for .tif, pdfinfo's count
// after a clean qpdf --check for .pdf; -1 when the reader refuses the file.
inline int outsidePageCount(const std::string& file) {
  const bool tiff = file.size() > 4 && file.compare(file.size() - 4, 4, ".tif") == 0;
  return numberFromCommand(tiff ? "tiffinfo '" + file + "' 2>/dev/null | grep -c '^TIFF Directory'"
                                : "qpdf --check '" + file + "' > /dev/null 2>&1 && pdfinfo '" + file +
                                      "' 2>/dev/null | sed -n 's/^Pages: *//p'");
}

// A page of noise (which no codec shrinks much), owned by the caller; `seed` varies the content.
inline ZtImage makeNoiseImage(unsigned width, unsigned height, unsigned type, unsigned seed) {
  ZtImage image = makeImage(width, height, type);
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  if (!image || ZtBase_GetImageInfo(image, &info) != 0 || ZtBase_GetImageData(image, &data) != 0) return image;
  unsigned s = seed * 2654435761u + 1;
  for (size_t i = 0; i < static_cast<size_t>(info.widthStep) * info.height; ++i) {
    s = s * 1664525u + 1013904223u;
    data[i] = static_cast<ZtByte>(s >> 24);
  }
  return image;
}

}  // namespace mw_test

#endif
