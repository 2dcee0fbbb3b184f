// The drawn rules of the tables found on a page, taken out of the page before its cells are read.
#ifndef TABLE_RULES_H
#define TABLE_RULES_H

#include "layout_doc.h"

// Clears, inside every area of type 4 (a table, page pixels), the horizontal and vertical ink runs of
// at least twice the character height, so that recognition meets the cells' text and no rule.
// Returns 0, or DOC_FAILED when its work copy cannot be had (the page is then unchanged).
uint32_t Doc_ClearTableRules(_doc* doc, MAPINFO* page, const rectARRAY* areas);

#endif
