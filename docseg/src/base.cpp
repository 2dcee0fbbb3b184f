// The page record's basics: the empty record, the caller's page copied in, its bit table, its
// destructor and the font statistics.
#include <string.h>

#include "Doc.h"
#include "alloc.h"

// Integer arithmetic multiplies before it divides and drops the remainder: h = 10 gives nH2_3 = 6,
// nH5_4 = 12 and nH1_4 = 2. For h below 10, nH1_10 is 0.
STRU_FONTTYPE MakeFontType(int h) {
  STRU_FONTTYPE f;
  f.nH1 = h;
  f.nH2 = 2 * h;
  f.nH3 = 3 * h;
  f.nH4 = 4 * h;
  f.nH5 = 5 * h;
  f.nH6 = 6 * h;
  f.nH8 = 8 * h;
  f.nH10 = 10 * h;
  f.nH20 = 20 * h;
  f.nH2_3 = 2 * h / 3;
  f.nH4_5 = 4 * h / 5;
  f.nH3_4 = 3 * h / 4;
  f.nH3_2 = 3 * h / 2;
  f.nH1_2 = h / 2;
  f.nH2_5 = 2 * h / 5;
  f.nH1_10 = h / 10;
  f.nH5_4 = 5 * h / 4;
  f.nH5_3 = 5 * h / 3;
  f.nH1_3 = h / 3;
  f.nH1_4 = h / 4;
  return f;
}

// Sets all three together so they stay in step; GetLineGap measures the quarter-scale map with
// nSmallFontHeight, so h = 30 counts as 7 there.
void Doc::SetFontHeight(int h) {
  Font = MakeFontType(h);
  nFontHeight = h;
  nSmallFontHeight = h / 4;
}

void DocInit(Doc& doc) {
  // Null pBits in both maps lets the destructor run on a page that was never filled.
  const MAPINFO empty = {0, 0, 0, 0, 0, 0, 0, nullptr, 0};
  doc.SmallMap = empty;
  doc.PageMap = empty;
  doc.nDpi = 0;
  memset(doc.SearchDir, 0, sizeof doc.SearchDir);
  memset(&doc.Font, 0, sizeof doc.Font);
  doc.pLineMap = nullptr;
  doc.nLineMapWidth = 0;
  doc.hMP30 = nullptr;
  doc.nFontHeight = 0;
  doc.nSmallFontHeight = 0;
  doc.nVLineGap = 0;
  doc.nHLineGap = 0;
  doc.nMode = 0;
  doc.nOutOfMemory = 0;
  doc.FillTab();
}

// Expects rows packed to whole bytes without padding. On 0 the sizes are already set but pBits is
// null.
BOOL DocCopyPage(Doc& doc, const unsigned char* bits, int width, int height) {
  MAPINFO& m = doc.PageMap;
  m.nWidth = width;
  m.nHeight = height;
  m.nLineBytes = (width + 7) / 8;
  m.nBitsSize = height * m.nLineBytes;
  m.nLeft = 0;
  m.nTop = 0;
  m.nRight = width - 1;
  m.nBottom = height - 1;
  m.pBits = (uint8_t*)docseg_malloc((size_t)m.nBitsSize);
  if (!m.pBits) return 0;
  memcpy(m.pBits, bits, (size_t)m.nBitsSize);
  // The columns past the page's width are not the caller's ink.
  static const uint8_t kLastByte[8] = {0xff, 0x80, 0xc0, 0xe0, 0xf0, 0xf8, 0xfc, 0xfe};
  // Width 10 takes 2 bytes a row and mask 0xc0, keeping two pixels of the last; GetFrame counts
  // whole bytes, so stray bits would count as ink.
  for (int y = 0; y < height; y++) m.pBits[(size_t)y * m.nLineBytes + m.nLineBytes - 1] &= kLastByte[width % 8];
  return 1;
}

// Column k = 0 is the leftmost pixel; GetFrame's column scan reads this table.
void Doc::FillTab() {
  static const uint8_t kBit[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  for (int v = 0; v < 256; v++)
    for (int k = 0; k < 8; k++) BitTab[v][k] = (v & kBit[k]) ? 1 : 0;
}

Doc::~Doc() {
  if (PageMap.pBits) docseg_free(PageMap.pBits);
  if (SmallMap.pBits) docseg_free(SmallMap.pBits);
}
