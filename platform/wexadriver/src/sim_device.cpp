// A simulated device: open with login, option access, scanning calls, enable blocks and call records.
#include "sim_device.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "language_texts.h"
#include "option_json.h"
#include "private_options.h"
#include "wexadriver_sim.h"
#include "zt_scanner.h"

namespace wexadriver {

namespace {

// Enable blocks: 64-byte names, an int32 state and count, then 72-byte entries.
constexpr size_t kEnableNameBytes = 64;
// The header is the name at bytes 0 to 63, the state at 64 to 67 and the count at 68 to 71, so the
// first entry starts at byte 72.
constexpr size_t kEnableHeaderBytes = 72;
// An entry is a 64-byte master name followed by an 8-byte pointer to that master's value.
constexpr size_t kEnableEntryBytes = 72;
// A string value block of a master is NUL-terminated; the bound guards against a missing NUL.
constexpr size_t kMaxMasterText = 4096;
// Set records keep at most this many bytes of each value.
constexpr long kMaxRecordedBytes = 4096;

// Two upper-case digits for each byte, high half first: the bytes 0x3C 0x07 give "3C07". A zero or
// negative n gives an empty string, and p is then not read.
std::string hex(const void* p, long n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  const auto* b = static_cast<const uint8_t*>(p);
  for (long i = 0; i < n; ++i) {
    out += digits[b[i] >> 4];
    out += digits[b[i] & 15];
  }
  return out;
}

// Clears the whole field first and copies at most room - 1 bytes, so the result is NUL-terminated
// even when the text is cut, and no old bytes stay behind it.
void copy_text(char* dst, size_t room, const std::string& s) {
  if (!dst || room == 0) return;
  std::memset(dst, 0, room);
  std::memcpy(dst, s.data(), std::min(s.size(), room - 1));
}

// Takes ownership of root and deletes it, so callers must not touch the tree afterwards. When
// printing fails the result is "[]", which still parses as an empty list.
std::string print_json(cJSON* root) {
  char* p = cJSON_PrintUnformatted(root);
  std::string s = p ? p : "[]";
  cJSON_free(p);
  cJSON_Delete(root);
  return s;
}

// Names an option in the call records when no name was resolved for it. Null gives "0", an index
// or id is written in decimal (0x8801 gives "#34817"), and a name is read for at most 256 bytes.
std::string option_label(const char* option) {
  if (!option) return "0";
  if (ZT_SCANNER_IS_OPTION_INDEX(option)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(option));
  return std::string(option, strnlen(option, 256));
}

}  // namespace

// The session gets a pointer to this device and handle() gives out the same address, so a device
// has to stay where it was built; this is why copying is deleted in the class.
SimDevice::SimDevice(DeviceProfile profile)
    : profile_(std::move(profile)), session_(this), gamma_(kCustomGammaSize, 0), image_format_(80, 0) {
  // The counters start from the profile here and not in open(), so closing and reopening the
  // device does not put them back.
  counters_.total = profile_.total_count;
  counters_.roller = profile_.roller_count;
  // Five identity tables after the 32-byte header, as a curve editor starts them.
  for (int i = 32; i < kCustomGammaSize; ++i) gamma_[static_cast<size_t>(i)] = static_cast<uint8_t>((i - 32) % 256);
}

// Every check that can refuse comes before the first change of state, so a refused open leaves the
// device as it was, apart from the text in resource and a log line.
uint32_t SimDevice::open(const char* user, const char* password, char* resource) {
  std::lock_guard<std::mutex> g(lock_);
  if (open_) return ZT_SCANNER_BUSY;
  if (profile_.login_required) {
    // The null tests must come first, because comparing a std::string with a null pointer is
    // undefined.
    const bool ok = user && password && profile_.user == user && profile_.password == password;
    if (!ok) {
      // The field is 128 bytes long, so a long profile name is cut to leave a terminating NUL.
      copy_text(resource, 128, "login:" + profile_.name);
      driver_log().add("open " + profile_.name + ": login required" + (user && *user ? " (refused)" : ""));
      return ZT_SCANNER_NEED_LOGIN;
    }
  }
  open_ = true;
  logged_in_ = profile_.login_required;
  // user cannot be null here when logged_in_ is set, since the login check above has passed.
  user_ = logged_in_ ? user : "";
  options_.reset_defaults();
  // A device without duplex starts on the simplex page setting. This has to follow
  // reset_defaults(), which would otherwise overwrite it.
  if (!profile_.duplex) {
    const char* simplex = kPageSimplex;
    long n = static_cast<long>(std::strlen(simplex) + 1);
    // set() takes a writable buffer and a length that includes the NUL, so the constant is copied
    // into a string first.
    std::string v(simplex);
    options_.set(option_index_by_name("page"), &v[0], &n);
  }
  // A fresh Feeder drops the documents and injected failures of the previous opening; the
  // profile's own failures are put in further down.
  feeder_ = Feeder{};
  feeder_.load(profile_.sheets);
  if (!profile_.documents.empty()) {
    std::string error;
    feeder_.documents = DocumentStack::load(profile_.documents, error);
    // A document problem is only logged. The open goes on, and without a stack the feeder keeps
    // the sheet count of the profile.
    if (!error.empty()) driver_log().add(error);
    // Every page of the documents is in the feeder, whatever the sheet count says.
    if (feeder_.documents) feeder_.load(feeder_.documents->pages());
  }
  feeder_.jam_at = profile_.paper_jam_at;
  feeder_.double_feed_at = profile_.double_feed_at;
  feeder_.cover_open = profile_.cover_open;
  // An injected device state does not outlive the opening it was made for, and the call records
  // start empty as well.
  injected_state_ = 0;
  sets_.clear();
  enables_.clear();
  driver_log().add("opened " + profile_.name);
  device_log_.add("opened, " + std::to_string(feeder_.sheets) + " sheets in the feeder");
  return ZT_SCANNER_OK;
}

// The session is stopped and released while the device still counts as open. The call records are
// kept until the next open clears them, and closing twice gives ZT_SCANNER_INVALID_ARG.
uint32_t SimDevice::close() {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  session_.stop();
  session_.release();
  open_ = false;
  logged_in_ = false;
  user_.clear();
  driver_log().add("closed " + profile_.name);
  device_log_.add("closed");
  return ZT_SCANNER_OK;
}

bool SimDevice::is_open() const {
  std::lock_guard<std::mutex> g(lock_);
  return open_;
}

int SimDevice::resolve(const char* option, const PrivateOption** priv) const {
  *priv = nullptr;
  // A small number can travel in the pointer argument itself. It must be recognised before the
  // argument is treated as text, since it does not point at readable memory.
  if (ZT_SCANNER_IS_OPTION_INDEX(option)) {
    const int n = static_cast<int>(reinterpret_cast<uintptr_t>(option));
    // Numbers below 0x8800 are plain option indexes. From 0x8800 on they are ids, tried first as
    // the fixed id of a public option and then as a private option number.
    if (n < 0x8800) return option_def(n) ? n : -1;
    const int by_id = option_index_by_fixed_id(n);
    if (by_id > 0) return by_id;
    *priv = private_option_by_number(n);
    return -1;
  }
  // The name is read for at most 256 bytes, so a missing NUL cannot make the read run on. Public
  // names win over private ones.
  const std::string name(option, strnlen(option, 256));
  const int index = option_index_by_name(name);
  if (index > 0) return index;
  *priv = private_option_by_name(name.c_str());
  return -1;
}

// Returns the description of an option as text. Callers may pass a null or short buffer to learn
// the size and then call again.
uint32_t SimDevice::get_parameter(const char* option, void* buf, long* len, int* index_out) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  // Set before the later checks, so it stays -1 for an unknown option and for a private one, which
  // has no index.
  if (index_out) *index_out = -1;
  if (!len) return ZT_SCANNER_INVALID_ARG;
  // Option 0 is the count query: the number of options comes back in len, and buf is not used.
  if (option == ZT_SCANNER_OPTION_INDEX(0)) {
    *len = option_count();
    if (index_out) *index_out = 0;
    return ZT_SCANNER_OK;
  }
  const PrivateOption* priv = nullptr;
  const int index = resolve(option, &priv);
  if (priv) return get_private(*priv, buf, len);
  if (index < 0) return ZT_SCANNER_INVALID_ARG;
  if (index_out) *index_out = index;
  const std::string text = option_description(options_, index);
  // The size asked for includes the NUL, while the length reported on success does not: a text of
  // 10 characters asks for 11 bytes and then reports 10.
  const long needed = static_cast<long>(text.size()) + 1;
  if (!buf || *len < needed) {
    *len = needed;
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  std::memcpy(buf, text.c_str(), text.size() + 1);
  *len = static_cast<long>(text.size());
  return ZT_SCANNER_OK;
}

// Splits the work in two: the locked part stores the value and reports a language to switch to,
// and the switch runs after the lock is released. lock_ is not recursive, so calling back into the
// device while holding it would deadlock.
uint32_t SimDevice::set_parameter(const char* option, void* value, long* len) {
  int language = 0;
  const uint32_t status = set_parameter_locked(option, value, len, &language);
  // The pack's change notice makes the backend read every option again: no lock may be held.
  if (language) switch_language(language);
  return status;
}

uint32_t SimDevice::set_parameter_locked(const char* option, void* value, long* len, int* language) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  // Kept before the option code can rewrite len; -1 in a record means that the caller passed no
  // length.
  const long len_in = len ? *len : -1;
  const PrivateOption* priv = nullptr;
  const int index = option ? resolve(option, &priv) : -1;
  uint32_t status;
  std::string name;
  // The number of bytes recorded when the caller gives no length: 1 for a Bool, 8 for a Float,
  // otherwise the size in the option's definition.
  long natural = 0;
  if (priv) {
    name = priv->name;
    natural = priv->size;
  } else if (const OptionDef* def = option_def(index)) {
    name = def->name;
    natural = def->type == OptionType::Bool ? 1 : def->type == OptionType::Float ? 8 : def->size;
  }
  // Recorded before the driver may rewrite the buffer: what the caller handed in.
  std::string given = value ? hex(value, std::min(len ? std::max(*len, 0L) : natural, kMaxRecordedBytes)) : "";
  // The credentials must not show up in the records, which can be read back as JSON.
  if (name == "login") given = "***";
  if (!option) {
    status = ZT_SCANNER_INVALID_ARG;
  } else if (priv) {
    // Setting "login" has to work while logged out; the other private options wait for a login.
    status = login_ok() || name == "login" ? set_private(*priv, value, len) : ZT_SCANNER_NEED_LOGIN;
  } else if (index < 0) {
    status = ZT_SCANNER_INVALID_ARG;
  } else if (!login_ok()) {
    status = ZT_SCANNER_NEED_LOGIN;
  } else if (session_.mid_frame()) {
    // A frame being read keeps the settings it was scanned with; the next frame takes new ones.
    status = ZT_SCANNER_BUSY;
  } else {
    status = options_.set(index, value, len);
    // An adjusted value was stored too, so it can also call for a new language pack.
    if (name == "language" && (status == ZT_SCANNER_OK || status == ZT_SCANNER_VALUE_ADJUSTED)) {
      // The language option switches the language pack: every text of every option changes.
      const int code_page = code_page_of_language(options_.text(index));
      // Setting the language that is already current, or one without a code page, keeps the plain
      // status and starts no switch.
      if (code_page && code_page != current_code_page()) {
        *language = code_page;
        status = ZT_SCANNER_OTHER_OPTIONS_CHANGED;
      }
    }
  }
  // Refused calls are recorded as well, with their status. The last field is the value after the
  // call, so it shows an adjustment or an unchanged value; a private or unknown option has index
  // -1 and leaves it empty.
  SetRecord r{name.empty() ? option_label(option) : name, index, len_in, given, status,
              index > 0 ? options_.text(index) : std::string()};
  sets_.push_back(std::move(r));
  // Neither of these two options leaves a line in the driver log.
  if (name != "login" && name != "token")
    driver_log().add("set " + sets_.back().option + " -> " + std::to_string(status));
  return status;
}

