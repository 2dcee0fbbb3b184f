// Option values between the device's spelling and the dialogs': SANE's well-known names shown in the user's language.
#ifndef TWAINUI_DEVICE_TEXTS_H
#define TWAINUI_DEVICE_TEXTS_H

#include <cstddef>
#include <string>

#include <QString>

namespace device_texts {

// A value or choice of option `option` as the device gives it, shown in the current language.
QString shown(const char* option, const char* device_text);

// A text the dialog shows as the device takes it (a well-known name where the option has one).
std::string to_device(const char* option, const QString& shown);

// The device's value in the default language: what schemes store and fixed texts are compared with.
std::string to_default(const char* option, const char* device_text);

// Length of the longest prefix of the `length` bytes at `text` within `room` bytes that ends on a
// UTF-8 character boundary: how much of a text fits an option's buffer without a broken character.
size_t utf8_prefix(const char* text, size_t length, size_t room);

}  // namespace device_texts

#endif
