// Sorting components into noise, rules, tables, large blocks and print; the drawn-table test.
#ifndef HUGE_RECT_H
#define HUGE_RECT_H

#include "components.h"
#include "layout_doc.h"

uint32_t Doc_GetHugeRect(_doc* doc, const DocCNCRec* components, rectARRAY* huge, rectARRAY* pictures,
                         rectARRAY* tables, lineARRAY* hLines, lineARRAY* vLines);
void FillBlock(uint8_t* dst, const uint8_t* src, int lineBytes, int mapHeight, const DocBlockIndex& component);
// `pasted`, when not null, is the solid part of the component (a photograph over a table), whose edges
// are not counted as rules.
uint32_t Doc_is_table_from_drawing(_doc* doc, const DocBlockIndex& component, lineARRAY* hLines, lineARRAY* vLines,
                                   const rect_str* pasted = nullptr);
uint32_t Doc_CombineBlackLine(lineARRAY* lines, int xGap, int yGap);
uint32_t Doc_kick_bold_line(lineARRAY* lines, int maxWidth, int vertical);
int Doc_long_hline(const lineARRAY* lines, const MAPINFO* map);
int Doc_long_vline(const lineARRAY* lines, const MAPINFO* map);

#endif
