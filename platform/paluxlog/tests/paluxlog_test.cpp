// Log stand-in: file per module, level and timestamp per line, null handles, concurrent writers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "paluxlog.h"

namespace {

// Checks the log writer through the files it leaves behind: line format, null arguments and
// several threads on one handle. Each test logs into a fresh temporary folder selected by
// WEXA_LOG_DIR, then reads the files back as text.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PaluxLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/paluxlogXXXXXX";
    dir_ = mkdtemp(tmpl);
    // The "logs" folder is deliberately not created, so the first record has to make it.
    setenv("WEXA_LOG_DIR", (dir_ + "/logs").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("WEXA_LOG_DIR");
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }
  std::string dir_;
};

TEST_F(PaluxLogTest, WritesOneFilePerModuleWithLevelAndStamp) {
  PaluxLogHandle app = EnableLog(0, "WexaScan", "app");
  PaluxLogHandle drv = EnableLog(0, "WexaScan", "driver");
  ASSERT_NE(app, nullptr);
  ErrorLog(app, "open failed %s errno=%d", "/x", 2);
  InfoLog(drv, "ready");
  CriticalLog(drv, "%d%%", 100);
  DisableLog(app);
  DisableLog(drv);

  std::string appLog = readAll(dir_ + "/logs/app.log");
  std::string drvLog = readAll(dir_ + "/logs/driver.log");
  std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[ERROR\] open failed /x errno=2\n)");
  // regex_match must cover the whole file, so this also proves that app.log holds exactly one
  // record and none from the driver module.
  EXPECT_TRUE(std::regex_match(appLog, line)) << appLog;
  EXPECT_NE(drvLog.find("[INFO] ready\n"), std::string::npos);
  EXPECT_NE(drvLog.find("[CRITICAL] 100%\n"), std::string::npos);
}

TEST_F(PaluxLogTest, NullHandleAndArgumentsDoNothing) {
  EXPECT_EQ(EnableLog(0, nullptr, "app"), nullptr);
  ErrorLog(nullptr, "x");
  WarnLog(nullptr, "%s", "y");
  DebugLog(nullptr, "z");
  DisableLog(nullptr);
  // Still no folder: a call with a null handle returns before any path is resolved.
  EXPECT_NE(access((dir_ + "/logs").c_str(), F_OK), 0);
}

TEST_F(PaluxLogTest, ConcurrentWritersKeepWholeLines) {
  PaluxLogHandle h = EnableLog(0, "WexaScan", "app");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([h, t] {
      for (int i = 0; i < 200; ++i) InfoLog(h, "thread %d line %d", t, i);
    });
  // All threads must be finished before DisableLog frees the handle they share.
  for (auto& th : threads) th.join();
  DisableLog(h);
  std::ifstream in(dir_ + "/logs/app.log");
  std::string l;
  int count = 0;
  std::regex shape(R"(.* \[INFO\] thread [0-3] line \d+)");
  while (std::getline(in, l)) {
    // Two records mixed into one line would break the pattern, while a lost record would show in
    // the count of 4 × 200 = 800.
    EXPECT_TRUE(std::regex_match(l, shape)) << l;
    ++count;
  }
  EXPECT_EQ(count, 800);
}

}  // namespace
