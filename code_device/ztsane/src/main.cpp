// Entry points of the SANE backend wexasane: each forwards to its inner_sane_ function; the library's log and SANE debug symbols.
// The standard entry points answer SANE statuses only; the extensions and the inner_sane_ functions
// keep the driver's own codes (a double feed, 0xDE09) for the suite's client library.
#include <stdarg.h>

#include "sane_wexasane.h"
#include "sane_zt_mdw.h"

using local_utility::standard_sane_status;

extern "C" {

// Constant-initialized, so it is already set when g_log_mgr, constructed during library load,
// hands it to EnableLog. It points at a string literal: never write through it.
WEXASANE_API char* oem = const_cast<char*>("WexaScan");
WEXASANE_API int sanei_debug_wexasane = 0;
// The empty body drops the message and leaves ap unread.
WEXASANE_API void sanei_debug_msg(int level, int max_level, const char* be, const char* fmt, va_list ap) {}

}  // extern "C"

namespace {

// Opens the backend's log when the library is loaded and closes it when it is unloaded.
struct LogMgr {
  // g_log starts as a constant null in sane_zt_mdw.cpp, so no later initializer there overwrites
  // the handle stored here.
  LogMgr() { local_utility::g_log = EnableLog(0, oem, "driver"); }
  ~LogMgr() {
    // The shared pointer is cleared before the log closes, so code still running during unload
    // finds null instead of a closed handle.
    PaluxLogHandle log = local_utility::g_log;
    local_utility::g_log = nullptr;
    DisableLog(log);
  }
};
LogMgr g_log_mgr;

}  // namespace

extern "C" {

// The first call builds the middleware; every successful call then sleeps half a second (500000000
// ns). authorize is accepted but never used.
SANE_Status sane_wexasane_init(SANE_Int* version_code, SANE_Auth_Callback authorize) {
  return standard_sane_status(inner_sane_init(version_code, authorize));
}
// Drops the application callback first, then closes devices still open. Pointers from
// sane_wexasane_get_devices are invalid afterwards.
void sane_wexasane_exit(void) { inner_sane_exit(); }
SANE_Status sane_wexasane_get_devices(const SANE_Device*** device_list, SANE_Bool local_only) {
  return standard_sane_status(inner_sane_get_devices(device_list, local_only));
}
SANE_Status sane_wexasane_open(SANE_String_Const name, SANE_Handle* handle) {
  return standard_sane_status(inner_sane_open(name, handle));
}
void sane_wexasane_close(SANE_Handle handle) { inner_sane_close(handle); }
// Numbers below 0 or from 0x10000 up give null, because the inner call shares one pointer argument
// between numbers and name addresses.
const SANE_Option_Descriptor* sane_wexasane_get_option_descriptor(SANE_Handle handle, SANE_Int option) {
  return inner_sane_get_option_descriptor(handle, option);
}
SANE_Status sane_wexasane_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                         SANE_Int* info) {
  return standard_sane_status(inner_sane_control_option(handle, option, action, value, info));
}
SANE_Status sane_wexasane_get_parameters(SANE_Handle handle, SANE_Parameters* params) {
  return standard_sane_status(inner_sane_get_parameters(handle, params));
}
// Goes through start_for_front_end, whereas inner_sane_start calls the middleware's start; the
// result is returned without standard_sane_status here.
SANE_Status sane_wexasane_start(SANE_Handle handle) { return local_utility::front_end_start(handle); }
// max_length seeds the in/out count given to the middleware, so data must have that much room. A
// null length is accepted.
SANE_Status sane_wexasane_read(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length) {
  return standard_sane_status(inner_sane_read(handle, data, max_length, length));
}
void sane_wexasane_cancel(SANE_Handle handle) { inner_sane_cancel(handle); }
// Blocking mode answers GOOD and non-blocking UNSUPPORTED, without looking at the handle.
SANE_Status sane_wexasane_set_io_mode(SANE_Handle handle, SANE_Bool non_blocking) {
  return standard_sane_status(inner_sane_set_io_mode(handle, non_blocking));
}
SANE_Status sane_wexasane_get_select_fd(SANE_Handle handle, SANE_Int* fd) {
  return standard_sane_status(inner_sane_get_select_fd(handle, fd));
}
SANE_String_Const sane_wexasane_strstatus(SANE_Status status) { return inner_sane_strstatus(status); }
// The callback is stored before the middleware is built, so events raised during driver
// initialization can already reach it.
SANE_Status sane_wexasane_init_ex(SANE_Int* version_code, sane_ex_callback callback, void* param) {
  return inner_sane_init_ex(version_code, callback, param);
}
SANE_Status sane_wexasane_io_control(SANE_Handle handle, unsigned long code, void* data, unsigned int* len) {
  return inner_sane_io_control(handle, code, data, len);
}
SANE_String_Const sane_wexasane_err_desc(SANE_Status status) { return inner_sane_err_desc(status); }
const SANE_Option_Descriptor* sane_wexasane_get_option_descriptor_ex(SANE_Handle handle, const void* option) {
  return inner_sane_get_option_descriptor_ex(handle, option);
}
SANE_Status sane_wexasane_control_option_ex(SANE_Handle handle, const void* option, SANE_Action action, void* value,
                                            SANE_Int* info) {
  return inner_sane_control_option_ex(handle, option, action, value, info);
}
SANE_Status sane_wexasane_read_ext_info(void) { return inner_sane_read_ext_info(); }
SANE_Status sane_wexasane_get_parameters_ex(SANE_Handle handle, SANE_Image* image) {
  return inner_sane_get_parameters_ex(handle, image);
}
// Unpacks one 32-bit word, high byte first: 0x01020304 gives 1, 2, 3, 4. Null outputs are skipped
// and the result is always 0.
int sane_ex_get_driver_version(unsigned int* major, unsigned int* minor, unsigned int* patch, unsigned int* build) {
  return inner_sane_ex_get_driver_version(major, minor, patch, build);
}

}  // extern "C"
