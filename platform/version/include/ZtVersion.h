// Version and report library interface: version lists, installed version, package download, reports.
#ifndef ZTVERSION_H
#define ZTVERSION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Declares the C interface through which a program lists available versions, compares them,
// downloads a package and posts reports. Data comes back through pointer parameters, while the
// return value carries a status. Most calls need a manager, created first and destroyed last;
// reading the installed version, comparing versions and releasing a list work without one. A list
// has its own lifetime, ended by ZtVersion_ReleaseVersionList. The macro keeps these functions
// exported even when the library is built with hidden visibility.
#define ZTVERSION_API __attribute__((visibility("default")))

typedef uint32_t ZtVersionResult;  // 0 success, 1 failure, 3 bad argument, 6 not supported, 7 stopped
typedef struct ZtVersionMgr__* ZtVersionMgr;

// One entry of a version list: six texts, each zero-terminated UTF-8 or null.
typedef struct ZtVersionInfo {
  const char* version;      // version number
  // May hold several lines: a backslash followed by n in the version list file arrives here as a
  // line feed.
  const char* description;  // what the version changes
  // Left null in the lists that version_service.cpp builds, as is fileName.
  const char* date;         // release date (not read by the program)
  const char* url;          // download address of the installation package
  const char* fileName;     // package file name (not read by the program)
  const char* md5;          // MD5 digest of the package, hexadecimal
} ZtVersionInfo;

typedef struct ZtServerConfig {
  // Holds at most 255 bytes and the terminator; a longer address is cut.
  char address[256];
  uint32_t port;
} ZtServerConfig;

// Download progress: (total bytes, bytes received, user pointer); non-zero stops the download.
typedef int (*ZtHttpDownloadFunc)(uint64_t total, uint64_t received, void* param);

ZTVERSION_API ZtVersionResult ZtVersion_CreateMgr(ZtVersionMgr* manager);
ZTVERSION_API ZtVersionResult ZtVersion_DestroyMgr(ZtVersionMgr manager);
ZTVERSION_API ZtVersionResult ZtVersion_GetServerConfig(ZtVersionMgr manager, ZtServerConfig* config);
// The list belongs to the library: give it back with ZtVersion_ReleaseVersionList and the same count.
ZTVERSION_API ZtVersionResult ZtVersion_GetVersionList(ZtVersionMgr manager, const char* appName,
                                                       const char* oemName, ZtVersionInfo** list,
                                                       unsigned int* count);
// Gives the same list as ZtVersion_GetVersionList, with the same duty to release it; name must not
// be null but does not select entries.
ZTVERSION_API ZtVersionResult ZtVersion_GetDriverVersionList(ZtVersionMgr manager, const char* name,
                                                             ZtVersionInfo** list, unsigned int* count);
ZTVERSION_API ZtVersionResult ZtVersion_PostCrashInfo(ZtVersionMgr manager, const char* appName,
                                                      const char* oemName, const char* kind, const char* text1,
                                                      const char* text2);
ZTVERSION_API ZtVersionResult ZtVersion_PostUserFeedback(ZtVersionMgr manager, const char* appName,
                                                         const char* oemName, const char* kind, const char* text1,
                                                         const char* text2);
// func may be null. saveFile appears, or is replaced, after a complete download; on failure or
// stop, a file already there stays as it was.
ZTVERSION_API ZtVersionResult ZtVersion_HttpDownload(ZtVersionMgr manager, const char* url, const char* saveFile,
                                                     ZtHttpDownloadFunc func, void* param);
// count must be the one received with the list, since it bounds the entries whose texts are freed.
// A null list is accepted.
ZTVERSION_API ZtVersionResult ZtVersion_ReleaseVersionList(ZtVersionInfo* list, unsigned int count);
// maxLen includes the terminator: "4.52.0" needs 7, and with 6 the call returns 1 and leaves the
// buffer untouched.
ZTVERSION_API ZtVersionResult ZtVersion_GetCurrVersion(const char* appName, const char* oemName, char* version,
                                                       unsigned int maxLen);
// The order goes to result as -1, 0 or 1; the return value just says whether the arguments were
// usable.
ZTVERSION_API ZtVersionResult ZtVersion_CompareVersion(const char* version1, const char* version2, int* result);
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceOpenInfo(ZtVersionMgr manager, const char* text1,
                                                           const char* text2, const char* text3,
                                                           const char* text4);
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceCloseInfo(ZtVersionMgr manager, const char* text1,
                                                            const char* text2, const char* text3,
                                                            const char* text4);
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceScanCountInfo(ZtVersionMgr manager, const char* text1,
                                                                const char* text2, const char* text3,
                                                                const char* text4, uint32_t count);
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceClearRollerInfo(ZtVersionMgr manager, const char* text1,
                                                                  const char* text2, const char* text3,
                                                                  const char* text4);
// The spelling Histroy is part of the exported C name, so declaration, definition and callers must
// change together.
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceHistroyCountInfo(ZtVersionMgr manager, const char* text1,
                                                                   const char* text2, const char* text3,
                                                                   const char* text4, uint32_t count);
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceRollerCountInfo(ZtVersionMgr manager, const char* text1,
                                                                  const char* text2, const char* text3,
                                                                  const char* text4, uint32_t count);
ZTVERSION_API ZtVersionResult ZtVersion_PostUserOpenInfo(ZtVersionMgr manager, const char* appName,
                                                         const char* oemName);
ZTVERSION_API ZtVersionResult ZtVersion_PostUserCloseInfo(ZtVersionMgr manager, const char* appName,
                                                          const char* oemName);
ZTVERSION_API ZtVersionResult ZtVersion_PostUserLoginInfo(ZtVersionMgr manager, const char* appName,
                                                          const char* oemName);
ZTVERSION_API ZtVersionResult ZtVersion_PostUserLogoutInfo(ZtVersionMgr manager, const char* appName,
                                                           const char* oemName);
ZTVERSION_API ZtVersionResult ZtVersion_PostDevicePaperJamInfo(ZtVersionMgr manager, const char* text1,
                                                               const char* text2, const char* text3,
                                                               const char* text4);
// The value is signed here, unlike the unsigned counts above. A library built with
// ZTVERSION_OMIT_LOCK_INFO does not define this function, so a program that looks it up must
// expect to miss it.
ZTVERSION_API ZtVersionResult ZtVersion_PostDeviceLockInfo(ZtVersionMgr manager, const char* text1,
                                                           const char* text2, const char* text3,
                                                           const char* text4, int32_t value);

#ifdef __cplusplus
}
#endif

#endif