uint32_t SimDevice::get_status() {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  // An injected state hides the cover state; injecting 0 makes the real one visible again.
  if (injected_state_) return injected_state_;
  if (feeder_.cover_open) return ZT_SCANNER_COVER_OPEN;
  return ZT_SCANNER_OK;
}

// Options, gamma, feeder and counters are handed to the session under the device lock, so no
// option can change while a scan is being set up. Only a failed start is written to the driver
// log.
uint32_t SimDevice::start(int count) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  if (!login_ok()) return ZT_SCANNER_NEED_LOGIN;
  const uint32_t status = session_.start(options_, gamma_, count, feeder_, counters_, device_log_);
  if (status != ZT_SCANNER_OK) driver_log().add("start on " + profile_.name + " -> " + std::to_string(status));
  return status;
}

uint32_t SimDevice::stop() {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  return session_.stop();
}

// Fills one of two layouts chosen by size: 24 bytes hold just the six parameters, and 48 bytes put
// frame details around them. Other sizes are refused, because the size is the only sign of which
// layout the caller expects.
uint32_t SimDevice::get_img_info(void* record, int size) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_ || !record || (size != 24 && size != 48)) return ZT_SCANNER_INVALID_ARG;
  FrameGeometry geo;
  int dpi;
  // A finished or running frame reports its own geometry, which may differ from what the present
  // options would give.
  if (session_.has_frame()) {
    geo = session_.geometry();
    dpi = session_.dpi();
  } else {
    // Before a frame exists: what the present settings will give.
    const FrameSettings s = frame_settings(options_, gamma_);
    geo = frame_geometry(s);
    dpi = s.dpi;
  }
  const int32_t params[6] = {geo.format, 1, geo.bytes_per_line, geo.pixels_per_line, geo.lines, geo.depth};
  auto* out = static_cast<uint8_t*>(record);
  if (size == 24) {
    std::memcpy(out, params, 24);
    return ZT_SCANNER_OK;
  }
  std::memset(out, 0, 48);
  const bool frame = session_.has_frame();
  // The long layout has the frame number at byte 0, the parameters at 4 to 27, sheet, side and dpi
  // at 28 to 39 and the data pointer at 40. Without a frame, number, sheet, side and pointer are
  // zero.
  const uint32_t head[1] = {frame ? static_cast<uint32_t>(session_.frame_number()) : 0u};
  const uint32_t tail[3] = {frame ? static_cast<uint32_t>(session_.sheet()) : 0u,
                            frame ? static_cast<uint32_t>(session_.side()) : 0u, static_cast<uint32_t>(dpi)};
  const uint8_t* data = frame ? session_.frame_data() : nullptr;
  std::memcpy(out, head, 4);
  std::memcpy(out + 4, params, 24);
  std::memcpy(out + 28, tail, 12);
  // Stores the address of the frame data and not the bytes, so the caller does not own what it
  // points to.
  std::memcpy(out + 40, &data, sizeof data);
  return ZT_SCANNER_OK;
}

