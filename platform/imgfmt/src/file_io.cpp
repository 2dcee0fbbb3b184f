// Whole-file reading with a size bound, and files written beside their target and renamed over it.
#include "file_io.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ZtImgFmt.h"

namespace imgfmt {

namespace {

constexpr std::size_t kWriteBuffer = 1u << 20;
// Mappings up to this size are populated when they are made.
constexpr std::uint64_t kPopulateBytes = std::uint64_t{256} << 20;

// Only regular files are read. The open does not wait (a FIFO without a writer would block it for
// ever), and what it opened is refused unless it is a regular file.
ZtResult OpenForReading(const char* path, int* fd, std::uint64_t* size) {
  const int f = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return errno == ENOENT ? ZTBASE_ERR_FILENOTEXIST : ZTBASE_ERR_OPENFAIL;
  struct stat st;
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(f);
    return ZTBASE_ERR_OPENFAIL;
  }
  *fd = f;
  *size = static_cast<std::uint64_t>(st.st_size);
  return ZTBASE_ERR_OK;
}

// Reads up to `want` bytes; fewer only at the end of the file.
bool ReadUpTo(int fd, std::uint8_t* out, std::size_t want, std::size_t* got) {
  std::size_t done = 0;
  while (done < want) {
    const ssize_t n = read(fd, out + done, want - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  *got = done;
  return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Temporary files of this library are named ".imgfmt-<pid>-<counter>-<clock>.tmp"; the next save
// into a folder recognises its own leftovers by the name alone.
constexpr char kTempPrefix[] = ".imgfmt-";
constexpr char kTempSuffix[] = ".tmp";
// A leftover this old, whose writer holds no lock on it, belongs to a writer that died.
constexpr time_t kStaleSeconds = 60;

// A name nobody else uses at the same time: process id, a per-process counter and the clock.
std::string TempNameIn(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const unsigned long mix = static_cast<unsigned long>(ts.tv_nsec) ^ (static_cast<unsigned long>(ts.tv_sec) << 20);
  char name[64];
  std::snprintf(name, sizeof name, "/%s%ld-%u-%lx%s", kTempPrefix, static_cast<long>(getpid()), counter.fetch_add(1),
                mix & 0xFFFFFFul, kTempSuffix);
  return folder + name;
}

bool IsOwnTempName(const char* name) {
  const std::size_t length = std::strlen(name), prefix = sizeof kTempPrefix - 1, suffix = sizeof kTempSuffix - 1;
  if (length <= prefix + suffix || std::strncmp(name, kTempPrefix, prefix) != 0) return false;
  if (std::strcmp(name + length - suffix, kTempSuffix) != 0) return false;
  for (std::size_t i = prefix; i < length - suffix; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
  }
  return true;
}

// Removes the temporary files that writers killed during a save left in `folder`: regular files
// of this library's name, untouched for a minute, that no writer holds locked. Nothing else.
void RemoveStaleTemps(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  while (const struct dirent* entry = readdir(dir)) {
    if (!IsOwnTempName(entry->d_name)) continue;
    const int fd = LockStaleLeftover(dirFd, entry->d_name, false);
    if (fd < 0) continue;
    unlinkat(dirFd, entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

}  // namespace

int LockStaleLeftover(int dirFd, const char* name, bool folder) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return -1;
  if (time(nullptr) - st.st_mtime < kStaleSeconds) return -1;
  const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return -1;
  struct stat held;
  // The lock of a live owner is held for the whole life of its file or folder; the entry opened
  // must be the one looked at.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 || held.st_ino != st.st_ino ||
      held.st_dev != st.st_dev) {
    close(fd);
    return -1;
  }
  return fd;
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_mapping, other.m_mapping);
    std::swap(m_held, other.m_held);
  }
  return *this;
}

void FileBytes::Release() {
  if (m_mapping) munmap(m_mapping, m_size);
  std::free(m_held);
  m_mapping = nullptr;
  m_held = nullptr;
  m_data = nullptr;
  m_size = 0;
}

ZtResult ReadFileBytes(const char* path, FileBytes* bytes) {
  int fd = -1;
  std::uint64_t size = 0;
  ZtResult result = OpenForReading(path, &fd, &size);
  if (result != ZTBASE_ERR_OK) return result;
  if (size > kMaxFileBytes) {
    close(fd);
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  FileBytes data;
  if (size == 0) {
    close(fd);
    *bytes = std::move(data);
    return ZTBASE_ERR_OK;
  }
  // Pages of files the readers take whole are faulted in at once; larger ones as they are read.
  const int populate = size <= kPopulateBytes ? MAP_POPULATE : 0;
  void* mapping = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE | populate, fd, 0);
  if (mapping != MAP_FAILED) {
    close(fd);
    data.m_mapping = mapping;
    data.m_data = static_cast<const std::uint8_t*>(mapping);
    data.m_size = static_cast<std::size_t>(size);
    *bytes = std::move(data);
    return ZTBASE_ERR_OK;
  }
  // A file system that cannot map: one read into memory that is not cleared before.
  data.m_held = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
  if (!data.m_held) {
    close(fd);
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  std::size_t got = 0;
  const bool ok = ReadUpTo(fd, data.m_held, static_cast<std::size_t>(size), &got);
  close(fd);
  if (!ok) return ZTBASE_ERR_OPENFAIL;
  data.m_data = data.m_held;
  data.m_size = got;  // the file may have shrunk since fstat
  *bytes = std::move(data);
  return ZTBASE_ERR_OK;
}

ZtResult ReadFileHead(const char* path, std::size_t max, std::vector<std::uint8_t>* head) {
  int fd = -1;
  std::uint64_t size = 0;
  ZtResult result = OpenForReading(path, &fd, &size);
  if (result != ZTBASE_ERR_OK) return result;
  std::vector<std::uint8_t> data(max);
  std::size_t got = 0;
  const bool ok = ReadUpTo(fd, data.data(), max, &got);
  close(fd);
  if (!ok) return ZTBASE_ERR_OPENFAIL;
  data.resize(got);
  head->swap(data);
  return ZTBASE_ERR_OK;
}

bool MemorySink::Write(const void* data, std::size_t size) {
  const std::uint8_t* p = static_cast<const std::uint8_t*>(data);
  try {
    m_bytes.insert(m_bytes.end(), p, p + size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

ReplacingFile::~ReplacingFile() { Discard(); }

std::string ReplacingFile::Folder() const { return FolderOf(m_target); }

ZtResult ReplacingFile::Create(const char* target) {
  Discard();
  m_target = target;
  const std::string folder = FolderOf(m_target);
  struct stat st;
  if (stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ZTBASE_ERR_OPENFAIL;
  RemoveStaleTemps(folder);
  for (int attempt = 0; attempt < 16; ++attempt) {
    m_temp = TempNameIn(folder);
    // 0666 before the umask, like any new file; the mode of a replaced file is kept at Commit.
    // Read access too: libtiff reads back earlier directories to link the next one.
    m_fd = open(m_temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd >= 0) break;
    if (errno != EEXIST) break;
  }
  if (m_fd < 0) {
    m_temp.clear();
    return ZTBASE_ERR_OPENFAIL;
  }
  // Held until the file is renamed or removed: it tells other savers that the file is alive.
  flock(m_fd, LOCK_EX | LOCK_NB);
  m_failed = false;
  m_written = 0;
  m_buffer.clear();
  m_buffer.reserve(kWriteBuffer);
  return ZTBASE_ERR_OK;
}

bool ReplacingFile::Flush() {
  if (m_fd < 0 || m_failed) return false;
  if (m_buffer.empty()) return true;
  if (!WriteAll(m_fd, m_buffer.data(), m_buffer.size())) {
    m_failed = true;
    return false;
  }
  m_written += m_buffer.size();
  m_buffer.clear();
  return true;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
  if (m_fd < 0 || m_failed) return false;
  const std::uint8_t* p = static_cast<const std::uint8_t*>(data);
  if (m_buffer.size() + size > kWriteBuffer) {
    if (!Flush()) return false;
    if (size >= kWriteBuffer) {  // large blocks go straight to the file
      if (!WriteAll(m_fd, p, size)) {
        m_failed = true;
        return false;
      }
      m_written += size;
      return true;
    }
  }
  m_buffer.insert(m_buffer.end(), p, p + size);
  return true;
}

bool ReplacingFile::PatchAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (!Flush()) return false;
  if (offset + size > m_written) return false;
  const ssize_t n = pwrite(m_fd, data, size, static_cast<off_t>(offset));
  if (n != static_cast<ssize_t>(size)) {
    m_failed = true;
    return false;
  }
  return true;
}

int ReplacingFile::Descriptor() {
  if (!Flush()) return -1;
  return m_fd;
}

ZtResult ReplacingFile::Commit() {
  if (m_fd < 0) return ZTIMGFMT_ERR_FAIL;
  if (!Flush() || fdatasync(m_fd) != 0) {
    Discard();
    return ZTIMGFMT_ERR_FAIL;
  }
  struct stat st;
  if (stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(m_fd, st.st_mode & 07777);
  const int closed = close(m_fd);
  m_fd = -1;
  if (closed != 0) {
    Discard();
    return ZTIMGFMT_ERR_FAIL;
  }
  if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
    Discard();
    return ZTBASE_ERR_OPENFAIL;
  }
  m_temp.clear();
  // The rename itself becomes durable with the folder.
  const int dir = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return ZTBASE_ERR_OK;
}

void ReplacingFile::Discard() {
  if (m_fd >= 0) {
    close(m_fd);
    m_fd = -1;
  }
  if (!m_temp.empty()) {
    unlink(m_temp.c_str());
    m_temp.clear();
  }
  m_buffer.clear();
}

}  // namespace imgfmt
