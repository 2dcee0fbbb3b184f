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

#ifdef __cplusplus
}
#endif

#endif
