// MD5 digest (RFC 1321).
#ifndef ZTMD5_H
#define ZTMD5_H

#include "ZtBaseDef.h"

ZTBASE_API ZtResult ZtBase_MakeMd5(const ZtByte* data, ZtUInt size, ZtByte* md5);  // md5: 16 bytes

#endif
