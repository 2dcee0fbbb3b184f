// In-memory model of an INI file: ordered sections of ordered (key, value) pairs, and its load and save.
#ifndef ZTINIMODEL_H
#define ZTINIMODEL_H

#include <string>
#include <vector>

#include "ZtBaseDef.h"

namespace ztbase {

// Bytes the reader takes per line, terminator included; the rest of a longer line is read as further lines.
constexpr size_t kIniLineBuffer = 2048;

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

// Fills `model` from the file. 0; 9 when the file does not exist; 4 when it cannot be opened or read
// (then `model` is empty and `*sysError`, when given, holds errno).
ZtResult LoadIni(const char* path, IniModel& model, int* sysError = nullptr);

// Replaces the file with the model's normal form through a temporary file in the same folder that is
// synced and renamed over the old one, so a crash leaves either the old or the new file. A failure is
// logged and gives 4; the old file is then untouched. Temporary files of the same file left by writers
// that died (untouched for a minute and not locked) are removed first.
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
