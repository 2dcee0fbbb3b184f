// DES block routine in electronic-codebook mode, in place, with the bits of every byte reversed.
// DES is broken as a cipher: this routine exists for data formats that need it and must not be
// used to protect secrets.
#ifndef ZTDES_H
#define ZTDES_H

#include "ZtBaseDef.h"

// size must be a non-zero multiple of 8; key is 8 bytes.
ZTBASE_API ZtResult ZtBase_DesEncrypt(ZtByte* data, ZtUInt size, const ZtByte* key);
ZTBASE_API ZtResult ZtBase_DesDecrypt(ZtByte* data, ZtUInt size, const ZtByte* key);

#endif
