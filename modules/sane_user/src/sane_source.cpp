// A source: one backend library loaded and initialised, its entry-point table, and its devices.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <new>

#include "ZtSaneImpl.h"
#include "twainui.h"

namespace {

// Entry points in the order they are looked up, with the table slot each one fills.
struct EntryPoint {
  const char* name;
  size_t slot;
};
const EntryPoint kEntryPoints[] = {
    {"init", 13},           {"exit", 14},       {"get_devices", 0},    {"open", 1},
    {"close", 2},           {"start", 6},       {"read", 7},           {"cancel", 8},
    {"set_io_mode", 9},     {"strstatus", 11},  {"get_parameters", 5}, {"get_option_descriptor", 3},
    {"control_option", 4},
};

// The table seen as its 15 slots of equal size (checked in sane_ex.h).
void** SlotsOf(SANEAPI* table) { return reinterpret_cast<void**>(table); }
void* const* SlotsOf(const SANEAPI* table) { return reinterpret_cast<void* const*>(table); }

bool EverySlotBound(const SANEAPI* table) {
  for (const auto& entry : kEntryPoints)
    if (!SlotsOf(table)[entry.slot]) return false;
  return true;
}

}  // namespace

ZtSaneSourceImpl::~ZtSaneSourceImpl() {
  if (m_dll) ZtBase_DestroyDll(m_dll);
}

ZtResult ZtSaneSourceImpl::FindFunctions(ZtDll__* dll, const std::string& name, SANEAPI* saneApi) {
  if (!dll || !saneApi || !ztsane::IsSafeBackendName(name)) return ZTBASE_ERR_INVALIDARG;
  // The suite's backend also exports the bodies of its entry points ("inner_sane_<function>"): they
  // answer the driver's own codes, such as a double feed, where the standard names give SANE's
  // nearest status. A backend has all of them or none; any other backend is bound by SANE's names.
  for (const char* prefix : {"inner_sane_", ""}) {
    SANEAPI table{};
    ZtResult found = ZTBASE_ERR_OK;
    for (const auto& entry : kEntryPoints) {
      char symbol[256];
      int n = *prefix ? snprintf(symbol, sizeof symbol, "%s%s", prefix, entry.name)
                      : snprintf(symbol, sizeof symbol, "sane_%s_%s", name.c_str(), entry.name);
      if (n < 0 || static_cast<size_t>(n) >= sizeof symbol) return ZTBASE_ERR_INVALIDARG;
      ZtPointer address = nullptr;
      found = ZtBase_GetDllProcAddress(dll, symbol, &address);
      if (found != ZTBASE_ERR_OK) break;
      SlotsOf(&table)[entry.slot] = address;
    }
    if (found == ZTBASE_ERR_OK) {
      *saneApi = table;
      return ZTBASE_ERR_OK;
    }
    if (!*prefix) return found;
  }
  return ZTBASE_ERR_FAIL;
}

