// A scripted SANE backend for the tests: the 13 entry points under a name given at build time, and
// the control functions of scripted_backend.h.
#include "scripted_backend.h"

#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "sane_ex.h"

#ifndef SCRIPTED_NAME
#error "SCRIPTED_NAME names the backend"
#endif
// Two levels are needed: ## pastes its arguments unexpanded, so the outer macro first lets
// SCRIPTED_NAME turn into its value. With the name abc, ENTRY(init) becomes sane_abc_init.
#define SCRIPTED_GLUE2(a, b, c) a##b##c
#define SCRIPTED_GLUE(a, b, c) SCRIPTED_GLUE2(a, b, c)
#define ENTRY(fn) SCRIPTED_GLUE(sane_, SCRIPTED_NAME, _##fn)

namespace {

struct Device {
  std::string name;
  // Tells a device listed with a null name from one whose name is just empty; such a device
  // appears in the listing but cannot be opened.
  bool hasName = true;
  std::string serial;
  SANE_Status openStatus = SANE_STATUS_GOOD;
};

struct Step {
  int startStatus;
  SANE_Parameters params;
  long bytes;
  int endStatus;
};

// Options as the client finds them: by descriptor name, numbered from 1.
struct Option {
  // Also the key of the option's value in State::texts or State::ints, so a renamed option needs
  // the same change in ResetLocked and in the tests.
  const char* name;
  SANE_Value_Type type;
  SANE_Int size;
};
// The position sets the option number: resolution is 1, scan-mode 2, and so on to
// is-rid-multiout-red with 9. Clients that search by name are not affected by a new order.
const Option kOptions[] = {
    {"resolution", SANE_TYPE_INT, sizeof(SANE_Word)},   {"scan-mode", SANE_TYPE_STRING, 64},
    {"scan-count", SANE_TYPE_INT, sizeof(SANE_Word)},   {"double-feed", SANE_TYPE_STRING, 64},
    {"page", SANE_TYPE_STRING, 64},                     {"is-split", SANE_TYPE_BOOL, sizeof(SANE_Word)},
    {"is-multiout", SANE_TYPE_BOOL, sizeof(SANE_Word)}, {"multiout-type", SANE_TYPE_STRING, 64},
    {"is-rid-multiout-red", SANE_TYPE_BOOL, sizeof(SANE_Word)},
};
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0] + 1;  // with option 0

// One state for the whole backend, shared by all handles. The pointers chain: list points into
// records, and records point at the names in devices, so a listing holds only until the devices
// change or are listed again.
struct State {
  std::mutex lock;
  std::vector<Device> devices;
  std::vector<SANE_Device> records;
  std::vector<const SANE_Device*> list;
  bool failListing = false;
  bool silent = false;
  bool throwOnOptions = false;
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  std::deque<Step> steps;
  int readDelayMs = 0;
  SANE_Option_Descriptor descriptors[kOptionCount];
  // Scan state.
  bool framePending = false;
  // The step taken by the last sane_start; get_parameters and read work from it, while the steps
  // still to come wait in the queue.
  Step current{};
  long sent = 0;
  int frameNo = 0;
  // Atomic, as cancel sets it without the lock and must get through while another thread is inside
  // a read.
  std::atomic<bool> cancelled{false};
  int initCalls = 0, exitCalls = 0, startCalls = 0, openHandles = 0;
  std::atomic<int> cancelCalls{0};
};

// A local static is built on first use, so g_init can rely on it during the initialisation of
// globals.
State& state() {
  static State s;
  return s;
}

// The caller must hold the lock. openHandles is not reset, because a device opened before a reset
// is still open after it and its close will count down later.
void ResetLocked(State& s) {
  s.devices = {Device{"scripted:one", true, "SN-ONE", SANE_STATUS_GOOD}};
  s.failListing = false;
  s.silent = false;
  s.throwOnOptions = false;
  s.texts = {{"scan-mode", "连续扫描"}, {"double-feed", "上传图像并校验"}, {"page", "双面"},
             {"multiout-type", "彩色+灰度+黑白"}};
  s.ints = {{"resolution", 200}, {"scan-count", 1}, {"is-split", 0}, {"is-multiout", 0}, {"is-rid-multiout-red", 0}};
  s.steps.clear();
  s.readDelayMs = 0;
  s.framePending = false;
  s.sent = 0;
  s.frameNo = 0;
  s.cancelled = false;
  s.initCalls = s.exitCalls = s.startCalls = 0;
  s.cancelCalls = 0;
  memset(s.descriptors, 0, sizeof s.descriptors);
  s.descriptors[0].name = "";
  s.descriptors[0].type = SANE_TYPE_INT;
  s.descriptors[0].size = sizeof(SANE_Word);
  // Option 0 is the option count and has no row in kOptions, hence the shift by one: descriptor 1
  // comes from row 0.
  for (int i = 1; i < kOptionCount; ++i) {
    s.descriptors[i].name = kOptions[i - 1].name;
    s.descriptors[i].title = kOptions[i - 1].name;
    s.descriptors[i].type = kOptions[i - 1].type;
    s.descriptors[i].size = kOptions[i - 1].size;
    s.descriptors[i].cap = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT;
  }
}

