// Whole-file reading with a size bound, and files written beside their target and renamed over it.
#ifndef IMGFMT_FILE_IO_H
#define IMGFMT_FILE_IO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ZtBaseDef.h"

namespace imgfmt {

// Files above this size are not read (2: too large to hold).
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// A whole file's bytes, read-only and never copied: the file is mapped into memory (the pages
// come straight from the page cache), or, where it cannot be mapped, read once into memory that
// nothing clears first. Moves, never copies.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { Release(); }

  const std::uint8_t* data() const { return m_data; }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const std::uint8_t& operator[](std::size_t i) const { return m_data[i]; }

 private:
  friend ZtResult ReadFileBytes(const char* path, FileBytes* bytes);
  void Release();

  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  void* m_mapping = nullptr;       // munmap'ed on release
  std::uint8_t* m_held = nullptr;  // freed on release
};

// Reads the whole regular file: 9 missing, 4 not readable or not a regular file, 2 too large.
ZtResult ReadFileBytes(const char* path, FileBytes* bytes);
// Reads at most `max` bytes from the start of the file; same results.
ZtResult ReadFileHead(const char* path, std::size_t max, std::vector<std::uint8_t>* head);

// A leftover `name` in the folder `dirFd` (a regular file when `folder` is false, else a folder;
// never a link) that nobody touched for a minute and nobody holds locked: its owner died. Opened
// and locked, its descriptor is returned; -1 for anything else.
int LockStaleLeftover(int dirFd, const char* name, bool folder);

// Where encoders put their bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const void* data, std::size_t size) = 0;
};

class MemorySink : public ByteSink {
 public:
  bool Write(const void* data, std::size_t size) override;
  std::vector<std::uint8_t>& bytes() { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// A new file under a temporary name in the target's folder. Commit makes it durable and
// renames it over the target; destruction without Commit removes it, leaving the target as it was.
class ReplacingFile : public ByteSink {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() override;

  // 4 when the temporary file cannot be made (missing folder, no rights).
  ZtResult Create(const char* target);
  // Buffered appends at the end.
  bool Write(const void* data, std::size_t size) override;
  // Overwrites bytes already written (the buffer is flushed first).
  bool PatchAt(std::uint64_t offset, const void* data, std::size_t size);
  // Unbuffered access for libraries that seek themselves: flushes and hands out the descriptor.
  int Descriptor();
  std::uint64_t Size() const { return m_written + m_buffer.size(); }
  // The folder of the target (and of the temporary file).
  std::string Folder() const;
  bool failed() const { return m_failed; }
  // 0, ZTIMGFMT_ERR_FAIL when a write failed, 4 when the rename fails.
  ZtResult Commit();
  void Discard();

 private:
  bool Flush();

  std::string m_target;
  std::string m_temp;
  int m_fd = -1;
  bool m_failed = false;
  std::uint64_t m_written = 0;
  std::vector<std::uint8_t> m_buffer;
};

}  // namespace imgfmt

#endif