uint32_t SimDevice::read(void* buf, long* len) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  return session_.read(buf, len);
}

uint32_t SimDevice::control(unsigned int code, void* data, unsigned int* len) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_) return ZT_SCANNER_INVALID_ARG;
  if (code == ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED) return take_enable_block(data, len);
  return ZT_SCANNER_UNSUPPORTED;
}

// The block is read as the backend lays it out; its length is often not passed, so the count is
// checked against the number of options and every name against its 64-byte field.
uint32_t SimDevice::take_enable_block(const void* data, const unsigned int* len) {
  if (!data) return ZT_SCANNER_INVALID_ARG;
  const auto* b = static_cast<const uint8_t*>(data);
  // When a length is given it must cover the header before the name, state and count are read.
  if (len && *len < kEnableHeaderBytes) return ZT_SCANNER_INVALID_ARG;
  const char* name = reinterpret_cast<const char*>(b);
  // A result equal to the field size means that no NUL was found, so the name could not be used as
  // a C string.
  if (strnlen(name, kEnableNameBytes) == kEnableNameBytes) return ZT_SCANNER_INVALID_ARG;
  int32_t enabled, count;
  std::memcpy(&enabled, b + 64, 4);
  std::memcpy(&count, b + 68, 4);
  if (count < 0 || count > option_count()) return ZT_SCANNER_INVALID_ARG;
  // With a count of 2 the block must be at least 72 + 2 * 72 = 216 bytes long.
  if (len && *len < kEnableHeaderBytes + kEnableEntryBytes * static_cast<size_t>(count))
    return ZT_SCANNER_INVALID_ARG;
  // The record is built aside and stored only after every entry has passed, so a bad block leaves
  // no partial record. The block is only recorded; it does not change any option.
  EnableRecord r{name, enabled, count, {}};
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = b + kEnableHeaderBytes + kEnableEntryBytes * static_cast<size_t>(i);
    const char* master = reinterpret_cast<const char*>(e);
    if (strnlen(master, kEnableNameBytes) == kEnableNameBytes) return ZT_SCANNER_INVALID_ARG;
    const void* vp;
    // Copied out with memcpy because the block may lie at any alignment.
    std::memcpy(&vp, e + 64, sizeof vp);
    std::string value;
    // The master's own type decides how many bytes are read through the pointer. A null pointer or
    // an unknown master is still listed, with an empty value.
    const OptionDef* def = option_def(option_index_by_name(master));
    if (vp && def) {
      switch (def->type) {
        case OptionType::Bool: value = *static_cast<const uint8_t*>(vp) ? "true" : "false"; break;
        case OptionType::Int: {
          int32_t v;
          std::memcpy(&v, vp, 4);
          value = std::to_string(v);
          break;
        }
        case OptionType::String:
          value.assign(static_cast<const char*>(vp), strnlen(static_cast<const char*>(vp), kMaxMasterText));
          break;
        // The remaining types are read as an 8-byte double and written with six decimals, so 1.5
        // becomes "1.500000".
        default: {
          double d;
          std::memcpy(&d, vp, 8);
          char t[64];
          std::snprintf(t, sizeof t, "%f", d);
          value = t;
        }
      }
    }
    r.masters.emplace_back(master, value);
  }
  driver_log().add(std::string("option '") + r.name + "' " + (enabled ? "enabled" : "disabled") + " by the backend");
  enables_.push_back(std::move(r));
  return ZT_SCANNER_OK;
}

