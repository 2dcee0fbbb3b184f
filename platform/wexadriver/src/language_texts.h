// The driver's texts as the language pack knows them: word ids, texts from front ends, the language option.
#ifndef WEXADRIVER_LANGUAGE_TEXTS_H
#define WEXADRIVER_LANGUAGE_TEXTS_H

#include <string>

namespace wexadriver {

// Word id of a text in the default language (Simplified Chinese), -1 when the pack has none.
// The driver describes its titles and choices by these ids, so the backend shows them in the
// language the user chose.
int word_id_of(const std::string& default_text);

// The English text of a text in the default language, or the text itself when the pack has none.
// Choices go out with it as well: their name at the SANE interface, the same in every language.
std::string english_text_of(const std::string& default_text);

// A choice text a front end handed in, which is in the current language (or already in the
// default one), turned into the default language the driver keeps its values in.
std::string to_default_text(const std::string& text);

// Value of the "language" option for a code page of the pack ("" for none), and back (0 for none).
std::string language_of_code_page(int code_page);
int code_page_of_language(const std::string& value);

// The pack's current code page.
int current_code_page();

// Switches the pack's language; its change notice goes to every registered listener (the
// backend reloads its options then). Must be called without the driver's locks held.
void switch_language(int code_page);

}  // namespace wexadriver

#endif
