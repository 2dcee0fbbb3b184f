// Writes the code tables as the C++ source that libocrcore compiles in.
#ifndef MKMODELS_TABLE_SOURCE_H
#define MKMODELS_TABLE_SOURCE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "code_tables.h"

namespace mkmodels {

// The text of ocr/engine/chinese/mp50_code_tables.cpp: every table of CodeTables under the engine's
// names and the sizes of mp50_tables.h, with the command that remakes it at the top.
std::string CodeTablesSource(const CodeTables& tables);

// A byte block as a string literal of hex escapes, 32 bytes a line, indented by four: compiles about
// ten times faster than a list of decimal numbers and exactly. The literal's terminating 0 is one byte
// more than the block.
std::string ByteLiteral(const std::vector<uint8_t>& bytes);

}  // namespace mkmodels

#endif
