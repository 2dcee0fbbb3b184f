// Run-time loading of shared libraries through the system loader.
#include "ZtDll.h"

#include <dlfcn.h>

#include <new>

#include "ZtBaseLog.h"

struct ZtDll__ {
  void* loaderHandle;  // from dlopen; null only if never loaded
};

ZtResult ZtBase_CreateDll(const ZtChar* fileName, ZtDll* dll) {
  if (!fileName || !dll) return ZTBASE_ERR_INVALIDARG;
  void* loaderHandle = dlopen(fileName, RTLD_LAZY);
  if (!loaderHandle) {
    const char* why = dlerror();
    ErrorLog(ztbase::logHandle(), "ZtBase_CreateDll: dlopen fail, %s dlerror=%s", fileName, why ? why : "");
    return ZTBASE_ERR_LOADLIBRARY;
  }
  auto* created = new (std::nothrow) ZtDll__{loaderHandle};
  if (!created) {
    dlclose(loaderHandle);
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  *dll = created;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_DestroyDll(ZtDll dll) {
  if (!dll) return ZTBASE_ERR_INVALIDARG;
  if (dll->loaderHandle) dlclose(dll->loaderHandle);
  delete dll;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetDllProcAddress(ZtDll dll, const ZtChar* name, ZtPointer* proc) {
  if (!dll || !name || !proc) return ZTBASE_ERR_INVALIDARG;
  void* address = dll->loaderHandle ? dlsym(dll->loaderHandle, name) : nullptr;
  *proc = address;  // null tells the caller the symbol is missing
  return address ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}
