// Helpers of the host tests: the real backend bound by name, work on the library's UI thread, waiting.
#ifndef HOST_UTIL_H
#define HOST_UTIL_H

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "sane_api_by_name.h"
#include "sane_ex.h"

namespace host_test {

// Two scanners of one model, told apart by serial number only.
const char kCatalogue[] = R"({"devices": [
  {"name": "WexaScan WS-7160 - 1", "model": "WS-7160", "serial": "WS7160SIM0001", "pid": 29024, "sheets": 3},
  {"name": "WexaScan WS-7160 - 2", "model": "WS-7160", "serial": "WS7160SIM0002", "pid": 29024, "sheets": 3}
]})";

// The suite's backend, loaded by path and bound by name the way the SANE client library does.
class Backend {
 public:
  Backend() {
    library_ = dlopen(WEXASANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    if (!bindSaneApiByName(library_, &api_).empty()) return;
    SANE_Int version = 0;
    ready_ = api_.sane_init_api(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~Backend() {
    if (ready_) api_.sane_exit_api();
    if (library_) dlclose(library_);
  }
  bool ready() const { return ready_; }
  SANEAPI* api() { return &api_; }
  void* library() const { return library_; }

  // Opens every listed device long enough to read its serial number.
  std::vector<std::pair<std::string, std::string>> devicesWithSerials() {
    std::vector<std::pair<std::string, std::string>> out;
    const SANE_Device** list = nullptr;
    if (api_.sane_get_devices_api(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return out;
    std::vector<std::string> names;
    for (size_t i = 0; list[i]; ++i) names.push_back(list[i]->name);
    for (const std::string& name : names) {
      SANE_Handle handle = nullptr;
      char serial[256] = {0};
      if (api_.sane_open_api(name.c_str(), &handle) == SANE_STATUS_GOOD) {
        api_.sane_control_option_api(handle, SANE_IO_DEV_SN, SANE_ACTION_GET_VALUE, serial, nullptr);
        api_.sane_close_api(handle);
      }
      serial[sizeof serial - 1] = '\0';
      out.emplace_back(name, serial);
    }
    return out;
  }

 private:
  void* library_ = nullptr;
  SANEAPI api_{};
  bool ready_ = false;
};

// Runs `work` on the library's UI thread and waits for it (at once when already there).
inline void onUiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

// Posts `work` to the UI thread without waiting (clicks that may open nested modal loops).
inline void postToUiThread(const std::function<void()>& work) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::QueuedConnection);
}

inline bool onHostGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Waits until `done` holds; on the host's GUI thread it keeps that thread's events flowing.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (onHostGuiThread()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  return true;
}

inline void pump(int ms) {
  waitFor([] { return false; }, ms);
}

// A visible window with this object name; call on the UI thread.
inline QWidget* windowNamed(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->objectName() == name) return widget;
  return nullptr;
}

// Answers a modal dialog from a thread of its own while the test's thread sits in a modal call: waits for
// the active modal window named `name`, runs `inspect` on it on the UI thread, then posts `act`.
class ModalDriver {
 public:
  ModalDriver(std::string name, std::function<void(QWidget*)> inspect, std::function<void(QWidget*)> act)
      : thread_([this, name, inspect, act] {
          const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (std::chrono::steady_clock::now() < end && !stop_) {
            QWidget* found = nullptr;
            if (QCoreApplication::instance()) {
              onUiThread([&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal->objectName() == name.c_str()) {
                  found = modal;
                  if (inspect) inspect(modal);
                }
              });
            }
            if (found) {
              postToUiThread([found, act] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal == found) act(modal);
              });
              done_ = true;
              break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          finished_ = true;
        }) {}
  ~ModalDriver() {
    stop_ = true;
    // The driver may be waiting for the UI thread, which may be this one.
    waitFor([this] { return finished_.load(); }, 30000);
    thread_.join();
  }
  bool done() const { return done_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace host_test

#endif
