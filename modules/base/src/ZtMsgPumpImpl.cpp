// Message pump queue and run loop, built from a lock and a manual-reset event.
#include "ZtMsgPumpImpl.h"

#include <assert.h>

#include <new>

ZtResult ZtMsgPumpImpl::create(ZtMsgPumpImpl** pump) {
  auto* created = new (std::nothrow) ZtMsgPumpImpl;
  if (!created) return ZTBASE_ERR_OUTOFMEMORY;
  ZtResult result = ZtBase_CreateEvent(1, 0, &created->m_event);
  if (result == ZTBASE_ERR_OK) result = ZtBase_CreateLock(&created->m_lock);
  if (result != ZTBASE_ERR_OK) {
    delete created;
    return result;
  }
  *pump = created;
  return ZTBASE_ERR_OK;
}

ZtMsgPumpImpl::~ZtMsgPumpImpl() {
  if (m_lock) ZtBase_DestroyLock(m_lock);
  if (m_event) ZtBase_DestroyEvent(m_event);
}

ZtResult ZtMsgPumpImpl::appendLocked(const ZtMsg& msg) {
  try {
    m_messages.push_back(msg);
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  ++m_count;
  // Set before the lock is left, so the run never sees a queued message with the event clear.
  ZtBase_SetEvent(m_event);
  return ZTBASE_ERR_OK;
}

ZtResult ZtMsgPumpImpl::post(const ZtMsg& msg) {
  ZtBase_EnterLock(m_lock);
  const ZtResult result = m_open ? appendLocked(msg) : ZTBASE_ERR_FAIL;
  ZtBase_LeaveLock(m_lock);
  return result;
}

ZtResult ZtMsgPumpImpl::exit() {
  ZtBase_EnterLock(m_lock);
  ZtResult result = ZTBASE_ERR_FAIL;
  if (m_open) {
    const ZtMsg quit = {0, nullptr};
    result = appendLocked(quit);
    if (result == ZTBASE_ERR_OK) m_open = false;
  }
  ZtBase_LeaveLock(m_lock);
  return result;
}

ZtResult ZtMsgPumpImpl::run(ZtMsgPump__* handle, ZtMsgPumpFunc func, ZtPointer param) {
  for (;;) {
    ZtBase_WaitEvent(m_event);

    ZtBase_EnterLock(m_lock);
    if (m_messages.empty()) {
      ZtBase_ResetEvent(m_event);
      ZtBase_LeaveLock(m_lock);
      continue;
    }
    const ZtMsg msg = m_messages.front();
    m_messages.pop_front();
    --m_count;
    // Only here, under the lock and with nothing queued, does the event go clear.
    if (m_messages.empty()) ZtBase_ResetEvent(m_event);
    ZtBase_LeaveLock(m_lock);

    if (msg.id == 0) {
      // Only exit() queues id 0, always with null data.
      assert(NULL == msg.data);
      return ZTBASE_ERR_OK;
    }
    // Outside the lock, so the handler may post to this pump; `msg` lives only for the call.
    func(handle, &msg, param);
  }
}
