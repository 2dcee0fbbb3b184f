// mkmodels: builds the tables of libocrcore's built-in Chinese models. So far it writes the class
// list that follows from the code tables (index, character, GBK and Big5 codes), checked against
// the recogniser's anchors. Usage: mkmodels class-list <output file>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "class_list.h"

int main(int argc, char** argv) {
  if (argc != 3 || strcmp(argv[1], "class-list") != 0) {
    fprintf(stderr, "usage: mkmodels class-list <output file>\n");
    return 2;
  }
  std::vector<mkmodels::ClassEntry> classes;
  std::string error;
  if (!mkmodels::BuildClassList(&classes, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    return 1;
  }
  const std::vector<std::string> failures = mkmodels::CheckAnchors(classes);
  for (const std::string& f : failures) fprintf(stderr, "mkmodels: anchor: %s\n", f.c_str());
  if (!failures.empty()) return 1;
  const std::string tmp = std::string(argv[2]) + ".tmp";
  FILE* out = fopen(tmp.c_str(), "w");
  if (out == nullptr) {
    fprintf(stderr, "mkmodels: cannot write %s\n", tmp.c_str());
    return 1;
  }
  fprintf(out, "# Class list of the built-in Chinese models; made from the repository root by:\n# cmake --build build/asan --target mkmodels && build/asan/bin/mkmodels class-list ocr/tools/mkmodels/classes.tsv\n");
  fprintf(out, "# index\tunicode\tgbk\tbig5 (codes lead byte first; 0 for none; unicode 0: not built yet)\n");
  for (size_t i = 0; i < classes.size(); ++i) {
    const mkmodels::ClassEntry& e = classes[i];
    fprintf(out, "%zu\tU+%04X\t%04X\t%04X\n", i, e.unicode, (unsigned)((e.gbk & 0xFF) << 8 | e.gbk >> 8),
            (unsigned)((e.big5 & 0xFF) << 8 | e.big5 >> 8));
  }
  const bool written = fclose(out) == 0;
  if (!written || rename(tmp.c_str(), argv[2]) != 0) {
    fprintf(stderr, "mkmodels: cannot write %s\n", argv[2]);
    remove(tmp.c_str());
    return 1;
  }
  return 0;
}
