// Language pack: current code page, change notifications, word ids and text translation.
#include "tarlumo.h"

#include <errno.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lang_texts.h"

namespace tarlumo {
namespace {

using notify_func = void (*)(int, void*);

struct lookup_tables {
  std::unordered_map<int, const lang_text*> by_id;
  std::unordered_map<std::string_view, const lang_text*> by_text[LANG_COUNT];
};

// Built once; read-only afterwards, so lookups need no lock.
const lookup_tables& tables() {
  static const lookup_tables t = [] {
    lookup_tables made;
    for (size_t i = 0; i < g_text_count; ++i) {
      const lang_text& row = g_texts[i];
      made.by_id.emplace(row.id, &row);
      for (int lang = 0; lang < LANG_COUNT; ++lang) {
        if (row.text[lang] && *row.text[lang]) made.by_text[lang].emplace(row.text[lang], &row);
      }
    }
    return made;
  }();
  return t;
}

// Code page of a locale name such as "zh_CN.UTF-8"; English for every language the pack lacks.
int code_page_of_locale(const char* name) {
  std::string_view n(name);
  if (n.substr(0, 5) == "zh_TW" || n.substr(0, 5) == "zh_HK" || n.substr(0, 5) == "zh_MO") return LANG_CODE_PAGE_ZH_TW;
  if (n.substr(0, 2) == "zh") return LANG_CODE_PAGE_ZH_CN;
  if (n.substr(0, 2) == "vi") return LANG_CODE_PAGE_VI;
  return LANG_CODE_PAGE_EN;
}

// The pack starts in the language of the process locale, read as gettext reads it: the first
// entry of LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, the first one that is set and not empty.
int initial_code_page() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(var);
    if (v && *v) return code_page_of_locale(v);
  }
  return LANG_CODE_PAGE_EN;
}

std::atomic<int> g_code_page{initial_code_page()};

// Held while callbacks run and while the list changes: a removal thus waits for a running
// notification. Recursive so that a callback may register or remove callbacks itself.
std::recursive_mutex& notify_lock() {
  static std::recursive_mutex m;
  return m;
}
std::vector<std::pair<notify_func, void*>>& notify_list() {
  static std::vector<std::pair<notify_func, void*>> list;
  return list;
}

int column_of(int code_page) {
  switch (code_page) {
    case LANG_CODE_PAGE_ZH_CN: return LANG_ZH_CN;
    case LANG_CODE_PAGE_ZH_TW: return LANG_ZH_TW;
    case LANG_CODE_PAGE_EN: return LANG_EN;
    case LANG_CODE_PAGE_VI: return LANG_VI;
    default: return -1;
  }
}

const char* translate(const char* text, int from, int to, bool* flag) {
  if (flag) *flag = false;
  if (!text) return "";
  const auto& index = tables().by_text[from];
  auto it = index.find(std::string_view(text));
  if (it == index.end()) return text;
  const char* result = it->second->text[to];
  if (!result || !*result) return text;
  if (flag) *flag = true;
  return result;
}

}  // namespace
}  // namespace tarlumo

using namespace tarlumo;

extern "C" int lang_initialize(void* reserved) {
  (void)tables();
  return 0;
}

extern "C" int lang_set_code_page(int code_page) {
  if (column_of(code_page) < 0) return EINVAL;
  std::lock_guard<std::recursive_mutex> guard(notify_lock());
  if (g_code_page.exchange(code_page) == code_page) return 0;
  // A copy: a callback may change the list while we walk it.
  auto callbacks = notify_list();
  for (auto& cb : callbacks) cb.first(code_page, cb.second);
  return 0;
}

extern "C" int lang_get_cur_code_page(void) { return g_code_page.load(); }

extern "C" const char* lang_load_string(int id, int* address, void* reserved) {
  if (address) id = *address;
  const auto& by_id = tables().by_id;
  auto it = by_id.find(id);
  if (it == by_id.end()) return "";
  const char* text = it->second->text[column_of(g_code_page.load())];
  return text ? text : "";
}

extern "C" const char* to_default_language(const char* text, bool* flag) {
  return translate(text, column_of(g_code_page.load()), LANG_ZH_CN, flag);
}

extern "C" const char* from_default_language(const char* text, bool* flag) {
  return translate(text, LANG_ZH_CN, column_of(g_code_page.load()), flag);
}

extern "C" void register_language_changed_notify(void (*callback)(int, void*), bool add, void* param) {
  if (!callback) return;
  std::lock_guard<std::recursive_mutex> guard(notify_lock());
  auto& list = notify_list();
  auto entry = std::make_pair(callback, param);
  auto it = std::find(list.begin(), list.end(), entry);
  if (add) {
    if (it == list.end()) list.push_back(entry);
  } else if (it != list.end()) {
    list.erase(it);
  }
}
