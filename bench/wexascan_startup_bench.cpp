// Start-up time of WexaScan: from the event loop's start to the main window's first exposure, and the
// share of it that the scanner backend's start takes (client manager, default source, first device).
// Run under Xvfb:  xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bin/wexascan_startup_bench [runs]
#include <stdio.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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

// Milliseconds the scanner front takes to open the default device.
double backendStart() {
  QElapsedTimer clock;
  clock.start();
  DeviceUserMgr manager(QString(), nullptr);
  DeviceUser* user = manager.OpenDefaultDeviceUser();
  if (user) user->OpenDefault();
  const double ms = clock.nsecsElapsed() / 1e6;
  delete user;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  std::vector<double> window, backend;
  for (int i = 0; i < runs; ++i) {
    window.push_back(windowToScreen(app));
    backend.push_back(backendStart());
  }
  printf("WexaScan start-up over %d runs (platform %s)\n", runs, qPrintable(QGuiApplication::platformName()));
  printf("  event loop to first exposed window: median %.1f ms, best %.1f ms\n", median(window),
         *std::min_element(window.begin(), window.end()));
  printf("  of which the backend's device open: median %.1f ms, best %.1f ms\n", median(backend),
         *std::min_element(backend.begin(), backend.end()));
  return 0;
}
