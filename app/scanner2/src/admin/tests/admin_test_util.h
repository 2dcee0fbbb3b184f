// Test helpers of the administrator functions: answering every modal window that appears.
#ifndef ADMIN_TEST_UTIL_H
#define ADMIN_TEST_UTIL_H

#include <functional>
#include <ostream>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace admin_test {

// While it lives, answers modal windows as they appear: message boxes are confirmed (their texts kept),
// other windows go to `other` on every tick for as long as they stay open, as a dialog may not take an
// answer given before it has settled (a file dialog still reading its folder on a busy machine).
class Answerer {
 public:
  explicit Answerer(std::function<void(QWidget*)> other = nullptr) : m_other(std::move(other)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || modal == m_last) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_last = modal;
        messages << box->text();
        QAbstractButton* button = box->button(m_boxAnswer);
        if (!button) button = box->buttons().value(0);
        if (button) button->click();
      } else if (m_other) {
        m_other(modal);
      }
    });
    m_timer.start(15);
  }
  void answerBoxesWith(QMessageBox::StandardButton button) { m_boxAnswer = button; }
  QStringList messages;

 private:
  QTimer m_timer;
  // Guarded: a later window may be made at the address of one already answered.
  QPointer<QWidget> m_last;
  std::function<void(QWidget*)> m_other;
  QMessageBox::StandardButton m_boxAnswer = QMessageBox::Ok;
};

}  // namespace admin_test

#endif
