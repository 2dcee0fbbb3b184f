// The message pump behind a ZtMsgPump__ handle: a locked FIFO of messages and a "messages wait" event.
#ifndef ZTMSGPUMPIMPL_H
#define ZTMSGPUMPIMPL_H

#include <stddef.h>

#include <list>

#include "ZtEvent.h"
#include "ZtLock.h"
#include "ZtMsgPump.h"

class ZtMsgPumpImpl {
 public:
  // Makes an open, empty pump written to `pump`, owned by the caller (delete it).
  // 0; 1 when its lock or event cannot be made; 2 out of memory.
  static ZtResult create(ZtMsgPumpImpl** pump);
  // Drops the messages still queued; their data stays the posters'.
  ~ZtMsgPumpImpl();

  ZtMsgPumpImpl(const ZtMsgPumpImpl&) = delete;
  ZtMsgPumpImpl& operator=(const ZtMsgPumpImpl&) = delete;

  // Hands each message to `func(handle, msg, param)` in posting order until the quit message.
  ZtResult run(ZtMsgPump__* handle, ZtMsgPumpFunc func, ZtPointer param);
  // Queues a copy of `msg` (id not 0); 1 once the pump has been told to exit.
  ZtResult post(const ZtMsg& msg);
  // Queues the quit message behind everything posted so far and closes the pump; 1 when closed.
  ZtResult exit();

 private:
  ZtMsgPumpImpl() = default;
  // Called under the lock: appends, counts and signals; 2 when no node can be allocated.
  ZtResult appendLocked(const ZtMsg& msg);

  ZtEvent__* m_event = nullptr;  // manual reset; set while messages wait
  ZtLock__* m_lock = nullptr;    // guards everything below
  bool m_open = true;            // false after the exit request
  std::list<ZtMsg> m_messages;
  size_t m_count = 0;
};

#endif
