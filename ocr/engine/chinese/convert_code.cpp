// Output codes of the Chinese chain: classes and flagged Western bytes to GBK (CP936) or Big5 (CP950)
// codes, a two-byte code with its lead byte in the low byte, a one-byte code as it is.
#include <stddef.h>

#include "chinese_driver.h"
#include "chrec_cnrecog.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

enum { kUnknown = '?', kBeyondClasses = '~' };

// Unicode values of the code page 1252 bytes 0x80..0x9F (0 where the code page has none); the bytes
// from 0xA0 on are Latin-1.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint16_t ClassCode(int cls, bool big5) { return big5 ? EOCR_GetBig5Code(cls) : EOCR_GetGBKCode(cls); }

// A Unicode character in the output code page, through the class that reads it; 0 when none does.
uint16_t CodeOfUnicode(uint16_t u, bool big5) {
  if (u == 0) return 0;
  for (int c = 0; c < MP50_CLASS_COUNT; ++c)
    if (g_pwmp50ChnUni[c] == u) {
      const uint16_t code = ClassCode(c, big5);
      if (code != 0) return code;
    }
  return 0;
}

// Output code of one chain code; *missing is raised for a class without an output code.
uint16_t OutputCode(uint16_t code, bool big5, int* missing) {
  if (code < MP50_CLASS_COUNT) {
    const uint16_t out = ClassCode(code, big5);
    if (out != 0) return out;
    ++*missing;
    return kUnknown;
  }
  if (code < CN_FLAGGED) return kBeyondClasses;
  const int b = code - CN_FLAGGED;
  if (b > 0xFF) return kBeyondClasses;
  // The Western engine's four symbols outside code page 1252 (euro, per mille, fullwidth yen, numero);
  // the lead byte is stored low.
  switch (b) {
    case 0x80: return big5 ? 0xE1A3 : 0x0080;
    case 0x89: return big5 ? 0x4DA2 : 0xEBA1;
    case 0x81: return big5 ? 0x44A2 : 0xA4A3;
    case 0x8D: return big5 ? 0xD2C8 : 0xEDA1;
    default: break;
  }
  if (b < 0x80) return (uint16_t)b;
  // Any other byte from 0x80 on would stand bare and be read as a lead byte: its character goes out
  // in the output code page, or '?'.
  const uint16_t u = b < 0xA0 ? kCp1252High[b - 0x80] : (uint16_t)b;
  const uint16_t out = CodeOfUnicode(u, big5);
  return out != 0 ? out : (uint16_t)kUnknown;
}

int Convert(tagocrhandle* engine, BLOCKCHAR* list) {
  const bool big5 = engine && engine->nChineseLanguage == 2;
  int missing = 0;
  for (BLOCKCHAR* b = list; b; b = b->next)
    for (_indexchar* c = b->chars; c; c = c->next)
      for (int i = 0; i < CN_CANDIDATES && c->idx.code[i] != CN_CODE_END; ++i)
        c->idx.code[i] = OutputCode(c->idx.code[i], big5, &missing);
  return missing;
}

}  // namespace

void ConvertCode(tagocrhandle* engine, BLOCKCHAR* list) { Convert(engine, list); }

int ConvertCodeMissing(tagocrhandle* engine, BLOCKCHAR* list) { return Convert(engine, list); }
