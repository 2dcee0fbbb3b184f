// Helpers of the user-interface tests: waiting with the event loop, finding dialogs, answering modal ones.
#ifndef UI_TEST_UTIL_H
#define UI_TEST_UTIL_H

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui_test {

// Runs the event loop (deferred deletes included) until `done` holds or `timeoutMs` passed.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs the event loop for about `ms` milliseconds.
inline void pump(int ms) {
  waitFor([] { return false; }, ms);
}

// The first visible top-level widget of class T (with the object name when given), or null.
template <class T>
T* findWindow(const char* objectName = nullptr) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    T* found = qobject_cast<T*>(widget);
    if (found && found->isVisible() && (!objectName || found->objectName() == objectName)) return found;
  }
  return nullptr;
}

// Qt adds decoration hints to the flags a window is given; the given ones and the window type stay.
inline bool hasWindowFlags(Qt::WindowFlags actual, Qt::WindowFlags given) {
  return (actual & given) == given && (actual & Qt::WindowType_Mask) == (given & Qt::WindowType_Mask);
}

template <class T>
T* childOf(QWidget* parent, const char* name) {
  return parent ? parent->findChild<T*>(name) : nullptr;
}

// Answers modal dialogs while a modal call runs its nested loop: each step looks at the active modal
// widget and, when it is the one the step waits for, returns the action to run on it. Actions run
// queued, so that a modal dialog opened by an action is answered by the next step. Start the script
// before the modal call.
class ModalScript {
 public:
  using Step = std::function<std::function<void()>(QWidget* modal)>;

  explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || next_ >= steps_.size()) return;
      std::function<void()> action = steps_[next_](modal);
      if (!action) return;
      ++next_;
      QMetaObject::invokeMethod(modal, action, Qt::QueuedConnection);
    });
    timer_.start(20);
  }
  size_t stepsDone() const { return next_; }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  QTimer timer_;
};

// A step for the modal widget of class T: `act` runs on it.
template <class T>
ModalScript::Step onModal(std::function<void(T*)> act) {
  return [act](QWidget* modal) -> std::function<void()> {
    T* typed = qobject_cast<T*>(modal);
    if (!typed) return nullptr;
    return [act, typed] { act(typed); };
  };
}

}  // namespace ui_test

#endif
