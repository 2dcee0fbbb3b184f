// Start-up time of WexaScan: from exec of the program to its first window mapped on the X screen, the
// same inside one process (event loop to the main window's first exposure), and the share of it that
// the scanner backend's own start takes (client manager, default source, first device).
// Run under Xvfb, on two cores for the goal's figure:
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 build/bench/bin/wexascan_startup_bench [runs]
// The backend's start includes the half second that its sane_init waits for the driver's discovery.
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

double monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Milliseconds from exec of the program until the X server maps its first top-level window; -1 when no
// window shows within `limitMs`. The program runs with its own home folder (its settings start empty)
// and is killed afterwards.
double execToMappedWindow(const char* program, const QString& home, double limitMs) {
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    xcb_disconnect(x);
    return -1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  const std::string homeText = home.toStdString();
  const double start = monotonicMs();
  const pid_t child = fork();
  if (child == 0) {
    setenv("HOME", homeText.c_str(), 1);
    execl(program, program, "-language=english", static_cast<char*>(nullptr));
    _exit(127);
  }
  double mapped = -1;
  while (child > 0 && mapped < 0 && monotonicMs() - start < limitMs) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (!event) {
      if (xcb_connection_has_error(x) || waitpid(child, nullptr, WNOHANG) == child) break;
      usleep(200);
      continue;
    }
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (!map->override_redirect) mapped = monotonicMs() - start;
    }
    free(event);
  }
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  xcb_disconnect(x);
  return mapped;
}

// Milliseconds from the start of the event loop until the window is exposed on the screen.
double windowToScreen(QApplication& app) {
  QElapsedTimer clock;
  double shown = -1;
  MainWindow* window = nullptr;
  QTimer::singleShot(0, [&] {
    clock.start();
    window = new MainWindow("english", nullptr);
    window->show();
    QTimer* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      if (window->windowHandle() && window->windowHandle()->isExposed()) {
        shown = clock.nsecsElapsed() / 1e6;
        poll->stop();
        app.quit();
      }
    });
    poll->start(1);
  });
  app.exec();
  delete window;
  return shown;
}

// Milliseconds the scanner front takes to open the default device; `opened` tells whether it did.
double backendStart(bool& opened) {
  QElapsedTimer clock;
  clock.start();
  DeviceUserMgr manager(QString(), nullptr);
  DeviceUser* user = manager.OpenDefaultDeviceUser();
  opened = user && user->OpenDefault() == 0;
  const double ms = clock.nsecsElapsed() / 1e6;
  delete user;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTemporaryDir home;
  std::vector<double> exec, window, backend;
  bool opened = true;
  for (int i = 0; i < runs; ++i) {
    const double ms = execToMappedWindow(WEXASCAN_PROGRAM, home.path(), 20000);
    if (ms >= 0) exec.push_back(ms);
    window.push_back(windowToScreen(app));
    bool open = false;
    backend.push_back(backendStart(open));
    opened = opened && open;
  }
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  sched_getaffinity(0, sizeof cpus, &cpus);
  printf("WexaScan start-up over %d runs (platform %s, %d cores to run on)\n", runs,
         qPrintable(QGuiApplication::platformName()), CPU_COUNT(&cpus));
  if (exec.empty())
    printf("  exec to first mapped window: no window was mapped (no X server?)\n");
  else
    printf("  exec to first mapped window: median %.1f ms, best %.1f ms (%zu runs)\n", median(exec), best(exec),
           exec.size());
  printf("  in one process, event loop to first exposed window: median %.1f ms, best %.1f ms\n", median(window),
         best(window));
  printf("  the backend's own start (manager, default source, first device%s): median %.1f ms, best %.1f ms\n",
         opened ? "" : "; NOT opened", median(backend), best(backend));
  return 0;
}
