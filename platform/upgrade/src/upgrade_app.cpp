// ZtUpgradeApp stand-in: writes where it runs from and what it was given, for the caller to check.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  char self[PATH_MAX] = {0};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) self[n] = '\0';
  std::string record;
  const char* target = getenv("WEXA_UPGRADE_RECORD");
  if (target && *target) {
    record = target;
  } else {
    record = self;
    record = record.substr(0, record.rfind('/') + 1) + "arguments.txt";
  }
  FILE* out = fopen(record.c_str(), "w");
  if (!out) return 1;
  fprintf(out, "%s\n", self);
  for (int i = 1; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
  return fclose(out) == 0 ? 0 : 1;
}
