// Events in the manual-reset and auto-reset styles, with timed waits on the wall clock.
#ifndef ZTEVENT_H
#define ZTEVENT_H

#include "ZtBaseDef.h"

typedef struct ZtEvent__ ZtEvent__;

ZTBASE_API ZtResult ZtBase_CreateEvent(ZtUInt manualReset, ZtUInt initialState, ZtEvent__** event);
ZTBASE_API ZtResult ZtBase_DestroyEvent(ZtEvent__* event);
ZTBASE_API ZtResult ZtBase_WaitEvent(ZtEvent__* event);
ZTBASE_API ZtResult ZtBase_WaitEventTimeout(ZtEvent__* event, ZtUInt milliseconds);  // 8 on timeout
ZTBASE_API ZtResult ZtBase_SetEvent(ZtEvent__* event);
ZTBASE_API ZtResult ZtBase_ResetEvent(ZtEvent__* event);

#endif
