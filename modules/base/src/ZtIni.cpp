// The ZtBase_ profile functions: reads and writes of single keys and whole sections of an INI file.
#include "ZtIni.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "ZtIniModel.h"
#include "ZtNoThrow.h"

namespace ztbase {

namespace {

std::string BracketedSection(const char* section) { return std::string("[") + section + "]"; }

bool HoldsLineBreak(const char* text) { return strpbrk(text, "\r\n") != nullptr; }

// A section name that the set and rename functions may write: the line it makes must read back as the
// same single line, so no line break.
bool IsWritableSection(const char* section) { return !HoldsLineBreak(section); }

// A pair that the set functions may write as one "key=value" line that reads back as the same pair:
// a key starting with '[' would open a section, one starting with ';' would be a comment, a '=' in the
// key would split it elsewhere, and a line break would start further lines.
bool IsWritablePair(const char* key, const char* value) {
  if (key[0] == '[' || key[0] == ';') return false;
  return !strchr(key, '=') && !HoldsLineBreak(key) && !HoldsLineBreak(value);
}

// Loads the file for a change. A missing file gives an empty model; an existing file that cannot be
// read or holds NUL bytes (4) or is too large to be a profile (5) is refused, logged, since rewriting
// it from the model would throw content away.
ZtResult LoadIniForChange(const char* path, IniModel& model) {
  int sysError = 0;
  ZtResult loaded = LoadIni(path, model, &sysError, IniLoadPurpose::kChange);
  if (loaded == ZTBASE_ERR_OPENFAIL || loaded == kIniTooLarge) {
    LogIniWriteFailure(path, sysError);
    return loaded;
  }
  return ZTBASE_ERR_OK;
}

// Base-10 integer as the profile reads take it: leading white space, an optional sign, digits up to the
// first other character (none gives 0); the value is kept modulo 2^32.
int32_t ParseProfileInt(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) magnitude = magnitude * 10u + static_cast<uint32_t>(*p - '0');
  uint32_t bits = negative ? 0u - magnitude : magnitude;
  int32_t result;
  memcpy(&result, &bits, sizeof result);
  return result;
}

ZtResult IniReadValue(const std::string& sectionText, const std::string& key, std::string& out,
                      const std::string& defValue, const char* path) {
  out = defValue;
  IniModel model;
  ZtResult loaded = LoadIni(path, model);
  if (loaded != ZTBASE_ERR_OK) return loaded;  // 9 missing, 4 unreadable, 5 too large: the default stands
  IniSection* section = FindIniSection(model, sectionText);
  IniPair* pair = section ? FindIniKey(*section, key) : nullptr;
  if (pair) out = pair->value;
  return ZTBASE_ERR_OK;
}

ZtResult IniWriteValue(const std::string& sectionText, const std::string& key, const std::string& value,
                       const char* path) {
  IniChangeLock lock(path);
  IniModel model;
  ZtResult loaded = LoadIniForChange(path, model);
  if (loaded != ZTBASE_ERR_OK) return loaded;
  IniSection* section = FindIniSection(model, sectionText);
  if (!section) {
    model.push_back(IniSection{sectionText, {IniPair{key, value}}});
  } else if (IniPair* pair = FindIniKey(*section, key)) {
    pair->value = value;
  } else {
    section->pairs.push_back(IniPair{key, value});
  }
  return SaveIni(path, model);
}

}  // namespace
}  // namespace ztbase

ZtResult ZtBase_GetProfileInt(const ZtChar* fileName, const ZtChar* section, const ZtChar* key, int defValue,
                              ZtUInt* value) {
  if (!fileName || !section || !key || !value) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    char defText[32];
    snprintf(defText, sizeof defText, "%d", defValue);
    std::string text;
    ZtResult result = ztbase::IniReadValue(ztbase::BracketedSection(section), key, text, defText, fileName);
    *value = static_cast<ZtUInt>(ztbase::ParseProfileInt(text));
    return result;
  });
}

