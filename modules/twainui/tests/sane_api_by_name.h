// Test helper: fills a SANEAPI table from a loaded wexasane backend by its "sane_wexasane_*" names.
#ifndef SANE_API_BY_NAME_H
#define SANE_API_BY_NAME_H

#include <dlfcn.h>
#include <string.h>

#include <cstddef>
#include <string>

#include "sane_ex.h"

// Binds the thirteen entry points into their slots (10 and 12 stay null). Returns the first
// symbol the library lacks, or an empty text when all were bound.
inline std::string bindSaneApiByName(void* library, SANEAPI* api) {
  struct Name {
    const char* function;
    size_t slot;
  };
  const Name names[] = {{"get_devices", 0},    {"open", 1},           {"close", 2},    {"get_option_descriptor", 3},
                        {"control_option", 4}, {"get_parameters", 5}, {"start", 6},    {"read", 7},
                        {"cancel", 8},         {"set_io_mode", 9},    {"strstatus", 11}, {"init", 13},
                        {"exit", 14}};
  for (const Name& name : names) {
    const std::string symbol = std::string("sane_wexasane_") + name.function;
    void* proc = dlsym(library, symbol.c_str());
    if (!proc) return symbol;
    memcpy(reinterpret_cast<char*>(api) + name.slot * sizeof(void*), &proc, sizeof proc);
  }
  return std::string();
}

#endif
