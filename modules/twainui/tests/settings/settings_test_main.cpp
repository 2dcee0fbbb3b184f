// Entry of the settings dialog tests: offscreen Qt application, sandbox for the data folders, one simulated scanner.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <QApplication>

#include "settings_fixture.h"
#include "twainui_test_sandbox.h"
#include "twainui_test_util.h"

int main(int argc, char** argv) {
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
  const std::string catalogue = home.file("catalogue.json");
  twainui_test::writeFile(catalogue, settings_test::kCatalogue);
  setenv("WEXA_SIM_CATALOGUE", catalogue.c_str(), 1);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
