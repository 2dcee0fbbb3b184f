// Translation table of the language pack: one row per text, one column per language.
#ifndef TARLUMO_LANG_TEXTS_H
#define TARLUMO_LANG_TEXTS_H

#include <cstddef>

namespace tarlumo {

// Columns in the order of the languages: Simplified Chinese (default), Traditional Chinese,
// English, Vietnamese.
enum { LANG_ZH_CN = 0, LANG_ZH_TW = 1, LANG_EN = 2, LANG_VI = 3, LANG_COUNT = 4 };

struct lang_text {
  int id;                          // word id, fixed once given (rows are only ever appended)
  const char* text[LANG_COUNT];
};

extern const lang_text g_texts[];
extern const size_t g_text_count;

}  // namespace tarlumo

#endif
