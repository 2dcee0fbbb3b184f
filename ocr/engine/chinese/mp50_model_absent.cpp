// Zero trained tables that stand until the model builder's trained tables replace this file; with
// them the built-in models are absent too, so no Chinese language can be bound and nothing reads these.
#include "mp50_tables.h"

const uint16_t m_pbFirstLevelMapIndex[MP50_FIRST_LEVEL_CLUSTERS] = {};
const uint16_t m_pwSymbolCode[MP50_SYMBOL_TEMPLATES] = {};
const uint8_t m_pbSymbolTemplateAdd[MP50_SYMBOL_ADD_TEMPLATES * 64] = {};
const uint16_t m_pwSymbolCodeAdd[MP50_SYMBOL_ADD_TEMPLATES] = {};
const int g_nMp50TablesBuilt = 0;