// Gives the backend its defaults as soon as it is loaded, so it answers properly even before a
// test calls scripted_reset.
struct Init {
  Init() {
    std::lock_guard<std::mutex> hold(state().lock);
    ResetLocked(state());
  }
} g_init;

}  // namespace

extern "C" {

SCRIPTED_EXPORT void scripted_reset(void) {
  std::lock_guard<std::mutex> hold(state().lock);
  int handles = state().openHandles;
  ResetLocked(state());
  state().openHandles = handles;
}

SCRIPTED_EXPORT void scripted_clear_devices(void) {
  std::lock_guard<std::mutex> hold(state().lock);
  state().devices.clear();
}

// The order of adding matters: the first device gets handle 1, the second handle 2. The strings
// are copied, so the caller's may go away.
SCRIPTED_EXPORT void scripted_add_device(const char* name, const char* serial, SANE_Status openStatus) {
  std::lock_guard<std::mutex> hold(state().lock);
  state().devices.push_back(Device{name ? name : "", name != nullptr, serial ? serial : "", openStatus});
}

SCRIPTED_EXPORT void scripted_fail_listing(int fail) { state().failListing = fail != 0; }
SCRIPTED_EXPORT void scripted_device_silent(int silent) { state().silent = silent != 0; }
SCRIPTED_EXPORT void scripted_throw_on_options(int fail) { state().throwOnOptions = fail != 0; }

SCRIPTED_EXPORT void scripted_set_text(const char* name, const char* value) {
  std::lock_guard<std::mutex> hold(state().lock);
  state().texts[name] = value;
}

SCRIPTED_EXPORT void scripted_set_int(const char* name, int value) {
  std::lock_guard<std::mutex> hold(state().lock);
  state().ints[name] = value;
}

// The pointer refers to the stored value and is good only until that option is set or reset; copy
// it to compare later. An unknown name gives an empty text and creates the entry.
SCRIPTED_EXPORT const char* scripted_text(const char* name) {
  std::lock_guard<std::mutex> hold(state().lock);
  return state().texts[name].c_str();
}

SCRIPTED_EXPORT int scripted_int(const char* name) {
  std::lock_guard<std::mutex> hold(state().lock);
  return state().ints[name];
}

SCRIPTED_EXPORT void scripted_add_step(int startStatus, SANE_Frame format, int depth, int pixelsPerLine,
                                       int bytesPerLine, int lines, long bytes, int endStatus) {
  // Every step is a complete page of its own, so last_frame is set. A negative byte count means
  // the declared size, for example 16 bytes x 8 lines = 128; for a frame of unknown length (lines
  // -1) the caller has to give the bytes.
  Step step{};
  step.startStatus = startStatus;
  step.params.format = format;
  step.params.last_frame = SANE_TRUE;
  step.params.depth = depth;
  step.params.pixels_per_line = pixelsPerLine;
  step.params.bytes_per_line = bytesPerLine;
  step.params.lines = lines;
  step.bytes = bytes >= 0 ? bytes : long(bytesPerLine) * lines;
  step.endStatus = endStatus;
  std::lock_guard<std::mutex> hold(state().lock);
  state().steps.push_back(step);
}

SCRIPTED_EXPORT void scripted_read_delay_ms(int ms) { state().readDelayMs = ms; }
SCRIPTED_EXPORT int scripted_init_calls(void) { return state().initCalls; }
SCRIPTED_EXPORT int scripted_exit_calls(void) { return state().exitCalls; }
SCRIPTED_EXPORT int scripted_cancel_calls(void) { return state().cancelCalls; }
SCRIPTED_EXPORT int scripted_start_calls(void) { return state().startCalls; }
SCRIPTED_EXPORT int scripted_open_handles(void) { return state().openHandles; }

// The SANE entry points.

SCRIPTED_EXPORT SANE_Status ENTRY(init)(SANE_Int* version, SANE_Auth_Callback) {
  // Counted before the outcome is decided, so a build whose init fails still shows that it was
  // tried.
  ++state().initCalls;
  if (version) *version = SANE_VERSION_CODE(1, 0, 0);
#ifdef SCRIPTED_INIT_FAILS
  return SANE_STATUS_IO_ERROR;
#else
  return SANE_STATUS_GOOD;
#endif
}

SCRIPTED_EXPORT void ENTRY(exit)(void) { ++state().exitCalls; }

SCRIPTED_EXPORT SANE_Status ENTRY(get_devices)(const SANE_Device*** list, SANE_Bool localOnly) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  // Only a listing of local devices is answered; asking for network devices too is treated as an
  // error, which would show up in a test.
  if (s.failListing || !localOnly) return SANE_STATUS_IO_ERROR;
  s.records.clear();
  for (const auto& d : s.devices)
    s.records.push_back(SANE_Device{d.hasName ? d.name.c_str() : nullptr, "Scripted", "model", "sheetfed scanner"});
  s.list.clear();
  // The pointers are taken in a second pass, once records is full: taken while it grows, they
  // would dangle after a reallocation. The null entry ends the list, as SANE requires.
  for (const auto& r : s.records) s.list.push_back(&r);
  s.list.push_back(nullptr);
  *list = s.list.data();
  return SANE_STATUS_GOOD;
}

