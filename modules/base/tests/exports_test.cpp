// The library exports every ZtBase_ function unmangled, and nothing of its own beyond them.
#include <gtest/gtest.h>
#include <stdio.h>

#include <set>
#include <string>

namespace {

// Compares the built library's dynamic symbol table with this list of public names. The test runs
// nm on the library file, gathers the defined functions into a set and then checks twice: each
// name listed here must be in the set, and no name in the set may be a mangled C++ one. A new
// public function is covered only once its name is added here.
const char* const kExpectedExports[] = {
    // images
    "ZtBase_CreateImage", "ZtBase_CreateImageWithData", "ZtBase_DestroyImage", "ZtBase_GetImageData",
    "ZtBase_GetImageInfo", "ZtBase_GetImagePixel", "ZtBase_GetImageROI", "ZtBase_SetImageROI",
    "ZtBase_ResetImageROI", "ZtBase_GetImageDpi", "ZtBase_SetImageDpi", "ZtBase_CopyImage", "ZtBase_CloneImage",
    "ZtBase_CreateImageFromData", "ZtBase_ImageMirror", "ZtBase_ImageFlip", "ZtBase_ImageRotateLeft",
    "ZtBase_ImageRotateRight", "ZtBase_ImageRotateLeftMirror", "ZtBase_ImageRotateRightMirror",
    "ZtBase_ImageRotate180", "ZtBase_ImageGrayscale", "ZtBase_ReverseImage",
    // threads, locks, events, libraries, time
    "ZtBase_OpenThread", "ZtBase_CloseThread", "ZtBase_CreateLock", "ZtBase_DestroyLock", "ZtBase_EnterLock",
    "ZtBase_LeaveLock", "ZtBase_CreateEvent", "ZtBase_DestroyEvent", "ZtBase_WaitEvent",
    "ZtBase_WaitEventTimeout", "ZtBase_SetEvent", "ZtBase_ResetEvent", "ZtBase_CreateDll", "ZtBase_DestroyDll",
    "ZtBase_GetDllProcAddress", "ZtBase_GetLocalTime", "ZtBase_GetTickCount", "ZtBase_GetIntervalSeconds",
    // message pumps
    "ZtBase_CreateMsgPump", "ZtBase_DestroyMsgPump", "ZtBase_RunMsgPump", "ZtBase_PostPumpMessage",
    "ZtBase_ExitMsgPump",
    // INI profiles
    "ZtBase_GetProfileInt", "ZtBase_GetProfileString", "ZtBase_SetProfileInt", "ZtBase_SetProfileString",
    "ZtBase_SearchProfileConfig", "ZtBase_RemoveProfileConfig", "ZtBase_RenameProfileSection",
    "ZtBase_RemoveProfileSection",
    // folders, files, names
    "ZtBase_GetTmpPath", "ZtBase_GetCurrentDir", "ZtBase_SetCurrentDir", "ZtBase_CreateDir", "ZtBase_DeleteDir",
    "ZtBase_DeleteFile", "ZtBase_GetModuleName", "ZtBase_GetUuid", "ZtBase_GetTmpFileName",
    "ZtBase_GetDocumentsPath", "ZtBase_GetProcessName", "ZtBase_GetFilePath", "ZtBase_GetConfigPath",
    "ZtBase_GetAppConfigPath", "ZtBase_GetLogFilePath", "ZtBase_GetFileName", "ZtBase_GetFilePrefix", "ZtBase_GetFileSuffix",
    "ZtBase_StandardiseFileName",
    // codecs, buffers, named pipes, crash
    "ZtBase_Base64Encode", "ZtBase_Base64Decode", "ZtBase_CreateBuffer", "ZtBase_CreateBufferFromData",
    "ZtBase_CreateBufferWithData", "ZtBase_CloneBuffer", "ZtBase_DestroyBuffer", "ZtBase_GetBufferData",
    "ZtBase_GetBufferSize", "ZtBase_MakeMd5", "ZtBase_DesEncrypt", "ZtBase_DesDecrypt",
    "ZtBase_OpenNamedPipeServer", "ZtBase_OpenNamedPipeClient", "ZtBase_NamedPipeServerWrite",
    "ZtBase_NamedPipeServerRead", "ZtBase_NamedPipeServerStop", "ZtBase_NamedPipeClientWrite",
    "ZtBase_NamedPipeClientRead", "ZtBase_NamedPipeClientStop", "ZtBase_CloseNamedPipeServer",
    "ZtBase_CloseNamedPipeClient", "ZtBase_RegisterCrashFunc", "ZtBase_MakeCrashFile",
};

TEST(Exports, EveryZtBaseFunctionIsExportedUnmangled) {
  // -D reads the dynamic table, which is what other programs can link to, and --defined-only
  // leaves out functions the library merely imports. The quotes keep a path with spaces in one
  // piece.
  std::string cmd = std::string("nm -D --defined-only '") + WEXABASE_LIBRARY_PATH + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> functions;
  char line[1024];
  while (fgets(line, sizeof line, p)) {
    char addr[64], kind[8], name[900];
    // A line counts when it has address, type and name. T marks ordinary functions and W weak
    // ones; data symbols are passed over. Each width is one less than its array, which leaves room
    // for the terminator.
    if (sscanf(line, "%63s %7s %899s", addr, kind, name) == 3 && (kind[0] == 'T' || kind[0] == 'W'))
      functions.insert(name);
  }
  // pclose gives nm's exit status. Stopping here reports a missing tool or a wrong library path
  // once, instead of as one failure per listed name.
  ASSERT_EQ(0, pclose(p));
  for (const char* name : kExpectedExports) EXPECT_TRUE(functions.count(name)) << name << " is not exported";
  // Nothing mangled (C++ internals) leaks out of the hidden-visibility build.
  for (const auto& f : functions) EXPECT_NE(f.rfind("_Z", 0), 0u) << f;
}

}  // namespace
