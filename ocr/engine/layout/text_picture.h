// Moves between the text, picture and title arrays of the layout driver.
#ifndef TEXT_PICTURE_H
#define TEXT_PICTURE_H

#include "layout_doc.h"

uint32_t Doc_MovetoLarge(_doc* doc, rectARRAY* pictures, rectARRAY* text);
uint32_t Doc_TexttoPic(_doc* doc, rectARRAY* text, rectARRAY* pictures);
uint32_t Doc_is_Text(_doc* doc, MAPINFO* page, rect_str box, int dir);
uint32_t Doc_is_oneline_text(_doc* doc, const int* flags, int n);
// True when the ink inside box (map pixels) is a character or a short number standing alone, such as
// a page number: at least half the map's character size high and at most twice it, no wider than
// three times its height. A speck of dirt is lower. ink, when given, receives the box of the ink.
bool Doc_is_LoneGlyph(_doc* doc, const MAPINFO* map, rect_str box, rect_str* ink = nullptr);
// Gives a text block that holds a narrow character alone (a '1') the width of its height: the
// picture steps it may pass through lose a box as thin as its stroke.
void Doc_WidenLoneGlyphs(_doc* doc, rectARRAY* text);
// Grows the top and bottom of the horizontal text areas (page pixels) over the marks of their first
// and last line: a diaeresis or acute over a capital, a cedilla under a letter. Such marks are specks
// under 7 pixels a side, which the component sorting leaves off the map, so the white band above
// (below) the block runs through them and the block's side cut them off their letters. A side moves
// over the page's ink just outside it, across ink-free runs under a quarter of the character height,
// at most half the character height far and never into another area whose columns it shares, also
// one it already touches or overlaps.
void Doc_HoldEdgeMarks(_doc* doc, rectARRAY* areas);
// Grows the left and right of the horizontal text areas (page pixels) over the rest of a word that a
// side cut through: a white column of the reduced map that ran down a block between two letters of a
// longer line than the others made that side, and the letters beyond it were lost ("quarter notes"
// read "quarter n"). A side moves over the page's ink in the area's rows just outside it, across
// ink-free runs under a quarter of the character height, at most four character heights far, never
// into another area whose rows it shares nor over a column with ink in the quarter character height
// above or below the area (a rule, a photograph's edge or grain); a thin run of ink two character
// heights long (a rule under the line) is no ink of a word.
void Doc_HoldCutWords(_doc* doc, rectARRAY* areas);
// Joins a horizontal text area that holds one line, on the rows of a line inside another area on its
// left, into that area (page pixels): a listing's line whose far part stands many blank cells from the
// rest ("[1]+  Done" and its command) was cut there by the white band down those cells, and the far
// part, read after whatever follows the listing, left its line. Only where the area grown over the
// far part's columns takes in no other area, so a column beside it keeps its blocks.
void Doc_JoinLineEnds(_doc* doc, rectARRAY* areas);
// Doc_is_LoneGlyph for a text block as shrunk to its ink (map pixels).
bool Doc_is_LoneGlyphBlock(_doc* doc, rect_str block);
// Drops the text blocks with a side under minSide, as Doc_KickRect does, but keeps a block that holds
// a character or short number alone (a page number), which may be thinner than any word.
uint32_t Doc_KickText(_doc* doc, rectARRAY* text, int minSide);
uint32_t Doc_BackToText(_doc* doc, rectARRAY* src, rectARRAY* text);
uint32_t Doc_TitleToText(_doc* doc, rectARRAY* titles, rectARRAY* text, int horizontal);

// Ink of one row between two columns, or of one column between two rows, of a bitmap.
int DocRowInk(_doc* doc, const MAPINFO* m, int y, int left, int right);
int DocColumnInk(_doc* doc, const MAPINFO* m, int x, int top, int bottom);
// Appends r to a, growing it by grow; false when it cannot grow.
bool DocAppendRect(rectARRAY* a, const rect_str& r, int grow);

#endif
