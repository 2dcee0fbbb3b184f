// The layout working record _doc, the bitmap descriptor MAPINFO and the output area list DocArea.
#ifndef LAYOUT_DOC_H
#define LAYOUT_DOC_H

#include <stdint.h>

#include "em_ocrapi.h"
#include "layout_array.h"

// Layout results: 0 success; exhausted memory, a cancelled run or a failed step; an unusable page.
enum : uint32_t { DOC_OK = 0, DOC_FAILED = 0x0FFFFFFF, DOC_BAD_PAGE = 0x0FFFFFFE };

// Largest page side the layout analyses.
enum { DOC_MAX_SIDE = 8000 };

// A packed bitmap (1 = ink) with a window of interest.
struct MAPINFO {
  int32_t width;
  int32_t height;
  int32_t lineBytes;
  int32_t left, right, top, bottom;  // window, inclusive
  uint8_t* bits;
  int32_t size;  // height * lineBytes
};

struct _doc {
  MAPINFO page;        // the caller's page; its bits stay the caller's
  MAPINFO map;         // the page reduced 4 times per side; its bits belong to the record
  int32_t dpi;
  int32_t fontHeight;  // character height in page pixels
  int32_t mapFont;     // fontHeight / 4: the character size on the map
  int32_t vLineWidth;  // typical thickness of vertical white bands
  int32_t hLineWidth;  // typical thickness of horizontal white bands
  int32_t mode;
  int32_t direction;   // 1 horizontal, 2 vertical
  uint8_t bitTab[256][8];
  int32_t bitCount[256];
  int32_t stepTab[4][2];  // column step, row step of the block trace
  TOCRCancelFunc cancel;
};

// One output area; the list belongs to whoever receives it and goes back through DelDocAreaLink.
struct DocArea {
  int32_t type;  // 1 picture, 2 horizontal text, 3 vertical text, 4 table
  int64_t left, top, right, bottom;
  DocArea* next;
};

void Doc_Init(_doc* doc);
void Doc_FillTab(_doc* doc);
// Describes the page (refused over 8000 pixels a side) and clears it outside the window, in place.
uint32_t Doc_Create(_doc* doc, uint8_t* image, int64_t width, int64_t height, int64_t dpi, int32_t mode,
                    const _crect* window);
void DocFree(_doc* doc);
void DelDocAreaLink(DocArea* list);
void CAreaInit(DocArea* area);

#endif
