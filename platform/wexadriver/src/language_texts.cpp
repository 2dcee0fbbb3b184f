// Word ids of the driver's texts, translation of texts from front ends and the language option's values.
#include "language_texts.h"

#include <unordered_map>

#include "lang_texts.h"
#include "tarlumo.h"

namespace wexadriver {

namespace {

struct language_value {
  int code_page;
  const char* value;  // the "language" option's choice, each language's own name for itself
};
const language_value kLanguages[] = {
    {LANG_CODE_PAGE_ZH_CN, "简体中文"},
    {LANG_CODE_PAGE_ZH_TW, "繁體中文"},
    {LANG_CODE_PAGE_EN, "English"},
    {LANG_CODE_PAGE_VI, "Tiếng Việt"},
};

}  // namespace

int word_id_of(const std::string& default_text) {
  // The word list the driver family shares with the pack; built once, read-only afterwards.
  static const std::unordered_map<std::string, int> ids = [] {
    std::unordered_map<std::string, int> made;
    for (size_t i = 0; i < tarlumo::g_text_count; ++i) {
      const tarlumo::lang_text& row = tarlumo::g_texts[i];
      if (row.text[tarlumo::LANG_ZH_CN]) made.emplace(row.text[tarlumo::LANG_ZH_CN], row.id);
    }
    return made;
  }();
  auto it = ids.find(default_text);
  return it == ids.end() ? -1 : it->second;
}

std::string english_text_of(const std::string& default_text) {
  const int id = word_id_of(default_text);
  if (id < 0) return default_text;
  for (size_t i = 0; i < tarlumo::g_text_count; ++i) {
    const tarlumo::lang_text& row = tarlumo::g_texts[i];
    if (row.id == id) return row.text[tarlumo::LANG_EN] ? row.text[tarlumo::LANG_EN] : default_text;
  }
  return default_text;
}

std::string to_default_text(const std::string& text) { return to_default_language(text.c_str(), nullptr); }

std::string language_of_code_page(int code_page) {
  for (const language_value& l : kLanguages)
    if (l.code_page == code_page) return l.value;
  return "";
}

int code_page_of_language(const std::string& value) {
  for (const language_value& l : kLanguages)
    if (value == l.value) return l.code_page;
  return 0;
}

int current_code_page() { return lang_get_cur_code_page(); }

void switch_language(int code_page) { lang_set_code_page(code_page); }

}  // namespace wexadriver
