// Device catalogue: the built-in simulated scanner or the devices of a JSON catalogue file.
#include "device_catalogue.h"

#include <cjson/cJSON.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace wexadriver {

namespace {

// Catalogue files are small; a bound keeps a wrong path (a device file, a huge log) harmless.
constexpr long kMaxCatalogueBytes = 1 << 20;

// A missing key or a value of another type leaves `out` as it was, so the defaults of
// DeviceProfile survive a sparse or mistyped entry.
void read_text(const cJSON* o, const char* key, std::string& out) {
  const cJSON* v = cJSON_GetObjectItemCaseSensitive(o, key);
  if (cJSON_IsString(v) && v->valuestring) out = v->valuestring;
}

// Out-of-range numbers are clamped rather than refused, and fractions are cut off: with the bounds
// of "vid", 70000 becomes 65535 and 2.9 becomes 2.
void read_int(const cJSON* o, const char* key, int& out, int lo, int hi) {
  const cJSON* v = cJSON_GetObjectItemCaseSensitive(o, key);
  if (!cJSON_IsNumber(v)) return;
  const double d = v->valuedouble;
  // The bounds are compared as doubles before the cast, because converting a double that does not
  // fit into an int is undefined.
  out = d < lo ? lo : (d > hi ? hi : static_cast<int>(d));
}

// Accepts JSON true and false only; a number such as 1 leaves the default in place.
void read_bool(const cJSON* o, const char* key, bool& out) {
  const cJSON* v = cJSON_GetObjectItemCaseSensitive(o, key);
  if (cJSON_IsBool(v)) out = cJSON_IsTrue(v);
}

// Stricter than read_int: a value outside 0..100000 or with trailing characters ("12x") is
// ignored, not clamped, and `out` stays untouched. A number too long for strtol comes back as the
// largest or smallest long and fails the same range test.
bool env_int(const char* name, int& out) {
  const char* v = std::getenv(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  if (*end || n < 0 || n > 100000) return false;
  out = static_cast<int>(n);
  return true;
}

void apply_environment(std::vector<DeviceProfile>& devices) {
  // Left uninitialised because it is read only after env_int returned true, which implies it was
  // written.
  int n;
  for (DeviceProfile& d : devices) {
    if (env_int("WEXA_SIM_SHEETS", n)) d.sheets = n;
    if (env_int("WEXA_SIM_PAPER_JAM_AT", n)) d.paper_jam_at = n;
    if (env_int("WEXA_SIM_DOUBLE_FEED_AT", n)) d.double_feed_at = n;
    if (env_int("WEXA_SIM_COVER_OPEN", n)) d.cover_open = n != 0;
    if (const char* documents = std::getenv("WEXA_SIM_DOCUMENTS"); documents && *documents) d.documents = documents;
  }
}

}  // namespace

// On failure `out` is left empty, not holding the entries read so far. An empty "devices" array is
// a success with no device and no error.
bool parse_catalogue(const std::string& text, std::vector<DeviceProfile>& out, std::string& error) {
  out.clear();
  std::unique_ptr<cJSON, void (*)(cJSON*)> root(cJSON_ParseWithLength(text.data(), text.size()), cJSON_Delete);
  if (!root) {
    error = "catalogue is not JSON";
    return false;
  }
  const cJSON* list = cJSON_GetObjectItemCaseSensitive(root.get(), "devices");
  if (!cJSON_IsArray(list)) {
    error = "catalogue has no \"devices\" array";
    return false;
  }
  const cJSON* e = nullptr;
  int n = 0;
  cJSON_ArrayForEach(e, list) {
    ++n;
    if (!cJSON_IsObject(e)) {
      error = "device entry " + std::to_string(n) + " is not an object";
      out.clear();
      return false;
    }
    DeviceProfile d;
    // The numbered default keeps several unnamed entries apart, since equal names are refused
    // below; the third entry becomes "#3" unless it brings its own name.
    d.name = "WexaScan WS-7160 #" + std::to_string(n);
    read_text(e, "name", d.name);
    read_text(e, "vendor", d.vendor);
    read_text(e, "model", d.model);
    read_text(e, "type", d.type);
    read_text(e, "serial", d.serial);
    read_text(e, "firmware", d.firmware);
    read_text(e, "boot-time", d.boot_time);
    read_int(e, "vid", d.vid, 0, 0xFFFF);
    read_int(e, "pid", d.pid, 0, 0xFFFF);
    read_int(e, "sheets", d.sheets, 0, 100000);
    read_bool(e, "duplex", d.duplex);
    read_int(e, "paper-jam-at", d.paper_jam_at, 0, 100000);
    read_int(e, "double-feed-at", d.double_feed_at, 0, 100000);
    read_bool(e, "cover-open", d.cover_open);
    bool empty = false;
    read_bool(e, "empty-feeder", empty);
    // Applied after "sheets", so {"sheets": 5, "empty-feeder": true} starts with 0 sheets.
    // WEXA_SIM_SHEETS is applied later still and can fill the feeder again.
    if (empty) d.sheets = 0;
    read_int(e, "total-count", d.total_count, 0, INT_MAX);
    read_int(e, "roller-count", d.roller_count, 0, INT_MAX);
    read_int(e, "roller-life", d.roller_life, 0, INT_MAX);
    read_text(e, "documents", d.documents);
    const cJSON* login = cJSON_GetObjectItemCaseSensitive(e, "login");
    // The presence of the object alone demands a login; with "login": {} the user and password
    // stay empty.
    if (cJSON_IsObject(login)) {
      d.login_required = true;
      read_text(login, "user", d.user);
      read_text(login, "password", d.password);
    }
    // 255 bytes plus the NUL just fill the 256-byte name field of zt_scanner_device_record.
    if (d.name.empty() || d.name.size() > 255) {
      error = "device entry " + std::to_string(n) + " has no usable name";
      out.clear();
      return false;
    }
    for (const DeviceProfile& other : out) {
      if (other.name == d.name) {
        error = "device name '" + d.name + "' appears twice";
        out.clear();
        return false;
      }
    }
    out.push_back(d);
  }
  return true;
}

std::vector<DeviceProfile> load_catalogue(std::string& error) {
  std::vector<DeviceProfile> devices;
  const char* path = std::getenv("WEXA_SIM_CATALOGUE");
  if (!path || !*path) {
    devices.emplace_back();
    apply_environment(devices);
    return devices;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path, "rb"), std::fclose);
  if (!f) {
    error = std::string("cannot open catalogue ") + path;
    return devices;
  }
  std::string text;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    text.append(buf, got);
    // Checked after each block, so memory stays within the bound plus one 4096-byte buffer; a file
    // of exactly 1 MiB still passes.
    if (static_cast<long>(text.size()) > kMaxCatalogueBytes) {
      error = std::string("catalogue ") + path + " is larger than 1 MiB";
      return devices;
    }
  }
  if (!parse_catalogue(text, devices, error)) {
    error = std::string(path) + ": " + error;
    return devices;
  }
  // Runs after parsing so that the environment wins over the values of the file.
  apply_environment(devices);
  return devices;
}

}  // namespace wexadriver
