// The spool file: an unnamed file (or a named one unlinked at once) read and written at offsets.
#include "spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace pdfdoc {

SpoolFile::~SpoolFile() {
  if (m_fd >= 0) close(m_fd);
}

bool SpoolFile::Open(const std::string& folder) {
  std::string dir = folder;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp && *tmp ? tmp : "/tmp";
  }
#ifdef O_TMPFILE
  m_fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  if (m_fd < 0) {
    // Folders whose file system has no unnamed files: a named one, unlinked at once.
    std::string pattern = dir + "/.spool-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = mkostemp(name.data(), O_CLOEXEC);
    if (m_fd >= 0) unlink(name.data());
  }
  return m_fd >= 0;
}

bool SpoolFile::Append(const void* data, std::size_t size, std::uint64_t* offset) {
  std::uint64_t at = 0;
  {
    // The room is taken first, so that appends from several threads write side by side.
    std::lock_guard<std::mutex> guard(m_lock);
    at = m_end;
    m_end += size;
  }
  *offset = at;
  const char* p = static_cast<const char*>(data);
  while (size) {
    const ssize_t n = pwrite(m_fd, p, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool SpoolFile::ReadAt(std::uint64_t offset, void* into, std::size_t size) const {
  char* p = static_cast<char*>(into);
  while (size) {
    const ssize_t n = pread(m_fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace pdfdoc
