// In-memory model of an INI file: ordered sections of ordered (key, value) pairs, and its load and save.
#ifndef ZTINIMODEL_H
#define ZTINIMODEL_H

#include <string>
#include <vector>

#include "ZtBaseDef.h"

namespace ztbase {

// Largest INI file read or written: a real settings file holds kilobytes. A larger file is refused
// with kIniTooLarge and left as it is, and so is a change that would make one.
constexpr size_t kIniMaxFileBytes = size_t{16} << 20;
constexpr ZtResult kIniTooLarge = ZTBASE_ERR_MISMATCH;

struct IniPair {
  std::string key;
  std::string value;
};

struct IniSection {
  std::string name;  // the whole line that opened the section, brackets included, untrimmed
  std::vector<IniPair> pairs;
};

// Sections in file order, duplicates kept; the first match always wins.
using IniModel = std::vector<IniSection>;

// Fills `model` from the file; lines of any length are read whole. 0; 9 when the file does not exist;
// 4 when it cannot be opened or read, or is not a regular file (a FIFO, a device, a folder); 5 when it
// is larger than kIniMaxFileBytes. Then `model` is empty and `*sysError`, when given, holds errno.
// A load for a change (kChange) also refuses with 4 a file that holds a NUL byte, which a rewrite
// could not give back as it was.
enum class IniLoadPurpose { kRead, kChange };
ZtResult LoadIni(const char* path, IniModel& model, int* sysError = nullptr,
                 IniLoadPurpose purpose = IniLoadPurpose::kRead);

// Replaces the file with the model's normal form through a temporary file in the same folder that is
// synced and renamed over the old one, so a crash leaves either the old or the new file. A failure is
// logged and gives 4; the old file is then untouched. Temporary files of the same file left by writers
// that died (untouched for a minute and not locked) are removed first. A model whose text would pass
// kIniMaxFileBytes is not written: 5, logged, the old file untouched.
ZtResult SaveIni(const char* path, const IniModel& model);

// Serialises the changes of INI files between threads and processes: an advisory lock on the folder
// of the file, held from the load through the rewrite, so that no writer's change is lost to another's
// read-modify-write. Where the folder cannot be opened or locked the change goes ahead unlocked.
class IniChangeLock {
 public:
  explicit IniChangeLock(const char* path);
  ~IniChangeLock();
  IniChangeLock(const IniChangeLock&) = delete;
  IniChangeLock& operator=(const IniChangeLock&) = delete;

 private:
  int m_fd = -1;
};

// Logs a failed rewrite of `path` with the system error number.
void LogIniWriteFailure(const char* path, int sysError);

// First section whose name text equals `sectionText`; null when none.
IniSection* FindIniSection(IniModel& model, const std::string& sectionText);
// First pair of `section` whose key equals `key`; null when none.
IniPair* FindIniKey(IniSection& section, const std::string& key);

}  // namespace ztbase

#endif
