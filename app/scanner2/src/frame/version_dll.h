// VersionDll: run-time binding of the version library libWexaVersion beside the program, all entry points or none.
#ifndef VERSION_DLL_H
#define VERSION_DLL_H

#include <stdint.h>

#include "ZtDll.h"
#include "ZtVersion.h"

// Bound (library, all 23 entry points and a manager) or unbound (none of them). While unbound every
// operation answers 1 and calls nothing. No lock: the GUI thread makes every call except HttpDownload
// (the download thread, while the GUI waits) and PostCrashInfo (the crash handler).
class VersionDll {
 public:
  // The 23 entry points, in the order they are looked up.
  enum Proc {
    kCreateMgr, kDestroyMgr, kGetServerConfig, kPostCrashInfo, kPostUserFeedback, kGetVersionList,
    kGetDriverVersionList, kHttpDownload, kReleaseVersionList, kGetCurrVersion, kCompareVersion,
    kPostDeviceOpenInfo, kPostDeviceCloseInfo, kPostDeviceScanCountInfo, kPostDeviceClearRollerInfo,
    kPostDeviceHistroyCountInfo, kPostDeviceRollerCountInfo, kPostUserOpenInfo, kPostUserCloseInfo,
    kPostUserLoginInfo, kPostUserLogoutInfo, kPostDevicePaperJamInfo, kPostDeviceLockInfo, kProcCount
  };
  static const char* const kProcNames[kProcCount];

  // Runs the loading procedure; a missing library leaves the object unbound.
  VersionDll();
  ~VersionDll();
  VersionDll(const VersionDll&) = delete;
  VersionDll& operator=(const VersionDll&) = delete;

  // 1 when already bound; else the loading procedure: "libWexaVersion.so" in the executable's folder.
  int Load();
  // Binds the library at `path` (the loading procedure's steps 2 to 5); 1 when already bound or it fails.
  int LoadFrom(const char* path);
  // 1 when unbound; otherwise destroys the manager, unloads, leaves every field null, 0.
  int Free();
  bool IsValid() const { return m_dll != nullptr; }

  int GetServerConfig(ZtServerConfig* config);
  int GetVersionList(const char* appName, const char* oemName, ZtVersionInfo** list, unsigned int* count);
  int GetDriverVersionList(const char* name, ZtVersionInfo** list, unsigned int* count);
  int PostCrashInfo(const char* appName, const char* oemName, const char* kind, const char* text1,
                    const char* text2);
  int PostUserFeedback(const char* appName, const char* oemName, const char* kind, const char* text1,
                       const char* text2);
  int HttpDownload(const char* url, const char* saveFile, ZtHttpDownloadFunc func, void* param);
  int ReleaseVersionList(ZtVersionInfo* list, unsigned int count);
  int GetCurrVersion(const char* appName, const char* oemName, char* version, unsigned int maxLen);
  int CompareVersion(const char* version1, const char* version2, int* result);
  int PostDeviceOpenInfo(const char* t1, const char* t2, const char* t3, const char* t4);
  int PostDeviceCloseInfo(const char* t1, const char* t2, const char* t3, const char* t4);
  int PostDeviceScanCountInfo(const char* t1, const char* t2, const char* t3, const char* t4, uint32_t n);
  int PostDeviceClearRollerInfo(const char* t1, const char* t2, const char* t3, const char* t4);
  int PostDeviceHistroyCountInfo(const char* t1, const char* t2, const char* t3, const char* t4, uint32_t n);
  int PostDeviceRollerCountInfo(const char* t1, const char* t2, const char* t3, const char* t4, uint32_t n);
  int PostUserOpenInfo(const char* appName, const char* oemName);
  int PostUserCloseInfo(const char* appName, const char* oemName);
  int PostUserLoginInfo(const char* appName, const char* oemName);
  int PostUserLogoutInfo(const char* appName, const char* oemName);
  int PostDevicePaperJamInfo(const char* t1, const char* t2, const char* t3, const char* t4);
  int PostDeviceLockInfo(const char* t1, const char* t2, const char* t3, const char* t4, int32_t n);

 private:
  template <class Fn, class... Args>
  int call(Proc proc, Args... args);
  template <class Fn, class... Args>
  int callWithMgr(Proc proc, Args... args);
  void clear();

  ZtDll m_dll = nullptr;
  ZtPointer m_procs[kProcCount] = {};
  ZtVersionMgr m_mgr = nullptr;
};

#endif
