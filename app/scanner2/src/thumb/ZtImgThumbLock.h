// Scope guard of a ZtBase_ lock, shared by the sources of the thumbnail list.
#ifndef ZTIMGTHUMBLOCK_H
#define ZTIMGTHUMBLOCK_H

#include "ZtLock.h"
#include "frame/app_log.h"

// Holds the lock from construction to the end of the scope; a null lock (one that could not be
// created) is skipped.
class ZtImgThumbLock {
 public:
  explicit ZtImgThumbLock(ZtLock__* lock) : m_lock(lock) {
    if (m_lock) ZT_LOGGED(ZtBase_EnterLock(m_lock));
  }
  ~ZtImgThumbLock() {
    if (m_lock) ZT_LOGGED(ZtBase_LeaveLock(m_lock));
  }
  ZtImgThumbLock(const ZtImgThumbLock&) = delete;
  ZtImgThumbLock& operator=(const ZtImgThumbLock&) = delete;

 private:
  ZtLock__* m_lock;
};

#endif
