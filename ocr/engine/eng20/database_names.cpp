// The names of the built-in template databases of the Western languages; the databases themselves
// are the trained tables (trained_tables.cpp).
#include "eng20_engine.h"

const char g_pDictName[15][64] = {
    "mvmp40.db", "mvmp40.db", "mveng20.db", "mvfinn.db", "mvfrn20.db",  "mvgrn20.db",  "mvesp20.db",  "mvita20.db",
    "mvswe20.db", "mvdan20.db", "mvnor20.db", "mvdut20.db", "mvpor20.db", "mvPinyin.db", "mvsymbol.db",
};
