// The settings recognised documents follow: the languages recognition reads, a list of names
// ("chinese,english") from the environment or WexaScan's config.ini turned into the engine's
// language codes, and the JPEG quality of the program's save settings.
#ifndef IMGPROC_OCR_LANGUAGES_H
#define IMGPROC_OCR_LANGUAGES_H

#include <string>
#include <vector>

namespace imgproc {

// Environment variable that names the languages, before any setting of the program.
constexpr char kLanguagesVariable[] = "WEXA_OCR_LANGUAGES";

// Engine codes of a list of names separated by commas, spaces or '+': "chinese" (GBK output),
// "chinese-trad" (Big5), "english", "finnish", "french", "german", "spanish", "italian",
// "swedish", "danish", "norwegian", "dutch", "portuguese", "pinyin", or the codes themselves.
// Empty for a list with an unknown name, more than one Chinese or more than one Western language.
std::vector<int> ParseLanguages(const std::string& names);

// The languages to read with: WEXA_OCR_LANGUAGES when it names a valid list; else the key
// "languages" of section "ocr" in the program's config.ini; else Chinese with English, in
// Traditional Chinese (Big5) when the program runs in Traditional Chinese (config.ini, section
// "global", key "language" = "chinese-trad"), else in Simplified Chinese (GBK).
std::vector<int> ConfiguredLanguages();

// A JPEG quality setting's text as a quality from 0 to 100 (beyond it the nearest end); 80, the
// settings' default, when it is empty or not a number.
int ParseJpegQuality(const std::string& text);
// The JPEG quality the user chose for PDF and OFD output (config.ini, section "saveParam", key
// "jpegQuality"): pages that come as pixels are coded at it.
int ConfiguredJpegQuality();

}  // namespace imgproc

#endif
