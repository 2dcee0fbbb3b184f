// Reading an INI file into the ordered model and writing the model back through a temporary file.
#include "ZtIniModel.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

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

}  // namespace

ZtResult LoadIni(const char* path, IniModel& model, int* sysError) {
  model.clear();
  FILE* file = fopen(path, "r");
  if (!file) {
    int err = errno;
    if (sysError) *sysError = err;
    return (err == ENOENT || err == ENOTDIR) ? ZTBASE_ERR_FILENOTEXIST : ZTBASE_ERR_OPENFAIL;
  }
  char line[kIniLineBuffer];
  while (fgets(line, sizeof line, file)) {
    if (line[0] == '\0' || line[0] == '\r' || line[0] == '\n' || line[0] == ';') continue;
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '[') {
      model.push_back(IniSection{line, {}});
      continue;
    }
    if (model.empty()) continue;  // lines before the first section belong to nothing
    const char* equals = strchr(line, '=');
    if (equals) {
      model.back().pairs.push_back(IniPair{std::string(line, static_cast<size_t>(equals - line)), std::string(equals + 1)});
    } else {
      model.back().pairs.push_back(IniPair{line, std::string()});
    }
  }
  // A read error (a folder given as file, an I/O fault) must not pass for a short file.
  bool failed = ferror(file) != 0;
  int err = errno;
  fclose(file);
  if (failed) {
    model.clear();
    if (sysError) *sysError = err;
    return ZTBASE_ERR_OPENFAIL;
  }
  return ZTBASE_ERR_OK;
}

void LogIniWriteFailure(const char* path, int sysError) {
  ErrorLog(logHandle(), "IniWriteValue: fopen fail %s errno=%d", path, sysError);
}

ZtResult SaveIni(const char* path, const IniModel& model) {
  const std::string target = ResolveRewriteTarget(path);

  // An existing file keeps its permission bits, and one we may not write stays as it is.
  struct stat old;
  bool hasOld = stat(target.c_str(), &old) == 0;
  if (hasOld && access(target.c_str(), W_OK) != 0) {
    LogIniWriteFailure(path, errno);
    return ZTBASE_ERR_OPENFAIL;
  }

  std::string tempPath;
  int fd = CreateSiblingTemp(target, tempPath);
  if (fd < 0) {
    LogIniWriteFailure(path, errno);
    return ZTBASE_ERR_OPENFAIL;
  }
  if (hasOld) fchmod(fd, old.st_mode & 07777);

  const std::string text = FormatIni(model);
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
