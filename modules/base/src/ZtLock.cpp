// Plain mutual-exclusion locks: one default (non-recursive) system mutex per handle.
#include "ZtLock.h"

#include <pthread.h>

#include <new>

struct ZtLock__ {
  pthread_mutex_t mutex;
};

ZtResult ZtBase_CreateLock(ZtLock__** lock) {
  if (!lock) return ZTBASE_ERR_INVALIDARG;
  auto* created = new (std::nothrow) ZtLock__;
  if (!created) return ZTBASE_ERR_OUTOFMEMORY;
  if (pthread_mutex_init(&created->mutex, nullptr) != 0) {
    delete created;
    return ZTBASE_ERR_FAIL;
  }
  *lock = created;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_DestroyLock(ZtLock__* lock) {
  if (!lock) return ZTBASE_ERR_INVALIDARG;
  pthread_mutex_destroy(&lock->mutex);
  delete lock;
  return ZTBASE_ERR_OK;
}

// Locking a valid default mutex held by nobody else cannot fail; no system failures are reported.
ZtResult ZtBase_EnterLock(ZtLock__* lock) {
  if (!lock) return ZTBASE_ERR_INVALIDARG;
  pthread_mutex_lock(&lock->mutex);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_LeaveLock(ZtLock__* lock) {
  if (!lock) return ZTBASE_ERR_INVALIDARG;
  pthread_mutex_unlock(&lock->mutex);
  return ZTBASE_ERR_OK;
}
