// Log library interface: one log per (product, module), printf-style records with a level.
#ifndef PALUXLOG_H
#define PALUXLOG_H

#ifdef __cplusplus
extern "C" {
#endif

#define PALUXLOG_API __attribute__((visibility("default")))

// Opaque log handle; null is accepted everywhere and means "no log".
typedef void* PaluxLogHandle;

// Opens the log of `module` under `product`. `flags` is reserved (callers pass 0).
// Returns null when the arguments are null. Release with DisableLog.
PALUXLOG_API PaluxLogHandle EnableLog(int flags, const char* product, const char* module);
PALUXLOG_API void DisableLog(PaluxLogHandle handle);

PALUXLOG_API void ErrorLog(PaluxLogHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
PALUXLOG_API void InfoLog(PaluxLogHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
PALUXLOG_API void WarnLog(PaluxLogHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
PALUXLOG_API void DebugLog(PaluxLogHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
PALUXLOG_API void CriticalLog(PaluxLogHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- log files, for a log manager ----
// `product` names the log folder as EnableLog does; an empty text means the product of the logs this
// process enabled (or "WexaScan" before any). `reserved` is not used (callers pass "").
// A module's files are "<module>.log" and "<module>.<anything>.log" in the log folder.

// Copies the log folder (ending in '/') with its terminator into `buffer`; 0, or 1 when it does not
// fit (the buffer then holds an empty text), 3 for a null buffer or a zero size.
PALUXLOG_API int GetLogFileDir(const char* product, const char* reserved, char* buffer, unsigned size);
// Null-terminated arrays of UTF-8 texts, or null when there is nothing (or no folder). The caller hands
// every list back to ReleaseStringList.
PALUXLOG_API char** GetLogFileModuleList(const char* product, const char* reserved);
PALUXLOG_API char** GetLogFileNameList(const char* product, const char* reserved, const char* module);
PALUXLOG_API void ReleaseStringList(char** list);
// Writes the module's files, oldest name first, one after the other into `destination` (through a
// temporary file beside it, renamed over it when complete). 0 on success; 9 when the module has no
// file; 4 when a file cannot be read or the destination cannot be written (nothing is left behind).
PALUXLOG_API int ExportLogFile(const char* product, const char* reserved, const char* module,
                               const char* destination);
// Deletes the module's files. 0 when every one is gone; 1 when one of them could not be removed.
PALUXLOG_API int DeleteLogFile(const char* product, const char* reserved, const char* module);

#ifdef __cplusplus
}
#endif

#endif
