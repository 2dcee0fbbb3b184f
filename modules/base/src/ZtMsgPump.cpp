// Flat ZtBase_ message-pump functions: argument checks and handle translation over ZtMsgPumpImpl.
#include "ZtMsgPump.h"

#include "ZtMsgPumpImpl.h"

namespace {
// Exposes the message pump class through opaque handles. A handle is the object's own address
// under another type, so both casts must stay exact inverses. Each public function rejects null
// arguments first, then forwards to the object and returns its result.
ZtMsgPumpImpl* fromHandle(ZtMsgPump__* pump) { return reinterpret_cast<ZtMsgPumpImpl*>(pump); }
ZtMsgPump__* toHandle(ZtMsgPumpImpl* impl) { return reinterpret_cast<ZtMsgPump__*>(impl); }
}  // namespace

ZtResult ZtBase_CreateMsgPump(ZtMsgPump__** pump) {
  if (!pump) return ZTBASE_ERR_INVALIDARG;
  ZtMsgPumpImpl* impl = nullptr;
  const ZtResult result = ZtMsgPumpImpl::create(&impl);
  // On failure the caller's handle variable keeps its old value.
  if (result == ZTBASE_ERR_OK) *pump = toHandle(impl);
  return result;
}

ZtResult ZtBase_DestroyMsgPump(ZtMsgPump__* pump) {
  if (!pump) return ZTBASE_ERR_INVALIDARG;
  // The run must have returned first, since it uses the object's lock and queue.
  delete fromHandle(pump);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_RunMsgPump(ZtMsgPump__* pump, ZtMsgPumpFunc func, ZtPointer param) {
  if (!pump || !func) return ZTBASE_ERR_INVALIDARG;
  return fromHandle(pump)->run(pump, func, param);
}

ZtResult ZtBase_PostPumpMessage(ZtMsgPump__* pump, const ZtMsg* msg) {
  // Id 0 is reserved for the quit message, which would end the run.
  if (!pump || !msg || msg->id == 0) return ZTBASE_ERR_INVALIDARG;
  return fromHandle(pump)->post(*msg);
}

ZtResult ZtBase_ExitMsgPump(ZtMsgPump__* pump) {
  if (!pump) return ZTBASE_ERR_INVALIDARG;
  return fromHandle(pump)->exit();
}
