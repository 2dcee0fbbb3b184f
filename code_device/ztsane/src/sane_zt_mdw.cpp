// Middleware lifecycle: the process-wide instance, the application callback slot, driver events, signals, language changes and the inner_sane_ functions.
#include "sane_zt_mdw.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include <mutex>
#include <new>

#include "sane_option.h"
#include "sane_wexasane.h"
#include "tarlumo.h"

using namespace local_utility;

namespace local_utility {

PaluxLogHandle g_log = nullptr;

namespace {
std::mutex cb_lock_;
sane_ex_callback cb_ui_ = nullptr;
void* cb_ui_parm_ = nullptr;
}  // namespace

void set_callback(sane_ex_callback callback, void* param) {
  std::lock_guard<std::mutex> guard(cb_lock_);
  cb_ui_ = callback;
  cb_ui_parm_ = param;
}

void stop_work() { set_callback(nullptr, nullptr); }

bool has_callback() {
  std::lock_guard<std::mutex> guard(cb_lock_);
  return cb_ui_ != nullptr;
}

int ui_cb(void* device, int event, void* data, unsigned int* len, void* param) {
  sane_ex_callback cb;
  void* cb_param;
  {
    std::lock_guard<std::mutex> guard(cb_lock_);
    cb = cb_ui_;
    cb_param = cb_ui_parm_;
  }
  if (event == SANE_EX_EVENT_HAS_UI) return cb ? 0 : int(ZT_SCANNER_UNSUPPORTED);
  if (!cb) return 0;
  // The application runs without the lock held: it may take its time (a login dialog).
  return cb(zt_sane_middleware::scanner_handle_to_sane(device), event, data, len, cb_param);
}

}  // namespace local_utility

zt_sane_middleware* zt_sane_middleware::inst_ = nullptr;
const SANE_Device** zt_sane_middleware::dev_list_ = nullptr;

namespace {

// SIGUSR1 only raises this flag: logging is not async-signal-safe, so the line is written by the
// next device-list request.
volatile sig_atomic_t g_pnp_signal = 0;
bool g_pnp_installed = false;

void install_pnp_handler() {
  struct sigaction old;
  if (sigaction(SIGUSR1, nullptr, &old) != 0) return;
  // A host that set its own disposition (a handler or SIG_IGN) keeps it.
  if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return;
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = &zt_sane_middleware::device_pnp;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (sigaction(SIGUSR1, &sa, nullptr) == 0) g_pnp_installed = true;
}

// Put back the default before the library can be unloaded, unless the host replaced ours.
void remove_pnp_handler() {
  if (!g_pnp_installed) return;
  struct sigaction cur;
  if (sigaction(SIGUSR1, nullptr, &cur) == 0 && !(cur.sa_flags & SA_SIGINFO) &&
      cur.sa_handler == &zt_sane_middleware::device_pnp) {
    signal(SIGUSR1, SIG_DFL);
  }
  g_pnp_installed = false;
}

const char kRule[] = "=========================================================================";  // 73

}  // namespace

zt_sane_middleware::zt_sane_middleware() {
  static_assert(sizeof(kRule) == 74, "73 characters");
  InfoLog(g_log, "%s", kRule);
  InfoLog(g_log, "%s", kRule);
  char version[40];
  snprintf(version, sizeof version, "%u.%u.%u", 1u, 0u, 24289u);
  install_pnp_handler();
  zt_scanner_set_sane_info("wexasane", version);
  zt_scanner_initialize(&local_utility::ui_cb, nullptr);
  register_language_changed_notify(&zt_sane_middleware::language_changed, true, nullptr);
}

zt_sane_middleware::~zt_sane_middleware() {}

zt_sane_middleware* zt_sane_middleware::instance() {
  if (!inst_) inst_ = new zt_sane_middleware();
  return inst_;
}

void zt_sane_middleware::clear() {
  stop_work();
  // The device list stays valid until sane_exit, and no longer.
  free_memory(dev_list_);
  dev_list_ = nullptr;
  zt_sane_middleware* mw = inst_;
  if (!mw) return;
  register_language_changed_notify(&zt_sane_middleware::language_changed, false, nullptr);
  for (_dev_inst* dev : mw->devices_) {
    zt_scanner_close(dev->handle, 1);
    mw->free_device_inst(dev, true);
  }
  mw->devices_.clear();
  zt_scanner_uninitialize();
  free_descriptor(mw->count_desc);
  mw->count_desc = nullptr;
  remove_pnp_handler();
  delete mw;
  inst_ = nullptr;
}

