// Entry of the user-interface tests: an offscreen Qt application, a sandbox for the data folders, then the tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <QApplication>

#include "twainui_test_sandbox.h"
#include "twainui_test_util.h"

int main(int argc, char** argv) {
  // Listing the tests (CTest's discovery at build time) needs no window system.
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--gtest_list_tests") == 0) {
      ::testing::InitGoogleTest(&argc, argv);
      return RUN_ALL_TESTS();
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int sandboxed = twainui_test::runInSandbox(argc, argv);  // the configuration folders live in it
  if (sandboxed >= 0) return sandboxed;
  twainui_test::TempFolder home;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
