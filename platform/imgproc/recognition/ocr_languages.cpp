// The settings recognised documents follow, from the environment or WexaScan's config.ini.
#include "ocr_languages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ZtIni.h"
#include "ZtUtility.h"
#include "em_ocrapi.h"

namespace imgproc {

namespace {

// Turns the program's settings for recognised documents into values the engine and the picture
// coder can use. A setting is fetched as text, from the environment or config.ini, and goes
// through a parser that knows nothing of its source. For languages, an empty list means the text
// was not usable, and that is what moves the search on to the next source. Nothing is cached, so
// each call reads the settings again.
struct LanguageName {
  const char* name;
  int code;
};

constexpr LanguageName kNames[] = {
    {"chinese", OCR_LANG_CHINESE_SIMPLIFIED}, {"chinese-simplified", OCR_LANG_CHINESE_SIMPLIFIED},
    {"gbk", OCR_LANG_CHINESE_SIMPLIFIED},     {"chinese-trad", OCR_LANG_CHINESE_TRADITIONAL},
    {"big5", OCR_LANG_CHINESE_TRADITIONAL},   {"english", OCR_LANG_ENGLISH},
    {"finnish", OCR_LANG_FINNISH},            {"french", OCR_LANG_FRENCH},
    {"german", OCR_LANG_GERMAN},              {"spanish", OCR_LANG_SPANISH},
    {"italian", OCR_LANG_ITALIAN},            {"swedish", OCR_LANG_SWEDISH},
    {"danish", OCR_LANG_DANISH},              {"norwegian", OCR_LANG_NORWEGIAN},
    {"dutch", OCR_LANG_DUTCH},                {"portuguese", OCR_LANG_PORTUGUESE},
    {"pinyin", OCR_LANG_PINYIN}};

// Gives 0 for a word that is neither a known name nor an accepted code, so callers use 0 as
// "unknown". Names are compared in lower case, folding ASCII letters only.
int CodeOf(const std::string& word) {
  std::string lower;
  for (char c : word) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const LanguageName& n : kNames)
    if (lower == n.name) return n.code;
  char* end = nullptr;
  const long number = std::strtol(lower.c_str(), &end, 10);
  // The whole word must be a number: for a word like "7x" strtol stops at the x and the word is
  // refused. The list of accepted codes also keeps the cast to int from losing anything.
  if (!lower.empty() && end && *end == '\0' &&
      (number == OCR_LANG_CHINESE_SIMPLIFIED || number == OCR_LANG_CHINESE_TRADITIONAL ||
       (number >= OCR_LANG_ENGLISH && number <= OCR_LANG_PINYIN)))
    return static_cast<int>(number);
  return 0;
}

bool IsChinese(int code) { return code == OCR_LANG_CHINESE_SIMPLIFIED || code == OCR_LANG_CHINESE_TRADITIONAL; }

// A key of the program's config.ini, or empty.
std::string ConfigValue(const char* section, const char* key) {
  char folder[1024] = {0};
  if (ZtBase_GetConfigPath(folder, sizeof folder) != ZTBASE_ERR_OK) return {};
  std::string file = folder;
  if (!file.empty() && file.back() != '/') file += '/';
  file += "config.ini";
  char value[256] = {0};
  if (ZtBase_GetProfileString(file.c_str(), section, key, "", value, sizeof value) != ZTBASE_ERR_OK) return {};
  return value;
}

}  // namespace

// One slot for a Chinese language and one for a Western one, so the result has at most two codes,
// Chinese first whatever the order given: "english,chinese" and "chinese,english" give the same
// list.
std::vector<int> ParseLanguages(const std::string& names) {
  std::vector<int> codes;
  std::string word;
  int chinese = 0, western = 0;
  auto take = [&]() {
    // Separators in a row, as in ", ", leave an empty word, which is skipped and not an error.
    if (word.empty()) return true;
    const int code = CodeOf(word);
    word.clear();
    if (code == 0) return false;
    int& slot = IsChinese(code) ? chinese : western;
    // A filled slot refuses the list even when the same name comes twice, as in "english,english".
    if (slot != 0) return false;
    slot = code;
    return true;
  };
  for (char c : names) {
    if (c == ',' || c == ' ' || c == '+' || c == ';' || c == '\t') {
      if (!take()) return {};
    } else {
      word += c;
    }
  }
  // The last word has no separator after it and is taken here.
  if (!take()) return {};
  if (chinese) codes.push_back(chinese);
  if (western) codes.push_back(western);
  return codes;
}

std::vector<int> ConfiguredLanguages() {
  if (const char* named = std::getenv(kLanguagesVariable)) {
    // A variable that is set but does not parse counts as not set, and the search goes on to
    // config.ini.
    const std::vector<int> codes = ParseLanguages(named);
    if (!codes.empty()) return codes;
  }
  const std::vector<int> configured = ParseLanguages(ConfigValue("ocr", "languages"));
  if (!configured.empty()) return configured;
  const int chinese =
      ConfigValue("global", "language") == "chinese-trad" ? OCR_LANG_CHINESE_TRADITIONAL : OCR_LANG_CHINESE_SIMPLIFIED;
  return {chinese, OCR_LANG_ENGLISH};
}

int ParseJpegQuality(const std::string& text) {
  // The save settings dialog's own default.
  constexpr long kDefaultQuality = 80;
  char* end = nullptr;
  const long quality = std::strtol(text.c_str(), &end, 10);
  // Text after the digits makes the setting invalid: "90%" gives 80, not 90, while "150" is a
  // number and is cut to 100 below.
  if (text.empty() || !end || *end != '\0') return kDefaultQuality;
  return static_cast<int>(std::min(100L, std::max(0L, quality)));
}

int ConfiguredJpegQuality() { return ParseJpegQuality(ConfigValue("saveParam", "jpegQuality")); }

}  // namespace imgproc
