// Option values that front ends look up by SANE's well-known names: the scan mode's "Color", "Gray" and "Lineart".
#include <string.h>

#include "sane_zt_mdw.h"
#include "tarlumo.h"

namespace local_utility {

namespace {

// The table's row for a value of an option: `text` is compared with the SANE name, with the
// driver's text in the current language and with its text in the default language.
const sane_well_known_value* find_well_known(const char* option, const char* text) {
  if (!option || !text) return nullptr;
  for (size_t i = 0; i < SANE_EX_WELL_KNOWN_VALUE_COUNT; ++i) {
    const sane_well_known_value& v = SANE_EX_WELL_KNOWN_VALUES[i];
    if (strcmp(option, v.option) != 0) continue;
    if (strcmp(text, v.sane_value) == 0 || strcmp(text, v.default_text) == 0 ||
        strcmp(text, from_default_language(v.default_text, nullptr)) == 0)
      return &v;
  }
  return nullptr;
}

}  // namespace

bool has_well_known_values(const char* option) {
  for (size_t i = 0; option && i < SANE_EX_WELL_KNOWN_VALUE_COUNT; ++i)
    if (strcmp(option, SANE_EX_WELL_KNOWN_VALUES[i].option) == 0) return true;
  return false;
}

std::string to_front_end_value(const char* option, const std::string& text) {
  const sane_well_known_value* v = find_well_known(option, text.c_str());
  return v ? v->sane_value : text;
}

std::string to_driver_value(const char* option, const std::string& text) {
  const sane_well_known_value* v = find_well_known(option, text.c_str());
  return v ? from_default_language(v->default_text, nullptr) : text;
}

}  // namespace local_utility
