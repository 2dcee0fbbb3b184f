// Option values between the device's spelling and the dialogs': SANE's well-known names shown in the user's language.
#include "device_texts.h"

#include <string.h>

#include "sane_ex.h"
#include "tarlumo.h"

namespace device_texts {

namespace {

// The row of the backend's table whose well-known name (or default-language text) `text` is.
const sane_well_known_value* find(const char* option, const char* text, bool by_default_text) {
  if (!option || !text) return nullptr;
  for (size_t i = 0; i < SANE_EX_WELL_KNOWN_VALUE_COUNT; ++i) {
    const sane_well_known_value& v = SANE_EX_WELL_KNOWN_VALUES[i];
    if (strcmp(option, v.option) == 0 && strcmp(text, by_default_text ? v.default_text : v.sane_value) == 0)
      return &v;
  }
  return nullptr;
}

}  // namespace

QString shown(const char* option, const char* device_text) {
  if (!device_text) return QString();
  const sane_well_known_value* v = find(option, device_text, false);
  return QString::fromUtf8(from_default_language(v ? v->default_text : device_text, nullptr));
}

std::string to_device(const char* option, const QString& shown) {
  const std::string text = shown.toUtf8().toStdString();
  const sane_well_known_value* v = find(option, to_default_language(text.c_str(), nullptr), true);
  return v ? v->sane_value : text;
}

std::string to_default(const char* option, const char* device_text) {
  if (!device_text) return std::string();
  const sane_well_known_value* v = find(option, device_text, false);
  return v ? v->default_text : to_default_language(device_text, nullptr);
}

size_t utf8_prefix(const char* text, size_t length, size_t room) {
  if (length <= room) return length;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace device_texts
