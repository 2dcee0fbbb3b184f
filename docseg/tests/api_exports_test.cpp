// The shared library as a caller sees it: only its entry points leave it, and it
// needs nothing at run time beyond the C and C++ runtime and the mathematics library.
#include <gtest/gtest.h>
#include <stdio.h>

#include <set>
#include <string>

#include "docseg.h"

namespace {

std::set<std::string> ReadWords(const std::string& cmd, int field) {
  std::set<std::string> out;
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  if (!p) return out;
  char line[1024];
  while (fgets(line, sizeof line, p)) {
    char a[256], b[256], c[512];
    int n = sscanf(line, "%255s %255s %511s", a, b, c);
    if (field == 3 && n == 3 && b[0] != 'A') out.insert(c);
    if (field == 0) {
      std::string s(line);
      size_t l = s.find("(NEEDED)"), o = s.find('['), e = s.find(']');
      if (l != std::string::npos && o != std::string::npos && e != std::string::npos) out.insert(s.substr(o + 1, e - o - 1));
    }
  }
  EXPECT_EQ(0, pclose(p));
  return out;
}

TEST(Exports, OnlyTheEntryPoints) {
  // Global symbols only: MIPS keeps local symbols in the dynamic table too.
  std::set<std::string> defined =
      ReadWords(std::string("nm -D --defined-only --extern-only '") + DOCSEG_LIBRARY_PATH + "'", 3);
  defined.erase("_init");
  defined.erase("_fini");
  const std::set<std::string> expected = {"GetFormStructure", "FreeFormStructure", "skew", "seg", "segRect", "segPath", "DelLink"};
  EXPECT_EQ(expected, defined);
}

TEST(Exports, NeedsOnlyTheRuntime) {
  std::set<std::string> needed = ReadWords(std::string("readelf -d '") + DOCSEG_LIBRARY_PATH + "'", 0);
  const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1"};
  for (const std::string& n : needed) {
    // The sanitizer runtimes of the test build are not the library's own dependencies.
    if (n.rfind("libasan", 0) == 0 || n.rfind("libubsan", 0) == 0) continue;
    EXPECT_TRUE(allowed.count(n)) << n;
  }
}

}  // namespace
