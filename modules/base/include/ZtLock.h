// Plain, non-recursive mutual-exclusion locks.
#ifndef ZTLOCK_H
#define ZTLOCK_H

#include "ZtBaseDef.h"

// Callers hold a lock only as a pointer to an incomplete type, passing it from creation to
// destruction.
typedef struct ZtLock__ ZtLock__;

ZTBASE_API ZtResult ZtBase_CreateLock(ZtLock__** lock);
ZTBASE_API ZtResult ZtBase_DestroyLock(ZtLock__* lock);
ZTBASE_API ZtResult ZtBase_EnterLock(ZtLock__* lock);
ZTBASE_API ZtResult ZtBase_LeaveLock(ZtLock__* lock);

#endif
