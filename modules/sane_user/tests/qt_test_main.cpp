// Test main of the scan tests: a Qt application on the main thread, as WexaScan has, so that the
// progress window lives in the host's event loop; home and log folders of the test process's own.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Settings schemes and logs of the libraries go to a folder of this process (CTest runs tests in
  // parallel processes), never to the user's home.
  std::string work = SANE_USER_TEST_WORK_DIR;
  mkdir(work.c_str(), 0777);
  work += "/" + std::to_string(getpid());
  mkdir(work.c_str(), 0777);
  setenv("HOME", (work + "/home").c_str(), 1);
  mkdir((work + "/home").c_str(), 0777);
  setenv("WEXA_LOG_DIR", (work + "/log").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery at build time) needs no windows.
  std::unique_ptr<QApplication> app;
  if (!::testing::GTEST_FLAG(list_tests)) app.reset(new QApplication(argc, argv));
  int result = RUN_ALL_TESTS();
  app.reset();
  // The folder is kept when a test failed, for its logs.
  if (result == 0) std::system(("rm -rf '" + work + "'").c_str());
  return result;
}