SCRIPTED_EXPORT SANE_Status ENTRY(open)(SANE_String_Const name, SANE_Handle* handle) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  for (size_t i = 0; i < s.devices.size(); ++i) {
    // Takes the first device with the name, so of two equal names the later one cannot be opened.
    // A device with a bad openStatus answers it and leaves the handle and the counter alone.
    if (!s.devices[i].hasName || s.devices[i].name != name) continue;
    if (s.devices[i].openStatus != SANE_STATUS_GOOD) return s.devices[i].openStatus;
    ++s.openHandles;
    // The handle is the device's position plus 1, so that it survives a reset of the list.
    *handle = reinterpret_cast<SANE_Handle>(static_cast<uintptr_t>(i + 1));
    return SANE_STATUS_GOOD;
  }
  return SANE_STATUS_INVAL;
}

SCRIPTED_EXPORT void ENTRY(close)(SANE_Handle) { --state().openHandles; }

SCRIPTED_EXPORT const SANE_Option_Descriptor* ENTRY(get_option_descriptor)(SANE_Handle, SANE_Int n) {
  if (n < 0 || n >= kOptionCount) return nullptr;
  return &state().descriptors[n];
}

SCRIPTED_EXPORT SANE_Status ENTRY(control_option)(SANE_Handle handle, SANE_Int n, SANE_Action action, void* value,
                                                 SANE_Int* info) {
  State& s = state();
  // Thrown before the lock is taken and before any option is looked at, so every call fails alike,
  // whatever its option or action.
  if (s.throwOnOptions) throw std::bad_alloc();
  std::lock_guard<std::mutex> hold(s.lock);
  // The value of option 0 is the number of options including itself, here 10, so a client loops
  // from 1 to 9.
  if (n == 0 && action == SANE_ACTION_GET_VALUE) {
    *static_cast<SANE_Word*>(value) = kOptionCount;
    return SANE_STATUS_GOOD;
  }
  // The private options are handled ahead of the range check below, which refuses every number
  // outside 1 to 9.
  if (n == SANE_IO_DEV_PID) {
    if (s.silent || action != SANE_ACTION_GET_VALUE) return SANE_STATUS_IO_ERROR;
    *static_cast<SANE_Word*>(value) = 0x7160;
    return SANE_STATUS_GOOD;
  }
  if (n == SANE_IO_DEV_SN) {
    if (action != SANE_ACTION_GET_VALUE) return SANE_STATUS_INVAL;
    // Turns the handle back into a position. If the list has become shorter since the open, the
    // serial number comes out empty. The caller's buffer must hold 255 bytes: up to 254 of text
    // and the closing zero.
    size_t index = reinterpret_cast<uintptr_t>(handle) - 1;
    memset(value, 0, 255);
    if (index < s.devices.size()) strncpy(static_cast<char*>(value), s.devices[index].serial.c_str(), 254);
    return SANE_STATUS_GOOD;
  }
  if (n < 1 || n >= kOptionCount) return SANE_STATUS_UNSUPPORTED;
  const Option& o = kOptions[n - 1];
  if (o.type == SANE_TYPE_STRING) {
    if (action == SANE_ACTION_GET_VALUE) {
      std::string& v = s.texts[o.name];
      memset(value, 0, o.size);
      // Copies at most size - 1 bytes, 63 for the text options, into the zeroed buffer, so the
      // result is always terminated and a longer value is cut.
      memcpy(value, v.c_str(), std::min<size_t>(v.size(), o.size - 1));
    } else if (action == SANE_ACTION_SET_VALUE) {
      // strnlen keeps the read within the option's size when the client's text fills the buffer
      // without a closing zero.
      s.texts[o.name] = std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), o.size));
    } else {
      return SANE_STATUS_INVAL;
    }
  } else {
    // Numbers and switches share the ints map, a switch being 0 or 1. Values are stored as given,
    // with no range check, so info can report that nothing was adjusted.
    if (action == SANE_ACTION_GET_VALUE)
      *static_cast<SANE_Word*>(value) = s.ints[o.name];
    else if (action == SANE_ACTION_SET_VALUE)
      s.ints[o.name] = *static_cast<const SANE_Word*>(value);
    else
      return SANE_STATUS_INVAL;
  }
  if (info) *info = 0;
  return SANE_STATUS_GOOD;
}

