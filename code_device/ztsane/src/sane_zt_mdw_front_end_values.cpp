// Choices of text options as front ends name them: one name a choice in every language, the English one the driver gives.
#include <string.h>

#include "sane_zt_mdw.h"
#include "tarlumo.h"

namespace local_utility {

namespace {

// What two spellings of one choice share: its text in the default language.
std::string default_form(const std::string& text) { return to_default_language(text.c_str(), nullptr); }

// The name of a choice the driver gives no English name for.
std::string fallback_name(const char* option, const std::string& driver_text) {
  const std::string def = default_form(driver_text);
  for (size_t i = 0; option && i < SANE_EX_WELL_KNOWN_VALUE_COUNT; ++i) {
    const sane_well_known_value& v = SANE_EX_WELL_KNOWN_VALUES[i];
    if (strcmp(option, v.option) == 0 && def == v.default_text) return v.sane_value;
  }
  return def;
}

}  // namespace

std::vector<front_end_value> front_end_values(const char* option, cJSON* range, cJSON* names) {
  std::vector<front_end_value> out;
  if (!range || !(cJSON_IsArray(range) || cJSON_IsObject(range))) return out;
  cJSON* name = cJSON_IsArray(names) ? names->child : nullptr;
  for (cJSON* c = range->child; c; c = c->next, name = name ? name->next : nullptr) {
    front_end_value v;
    v.driver = element_text(c);
    trans_language_if_was_word_id(v.driver);
    const bool named = name && cJSON_IsString(name) && name->valuestring && *name->valuestring;
    v.sane = named ? name->valuestring : fallback_name(option, v.driver);
    out.push_back(std::move(v));
  }
  return out;
}

std::string to_front_end_value(const std::vector<front_end_value>& values, const std::string& text) {
  for (const front_end_value& v : values)
    if (text == v.driver) return v.sane;
  const std::string def = default_form(text);
  for (const front_end_value& v : values)
    if (def == default_form(v.driver)) return v.sane;
  return text;
}

std::string to_driver_value(const std::vector<front_end_value>& values, const std::string& text) {
  for (const front_end_value& v : values)
    if (text == v.sane || text == v.driver) return v.driver;
  const std::string def = default_form(text);
  for (const front_end_value& v : values)
    if (def == default_form(v.driver)) return v.driver;
  return text;
}

}  // namespace local_utility
