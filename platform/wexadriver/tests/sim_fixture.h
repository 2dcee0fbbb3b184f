// Shared helpers of the driver tests: a fresh driver per test, catalogue files, typed option access.
#ifndef WEXADRIVER_TESTS_SIM_FIXTURE_H
#define WEXADRIVER_TESTS_SIM_FIXTURE_H

#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tarlumo.h"
#include "wexadriver_sim.h"
#include "zt_scanner.h"

namespace simtest {

using JsonPtr = std::unique_ptr<cJSON, void (*)(cJSON*)>;

inline JsonPtr parse(const std::string& text) { return JsonPtr(cJSON_Parse(text.c_str()), cJSON_Delete); }

inline void clear_environment() {
  for (const char* v : {"WEXA_SIM_CATALOGUE", "WEXA_SIM_SHEETS", "WEXA_SIM_PAPER_JAM_AT", "WEXA_SIM_DOUBLE_FEED_AT",
                        "WEXA_SIM_COVER_OPEN", "WEXA_SIM_DOCUMENTS"})
    unsetenv(v);
}

// Writes `text` to a fresh file in the test's temporary folder and returns its path.
inline std::string write_temp_file(const std::string& stem, const std::string& text) {
  static int serial = 0;
  const std::string path =
      testing::TempDir() + "wexadriver_" + std::to_string(getpid()) + "_" + std::to_string(++serial) + "_" + stem;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

inline std::string read_file(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

inline std::vector<zt_scanner_device_record> list_devices() {
  int count = 0;
  zt_scanner_enum(nullptr, &count, true);
  std::vector<zt_scanner_device_record> records(static_cast<size_t>(count) + 4);
  count += 4;
  if (zt_scanner_enum(records.data(), &count, true) != ZT_SCANNER_OK) return {};
  records.resize(static_cast<size_t>(count));
  return records;
}

// The driver's text for an option (index, fixed id or name); "" on failure.
inline std::string option_text(zt_scanner_handle h, const char* option) {
  long len = 0;
  if (zt_scanner_get_parameter(h, option, nullptr, &len, nullptr) != ZT_SCANNER_INSUFFICIENT_MEMORY) return "";
  std::vector<char> buf(static_cast<size_t>(len));
  if (zt_scanner_get_parameter(h, option, buf.data(), &len, nullptr) != ZT_SCANNER_OK) return "";
  return std::string(buf.data(), static_cast<size_t>(len));
}

// The JSON object of an option's text (after `"name" : `).
inline JsonPtr option_json(zt_scanner_handle h, const char* option) {
  const std::string text = option_text(h, option);
  const size_t colon = text.find(" : ");
  return parse(colon == std::string::npos ? std::string() : text.substr(colon + 3));
}

// A text of the option JSON: a string as it is, a number as the language pack's text of that
// word id (the tests run the pack in the default language); "" for anything else.
inline std::string word_text(const cJSON* item) {
  if (cJSON_IsString(item)) return item->valuestring;
  if (cJSON_IsNumber(item)) return lang_load_string(item->valueint, nullptr, nullptr);
  return "";
}

inline std::string cur_text(zt_scanner_handle h, const char* name) {
  JsonPtr o = option_json(h, name);
  const cJSON* cur = o ? cJSON_GetObjectItemCaseSensitive(o.get(), "cur") : nullptr;
  if (!cur) return "<none>";
  if (cJSON_IsString(cur)) return cur->valuestring;
  const cJSON* type = cJSON_GetObjectItemCaseSensitive(o.get(), "type");
  if (cJSON_IsString(type) && std::strcmp(type->valuestring, "string") == 0) return word_text(cur);
  if (cJSON_IsBool(cur)) return cJSON_IsTrue(cur) ? "true" : "false";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", cur->valuedouble);
  return buf;
}

inline uint32_t set_text(zt_scanner_handle h, const char* name, const std::string& text, long room = 64) {
  std::vector<char> buf(static_cast<size_t>(room) + 1, 0);
  std::memcpy(buf.data(), text.data(), std::min(text.size(), static_cast<size_t>(room)));
  long len = room;
  return zt_scanner_set_parameter(h, name, buf.data(), &len);
}

// The 256-byte login value: user name from byte 0, password from byte 32.
inline uint32_t set_login(zt_scanner_handle h, const std::string& user, const std::string& password) {
  char value[256] = {};
  std::memcpy(value, user.data(), std::min<size_t>(user.size(), 31));
  std::memcpy(value + 32, password.data(), std::min<size_t>(password.size(), 31));
  long len = 255;
  return zt_scanner_set_parameter(h, "login", value, &len);
}

inline uint32_t set_int(zt_scanner_handle h, const char* name, int32_t v, int32_t* applied = nullptr) {
  long len = 4;
  const uint32_t s = zt_scanner_set_parameter(h, name, &v, &len);
  if (applied) *applied = v;
  return s;
}

inline uint32_t set_bool(zt_scanner_handle h, const char* name, bool v) {
  unsigned char b = v ? 1 : 0;
  long len = 1;
  return zt_scanner_set_parameter(h, name, &b, &len);
}

inline uint32_t set_double(zt_scanner_handle h, const char* name, double v, double* applied = nullptr) {
  long len = 8;
  const uint32_t s = zt_scanner_set_parameter(h, name, &v, &len);
  if (applied) *applied = v;
  return s;
}

struct Frame {
  uint32_t start_status = 0;
  uint32_t end_status = 0;
  int32_t params[6] = {};
  std::vector<uint8_t> bytes;
};

// Reads the started frame's parameters and its bytes to the end in reads of `chunk` bytes.
inline void read_frame(zt_scanner_handle h, Frame& f, long chunk = 65536) {
  zt_scanner_get_img_info(h, f.params, 24);
  std::vector<uint8_t> buf(static_cast<size_t>(chunk));
  for (;;) {
    long len = chunk;
    f.end_status = zt_scanner_read_img_data(h, buf.data(), &len);
    f.bytes.insert(f.bytes.end(), buf.begin(), buf.begin() + len);
    if (f.end_status != ZT_SCANNER_OK) break;
  }
}

// Starts and reads one frame to its end in reads of `chunk` bytes.
inline Frame scan_frame(zt_scanner_handle h, long chunk = 65536) {
  Frame f;
  f.start_status = zt_scanner_start(h, nullptr, -1);
  if (f.start_status == ZT_SCANNER_OK) read_frame(h, f, chunk);
  return f;
}

// A fresh driver with the built-in device (or a catalogue) open as `h`.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_environment();
    wexadriver_sim_reset();
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
  }
  void TearDown() override {
    if (h) zt_scanner_close(h, 1);
    zt_scanner_uninitialize();
    wexadriver_sim_reset();
    clear_environment();
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
  }
  void open_first() {
    auto devices = list_devices();
    ASSERT_FALSE(devices.empty());
    char resource[128] = {};
    ASSERT_EQ(zt_scanner_open(&h, devices[0].name, nullptr, nullptr, nullptr, nullptr, resource), ZT_SCANNER_OK);
  }
  void use_catalogue(const std::string& json) {
    const std::string path = write_temp_file("catalogue.json", json);
    ASSERT_FALSE(path.empty());
    setenv("WEXA_SIM_CATALOGUE", path.c_str(), 1);
    wexadriver_sim_reset();
  }
  zt_scanner_handle h = nullptr;
};

}  // namespace simtest

#endif
