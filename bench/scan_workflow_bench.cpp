// A duplex scan of A4 300 dpi colour sheets through the simulated scanner, the installed wexasane
// backend, libWexaSaneUser and WexaScan's main window into this run's cache folder. Reports pages a
// minute, the time MainWindow::on_newImage takes per page on the scan thread, the longest stall of the
// GUI thread (a 10 ms heartbeat timer) and the memory over the scan; beside it, scanimage --batch
// writing the same pages as JPEG files.
//
// Usage: scan_workflow_bench [sheets (default 100)] [work folder (default: a temporary folder)]
// Run on the offscreen platform (the default here); to model two cores: taskset -c 0,1 scan_workflow_bench
// The device is set to 300 dpi through its settings dialog, as a user would, before the scan starts.
#include <stdlib.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/page_write_queue.h"

namespace {

using bench_pages::RssKiB;

// The GUI thread's own time per page, from the window's debug line "on_post_new_image end, ...,
// seconds=%f"; the other debug lines are kept out of the figures' output.
std::vector<double> g_postMs;
void QuietDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return;
  }
  const int at = text.indexOf("seconds=");
  if (text.startsWith("on_post_new_image end") && at > 0) g_postMs.push_back(text.mid(at + 8).toDouble() * 1000);
}

// Answers every message box with No (the question to scan on) or OK.
void AnswerBoxes() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return;
  QAbstractButton* button = box->button(QMessageBox::No);
  if (!button) button = box->button(QMessageBox::Ok);
  if (button) button->click();
}

// Runs the event loop until `done`, answering boxes and closing the progress window when it is done. Each
// pass sleeps until an event comes (the heartbeat and the box timer wake it at least every 20 ms), so the
// wait takes no core of its own from the scan.
bool RunUntil(const std::function<bool()>& done, int seconds) {
  QElapsedTimer clock;
  clock.start();
  qint64 looked = -1000;
  QTimer wake;  // a wake-up for waits without other timers running
  wake.start(20);
  while (!done()) {
    if (clock.elapsed() > seconds * 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // A look at every window costs the GUI thread time of its own: ten times a second, as a user.
    if (clock.elapsed() - looked < 100) continue;
    looked = clock.elapsed();
    AnswerBoxes();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* close = top->findChild<QPushButton*>("pbtn_close");
      if (top->isVisible() && close && close->isVisible()) close->click();
    }
  }
  return true;
}

// Sets the resolution in the device's settings dialog (the only spin box ranging 100 to 600) and OK.
bool SetResolution(MainWindow& window, int dpi) {
  window.on_act_scannerSettings_triggered();
  QWidget* dialog = nullptr;
  QSpinBox* resolution = nullptr;
  QPushButton* ok = nullptr;
  RunUntil(
      [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (!top->isVisible()) continue;
          for (QSpinBox* spin : top->findChildren<QSpinBox*>())
            if (spin->property("controls_id").isValid() && spin->minimum() == 100 && spin->maximum() == 600)
              resolution = spin;
          for (QPushButton* button : top->findChildren<QPushButton*>())
            if (button->text().compare("ok", Qt::CaseInsensitive) == 0) ok = button;
          if (resolution && ok) {
            dialog = resolution->window();
            return true;
          }
        }
        return false;
      },
      30);
  if (!dialog) return false;
  resolution->setValue(dpi);
  ok->click();
  return RunUntil([&] { return !dialog->isVisible(); }, 30);
}

// The first pages touch fresh memory (page buffers of 26 MB): in a virtual machine whose page faults
// are slow this costs once what later pages get from reused memory, so stalls are also shown without.
constexpr int kWarmUpPages = 3;

