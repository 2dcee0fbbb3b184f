// The separation stage: white bands, traced blocks, their direction and their text strips.
#ifndef SEPARATION_H
#define SEPARATION_H

#include "layout_doc.h"

uint32_t Doc_Seperate(_doc* doc, MAPINFO* map, int gap, lineARRAY* hlines, int hBase, lineARRAY* vlines, int vBase,
                      rectARRAY* rectsA, rectARRAY* rectsB, rectARRAY* textRects);

#endif
