// Middleware private options: the table of private option numbers, io-control and the refresh after a configuration change.
#include <string.h>

#include "sane_zt_mdw.h"

using namespace local_utility;

namespace {

// Maps a private option number to the driver's name for it and the buffer size its value takes, by
// a linear search of one constant table. io_control resolves the SANE handle, passes the code to
// the driver and translates the returned status. When the driver reports that other options
// changed, a reload collects their names before a follow-up runs for those found in the device's
// cached values.
const struct {
  int number;
  const char* name;
  int size;  // value buffer handed to the driver, in bytes
} kPrivateOptions[] = {
    {SANE_IO_TOTAL_CNT, "total-cnt", 4},
    {SANE_IO_DRV_VER, "drv-ver", 255},
    {SANE_IO_COMPANY, "company", 255},
    {SANE_IO_COPYRIGHT, "copyright", 255},
    {SANE_IO_CO_URL, "co-url", 255},
    {SANE_IO_CO_TEL, "co-tel", 255},
    {SANE_IO_CO_ADDR, "co-addr", 255},
    {SANE_IO_CO_GPS, "co-gps", 255},
    {SANE_IO_HELP, "help", 4},
    {SANE_IO_DEV_VID, "dev-vid", 4},
    {SANE_IO_DEV_PID, "dev-pid", 4},
    {SANE_IO_DEV_NAME, "dev-name", 255},
    {SANE_IO_DEV_MODEL, "dev-model", 255},
    {SANE_IO_DEV_SN, "dev-sn", 255},
    {SANE_IO_FMW_VER, "fmw-ver", 255},
    {SANE_IO_IP_ADDR, "ip-addr", 255},
    {SANE_IO_MAC_ADDR, "mac-addr", 255},
    {SANE_IO_CUSTOM_GAMMA, "custom-gamma", SANE_CUSTOM_GAMMA_SIZE},
    {SANE_IO_ROLLER_LIFE, "roller-life", 4},
    {SANE_IO_MOTOR_VER, "motor-ver", 255},
    {SANE_IO_TRANS_IMG_FMT, "trans-img-fmt", 80},
    {SANE_IO_FREE_BUF, "free-buf", 8},
    {SANE_IO_INITIAL_BOOT_TIME, "initial-boot-time", 255},
    {SANE_IO_JSON_DEVICE_TYPE, "json-device-type", 255},
    {SANE_IO_BUTTON_COUNT, "button-count", 4},
    {SANE_IO_ORIGINAL_IMAGE, "original-image", 1},
    {SANE_IO_UPLOAD_FILE, "upload-file", 255},
    {SANE_IO_LOGIN, "login", 255},
    {SANE_IO_LOGOUT, "logout", 255},
    {SANE_IO_ROLL_CNT, "roll-cnt", 4},
    {SANE_IO_DRV_LOG, "drv-log", 255},
    {SANE_IO_DEVS_LOG, "devs-log", 255},
};

}  // namespace

namespace local_utility {

// An unknown number gives an empty name and leaves *size as it was, so callers must test the name
// before using the size. For SANE_IO_FREE_BUF the result is "free-buf" with size 8.
std::string un_json_option_name(int number, int* size) {
  for (const auto& p : kPrivateOptions) {
    if (p.number == number) {
      if (size) *size = p.size;
      return p.name;
    }
  }
  return "";
}

// Either match is enough, so a token option is recognised by name even when its fixed id is not at
// hand.
bool is_secret_option(const std::string& name, int fixed_id) { return fixed_id == SANE_OPT_ID_TOKEN || name == "token"; }

}  // namespace local_utility

SANE_Status zt_sane_middleware::io_control(SANE_Handle handle, unsigned long code, void* data, unsigned int* len) {
  _dev_inst* dev = nullptr;
  void* h = find_openning_device(handle, false, &dev);
  uint32_t ret = zt_scanner_control(h, static_cast<unsigned int>(code), data, len);
  // The reload needs the device record, so it is skipped when the lookup left dev null.
  if (ret == ZT_SCANNER_OTHER_OPTIONS_CHANGED && dev) {
    DebugLog(g_log, "the setting '0x%08x' affects other options value, RELOAD ...", static_cast<unsigned>(code));
    on_SCANNER_ERR_CONFIGURATION_CHANGED(dev);
  }
  return scanner_err_2_sane_statu(ret);
}

void zt_sane_middleware::on_SCANNER_ERR_CONFIGURATION_CHANGED(_dev_inst* device) {
  std::vector<std::string> changed;
  reload_current_value(device->handle, &changed);
  for (const auto& name : changed) {
    std::string value;
    bool found = false;
    for (const auto& v : device->cur_vals) {
      if (v.name == name) {
        value = v.val;
        found = true;
        break;
      }
    }
    // The value was copied out of cur_vals, so the follow-up gets no pointer into that list. A
    // changed name without a cached value is skipped.
    if (found) something_after_do(device, name.c_str(), value.c_str());
  }
}
