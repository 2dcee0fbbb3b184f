// mkmodels: builds the tables of libocrcore's built-in Chinese models. Subcommands:
//   class-list <output file>   the class list (index, character, GBK and Big5 codes)
// Every subcommand checks the recogniser's anchors first and writes through a temporary file.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "class_list.h"
#include "text_data.h"

namespace {

// Builds the classes and checks the anchors; false after printing why.
bool Classes(std::vector<mkmodels::ClassEntry>* classes) {
  std::string error;
  if (!mkmodels::BuildClassList(mkmodels::DefaultDataDir(), classes, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    return false;
  }
  const std::vector<std::string> failures = mkmodels::CheckAnchors(*classes);
  for (const std::string& f : failures) fprintf(stderr, "mkmodels: anchor: %s\n", f.c_str());
  return failures.empty();
}

// Writes text to path through path.tmp, so a failed run leaves the old file.
bool WriteFile(const char* path, const std::string& text) {
  const std::string tmp = std::string(path) + ".tmp";
  FILE* out = fopen(tmp.c_str(), "wb");
  bool ok = out != nullptr && fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out != nullptr) ok = fclose(out) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path) != 0) {
    fprintf(stderr, "mkmodels: cannot write %s\n", path);
    remove(tmp.c_str());
    return false;
  }
  return true;
}

int ClassList(const char* path) {
  std::vector<mkmodels::ClassEntry> classes;
  if (!Classes(&classes)) return 1;
  std::string text =
      "# Class list of the built-in Chinese models; made from the repository root by:\n"
      "# cmake --build build/asan --target mkmodels && build/asan/bin/mkmodels class-list "
      "ocr/tools/mkmodels/classes.tsv\n"
      "# index\tunicode\tgbk\tbig5 (codes lead byte first; 0 for none)\n";
  for (size_t i = 0; i < classes.size(); ++i) {
    const mkmodels::ClassEntry& e = classes[i];
    char line[64];
    snprintf(line, sizeof line, "%zu\tU+%04X\t%04X\t%04X\n", i, e.unicode, (unsigned)((e.gbk & 0xFF) << 8 | e.gbk >> 8),
             (unsigned)((e.big5 & 0xFF) << 8 | e.big5 >> 8));
    text += line;
  }
  return WriteFile(path, text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "class-list") == 0) return ClassList(argv[2]);
  fprintf(stderr, "usage: mkmodels class-list <output file>\n");
  return 2;
}
