// A file without a name that holds bytes until a document is written (page streams, coded pictures):
// it vanishes with its owner, and only what is read back is in memory.
#ifndef PDFDOC_SPOOL_FILE_H
#define PDFDOC_SPOOL_FILE_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace pdfdoc {

class SpoolFile {
 public:
  SpoolFile() = default;
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Made in `folder` (empty: TMPDIR or /tmp); false when no file can be made there.
  bool Open(const std::string& folder);
  // Appends the bytes; their offset in *offset. Any thread.
  bool Append(const void* data, std::size_t size, std::uint64_t* offset);
  // Reads `size` bytes at `offset`. Any thread.
  bool ReadAt(std::uint64_t offset, void* into, std::size_t size) const;

 private:
  int m_fd = -1;
  std::mutex m_lock;  // guards m_end
  std::uint64_t m_end = 0;
};

}  // namespace pdfdoc

#endif
