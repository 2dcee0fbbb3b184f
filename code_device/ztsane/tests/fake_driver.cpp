// A scripted stand-in of the scanner driver: devices, login, JSON options, sets, control blocks and image bytes.
#include "fake_driver.h"

#include <string.h>

#include <algorithm>

#include <cjson/cJSON.h>

namespace fake {

// Implements the scanner driver's C interface on top of one shared Driver object that tests fill
// in beforehand and inspect afterwards. Entry points append to its logs of calls, sets and read
// sizes, and take their results from its fields, so a test can force errors, odd counts or short
// images. Options are kept as JSON text, which the helpers parse, change and print again. The
// state has no lock, and reset must run between tests to drop what the last one scripted.
Driver& driver() {
  static Driver d;
  return d;
}

// Assigns a fresh object in place, so references from driver() stay valid while pointers to its
// options do not.
void reset() { driver() = Driver(); }

// Makes handles that do not fit in 32 bits: number 1 gives 0x100000010. Cutting one to 32 bits
// changes it, which a comparison can reveal.
void* handle_for(int n) { return reinterpret_cast<void*>(uintptr_t(0x100000000ull) + uintptr_t(n) * 0x10); }

namespace {

// The pointer refers into the options vector, so it is good only until that vector changes.
Option* find_option(const std::string& name) {
  for (auto& o : driver().options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// Resolves the selector of get/set_parameter: an index or a name.
Option* option_of(const char* option, int* index, std::string* label) {
  auto& opts = driver().options;
  if (ZT_SCANNER_IS_OPTION_INDEX(option)) {
    int n = int(reinterpret_cast<uintptr_t>(option));
    if (index) *index = n;
    if (label) *label = "#" + std::to_string(n);
    if (n >= 1 && size_t(n) <= opts.size()) {
      if (label) *label = opts[n - 1].name;
      return &opts[n - 1];
    }
    return nullptr;
  }
  if (label) *label = option;
  for (size_t i = 0; i < opts.size(); ++i) {
    if (opts[i].name == option) {
      if (index) *index = int(i + 1);
      return &opts[i];
    }
  }
  return nullptr;
}

// Stores a value the backend handed over as the option's "cur".
void store_cur(Option& o, void* value, long len) {
  cJSON* obj = cJSON_Parse(o.json.c_str());
  if (!obj) return;
  cJSON* type = cJSON_GetObjectItem(obj, "type");
  std::string t = type && cJSON_IsString(type) ? type->valuestring : "";
  cJSON* cur = nullptr;
  if (t == "bool") cur = cJSON_CreateBool(*static_cast<unsigned char*>(value) != 0);
  else if (t == "int") cur = cJSON_CreateNumber(*static_cast<int*>(value));
  else if (t == "float") cur = cJSON_CreateNumber(*static_cast<double*>(value));
  else if (t == "string") cur = cJSON_CreateString(std::string(static_cast<char*>(value), strnlen(static_cast<char*>(value), size_t(len))).c_str());
  if (cur) {
    // cJSON replaces only a member that exists, so a missing one is added. Either way obj then
    // owns cur and frees it.
    if (cJSON_GetObjectItem(obj, "cur")) cJSON_ReplaceItemInObject(obj, "cur", cur);
    else cJSON_AddItemToObject(obj, "cur", cur);
  }
  char* text = cJSON_PrintUnformatted(obj);
  o.json = text;
  cJSON_free(text);
  cJSON_Delete(obj);
}

}  // namespace

// json_value is JSON text, so a string must bring its own quotes. An unknown option is ignored.
void set_json_member(const std::string& option, const std::string& key, const std::string& json_value) {
  Option* o = find_option(option);
  if (!o) return;
  cJSON* obj = cJSON_Parse(o->json.c_str());
  cJSON* v = cJSON_Parse(json_value.c_str());
  if (cJSON_GetObjectItem(obj, key.c_str())) cJSON_ReplaceItemInObject(obj, key.c_str(), v);
  else cJSON_AddItemToObject(obj, key.c_str(), v);
  char* text = cJSON_PrintUnformatted(obj);
  o->json = text;
  cJSON_free(text);
  cJSON_Delete(obj);
}

// Returns JSON text, so strings come back with their quotes. An empty result means that the option
// or the member does not exist.
std::string json_member(const std::string& option, const std::string& key) {
  Option* o = find_option(option);
  if (!o) return "";
  cJSON* obj = cJSON_Parse(o->json.c_str());
  cJSON* v = cJSON_GetObjectItem(obj, key.c_str());
  std::string out;
  if (v) {
    char* text = cJSON_PrintUnformatted(v);
    out = text;
    cJSON_free(text);
  }
  cJSON_Delete(obj);
  return out;
}

}  // namespace fake

using fake::driver;

extern "C" {

zt_scanner_status zt_scanner_set_sane_info(const char*, const char*) { return 0; }

zt_scanner_status zt_scanner_initialize(zt_scanner_callback callback, void*) {
  driver().callback = callback;
  driver().calls.push_back("init");
  return 0;
}

zt_scanner_status zt_scanner_uninitialize(void) {
  driver().calls.push_back("uninit");
  driver().callback = nullptr;
  return 0;
}

zt_scanner_status zt_scanner_enum(zt_scanner_device_record* records, int* count, bool) {
  auto& d = driver();
  // A call without records asks for the size only: it gives the device count with the
  // insufficient-memory status, or 0 when there are no devices. enum_result takes effect only
  // here.
  if (!records) {
    if (d.enum_result) return d.enum_result;
    *count = int(d.devices.size());
    return d.devices.empty() ? 0 : ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  // The capacity is noted before *count is overwritten. At most that many records are copied, but
  // enum_count_override can report another number than was filled in.
  d.enum_capacity_seen = *count;
  int n = std::min(*count, int(d.devices.size()));
  for (int i = 0; i < n; ++i) records[i] = d.devices[i];
  *count = d.enum_count_override >= 0 ? d.enum_count_override : n;
  return 0;
}

zt_scanner_status zt_scanner_open(zt_scanner_handle* out, const char* name, const char* p1, const char* p2,
                                  const char* p3, const char*, char resource[128]) {
  auto& d = driver();
  // Recorded before the login check, so refused attempts show up as well.
  d.open_users.push_back(p1 ? p1 : "<null>");
  if (d.need_login) {
    bool ok = p1 && p2 && p3 && d.user == p1 && d.password == p2 && d.third == p3;
    if (!ok) {
      // Writes at most 127 bytes and leaves the last one as the caller set it. A refused open also
      // uses up no handle number.
      strncpy(resource, d.resource.c_str(), 127);
      return ZT_SCANNER_NEED_LOGIN;
    }
  }
  if (d.open_result) return d.open_result;
  *out = fake::handle_for(++d.next_handle);
  d.calls.push_back(std::string("open:") + name);
  return 0;
}

zt_scanner_status zt_scanner_close(zt_scanner_handle handle, int) {
  // The handle is logged in decimal, so the first one appears as close:4294967312.
  driver().calls.push_back("close:" + std::to_string(reinterpret_cast<uintptr_t>(handle)));
  return 0;
}

zt_scanner_status zt_scanner_get_parameter(zt_scanner_handle, const char* option, void* buf, long* len,
                                           int* index_out) {
  auto& d = driver();
  ++d.get_calls;
  // A null option asks for the number of options. The extra one stands for option 0, which is not
  // in the vector.
  if (option == nullptr) {
    *len = long(d.options.size()) + 1;
    return 0;
  }
  if (!ZT_SCANNER_IS_OPTION_INDEX(option)) {
    // Private values are looked up before the JSON options. They are cut to the caller's room
    // without an error, unlike the JSON text below.
    auto it = d.private_values.find(option);
    if (it != d.private_values.end()) {
      // Private options: a path given as input gets the name of the log written there.
      long n = std::min<long>(*len, long(it->second.size()));
      if (!buf) return ZT_SCANNER_INVALID_ARG;
      memcpy(buf, it->second.data(), size_t(n));
      *len = n;
      return 0;
    }
  }
  int index = -1;
  fake::Option* o = fake::option_of(option, &index, nullptr);
  if (!o) return ZT_SCANNER_INVALID_ARG;
  if (index_out) *index_out = index;
  std::string text = "\"" + o->name + "\" : " + o->json;
  // The size asked for includes the terminator, while the length returned on success does not. For
  // option a with {"x":1} the text has 13 characters, so 14 are requested and 13 reported.
  long need = long(text.size()) + 1;
  // With answer_258_twice set, even a buffer that is large enough is refused.
  if (d.answer_258_twice || !buf || *len < need) {
    *len = need;
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  memcpy(buf, text.c_str(), text.size() + 1);
  *len = long(text.size());
  return 0;
}

zt_scanner_status zt_scanner_set_parameter(zt_scanner_handle, const char* option, void* value, long* len) {
  auto& d = driver();
  std::string label;
  fake::Option* o = fake::option_of(option, nullptr, &label);
  fake::SetCall call{label, {}, len ? *len : -1};
  if (value && len && *len > 0) {
    auto* b = static_cast<uint8_t*>(value);
    call.value.assign(b, b + *len);
  }
  // The call is logged before anything can refuse it, with a length of -1 if len was null. An
  // on_set hook then replaces the normal handling, so nothing is stored unless the hook does it.
  d.sets.push_back(call);
  if (d.on_set) return d.on_set(label, value, len);
  if (!ZT_SCANNER_IS_OPTION_INDEX(option) && d.private_values.count(option)) {
    d.private_values[option] = call.value;
    return 0;
  }
  if (!o) return ZT_SCANNER_INVALID_ARG;
  if (value && len) fake::store_cur(*o, value, *len);
  return 0;
}

zt_scanner_status zt_scanner_get_status(zt_scanner_handle, int) { return driver().device_status; }

zt_scanner_status zt_scanner_start(zt_scanner_handle, void*, int) {
  driver().calls.push_back("start");
  // Rewinds the image, so each start delivers it from the first byte.
  driver().read_pos = 0;
  return 0;
}

zt_scanner_status zt_scanner_stop(zt_scanner_handle) {
  driver().calls.push_back("stop");
  return 0;
}

zt_scanner_status zt_scanner_get_img_info(zt_scanner_handle handle, void* record, int size) {
  if (!handle) return ZT_SCANNER_INVALID_ARG;
  memset(record, 0, size_t(size));
  return 0;
}

zt_scanner_status zt_scanner_read_img_data(zt_scanner_handle, void* buf, long* len) {
  auto& d = driver();
  d.read_rooms.push_back(*len);
  size_t left = d.image.size() - d.read_pos;
  // With 10 image bytes and room for 4, the reads give 4, 4, 2 and then 0 with the end status. If
  // eof_with_data is set, the end status already comes with the last 2 bytes.
  size_t n = std::min<size_t>(left, size_t(*len));
  if (n) memcpy(buf, d.image.data() + d.read_pos, n);
  d.read_pos += n;
  *len = long(n) + d.report_extra;
  if (d.read_pos >= d.image.size()) {
    if (n == 0 || d.eof_with_data) return ZT_SCANNER_END_OF_IMAGE;
  }
  return 0;
}

zt_scanner_status zt_scanner_control(zt_scanner_handle, unsigned int code, void* data, unsigned int* len) {
  // The hook can fill data and len, but the status comes from control_result in any case.
  if (driver().on_control) driver().on_control(code, data, len);
  return driver().control_result;
}

uint32_t zt_scanner_get_version(void) { return driver().version; }

const char* zt_scanner_err_description(zt_scanner_status status) {
  // The text must outlive the call because a bare pointer is returned. It stays valid until the
  // same thread asks again.
  static thread_local std::string text;
  text = "driver status " + std::to_string(status);
  return text.c_str();
}

}  // extern "C"
