// Byte buffers that own their data or wrap the caller's memory.
#ifndef ZTBUFFER_H
#define ZTBUFFER_H

#include "ZtBaseDef.h"

typedef struct ZtBuffer__ ZtBuffer__;

ZTBASE_API ZtResult ZtBase_CreateBuffer(ZtUInt size, ZtBuffer__** buffer);
ZTBASE_API ZtResult ZtBase_CreateBufferFromData(const ZtByte* data, ZtUInt size, ZtBuffer__** buffer);
// Wraps without copying; the memory stays the caller's and must outlive the buffer.
ZTBASE_API ZtResult ZtBase_CreateBufferWithData(ZtByte* data, ZtUInt size, ZtBuffer__** buffer);
ZTBASE_API ZtResult ZtBase_CloneBuffer(ZtBuffer__* src, ZtBuffer__** buffer);
ZTBASE_API ZtResult ZtBase_DestroyBuffer(ZtBuffer__* buffer);
ZTBASE_API ZtResult ZtBase_GetBufferData(ZtBuffer__* buffer, ZtByte** data);
ZTBASE_API ZtResult ZtBase_GetBufferSize(ZtBuffer__* buffer, ZtUInt* size);

#endif
