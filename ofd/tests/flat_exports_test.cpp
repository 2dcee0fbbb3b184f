// libofd exports its flat LibOfd interface unmangled and nothing of its own beyond it.
#include <gtest/gtest.h>
#include <stdio.h>

#include <set>
#include <string>

namespace {

// These names must all be found in the library's symbol table; a function added to the flat
// interface is only required to be exported once it is listed here.
const char* const kExpectedExports[] = {
    "LibOfdNewSize",      "LibOfdNewRect",     "LibOfdNewColorRGBA",        "LibOfdNewTextData",
    "LibOfdNewPageData",  "LibOfdNewDocInfo",  "LibOfdNewActionClick",      "LibOfdNewOutline",
    "LibOfdNewMakeOfdOpt", "LibOfdNewDocData", "LIBOFD_VER",      "LibOfdCreateFile",
    "LibOfdAddDocInfo",   "LibOfdAddPages",    "LibOfdAddOutlines",         "LibOfdClose",
    "LibOfdDiscard",      "LibOfdMakeOfd",     "LibOfdPageCount",           "LibOfdExtractPageImageAll",
    "LibOfdExtractPageImage",
};

TEST(FlatExports, OnlyTheLibOfdInterfaceLeavesTheLibrary) {
  // Global symbols only: MIPS keeps local symbols in the dynamic table too.
  std::string cmd = std::string("nm -D --defined-only --extern-only '") + LIBOFD_LIBRARY_PATH + "'";
  // The command line quotes the library path, so a path with spaces stays one argument.
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> symbols;
  char line[1024];
  while (fgets(line, sizeof line, p)) {
    char addr[64], kind[8], name[900];
    // Each width is one less than its array, leaving room for the terminator. Lines without all
    // three fields are skipped.
    if (sscanf(line, "%63s %7s %899s", addr, kind, name) == 3) symbols.insert(name);
  }
  // The exit status tells a failed nm run from a library that exports nothing.
  ASSERT_EQ(0, pclose(p));
  for (const char* name : kExpectedExports) EXPECT_TRUE(symbols.count(name)) << name << " is not exported";
  // The reverse check: rfind(prefix, 0) == 0 means "starts with", so a mangled C++ name, which
  // begins with _Z, is reported as a leak.
  for (const auto& s : symbols)
    EXPECT_TRUE(s.rfind("LibOfd", 0) == 0 || s == "LIBOFD_VER" || s.rfind("LIBOFD", 0) == 0) << s << " leaks out";
}

}  // namespace