ZtResult ZtBase_GetProfileString(const ZtChar* fileName, const ZtChar* section, const ZtChar* key,
                                 const ZtChar* defValue, ZtChar* value, ZtUInt size) {
  if (!fileName || !section || !key || !defValue || !value || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    std::string text;
    ZtResult result = ztbase::IniReadValue(ztbase::BracketedSection(section), key, text, defValue, fileName);
    if (text.size() >= size) {
      value[0] = '\0';  // never a cut value: the caller sees an empty text and 1
      return ZTBASE_ERR_FAIL;
    }
    memcpy(value, text.c_str(), text.size() + 1);
    return result;
  });
}

ZtResult ZtBase_SetProfileInt(const ZtChar* fileName, const ZtChar* section, const ZtChar* key, int value) {
  if (!fileName || !section || !key) return ZTBASE_ERR_INVALIDARG;
  char text[16];  // "-2147483648" and its terminator
  snprintf(text, sizeof text, "%d", value);
  return ZtBase_SetProfileString(fileName, section, key, text);
}

ZtResult ZtBase_SetProfileString(const ZtChar* fileName, const ZtChar* section, const ZtChar* key,
                                 const ZtChar* value) {
  if (!fileName || !section || !key || !value) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    if (!ztbase::IsWritableSection(section) || !ztbase::IsWritablePair(key, value)) return ZTBASE_ERR_INVALIDARG;
    return ztbase::IniWriteValue(ztbase::BracketedSection(section), key, value, fileName);
  });
}

ZtResult ZtBase_SearchProfileConfig(const ZtChar* fileName, const ZtChar* section, const ZtChar* key) {
  if (!fileName || !section || !key) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    ztbase::IniModel model;
    if (ztbase::LoadIni(fileName, model) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
    ztbase::IniSection* found = ztbase::FindIniSection(model, ztbase::BracketedSection(section));
    return (found && ztbase::FindIniKey(*found, key)) ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
  });
}

ZtResult ZtBase_RemoveProfileConfig(const ZtChar* fileName, const ZtChar* section, const ZtChar* key) {
  if (!fileName || !section || !key) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    ztbase::IniChangeLock lock(fileName);
    ztbase::IniModel model;
    ZtResult loaded = ztbase::LoadIniForChange(fileName, model);
    if (loaded != ZTBASE_ERR_OK) return loaded;
    if (ztbase::IniSection* found = ztbase::FindIniSection(model, ztbase::BracketedSection(section))) {
      for (auto it = found->pairs.begin(); it != found->pairs.end(); ++it) {
        if (it->key == key) {
          found->pairs.erase(it);
          break;
        }
      }
    }
    return ztbase::SaveIni(fileName, model);
  });
}

ZtResult ZtBase_RenameProfileSection(const ZtChar* fileName, const ZtChar* section, const ZtChar* newSection) {
  if (!fileName || !section || !newSection) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    if (!ztbase::IsWritableSection(newSection)) return ZTBASE_ERR_INVALIDARG;
    ztbase::IniChangeLock lock(fileName);
    ztbase::IniModel model;
    ZtResult loaded = ztbase::LoadIniForChange(fileName, model);
    if (loaded != ZTBASE_ERR_OK) return loaded;
    if (ztbase::IniSection* found = ztbase::FindIniSection(model, ztbase::BracketedSection(section))) {
      found->name = ztbase::BracketedSection(newSection);
    }
    return ztbase::SaveIni(fileName, model);
  });
}

ZtResult ZtBase_RemoveProfileSection(const ZtChar* fileName, const ZtChar* section) {
  if (!fileName || !section) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    ztbase::IniChangeLock lock(fileName);
    ztbase::IniModel model;
    ZtResult loaded = ztbase::LoadIniForChange(fileName, model);
    if (loaded != ZTBASE_ERR_OK) return loaded;
    const std::string sectionText = ztbase::BracketedSection(section);
    for (auto it = model.begin(); it != model.end(); ++it) {
      if (it->name == sectionText) {
        model.erase(it);
        break;
      }
    }
    return ztbase::SaveIni(fileName, model);
  });
}
