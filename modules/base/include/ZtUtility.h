// Well-known folders, uuids, temporary names and the pieces of a path.
#ifndef ZTUTILITY_H
#define ZTUTILITY_H

#include "ZtBaseDef.h"

// Text results are copied with their terminator only when they fit `size`; otherwise 1, the buffer
// unchanged. Paths use '/'. Working limits, beyond which the call gives 1: 511 bytes for the paths of
// CreateDir, GetCurrentDir and GetDocumentsPath, 255 for a temporary file name, and for the
// configuration and log folders an executable path of 255 bytes and a process name of 63.
ZTBASE_API ZtResult ZtBase_GetTmpPath(ZtChar* path, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetCurrentDir(ZtChar* path, ZtUInt size);
ZTBASE_API ZtResult ZtBase_SetCurrentDir(const ZtChar* path);
// Creates the folder and every missing parent (mode 0777 under the file-creation mask); 0 also when it
// exists; 4, logged, when a mkdir fails (folders made before stay).
ZTBASE_API ZtResult ZtBase_CreateDir(const ZtChar* path);
ZTBASE_API ZtResult ZtBase_DeleteDir(const ZtChar* path);
ZTBASE_API ZtResult ZtBase_DeleteFile(const ZtChar* path);
// With `addr`: the path of the loaded module holding that address; null: the running executable.
ZTBASE_API ZtResult ZtBase_GetModuleName(ZtPointer addr, ZtChar* name, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetUuid(ZtChar* uuid, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetTmpFileName(const ZtChar* suffix, ZtChar* name, ZtUInt size);
// Home folder (password entry of the real user) + the documents name from $HOME/.config/user-dirs.dirs
// ("Documents" when absent) + '/'.
ZTBASE_API ZtResult ZtBase_GetDocumentsPath(ZtChar* path, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetProcessName(ZtChar* name, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetFilePath(const ZtChar* fileName, ZtChar* path, ZtUInt size);
// <local_data_path>/Cfg/ or /Log/ when "first.cfg" beside the executable holds section "constraints",
// key "local_data_path"; else <home>.<process name>/Cfg/ or /Log/. The folder is not created.
ZTBASE_API ZtResult ZtBase_GetConfigPath(ZtChar* path, ZtUInt size);
// The same rule for a library whose folder carries a fixed application name instead of the process's:
// <local_data_path>/Cfg/, else <home>.<application>/Cfg/. 3 for a null or empty `application`.
ZTBASE_API ZtResult ZtBase_GetAppConfigPath(const ZtChar* application, ZtChar* path, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetLogFilePath(ZtChar* path, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetFileName(const ZtChar* fileName, ZtChar* name, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetFilePrefix(const ZtChar* fileName, ZtChar* prefix, ZtUInt size);
ZTBASE_API ZtResult ZtBase_GetFileSuffix(const ZtChar* fileName, ZtChar* suffix, ZtUInt size);
ZTBASE_API ZtResult ZtBase_StandardiseFileName(const ZtChar* fileName, ZtChar* result, ZtUInt size);

#endif
