// The library's UI thread: start of the Manager in host mode or on an own thread, and closing requests.
#include "twainui_thread.h"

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

void ThreadFunc(ZtThread__*, ZtPointer) {
  auto* app = new QApplication(g_argc, nullptr);
  app->setQuitOnLastWindowClosed(false);
  g_manager = new Manager();
  ZtBase_SetEvent(g_event);
  app->exec();
  // Nothing in the library ends the loop: the thread runs until the process ends. At exit it is left
  // asleep in its loop, because Qt's own globals may already be gone when the library's are destroyed.
  delete g_manager.exchange(nullptr);
  delete app;
}

void StartUiThread() {
  {
    std::lock_guard<std::mutex> hold(g_initLock);
    g_ownMode = true;
  }
  if (ZtBase_CreateEvent(1, 0, &g_event) != ZTBASE_ERR_OK) {
    ErrorLog(twainui_log(), "[Init] cannot create the start event of the UI thread");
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
