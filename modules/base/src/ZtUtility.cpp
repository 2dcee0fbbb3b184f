// Well-known folders (temporary, working, home, documents, configuration, log), folder and file
// removal and creation, module and process names, uuids and temporary file names.
#include "ZtUtility.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <string>
#include <vector>

#include "ZtBaseLog.h"
#include "ZtIni.h"
#include "ZtTextResult.h"
#include "ZtNoThrow.h"

namespace {

// Working areas, in bytes with the terminator: paths built by CreateDir, GetCurrentDir and
// GetDocumentsPath, temporary file names, and the executable path and process name from which the
// configuration and log folders are built. Longer texts are refused with 1.
constexpr size_t kPathArea = 512;
constexpr size_t kTmpNameArea = 256;
constexpr size_t kExePathArea = 256;
constexpr size_t kProcessNameArea = 64;

constexpr char kTmpFolder[] = "/tmp/";

bool PathExists(const char* path) { return access(path, F_OK) == 0; }

// The running executable's path from the /proc/self/exe link.
bool ReadExecutablePath(std::string& path) {
  char link[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", link, sizeof link);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof link) return false;  // a full buffer may be cut
  path.assign(link, static_cast<size_t>(n));
  return true;
}

std::string NewUuidText() {
  uuid_t id;
  uuid_generate(id);
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

// Home directory of the password-database entry of the real user, with a trailing '/'.
bool GetHomeFolder(std::string& home) {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  int rc;
  while ((rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (rc != 0 || !found || !entry.pw_dir) return false;
  home = entry.pw_dir;
  if (home.empty() || home.back() != '/') home += '/';
  return true;
}

// Name of the documents folder below the home folder, from the last line of $HOME/.config/user-dirs.dirs
// that contains DOCUMENTS: its second '='-separated field without double quotes, from after the first
// '/' (a line such as XDG_DOCUMENTS_DIR="$HOME/Dokumente" gives "Dokumente"). "Documents" otherwise.
std::string DocumentsFolderName() {
  const char* homeVar = getenv("HOME");
  const std::string listPath = std::string(homeVar ? homeVar : "") + "/.config/user-dirs.dirs";
  std::string lastLine;
  bool seen = false;
  if (FILE* list = fopen(listPath.c_str(), "r")) {
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t n;
    while ((n = getline(&line, &capacity, list)) >= 0) {
      std::string text(line, static_cast<size_t>(n));
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (text.find("DOCUMENTS") != std::string::npos) {
        lastLine = text;
        seen = true;
      }
    }
    free(line);
    fclose(list);
  }
  if (!seen) return "Documents";
  size_t equals = lastLine.find('=');
  if (equals == std::string::npos) return "Documents";
  std::string field = lastLine.substr(equals + 1, lastLine.find('=', equals + 1) - (equals + 1));
  std::string unquoted;
  for (char c : field) {
    if (c != '"') unquoted += c;
  }
  size_t slash = unquoted.find('/');
  if (slash == std::string::npos || slash + 1 == unquoted.size()) return "Documents";
  return unquoted.substr(slash + 1);
}

// What a folder function answers for a step that failed: 2 when memory ran out, else 1.
ZtResult OutOfMemoryOrFailure(ZtResult step) {
  return step == ZTBASE_ERR_OUTOFMEMORY ? ZTBASE_ERR_OUTOFMEMORY : ZTBASE_ERR_FAIL;
}

// Configuration or log folder: <local_data_path>/<leaf>/ when first.cfg beside the executable names
// one, else <home>.<application>/<leaf>/, the process name standing for a null application.
ZtResult GetDataFolder(const char* application, const char* leaf, ZtChar* path, ZtUInt size) {
  if (!path || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    char exe[kExePathArea];
    char exeFolder[kExePathArea];
    if (ZtResult r = ZtBase_GetModuleName(nullptr, exe, sizeof exe)) return OutOfMemoryOrFailure(r);
    if (ZtResult r = ZtBase_GetFilePath(exe, exeFolder, sizeof exeFolder)) return OutOfMemoryOrFailure(r);
    const std::string overrideFile = std::string(exeFolder) + "first.cfg";

    // Large enough for any folder a caller could be given back; a longer value is refused, not cut.
    char dataPath[1024] = "";
    const ZtResult read = ZtBase_GetProfileString(overrideFile.c_str(), "constraints", "local_data_path", "",
                                                  dataPath, sizeof dataPath);
    if (read == ZTBASE_ERR_FAIL || read == ZTBASE_ERR_OUTOFMEMORY) return read;
    std::string folder;
    if (dataPath[0] != '\0') {
      folder = dataPath;
      if (folder.back() != '/') folder += '/';
    } else {
      char process[kProcessNameArea];
      if (!GetHomeFolder(folder)) return ZTBASE_ERR_FAIL;
      if (!application) {
        if (ZtResult r = ZtBase_GetProcessName(process, sizeof process)) return OutOfMemoryOrFailure(r);
        application = process;
      }
      folder += '.';
      folder += application;
      folder += '/';
    }
    folder += leaf;
    folder += '/';
    return ztbase::CopyTextResult(folder, path, size);
  });
}

}  // namespace

ZtResult ZtBase_GetTmpPath(ZtChar* path, ZtUInt size) {
  if (!path || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::CopyTextResult(kTmpFolder, path, size);
}

ZtResult ZtBase_GetCurrentDir(ZtChar* path, ZtUInt size) {
  if (!path || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    char work[kPathArea];
    if (!getcwd(work, sizeof work)) return ZTBASE_ERR_FAIL;
    std::string folder(work);
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (folder.size() >= kPathArea) return ZTBASE_ERR_FAIL;
    return ztbase::CopyTextResult(folder, path, size);
  });
}

ZtResult ZtBase_SetCurrentDir(const ZtChar* path) {
  if (!path) return ZTBASE_ERR_INVALIDARG;
  return chdir(path) == 0 ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}

ZtResult ZtBase_CreateDir(const ZtChar* path) {
  if (!path) return ZTBASE_ERR_INVALIDARG;
  const size_t length = strlen(path);
  if (length >= kPathArea) return ZTBASE_ERR_FAIL;
  char work[kPathArea];
  memcpy(work, path, length + 1);

  // Each prefix ending before a '/' is one folder to make, then the whole path; a prefix that exists is
  // left alone (when it is a file, the next mkdir fails).
  auto makeMissing = [&](const char* part) {
    if (part[0] == '\0' || PathExists(part)) return true;
    if (mkdir(part, 0777) == 0 || errno == EEXIST) return true;  // EEXIST: made meanwhile by another
    ErrorLog(ztbase::logHandle(), "ZtBase_CreateDir: mkdir fail, %s errno=%d", path, errno);
    return false;
  };
  for (size_t i = 0; i < length; ++i) {
    if (work[i] != '/') continue;
    work[i] = '\0';
    bool made = makeMissing(work);
    work[i] = '/';
    if (!made) return ZTBASE_ERR_OPENFAIL;
  }
  return makeMissing(work) ? ZTBASE_ERR_OK : ZTBASE_ERR_OPENFAIL;
}

ZtResult ZtBase_DeleteDir(const ZtChar* path) {
  if (!path) return ZTBASE_ERR_INVALIDARG;
  return rmdir(path) == 0 ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}

ZtResult ZtBase_DeleteFile(const ZtChar* path) {
  if (!path) return ZTBASE_ERR_INVALIDARG;
  return unlink(path) == 0 ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}

ZtResult ZtBase_GetModuleName(ZtPointer addr, ZtChar* name, ZtUInt size) {
  if (!name || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    std::string modulePath;
    if (addr) {
      Dl_info info;
      if (dladdr(addr, &info) == 0 || !info.dli_fname || !info.dli_fname[0]) return ZTBASE_ERR_FAIL;
      modulePath = info.dli_fname;
    } else if (!ReadExecutablePath(modulePath)) {
      return ZTBASE_ERR_FAIL;
    }
    return ztbase::CopyTextResult(modulePath, name, size);
  });
}

ZtResult ZtBase_GetUuid(ZtChar* uuid, ZtUInt size) {
  if (!uuid || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    return ztbase::CopyTextResult(NewUuidText(), uuid, size);
  });
}

ZtResult ZtBase_GetTmpFileName(const ZtChar* suffix, ZtChar* name, ZtUInt size) {
  if (!name || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    std::string fileName = kTmpFolder + NewUuidText();
    if (suffix && suffix[0] != '\0') {
      fileName += '.';
      fileName += suffix;
    }
    if (fileName.size() >= kTmpNameArea) return ZTBASE_ERR_FAIL;
    return ztbase::CopyTextResult(fileName, name, size);
  });
}

