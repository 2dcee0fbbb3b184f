// Option values between the device's names and the dialogs': each choice shown in the user's language through the library's translations.
#ifndef TWAINUI_DEVICE_TEXTS_H
#define TWAINUI_DEVICE_TEXTS_H

#include <cstddef>
#include <string>

#include <QString>
#include <sane/sane.h>

namespace device_texts {

// A value or choice of option `option` as the device gives it, shown in the current language: the
// suite's backend names every choice alike in all languages, and the library's translations (the
// context "device_values") give its text; a device that names a choice in the default language
// has it shown through the language pack.
QString shown(const char* option, const char* device_text);

// A text the dialog shows as the device takes it: the choice of `desc` shown so, else the shown
// text itself (which the device takes in the current language too).
std::string to_device(const SANE_Option_Descriptor* desc, const QString& shown);

// What a scheme stores of a device's value: the device's own name, the same in every language.
std::string to_stored(const char* device_text);

// A stored value as the device takes it. Schemes written before the device named its choices alike
// in every language hold the choice's text in the default language or in the language then shown:
// both become the choice's name; any other text stays as it is.
std::string from_stored(const SANE_Option_Descriptor* desc, const std::string& stored);

// Length of the longest prefix of the `length` bytes at `text` within `room` bytes that ends on a
// UTF-8 character boundary: how much of a text fits an option's buffer without a broken character.
size_t utf8_prefix(const char* text, size_t length, size_t room);

}  // namespace device_texts

#endif
