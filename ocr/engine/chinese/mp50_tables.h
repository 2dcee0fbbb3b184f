// Built-in tables that come with the MP50 model: the first-level cluster map, the symbol classes and
// add-on symbol templates, the traditional fold and the output code tables.
#ifndef MP50_TABLES_H
#define MP50_TABLES_H

#include <stdint.h>

enum {
  MP50_CLASS_COUNT = 9828,
  MP50_FIRST_LEVEL_CLUSTERS = 320,
  MP50_CHARACTER_TEMPLATES = 19470,
  MP50_SYMBOL_TEMPLATES = 370,
  MP50_SYMBOL_ADD_TEMPLATES = 77,
  MP50_FOLD_FIRST = 6721,  // contCode covers raw classes 6721..8794
  MP50_FOLD_COUNT = 2074,
  MP50_BIG5_ENTRIES = 10000,
  MP50_GBK_ADDRESS_ENTRIES = 9750,
  MP50_SYMBOL_FIRST = 9578,  // m_pwSymbolGBKCode covers classes 9578..9749
  MP50_SYMBOL_GBK_ENTRIES = 172,
};

extern const uint16_t m_pbFirstLevelMapIndex[MP50_FIRST_LEVEL_CLUSTERS];
extern const uint16_t m_pwSymbolCode[MP50_SYMBOL_TEMPLATES];
extern const uint8_t m_pbSymbolTemplateAdd[MP50_SYMBOL_ADD_TEMPLATES * 64];
extern const uint16_t m_pwSymbolCodeAdd[MP50_SYMBOL_ADD_TEMPLATES];
extern const uint16_t contCode[MP50_FOLD_COUNT];
// Output codes, lead byte in the low byte; a one-byte code stands in both bytes.
extern const uint16_t g_pwmp50FtGBKCode[MP50_CLASS_COUNT];
extern const uint16_t g_pwmp50Big5[MP50_BIG5_ENTRIES];
extern const uint16_t g_pwGBKCode[MP50_GBK_ADDRESS_ENTRIES];
extern const uint16_t m_pwSymbolGBKCode[MP50_SYMBOL_GBK_ENTRIES];
extern const uint16_t g_pwmp50ChnUni[MP50_CLASS_COUNT];

// Non-zero once the model builder's tables are compiled in; until then every table above is zero.
extern const int g_nMp50TablesBuilt;

#endif
