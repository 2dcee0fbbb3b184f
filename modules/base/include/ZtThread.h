// Worker threads that run a callback; ZtBase_CloseThread joins and frees.
#ifndef ZTTHREAD_H
#define ZTTHREAD_H

#include "ZtBaseDef.h"

typedef struct ZtThread__ ZtThread__;
typedef void (*ZtThreadFunc)(ZtThread__* thread, ZtPointer param);

ZTBASE_API ZtResult ZtBase_OpenThread(ZtThreadFunc func, ZtPointer param, ZtThread__** thread);
ZTBASE_API ZtResult ZtBase_CloseThread(ZtThread__* thread);

#endif
