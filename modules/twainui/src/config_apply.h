// Settings schemes applied to a device without a dialog: the model's scheme file, a given scheme text.
#ifndef CONFIG_APPLY_H
#define CONFIG_APPLY_H

#include <stdint.h>

#include <string>

#include "sane_ex.h"

namespace gb {
class scanner_cfg;
}

// Model name of a device: the name up to its first space, a space and the product id in lower-case
// hexadecimal; the whole name when the id is 0. Slashes become '_' so that the name stays one file name.
std::string ModelNameOf(const std::string& devName, uint32_t productId);

// A copy of `text` in a new char array of its length + 4 bytes (zero-filled tail); free with twain_ui_free.
char* CopyText(const std::string& text);

// Loads the model's scheme file (converting an old scheme file once) and writes its current scheme into
// the device; the scheme's UTF-8 name, or null for a null device name.
char* ApplyCurrentConfig(const char* devName, void* handle, SANEAPI* api);
// Writes the current scheme of a base64 scheme-file text into the device; 0, or -1 for a null text.
int ApplyGivenConfig(const char* content, void* handle, SANEAPI* api);
// The last loaded scheme file as base64 text, or "{}".
char* GetConfigContent();
// The last loaded scheme file (not a counted reference), or null.
gb::scanner_cfg* CurrentScannerCfg();

#endif
