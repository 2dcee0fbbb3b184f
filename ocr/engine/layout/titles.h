// Titles: large print among the picture candidates, cut into lines and tested by their profile.
#ifndef TITLES_H
#define TITLES_H

#include "layout_doc.h"

uint32_t Doc_PickTitle(_doc* doc, rectARRAY* pictures, rectARRAY* hTitles, rectARRAY* vTitles, MAPINFO* map);
uint32_t Doc_Pre_Class(_doc* doc, rectARRAY* pictures, rectARRAY* hTitles, rectARRAY* vTitles, MAPINFO* map);
uint32_t Doc_cut_title(_doc* doc, const int* marks, rect_str box, rectARRAY* out, int columns);
uint32_t Doc_Pick_h(_doc* doc, rectARRAY* pictures, rectARRAY* candidates, MAPINFO* page);
uint32_t Doc_Pick_v(_doc* doc, rectARRAY* pictures, rectARRAY* candidates, MAPINFO* page);
uint32_t Doc_is_Title(_doc* doc, const int* profile, int length, int extent);

#endif
