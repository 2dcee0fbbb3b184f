// The ZtBase_ functions that build C++ texts answer 2 when an allocation fails, at whichever
// allocation it happens, and never let the exception reach their C caller.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ZtIni.h"
#include "ZtUtility.h"

namespace {

// Allocations through operator new left before the next one fails; negative: none fails.
long g_allocationsBeforeFailure = -1;
// Set when an allocation was made to fail.
bool g_failed = false;

}  // namespace

void* operator new(size_t size) {
  if (g_allocationsBeforeFailure == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (g_allocationsBeforeFailure > 0) --g_allocationsBeforeFailure;
  void* p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

namespace {

// Runs `call` with the n-th allocation failing, for n = 0, 1, ... until a run passes every
// allocation; every failing run must answer 2, and the run that allocated freely its usual answer.
void ExpectOutOfMemoryAtEveryAllocation(const char* what, const std::function<ZtResult()>& call,
                                        ZtResult usual) {
  for (long n = 0; n < 10000; ++n) {
    g_failed = false;
    g_allocationsBeforeFailure = n;
    ZtResult result = ZTBASE_ERR_FAIL;
    bool threw = false;
    try {
      result = call();
    } catch (...) {
      threw = true;
    }
    const bool allocationFailed = g_failed;
    g_allocationsBeforeFailure = -1;
    ASSERT_FALSE(threw) << what << ": an exception left the function at allocation " << n;
    if (!allocationFailed) {
      EXPECT_EQ(usual, result) << what;
      EXPECT_GT(n, 0) << what << " allocates nothing, so this drill proves nothing";
      return;
    }
    EXPECT_EQ(ZTBASE_ERR_OUTOFMEMORY, result) << what << ": allocation " << n << " failed";
  }
  ADD_FAILURE() << what << " never ran through";
}

TEST(BaseOutOfMemory, TextBuildingFunctionsAnswer2) {
  char folder[] = "/tmp/base_nomemXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  const std::string ini = std::string(folder) + "/p.ini";
  FILE* f = fopen(ini.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fputs("[s]\nk=value\n[t]\nn=4\n", f);
  fclose(f);
  const char* path = ini.c_str();
  // The working folder too is longer than a string's inline buffer.
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(folder));
  char text[512];
  // Long enough that no text of the path functions fits the strings' inline buffer.
  const char* file = "/a/folder/with/a/long/name/c.txt";
  const char* doubled = "/a//folder/with//a/long/name/c.txt";
  ZtUInt number = 0;
  const std::vector<std::pair<const char*, std::function<ZtResult()>>> calls = {
      {"GetFilePath", [&] { return ZtBase_GetFilePath(file, text, sizeof text); }},
      {"GetFileName", [&] { return ZtBase_GetFileName(file, text, sizeof text); }},
      {"GetFilePrefix", [&] { return ZtBase_GetFilePrefix(file, text, sizeof text); }},
      {"GetFileSuffix", [&] { return ZtBase_GetFileSuffix(file, text, sizeof text); }},
      {"StandardiseFileName", [&] { return ZtBase_StandardiseFileName(doubled, text, sizeof text); }},
      {"GetProfileString", [&] { return ZtBase_GetProfileString(path, "s", "k", "d", text, sizeof text); }},
      {"GetProfileInt", [&] { return ZtBase_GetProfileInt(path, "t", "n", 0, &number); }},
      {"SearchProfileConfig", [&] { return ZtBase_SearchProfileConfig(path, "s", "k"); }},
      {"SetProfileString", [&] { return ZtBase_SetProfileString(path, "s", "k", "value"); }},
      {"RenameProfileSection", [&] { return ZtBase_RenameProfileSection(path, "u", "v"); }},
      {"RemoveProfileConfig", [&] { return ZtBase_RemoveProfileConfig(path, "s", "none"); }},
      {"RemoveProfileSection", [&] { return ZtBase_RemoveProfileSection(path, "none"); }},
      {"GetCurrentDir", [&] { return ZtBase_GetCurrentDir(text, sizeof text); }},
      {"GetModuleName", [&] { return ZtBase_GetModuleName(nullptr, text, sizeof text); }},
      {"GetUuid", [&] { return ZtBase_GetUuid(text, sizeof text); }},
      {"GetTmpFileName", [&] { return ZtBase_GetTmpFileName("jpg", text, sizeof text); }},
      {"GetProcessName", [&] { return ZtBase_GetProcessName(text, sizeof text); }},
      {"GetConfigPath", [&] { return ZtBase_GetConfigPath(text, sizeof text); }},
  };
  for (const auto& [what, call] : calls) ExpectOutOfMemoryAtEveryAllocation(what, call, ZTBASE_ERR_OK);
  // What the changes wrote, whichever allocation failed, is the file as it was or as changed.
  char value[16] = "";
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetProfileString(path, "s", "k", "", value, sizeof value));
  EXPECT_STREQ("value", value);
  ASSERT_EQ(0, chdir(previous));
  unlink(path);
  rmdir(folder);
}

}  // namespace
