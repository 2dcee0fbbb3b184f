// A plain scan through the simulated scanner, the client library and the installed wexasane backend:
// every page lands once in this run's cache folder, readable, and the end of the scan asks to go on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

// Waits, closing the progress window as a user would once its close button shows.
bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* close = top->findChild<QPushButton*>("pbtn_close");
      if (top->isVisible() && close && close->isVisible()) close->click();
    }
  }
  return done();
}

TEST(AppScanDevice, DuplexSheetsGiveTwoPagesEachInTheCache) {
  setenv("WEXA_SIM_SHEETS", "2", 1);
  mw_test::BoxAnswerer answerer(QMessageBox::No);  // "continue scanning?" No
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  window.m_scanCachePath = QString::fromStdString(app_test::freshFolder("Cache"));
  window.m_scanType = MainWindow::ScanType_Acquire;
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  window.beginScan(false);
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0 && !window.m_isScanning && answerer.texts.size() >= 1; }, 60000))
      << "pages " << posted.count() << " finished " << finished.count() << " scanning " << window.m_isScanning
      << " boxes " << answerer.texts.join("|").toStdString();
  EXPECT_TRUE(answerer.texts.contains("This scan is complete. Do you want to continue scanning?"));
  ASSERT_EQ(posted.count(), 4);
  const QString folder = window.m_scanCachePath + window.runId() + "/";
  QStringList names;
  for (const QList<QVariant>& call : posted) {
    const QString file = call[0].toString();
    names << file;
    EXPECT_TRUE(file.startsWith(folder));
    ZtImgFmtImageInfo info{};
    EXPECT_EQ(ZtImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, 0, 0, nullptr), 0u) << file.toStdString();
    const std::string check = "identify '" + file.toStdString() + "' > /dev/null 2>&1";
    EXPECT_EQ(system(check.c_str()), 0) << file.toStdString();
  }
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 4);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
  EXPECT_EQ(window.m_failedPages.load(), 0);
}

}  // namespace
