// Crash reports are not supported on this platform: registration and dumps answer 6.
#include "ZtCrash.h"

ZtResult ZtBase_RegisterCrashFunc(ZtCrashFunc func, ZtPointer) {
  if (!func) return ZTBASE_ERR_INVALIDARG;
  return ZTBASE_ERR_NOTSUPPORT;
}

ZtResult ZtBase_MakeCrashFile(const ZtChar*) { return ZTBASE_ERR_NOTSUPPORT; }
