// VersionDll: looks up the 23 ZtVersion_ symbols in order, makes the manager, or unloads again.
#include "frame/version_dll.h"

#include <string.h>

#include "ZtUtility.h"
#include "frame/app_log.h"

namespace {
// The loading procedure's path work areas.
constexpr unsigned kPathArea = 256;
// An array and not a pointer, so that sizeof gives the length with the closing zero: 17 + 1 = 18.
const char kLibraryName[] = "libWexaVersion.so";
}  // namespace

// Position i here fills m_procs[i], and the wrappers pick their entry by the Proc value, so this
// order must match that enumeration. The spelling must be that of the exported symbols, "Histroy"
// included: a single name that is not found leaves the whole library unused.
const char* const VersionDll::kProcNames[kProcCount] = {
    "ZtVersion_CreateMgr", "ZtVersion_DestroyMgr", "ZtVersion_GetServerConfig", "ZtVersion_PostCrashInfo",
    "ZtVersion_PostUserFeedback", "ZtVersion_GetVersionList", "ZtVersion_GetDriverVersionList",
    "ZtVersion_HttpDownload", "ZtVersion_ReleaseVersionList", "ZtVersion_GetCurrVersion",
    "ZtVersion_CompareVersion", "ZtVersion_PostDeviceOpenInfo", "ZtVersion_PostDeviceCloseInfo",
    "ZtVersion_PostDeviceScanCountInfo", "ZtVersion_PostDeviceClearRollerInfo",
    "ZtVersion_PostDeviceHistroyCountInfo", "ZtVersion_PostDeviceRollerCountInfo", "ZtVersion_PostUserOpenInfo",
    "ZtVersion_PostUserCloseInfo", "ZtVersion_PostUserLoginInfo", "ZtVersion_PostUserLogoutInfo",
    "ZtVersion_PostDevicePaperJamInfo", "ZtVersion_PostDeviceLockInfo"};

// A failed load is not an error here: the object is then unbound, its operations return 1, and
// IsValid() tells the caller.
VersionDll::VersionDll() { (void)Load(); }

// Also right for an unbound object, where Free does nothing but return 1.
VersionDll::~VersionDll() { Free(); }

// Builds the path of the library in the program's own folder and hands it to LoadFrom. Returns 0
// once bound; 1 stands for every failure and also for an object that is already bound, whose
// binding stays as it was.
int VersionDll::Load() {
  if (m_dll) return 1;
  char exe[kPathArea] = {0};
  char folder[kPathArea] = {0};
  if (ZtBase_GetModuleName(nullptr, exe, sizeof exe) != ZTBASE_ERR_OK) return 1;
  if (ZtBase_GetFilePath(exe, folder, sizeof folder) != ZTBASE_ERR_OK) return 1;
  // The library's path must fit the work area whole; a cut path could name another file.
  if (strlen(folder) + sizeof kLibraryName > sizeof folder) return 1;
  // No separator is added, so the folder must already end in one. The check above leaves room for
  // name and closing zero: a folder of 238 characters gives 238 + 18 = 256 and passes, one of 239
  // does not.
  strcat(folder, kLibraryName);
  return LoadFrom(folder);
}

// Binds all or nothing: opens the library, looks up each name, then creates the manager. A failure
// after opening goes through clear(), so the object ends either fully bound or as empty as before.
int VersionDll::LoadFrom(const char* path) {
  if (m_dll || !path) return 1;
  if (ZtBase_CreateDll(path, &m_dll) != ZTBASE_ERR_OK || !m_dll) {
    // Must be null again, because m_dll is what marks the object as bound; otherwise later loads
    // would be refused.
    m_dll = nullptr;
    return 1;
  }
  bool all = true;
  // Ends at the first name that fails; a lookup that reports success but gives a null address
  // counts as failed too. Entries filled up to then are reset by clear() below.
  for (int i = 0; i < kProcCount && all; ++i)
    all = ZtBase_GetDllProcAddress(m_dll, kProcNames[i], &m_procs[i]) == ZTBASE_ERR_OK && m_procs[i];
  if (all) {
    // decltype takes only the type from the header's declaration, so the program needs no link to
    // the library itself.
    auto create = reinterpret_cast<decltype(&ZtVersion_CreateMgr)>(m_procs[kCreateMgr]);
    create(&m_mgr);  // only the manager tells whether the binding holds
    if (m_mgr) return 0;
  }
  clear();
  return 1;
}

