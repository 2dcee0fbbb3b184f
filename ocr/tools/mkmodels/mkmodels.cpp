// mkmodels: builds the tables of libocrcore's built-in models. Subcommands:
//   class-list <output file>    the class list (index, character, GBK and Big5 codes)
//   code-tables <output file>   the engine's code tables and folds as C++ source
//   word-pairs <output file>    the MP50 model's word-pair section (index and lists, 129,024 bytes)
//   train <repository root> [threads] [renders] [scan renders] [rivals] [pairs] [counts] [anchored|refineonly]
//                               [guarded|pullonly] [plain]
//                               the trained models
//                               (builds with FreeType and Eigen; rivals trains the character templates away from
//                               Latin letters and digits and the look-alikes apart, pairs adds look-alikes that
//                               differ by one component, counts shares the templates out without the scanned renders,
//                               anchored lets these move a class's templates only beyond the other renders' reach,
//                               refineonly keeps them out of the clustering (they train in the refinement only),
//                               guarded keeps their pushes off the templates nearest to a clean render of their class,
//                               pullonly keeps them from pushing at all). Without a word it builds the committed
//                               tables: 6 renders, 1 scanned, rivals pairs anchored pullonly; words name the whole
//                               set, plain none of them (6 renders, none scanned: the tables before the retrains)
//   half-width <repository root> [threads]   the half-width stage of train alone, reported with its checksum, not written
//   symbols <repository root> [threads [away]]   the symbol stage of train alone on the compiled-in model, written
//                               into the MP50 tables (for trying the stage; away moves the templates from halves
//                               of Chinese glyphs; a train run brings back the committed tables)
//   western <repository root> [threads [trial]]   the Western engine's matrix and template databases
//                               (same; a trial names one of the builder's trial sets of added faces, western.h)
// Every subcommand checks the recogniser's anchors first and writes through a temporary file.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "class_list.h"
#include "code_tables.h"
#include "table_source.h"
#include "text_data.h"
#include "word_list_builder.h"
#include "word_pairs.h"
#ifdef MKMODELS_TRAIN
#include "train.h"
#include "western.h"
#endif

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

bool ReadFile(const char* path, std::string* text) {
  FILE* in = fopen(path, "rb");
  if (!in) return false;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), in)) > 0) text->append(buffer, n);
  bool ok = !ferror(in);
  fclose(in);
  return ok;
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

int CodeTablesCommand(const char* path) {
  std::vector<mkmodels::ClassEntry> classes;
  if (!Classes(&classes)) return 1;
  std::map<uint32_t, uint32_t> toSimplified;
  mkmodels::CodeTables tables;
  std::string error;
  if (!mkmodels::ReadTraditionalToSimplified(mkmodels::DefaultDataDir() + "/t2s_chars.tsv", &toSimplified, &error) ||
      !mkmodels::BuildCodeTables(classes, toSimplified, &tables, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    return 1;
  }
  const std::vector<std::string> failures = mkmodels::CheckCodeAnchors(tables);
  for (const std::string& f : failures) fprintf(stderr, "mkmodels: anchor: %s\n", f.c_str());
  if (!failures.empty()) return 1;
  return WriteFile(path, mkmodels::CodeTablesSource(tables)) ? 0 : 1;
}

int WordPairsCommand(const char* path) {
  std::vector<mkmodels::ClassEntry> classes;
  if (!Classes(&classes)) return 1;
  std::vector<uint8_t> bytes;
  mkmodels::WordPairs pairs;
  std::string error;
  if (!mkmodels::BuildWordPairSection(mkmodels::DefaultDataDir(), &bytes, &pairs, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    return 1;
  }
  printf("word pairs: %d words after %d first characters\n", pairs.words, pairs.firsts);
  return WriteFile(path, std::string(bytes.begin(), bytes.end())) ? 0 : 1;
}

// The Debian word lists the English word list can be built from, and the files they install.
const struct {
  const char* package;
  const char* path;
} kWordLists[] = {
    {"wamerican", "/usr/share/dict/american-english"},
    {"wamerican-small", "/usr/share/dict/american-english-small"},
    {"wamerican-large", "/usr/share/dict/american-english-large"},
};

int WordListCommand(const char* path, const char* package, int maxLength) {
  const char* list = nullptr;
  for (auto& w : kWordLists)
    if (strcmp(package, w.package) == 0) list = w.path;
  if (!list || maxLength < 1 || maxLength > 20) {
    fprintf(stderr, "mkmodels: wordlist takes wamerican, wamerican-small or wamerican-large and a length of 1 to 20\n");
    return 2;
  }
  std::string text;
  if (!ReadFile(list, &text)) {
    fprintf(stderr, "mkmodels: cannot read %s (package %s)\n", list, package);
    return 1;
  }
  // The version goes into the report lines, so a rebuild on another release shows in the diff.
  std::string command = std::string("dpkg-query -W -f='${Version}' ") + package;
  std::string version;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[128];
    while (fgets(buffer, sizeof(buffer), p)) version += buffer;
    pclose(p);
  }
  mkmodels::WordListReport report;
  report.package = std::string(package) + " " + (version.empty() ? "(version unknown)" : version);
  if (maxLength != 20) report.package += ", words of at most " + std::to_string(maxLength) + " letters";
  std::vector<uint8_t> image;
  if (!mkmodels::BuildWordListImage(mkmodels::KeepWords(text, maxLength), &image, &report)) {
    fprintf(stderr, "mkmodels: the trie builder failed\n");
    return 1;
  }
  printf("word list: %d words, %d states, %d final states, %d leaves, %.2f %% of random strings accepted\n",
         report.words, report.states, report.finals, report.leaves, 100.0 * report.randomRate);
  return WriteFile(path, mkmodels::WordListSource(image, report)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "class-list") == 0) return ClassList(argv[2]);
#ifdef MKMODELS_TRAIN
  if (argc >= 3 && argc <= 11 && strcmp(argv[1], "train") == 0)
    return mkmodels::RunTrain(mkmodels::TrainSettings::FromArguments(argc - 2, argv + 2));
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "half-width") == 0)
    return mkmodels::RunHalfWidth(mkmodels::TrainSettings::FromArguments(argc - 2, argv + 2));
  if (argc >= 3 && argc <= 5 && strcmp(argv[1], "symbols") == 0) {
    mkmodels::TrainSettings s = mkmodels::TrainSettings::FromArguments(argc == 5 ? 2 : argc - 2, argv + 2);
    s.symbolsAwayFromHalves = argc == 5 && strcmp(argv[4], "away") == 0;
    return mkmodels::RunSymbols(s);
  }
  if ((argc == 3 || argc == 4 || (argc == 5 && mkmodels::IsWesternTrial(argv[4]))) &&
      strcmp(argv[1], "western") == 0)
    return mkmodels::RunWestern(argv[2], argc >= 4 ? atoi(argv[3]) : 1, argc == 5 ? argv[4] : nullptr);
#endif
  if (argc == 3 && strcmp(argv[1], "code-tables") == 0) return CodeTablesCommand(argv[2]);
  if (argc == 3 && strcmp(argv[1], "word-pairs") == 0) return WordPairsCommand(argv[2]);
  if (argc >= 3 && argc <= 5 && strcmp(argv[1], "wordlist") == 0)
    return WordListCommand(argv[2], argc >= 4 ? argv[3] : "wamerican", argc == 5 ? atoi(argv[4]) : 20);
  fprintf(stderr, "usage: mkmodels class-list|code-tables|word-pairs <output file>\n"
                  "       mkmodels wordlist <output file> [wamerican|wamerican-small|wamerican-large [max length]]\n");
  return 2;
}