ZtResult ZtBase_GetDocumentsPath(ZtChar* path, ZtUInt size) {
  if (!path || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    std::string folder;
    if (!GetHomeFolder(folder)) return ZTBASE_ERR_FAIL;
    folder += DocumentsFolderName();
    if (folder.back() != '/') folder += '/';
    if (folder.size() >= kPathArea) return ZTBASE_ERR_FAIL;
    return ztbase::CopyTextResult(folder, path, size);
  });
}

ZtResult ZtBase_GetProcessName(ZtChar* name, ZtUInt size) {
  if (!name || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    std::string exe;
    if (!ReadExecutablePath(exe)) return ZTBASE_ERR_FAIL;
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return ZTBASE_ERR_FAIL;
    std::string process = exe.substr(slash + 1);
    size_t dot = process.rfind('.');
    if (dot != std::string::npos) process.erase(dot);
    return ztbase::CopyTextResult(process, name, size);
  });
}

ZtResult ZtBase_GetConfigPath(ZtChar* path, ZtUInt size) { return GetDataFolder(nullptr, "Cfg", path, size); }

ZtResult ZtBase_GetAppConfigPath(const ZtChar* application, ZtChar* path, ZtUInt size) {
  if (!application || !application[0]) return ZTBASE_ERR_INVALIDARG;
  return GetDataFolder(application, "Cfg", path, size);
}

ZtResult ZtBase_GetLogFilePath(ZtChar* path, ZtUInt size) { return GetDataFolder(nullptr, "Log", path, size); }
