// Option values between the device's names and the dialogs': each choice shown in the user's language through the library's translations.
#include "device_texts.h"

#include <string.h>

#include <QTranslator>

#include "tarlumo.h"

namespace device_texts {

namespace {

const char kContext[] = "device_values";

// The library's translations of one language, loaded once from its resources; the dialogs may
// show another language than the one the library started in, and old schemes may hold any.
struct language_translations {
  int code_page;
  const char* file;
};
const language_translations kLanguages[] = {
    {LANG_CODE_PAGE_ZH_CN, ":translation/TwainUI_zh_CN.qm"},
    {LANG_CODE_PAGE_ZH_TW, ":translation/TwainUI_zh_TW.qm"},
    {LANG_CODE_PAGE_EN, ":translation/TwainUI_zh_EN.qm"},
    {LANG_CODE_PAGE_VI, ":translation/TwainUI_zh_VN.qm"},
};
constexpr size_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

// Used on the UI thread only (the dialogs and the scheme code run there).
QTranslator* translator(size_t language) {
  static QTranslator* loaded[kLanguageCount] = {};
  if (!loaded[language]) {
    auto* t = new QTranslator;  // kept for the process, as the Manager keeps its own
    t->load(QString::fromLatin1(kLanguages[language].file));
    loaded[language] = t;
  }
  return loaded[language];
}

// The translation of a device's name in one language; empty where the library has none.
QString translated(size_t language, const char* device_text) {
  return translator(language)->translate(kContext, device_text);
}

size_t current_language() {
  const int code_page = lang_get_cur_code_page();
  for (size_t i = 0; i < kLanguageCount; ++i)
    if (kLanguages[i].code_page == code_page) return i;
  return 2;  // the pack's own fallback is English
}

}  // namespace

QString shown(const char* option, const char* device_text) {
  if (!device_text) return QString();
  const QString text = translated(current_language(), device_text);
  if (!text.isEmpty()) return text;
  return QString::fromUtf8(from_default_language(device_text, nullptr));
}

std::string to_device(const SANE_Option_Descriptor* desc, const QString& text) {
  if (desc && desc->type == SANE_TYPE_STRING && desc->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
    for (const SANE_String_Const* s = desc->constraint.string_list; s && *s; ++s)
      if (shown(desc->name, *s) == text) return *s;
  }
  return text.toUtf8().toStdString();
}

std::string to_stored(const char* device_text) { return device_text ? device_text : ""; }

std::string from_stored(const SANE_Option_Descriptor* desc, const std::string& stored) {
  if (!desc || desc->type != SANE_TYPE_STRING || desc->constraint_type != SANE_CONSTRAINT_STRING_LIST) return stored;
  const SANE_String_Const* list = desc->constraint.string_list;
  for (const SANE_String_Const* s = list; s && *s; ++s)
    if (stored == *s) return stored;
  const QString text = QString::fromStdString(stored);
  for (size_t language = 0; language < kLanguageCount; ++language) {
    for (const SANE_String_Const* s = list; s && *s; ++s)
      if (translated(language, *s) == text) return *s;
  }
  // A text of the language now shown that the library does not translate: the pack's form of it.
  const std::string in_default = to_default_language(stored.c_str(), nullptr);
  for (const SANE_String_Const* s = list; s && *s; ++s)
    if (in_default == to_default_language(shown(desc->name, *s).toUtf8().constData(), nullptr)) return *s;
  return stored;
}

size_t utf8_prefix(const char* text, size_t length, size_t room) {
  if (length <= room) return length;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace device_texts