// Gives the set calls as a JSON array in the order they were made. Each object belongs to the
// array once it is added, so print_json frees the whole tree.
std::string SimDevice::recorded_sets() const {
  std::lock_guard<std::mutex> g(lock_);
  cJSON* a = cJSON_CreateArray();
  for (const SetRecord& r : sets_) {
    cJSON* o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "option", r.option.c_str());
    cJSON_AddNumberToObject(o, "index", r.index);
    cJSON_AddNumberToObject(o, "len", static_cast<double>(r.len));
    cJSON_AddStringToObject(o, "value", r.value_hex.c_str());
    cJSON_AddNumberToObject(o, "status", r.status);
    cJSON_AddStringToObject(o, "cur", r.cur.c_str());
    cJSON_AddItemToArray(a, o);
  }
  return print_json(a);
}

// Each block becomes one object with its masters nested as name and value pairs, in the order of
// the block.
std::string SimDevice::recorded_enable_blocks() const {
  std::lock_guard<std::mutex> g(lock_);
  cJSON* a = cJSON_CreateArray();
  for (const EnableRecord& r : enables_) {
    cJSON* o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "name", r.name.c_str());
    cJSON_AddNumberToObject(o, "enabled", r.enabled);
    cJSON_AddNumberToObject(o, "count", r.count);
    cJSON* m = cJSON_AddArrayToObject(o, "masters");
    for (const auto& e : r.masters) {
      cJSON* x = cJSON_CreateObject();
      cJSON_AddStringToObject(x, "name", e.first.c_str());
      cJSON_AddStringToObject(x, "value", e.second.c_str());
      cJSON_AddItemToArray(m, x);
    }
    cJSON_AddItemToArray(a, o);
  }
  return print_json(a);
}

