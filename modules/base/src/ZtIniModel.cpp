// Reading an INI file into the ordered model and writing the model back through a temporary file.
#include "ZtIniModel.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>

#include "ZtBaseLog.h"

namespace ztbase {

namespace {

// Text of the whole file in normal form: every line ends with one line feed, every pair has a '='.
std::string FormatIni(const IniModel& model) {
  std::string text;
  for (const IniSection& section : model) {
    text += section.name;
    text += '\n';
    for (const IniPair& pair : section.pairs) {
      text += pair.key;
      text += '=';
      text += pair.value;
      text += '\n';
    }
  }
  return text;
}

// The file a rewrite replaces: the target of a symbolic link, so that the link survives the rename.
std::string ResolveRewriteTarget(const char* path) {
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
    char* resolved = realpath(path, nullptr);
    if (resolved) {
      std::string target(resolved);
      free(resolved);
      return target;
    }
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Temporary files are named "<file>.tmp-" and 8 hexadecimal digits.
constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempDigits = 8;
// A temporary file this old that no writer holds locked was left by a writer that died.
constexpr time_t kStaleSeconds = 60;

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTempOf(const char* entry, const std::string& name) {
  const std::string prefix = name + kTempMark;
  if (strncmp(entry, prefix.c_str(), prefix.size()) != 0 || strlen(entry) != prefix.size() + kTempDigits) return false;
  for (size_t i = prefix.size(); entry[i]; ++i) {
    if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'a' && entry[i] <= 'f'))) return false;
  }
  return true;
}

