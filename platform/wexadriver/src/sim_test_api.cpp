// The test-only wexadriver_sim_* functions: records, feeder control, failure injection, page bytes.
#include <cstring>
#include <string>

#include "driver_context.h"
#include "event_thread.h"
#include "guarded_call.h"
#include "wexadriver_sim.h"

using wexadriver::DriverContext;
using wexadriver::guarded;

namespace {

// Hands a text to a C caller. A null or short buffer gets the needed size, NUL included, and on
// success len is the text length without it: "[]" asks for 3 bytes and reports 2.
uint32_t put_text(const std::string& text, char* buf, long* len) {
  if (!len) return ZT_SCANNER_INVALID_ARG;
  const long needed = static_cast<long>(text.size()) + 1;
  if (!buf || *len < needed) {
    *len = needed;
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  std::memcpy(buf, text.c_str(), text.size() + 1);
  *len = static_cast<long>(text.size());
  return ZT_SCANNER_OK;
}

}  // namespace

extern "C" {

// Works on the whole driver context and so takes no handle.
zt_scanner_status wexadriver_sim_reset(void) {
  return guarded([] {
    DriverContext::get().reset();
    return ZT_SCANNER_OK;
  });
}

// The JSON is built anew on each call. If more options are set between the size query and the
// second call, the buffer may be too small again, so callers should repeat while they get
// ZT_SCANNER_INSUFFICIENT_MEMORY.
zt_scanner_status wexadriver_sim_recorded_sets(zt_scanner_handle handle, char* buf, long* len) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? put_text(d->recorded_sets(), buf, len) : ZT_SCANNER_INVALID_ARG;
  });
}

zt_scanner_status wexadriver_sim_recorded_enable_blocks(zt_scanner_handle handle, char* buf, long* len) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? put_text(d->recorded_enable_blocks(), buf, len) : ZT_SCANNER_INVALID_ARG;
  });
}

// Empties both the set records and the enable blocks, so a test can look at just the calls that
// follow.
zt_scanner_status wexadriver_sim_clear_records(zt_scanner_handle handle) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    if (!d) return ZT_SCANNER_INVALID_ARG;
    d->clear_records();
    return ZT_SCANNER_OK;
  });
}

// Returns a plain int and not a status, so it catches exceptions itself; none may cross into C
// code. -1 stands for a bad handle, an unknown option or an exception.
int wexadriver_sim_option_enabled(zt_scanner_handle handle, const char* name) {
  try {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->option_enabled(name) : -1;
  } catch (...) {
    return -1;
  }
}

zt_scanner_status wexadriver_sim_load_feeder(zt_scanner_handle handle, int sheets) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->load_feeder(sheets) : ZT_SCANNER_INVALID_ARG;
  });
}

// An empty feeder gives 0, which callers must keep apart from the -1 of a handle that is not open.
int wexadriver_sim_feeder_sheets(zt_scanner_handle handle) {
  try {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->feeder_sheets() : -1;
  } catch (...) {
    return -1;
  }
}

// The handle must be open, because the failure is stored in the open device and the next open
// replaces it.
zt_scanner_status wexadriver_sim_inject(zt_scanner_handle handle, int kind, int value) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->inject(kind, value) : ZT_SCANNER_INVALID_ARG;
  });
}

zt_scanner_status wexadriver_sim_render_page(zt_scanner_handle handle, int sheet, int side, void* buf, long* len,
                                             void* parameters) {
  return guarded([&]() -> uint32_t {
    auto d = DriverContext::get().find_open(handle);
    return d ? d->render_page(sheet, side, buf, len, parameters) : ZT_SCANNER_INVALID_ARG;
  });
}

// A flush that does not finish in time comes back as ZT_SCANNER_STATUS_268, the status described
// as "Timed out".
zt_scanner_status wexadriver_sim_flush_events(int timeout_ms) {
  return guarded([&]() -> uint32_t {
    return wexadriver::event_thread().flush(timeout_ms) ? ZT_SCANNER_OK : ZT_SCANNER_STATUS_268;
  });
}

}  // extern "C"
