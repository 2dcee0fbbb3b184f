// Message pump: a FIFO of small messages that one thread drains through a handler.
#ifndef ZTMSGPUMP_H
#define ZTMSGPUMP_H

#include "ZtBaseDef.h"

// A 32-bit id followed by the data pointer, packed into 12 bytes. Id 0 is the quit message.
#pragma pack(push, 1)
typedef struct ZtMsg {
  ZtUInt id;
  ZtPointer data;  // never read or freed by the pump
} ZtMsg;
#pragma pack(pop)

typedef struct ZtMsgPump__ ZtMsgPump__;
typedef void (*ZtMsgPumpFunc)(ZtMsgPump__* pump, const ZtMsg* msg, ZtPointer param);

ZTBASE_API ZtResult ZtBase_CreateMsgPump(ZtMsgPump__** pump);
ZTBASE_API ZtResult ZtBase_DestroyMsgPump(ZtMsgPump__* pump);
ZTBASE_API ZtResult ZtBase_RunMsgPump(ZtMsgPump__* pump, ZtMsgPumpFunc func, ZtPointer param);
ZTBASE_API ZtResult ZtBase_PostPumpMessage(ZtMsgPump__* pump, const ZtMsg* msg);
ZTBASE_API ZtResult ZtBase_ExitMsgPump(ZtMsgPump__* pump);

#endif
