// Private options of the backend: device information, login, roller counter and log files.
#include <string.h>

#include "ZtSaneImpl.h"

namespace {

// Private text values travel in 256-byte buffers.
constexpr size_t kValueRoom = 256;
// User name and password each take 32 bytes of the login value (the driver's layout).
constexpr size_t kLoginFieldRoom = 32;

}  // namespace

ZtResult ZtSaneDeviceImpl::GetValueInt32(int option, int* value) {
  SANE_Word word = 0;
  if (Api().sane_control_option_api(m_devHandle, option, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
    return ZTBASE_ERR_FAIL;
  *value = word;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::SetValueInt32(int option, int value) {
  SANE_Word word = value;
  return Api().sane_control_option_api(m_devHandle, option, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD
             ? ZTBASE_ERR_OK
             : ZTBASE_ERR_FAIL;
}

ZtResult ZtSaneDeviceImpl::GetValueStr256(int option, ZtChar* text, ZtUInt maxLen) {
  if (!text || maxLen == 0) return ZTBASE_ERR_INVALIDARG;
  char buffer[kValueRoom] = {0};
  if (Api().sane_control_option_api(m_devHandle, option, SANE_ACTION_GET_VALUE, buffer, nullptr) != SANE_STATUS_GOOD)
    return ZTBASE_ERR_FAIL;
  buffer[kValueRoom - 1] = '\0';  // a backend that fills the whole value leaves no terminator of its own
  size_t length = strlen(buffer);
  if (length >= maxLen) return ZTBASE_ERR_INVALIDARG;
  memcpy(text, buffer, length + 1);
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::SetValueStr256(int option, const ZtChar* text) {
  if (!text) return ZTBASE_ERR_INVALIDARG;
  // The backend reads a whole 256-byte value whatever the text's length: copy into one.
  size_t length = strnlen(text, kValueRoom);
  if (length >= kValueRoom) return ZTBASE_ERR_INVALIDARG;
  char buffer[kValueRoom] = {0};
  memcpy(buffer, text, length);
  return Api().sane_control_option_api(m_devHandle, option, SANE_ACTION_SET_VALUE, buffer, nullptr) ==
                 SANE_STATUS_GOOD
             ? ZTBASE_ERR_OK
             : ZTBASE_ERR_FAIL;
}

ZtResult ZtSaneDeviceImpl::GetCustomInfo(ZtSaneDeviceCustomInfo* info) {
  if (!info) return ZTBASE_ERR_INVALIDARG;
  memset(info, 0, sizeof *info);
  int number = 0;
  if (GetValueInt32(SANE_IO_DEV_VID, &number) == ZTBASE_ERR_OK) info->vid = static_cast<ZtUInt>(number);
  if (GetValueInt32(SANE_IO_DEV_PID, &number) == ZTBASE_ERR_OK) info->pid = static_cast<ZtUInt>(number);
  const struct {
    int option;
    ZtChar* field;
    ZtUInt room;
  } texts[] = {
      {SANE_IO_DEV_SN, info->sn, sizeof info->sn},
      {SANE_IO_DEV_MODEL, info->model, sizeof info->model},
      {SANE_IO_FMW_VER, info->fwVersion, sizeof info->fwVersion},
      {SANE_IO_IP_ADDR, info->ip, sizeof info->ip},
      {SANE_IO_MAC_ADDR, info->mac, sizeof info->mac},
      {SANE_IO_DRV_VER, info->driverVersion, sizeof info->driverVersion},
      {SANE_IO_COMPANY, info->company, sizeof info->company},
      {SANE_IO_COPYRIGHT, info->copyrightText, sizeof info->copyrightText},
      {SANE_IO_CO_URL, info->url, sizeof info->url},
      {SANE_IO_CO_TEL, info->tel, sizeof info->tel},
      {SANE_IO_CO_ADDR, info->address, sizeof info->address},
      {SANE_IO_CO_GPS, info->gps, sizeof info->gps},
  };
  // A text that is missing or too long for its field leaves the field empty.
  for (const auto& t : texts) GetValueStr256(t.option, t.field, t.room);
  if (GetValueInt32(SANE_IO_ROLL_CNT, &number) == ZTBASE_ERR_OK) info->rollerCount = static_cast<ZtUInt>(number);
  if (GetValueInt32(SANE_IO_TOTAL_CNT, &number) == ZTBASE_ERR_OK) info->totalCount = static_cast<ZtUInt>(number);
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::Login(const ZtChar* user, const ZtChar* password) {
  if (!user || !password) return ZTBASE_ERR_INVALIDARG;
  size_t userLength = strnlen(user, kLoginFieldRoom);
  size_t passwordLength = strnlen(password, kLoginFieldRoom);
  if (userLength >= kLoginFieldRoom || passwordLength >= kLoginFieldRoom) return ZTBASE_ERR_INVALIDARG;
  char value[kValueRoom] = {0};
  memcpy(value, user, userLength);
  memcpy(value + kLoginFieldRoom, password, passwordLength);
  SANE_Status status = Api().sane_control_option_api(m_devHandle, SANE_IO_LOGIN, SANE_ACTION_SET_VALUE, value, nullptr);
  explicit_bzero(value, sizeof value);  // the password does not stay on the stack
  return status == SANE_STATUS_GOOD ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}

ZtResult ZtSaneDeviceImpl::Logout() { return SetValueStr256(SANE_IO_LOGOUT, ""); }

ZtResult ZtSaneDeviceImpl::ClearRollerCount() { return SetValueInt32(SANE_IO_ROLL_CNT, 0); }

ZtResult ZtSaneDeviceImpl::GetRollerLife(int* value) {
  if (!value) return ZTBASE_ERR_INVALIDARG;
  return GetValueInt32(SANE_IO_ROLLER_LIFE, value);
}

namespace {

// Reads a log option with the target file's path as the value: the backend writes the log there.
ZtResult ReadLogInto(const SANEAPI& api, SANE_Handle handle, int option, const ZtChar* fileName) {
  if (!fileName) return ZTBASE_ERR_INVALIDARG;
  size_t length = strnlen(fileName, kValueRoom);
  if (length >= kValueRoom) return ZTBASE_ERR_INVALIDARG;
  char value[kValueRoom] = {0};
  memcpy(value, fileName, length);
  return api.sane_control_option_api(handle, option, SANE_ACTION_GET_VALUE, value, nullptr) == SANE_STATUS_GOOD
             ? ZTBASE_ERR_OK
             : ZTBASE_ERR_FAIL;
}

}  // namespace

ZtResult ZtSaneDeviceImpl::GetDriverLog(const ZtChar* fileName) {
  return ReadLogInto(Api(), m_devHandle, SANE_IO_DRV_LOG, fileName);
}

ZtResult ZtSaneDeviceImpl::GetDeviceLog(const ZtChar* fileName) {
  return ReadLogInto(Api(), m_devHandle, SANE_IO_DEVS_LOG, fileName);
}

ZtResult ZtSaneDeviceImpl::ClearDriverLog() { return SetValueStr256(SANE_IO_DRV_LOG, ""); }

ZtResult ZtSaneDeviceImpl::ClearDeviceLog() { return SetValueStr256(SANE_IO_DEVS_LOG, ""); }
