// Writes the code tables as the C++ source that libocrcore compiles in.
#ifndef MKMODELS_TABLE_SOURCE_H
#define MKMODELS_TABLE_SOURCE_H

#include <string>

#include "code_tables.h"

namespace mkmodels {

// The text of ocr/engine/chinese/mp50_code_tables.cpp: every table of CodeTables under the engine's
// names and the sizes of mp50_tables.h, with the command that remakes it at the top.
std::string CodeTablesSource(const CodeTables& tables);

}  // namespace mkmodels

#endif
