// The whole ZtBase_ interface of libWexaBase.
#ifndef ZTBASE_H
#define ZTBASE_H

#include "ZtBase64.h"
#include "ZtBaseDef.h"
#include "ZtBuffer.h"
#include "ZtCrash.h"
#include "ZtDes.h"
#include "ZtDll.h"
#include "ZtEvent.h"
#include "ZtImage.h"
#include "ZtIni.h"
#include "ZtLock.h"
#include "ZtMd5.h"
#include "ZtMsgPump.h"
#include "ZtNamedPipe.h"
#include "ZtThread.h"
#include "ZtTime.h"
#include "ZtUtility.h"

#endif