ZtResult ZtSaneSourceImpl::Open(const std::string& name, const std::string& libraryPath) {
  if (name.empty() || libraryPath.empty()) return ZTBASE_ERR_INVALIDARG;
  // The loader's own search first (a bare file name), then the full path.
  char fileName[260] = {0};
  ZtDll__* dll = nullptr;
  ZtResult loaded = ZTBASE_ERR_LOADLIBRARY;
  if (ZtBase_GetFileName(libraryPath.c_str(), fileName, sizeof fileName) == ZTBASE_ERR_OK)
    loaded = ZtBase_CreateDll(fileName, &dll);
  if (loaded != ZTBASE_ERR_OK) loaded = ZtBase_CreateDll(libraryPath.c_str(), &dll);
  if (loaded != ZTBASE_ERR_OK) return loaded;

  SANEAPI table{};
  ZtResult bound = FindFunctions(dll, name, &table);
  if (bound != ZTBASE_ERR_OK) {
    ZtBase_DestroyDll(dll);
    return bound;
  }
  if (table.sane_init_api(nullptr, nullptr) != SANE_STATUS_GOOD) {
    ZtBase_DestroyDll(dll);
    return ZTSANE_ERR_FAIL;
  }
  m_name = name;
  m_dll = dll;
  m_saneApi = table;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneSourceImpl::Init(const char* name, ZtDll__* dll, const SANEAPI* saneApi) {
  if (!name || !*name || !dll || !saneApi || !EverySlotBound(saneApi)) return ZTBASE_ERR_INVALIDARG;
  if (saneApi->sane_init_api(nullptr, nullptr) != SANE_STATUS_GOOD) return ZTSANE_ERR_FAIL;
  m_name = name;
  m_dll = dll;
  m_saneApi = *saneApi;
  // The two slots the suite never binds stay empty whatever the other library left in them.
  m_saneApi.sane_get_select_fd_api = nullptr;
  m_saneApi.sane_reserved_api = nullptr;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneSourceImpl::Close() {
  if (!m_devices.empty()) return ZTBASE_ERR_FAIL;
  if (m_saneApi.sane_exit_api) m_saneApi.sane_exit_api();
  if (m_dll) ZtBase_DestroyDll(m_dll);
  m_dll = nullptr;
  m_saneApi = SANEAPI{};
  if (m_manager) m_manager->RemoveSource(this);
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneSourceImpl::GetName(ZtChar* name, ZtUInt maxLen) const { return ztsane::CopyText(m_name, name, maxLen); }

ZtResult ZtSaneSourceImpl::ListDevices(const SANE_Device*** list, ZtUInt* count) {
  const SANE_Device** devices = nullptr;
  if (m_saneApi.sane_get_devices_api(&devices, SANE_TRUE) != SANE_STATUS_GOOD) return ZTSANE_ERR_FAIL;
  ZtUInt n = 0;
  while (devices && devices[n]) ++n;
  *list = devices;
  *count = n;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneSourceImpl::GetDeviceCount(ZtUInt* count) {
  if (!count) return ZTBASE_ERR_INVALIDARG;
  const SANE_Device** list = nullptr;
  return ListDevices(&list, count);
}

ZtResult ZtSaneSourceImpl::GetDeviceName(ZtUInt index, ZtChar* name, ZtUInt maxLen) {
  if (!name || maxLen == 0) return ZTBASE_ERR_INVALIDARG;
  const SANE_Device** list = nullptr;
  ZtUInt count = 0;
  ZtResult listed = ListDevices(&list, &count);
  if (listed != ZTBASE_ERR_OK) return listed;
  if (index >= count) return ZTBASE_ERR_INVALIDARG;
  if (!list[index]->name) return ZTBASE_ERR_FAIL;
  return ztsane::CopyText(list[index]->name, name, maxLen);
}

void ZtSaneSourceImpl::CopyStatusText(SANE_Status status, ZtChar* errInfo, ZtUInt errInfoLen) {
  if (!errInfo) return;
  const char* text = m_saneApi.sane_strstatus_api(status);
  if (text) ztsane::CopyText(text, errInfo, errInfoLen);  // a text that does not fit is not copied
}

ZtResult ZtSaneSourceImpl::OpenDevice(ZtUInt index, ZtSaneDeviceImpl** device, ZtChar* errInfo, ZtUInt errInfoLen) {
  if (!device) return ZTBASE_ERR_INVALIDARG;
  const SANE_Device** list = nullptr;
  ZtUInt count = 0;
  ZtResult listed = ListDevices(&list, &count);
  if (listed != ZTBASE_ERR_OK) return listed;
  if (index >= count) return ZTBASE_ERR_INVALIDARG;
  // Copy the name first: the list belongs to the backend and may change under a later call.
  std::string name = list[index]->name ? list[index]->name : "";
  std::unique_ptr<ZtSaneDeviceImpl> made(new (std::nothrow) ZtSaneDeviceImpl(this));
  if (!made) return ZTBASE_ERR_OUTOFMEMORY;
  ZtResult result = made->Open(list[index]->name ? name.c_str() : nullptr, errInfo, errInfoLen);
  if (result != ZTBASE_ERR_OK) return result;
  m_devices.push_back(made.get());
  *device = made.release();
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneSourceImpl::OpenSelectedDevice(QWidget* parent, ZtSaneDeviceImpl** device, ZtChar* errInfo,
                                              ZtUInt errInfoLen) {
  if (!device) return ZTBASE_ERR_INVALIDARG;
  ZtUInt count = 0;
  GetDeviceCount(&count);  // a failed listing offers no device

  std::vector<_dev_que_ui> candidates;
  for (ZtUInt i = 0; i < count; ++i) {
    char name[256] = {0};
    // A name that cannot be read whole is left out rather than opened as "".
    if (GetDeviceName(i, name, sizeof name) != ZTBASE_ERR_OK || !name[0]) continue;
    SANE_Handle handle = nullptr;
    SANE_Status status = m_saneApi.sane_open_api(name, &handle);
    if (status != SANE_STATUS_GOOD) {
      // The handle of a failed open means nothing; the device is not offered.
      CopyStatusText(status, errInfo, errInfoLen);
      if (count == 1) return ZTBASE_ERR_FAIL;
      continue;
    }
    if (!handle) continue;
    char serial[256] = {0};
    if (m_saneApi.sane_control_option_api(handle, SANE_IO_DEV_SN, SANE_ACTION_GET_VALUE, serial, nullptr) !=
        SANE_STATUS_GOOD)
      serial[0] = '\0';
    serial[255] = '\0';
    candidates.push_back(_dev_que_ui{static_cast<int>(i + 1), name, serial});
    m_saneApi.sane_close_api(handle);
  }

  int chosenId = choose_scanner(candidates);
  if (chosenId == -1) {
    if (errInfo && errInfoLen > 0) errInfo[0] = '\0';
    return ZTSANE_ERR_FAIL;
  }
  auto chosen = std::find_if(candidates.begin(), candidates.end(),
                             [chosenId](const _dev_que_ui& c) { return c.id == chosenId; });
  if (chosen == candidates.end()) return ZTSANE_ERR_FAIL;

  char name[256] = {0};
  if (ztsane::CopyText(chosen->name, name, sizeof name) != ZTBASE_ERR_OK) return ZTSANE_ERR_FAIL;
  SANE_Handle handle = nullptr;
  SANE_Status status = m_saneApi.sane_open_api(name, &handle);
  if (status != SANE_STATUS_GOOD) {
    CopyStatusText(status, errInfo, errInfoLen);
    return ZTSANE_ERR_FAIL;
  }
  if (!handle) return ZTSANE_ERR_FAIL;

  std::unique_ptr<ZtSaneDeviceImpl> made(new (std::nothrow) ZtSaneDeviceImpl(this));
  ZtResult result = made ? made->Init(name, handle) : ZTBASE_ERR_OUTOFMEMORY;
  if (result != ZTBASE_ERR_OK) {
    m_saneApi.sane_close_api(handle);
    return result;
  }
  m_devices.push_back(made.get());
  *device = made.release();
  return ZTBASE_ERR_OK;
}

void ZtSaneSourceImpl::RemoveDevice(ZtSaneDeviceImpl* device) {
  m_devices.erase(std::remove(m_devices.begin(), m_devices.end(), device), m_devices.end());
}
