// Thread creation of libWexaBase interposed, so that a test can refuse the scan thread.
#include <dlfcn.h>

#include <atomic>

#include "ZtSaneImpl.h"
#include "scan_test_support.h"

namespace {

std::atomic<bool> g_failThreadStart{false};

}  // namespace

void scantest::FailThreadStart(bool fail) { g_failThreadStart = fail; }

extern "C" ZtResult ZtBase_OpenThread(ZtThreadFunc func, ZtPointer param, ZtThread__** thread) {
  using Real = ZtResult (*)(ZtThreadFunc, ZtPointer, ZtThread__**);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "ZtBase_OpenThread"));
  // Only the scan thread is refused; the progress window's workers start as usual.
  if (g_failThreadStart && func == &ZtSaneDeviceImpl::ThreadFunc) return ZTBASE_ERR_FAIL;
  return real(func, param, thread);
}