// Removes the temporary files of `target` that killed writers left behind, and nothing else.
void RemoveStaleTemps(const std::string& target) {
  DIR* dir = opendir(FolderOf(target).c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  const std::string name = FileNameOf(target);
  const time_t now = time(nullptr);
  while (const struct dirent* entry = readdir(dir)) {
    if (!IsTempOf(entry->d_name, name)) continue;
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < kStaleSeconds) continue;
    int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
        held.st_dev == st.st_dev)
      unlinkat(dirFd, entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

// Creates a new, empty file beside `target` with a name nobody else uses. Mode 0666 lets the process's
// file-creation mask apply, as for a file opened fresh for writing. -1 with errno set on failure.
int CreateSiblingTemp(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    uuid_t id;
    uuid_generate(id);
    char text[37];
    uuid_unparse_lower(id, text);
    tempPath = target + ".tmp-" + std::string(text, 8);
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Locked for its whole life, so that no other writer takes it for a leftover.
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here cannot lose data any more, so it is not reported.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Reads the whole file into `text`: only a regular file, opened without waiting (a FIFO without a
// writer would block the open, a device would never end the read), of at most kIniMaxFileBytes.
ZtResult ReadIniFile(const char* path, std::string& text, int* sysError) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (sysError) *sysError = err;
    return (err == ENOENT || err == ENOTDIR) ? ZTBASE_ERR_FILENOTEXIST : ZTBASE_ERR_OPENFAIL;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    if (err == 0 || S_ISDIR(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (sysError) *sysError = err;
    close(fd);
    return ZTBASE_ERR_OPENFAIL;
  }
  if (static_cast<uint64_t>(st.st_size) > kIniMaxFileBytes) {
    if (sysError) *sysError = EFBIG;
    close(fd);
    return kIniTooLarge;
  }
  text.resize(static_cast<size_t>(st.st_size) + 1);  // one byte more shows a file that grew since
  size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      if (text.size() > kIniMaxFileBytes) {
        close(fd);
        text.clear();
        if (sysError) *sysError = EFBIG;
        return kIniTooLarge;
      }
      text.resize(std::min(text.size() * 2, kIniMaxFileBytes + 1));
    }
    ssize_t n = read(fd, &text[done], text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      text.clear();
      if (sysError) *sysError = err;
      return ZTBASE_ERR_OPENFAIL;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(done);
  return ZTBASE_ERR_OK;
}

}  // namespace

ZtResult LoadIni(const char* path, IniModel& model, int* sysError, IniLoadPurpose purpose) {
  model.clear();
  std::string text;
  ZtResult read = ReadIniFile(path, text, sysError);
  if (read != ZTBASE_ERR_OK) return read;
  // A read takes a line up to its first NUL byte, so the model of such a file is not its content:
  // writing it back would cut values, unclose section headers and drop lines the caller never named.
  if (purpose == IniLoadPurpose::kChange && text.find('\0') != std::string::npos) {
    if (sysError) *sysError = EILSEQ;
    return ZTBASE_ERR_OPENFAIL;
  }
  // Every line is taken whole, however long: a long value never spills into further lines.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '\r' || line[0] == ';' || line[0] == '\0') continue;
    const size_t cut = line.find_first_of(std::string("\r\0", 2));
    if (cut != std::string::npos) line.resize(cut);
    if (line[0] == '[') {
      model.push_back(IniSection{line, {}});
      continue;
    }
    if (model.empty()) continue;  // lines before the first section belong to nothing
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
      model.back().pairs.push_back(IniPair{line.substr(0, equals), line.substr(equals + 1)});
    } else {
      model.back().pairs.push_back(IniPair{line, std::string()});
    }
  }
  return ZTBASE_ERR_OK;
}

IniChangeLock::IniChangeLock(const char* path) {
  // The lock sits on the folder of the file a rewrite replaces: the rename gives the INI file a new
  // inode every time, and a lock file of its own would be one more file left beside it.
  m_fd = open(FolderOf(ResolveRewriteTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_fd < 0) return;
  while (flock(m_fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(m_fd);
      m_fd = -1;
      return;
    }
  }
}

IniChangeLock::~IniChangeLock() {
  if (m_fd >= 0) close(m_fd);  // closing the last descriptor releases the lock
}

void LogIniWriteFailure(const char* path, int sysError) {
  ErrorLog(logHandle(), "IniWriteValue: fopen fail %s errno=%d", path, sysError);
}

ZtResult SaveIni(const char* path, const IniModel& model) {
  const std::string target = ResolveRewriteTarget(path);
  const std::string text = FormatIni(model);
  if (text.size() > kIniMaxFileBytes) {  // it could not be read back
    LogIniWriteFailure(path, EFBIG);
    return kIniTooLarge;
  }

  // An existing file keeps its permission bits, and one we may not write stays as it is.
  struct stat old;
  bool hasOld = stat(target.c_str(), &old) == 0;
  if (hasOld && access(target.c_str(), W_OK) != 0) {
    LogIniWriteFailure(path, errno);
    return ZTBASE_ERR_OPENFAIL;
  }

  RemoveStaleTemps(target);
  std::string tempPath;
  int fd = CreateSiblingTemp(target, tempPath);
  if (fd < 0) {
    LogIniWriteFailure(path, errno);
    return ZTBASE_ERR_OPENFAIL;
  }
  if (hasOld) fchmod(fd, old.st_mode & 07777);

  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (written && rename(tempPath.c_str(), target.c_str()) != 0) {
    written = false;
    err = errno;
  }
  if (!written) {
    unlink(tempPath.c_str());
    LogIniWriteFailure(path, err);
    return ZTBASE_ERR_OPENFAIL;
  }
  SyncFolder(FolderOf(target));
  return ZTBASE_ERR_OK;
}

IniSection* FindIniSection(IniModel& model, const std::string& sectionText) {
  for (IniSection& section : model) {
    if (section.name == sectionText) return &section;
  }
  return nullptr;
}

IniPair* FindIniKey(IniSection& section, const std::string& key) {
  for (IniPair& pair : section.pairs) {
    if (pair.key == key) return &pair;
  }
  return nullptr;
}

}  // namespace ztbase