void SimDevice::clear_records() {
  std::lock_guard<std::mutex> g(lock_);
  sets_.clear();
  enables_.clear();
}

// Gives 1 or 0 for a known option and -1 for a null or unknown name.
int SimDevice::option_enabled(const char* name) const {
  std::lock_guard<std::mutex> g(lock_);
  const int index = name ? option_index_by_name(name) : -1;
  if (index < 0) return -1;
  return options_.enabled(index) ? 1 : 0;
}

uint32_t SimDevice::load_feeder(int sheets) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_ || sheets < 0) return ZT_SCANNER_INVALID_ARG;
  feeder_.load(sheets);
  device_log_.add(std::to_string(sheets) + " sheets loaded");
  return ZT_SCANNER_OK;
}

int SimDevice::feeder_sheets() const {
  std::lock_guard<std::mutex> g(lock_);
  return feeder_.sheets;
}

// Jam and double feed take a position, the cover takes zero or non-zero, and the device state
// takes the status that get_status() will return. A later open replaces all of them.
uint32_t SimDevice::inject(int kind, int value) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_ || value < 0) return ZT_SCANNER_INVALID_ARG;
  switch (kind) {
    case WEXADRIVER_SIM_PAPER_JAM: feeder_.jam_at = value; break;
    case WEXADRIVER_SIM_DOUBLE_FEED: feeder_.double_feed_at = value; break;
    case WEXADRIVER_SIM_COVER_OPEN: feeder_.cover_open = value != 0; break;
    case WEXADRIVER_SIM_DEVICE_STATE: injected_state_ = static_cast<uint32_t>(value); break;
    default: return ZT_SCANNER_INVALID_ARG;
  }
  return ZT_SCANNER_OK;
}

// Renders a page straight from the present options, without the session or the feeder, so no sheet
// is used up. Sheets count from 1, and side is 0 or 1.
uint32_t SimDevice::render_page(int sheet, int side, void* buf, long* len, void* parameters) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open_ || !len || sheet < 1 || side < 0 || side > 1) return ZT_SCANNER_INVALID_ARG;
  const FrameSettings s = frame_settings(options_, gamma_);
  const FrameGeometry geo = frame_geometry(s);
  // Filled before the buffer check, so a call that only asks for the size gets the parameters too.
  if (parameters) {
    const int32_t p[6] = {geo.format, 1, geo.bytes_per_line, geo.pixels_per_line, geo.lines, geo.depth};
    std::memcpy(parameters, p, 24);
  }
  if (!buf || *len < geo.bytes()) {
    *len = static_cast<long>(geo.bytes());
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  std::vector<uint8_t> frame;
  render_frame(s, sheet, side, frame);
  // The room was checked against geo.bytes(), so render_frame must not produce more than that.
  std::memcpy(buf, frame.data(), frame.size());
  *len = static_cast<long>(frame.size());
  return ZT_SCANNER_OK;
}

}  // namespace wexadriver
