// libFuzzer target: loads arbitrary bytes as a scheme file (and as its JSON text), then works the result.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dev_que.h"
#include "fuzz_folder.h"
#include "gb_json.h"

namespace {

std::string g_folder;  // scratch folder: the scheme file and any "err_cfg.txt" land here

const char* title_to_name(const char* title) { return dev_que::title_2_name(title, nullptr); }

bool reject_odd_numbers(int sn, void*) { return sn % 2 != 0; }

// What is written must read back: the stored text of any loaded file is again base64 of JSON.
void check_round_trip(gb::scanner_cfg* cfg) {
  const std::string stored = cfg->to_text(true);
  gb::scanner_cfg* again = new gb::scanner_cfg();
  again->load_file((g_folder + "/again.cfg").c_str());  // missing: only sets the folder
  if (again->load_mem(stored.c_str(), true) != 0) abort();
  again->release();
}

void work_scheme(gb::sane_config_schm* scheme) {
  std::string name, value;
  int sn = 1;
  for (bool more = scheme->first_config(name, value); more; more = scheme->next_config(name, value)) {
    scheme->set_default_value(sn++, name.c_str(), value.data(), value.size());
    std::string bytes;
    scheme->get_config(name.c_str(), bytes);
    gb::sane_config_schm::is_option_data(name);
  }
  scheme->begin_setting(false);
  scheme->config_changed(1, "\x01\x00\x00\x00", 4);
  scheme->config_changed("resolution", "\x2C\x01\x00\x00", 4, true);
  scheme->has_changed();
  scheme->end_setting(true);

  gb::sane_config_schm* twin = scheme->copy();
  twin->is_equal(scheme);
  std::string discarded;
  twin->update(reject_odd_numbers, nullptr, title_to_name, &discarded);  // no file: nothing is written
  twin->to_text_stream(true, true);
  twin->release();
}

void work_file(gb::scanner_cfg* cfg) {
  check_round_trip(cfg);
  std::vector<std::string> names;
  cfg->get_all_schemes(names);
  names.push_back(gb::scanner_cfg::user_default_scheme_name());
  cfg->get_current_scheme_name();
  for (const std::string& name : names) {
    if (gb::sane_config_schm* scheme = cfg->get_scheme(name.c_str())) {
      work_scheme(scheme);
      scheme->release();
    }
    if (gb::sane_config_schm* copied = cfg->copy_scheme(name.c_str())) copied->release();
    cfg->select_scheme(name.c_str());
  }
  if (gb::sane_config_schm* current = cfg->get_scheme(nullptr)) current->release();
  if (names.size() > 2) {
    cfg->rename_scheme(names[1].c_str(), "renamed");
    cfg->remove_scheme(names[names.size() - 2].c_str());
  }
  check_round_trip(cfg);
  cfg->remove_all_schemes();
  check_round_trip(cfg);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzz_folder::make("fuzz_scheme_file");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = g_folder + "/model.cfg";

  // The bytes as a stored scheme file.
  FILE* out = fopen(file.c_str(), "wb");
  if (!out) return 0;
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
  gb::scanner_cfg* cfg = new gb::scanner_cfg();
  cfg->load_file(file.c_str());
  work_file(cfg);
  cfg->release();

  // The bytes as the JSON text inside a scheme file, so that the fuzzer reaches the tree directly.
  gb::base64 codec;
  const std::string encoded = codec.encode(bytes.data(), bytes.size(), (unsigned int)-1, true);
  cfg = new gb::scanner_cfg();
  cfg->load_file((g_folder + "/missing.cfg").c_str());
  cfg->load_mem(encoded.c_str(), true);
  work_file(cfg);
  cfg->release();

  gb::sane_config_schm* scheme = new gb::sane_config_schm();
  if (scheme->load_from_mem(bytes.c_str(), false)) work_scheme(scheme);
  scheme->release();
  return 0;
}
