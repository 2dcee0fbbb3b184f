// Content frame of the map, margins around tables and pictures, rectangle edits, frame-line clean-up.
#ifndef FRAMES_H
#define FRAMES_H

#include "layout_doc.h"

uint32_t Doc_GetFrame(_doc* doc, MAPINFO* map, int k);
uint32_t Doc_ExpandRect(_doc* doc, const rectARRAY* boxes, int step, lineARRAY* hLines, lineARRAY* vLines, int d);
uint32_t Doc_ClearRect(MAPINFO* map, const line_str* line);
uint32_t Doc_ClearLine(MAPINFO* map, const lineARRAY* lines);
uint32_t Doc_FillRect(MAPINFO* map, const rectARRAY* boxes);
int32_t Doc_h_len(_doc* doc, const MAPINFO* map, int64_t firstByte, int64_t lastByte, int firstBit, int lastBit);
int32_t Doc_v_len(_doc* doc, const MAPINFO* map, int64_t firstByte, int bit, int rows);
void Doc_ClearFram(_doc* doc, MAPINFO* page, rectARRAY* areas);

#endif
