// The library's UI thread: start of the Manager in host mode or on an own thread, and closing requests.
#include "twainui_thread.h"

#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <QApplication>
#include <QThread>

#include "Manager.h"
#include "ZtBase.h"
#include "dllmain.h"

namespace {

std::atomic<Manager*> g_manager{nullptr};
ZtThread__* g_hThread = nullptr;  // the own UI thread; null in host mode
ZtEvent__* g_event = nullptr;     // set by the own UI thread once its Manager exists

// Guards the choice of mode and the host-mode Manager creation: the own UI thread creates a Qt
// application, and a request racing with it must not take that for the host's.
std::mutex g_initLock;
bool g_ownMode = false;
std::once_flag g_startOnce;
int g_argc = 0;  // QApplication keeps a reference to its argument count
std::atomic<QApplication*> g_app{nullptr};  // the own UI thread's application
ZtEvent__* g_ended = nullptr;               // set once the own UI thread has deleted its application
std::once_flag g_endOnce;

void ThreadFunc(ZtThread__*, ZtPointer) {
  auto* app = new QApplication(g_argc, nullptr);
  app->setQuitOnLastWindowClosed(false);
  g_manager = new Manager();
  g_app = app;
  ZtBase_SetEvent(g_event);
  app->exec();
  // Only the end of the library leaves the loop, after the Manager and its windows were deleted
  // here. What they posted for deletion goes now, then the application with its platform and its
  // timers: everything the thread made is gone on the thread that made it, before the process tears
  // down Qt's globals.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  g_app = nullptr;
  delete app;
  ZtBase_SetEvent(g_ended);
}

// Ends the own UI thread for good, once: on that thread the Manager closes and deletes every window
// it made and the loop ends; the caller waits until the thread has deleted its application and
// returned. Later requests find no Manager and are refused.
void EndUiThread() {
  std::call_once(g_endOnce, [] {
    QApplication* app = g_app;
    if (!app || !g_hThread) return;
    if (QThread::currentThread() == app->thread()) return;  // exit() called on the UI thread itself
    QMetaObject::invokeMethod(
        app,
        [] {
          Manager* manager = g_manager.exchange(nullptr);
          if (manager) {
            manager->clear_functions();
            delete manager;
          }
          QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    if (ZtBase_WaitEventTimeout(g_ended, 5000) != ZTBASE_ERR_OK) {
      // A thread that does not end is left alone rather than joined forever.
      ErrorLog(twainui_log(), "[Exit] the UI thread did not end within 5 s");
      return;
    }
    ZtBase_CloseThread(g_hThread);
    g_hThread = nullptr;
  });
}

// Exit handler: the UI thread ends before the libraries are finalised.
void EndUiThreadAtExit() { EndUiThread(); }

// exit() runs the destructors of the exiting thread's thread_local objects before any exit handler
// or static destructor, that is while every Qt global still exists. A guard on the host's main
// thread (made by its first request) thus ends the UI thread at the earliest point of the exit; the
// exit handler above covers a host whose main thread never asked for a window.
struct ExitGuard {
  ~ExitGuard() { EndUiThread(); }
};

void ArmExitGuard() {
  if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid()) return;  // only the main thread's runs at exit
  static thread_local ExitGuard guard;
  (void)&guard;
}

void StartUiThread() {
  {
    std::lock_guard<std::mutex> hold(g_initLock);
    g_ownMode = true;
  }
  if (ZtBase_CreateEvent(1, 0, &g_event) != ZTBASE_ERR_OK || ZtBase_CreateEvent(1, 0, &g_ended) != ZTBASE_ERR_OK) {
    ErrorLog(twainui_log(), "[Init] cannot create the events of the UI thread");
    g_event = nullptr;
    return;
  }
  ZtThread__* thread = nullptr;
  const ZtResult opened = ZtBase_OpenThread(ThreadFunc, nullptr, &thread);
  if (opened != ZTBASE_ERR_OK) {
    // Nothing will set the event: do not wait for it.
    ErrorLog(twainui_log(), "[Init] cannot start the UI thread (%u); no dialog can be shown", opened);
    return;
  }
  g_hThread = thread;
  ZtBase_WaitEvent(g_event);
  if (atexit(EndUiThreadAtExit) != 0) ErrorLog(twainui_log(), "[Init] cannot register the exit handler of the UI thread");
}


}  // namespace

Manager* Init() {
  {
    std::lock_guard<std::mutex> hold(g_initLock);
    if (!g_ownMode && QCoreApplication::instance()) {
      if (!g_manager) g_manager = new Manager();
      return g_manager;
    }
  }
  std::call_once(g_startOnce, StartUiThread);
  ArmExitGuard();
  Manager* manager = g_manager;
  if (!manager) ErrorLog(twainui_log(), "[Init] no Manager: the request is refused");
  return manager;
}

Manager* CurrentManager() { return g_manager; }

int CloseUi(int flags) {
  Manager* manager = g_manager;
  if (!manager) return 0;
  if (flags & 1) manager->closeProgressUi();
  if (flags & 2) manager->closeSettingUi();
  if (flags & 4) manager->closeMessageBoxUi();
  if (flags != -1) return 0;

  manager->clear_functions();
  {
    std::lock_guard<std::mutex> hold(g_initLock);
    if (g_ownMode) return 0;              // the own UI thread keeps its Manager until the process ends
    if (g_manager != manager) return 0;  // another close_ui(-1) took it
    g_manager = nullptr;
  }
  // On its own thread, after the close requests queued above have run there.
  if (QThread::currentThread() == manager->thread())
    delete manager;
  else
    manager->deleteLater();
  return 0;
}

int abnormal_image(SANE_Image* image, QWidget*) {
  Manager* manager = Init();
  return manager ? manager->showAbnormalImgUi(image) : 0;
}
