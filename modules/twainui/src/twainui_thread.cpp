// The library's UI thread: start of the Manager in host mode or on an own thread, and closing requests.
#include "twainui_thread.h"

#include <stdlib.h>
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
ZtEvent__* g_parked = nullptr;              // set once the own UI thread has left its loop at exit

void ThreadFunc(ZtThread__*, ZtPointer) {
  auto* app = new QApplication(g_argc, nullptr);
  app->setQuitOnLastWindowClosed(false);
  g_manager = new Manager();
  g_app = app;
  ZtBase_SetEvent(g_event);
  app->exec();
  // Only the exit handler ends the loop. The thread then sleeps outside Qt for the rest of the
  // process: the exit goes on to destroy Qt's globals and its plugins, and neither the Manager's
  // windows nor the application may be touched after that, not even to delete them.
  ZtBase_SetEvent(g_parked);
  for (;;) pause();
}

// Runs at the host's exit, before any library is finalised: lets the UI thread finish the work
// already queued to it (a window closed just before the exit is deleted there) and then leave its
// event loop, so that it never runs Qt code while the exit tears Qt down.
void ParkUiThreadAtExit() {
  QApplication* app = g_app;
  if (!app || QThread::currentThread() == app->thread()) return;  // exit() called on the UI thread
  QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  if (ZtBase_WaitEventTimeout(g_parked, 5000) != ZTBASE_ERR_OK)
    ErrorLog(twainui_log(), "[Exit] the UI thread did not leave its loop within 5 s");
}

void StartUiThread() {
  {
    std::lock_guard<std::mutex> hold(g_initLock);
    g_ownMode = true;
  }
  if (ZtBase_CreateEvent(1, 0, &g_event) != ZTBASE_ERR_OK || ZtBase_CreateEvent(1, 0, &g_parked) != ZTBASE_ERR_OK) {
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
  if (atexit(ParkUiThreadAtExit) != 0) ErrorLog(twainui_log(), "[Init] cannot register the exit handler of the UI thread");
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
    if (g_ownMode) return 0;              // the own UI thread keeps its Manager for the life of the process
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
