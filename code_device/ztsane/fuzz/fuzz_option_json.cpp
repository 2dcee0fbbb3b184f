// libFuzzer target: arbitrary driver replies through the option-description parser, dependency rules and value reads.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "sane_zt_mdw.h"
#include "tarlumo.h"

namespace {

// The replies of the scripted driver: one option text per part of the input.
std::vector<std::string> g_replies;
// Only the address matters: zt_scanner_open hands it out as the device handle, and no stub looks
// at the value behind it.
int g_handle_token = 0;

}  // namespace

// A driver whose options are the fuzz input: option i answers with reply i - 1 as it stands.
extern "C" {
zt_scanner_status zt_scanner_set_sane_info(const char*, const char*) { return 0; }
zt_scanner_status zt_scanner_initialize(zt_scanner_callback, void*) { return 0; }
zt_scanner_status zt_scanner_uninitialize(void) { return 0; }
// Enumeration finds no device, yet zt_scanner_open below accepts whatever name it gets, so the
// target can open "fuzz" directly.
zt_scanner_status zt_scanner_enum(zt_scanner_device_record*, int* count, bool) {
  *count = 0;
  return 0;
}
zt_scanner_status zt_scanner_open(zt_scanner_handle* out, const char*, const char*, const char*, const char*,
                                  const char*, char*) {
  *out = &g_handle_token;
  return 0;
}
zt_scanner_status zt_scanner_close(zt_scanner_handle, int) { return 0; }
// Answers sizing and reading alike: a null buffer or one that is too small gets the needed size in
// len and ZT_SCANNER_INSUFFICIENT_MEMORY, and the caller comes back with enough room.
zt_scanner_status zt_scanner_get_parameter(zt_scanner_handle, const char* option, void* buf, long* len, int* index) {
  uintptr_t n = reinterpret_cast<uintptr_t>(option);
  // A null option asks for the number of options. The extra one is option 0, which has no reply in
  // g_replies.
  if (n == 0) {
    *len = long(g_replies.size()) + 1;
    return 0;
  }
  const std::string* text = nullptr;
  // The option argument holds either a small number or the address of a name, so it must be told
  // apart before it is dereferenced. A number beyond the replies leaves text null and ends as an
  // invalid argument.
  if (ZT_SCANNER_IS_OPTION_INDEX(option)) {
    if (n <= g_replies.size()) text = &g_replies[n - 1];
  } else {
    for (size_t i = 0; i < g_replies.size() && !text; ++i) {
      std::string name;
      local_utility::split_option_text(g_replies[i].c_str(), name);
      // The first reply with a matching name wins; later duplicates can be reached by number only.
      if (name == option) {
        text = &g_replies[i];
        n = i + 1;
      }
    }
  }
  if (!text) return ZT_SCANNER_INVALID_ARG;
  // Written before the size check, so a call that only asks for the size learns the option number
  // too.
  if (index) *index = int(n);
  // The needed size counts the terminator but the length reported on success does not: "abc" needs
  // 4 and returns 3.
  long need = long(text->size()) + 1;
  if (!buf || *len < need) {
    *len = need;
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  memcpy(buf, text->c_str(), text->size() + 1);
  *len = long(text->size());
  return 0;
}
zt_scanner_status zt_scanner_set_parameter(zt_scanner_handle, const char*, void*, long*) { return 0; }
zt_scanner_status zt_scanner_get_status(zt_scanner_handle, int) { return 0; }
zt_scanner_status zt_scanner_start(zt_scanner_handle, void*, int) { return 0; }
zt_scanner_status zt_scanner_stop(zt_scanner_handle) { return 0; }
zt_scanner_status zt_scanner_get_img_info(zt_scanner_handle, void*, int) { return 0; }
zt_scanner_status zt_scanner_read_img_data(zt_scanner_handle, void*, long* len) {
  *len = 0;
  return ZT_SCANNER_END_OF_IMAGE;
}
zt_scanner_status zt_scanner_control(zt_scanner_handle, unsigned int, void*, unsigned int*) { return 0; }
uint32_t zt_scanner_get_version(void) { return 0; }
const char* zt_scanner_err_description(zt_scanner_status) { return ""; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // First byte: whether the device gets the synthetic options (no application callback).
  bool synthetic = data[0] & 1;
  // The list is global and outlives a run, so it is emptied first and filled before open_device,
  // which queries the stubs.
  g_replies.clear();
  std::string part;
  // Stops after eight separated replies; the push after the loop can add a ninth.
  for (size_t i = 1; i < size && g_replies.size() < 8; ++i) {
    if (data[i] == 0x01) {  // separates the replies of two options
      g_replies.push_back(part);
      part.clear();
    } else if (data[i] != 0) {
      part += char(data[i]);
    }
  }
  // Pushed even when empty, so a one-byte input still gives one option with an empty text.
  g_replies.push_back(part);

  local_utility::set_callback(synthetic ? nullptr : [](void*, int, void*, unsigned int*, void*) { return 0; },
                              nullptr);
  zt_sane_middleware* mw = zt_sane_middleware::instance();
  SANE_Handle h = nullptr;
  if (mw->open_device("fuzz", &h) == SANE_STATUS_GOOD) {
    // Option 0, the replies and, if asked for, three synthetic options: two replies with synthetic
    // set give 6, numbers 0 to 5.
    int count = int(g_replies.size()) + 1 + (synthetic ? 3 : 0);
    for (int i = 0; i < count; ++i) {
      const SANE_Option_Descriptor* d = mw->get_option_descriptor(h, local_utility::option_from_number(i), nullptr, nullptr);
      if (!d) continue;
      // Read and write every value with a buffer of exactly the descriptor's size.
      std::vector<unsigned char> value(size_t(d->size > 0 ? d->size : 0));
      void* p = value.empty() ? nullptr : value.data();
      SANE_Int info = 0;
      if (p) {
        mw->set_option(h, local_utility::option_from_number(i), SANE_ACTION_GET_VALUE, p, &info);
        mw->set_option(h, local_utility::option_from_number(i), SANE_ACTION_GET_DEFAULT_VALUE, p, &info);
      }
      // Also runs for options of size zero, which then get a null value pointer.
      mw->set_option(h, local_utility::option_from_number(i), SANE_ACTION_SET_VALUE, p, &info);
      mw->set_option(h, local_utility::option_from_number(i), SANE_ACTION_SET_AUTO, p, &info);
    }
    mw->reload_options(nullptr);
  }
  // Runs whether or not the open succeeded, so that no device state is carried into the next
  // input.
  zt_sane_middleware::clear();
  return 0;
}
