// Test support of WexaScan: every test process runs in a sandbox folder of its own (configuration, log,
// cache and home), so parallel tests never share config.ini.
#ifndef APP_TEST_SANDBOX_H
#define APP_TEST_SANDBOX_H

#include <stdlib.h>

#include <optional>
#include <string>

namespace app_test {

// The sandbox of this test process (ends in '/'): the program's configuration folder is <sandbox>data/Cfg/,
// its log folder <sandbox>data/Log/, its cache folder <sandbox>data/Cache/ (config.ini save/cachePath),
// HOME is <sandbox>home/. Empty outside the sandboxed main.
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

// A small tmpfs on a fresh folder while it lives, for writes that meet a full disk; `size` as mount's
// option ("64k"). mounted() is false where mounting is not permitted (the test then skips).
class SmallDisk {
 public:
  SmallDisk(const std::string& name, const std::string& size) : folder_(freshFolder(name)) {
    mounted_ = system(("mount -t tmpfs -o size=" + size + " wexa-test '" + folder_ + "' > /dev/null 2>&1").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) system(("umount '" + folder_ + "' > /dev/null 2>&1").c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& folder() const { return folder_; }  // ends in '/'

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace app_test

#endif
