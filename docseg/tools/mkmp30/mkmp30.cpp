// mkmp30: builds the built-in model of libdocseg's MP30 recogniser from Debian's fonts.
//   train <repository root> [threads] [renders]   the model, its code tables, class list and report
//   evaluate <repository root> [threads]            the evaluation of the built-in model alone
//   class-list <output file>                        the class list alone
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "mkmp30.h"

int main(int argc, char** argv) {
  if (argc >= 3 && argc <= 5 && strcmp(argv[1], "train") == 0) {
    mkmp30::Settings s;
    s.root = argv[2];
    if (argc >= 4 && atoi(argv[3]) > 0) s.threads = atoi(argv[3]);
    if (argc >= 5 && atoi(argv[4]) > 0) s.variants = atoi(argv[4]);
    return mkmp30::RunTrain(s);
  }
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "evaluate") == 0) {
    mkmp30::Settings s;
    s.root = argv[2];
    if (argc == 4 && atoi(argv[3]) > 0) s.threads = atoi(argv[3]);
    return mkmp30::EvaluateBuiltin(s);
  }
  if (argc == 3 && strcmp(argv[1], "class-list") == 0) {
    mkmp30::ClassSetList list;
    std::string error;
    if (!mkmp30::BuildClasses(MKMP30_TEXT_DATA, &list, &error)) {
      fprintf(stderr, "mkmp30: %s\n", error.c_str());
      return 1;
    }
    const std::string text = mkmp30::ClassListText(list);
    FILE* f = fopen(argv[2], "wb");
    if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
      fprintf(stderr, "mkmp30: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  fprintf(stderr, "usage: mkmp30 train <repository root> [threads] [renders] | mkmp30 evaluate <repository root> [threads] | "
                  "mkmp30 class-list <output file>\n");
  return 2;
}
