// Helper of the scan tests: a main window ready to take the pages of an acquire scan into a fresh
// cache folder.
#ifndef SCAN_TEST_UTIL_H
#define SCAN_TEST_UTIL_H

#include "app_test_sandbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace mw_test {

// Made with its start-up message boxes answered; the caller deletes it.
inline MainWindow* newAcquireWindow() {
  MainWindow* window = nullptr;
  {
    BoxAnswerer answerer;
    window = new MainWindow("english", nullptr);
  }
  window->prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(app_test::freshFolder("Cache")));
  return window;
}

}  // namespace mw_test

#endif