// Returns 1 when nothing was bound. The manager goes first, because the code that destroys it
// lives in the library that clear() unloads.
int VersionDll::Free() {
  if (!m_dll) return 1;
  if (m_mgr) reinterpret_cast<decltype(&ZtVersion_DestroyMgr)>(m_procs[kDestroyMgr])(m_mgr);
  clear();
  return 0;
}

// Resets all state and unloads the library. It does not destroy the manager, so Free has to do
// that beforehand; in LoadFrom it runs only when no manager was made.
void VersionDll::clear() {
  m_mgr = nullptr;
  // Every entry is dropped, because the addresses point into the library and would dangle after
  // the unload. The null entries are also what makes later calls return 1.
  for (ZtPointer& proc : m_procs) proc = nullptr;
  if (m_dll) ZT_LOGGED(ZtBase_DestroyDll(m_dll));
  m_dll = nullptr;
}

// For entry points that take no manager. Fn must be the type of the very function stored at proc:
// the cast is unchecked, and a mismatch would call it with the wrong signature.
template <class Fn, class... Args>
int VersionDll::call(Proc proc, Args... args) {
  if (!m_procs[proc]) return 1;
  return static_cast<int>(reinterpret_cast<Fn>(m_procs[proc])(args...));
}

// As call(), with the manager put in front of the arguments. m_mgr needs no check of its own,
// because LoadFrom keeps the entries only when a manager was created.
template <class Fn, class... Args>
int VersionDll::callWithMgr(Proc proc, Args... args) {
  if (!m_procs[proc]) return 1;
  // The library's own result is passed on as an int, so a 1 from the library looks the same as an
  // unbound object; IsValid() tells the two apart.
  return static_cast<int>(reinterpret_cast<Fn>(m_procs[proc])(m_mgr, args...));
}

// Pastes the name into the type of the matching ZtVersion_ function, so a wrapper's arguments are
// checked against the header's declaration. It names only the type; the Proc value beside it has
// to be chosen to match by hand.
#define VERSION_FN(name) decltype(&ZtVersion_##name)

