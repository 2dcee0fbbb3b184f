// Log files per module: opening, formatting and appending records under one lock.
#include "paluxlog.h"

#include "log_folder.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>

#include <mutex>
#include <string>

namespace {

// Writes printf-style records to one file per module. EnableLog only stores the names; the first
// record resolves the path and creates the folders, and every record then opens the file, appends
// one line and closes it. A single mutex guards the file work, the remembered product and the
// release of a handle.
struct LogRecord {
  std::string product;
  std::string module;
  std::string path;  // empty until the first record resolves it
};

// One lock for every log: records are short and the files few.
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

// Creates every missing folder of `dir` (which ends with '/').
bool makeFolders(const std::string& dir) {
  // Starting at 1 skips the root slash: "/a/b/" creates "/a" and then "/a/b". Without the final
  // slash the last folder would not be made.
  for (size_t pos = 1; pos < dir.size(); ++pos) {
    if (dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

void writeRecord(PaluxLogHandle handle, const char* level, const char* format, va_list args) {
  if (!handle || !format) return;
  auto* log = static_cast<LogRecord*>(handle);

  char text[4096];
  // A message longer than 4095 bytes is cut to fit; it is never written past the buffer.
  vsnprintf(text, sizeof text, format, args);

  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm tmv;
  localtime_r(&tv.tv_sec, &tmv);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tmv);

  std::lock_guard<std::mutex> guard(logMutex());
  if (log->path.empty()) {
    // The lock is already held and is not recursive. This works because EnableLog never stores an
    // empty product, so LogFolder does not take the lock again.
    std::string folder = paluxlog::LogFolder(log->product);
    if (!makeFolders(folder)) return;
    // The path is stored only once the folders exist, so after a failure the next record tries
    // again.
    log->path = folder + log->module + ".log";
  }
  FILE* f = fopen(log->path.c_str(), "a");
  if (!f) return;
  fprintf(f, "%s.%03ld [%s] %s\n", stamp, static_cast<long>(tv.tv_usec / 1000), level, text);
  fclose(f);
}

}  // namespace

namespace paluxlog {

// Callers must hold logMutex while they use the returned reference.
std::string& rememberedProduct() {
  static std::string product = "WexaScan";
  return product;
}

void RememberProduct(const std::string& product) {
  std::lock_guard<std::mutex> guard(logMutex());
  rememberedProduct() = product;
}

std::string LogFolder(const std::string& product) {
  std::string name = product;
  if (name.empty()) {
    std::lock_guard<std::mutex> guard(logMutex());
    name = rememberedProduct();
  }
  const char* dir = getenv("WEXA_LOG_DIR");
  std::string folder;
  // The variable replaces the whole path, so with it set every product shares one folder.
  // Otherwise product "WexaScan" with HOME=/home/u gives "/home/u/.WexaScan/Log/".
  if (dir && *dir) {
    folder = dir;
  } else {
    const char* home = getenv("HOME");
    folder = std::string(home && *home ? home : "/tmp") + "/." + name + "/Log";
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace paluxlog

PaluxLogHandle EnableLog(int /*flags*/, const char* product, const char* module) {
  if (!product || !module) return nullptr;
  auto* log = new LogRecord;
  log->product = *product ? product : "WexaScan";
  log->module = *module ? module : "default";
  paluxlog::RememberProduct(log->product);
  return log;
}

void DisableLog(PaluxLogHandle handle) {
  if (!handle) return;
  // Waits for a record being written; the handle must not be used by any thread afterwards.
  std::lock_guard<std::mutex> guard(logMutex());
  delete static_cast<LogRecord*>(handle);
}

// A variadic function cannot pass its "..." on, so each level gets its own function that turns the
// arguments into a va_list for writeRecord.
#define PALUXLOG_LEVEL_FUNCTION(name, level)                  \
  void name(PaluxLogHandle handle, const char* format, ...) { \
    va_list args;                                             \
    va_start(args, format);                                   \
    writeRecord(handle, level, format, args);                 \
    va_end(args);                                             \
  }

PALUXLOG_LEVEL_FUNCTION(ErrorLog, "ERROR")
PALUXLOG_LEVEL_FUNCTION(InfoLog, "INFO")
PALUXLOG_LEVEL_FUNCTION(WarnLog, "WARN")
PALUXLOG_LEVEL_FUNCTION(DebugLog, "DEBUG")
PALUXLOG_LEVEL_FUNCTION(CriticalLog, "CRITICAL")
