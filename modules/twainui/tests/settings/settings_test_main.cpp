// Entry of the settings dialog tests: offscreen Qt application, scratch home folder, one simulated scanner.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <QApplication>

#include "settings_fixture.h"
#include "twainui_test_util.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--gtest_list_tests") == 0) {
      ::testing::InitGoogleTest(&argc, argv);
      return RUN_ALL_TESTS();
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  twainui_test::TempFolder home;
  setenv("HOME", home.path().c_str(), 1);
  const std::string catalogue = home.file("catalogue.json");
  twainui_test::writeFile(catalogue, settings_test::kCatalogue);
  setenv("WEXA_SIM_CATALOGUE", catalogue.c_str(), 1);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
