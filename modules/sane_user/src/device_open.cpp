// A device: opening by name or by an open handle, the settings scheme applied at open, and closing.
#include "ZtSaneImpl.h"
#include "twainui.h"

ZtSaneDeviceImpl::~ZtSaneDeviceImpl() {
  // Only a device that was never opened, or that Close has released, is ever deleted.
  if (m_devHandle) Api().sane_close_api(m_devHandle);
}

const SANEAPI& ZtSaneDeviceImpl::Api() const { return *m_source->Api(); }

ZtResult ZtSaneDeviceImpl::Open(const char* name, ZtChar* errInfo, ZtUInt errInfoLen) {
  if (!name) return ZTBASE_ERR_INVALIDARG;
  SANE_Handle handle = nullptr;
  SANE_Status status = Api().sane_open_api(name, &handle);
  if (status != SANE_STATUS_GOOD || !handle) {
    m_source->CopyStatusText(status, errInfo, errInfoLen);
    return ZTSANE_ERR_FAIL;
  }
  return Init(name, handle);
}

ZtResult ZtSaneDeviceImpl::Init(const char* name, SANE_Handle handle) {
  if (!name || !handle) return ZTBASE_ERR_INVALIDARG;
  Api().sane_set_io_mode_api(handle, SANE_FALSE);  // blocking reads; a backend that cannot is no worse off
  m_name = name;
  m_devHandle = handle;
  // The scanner model's current settings scheme goes into the device before anyone uses it.
  char* scheme = apply_current_config(m_name.c_str(), m_devHandle, m_source->Api());
  twain_ui_free(scheme);
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::Close() {
  // The scan thread and the window's reports use the handle until the finish event.
  if (m_scanActive.load()) return ZTBASE_ERR_FAIL;
  if (m_devHandle) Api().sane_close_api(m_devHandle);
  m_devHandle = nullptr;
  m_name.clear();
  m_source->RemoveDevice(this);
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::GetName(ZtChar* name, ZtUInt maxLen) const { return ztsane::CopyText(m_name, name, maxLen); }
