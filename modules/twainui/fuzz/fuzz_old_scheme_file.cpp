// libFuzzer target: arbitrary bytes as the old single scheme file "scanner.schm", converted into
// per-device scheme files in a scratch folder; nothing may be read, written or renamed outside it.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dev_que.h"
#include "fuzz_folder.h"
#include "gb_json.h"

namespace {

std::string g_folder;  // scratch folder: the old file and what its conversion writes

// Empties the folder between inputs, so that no input sees what another wrote.
void empty_folder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(g_folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void convert(const std::string& stored) {
  const std::string file = g_folder + "/scanner.schm";
  FILE* out = fopen(file.c_str(), "wb");
  if (!out) return;
  fwrite(stored.data(), 1, stored.size(), out);
  fclose(out);
  // An extra-data file inside the folder, so that records naming it reach the companion path.
  out = fopen((g_folder + "/extra.dat").c_str(), "wb");
  if (out) {
    fputs("curve", out);
    fclose(out);
  }
  gb::scanner_cfg::_update_func translate{&dev_que::trans_number, &dev_que::title_2_name, std::string(), nullptr};
  gb::scanner_cfg::update(file.c_str(), &translate);
  empty_folder();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzz_folder::make("fuzz_old_scheme");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  convert(bytes);
  // The bytes as the JSON inside the file, so that mutations reach the devices and their schemes.
  gb::base64 codec;
  convert(codec.encode(bytes.data(), bytes.size(), (unsigned int)-1, true));
  return 0;
}
