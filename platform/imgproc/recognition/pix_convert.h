// Pictures moved between ZtImage and leptonica's PIX: grey (8 bpp), colour (32 bpp) and
// black-and-white (1 bpp, 1 black) pictures.
#ifndef IMGPROC_PIX_CONVERT_H
#define IMGPROC_PIX_CONVERT_H

#include <leptonica/allheaders.h>

#include "ZtImage.h"

namespace imgproc {

// Frees a PIX when it goes out of scope.
struct PixHolder {
  PIX* pix = nullptr;
  PixHolder() = default;
  explicit PixHolder(PIX* p) : pix(p) {}
  PixHolder(const PixHolder&) = delete;
  PixHolder& operator=(const PixHolder&) = delete;
  ~PixHolder() { reset(nullptr); }
  void reset(PIX* p) {
    if (pix && pix != p) pixDestroy(&pix);
    pix = p;
  }
  PIX* get() const { return pix; }
  explicit operator bool() const { return pix != nullptr; }
};

// The image's region of interest as an 8-bit grey PIX, or null.
PIX* GreyPixOf(ZtImage image);
// The region as a 32-bit colour PIX (grey and binary pictures as grey colours), or null.
PIX* ColourPixOf(ZtImage image);
// The region as a document holds it: 1 bpp (1 black) for a 1-bit image, else 8-bit grey or
// 32-bit colour as the image's type is; *binary tells which of the first; null on failure.
PIX* DocumentPixOf(ZtImage image, bool* binary);
// A new image of `type` and `origin` from an 8-bit, 32-bit or 1-bit (1 black) PIX; null on failure.
ZtImage ImageOfPix(PIX* pix, ZtUInt type, ZtUInt origin);
// Writes a PIX of the destination's region size into that region, converting to its type.
ZtResult StorePixInto(PIX* pix, ZtImage destination);

// Width and height of the image's region of interest; false for an unusable image.
bool RegionSize(ZtImage image, ZtUInt* width, ZtUInt* height);

}  // namespace imgproc

#endif
