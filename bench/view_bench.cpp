// Page views of WexaScan: the time to switch the main window's shown page between A4 300 dpi colour
// JPEG files (Next and Previous, through the page list), and the image view's repaint time while the
// page is panned at real size (1x) and at the largest zoom (20x).
//
// Usage: view_bench [switches a direction (default 20)] [pan steps (default 200)]
// Goal: a switch under 100 ms, a repaint under 16 ms on 2 cores: taskset -c 0,1 view_bench
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "bench_pages.h"
#include "frame/app_cfg.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"

namespace {

using bench_pages::kHeight;
using bench_pages::kWidth;

struct Figures {
  double median, p95, max;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return {0, 0, 0};
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back()};
}

void Print(const char* what, const Figures& f, double goal) {
  std::printf("%-34s median %7.2f ms  p95 %7.2f ms  max %7.2f ms  (goal < %.0f ms: %s)\n", what, f.median, f.p95,
              f.max, goal, f.p95 < goal ? "met" : "MISSED");
}

// Pans the view by `steps` moves of the left button, alternating directions, and answers the time
// each move takes until it has repainted (the view paints synchronously while panning).
std::vector<double> Pan(ZtImgView& view, int steps) {
  const QPoint centre(view.width() / 2, view.height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  std::vector<double> ms;
  QPoint at = centre;
  for (int i = 0; i < steps; ++i) {
    // 8 pixels a step, 25 steps one way, then back: a hand drag at about 60 events a second.
    const int dir = (i / 25) % 2 ? -1 : 1;
    at += QPoint(8 * dir, 5 * dir);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QElapsedTimer clock;
    clock.start();
    QApplication::sendEvent(&view, &move);
    ms.push_back(clock.nsecsElapsed() / 1e6);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int switches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int steps = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
  QTemporaryDir temp;
  QStringList files;
  for (int i = 0; i < 2; ++i) {
    const QString name = QDir(temp.path()).filePath(QString::asprintf("page%d.jpg", i));
    if (!bench_pages::WritePage(name.toStdString(), 12345u + 977u * i, 12345u + 977u * i)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
      return 1;
    }
    files << name;
  }

  // ---- page switch in the main window ----
  saveCfgValue("save", "autoSave", false);
  MainWindow window("english", nullptr);
  window.resize(1600, 1000);
  window.show();
  QCoreApplication::processEvents();
  std::vector<double> next, previous;
  const bool haveList = window.imageThumb() != nullptr;
  if (haveList) {
    thumbAddItem(window.imageThumb(), files[0]);
    thumbAddItem(window.imageThumb(), files[1]);
    window.on_act_first_triggered();
    QCoreApplication::processEvents();
  }
  for (int i = 0; i < switches * 2 + 2; ++i) {
    const bool forward = i % 2 == 0;
    QElapsedTimer clock;
    clock.start();
    if (haveList) {
      if (forward) window.on_act_next_triggered();
      else window.on_act_previous_triggered();
    } else {
      // Without a page list the item change runs on the file names directly: the same loads and shows.
      const QString& file = files[forward ? 1 : 0];
      window.setCurrentPage(forward ? 1 : 0, file, MainWindow::pageCountOf(file), 0);
      window.showCurrentPage();
    }
    QCoreApplication::processEvents();  // whatever the switch posted, the repaint included
    const double ms = clock.nsecsElapsed() / 1e6;
    if (i >= 2) (forward ? next : previous).push_back(ms);  // the first two warm the caches
  }
  std::printf("page switch, A4 300 dpi colour JPEG, %s, window 1600 x 1000\n",
              haveList ? "through the page list" : "without a page list (file names set directly)");
  Print("  Next", Summarise(next), 100);
  Print("  Previous", Summarise(previous), 100);

  // Where a switch spends its time: the same steps one by one on the second file.
  {
    std::vector<double> count, decode, show, sideBar;
    for (int i = 0; i < switches; ++i) {
      QElapsedTimer clock;
      clock.start();
      MainWindow::pageCountOf(files[i % 2]);
      count.push_back(clock.nsecsElapsed() / 1e6);
      clock.restart();
      ZtImage image = MainWindow::loadPage(files[i % 2], 0);
      decode.push_back(clock.nsecsElapsed() / 1e6);
      clock.restart();
      window.imageView()->addImage(image);  // copy, Qt image and the repaint at the shown zoom
      show.push_back(clock.nsecsElapsed() / 1e6);
      clock.restart();
      window.sideBarTakeImage(image);
      sideBar.push_back(clock.nsecsElapsed() / 1e6);
      ZtBase_DestroyImage(image);
    }
    std::printf("  of which: page count %.2f ms, JPEG decode %.2f ms, view copy and repaint %.2f ms, side bar copy "
                "%.2f ms (medians)\n",
                Summarise(count).median, Summarise(decode).median, Summarise(show).median, Summarise(sideBar).median);
  }

  // ---- repaint while panning ----
  ZtImgView view;
  view.enableScroll(true);
  view.resize(1280, 900);
  view.show();
  ZtImage page = nullptr;
  ZtImgFmt_LoadImage(files[0].toUtf8().constData(), 0, nullptr, 0, 1, &page);
  if (!page || view.addImage(page) != 0) {
    std::fprintf(stderr, "cannot show the page\n");
    return 1;
  }
  ZtBase_DestroyImage(page);
  double scale = 0;
  QObject::connect(&view, &ZtImgView::scaleChanged, [&scale](double s) { scale = s; });
  std::printf("repaint while panning, view 1280 x 900, %d moves\n", steps);
  view.realSize();
  QCoreApplication::processEvents();
  char label[64];
  std::snprintf(label, sizeof label, "  at %.2fx (real size)", scale);
  Print(label, Summarise(Pan(view, steps)), 16);
  while (scale < 19.99 && view.zoomIn(nullptr) == 0) {
  }
  QCoreApplication::processEvents();
  std::snprintf(label, sizeof label, "  at %.2fx", scale);
  Print(label, Summarise(Pan(view, steps)), 16);
  view.fitWndSize();
  std::snprintf(label, sizeof label, "  at %.2fx (whole page)", scale);
  Print(label, Summarise(Pan(view, steps)), 16);
  return 0;
}
