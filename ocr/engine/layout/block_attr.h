// Writing direction of the separated blocks and the clean-up of small steps in their outlines.
#ifndef BLOCK_ATTR_H
#define BLOCK_ATTR_H

#include "crossings.h"

// 1 when the 0/1 row profile of n rows shows regularly sized text lines, else 0; 0x0FFFFFFF on memory.
uint32_t Doc_AnalysisCol(const int* profile, int n, int F);
uint32_t Doc_GetAttr1(_doc* doc, const MAPINFO* map, blockARRAY* blocks);
uint32_t Doc_GetAttr2(_doc* doc, const MAPINFO* map, blockARRAY* blocks);
uint32_t Doc_adjustBlock(_doc* doc, blockARRAY* blocks);

#endif
