// Test main of WexaScan's GUI tests: re-runs the test program from a sandbox folder with its own first.cfg.
//
// The base library names the configuration folder from "first.cfg" beside the running executable, and
// CTest starts one process per test case in parallel: the sandbox (data_folder_sandbox.h) runs each start
// from a fresh folder of its own. Listing the tests needs no sandbox.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_test_sandbox.h"
#include "data_folder_sandbox.h"
#include "frame/app_cfg.h"

namespace fs = std::filesystem;

namespace {

const char kSandboxVariable[] = "WEXASCAN_TEST_SANDBOX";

std::string g_sandbox;

// More environment for the sandboxed run: its log folder, and the offscreen platform unless one is named.
void prepareSandbox(const std::string& folder) {
  setenv("WEXA_LOG_DIR", (folder + "data/Log").c_str(), 1);
  setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
}

const wexa_test::Sandbox kSandbox{kSandboxVariable, "WEXASCAN_TEST_KEEP_SANDBOX", &prepareSandbox};

}  // namespace

namespace app_test {

const std::string& sandboxFolder() { return g_sandbox; }

std::string freshFolder(const std::string& name) {
  static int counter = 0;
  const std::string folder = g_sandbox + "work/" + name + "-" + std::to_string(++counter) + "/";
  fs::create_directories(folder);
  return folder;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = getenv(name)) old_ = old;
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  else unsetenv(name_.c_str());
}

}  // namespace app_test

int main(int argc, char** argv) {
  const char* sandbox = getenv(kSandboxVariable);
  const int sandboxed = wexa_test::runInSandbox(kSandbox, argc, argv);
  if (sandboxed >= 0) return sandboxed;
  ::testing::InitGoogleTest(&argc, argv);
  if (!sandbox) return RUN_ALL_TESTS();  // listing only: no display is needed
  g_sandbox = sandbox;
  QApplication app(argc, argv);
  // The default cache lies in the user's real documents folder, which the password database names
  // whatever HOME says: every test process gets a cache of its own, so that windows of other test
  // processes (whose runs end without closing) are never found in it.
  saveCfgValue("save", "cachePath", QString::fromStdString(g_sandbox + "data/Cache/"));
  return RUN_ALL_TESTS();
}
