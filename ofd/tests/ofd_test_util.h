// Helpers of the libofd tests: a private temporary folder per test and small file utilities.
#ifndef OFD_TEST_UTIL_H
#define OFD_TEST_UTIL_H

#include <string>
#include <vector>

#include "libofd/exception.h"

namespace ofdtest {

// A fresh folder below TMPDIR (or /tmp), removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool Exists(const std::string& path);
// Names in a folder (not recursive), sorted.
std::vector<std::string> ListDir(const std::string& path);
// Writes a baseline JPEG of w x h pixels (RGB, a gradient seeded by seed) and returns its bytes.
std::string MakeJpeg(const std::string& path, int width, int height, int seed = 0, int quality = 90);
// Runs a shell command; gives its exit status and fills out with its standard output.
int Run(const std::string& command, std::string* out = nullptr);

// The message (behind its class prefix) of the libofd exception a call throws; empty when none.
template <typename F>
std::string Thrown(F&& f) {
  try {
    f();
  } catch (libofd::Exception& e) {
    return e.GetMessage();
  }
  return "";
}

// The same, the bare message.
template <typename F>
std::string ThrownWhat(F&& f) {
  try {
    f();
  } catch (libofd::Exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace ofdtest

#endif
