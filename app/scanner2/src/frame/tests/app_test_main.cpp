// Test main of WexaScan's GUI tests: re-runs the test program from a sandbox folder with its own first.cfg.
//
// The base library names the configuration folder from "first.cfg" beside the running executable, and
// CTest starts one process per test case in parallel. So the first start links the executable into a
// fresh folder beside itself, writes a first.cfg there that points into that folder, and runs the link
// with the same arguments; the sandbox is removed when it ends. Listing the tests needs no sandbox.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app_test_sandbox.h"

namespace fs = std::filesystem;

namespace {

const char kSandboxVariable[] = "WEXASCAN_TEST_SANDBOX";

std::string g_sandbox;

bool listsTests(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}

// Runs the sandboxed copy and answers its exit status.
int runInSandbox(int argc, char** argv) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    fprintf(stderr, "sandbox: cannot name the test program\n");
    return 1;
  }
  std::string pattern = (self.parent_path() / "sandbox-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    fprintf(stderr, "sandbox: cannot create %s\n", pattern.c_str());
    return 1;
  }
  const fs::path folder(pattern);
  const fs::path copy = folder / self.filename();
  fs::create_hard_link(self, copy, error);
  if (error) fs::copy_file(self, copy, error);  // another file system: a copy does as well
  if (error) {
    fprintf(stderr, "sandbox: cannot place the test program in %s\n", folder.c_str());
    fs::remove_all(folder, error);
    return 1;
  }
  std::ofstream(folder / "first.cfg") << "[constraints]\nlocal_data_path=" << (folder / "data").string() << "\n";
  fs::create_directories(folder / "home");

  const pid_t child = fork();
  if (child == 0) {
    const std::string sandboxText = folder.string() + "/";
    setenv(kSandboxVariable, sandboxText.c_str(), 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("WEXA_LOG_DIR", (folder / "data" / "Log").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "home").c_str(), 1);
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    const std::string path = copy.string();
    args[0] = const_cast<char*>(path.c_str());
    execv(path.c_str(), args.data());
    _exit(127);
  }
  int status = 1;
  while (child > 0 && waitpid(child, &status, 0) < 0) {
  }
  if (!getenv("WEXASCAN_TEST_KEEP_SANDBOX")) fs::remove_all(folder, error);
  if (child < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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

}  // namespace app_test

int main(int argc, char** argv) {
  const char* sandbox = getenv(kSandboxVariable);
  if (!sandbox && !listsTests(argc, argv)) return runInSandbox(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!sandbox) return RUN_ALL_TESTS();  // listing only: no display is needed
  g_sandbox = sandbox;
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