SCRIPTED_EXPORT SANE_Status ENTRY(get_parameters)(SANE_Handle, SANE_Parameters* params) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  *params = s.current.params;
  return SANE_STATUS_GOOD;
}

SCRIPTED_EXPORT SANE_Status ENTRY(start)(SANE_Handle) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  ++s.startCalls;
  // A cancel concerns the scan before it; left set, it would make the first read of this frame
  // answer as cancelled.
  s.cancelled = false;
  if (s.steps.empty()) {
    s.framePending = false;
    return SANE_STATUS_NO_DOCS;
  }
  s.current = s.steps.front();
  s.steps.pop_front();
  // Only a good start or a double feed has a frame behind it. Any other status uses up its step
  // without data and without a frame number, so the byte pattern of later frames does not shift.
  s.framePending = s.current.startStatus == SANE_STATUS_GOOD || s.current.startStatus == 0xDE09;
  s.sent = 0;
  if (s.framePending) ++s.frameNo;
  return static_cast<SANE_Status>(s.current.startStatus);
}

SCRIPTED_EXPORT SANE_Status ENTRY(read)(SANE_Handle, SANE_Byte* data, SANE_Int maxLen, SANE_Int* len) {
  State& s = state();
  *len = 0;
  // The delay and the cancel test come before the lock: a cancel during the wait is seen by this
  // same read, and other calls are not held up meanwhile.
  if (s.readDelayMs > 0) usleep(static_cast<useconds_t>(s.readDelayMs) * 1000);
  if (s.cancelled) return SANE_STATUS_CANCELLED;
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.framePending) return SANE_STATUS_EOF;
  long rest = s.current.bytes - s.sent;
  // Once the bytes are out, the next read reports endStatus, and reads after that give end of
  // file. A frame of 0 bytes thus ends on its first read.
  if (rest <= 0) {
    s.framePending = false;
    return static_cast<SANE_Status>(s.current.endStatus);
  }
  // Small pieces, as a driver hands them out, so that a read is never the whole frame.
  long n = std::min<long>({rest, long(maxLen), 64L * 1024});
  // sane_start has already counted this frame, so the first one has the number 0. The pattern goes
  // on across reads through s.sent: byte 0 of the second frame is 31, and its byte 230 is 261 mod
  // 256 = 5.
  const int frame = s.frameNo - 1;
  for (long i = 0; i < n; ++i) data[i] = static_cast<SANE_Byte>((s.sent + i + 31 * frame) & 0xFF);
  s.sent += n;
  *len = static_cast<SANE_Int>(n);
  return SANE_STATUS_GOOD;
}

// Takes no lock, so it can be called from another thread while a read is going on. The flag stays
// set until the next sane_start.
SCRIPTED_EXPORT void ENTRY(cancel)(SANE_Handle) {
  ++state().cancelCalls;
  state().cancelled = true;
}

SCRIPTED_EXPORT SANE_Status ENTRY(set_io_mode)(SANE_Handle, SANE_Bool nonBlocking) {
  return nonBlocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

#ifndef SCRIPTED_NO_STRSTATUS
SCRIPTED_EXPORT SANE_String_Const ENTRY(strstatus)(SANE_Status given) {
  // Switches on an int because 0xDE09 lies outside the enumeration and is told apart in the
  // default branch.
  int status = given;
  switch (status) {
    case SANE_STATUS_GOOD: return "Success";
    case SANE_STATUS_CANCELLED: return "Operation was cancelled";
    case SANE_STATUS_INVAL: return "Invalid argument";
    case SANE_STATUS_NO_DOCS: return "Document feeder out of documents";
    case SANE_STATUS_IO_ERROR: return "Error during device I/O";
    case SANE_STATUS_NO_MEM: return "Out of memory";
    case SANE_STATUS_JAMMED: return "Document feeder jammed";
    default: return status == 0xDE09 ? "Double feed detected" : "Unknown status";
  }
}
#endif

}  // extern "C"
