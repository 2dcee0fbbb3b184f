// Start-up time of WexaScan: from exec of the program to its first window mapped on the X screen, beside
// a peer program started in turn in the same run (GNOME Document Scanner by bench/startup_window_bench.sh,
// which sets up the display, the session bus and a SANE configuration naming only wexasane); the same
// inside one process (event loop to the main window's first exposure), and the share of it that the
// scanner backend's own start takes (client manager, default source, first device).
// Usage: wexascan_startup_bench [runs] [--peer PROGRAM] [--before WEXASCAN]; --before times an earlier
// build of WexaScan in the same turns. Run under Xvfb, on two cores for the goal's figure:
//   bench/startup_window_bench.sh   (or: xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 build/bench/bin/wexascan_startup_bench)
// The backend's start includes the half second that its sane_init waits for the driver's discovery; the
// program opens the device once its window is painted, so that wait comes after the window's map.
#include <poll.h>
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
#include <functional>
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

// Milliseconds from exec of `command` until the X server maps its first top-level window; -1 when no
// window shows within `limitMs`. The program runs with its own home folder (its settings start empty)
// and is killed afterwards.
double execToMappedWindow(const std::vector<std::string>& command, const QString& home, double limitMs) {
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
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }
  double mapped = -1;
  while (child > 0 && mapped < 0 && monotonicMs() - start < limitMs) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (!event) {
      if (xcb_connection_has_error(x) || waitpid(child, nullptr, WNOHANG) == child) break;
      // Asleep until the server writes (at most 20 ms, to notice a program that ended): a waiter that
      // spun would take a core from the program it times.
      pollfd connection = {xcb_get_file_descriptor(x), POLLIN, 0};
      poll(&connection, 1, 20);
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
  // Taken as the exposure comes, before the device's open that the window queues behind its first paint.
  struct ExposeWatch : QObject {
    std::function<void()> exposed;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && exposed) {
        exposed();
        exposed = nullptr;
      }
      return false;
    }
  } watch;
  watch.exposed = [&] {
    shown = clock.nsecsElapsed() / 1e6;
    app.quit();
  };
  QTimer::singleShot(0, [&] {
    clock.start();
    window = new MainWindow("english", nullptr, true);  // as the program builds it
    window->show();
    if (window->windowHandle()) window->windowHandle()->installEventFilter(&watch);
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

// One program's exec-to-map times over the runs.
struct Timed {
  std::string name;
  std::vector<std::string> command;
  std::vector<double> ms;
};

void printTimes(const Timed& t) {
  if (t.ms.empty()) {
    printf("  %-12s exec to first mapped window: no window was mapped (no X server, or not installed?)\n", t.name.c_str());
    return;
  }
  printf("  %-12s exec to first mapped window: median %.1f ms, best %.1f ms (%zu runs):", t.name.c_str(), median(t.ms),
         best(t.ms), t.ms.size());
  for (double ms : t.ms) printf(" %.0f", ms);
  printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int runs = 5;
  std::vector<Timed> programs = {{"WexaScan", {WEXASCAN_PROGRAM, "-language=english"}, {}}};
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if ((word == "--peer" || word == "--before") && i + 1 < argc) {
      const std::string program = argv[++i];
      if (word == "--peer") programs.push_back({program, {program}, {}});
      else programs.push_back({"before", {program, "-language=english"}, {}});
    } else {
      runs = std::max(1, atoi(argv[i]));
    }
  }
  QTemporaryDir home;
  // One start of each, not counted: the programs' files come into the page cache.
  for (const Timed& t : programs) execToMappedWindow(t.command, home.path(), 30000);
  std::vector<double> window, backend;
  bool opened = true;
  for (int i = 0; i < runs; ++i) {
    for (Timed& t : programs) {
      const double ms = execToMappedWindow(t.command, home.path(), 30000);
      if (ms >= 0) t.ms.push_back(ms);
    }
    window.push_back(windowToScreen(app));
    bool open = false;
    backend.push_back(backendStart(open));
    opened = opened && open;
  }
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  sched_getaffinity(0, sizeof cpus, &cpus);
  double load = 0;
  if (FILE* in = fopen("/proc/loadavg", "r")) {
    if (fscanf(in, "%lf", &load) != 1) load = 0;
    fclose(in);
  }
  printf("WexaScan start-up over %d runs (platform %s, %d cores to run on, load %.1f)\n", runs,
         qPrintable(QGuiApplication::platformName()), CPU_COUNT(&cpus), load);
  for (const Timed& t : programs) printTimes(t);
  if (programs.size() > 1 && !programs[0].ms.empty() && !programs[1].ms.empty())
    printf("  WexaScan / %s: %.2f (goal <= 1.0)\n", programs[1].name.c_str(), median(programs[0].ms) / median(programs[1].ms));
  printf("  in one process, event loop to first exposed window: median %.1f ms, best %.1f ms\n", median(window),
         best(window));
  printf("  the backend's own start (manager, default source, first device%s): median %.1f ms, best %.1f ms\n",
         opened ? "" : "; NOT opened", median(backend), best(backend));
  return 0;
}
