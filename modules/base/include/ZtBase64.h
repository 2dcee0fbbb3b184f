// Base64 (RFC 4648 alphabet) encoding and decoding; outputs are not zero-terminated.
#ifndef ZTBASE64_H
#define ZTBASE64_H

#include "ZtBaseDef.h"

// dst and dstSize are each optional: a null dst only reports the size.
ZTBASE_API ZtResult ZtBase_Base64Encode(const ZtByte* src, ZtUInt size, ZtByte* dst, ZtUInt* dstSize);
ZTBASE_API ZtResult ZtBase_Base64Decode(const ZtByte* src, ZtUInt size, ZtByte* dst, ZtUInt* dstSize);

#endif
