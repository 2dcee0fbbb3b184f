// A scripted stand-in of the scanner driver for the middleware's unit tests.
#ifndef ZTSANE_TESTS_FAKE_DRIVER_H
#define ZTSANE_TESTS_FAKE_DRIVER_H

#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zt_scanner.h"

namespace fake {

struct Option {
  std::string name;
  std::string json;  // the option's JSON object; "cur" follows accepted sets
};

struct SetCall {
  std::string option;        // the option's name (or "#<n>" for an unknown number)
  std::vector<uint8_t> value;  // the bytes handed over (len of them)
  long len;
};

struct Driver {
  // Devices.
  std::vector<zt_scanner_device_record> devices;
  int enum_capacity_seen = -1;
  int enum_count_override = -1;  // >= 0: the count written back by the second enum call
  uint32_t enum_result = 0;      // != 0: the first enum call fails with it

  // Opening.
  bool need_login = false;
  std::string resource = "scanner-1";
  std::string user, password, third;  // what a login must carry
  std::vector<std::string> open_users;  // p1 of every open attempt ("<null>" for null)
  uint32_t open_result = 0;            // != 0: every open fails with it (after the login check)
  int next_handle = 0;

  // Options (index i is options[i - 1]).
  std::vector<Option> options;
  std::map<std::string, std::vector<uint8_t>> private_values;
  std::function<uint32_t(const std::string& option, void* value, long* len)> on_set;  // null: store the value
  std::function<void(unsigned int code, void* data, unsigned int* len)> on_control;
  uint32_t control_result = 0;
  std::vector<SetCall> sets;
  int get_calls = 0;
  bool answer_258_twice = false;  // every option request answers "too small"
  uint32_t device_status = 0;

  // Scanning.
  std::vector<uint8_t> image;
  size_t read_pos = 0;
  bool eof_with_data = false;  // the last bytes come together with 266
  long report_extra = 0;       // added to the byte count read reports (a faulty driver)
  std::vector<long> read_rooms;

  // Lifecycle and events.
  std::vector<std::string> calls;  // "init", "open:<name>", "close:<handle>", "uninit", "stop", "start"
  zt_scanner_callback callback = nullptr;
  uint32_t version = 0x01020304;
};

Driver& driver();
void reset();

// Handle value of the n-th device opened: upper 32 bits set, so the SANE handle differs.
void* handle_for(int n);

// Updates a member of an option's JSON.
void set_json_member(const std::string& option, const std::string& key, const std::string& json_value);
std::string json_member(const std::string& option, const std::string& key);

}  // namespace fake

#endif
