// Discovery of the installed SANE backends: machine names, the dll.d folder and the library paths.
#include "backend_discovery.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

namespace ztsane {

const char kSaneDllDir[] = "/etc/sane.d/dll.d";

namespace {

// Paths and symbol names are formed in 256-byte buffers in the rest of the suite; keep to that.
constexpr size_t kPathRoom = 256;

// The first line a command prints, cut at its first newline; "" when it cannot be run.
std::string FirstLineOf(const char* command, size_t maxBytes) {
  FILE* pipe = popen(command, "r");
  if (!pipe) return "";
  std::string text(maxBytes, '\0');
  size_t got = fread(&text[0], 1, maxBytes, pipe);
  pclose(pipe);
  text.resize(got);
  size_t newline = text.find('\n');
  if (newline != std::string::npos) text.resize(newline);
  return text;
}

void TrimTrailingSpace(std::string& text) {
  size_t end = text.size();
  while (end > 0 && strchr(" \t\r\n\v\f", text[end - 1]) && text[end - 1] != '\0')
    --end;
  text.resize(end);
}

}  // namespace

ZtResult ReadMachineNames(MachineNames& names) {
  names.processor = FirstLineOf("arch", 255);
  names.system = FirstLineOf("cat /etc/issue | cut -d' ' -f1", 1024);
  return names.processor.empty() || names.system.empty() ? ZTBASE_ERR_FAIL : ZTBASE_ERR_OK;
}

std::string ReadBackendName(const std::string& file) {
  FILE* in = fopen(file.c_str(), "r");
  if (!in) return "";
  std::string name = ReadBackendNameFrom(in);
  fclose(in);
  return name;
}

std::string ReadBackendNameFrom(FILE* in) {
  std::string name;
  char buffer[kPathRoom];
  while (fgets(buffer, sizeof buffer, in)) {
    std::string line(buffer);
    bool whole = !line.empty() && line.back() == '\n';
    if (!whole && !feof(in)) {
      // Longer than any backend name can be: skip the rest of it, and take no name from it.
      int c;
      while ((c = fgetc(in)) != EOF && c != '\n') {
      }
      if (line[0] == '#') continue;
      break;
    }
    if (line[0] == '#') continue;
    TrimTrailingSpace(line);
    // A line of white space only counts as empty: the name is on a later line.
    if (line.empty()) continue;
    name = line;
    break;
  }
  return name;
}

bool IsSafeBackendName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool FilterDeviceSource(const std::string& name) { return name.compare(0, 8, "wexasane") != 0; }

std::string BackendLibraryPath(const MachineNames& names, const std::string& backend,
                               const std::string& libraryDir) {
  std::string path;
  if (!libraryDir.empty()) {
    path = libraryDir + "/libsane-" + backend + ".so.1";
  } else if (names.system == "NeoKylin") {
    path = "/usr/lib64/sane/libsane-" + backend + ".so.1";
  } else {
    // Debian names the 64-bit little-endian MIPS folder mips64el, while `arch` says mips64.
    std::string processor = names.processor == "mips64" ? "mips64el" : names.processor;
    path = "/usr/lib/" + processor + "-linux-gnu/sane/libsane-" + backend + ".so.1";
  }
  return path.size() < kPathRoom ? path : "";
}

ZtResult ListBackends(const std::string& dllDir, const MachineNames& names, std::vector<BackendEntry>& out,
                      const std::string& libraryDir) {
  DIR* dir = opendir(dllDir.c_str());
  if (!dir) return ZTBASE_ERR_OK;
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    std::string file = dllDir + "/" + entry->d_name;
    if (file.size() >= kPathRoom) continue;
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    std::string name = ReadBackendName(file);
    if (!IsSafeBackendName(name) || FilterDeviceSource(name)) continue;
    std::string path = BackendLibraryPath(names, name, libraryDir);
    if (path.empty()) continue;
    out.emplace_back(name, path);
  }
  closedir(dir);
  return ZTBASE_ERR_OK;
}

}  // namespace ztsane
