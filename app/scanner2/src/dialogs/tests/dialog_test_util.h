// Test helpers of the dialogs: answering modal windows from a timer, and reading config.ini as Python does.
#ifndef DIALOG_TEST_UTIL_H
#define DIALOG_TEST_UTIL_H

#include <functional>
#include <memory>
#include <ostream>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include "frame/app_cfg.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '"' << list.join("\", \"").toStdString() << '"';
}

namespace dialog_test {

// Calls `answer` with the next modal window other than `except` as soon as it is shown (polled every
// 10 ms for at most 5 s). Returns a flag that turns true once it has been called.
inline std::shared_ptr<bool> onNextModal(std::function<void(QWidget*)> answer, QWidget* except = nullptr) {
  auto done = std::make_shared<bool>(false);
  auto timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != except && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      *done = true;
      answer(modal);
    } else if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
  return done;
}

// Presses `button` of the next message box and keeps its text.
inline std::shared_ptr<bool> answerBox(QMessageBox::StandardButton button, QString* text = nullptr,
                                       QWidget* except = nullptr) {
  return onNextModal(
      [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        if (text) *text = box->text();
        box->button(button) ? box->button(button)->click() : box->done(button);
      },
      except);
}

// config.ini as Python's configparser (strict=False, no interpolation, keys as written) reads it:
// {section: {key: value}}; an empty object when Python cannot read it.
inline QJsonObject readConfigWithPython() {
  static const char kScript[] =
      "import configparser, json, sys\n"
      "p = configparser.ConfigParser(strict=False, interpolation=None)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1], encoding='utf-8')\n"
      "print(json.dumps({s: dict(p[s]) for s in p.sections()}))\n";
  QProcess python;
  python.start("python3", {"-c", kScript, getCfgFilePath()});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) return QJsonObject();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace dialog_test

#endif
