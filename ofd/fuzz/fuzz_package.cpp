// Makes the libofd fuzzers' inputs into packages in a private folder.
#include "fuzz_package.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <vector>

namespace ofdfuzz {

namespace {

const char* const kPartNames[] = {"OFD.xml", "Doc_0/Document.xml", "Doc_0/DocumentRes.xml",
                                  "Doc_0/Pages/Page_0/Content.xml"};

// The private folder, kept as plain characters: the exit handler that removes it runs after
// static strings are gone.
char g_workDir[] = "/tmp/fuzz_ofdXXXXXX";

// Removes the private folder when the fuzzer ends, so that runs leave nothing in /tmp.
void RemoveWorkDir() {
  const std::string dir = g_workDir;
  EmptyFolder(dir + "/out");
  rmdir((dir + "/out").c_str());
  EmptyFolder(dir);
  rmdir(dir.c_str());
}

}  // namespace

const std::string& WorkDir() {
  static const std::string dir = [] {
    if (!mkdtemp(g_workDir)) abort();
    atexit(RemoveWorkDir);
    return std::string(g_workDir);
  }();
  return dir;
}

bool WriteInputPackage(const std::string& path, const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 'P') {  // a zip file as it stands
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
  }
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1E && parts.size() < 4) {
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return false;
  for (size_t i = 0; i < parts.size(); ++i)
    zip_file_add(z, kPartNames[i], zip_source_buffer(z, parts[i].data(), parts[i].size(), 0), 0);
  static const char media[] = "image";
  zip_file_add(z, "Doc_0/Res/image_1.jpg", zip_source_buffer(z, media, sizeof media - 1, 0), 0);
  return zip_close(z) == 0;
}

void EmptyFolder(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") unlink((dir + "/" + name).c_str());
  }
  closedir(d);
}

}  // namespace ofdfuzz
