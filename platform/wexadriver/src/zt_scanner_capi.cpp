// The flat zt_scanner_* interface: checks arguments, finds the device of a handle and forwards.
#include <cstring>
#include <new>

#include "driver_context.h"
#include "guarded_call.h"
#include "private_options.h"
#include "text_log.h"
#include "zt_scanner.h"

using wexadriver::DriverContext;
using wexadriver::guarded;

extern "C" {

// The calls in this interface run their bodies through guarded, which turns the result of the
// lambda into the returned status. This one acts on the driver context and needs no device.
zt_scanner_status zt_scanner_set_sane_info(const char* backend_name, const char* version_text) {
  return guarded([&] { return DriverContext::get().set_sane_info(backend_name, version_text); });
}

// The callback and its param go to the shared context together, so they serve the whole driver and
// not one device.
zt_scanner_status zt_scanner_initialize(zt_scanner_callback callback, void* param) {
  return guarded([&] { return DriverContext::get().initialize(callback, param); });
}

zt_scanner_status zt_scanner_uninitialize(void) {
  return guarded([&] { return DriverContext::get().uninitialize(); });
}

zt_scanner_status zt_scanner_enum(zt_scanner_device_record* records, int* count, bool local_only) {
  // Every simulated device is local.
  return guarded([&] { return DriverContext::get().enumerate(records, count); });
}

zt_scanner_status zt_scanner_open(zt_scanner_handle* out, const char* name, const char* p1, const char* p2,
                                  const char* p3, const char* p4, char resource[128]) {
  // p1 user, p2 password; the third text and p4 are not used by the simulated devices.
  return guarded([&] { return DriverContext::get().open(out, name, p1, p2, resource); });
}

// The flags have no effect on how a device is closed.
zt_scanner_status zt_scanner_close(zt_scanner_handle handle, int flags) {
  return guarded([&] { return DriverContext::get().close(handle); });
}

// Forwards to the device, except for "drv-log", where buf is an input: it holds the path that the
// driver log is written to.
zt_scanner_status zt_scanner_get_parameter(zt_scanner_handle handle, const char* option, void* buf, long* len,
                                           int* index_out) {
  return guarded([&]() -> uint32_t {
    // The driver log belongs to no device: any handle reaches it.
    if (option && !ZT_SCANNER_IS_OPTION_INDEX(option) && strnlen(option, 8) == 7 &&
        std::strcmp(option, "drv-log") == 0) {
      // The buffer must be declared as at least 255 bytes even for a short path; a smaller one
      // gets 255 back as the size to provide.
      if (!len) return ZT_SCANNER_INVALID_ARG;
      if (!buf || *len < 255) {
        *len = 255;
        return ZT_SCANNER_INSUFFICIENT_MEMORY;
      }
      const char* p = static_cast<const char*>(buf);
      // Reads at most 255 bytes, so a path that fills the buffer without a NUL is still bounded.
      // An empty path makes the write fail with ZT_SCANNER_IO_ERROR_269.
      const std::string path(p, strnlen(p, 255));
      return wexadriver::driver_log().write_to(path) ? ZT_SCANNER_OK : ZT_SCANNER_IO_ERROR_269;
    }
    // An unknown or closed handle finds no device and ends as ZT_SCANNER_INVALID_ARG; the other
    // device calls follow the same pattern.
    auto d = DriverContext::get().find_open(handle);
    return d ? d->get_parameter(option, buf, len, index_out) : ZT_SCANNER_INVALID_ARG;
  });
}

// Setting "drv-log" clears the driver log and needs no open device. Other options go to the
// device, which may change both value and len.
zt_scanner_status zt_scanner_set_parameter(zt_scanner_handle handle, const char* option, void* value, long* len) {
  return guarded([&]() -> uint32_t {
    // The index test comes first because an index is not a readable pointer. strnlen equal to 7
    // within 8 bytes proves that a NUL follows the seventh character, so the strcmp stays within
    // the text.
    if (option && !ZT_SCANNER_IS_OPTION_INDEX(option) && strnlen(option, 8) == 7 &&
        std::strcmp(option, "drv-log") == 0) {
      const long room = len ? *len : 255;
      const char* p = static_cast<const char*>(value);
      // Only an empty value clears the log. A null pointer, a length of zero or less, or a text
      // starting with NUL counts as empty, and anything else is refused with the log kept.
      if (p && room > 0 && strnlen(p, static_cast<size_t>(std::min(room, 255L))) > 0) return ZT_SCANNER_INVALID_ARG;
      wexadriver::driver_log().clear();
      return ZT_SCANNER_OK;
    }
    auto d = DriverContext::get().find_open(handle);
    return d ? d->set_parameter(option, value, len) : ZT_SCANNER_INVALID_ARG;
  });
}

// Reports the state of the open device, such as an open cover; reserved is ignored.
zt_scanner_status zt_scanner_get_status(zt_scanner_handle handle, int reserved) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->get_status() : ZT_SCANNER_INVALID_ARG;
  });
}