int VersionDll::GetServerConfig(ZtServerConfig* config) {
  return callWithMgr<VERSION_FN(GetServerConfig)>(kGetServerConfig, config);
}
// On success the caller hands the list back through ReleaseVersionList with the same count, before
// Free. When unbound, list and count are not written, so they should be set beforehand.
int VersionDll::GetVersionList(const char* appName, const char* oemName, ZtVersionInfo** list, unsigned int* count) {
  return callWithMgr<VERSION_FN(GetVersionList)>(kGetVersionList, appName, oemName, list, count);
}
int VersionDll::GetDriverVersionList(const char* name, ZtVersionInfo** list, unsigned int* count) {
  return callWithMgr<VERSION_FN(GetDriverVersionList)>(kGetDriverVersionList, name, list, count);
}
int VersionDll::PostCrashInfo(const char* appName, const char* oemName, const char* kind, const char* text1,
                              const char* text2) {
  return callWithMgr<VERSION_FN(PostCrashInfo)>(kPostCrashInfo, appName, oemName, kind, text1, text2);
}
int VersionDll::PostUserFeedback(const char* appName, const char* oemName, const char* kind, const char* text1,
                                 const char* text2) {
  return callWithMgr<VERSION_FN(PostUserFeedback)>(kPostUserFeedback, appName, oemName, kind, text1, text2);
}
// func and param go to the library unchanged, and so does its result: besides 0 for success, codes
// such as 7 for a download stopped by func reach the caller.
int VersionDll::HttpDownload(const char* url, const char* saveFile, ZtHttpDownloadFunc func, void* param) {
  return callWithMgr<VERSION_FN(HttpDownload)>(kHttpDownload, url, saveFile, func, param);
}
// Needs no manager, but still a bound library: after Free it returns 1 and releases nothing.
int VersionDll::ReleaseVersionList(ZtVersionInfo* list, unsigned int count) {
  return call<VERSION_FN(ReleaseVersionList)>(kReleaseVersionList, list, count);
}
// Leaves the buffer untouched when unbound, so a caller that ignores the result should start with
// an empty text.
int VersionDll::GetCurrVersion(const char* appName, const char* oemName, char* version, unsigned int maxLen) {
  return call<VERSION_FN(GetCurrVersion)>(kGetCurrVersion, appName, oemName, version, maxLen);
}
// The order of the versions arrives in result, below zero when version1 is the older one; the
// return value only tells whether the call worked. When unbound, result keeps its old value.
int VersionDll::CompareVersion(const char* version1, const char* version2, int* result) {
  return call<VERSION_FN(CompareVersion)>(kCompareVersion, version1, version2, result);
}
int VersionDll::PostDeviceOpenInfo(const char* t1, const char* t2, const char* t3, const char* t4) {
  return callWithMgr<VERSION_FN(PostDeviceOpenInfo)>(kPostDeviceOpenInfo, t1, t2, t3, t4);
}
int VersionDll::PostDeviceCloseInfo(const char* t1, const char* t2, const char* t3, const char* t4) {
  return callWithMgr<VERSION_FN(PostDeviceCloseInfo)>(kPostDeviceCloseInfo, t1, t2, t3, t4);
}
// The number follows the four texts, in the order in which callWithMgr forwards them after the
// manager.
int VersionDll::PostDeviceScanCountInfo(const char* t1, const char* t2, const char* t3, const char* t4, uint32_t n) {
  return callWithMgr<VERSION_FN(PostDeviceScanCountInfo)>(kPostDeviceScanCountInfo, t1, t2, t3, t4, n);
}
int VersionDll::PostDeviceClearRollerInfo(const char* t1, const char* t2, const char* t3, const char* t4) {
  return callWithMgr<VERSION_FN(PostDeviceClearRollerInfo)>(kPostDeviceClearRollerInfo, t1, t2, t3, t4);
}
// The spelling "Histroy" is part of the symbol: VERSION_FN pastes it into the declared name, and
// kProcNames looks it up, so it can only change in all those places together with the library.
int VersionDll::PostDeviceHistroyCountInfo(const char* t1, const char* t2, const char* t3, const char* t4,
                                           uint32_t n) {
  return callWithMgr<VERSION_FN(PostDeviceHistroyCountInfo)>(kPostDeviceHistroyCountInfo, t1, t2, t3, t4, n);
}
int VersionDll::PostDeviceRollerCountInfo(const char* t1, const char* t2, const char* t3, const char* t4,
                                          uint32_t n) {
  return callWithMgr<VERSION_FN(PostDeviceRollerCountInfo)>(kPostDeviceRollerCountInfo, t1, t2, t3, t4, n);
}
int VersionDll::PostUserOpenInfo(const char* appName, const char* oemName) {
  return callWithMgr<VERSION_FN(PostUserOpenInfo)>(kPostUserOpenInfo, appName, oemName);
}
// Has to run before Free; afterwards it returns 1 and nothing is posted.
int VersionDll::PostUserCloseInfo(const char* appName, const char* oemName) {
  return callWithMgr<VERSION_FN(PostUserCloseInfo)>(kPostUserCloseInfo, appName, oemName);
}
int VersionDll::PostUserLoginInfo(const char* appName, const char* oemName) {
  return callWithMgr<VERSION_FN(PostUserLoginInfo)>(kPostUserLoginInfo, appName, oemName);
}
int VersionDll::PostUserLogoutInfo(const char* appName, const char* oemName) {
  return callWithMgr<VERSION_FN(PostUserLogoutInfo)>(kPostUserLogoutInfo, appName, oemName);
}
int VersionDll::PostDevicePaperJamInfo(const char* t1, const char* t2, const char* t3, const char* t4) {
  return callWithMgr<VERSION_FN(PostDevicePaperJamInfo)>(kPostDevicePaperJamInfo, t1, t2, t3, t4);
}
// The number is signed here, unlike the unsigned counts of the wrappers above.
int VersionDll::PostDeviceLockInfo(const char* t1, const char* t2, const char* t3, const char* t4, int32_t n) {
  return callWithMgr<VERSION_FN(PostDeviceLockInfo)>(kPostDeviceLockInfo, t1, t2, t3, t4, n);
}
