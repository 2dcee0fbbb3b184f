// Moves between the text, picture and title arrays of the layout driver.
#ifndef TEXT_PICTURE_H
#define TEXT_PICTURE_H

#include "layout_doc.h"

uint32_t Doc_MovetoLarge(_doc* doc, rectARRAY* pictures, rectARRAY* text);
uint32_t Doc_TexttoPic(_doc* doc, rectARRAY* text, rectARRAY* pictures);
uint32_t Doc_is_Text(_doc* doc, MAPINFO* page, rect_str box, int dir);
uint32_t Doc_is_oneline_text(_doc* doc, const int* flags, int n);
uint32_t Doc_BackToText(_doc* doc, rectARRAY* src, rectARRAY* text);
uint32_t Doc_TitleToText(_doc* doc, rectARRAY* titles, rectARRAY* text, int horizontal);

// Ink of one row between two columns, or of one column between two rows, of a bitmap.
int DocRowInk(_doc* doc, const MAPINFO* m, int y, int left, int right);
int DocColumnInk(_doc* doc, const MAPINFO* m, int x, int top, int bottom);
// Appends r to a, growing it by grow; false when it cannot grow.
bool DocAppendRect(rectARRAY* a, const rect_str& r, int grow);

#endif
