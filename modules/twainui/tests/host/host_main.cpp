// Entry of the host tests: a sandbox for the data folders, a catalogue of two simulated scanners of one model, and
// (in one of the two executables) a Qt application of the host's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <QApplication>

#include "host_util.h"
#include "twainui_test_sandbox.h"
#include "twainui_test_util.h"

int main(int argc, char** argv) {
  const int sandboxed = twainui_test::runInSandbox(argc, argv);  // the configuration folders live in it
  if (sandboxed >= 0) return sandboxed;
  bool listing = false;  // CTest's discovery at build time: nothing else is needed
  for (int i = 1; i < argc; ++i) listing = listing || strcmp(argv[i], "--gtest_list_tests") == 0;
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  twainui_test::TempFolder home;
  const std::string catalogue = home.file("catalogue.json");
  twainui_test::writeFile(catalogue, host_test::kCatalogue);
  setenv("WEXA_SIM_CATALOGUE", catalogue.c_str(), 1);
#if TWAINUI_HOST_HAS_APP
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
#else
  return RUN_ALL_TESTS();
#endif
}
