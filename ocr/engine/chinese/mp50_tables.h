// Built-in tables that come with the MP50 model: the first-level cluster map, the symbol classes and
// add-on symbol templates (trained with the model), and the output code tables and traditional folds
// (made from the class list by the model builder, ocr/tools/mkmodels, into mp50_code_tables.cpp).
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
  MP50_FT2JT_FIRST = 6722,  // FT2JTcontCode covers classes 6722..9577
  MP50_FT2JT_COUNT = 2856,
};

extern const uint16_t m_pbFirstLevelMapIndex[MP50_FIRST_LEVEL_CLUSTERS];
extern const uint16_t m_pwSymbolCode[MP50_SYMBOL_TEMPLATES];
extern const uint8_t m_pbSymbolTemplateAdd[MP50_SYMBOL_ADD_TEMPLATES * 64];
extern const uint16_t m_pwSymbolCodeAdd[MP50_SYMBOL_ADD_TEMPLATES];
// Class reported for a raw class 6721..8794: its simplified class, or itself.
extern const uint16_t contCode[MP50_FOLD_COUNT];
// Class used instead of a traditional class 6722..9577 in a mostly simplified block.
extern const uint16_t FT2JTcontCode[MP50_FT2JT_COUNT];
// Output codes, lead byte in the low byte; a one-byte code stands in both bytes.
extern const uint16_t g_pwmp50FtGBKCode[MP50_CLASS_COUNT];
extern const uint16_t g_pwmp50Big5[MP50_BIG5_ENTRIES];
extern const uint16_t g_pwGBKCode[MP50_GBK_ADDRESS_ENTRIES];
extern const uint16_t m_pwSymbolGBKCode[MP50_SYMBOL_GBK_ENTRIES];
extern const uint16_t g_pwmp50ChnUni[MP50_CLASS_COUNT];

// Non-zero once the model builder's trained tables (first-level map, symbol classes, add-on symbol
// templates) are compiled in; until then those four are zero. The code tables are always there.
extern const int g_nMp50TablesBuilt;

#endif