// count is passed on as given, and reserved is ignored.
zt_scanner_status zt_scanner_start(zt_scanner_handle handle, void* reserved, int count) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->start(count) : ZT_SCANNER_INVALID_ARG;
  });
}

zt_scanner_status zt_scanner_stop(zt_scanner_handle handle) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->stop() : ZT_SCANNER_INVALID_ARG;
  });
}

// size must be 24 or 48 and selects the layout that the device writes, so record needs room for
// that many bytes.
zt_scanner_status zt_scanner_get_img_info(zt_scanner_handle handle, void* record, int size) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->get_img_info(record, size) : ZT_SCANNER_INVALID_ARG;
  });
}

// len goes to the session by pointer, so the session can both read the buffer size and write a
// length back.
zt_scanner_status zt_scanner_read_img_data(zt_scanner_handle handle, void* buf, long* len) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->read(buf, len) : ZT_SCANNER_INVALID_ARG;
  });
}

// The one code handled is ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED; others get
// ZT_SCANNER_UNSUPPORTED. len may be null, and the block is then checked by its own count.
zt_scanner_status zt_scanner_control(zt_scanner_handle handle, unsigned int code, void* data, unsigned int* len) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->control(code, data, len) : ZT_SCANNER_INVALID_ARG;
  });
}

uint32_t zt_scanner_get_version(void) { return ZT_SCANNER_SIM_VERSION; }

// Returns string literals, so the text stays valid for the life of the program and must not be
// freed or changed. It needs no initialised driver.
const char* zt_scanner_err_description(zt_scanner_status status) {
  switch (status) {
    case ZT_SCANNER_OK: return "Success";
    case ZT_SCANNER_INVALID_ARG: return "Invalid argument";
    case ZT_SCANNER_INSUFFICIENT_MEMORY: return "Insufficient memory or buffer too small";
    case ZT_SCANNER_NEED_LOGIN: return "Login required";
    // A second status that also means success, so callers should not take every non-zero value for
    // a failure.
    case ZT_SCANNER_OK_260: return "Success";
    case ZT_SCANNER_VALUE_ADJUSTED: return "Value adjusted by the device";
    case ZT_SCANNER_OTHER_OPTIONS_CHANGED: return "Other options changed";
    case ZT_SCANNER_END_OF_IMAGE: return "End of image";
    case ZT_SCANNER_STATUS_268: return "Timed out";
    case ZT_SCANNER_IO_ERROR_269: return "Input/output error";
    case ZT_SCANNER_IO_ERROR_270: return "Device input/output error";
    case ZT_SCANNER_PARAMS_CHANGED: return "Scan parameters changed";
    case ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED: return "Scan parameters and other options changed";
    case ZT_SCANNER_DEVICE_STATE: return "Device is not ready";
    case ZT_SCANNER_UNSUPPORTED: return "Operation not supported";
    case ZT_SCANNER_BUSY: return "Device busy";
    case ZT_SCANNER_COVER_OPEN: return "Cover open";
    case ZT_SCANNER_NO_PAPER: return "No paper in the feeder";
    case ZT_SCANNER_DOUBLE_FEED: return "Double feed detected";
    case ZT_SCANNER_PAPER_JAM: return "Paper jam";
    // Keeps the result non-null for any number, so callers can print it without a check.
    default: return "Unknown driver status";
  }
}

}  // extern "C"
