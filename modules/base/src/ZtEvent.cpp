// Manual-reset and auto-reset events: a state under a mutex, waiters on a wall-clock condition variable.
#include "ZtEvent.h"

#include <errno.h>
#include <pthread.h>
#include <sys/time.h>

#include <new>

#include "ZtEventImpl.h"

struct ZtEvent__ {
  uint32_t state;        // 0 clear, non-zero set
  uint32_t manualReset;  // non-zero: stays set until ZtBase_ResetEvent
  pthread_mutex_t mutex;
  pthread_cond_t cond;  // default attributes: timed waits run on the wall clock
};

namespace {

// Called with the mutex held and the state set: an auto-reset event is consumed by its waiter.
ZtResult takeSetState(ZtEvent__* event) {
  if (!event->manualReset) event->state = 0;
  return pthread_mutex_unlock(&event->mutex) == 0 ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}

}  // namespace

ZtResult ZtBase_CreateEvent(ZtUInt manualReset, ZtUInt initialState, ZtEvent__** event) {
  if (!event) return ZTBASE_ERR_INVALIDARG;
  auto* created = new (std::nothrow) ZtEvent__;
  if (!created) return ZTBASE_ERR_OUTOFMEMORY;
  created->state = initialState ? 1u : 0u;
  created->manualReset = manualReset ? 1u : 0u;
  if (pthread_mutex_init(&created->mutex, nullptr) != 0) {
    delete created;
    return ZTBASE_ERR_FAIL;
  }
  if (pthread_cond_init(&created->cond, nullptr) != 0) {
    pthread_mutex_destroy(&created->mutex);
    delete created;
    return ZTBASE_ERR_FAIL;
  }
  *event = created;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_DestroyEvent(ZtEvent__* event) {
  if (!event) return ZTBASE_ERR_INVALIDARG;
  pthread_cond_destroy(&event->cond);
  pthread_mutex_destroy(&event->mutex);
  delete event;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_WaitEvent(ZtEvent__* event) {
  if (!event) return ZTBASE_ERR_INVALIDARG;
  if (pthread_mutex_lock(&event->mutex) != 0) return ZTBASE_ERR_FAIL;
  while (!event->state) {
    if (pthread_cond_wait(&event->cond, &event->mutex) != 0) {
      pthread_mutex_unlock(&event->mutex);
      return ZTBASE_ERR_FAIL;
    }
  }
  return takeSetState(event);
}

ZtResult ZtBase_WaitEventTimeout(ZtEvent__* event, ZtUInt milliseconds) {
  if (!event) return ZTBASE_ERR_INVALIDARG;
  // The deadline is fixed once, before the lock, so spurious wake-ups do not extend the wait.
  timeval now;
  if (gettimeofday(&now, nullptr) != 0) return ZTBASE_ERR_FAIL;
  const timespec deadline = ztbase::eventDeadline(now, milliseconds);

  if (pthread_mutex_lock(&event->mutex) != 0) return ZTBASE_ERR_FAIL;
  while (!event->state) {
    const int rc = pthread_cond_timedwait(&event->cond, &event->mutex, &deadline);
    if (rc == ETIMEDOUT) {
      // A timed-out wait may have swallowed the signal of an auto-reset set; when the state
      // is set by now, take it, or the event would stay set with its other waiters asleep.
      if (event->state) break;
      pthread_mutex_unlock(&event->mutex);
      return ZTBASE_ERR_TIMEOUT;
    }
    if (rc != 0) {
      pthread_mutex_unlock(&event->mutex);
      return ZTBASE_ERR_FAIL;
    }
  }
  return takeSetState(event);
}

ZtResult ZtBase_SetEvent(ZtEvent__* event) {
  if (!event) return ZTBASE_ERR_INVALIDARG;
  if (pthread_mutex_lock(&event->mutex) != 0) return ZTBASE_ERR_FAIL;
  event->state = 1;
  const int rc = event->manualReset ? pthread_cond_broadcast(&event->cond) : pthread_cond_signal(&event->cond);
  if (pthread_mutex_unlock(&event->mutex) != 0 || rc != 0) return ZTBASE_ERR_FAIL;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_ResetEvent(ZtEvent__* event) {
  if (!event) return ZTBASE_ERR_INVALIDARG;
  if (pthread_mutex_lock(&event->mutex) != 0) return ZTBASE_ERR_FAIL;
  event->state = 0;
  return pthread_mutex_unlock(&event->mutex) == 0 ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}
