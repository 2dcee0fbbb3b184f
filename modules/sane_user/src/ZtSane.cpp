// The exported ZtSane_ functions: argument checks and handle translation over the Impl classes.
#include <new>
#include <utility>

#include "ZtNoThrow.h"

#include "ZtSaneImpl.h"

namespace {

// Exposes the manager, source and device classes as exported functions over opaque handles. Each
// export runs its body through Guarded, turns a null handle into ZTBASE_ERR_INVALIDARG, casts the
// handle to its class and returns the result code. Handles form a chain: a manager opens sources
// and a source opens devices, and each keeps a pointer to what opened it, so they are closed in
// the reverse order. The casts are unchecked at run time, so a handle must come from the matching
// create or open call and not have been closed yet.
ZtSaneManagerImpl* ManagerOf(ZtSaneManager__* handle) { return static_cast<ZtSaneManagerImpl*>(handle); }
ZtSaneSourceImpl* SourceOf(ZtSaneSource__* handle) { return static_cast<ZtSaneSourceImpl*>(handle); }
ZtSaneDeviceImpl* DeviceOf(ZtSaneDevice__* handle) { return static_cast<ZtSaneDeviceImpl*>(handle); }

// No exception leaves an export: a failed allocation in the classes behind it answers
// ZTBASE_ERR_OUTOFMEMORY, anything else ZTBASE_ERR_FAIL.
template <typename Body>
ZtResult Guarded(Body&& body) noexcept {
  // Guarded is noexcept, so an exception that got past this call would end the process through
  // std::terminate; the catching has to happen inside it.
  return ztbase::AnswerWithoutThrowing(std::forward<Body>(body));
}

}  // namespace

ZTSANE_API ZtResult ZtSane_CreateManager(ZtSaneManager__** manager) {
  return Guarded([&]() -> ZtResult {
    if (!manager) return ZTBASE_ERR_INVALIDARG;
    // The nothrow form reports a failed allocation of the manager itself as null, which the next
    // line turns into a result code without an exception.
    ZtSaneManagerImpl* made = new (std::nothrow) ZtSaneManagerImpl();
    if (!made) return ZTBASE_ERR_OUTOFMEMORY;
    ZtResult result = made->Create();
    // The caller's variable is written only after Create has succeeded, so a failing result leaves
    // *manager as it was and the unfinished object is deleted here.
    if (result != ZTBASE_ERR_OK) {
      delete made;
      return result;
    }
    *manager = made;
    return ZTBASE_ERR_OK;
  });
}

