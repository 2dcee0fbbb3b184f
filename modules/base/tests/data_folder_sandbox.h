// Test mains: re-run the test program from a sandbox folder whose first.cfg moves the data folders.
#ifndef DATA_FOLDER_SANDBOX_H
#define DATA_FOLDER_SANDBOX_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wexa_test {

// The suite's folders follow the base library's rule (first.cfg beside the running program, else the
// password-database home), so HOME cannot sandbox them. CTest runs one process per test case in parallel:
// each start links the program into a fresh folder beside itself with a first.cfg pointing into that
// folder ("data/" below it) and runs the link with the same arguments; the folder goes when it ends.
struct Sandbox {
  const char* variable;      // names the sandbox folder (with a trailing '/') inside the sandboxed run
  const char* keepVariable;  // when set in the environment, the folder stays for a look afterwards
  void (*prepare)(const std::string& folder);  // more environment for the sandboxed run, or null
};

// The sandbox folder with a trailing '/', empty outside one.
inline std::string sandboxFolder(const Sandbox& sandbox) {
  const char* folder = getenv(sandbox.variable);
  return folder ? folder : "";
}

inline bool listsTests(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}

// -1 when the caller runs inside a sandbox (or only lists its tests) and goes on; else the exit status of
// the sandboxed run.
inline int runInSandbox(const Sandbox& sandbox, int argc, char** argv) {
  namespace fs = std::filesystem;
  if (getenv(sandbox.variable) || listsTests(argc, argv)) return -1;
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
    setenv(sandbox.variable, sandboxText.c_str(), 1);
    setenv("HOME", (folder / "home").c_str(), 1);  // documents and desktop folders stay out of the real home
    setenv("XDG_RUNTIME_DIR", (folder / "home").c_str(), 1);
    if (sandbox.prepare) sandbox.prepare(sandboxText);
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
  if (!sandbox.keepVariable || !getenv(sandbox.keepVariable)) fs::remove_all(folder, error);
  if (child < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace wexa_test

#endif
