// Log files of a product for a log manager: listing by module, exporting one module, deleting it.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "log_folder.h"
#include "paluxlog.h"

namespace {

// Finds, lists, joins and deletes the log files of one product. The public calls resolve the
// folder through folderOf and read it afresh each time, so no state is kept between them. A file
// belongs to the module named by the text before its first dot, and every list is built from
// sorted names, which also fixes the order of an export. Lists returned to the caller are heap
// arrays ended by a null pointer, and ReleaseStringList relies on that ending.
bool isLogName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0 && name[0] != '.';
}

// "app.log" and "app.1.log" both give "app".
std::string moduleOf(const std::string& name) { return name.substr(0, name.find('.')); }

// Names of the *.log files in the folder, sorted; false when the folder cannot be read.
bool listLogFiles(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (struct dirent* entry = readdir(dir))
    if (isLogName(entry->d_name)) names.emplace_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

std::vector<std::string> moduleFiles(const std::string& folder, const std::string& module) {
  std::vector<std::string> names, files;
  // A module containing a slash is refused, so the name cannot point outside the log folder. An
  // unreadable folder gives the same empty result as a module without files.
  if (module.empty() || module.find('/') != std::string::npos || !listLogFiles(folder, names)) return files;
  for (const std::string& name : names)
    if (moduleOf(name) == module) files.push_back(folder + name);
  return files;
}

char** toList(const std::vector<std::string>& texts) {
  if (texts.empty()) return nullptr;
  // The extra slot is zeroed by calloc and serves as the terminator.
  char** list = static_cast<char**>(calloc(texts.size() + 1, sizeof(char*)));
  if (!list) return nullptr;
  for (size_t i = 0; i < texts.size(); ++i) list[i] = strdup(texts[i].c_str());
  return list;
}

std::string folderOf(const char* product) { return paluxlog::LogFolder(product && *product ? product : ""); }

}  // namespace

int GetLogFileDir(const char* product, const char* /*reserved*/, char* buffer, unsigned size) {
  if (!buffer || size == 0) return 3;
  const std::string folder = folderOf(product);
  // The terminator counts too: a folder of 10 characters needs a size of at least 11.
  if (folder.size() + 1 > size) {
    buffer[0] = '\0';
    return 1;
  }
  memcpy(buffer, folder.c_str(), folder.size() + 1);
  return 0;
}

char** GetLogFileModuleList(const char* product, const char* /*reserved*/) {
  std::vector<std::string> names, modules;
  if (!listLogFiles(folderOf(product), names)) return nullptr;
  for (const std::string& name : names) {
    const std::string module = moduleOf(name);
    if (!module.empty() && std::find(modules.begin(), modules.end(), module) == modules.end())
      modules.push_back(module);
  }
  return toList(modules);
}

char** GetLogFileNameList(const char* product, const char* /*reserved*/, const char* module) {
  if (!module) return nullptr;
  return toList(moduleFiles(folderOf(product), module));
}

void ReleaseStringList(char** list) {
  if (!list) return;
  for (char** p = list; *p; ++p) free(*p);
  free(list);
}

int ExportLogFile(const char* product, const char* /*reserved*/, const char* module, const char* destination) {
  if (!module || !destination || !*destination) return 3;
  const std::vector<std::string> files = moduleFiles(folderOf(product), module);
  if (files.empty()) return 9;
  // The output grows under a temporary name, so an existing destination stays untouched until the
  // rename replaces it in one step.
  const std::string temporary = std::string(destination) + ".part";
  FILE* out = fopen(temporary.c_str(), "wb");
  if (!out) return 4;
  bool ok = true;
  char block[65536];
  for (const std::string& file : files) {
    FILE* in = fopen(file.c_str(), "rb");
    if (!in) {
      ok = false;
      break;
    }
    size_t n;
    while (ok && (n = fread(block, 1, sizeof block, in)) > 0) ok = fwrite(block, 1, n, out) == n;
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    ok = ok && !ferror(in);
    fclose(in);
    if (!ok) break;
  }
  // fclose stands first so that it runs even after a failure, and because buffered data may only
  // fail to be written at this point.
  ok = (fclose(out) == 0) && ok;
  if (!ok || rename(temporary.c_str(), destination) != 0) {
    unlink(temporary.c_str());
    return 4;
  }
  return 0;
}

int DeleteLogFile(const char* product, const char* /*reserved*/, const char* module) {
  if (!module) return 3;
  int result = 0;
  // A file that cannot be removed does not stop the loop; the remaining ones are still tried.
  for (const std::string& file : moduleFiles(folderOf(product), module))
    if (unlink(file.c_str()) != 0) result = 1;
  return result;
}
