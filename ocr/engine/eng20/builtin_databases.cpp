// The built-in template databases of the Western languages and the table of their names.
// Until the databases are trained, each is an image with an empty name: binding one answers -1007, so
// no build accepts a language whose templates it does not hold.
#include "eng20_engine.h"

const char g_pDictName[15][64] = {
    "mvmp40.db", "mvmp40.db", "mveng20.db", "mvfinn.db", "mvfrn20.db",  "mvgrn20.db",  "mvesp20.db",  "mvita20.db",
    "mvswe20.db", "mvdan20.db", "mvnor20.db", "mvdut20.db", "mvpor20.db", "mvPinyin.db", "mvsymbol.db",
};

// Name length 0: not a database yet.
#define ENG20_EMPTY_DATABASE {0x00, 0x00, 0x00, 0x00}

alignas(4) const uint8_t g_pMvEng20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvFinn20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvFrn20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvGrn20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvEsp20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvIta20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvSwe20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvDan20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvNor20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvDut20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvPor20db[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvPinyindb[] = ENG20_EMPTY_DATABASE;
alignas(4) const uint8_t g_pMvSymboldb[] = ENG20_EMPTY_DATABASE;

const ENG20Database g_Eng20Databases[ENG20_LANG_COUNT] = {
    {g_pMvEng20db, sizeof(g_pMvEng20db)},   {g_pMvFinn20db, sizeof(g_pMvFinn20db)},
    {g_pMvFrn20db, sizeof(g_pMvFrn20db)},   {g_pMvGrn20db, sizeof(g_pMvGrn20db)},
    {g_pMvEsp20db, sizeof(g_pMvEsp20db)},   {g_pMvIta20db, sizeof(g_pMvIta20db)},
    {g_pMvSwe20db, sizeof(g_pMvSwe20db)},   {g_pMvDan20db, sizeof(g_pMvDan20db)},
    {g_pMvNor20db, sizeof(g_pMvNor20db)},   {g_pMvDut20db, sizeof(g_pMvDut20db)},
    {g_pMvPor20db, sizeof(g_pMvPor20db)},   {g_pMvPinyindb, sizeof(g_pMvPinyindb)},
    {g_pMvSymboldb, sizeof(g_pMvSymboldb)},
};
