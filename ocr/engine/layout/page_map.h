// Page-map operations of the layout: window copies, the map reduced 4 x 4, smearing, noise dots.
#ifndef PAGE_MAP_H
#define PAGE_MAP_H

#include "layout_doc.h"

// Border masks: keep bits k..7, keep bits 0..k, clear only bit k (bits from the most significant).
extern const uint8_t kDocKeepFrom[8];
extern const uint8_t kDocKeepTo[8];
extern const uint8_t kDocClearBit[8];

// Position of the first ink pixel of a byte (7 for 0) and of its last (0 for 0).
int DocFirstInk(uint8_t b);
int DocLastInk(uint8_t b);

// Copies the window's rows, bytes left / 8 .. right / 8, to or from rows of (right/8 - left/8 + 1)
// bytes. Windows must lie inside the map (they are clipped to it).
uint32_t Doc_GetImage(_crect window, MAPINFO map, uint8_t* out);
uint32_t Doc_PutImage(_crect window, MAPINFO map, const uint8_t* in);
uint32_t Doc_CompressMap(_doc* doc);
uint32_t Doc_AdjustMap(_doc* doc, MAPINFO* copy);
uint32_t Doc_DelPot(_doc* doc, MAPINFO* map);

#endif
