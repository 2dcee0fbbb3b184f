// Language pack interface: current code page, word ids and translation to and from the default language.
#ifndef TARLUMO_H
#define TARLUMO_H

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TARLUMO_API __attribute__((visibility("default")))

// Code pages of the four languages; 936 (Simplified Chinese) is the default language.
#define LANG_CODE_PAGE_ZH_CN 936
#define LANG_CODE_PAGE_ZH_TW 950
#define LANG_CODE_PAGE_EN 20127
#define LANG_CODE_PAGE_VI 1258

// Prepares the lookup tables; may be called any number of times. `reserved`: pass null. Returns 0.
TARLUMO_API int lang_initialize(void* reserved);

// Switches the current language. Returns 0, or EINVAL for a code page not listed above (nothing
// changes then). When the language really changes, every registered callback is called with the
// new code page before this returns, on the calling thread.
TARLUMO_API int lang_set_code_page(int code_page);
TARLUMO_API int lang_get_cur_code_page(void);

// Text of word id `id` (or of *address when `address` is not null) in the current language;
// "" for an unknown id. Never null; the text belongs to the pack and lives as long as the process.
TARLUMO_API const char* lang_load_string(int id, int* address, void* reserved);

// Translate a UTF-8 text between the default language and the current one. The result belongs to
// the pack and stays valid for the process; where no translation exists it is `text` itself
// (a null text gives ""). `flag`, when not null, is set to whether a translation was found.
TARLUMO_API const char* to_default_language(const char* text, bool* flag);
TARLUMO_API const char* from_default_language(const char* text, bool* flag);

// Adds (add true) or removes (add false) a callback run after each language change with
// (new code page, param). Registering the same pair twice keeps one entry. Once a removal returns,
// the callback is not running and will not be called again.
TARLUMO_API void register_language_changed_notify(void (*callback)(int code_page, void* param), bool add,
                                                  void* param);

#ifdef __cplusplus
}
#endif

#endif