// The application with every event timed: the longest single event of the GUI thread and what it
// was, to tell a long handler from a thread that waits for a core.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    QElapsedTimer t;
    t.start();
    const int type = event->type();
    // Named before the event is delivered: a deferred delete ends its receiver.
    const char* what = receiver->metaObject()->className();
    const bool result = QApplication::notify(receiver, event);
    const qint64 ms = t.elapsed();
    if (measuring && trace && ms >= 15)
      trace->push_back(QString("%1 ms: GUI event %2 ms, %3, event type %4")
                           .arg(traceClock.elapsed() - ms, 6).arg(ms).arg(what).arg(type));
    if (measuring && ms > longestMs[afterWarmUp]) {
      longestMs[afterWarmUp] = ms;
      longestWhat[afterWarmUp] = QString("%1, event type %2").arg(what).arg(type);
    }
    return result;
  }
  bool measuring = false;
  // With SCAN_BENCH_TRACE set: GUI events of 15 ms and more, heartbeat gaps and pages, timestamped.
  std::vector<QString>* trace = nullptr;
  QElapsedTimer traceClock;
  int afterWarmUp = 0;  // 1 once the first pages are in
  qint64 longestMs[2] = {0, 0};
  QString longestWhat[2];
};

struct Figures {
  std::vector<double> newImageMs;  // per page, on the scan thread
  std::vector<long> rssKiB;        // after each page, sampled by the heartbeat
  // lastPageMs: the last page handed over; lastStoredMs: the last page in the cache and announced (pages
  // may be written behind the scan).
  qint64 firstPageMs = -1, lastPageMs = -1, lastStoredMs = -1, finishedMs = -1;
  qint64 longestStallMs = 0;
  qint64 longestStallAfterWarmUpMs = 0;  // once the first kWarmUpPages pages are in
  long peakKiB = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  const int sheets = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  QTemporaryDir temp(QDir::tempPath() + "/scan-workflow-bench.XXXXXX");
  const std::string work = argc > 2 ? argv[2] : temp.path().toStdString();
  QDir().mkpath(QString::fromStdString(work + "/home"));
  QDir().mkpath(QString::fromStdString(work + "/log"));
  setenv("HOME", (work + "/home").c_str(), 1);
  setenv("WEXA_LOG_DIR", (work + "/log").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("WEXA_SIM_CATALOGUE");
  setenv("WEXA_SIM_SHEETS", std::to_string(sheets).c_str(), 1);
  qInstallMessageHandler(QuietDebug);
  // The window's debug lines are off unless asked for; the figures need "on_post_new_image end".
  QLoggingCategory::setFilterRules("wexa.scan.debug=true");
  TimedApplication app(argc, argv);

  // The peer first, on the same pages, while no window holds the scanner: Debian's scanimage reading the
  // same duplex sheets at 300 dpi colour into JPEG files (its whole run, the backend's start included).
  double peerPagesAMinute = -1;
  {
    QProcess list;
    list.start("scanimage", {"-L"});
    list.waitForFinished(60000);
    const QRegularExpressionMatch device =
        QRegularExpression("device `(wexasane:[^']+)'").match(QString::fromLocal8Bit(list.readAll()));
    const QString batch = QString::fromStdString(work + "/scanimage");
    QDir().mkpath(batch);
    if (device.hasMatch()) {
      QProcess peer;
      peer.setProgram("scanimage");
      peer.setArguments({"-d", device.captured(1), "--resolution", "300", "--mode", "Color", "--duplex=yes",
                         "--format=jpeg", "--batch=" + batch + "/p%d.jpg"});
      peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      QElapsedTimer peerClock;
      peerClock.start();
      peer.start();
      peer.waitForFinished(1800 * 1000);
      const qint64 ms = peerClock.elapsed();
      const int written = QDir(batch).entryList({"*.jpg"}, QDir::Files).size();
      if (written > 0) peerPagesAMinute = written * 60000.0 / std::max<qint64>(1, ms);
      std::printf("peer, scanimage --batch to JPEG files: %d pages in %lld ms, %.1f pages a minute\n", written,
                  static_cast<long long>(ms), peerPagesAMinute);
    }
  }

  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, AnswerBoxes);
  boxes.start(20);
  MainWindow window("english", nullptr);
  window.show();
  DeviceUser* device = window.deviceUser();
  if (!device) {
    std::fprintf(stderr, "no scanner: is the wexasane backend installed?\n");
    return 1;
  }
  if (!SetResolution(window, 300)) {
    std::fprintf(stderr, "the settings dialog did not take 300 dpi\n");
    return 1;
  }
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(work + "/cache/"));

  // on_newImage timed on the scan thread: the window's direct connection is replaced by one that
  // calls the same slot between two clock readings.
  Figures f;
  std::mutex figuresLock;
  std::vector<QString> trace;
  std::mutex traceLock;  // the GUI thread writes the trace's other lines; pages come from other threads
  auto traceLine = [&](const QString& line) {
    std::lock_guard<std::mutex> hold(traceLock);
    trace.push_back(line);
  };
  const bool tracing = getenv("SCAN_BENCH_TRACE") != nullptr;
  std::vector<QString> guiTrace;
  if (tracing) app.trace = &guiTrace;
  std::atomic<int> pages{0};
  QElapsedTimer clock;
  QObject::disconnect(device, &DeviceUser::newImage, &window, &MainWindow::on_newImage);
  QObject::connect(
      device, &DeviceUser::newImage, &window,
      [&](void* image) {
        QElapsedTimer t;
        t.start();
        window.on_newImage(image);
        const double ms = t.nsecsElapsed() / 1e6;
        std::lock_guard<std::mutex> hold(figuresLock);
        f.newImageMs.push_back(ms);
        if (f.firstPageMs < 0) f.firstPageMs = clock.elapsed();
        f.lastPageMs = clock.elapsed();
        if (tracing) traceLine(QString("%1 ms: page handed over, on_newImage %2 ms").arg(f.lastPageMs, 6).arg(ms, 0, 'f', 1));
        ++pages;
      },
      Qt::DirectConnection);
  QObject::connect(
      &window, &MainWindow::post_new_image, &window,
      [&](const QString&) {
        std::lock_guard<std::mutex> hold(figuresLock);
        f.lastStoredMs = clock.elapsed();
      },
      Qt::DirectConnection);
  if (tracing)
    QObject::connect(
        &window, &MainWindow::post_new_image, &window,
        [&](const QString&) { traceLine(QString("%1 ms: page stored").arg(clock.elapsed(), 6)); }, Qt::DirectConnection);
  std::atomic<bool> finished{false};
  QObject::connect(device, &DeviceUser::scanFinishEvent, &window, [&] {
    f.finishedMs = clock.elapsed();
    finished = true;
  });

  qint64 lastBeat = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    f.longestStallMs = std::max(f.longestStallMs, now - lastBeat - 10);
    if (tracing && now - lastBeat - 10 >= 30)
      traceLine(QString("%1 ms: heartbeat late by %2 ms").arg(lastBeat, 6).arg(now - lastBeat - 10));
    if (pages.load() > kWarmUpPages) app.afterWarmUp = 1;
    if (pages.load() > kWarmUpPages) f.longestStallAfterWarmUpMs = std::max(f.longestStallAfterWarmUpMs, now - lastBeat - 10);
    lastBeat = now;
    const long rss = RssKiB();
    f.peakKiB = std::max(f.peakKiB, rss);
    const int done = pages.load();
    if (static_cast<int>(f.rssKiB.size()) < done) f.rssKiB.resize(static_cast<size_t>(done), rss);
  });
  QCoreApplication::processEvents();
  const long rssBefore = RssKiB();
  clock.start();
  app.traceClock.start();
  heartbeat.start(10);
  app.measuring = true;
  window.beginScan(false);
  const bool ok = RunUntil([&] { return finished.load() && !window.isScanning(); }, 1800);
  heartbeat.stop();

  const int expected = 2 * sheets;
  const int files = QDir(QString::fromStdString(work + "/cache/") + window.runId())
                        .entryList(QDir::Files).size();
  std::printf("scan workflow: %d duplex sheets, A4 300 dpi colour, into the cache folder\n", sheets);
  std::printf("pages received %d of %d, files in the cache %d%s\n", pages.load(), expected, files,
              ok ? "" : " (the scan did not finish in time)");
  if (pages.load() < 2) return 1;
  // The scan is done for the user once its last page is stored, whether or not it was written behind.
  const qint64 lastMs = std::max(f.lastPageMs, f.lastStoredMs);
  const double minutes = (lastMs - f.firstPageMs) / 60000.0;
  std::printf("pages a minute (first to last page stored): %.1f\n", (pages.load() - 1) / minutes);
  std::printf("pages a minute (start to last page stored): %.1f (last page handed over at %lld ms, stored at %lld ms)\n",
              pages.load() * 60000.0 / lastMs, static_cast<long long>(f.lastPageMs),
              static_cast<long long>(f.lastStoredMs));
  if (peerPagesAMinute > 0)
    std::printf("ratio to scanimage: %.2f (start to last page stored)\n", pages.load() * 60000.0 / lastMs / peerPagesAMinute);
  std::printf("pages written behind the scan at most at once: %zu\n", window.pageQueue()->peakPending());
  std::printf("on_newImage per page: median %.1f ms, 90%% %.1f ms, max %.1f ms\n", Percentile(f.newImageMs, 0.5),
              Percentile(f.newImageMs, 0.9), Percentile(f.newImageMs, 1.0));
  std::printf("onPostNewImage per page (GUI thread): median %.1f ms, 90%% %.1f ms, max %.1f ms\n",
              Percentile(g_postMs, 0.5), Percentile(g_postMs, 0.9), Percentile(g_postMs, 1.0));
  if (getenv("SCAN_BENCH_DETAIL"))
    for (size_t i = 0; i < g_postMs.size(); ++i)
      if (g_postMs[i] > 30 || f.newImageMs[i] > 200) std::printf("  page %zu: onPostNewImage %.1f ms, on_newImage %.1f ms\n", i + 1, g_postMs[i], f.newImageMs[i]);
  for (int later = 0; later < 2; ++later)
    std::printf("longest single GUI-thread event%s: %lld ms (%s)\n", later ? " after the first pages" : "",
                static_cast<long long>(app.longestMs[later]), qPrintable(app.longestWhat[later]));
  std::printf("longest GUI-thread stall: %lld ms; after the first %d pages: %lld ms\n",
              static_cast<long long>(f.longestStallMs), kWarmUpPages, static_cast<long long>(f.longestStallAfterWarmUpMs));
  const std::vector<double> later(f.newImageMs.begin() + std::min<size_t>(kWarmUpPages, f.newImageMs.size()),
                                  f.newImageMs.end());
  std::printf("on_newImage after the first %d pages: median %.1f ms, max %.1f ms\n", kWarmUpPages,
              Percentile(later, 0.5), Percentile(later, 1.0));
  if (tracing) {
    trace.insert(trace.end(), guiTrace.begin(), guiTrace.end());
    std::sort(trace.begin(), trace.end());
    for (const QString& line : trace) std::printf("  %s\n", qPrintable(line));
  }
  auto at = [&](size_t page) { return f.rssKiB.empty() ? 0L : f.rssKiB[std::min(page, f.rssKiB.size()) - 1]; };
  std::printf("memory (RSS): before %.1f MiB, after page 20 %.1f MiB, after page %d %.1f MiB, peak %.1f MiB\n",
              rssBefore / 1024.0, at(20) / 1024.0, pages.load(), at(f.rssKiB.size()) / 1024.0, f.peakKiB / 1024.0);
  return ok && pages.load() == expected && files == expected ? 0 : 1;
}
