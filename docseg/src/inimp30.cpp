// The character check: a rectangle of the page scaled to the recogniser's 64 x 64 glyph and
// accepted when the nearest class is near enough.
#include "inimp30.h"

#include <string.h>

#include "Doc.h"
#include "alloc.h"
#include "lcp_normal64.h"

int MVMP30_Initial(void** handle);
int MVMP30_CHAR_RECG_BITMAP64(void* handle, unsigned char* glyph, unsigned short* result);

int InitializeMP30Path(void** handle) { return MVMP30_Initial(handle); }

int CheckifGoodChar(void* handle, unsigned char* glyph, int width, int height) {
  unsigned char norm[64 * 64];
  LCP_Normal64(glyph, norm, width, height);
  unsigned short result[30] = {0};
  const int r = MVMP30_CHAR_RECG_BITMAP64(handle, norm, result);
  return r > 0 && result[20] < MP30_CHAR_LIMIT ? 1 : 0;
}

int Doc::CheckIfChar(CRect r) {
  // No ink can lie in an empty or inverted rectangle: no question to ask.
  if (r.right < r.left || r.bottom < r.top) return 0;
  // Only the part inside the page is copied.
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > PageMap.nWidth - 1) r.right = PageMap.nWidth - 1;
  if (r.bottom > PageMap.nHeight - 1) r.bottom = PageMap.nHeight - 1;
  if (r.right < r.left || r.bottom < r.top || !PageMap.pBits) return 0;
  const int w = r.Width() + 1, h = r.Height() + 1, lb = (w + 7) / 8;
  unsigned char* img = (unsigned char*)docseg_calloc((size_t)lb * h, 1);
  // Without its copy the rectangle is kept as a character: lack of memory must not delete content.
  // The page record remembers it, so that the segmentation does not pass the result as complete.
  if (!img) {
    nOutOfMemory = DOCSEG_FAILED;
    return 1;
  }
  for (int y = r.top; y <= r.bottom; y++) {
    const uint8_t* src = PageMap.pBits + (size_t)y * PageMap.nLineBytes;
    unsigned char* dst = img + (size_t)(y - r.top) * lb;
    for (int x = r.left; x <= r.right; x++)
      if (BitTab[src[x >> 3]][x & 7]) dst[(x - r.left) >> 3] |= (unsigned char)(0x80 >> ((x - r.left) & 7));
  }
  const int ok = CheckifGoodChar(hMP30, img, w, h);
  docseg_free(img);
  return ok;
}
