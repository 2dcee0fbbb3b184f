// Test support of WexaScan: every test process runs in a sandbox folder of its own (configuration, log,
// cache and home), so parallel tests never share config.ini.
#ifndef APP_TEST_SANDBOX_H
#define APP_TEST_SANDBOX_H

#include <optional>
#include <string>

namespace app_test {

// The sandbox of this test process (ends in '/'): the program's configuration folder is <sandbox>data/Cfg/,
// its log folder <sandbox>data/Log/, HOME is <sandbox>home/. Empty outside the sandboxed main.
const std::string& sandboxFolder();

// A fresh empty folder inside the sandbox (ends in '/').
std::string freshFolder(const std::string& name);

// Whole-file read ("" when missing) and write (creating the folders on the way).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// Sets an environment variable (unsets it for null) for its lifetime and then puts back what was there,
// so that a later test in the same process never meets it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace app_test

#endif