ZTSANE_API ZtResult ZtSane_DestroyManager(ZtSaneManager__* manager) {
  return Guarded([&]() -> ZtResult {
    if (!manager) return ZTBASE_ERR_INVALIDARG;
    ZtResult result = ManagerOf(manager)->Destroy();
    // Destroy refuses with 1 while sources are open. The object must then live on, because those
    // sources still point to it, and the handle stays usable for another attempt once they are
    // closed.
    if (result == ZTBASE_ERR_OK) delete ManagerOf(manager);
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_GetSourceCount(ZtSaneManager__* manager, ZtUInt* count) {
  return Guarded([&]() -> ZtResult {
    // Only the handle is checked at this level; count goes on as it came, so its check is left to
    // the class. The same split holds for the other plain forwarding exports below.
    if (!manager) return ZTBASE_ERR_INVALIDARG;
    return ManagerOf(manager)->GetSourceCount(count);
  });
}

ZTSANE_API ZtResult ZtSane_GetSourceNameWithIndex(ZtSaneManager__* manager, ZtUInt index, ZtChar* name,
                                                  ZtUInt maxLen) {
  return Guarded([&]() -> ZtResult {
    if (!manager) return ZTBASE_ERR_INVALIDARG;
    return ManagerOf(manager)->GetSourceName(index, name, maxLen);
  });
}

ZTSANE_API ZtResult ZtSane_OpenSource(ZtSaneManager__* manager, ZtUInt index, ZtSaneSource__** source) {
  return Guarded([&]() -> ZtResult {
    if (!manager || !source) return ZTBASE_ERR_INVALIDARG;
    // A ZtSaneSource__** does not convert to a ZtSaneSourceImpl**, so the class fills a local of
    // its own type, and the assignment below converts that pointer to its base, the handle type.
    ZtSaneSourceImpl* made = nullptr;
    ZtResult result = ManagerOf(manager)->OpenSource(index, &made);
    // On failure *source keeps its former value, so callers must go by the result and not by the
    // handle.
    if (result == ZTBASE_ERR_OK) *source = made;
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_OpenDefaultSource(ZtSaneManager__* manager, ZtSaneSource__** source) {
  return Guarded([&]() -> ZtResult {
    if (!manager || !source) return ZTBASE_ERR_INVALIDARG;
    ZtSaneSourceImpl* made = nullptr;
    ZtResult result = ManagerOf(manager)->OpenDefaultSource(&made);
    if (result == ZTBASE_ERR_OK) *source = made;
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_OpenSelectedSource(ZtSaneManager__* manager, QWidget* parent, ZtSaneSource__** source) {
  return Guarded([&]() -> ZtResult {
    // A null parent is not refused here; it reaches the class unchanged.
    if (!manager || !source) return ZTBASE_ERR_INVALIDARG;
    ZtSaneSourceImpl* made = nullptr;
    ZtResult result = ManagerOf(manager)->OpenSelectedSource(parent, &made);
    if (result == ZTBASE_ERR_OK) *source = made;
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_CloseSource(ZtSaneSource__* source) {
  return Guarded([&]() -> ZtResult {
    if (!source) return ZTBASE_ERR_INVALIDARG;
    ZtResult result = SourceOf(source)->Close();
    // Close refuses with 1 while devices are open, since they call the backend through this
    // source's function table. Deleting the source then would leave them with a dangling table, so
    // it goes only after a successful Close, which has also unlinked it from the manager.
    if (result == ZTBASE_ERR_OK) delete SourceOf(source);
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_GetSourceName(ZtSaneSource__* source, ZtChar* name, ZtUInt maxLen) {
  return Guarded([&]() -> ZtResult {
    if (!source) return ZTBASE_ERR_INVALIDARG;
    return SourceOf(source)->GetName(name, maxLen);
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceCount(ZtSaneSource__* source, ZtUInt* count) {
  return Guarded([&]() -> ZtResult {
    if (!source) return ZTBASE_ERR_INVALIDARG;
    return SourceOf(source)->GetDeviceCount(count);
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceNameWithIndex(ZtSaneSource__* source, ZtUInt index, ZtChar* name,
                                                  ZtUInt maxLen) {
  return Guarded([&]() -> ZtResult {
    if (!source) return ZTBASE_ERR_INVALIDARG;
    return SourceOf(source)->GetDeviceName(index, name, maxLen);
  });
}

ZTSANE_API ZtResult ZtSane_OpenDevice(ZtSaneSource__* source, ZtUInt index, ZtSaneDevice__** device,
                                      ZtChar* errInfo, ZtUInt errInfoLen) {
  return Guarded([&]() -> ZtResult {
    if (!source || !device) return ZTBASE_ERR_INVALIDARG;
    ZtSaneDeviceImpl* made = nullptr;
    // errInfo is optional help, not a sign of failure: the backend's status text is copied only
    // when it fits whole, so a failed open can leave the buffer untouched.
    ZtResult result = SourceOf(source)->OpenDevice(index, &made, errInfo, errInfoLen);
    if (result == ZTBASE_ERR_OK) *device = made;
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_OpenSelectedDevice(ZtSaneSource__* source, QWidget* parent, ZtSaneDevice__** device,
                                              ZtChar* errInfo, ZtUInt errInfoLen) {
  return Guarded([&]() -> ZtResult {
    if (!source || !device) return ZTBASE_ERR_INVALIDARG;
    ZtSaneDeviceImpl* made = nullptr;
    ZtResult result = SourceOf(source)->OpenSelectedDevice(parent, &made, errInfo, errInfoLen);
    if (result == ZTBASE_ERR_OK) *device = made;
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_CloseDevice(ZtSaneDevice__* device) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    ZtResult result = DeviceOf(device)->Close();
    // Close fails while a scan is active, because the scan thread still uses this object. When it
    // succeeds it has closed the SANE handle, set it to null and removed the device from its
    // source, so the destructor run by this delete does not close the handle a second time.
    if (result == ZTBASE_ERR_OK) delete DeviceOf(device);
    return result;
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceName(ZtSaneDevice__* device, ZtChar* name, ZtUInt maxLen) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    // The text is copied with its NUL, so a name of 5 characters needs maxLen 6; a shorter buffer
    // gives 1, and a null buffer or maxLen 0 gives 3.
    return DeviceOf(device)->GetName(name, maxLen);
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceCustomInfo(ZtSaneDevice__* device, ZtSaneDeviceCustomInfo* info) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->GetCustomInfo(info);
  });
}

ZTSANE_API ZtResult ZtSane_Login(ZtSaneDevice__* device, const ZtChar* user, const ZtChar* password) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->Login(user, password);
  });
}

ZTSANE_API ZtResult ZtSane_Logout(ZtSaneDevice__* device) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->Logout();
  });
}

ZTSANE_API ZtResult ZtSane_ClearRollerCount(ZtSaneDevice__* device) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->ClearRollerCount();
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceRollerLife(ZtSaneDevice__* device, int* rollerLife) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->GetRollerLife(rollerLife);
  });
}

ZTSANE_API ZtResult ZtSane_GetDriverLog(ZtSaneDevice__* device, const ZtChar* fileName) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->GetDriverLog(fileName);
  });
}

ZTSANE_API ZtResult ZtSane_ClearDriverLog(ZtSaneDevice__* device) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->ClearDriverLog();
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceLog(ZtSaneDevice__* device, const ZtChar* fileName) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->GetDeviceLog(fileName);
  });
}

ZTSANE_API ZtResult ZtSane_ClearDeviceLog(ZtSaneDevice__* device) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->ClearDeviceLog();
  });
}

ZTSANE_API ZtResult ZtSane_ShowDeviceSettingDlg(ZtSaneDevice__* device, QWidget* parent) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    return DeviceOf(device)->ShowSettingDlg(parent);
  });
}

ZTSANE_API ZtResult ZtSane_StartDevice(ZtSaneDevice__* device, QWidget* parent, ZtSaneDeviceEventFunc eventFunc,
                                       ZtPointer eventParam, ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    // A successful start leaves the device active until its finish event has been sent, and
    // ZtSane_CloseDevice fails for that whole time. Whatever eventParam and imageParam point to
    // should therefore stay valid until then.
    return DeviceOf(device)->Start(parent, eventFunc, eventParam, imageFunc, imageParam);
  });
}

ZTSANE_API ZtResult ZtSane_GetDeviceScanEnd(ZtSaneDevice__* device, int* status, ZtUInt* sheet) {
  return Guarded([&]() -> ZtResult {
    // GetScanEnd returns nothing and so cannot report a bad pointer, which is why both outputs are
    // checked here.
    if (!device || !status || !sheet) return ZTBASE_ERR_INVALIDARG;
    // The status is an int because it can be the double-feed value 0xDE09 (56841), which is no
    // SANE_Status. Sheets count from 1, and before the first scan both values are 0. The result
    // code returned below tells only that the values were read, not how the scan ended.
    DeviceOf(device)->GetScanEnd(status, sheet);
    return ZTBASE_ERR_OK;
  });
}

ZTSANE_API ZtResult ZtSane_StartDeviceWithSingleScan(ZtSaneDevice__* device, QWidget* parent,
                                                     ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                                                     ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam) {
  return Guarded([&]() -> ZtResult {
    if (!device) return ZTBASE_ERR_INVALIDARG;
    // The arguments and the closing rule are those of ZtSane_StartDevice: the device cannot be
    // closed before the finish event has been sent.
    return DeviceOf(device)->StartWithSingleScan(parent, eventFunc, eventParam, imageFunc, imageParam);
  });
}
