// Fifty starts and stops of the main window in one process, each opening the simulated scanner when the
// backend is installed and closing through the close question. In the AddressSanitizer build the leak
// check at the end of the process sees what every run left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include "dialogs/dialog_clrcache.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

constexpr int kRuns = 50;

TEST(AppMainWindowStartStop, FiftyRunsStartOpenTheScannerAndClose) {
  // A widget without parent that a run forgets stays listed by Qt (and so stays out of reach of the leak
  // check): after each run the application holds exactly the widgets it held before.
  QCoreApplication::processEvents();
  const int widgetsBefore = QApplication::allWidgets().size();
  int opened = 0;
  for (int run = 0; run < kRuns; ++run) {
    mw_test::BoxAnswerer answerer(QMessageBox::Yes);
    auto* window = new MainWindow("english", nullptr);
    window->show();
    QCoreApplication::processEvents();
    if (window->deviceUser()) ++opened;
    const QString runFolder = Dialog_ClrCache::getCachePath() + window->runId();
    QDir().mkpath(runFolder);  // as after a first page
    EXPECT_TRUE(window->close()) << "run " << run;
    EXPECT_FALSE(QFileInfo::exists(runFolder)) << "run " << run;
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(QApplication::allWidgets().size(), widgetsBefore) << "run " << run << " left widgets behind";
  }
  // Either every run opened the scanner or none did (no backend installed).
  EXPECT_TRUE(opened == 0 || opened == kRuns) << opened << " of " << kRuns << " runs opened the scanner";
  if (opened == 0) std::fprintf(stderr, "start-stop loop: no scanner opened (the wexasane backend is not installed)\n");
}

}  // namespace
