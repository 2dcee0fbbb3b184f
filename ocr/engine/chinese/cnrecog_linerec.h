// The MP50 line recogniser: every character box of a cut text line through the MP30 classifier
// (characters, symbols, and in vertical text symbols turned back upright), then the line rules.
#ifndef CNRECOG_LINEREC_H
#define CNRECOG_LINEREC_H

#include <stdint.h>

#include "cn_records.h"
#include "em_ocrapi.h"

struct tagocrhandle;

enum {
  CN_LINE_MODE_HORIZONTAL = 0,
  CN_LINE_MODE_VERTICAL = 1,  // a vertical column that the caller turned into a row
  CN_LINE_MAX_BOX = 256,      // larger box sides are cut to this before the glyph is taken
  CN_LINE_SCORE_LIMIT = 301,  // classifier scores from here on do not count as a reading
};

// Reads records[0..count-1] (boxes in line-image coordinates) from the byte line image (non-zero
// ink, rows stride bytes apart, lineHeight rows) and stores ten candidates in each record. Returns
// count; 0 when a glyph cannot be normalised or, with checkFlag 1, the line looks like a picture
// (*badFlag 1); -1 for no boxes, a mode other than 0 and 1, a box outside the image or without
// area, or no memory. badFlag may be null.
int MVMP50_CHAR_LINE_RECG_RowPntEx(const tagocrhandle* engine, tagINDEX* records, const uint8_t* image, int stride,
                                   int lineHeight, int count, int mode, TOCRProgressFunc progress, int checkFlag,
                                   int badLimit, int* badFlag);

// Whether a box of w x h is read as a symbol first, given half the line's typical width and height.
bool LineBoxSymbolLike(int mode, int w, int h, int halfW, int halfH);
// Typical box width W and height H of a line; 0, 0 for no boxes.
void WidthHeightGetIdx(const tagINDEX* records, int count, int* W, int* H);
// list: ten codes followed by ten distances. Drops entries among the first count whose class came
// earlier, closing up the list; *remaining counts the entries, and when fewer than ten remain the
// entry after them ends the list. Returns *remaining, or -1 for a null list.
int CandiDelSame(uint16_t* list, int count, int* remaining);
// Whether the first records of a line read so poorly that the line is no text (checked at i = 4
// and i = 9 only).
int IsBadImage(int count, int i, const tagINDEX* records, int ignored, int limit);

#endif
