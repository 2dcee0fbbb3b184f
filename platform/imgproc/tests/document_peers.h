// Helpers of the document tests: a scratch folder, file contents, and outside programs (qpdf,
// pdftotext, pdfimages, unzip, xmllint) run on what the library wrote.
#ifndef IMGPROC_DOCUMENT_PEERS_H
#define IMGPROC_DOCUMENT_PEERS_H

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

namespace peers {

// A scratch folder removed with its files when the tests end.
inline const std::string& ScratchFolder() {
  struct Folder {
    std::string path;
    Folder() {
      char tmpl[] = "/tmp/imgproc-docXXXXXX";
      const char* made = mkdtemp(tmpl);
      path = made ? made : "";
    }
    ~Folder() {
      if (!path.empty())
        nftw(
            path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
            FTW_DEPTH | FTW_PHYS);
    }
  };
  static Folder folder;
  return folder.path;
}

inline std::string Scratch(const std::string& name) { return ScratchFolder() + "/" + name; }

inline std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Standard output and error of a shell command; *status its exit status.
inline std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    *status = -1;
    return out;
  }
  char chunk[4096];
  std::size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int rc = pclose(pipe);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

}  // namespace peers

#endif
