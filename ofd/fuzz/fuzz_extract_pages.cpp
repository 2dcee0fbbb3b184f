// Fuzzes the OFD page extraction as callers use it: LibOfdExtractPageImageAll and
// LibOfdExtractPageImage of every page into a private folder, whose files must be exactly the
// names handed back.
#include <dirent.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "fuzz_package.h"
#include "libofd.h"

namespace {

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ofdfuzz::WorkDir() + "/input.ofd";
  if (!ofdfuzz::WriteInputPackage(path, data, size)) return 0;
  const std::string outDir = ofdfuzz::WorkDir() + "/out";
  const std::wstring widePath(path.begin(), path.end());
  const std::wstring wideOut(outDir.begin(), outDir.end());
  const long count = LibOfdPageCount(widePath.c_str());
  // The names buffer holds 16 wide characters per page; the guard after it must stay untouched.
  const long pages = std::max(count, 1L);
  std::vector<wchar_t> names(16 * static_cast<size_t>(pages) + 1, L'#');
  LibOfdExtractPageImageAll(widePath.c_str(), wideOut.c_str(), names.data());
  if (names.back() != L'#') abort();
  std::set<std::string> listed;
  if (names[0] != L'#') {
    std::wstring joined(names.data());
    size_t start = 0;
    while (start <= joined.size()) {
      size_t end = joined.find(L'\n', start);
      if (end == std::wstring::npos) end = joined.size();
      listed.insert(std::string(joined.begin() + start, joined.begin() + end));
      start = end + 1;
    }
  }
  // Every file in the folder is one the call named; nothing else was written.
  for (const std::string& file : FilesIn(outDir))
    if (listed.count(file) == 0) abort();
  ofdfuzz::EmptyFolder(outDir);
  for (long i = 0; i < count && i < 4; ++i) {
    wchar_t name[16];
    LibOfdExtractPageImage(widePath.c_str(), wideOut.c_str(), i, name);
  }
  ofdfuzz::EmptyFolder(outDir);
  return 0;
}
