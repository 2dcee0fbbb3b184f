// The trained tables of the Western engine (trained_tables.cpp, made by mkmodels western). The
// library binds its placeholders until word recognition switches to these; tests bind them through
// Eng20Create and the record's klMatrix.
#ifndef ENG20_TRAINED_H
#define ENG20_TRAINED_H

#include <stdint.h>

#include "eng20_engine.h"

extern const int16_t pKlTrArrayTrained[64 * 260];
extern const ENG20Database g_Eng20TrainedDatabases[ENG20_LANG_COUNT];

#endif
