// Worker threads: a joinable system thread per handle that runs the caller's body once.
#include "ZtThread.h"

#include <pthread.h>

#include <new>

namespace {

// The record behind a ZtThread__ handle.
struct ZtThreadImpl {
  pthread_t threadId;
  ZtThreadFunc func;
  ZtPointer param;
};

ZtThread__* toHandle(ZtThreadImpl* impl) { return reinterpret_cast<ZtThread__*>(impl); }
ZtThreadImpl* fromHandle(ZtThread__* thread) { return reinterpret_cast<ZtThreadImpl*>(thread); }

// The body gets the same handle the caller receives, so one body can serve many threads.
void* threadStart(void* arg) {
  auto* impl = static_cast<ZtThreadImpl*>(arg);
  impl->func(toHandle(impl), impl->param);
  return nullptr;
}

}  // namespace

ZtResult ZtBase_OpenThread(ZtThreadFunc func, ZtPointer param, ZtThread__** thread) {
  if (!func || !thread) return ZTBASE_ERR_INVALIDARG;
  auto* impl = new (std::nothrow) ZtThreadImpl{};
  if (!impl) return ZTBASE_ERR_OUTOFMEMORY;
  impl->func = func;
  impl->param = param;
  if (pthread_create(&impl->threadId, nullptr, threadStart, impl) != 0) {
    delete impl;
    return ZTBASE_ERR_FAIL;
  }
  *thread = toHandle(impl);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_CloseThread(ZtThread__* thread) {
  if (!thread) return ZTBASE_ERR_INVALIDARG;
  ZtThreadImpl* impl = fromHandle(thread);
  // The record stays alive while the body may still use its handle.
  pthread_join(impl->threadId, nullptr);
  delete impl;
  return ZTBASE_ERR_OK;
}
