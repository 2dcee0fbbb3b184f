// Crash reports: not supported on this platform (both entries answer 6).
#ifndef ZTCRASH_H
#define ZTCRASH_H

#include "ZtBaseDef.h"

typedef void (*ZtCrashFunc)(ZtPointer crashAddress, ZtPointer param);

ZTBASE_API ZtResult ZtBase_RegisterCrashFunc(ZtCrashFunc func, ZtPointer param);
ZTBASE_API ZtResult ZtBase_MakeCrashFile(const ZtChar* filePath);

#endif