void zt_sane_middleware::set_callback(sane_ex_callback callback, void* param) {
  local_utility::set_callback(callback, param);
}

void zt_sane_middleware::device_pnp(int signal) { g_pnp_signal = signal; }

void zt_sane_middleware::report_device_pnp() {
  int signal = g_pnp_signal;
  if (signal) {
    g_pnp_signal = 0;
    DebugLog(g_log, "Device list changed (%d)...", signal);
  }
}

void zt_sane_middleware::language_changed(int, void*) {
  // Never builds a middleware: a notice may come after sane_exit.
  if (inst_) inst_->reload_options(nullptr);
}

SANE_Handle zt_sane_middleware::scanner_handle_to_sane(void* handle) {
  uint64_t h = reinterpret_cast<uintptr_t>(handle);
  return reinterpret_cast<SANE_Handle>(static_cast<uintptr_t>(h ^ (h >> 32)));
}

void* zt_sane_middleware::sane_handle_to_scanner(SANE_Handle handle) {
  // Upper 32 bits are unchanged by the mapping, so the same computation inverts it.
  uint64_t h = reinterpret_cast<uintptr_t>(handle);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(h ^ (h >> 32)));
}

// ---- inner_sane_ functions: argument checks and the call into the middleware -----------------

namespace {

// No exception leaves the backend into its host: a failed allocation answers SANE_STATUS_NO_MEM
// (or the call's empty result), anything else an I/O error.
template <typename T, typename F>
T guarded(const char* call, T no_memory, T failure, F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    CriticalLog(g_log, "%s: out of memory", call);
    return no_memory;
  } catch (...) {
    CriticalLog(g_log, "%s: unexpected failure", call);
    return failure;
  }
}

template <typename F>
SANE_Status guarded_status(const char* call, F&& body) {
  return guarded<SANE_Status>(call, SANE_STATUS_NO_MEM, SANE_STATUS_IO_ERROR, body);
}

template <typename F>
void guarded_void(const char* call, F&& body) {
  guarded<int>(call, 0, 0, [&] {
    body();
    return 0;
  });
}

}  // namespace

extern "C" {

SANE_Status inner_sane_init(SANE_Int* version_code, SANE_Auth_Callback authorize) {
  return guarded_status("sane_init", [&] {
    zt_sane_middleware::instance();
    if (version_code) *version_code = WEXASANE_VERSION_CODE;
    // Gives the driver's device discovery time to settle before the first device list.
    struct timespec pause = {0, 500000000};
    nanosleep(&pause, nullptr);
    return SANE_STATUS_GOOD;
  });
}

void inner_sane_exit(void) { guarded_void("sane_exit", [] { zt_sane_middleware::clear(); }); }

SANE_Status inner_sane_get_devices(const SANE_Device*** device_list, SANE_Bool local_only) {
  return guarded_status("sane_get_devices",
                        [&] { return zt_sane_middleware::instance()->get_devices(device_list, local_only); });
}

SANE_Status inner_sane_open(SANE_String_Const name, SANE_Handle* handle) {
  return guarded_status("sane_open", [&] { return zt_sane_middleware::instance()->open_device(name, handle); });
}

void inner_sane_close(SANE_Handle handle) {
  guarded_void("sane_close", [&] { zt_sane_middleware::instance()->close_device(handle); });
}

// A plain SANE_Int at or above 0x10000 would be taken for a name address: it names no option.
const SANE_Option_Descriptor* inner_sane_get_option_descriptor(SANE_Handle handle, SANE_Int option) {
  if (option < 0 || option >= 0x10000) return nullptr;
  return inner_sane_get_option_descriptor_ex(handle, option_from_number(option));
}

SANE_Status inner_sane_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                      SANE_Int* info) {
  if (option >= 0x10000) return SANE_STATUS_INVAL;
  return inner_sane_control_option_ex(handle, option_from_number(option), action, value, info);
}

