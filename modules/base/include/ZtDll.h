// Run-time loading of shared libraries.
#ifndef ZTDLL_H
#define ZTDLL_H

#include "ZtBaseDef.h"

typedef struct ZtDll__ ZtDll__;
typedef ZtDll__* ZtDll;

ZTBASE_API ZtResult ZtBase_CreateDll(const ZtChar* fileName, ZtDll* dll);  // 10 when it cannot load
ZTBASE_API ZtResult ZtBase_DestroyDll(ZtDll dll);
// 1 and a null address when the library has no such symbol.
ZTBASE_API ZtResult ZtBase_GetDllProcAddress(ZtDll dll, const ZtChar* name, ZtPointer* proc);

#endif
