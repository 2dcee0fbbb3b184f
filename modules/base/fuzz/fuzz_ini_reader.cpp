// Fuzzes the INI reader and writer on arbitrary file contents: reads never overflow the
// caller's buffer, and a value written reads back unchanged.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ZtIni.h"

namespace {

std::string g_folder;  // work folder of this run, removed at exit

void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

std::string& iniPath() {
  static std::string path = [] {
    char tmpl[] = "/tmp/fuzz_iniXXXXXX";
    char* dir = mkdtemp(tmpl);
    if (!dir) abort();
    g_folder = dir;
    atexit(removeFolder);
    return g_folder + "/fuzz.ini";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = iniPath();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);

  // Section and key names taken from the input itself, so that matches happen.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string section = "a", key = "k";
  size_t open = text.find('['), close = text.find(']');
  if (open != std::string::npos && close != std::string::npos && close > open)
    section = text.substr(open + 1, close - open - 1);
  size_t eq = text.find('=');
  if (eq != std::string::npos) {
    size_t start = text.rfind('\n', eq);
    key = text.substr(start == std::string::npos ? 0 : start + 1, eq - (start == std::string::npos ? 0 : start + 1));
  }

  char small[8];
  ZtBase_GetProfileString(path.c_str(), section.c_str(), key.c_str(), "default-text", small, sizeof small);
  if (memchr(small, 0, sizeof small) == nullptr) abort();
  ZtUInt value = 0;
  ZtBase_GetProfileInt(path.c_str(), section.c_str(), key.c_str(), 7, &value);
  ZtBase_SearchProfileConfig(path.c_str(), section.c_str(), key.c_str());

  // A file holding a NUL byte cannot be rewritten from what a read sees: every change is refused and
  // leaves the file byte for byte.
  const bool holdsNul = memchr(data, 0, size) != nullptr;
  const ZtResult set = ZtBase_SetProfileString(path.c_str(), section.c_str(), key.c_str(), "v=1");
  if (holdsNul) {
    if (set == ZTBASE_ERR_OK) abort();
    ZtBase_RemoveProfileConfig(path.c_str(), section.c_str(), key.c_str());
    ZtBase_RemoveProfileSection(path.c_str(), section.c_str());
    FILE* back = fopen(path.c_str(), "rb");
    if (!back) abort();
    std::string after;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, back)) > 0;) after.append(chunk, n);
    fclose(back);
    if (after != text) abort();
    return 0;
  }
  // Lines of any length are read whole: whatever was written reads back.
  if (set == ZTBASE_ERR_OK) {
    char big[64];
    if (ZtBase_GetProfileString(path.c_str(), section.c_str(), key.c_str(), "", big, sizeof big) != ZTBASE_ERR_OK ||
        strcmp(big, "v=1") != 0)
      abort();
  }
  ZtBase_RemoveProfileConfig(path.c_str(), section.c_str(), key.c_str());
  ZtBase_RenameProfileSection(path.c_str(), section.c_str(), "renamed");
  ZtBase_RemoveProfileSection(path.c_str(), "renamed");
  return 0;
}
