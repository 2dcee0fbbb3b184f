// The shared library exports the 28 ZtSane_ functions under their plain names, and nothing else.
#include <dlfcn.h>
#include <stdio.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Runs nm on the built library and compares the function names it exports with this set. Since
// whole sets are compared, a missing name fails the test just as an additional one does.
const std::set<std::string> kExports = {
    "ZtSane_CreateManager",        "ZtSane_DestroyManager",         "ZtSane_GetSourceCount",
    "ZtSane_GetSourceNameWithIndex", "ZtSane_OpenSource",           "ZtSane_OpenDefaultSource",
    "ZtSane_OpenSelectedSource",   "ZtSane_CloseSource",            "ZtSane_GetSourceName",
    "ZtSane_GetDeviceCount",       "ZtSane_GetDeviceNameWithIndex", "ZtSane_OpenDevice",
    "ZtSane_OpenSelectedDevice",   "ZtSane_CloseDevice",            "ZtSane_GetDeviceName",
    "ZtSane_GetDeviceCustomInfo",  "ZtSane_ShowDeviceSettingDlg",   "ZtSane_Login",
    "ZtSane_Logout",               "ZtSane_ClearRollerCount",       "ZtSane_GetDeviceRollerLife",
    "ZtSane_GetDriverLog",         "ZtSane_ClearDriverLog",         "ZtSane_GetDeviceLog",
    "ZtSane_ClearDeviceLog",       "ZtSane_StartDevice",            "ZtSane_StartDeviceWithSingleScan",
    "ZtSane_GetDeviceScanEnd",
};

TEST(Exports, OnlyTheZtSaneFunctions) {
  // -D reads the dynamic symbol table, and --defined-only leaves out the symbols the library
  // imports from others.
  std::string command = std::string("nm -D --defined-only '") + WEXASANEUSER_LIBRARY_PATH + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> found;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    char address[64], kind[8], name[900];
    // Each width is one less than its buffer, leaving room for the terminating zero. Kind T is a
    // global symbol in the code section; other kinds are not compared.
    if (sscanf(line, "%63s %7s %899s", address, kind, name) == 3 && std::string(kind) == "T") found.insert(name);
  }
  pclose(pipe);
  // If nm cannot run, the set stays empty and the test fails here.
  EXPECT_EQ(found, kExports);
}

}  // namespace