SANE_Status inner_sane_get_parameters(SANE_Handle handle, SANE_Parameters* params) {
  return guarded_status("sane_get_parameters",
                        [&] { return zt_sane_middleware::instance()->get_image_parameters(handle, params); });
}

SANE_Status inner_sane_start(SANE_Handle handle) {
  return guarded_status("sane_start", [&] { return zt_sane_middleware::instance()->start(handle, nullptr); });
}

SANE_Status inner_sane_read(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length) {
  SANE_Int local = 0;
  if (!length) length = &local;
  *length = max_length;
  return guarded_status("sane_read", [&] { return zt_sane_middleware::instance()->read(handle, data, length); });
}

void inner_sane_cancel(SANE_Handle handle) {
  guarded_void("sane_cancel", [&] { zt_sane_middleware::instance()->stop(handle); });
}

SANE_Status inner_sane_set_io_mode(SANE_Handle handle, SANE_Bool non_blocking) {
  InfoLog(g_log, "sane_set_io_mode");
  return non_blocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

SANE_Status inner_sane_get_select_fd(SANE_Handle handle, SANE_Int* fd) { return SANE_STATUS_UNSUPPORTED; }

SANE_String_Const inner_sane_strstatus(SANE_Status status) {
  const char* text = zt_scanner_err_description(sane_statu_2_scanner_err(status));
  return text ? text : "";
}

SANE_Status inner_sane_init_ex(SANE_Int* version_code, sane_ex_callback callback, void* param) {
  guarded_void("sane_init_ex", [&] { zt_sane_middleware::set_callback(callback, param); });
  return inner_sane_init(version_code, nullptr);
}

SANE_Status inner_sane_io_control(SANE_Handle handle, unsigned long code, void* data, unsigned int* len) {
  return guarded_status("sane_io_control",
                        [&] { return zt_sane_middleware::instance()->io_control(handle, code, data, len); });
}

SANE_String_Const inner_sane_err_desc(SANE_Status status) { return inner_sane_strstatus(status); }

const SANE_Option_Descriptor* inner_sane_get_option_descriptor_ex(SANE_Handle handle, const void* option) {
  if (option_number(option) < 0) return nullptr;
  return guarded<const SANE_Option_Descriptor*>("sane_get_option_descriptor", nullptr, nullptr, [&] {
    return zt_sane_middleware::instance()->get_option_descriptor(handle, option, nullptr, nullptr);
  });
}

SANE_Status inner_sane_control_option_ex(SANE_Handle handle, const void* option, SANE_Action action, void* value,
                                         SANE_Int* info) {
  // Written out: the suite's actions 100 and 101 are no SANE_Action enumerators, so the action is
  // not captured (a copy would read it as one).
  try {
    return zt_sane_middleware::instance()->set_option(handle, option, action, value, info);
  } catch (const std::bad_alloc&) {
    CriticalLog(g_log, "sane_control_option: out of memory");
    return SANE_STATUS_NO_MEM;
  } catch (...) {
    CriticalLog(g_log, "sane_control_option: unexpected failure");
    return SANE_STATUS_IO_ERROR;
  }
}

SANE_Status inner_sane_read_ext_info(void) { return SANE_STATUS_UNSUPPORTED; }

SANE_Status inner_sane_get_parameters_ex(SANE_Handle handle, SANE_Image* image) {
  return guarded_status("sane_get_parameters_ex",
                        [&] { return zt_sane_middleware::instance()->get_image_parameters_ex(handle, image); });
}

int inner_sane_ex_get_driver_version(unsigned int* major, unsigned int* minor, unsigned int* patch,
                                     unsigned int* build) {
  uint32_t v = zt_scanner_get_version();
  if (major) *major = (v >> 24) & 0xFF;
  if (minor) *minor = (v >> 16) & 0xFF;
  if (patch) *patch = (v >> 8) & 0xFF;
  if (build) *build = v & 0xFF;
  return 0;
}

}  // extern "C"

namespace local_utility {

SANE_Status front_end_start(SANE_Handle handle) {
  return guarded_status("sane_start",
                        [&] { return zt_sane_middleware::instance()->start_for_front_end(handle); });
}

}  // namespace local_utility
