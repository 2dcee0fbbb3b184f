// Pictures moved between ZtImage and leptonica's PIX: grey (8 bpp), colour (32 bpp) and
// black-and-white (1 bpp, 1 black) pictures.
#include "pix_convert.h"

#include <cstring>

namespace imgproc {

namespace {

// Picture row y (from the top) of an owned top-first image made by the base library.
ZtByte* RowOf(ZtImage image, ZtUInt y) {
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  // Bottom-first images store the picture's last row first: with a height of 100, picture row 0 is
  // stored row 99.
  const ZtUInt stored = info.origin == ZTBASE_IMGORIGIN_BOTTOM ? info.height - 1 - y : y;
  return data + static_cast<std::size_t>(stored) * info.widthStep;
}

// Destroys its image on every way out of a function, early returns included. To hand the image to
// a caller, the member must be set to null first.
struct ImageHolder {
  ZtImage image = nullptr;
  ~ImageHolder() {
    if (image) ZtBase_DestroyImage(image);
  }
};

}  // namespace

// The caller owns the PIX returned. *binary is set as soon as the image's type is known, so it may
// be set even when null comes back.
PIX* DocumentPixOf(ZtImage image, bool* binary) {
  ZtImageInfo info;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) return nullptr;
  *binary = info.type == ZTBASE_IMGTYPE_BINARY;
  if (!*binary && info.type != ZTBASE_IMGTYPE_GRAY) return ColourPixOf(image);
  PIX* grey = GreyPixOf(image);
  if (!grey || !*binary) return grey;
  // A 1-bit page is pure black and white: any level between the two splits them.
  PIX* bits = pixThresholdToBinary(grey, 128);
  // The grey picture is freed whether or not the threshold step gave a result.
  pixDestroy(&grey);
  return bits;
}

// Right and bottom are exclusive: left 10 and right 110 give a width of 100. Empty or reversed
// regions are refused before the subtraction, whose result would wrap around in the unsigned
// sizes.
bool RegionSize(ZtImage image, ZtUInt* width, ZtUInt* height) {
  ZtImageRoi roi;
  if (!image || ZtBase_GetImageROI(image, &roi) != ZTBASE_ERR_OK || roi.right <= roi.left || roi.bottom <= roi.top)
    return false;
  *width = roi.right - roi.left;
  *height = roi.bottom - roi.top;
  // leptonica counts in signed 32-bit words.
  return *width < (1u << 20) && *height < (1u << 20);
}

PIX* GreyPixOf(ZtImage image) {
  ZtUInt w = 0, h = 0;
  if (!RegionSize(image, &w, &h)) return nullptr;
  ImageHolder grey;
  // The loop below reads w by h pixels from the start of each clone row, so it relies on the clone
  // holding just the region of interest.
  if (ZtBase_CloneImage(image, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, &grey.image) != ZTBASE_ERR_OK) return nullptr;
  PIX* pix = pixCreate(static_cast<l_int32>(w), static_cast<l_int32>(h), 8);
  if (!pix) return nullptr;
  for (ZtUInt y = 0; y < h; ++y) {
    const ZtByte* src = RowOf(grey.image, y);
    // A PIX row is a whole number of 32-bit words, so a row 5 pixels wide at 8 bits takes 2 words.
    // The pixels go in through the macro because leptonica orders bytes within a word by
    // significance, which a plain copy would mix up on little-endian machines.
    l_uint32* line = pixGetData(pix) + static_cast<std::size_t>(y) * pixGetWpl(pix);
    for (ZtUInt x = 0; x < w; ++x) SET_DATA_BYTE(line, x, src[x]);
  }
  ZtUInt xDpi = 0, yDpi = 0;
  // The resolution is taken from the image handed in, not from the clone.
  ZtBase_GetImageDpi(image, &xDpi, &yDpi);
  pixSetResolution(pix, static_cast<l_int32>(xDpi), static_cast<l_int32>(yDpi));
  return pix;
}

PIX* ColourPixOf(ZtImage image) {
  ZtUInt w = 0, h = 0;
  if (!RegionSize(image, &w, &h)) return nullptr;
  ImageHolder rgb;
  if (ZtBase_CloneImage(image, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &rgb.image) != ZTBASE_ERR_OK) return nullptr;
  PIX* pix = pixCreate(static_cast<l_int32>(w), static_cast<l_int32>(h), 32);
  if (!pix) return nullptr;
  for (ZtUInt y = 0; y < h; ++y) {
    const ZtByte* src = RowOf(rgb.image, y);
    l_uint32* line = pixGetData(pix) + static_cast<std::size_t>(y) * pixGetWpl(pix);
    // Source pixels are three bytes in the order red, green, blue; composeRGBPixel packs them into
    // leptonica's 32-bit word.
    for (ZtUInt x = 0; x < w; ++x) composeRGBPixel(src[3 * x], src[3 * x + 1], src[3 * x + 2], line + x);
  }
  ZtUInt xDpi = 0, yDpi = 0;
  ZtBase_GetImageDpi(image, &xDpi, &yDpi);
  pixSetResolution(pix, static_cast<l_int32>(xDpi), static_cast<l_int32>(yDpi));
  return pix;
}

// Builds a top-first image in the type that matches the depth (1, 8 or 32 bits), then lets the
// base library convert it when another type or origin is wanted. The PIX stays the caller's; the
// image returned is the caller's to destroy.
ZtImage ImageOfPix(PIX* pix, ZtUInt type, ZtUInt origin) {
  const l_int32 w = pixGetWidth(pix), h = pixGetHeight(pix), d = pixGetDepth(pix);
  if (w <= 0 || h <= 0 || !(d == 1 || d == 8 || d == 32)) return nullptr;
  const ZtUInt own = d == 1 ? ZTBASE_IMGTYPE_BINARY : d == 8 ? ZTBASE_IMGTYPE_GRAY : ZTBASE_IMGTYPE_RGB;
  ImageHolder made;
  if (ZtBase_CreateImage(static_cast<ZtUInt>(w), static_cast<ZtUInt>(h), own, ZTBASE_IMGORIGIN_TOP, &made.image) !=
      ZTBASE_ERR_OK)
    return nullptr;
  for (l_int32 y = 0; y < h; ++y) {
    const l_uint32* line = pixGetData(pix) + static_cast<std::size_t>(y) * pixGetWpl(pix);
    ZtByte* dst = RowOf(made.image, static_cast<ZtUInt>(y));
    if (d == 1) {
      // The row starts all black and white pixels are set one bit at a time, highest bit first: x
      // = 10 sets bit 0x20 of byte 1. The unused bits of the last byte stay 0.
      std::memset(dst, 0, (static_cast<std::size_t>(w) + 7) / 8);
      for (l_int32 x = 0; x < w; ++x)
        if (!GET_DATA_BIT(line, x)) dst[x >> 3] |= static_cast<ZtByte>(0x80u >> (x & 7));  // 1 is white here
    } else if (d == 8) {
      for (l_int32 x = 0; x < w; ++x) dst[x] = static_cast<ZtByte>(GET_DATA_BYTE(line, x));
    } else {
      for (l_int32 x = 0; x < w; ++x) {
        l_int32 r, g, b;
        extractRGBValues(line[x], &r, &g, &b);
        dst[3 * x] = static_cast<ZtByte>(r);
        dst[3 * x + 1] = static_cast<ZtByte>(g);
        dst[3 * x + 2] = static_cast<ZtByte>(b);
      }
    }
  }
  // Any origin other than bottom, 0 included, means top row first.
  const ZtUInt wantOrigin = origin == ZTBASE_IMGORIGIN_BOTTOM ? ZTBASE_IMGORIGIN_BOTTOM : ZTBASE_IMGORIGIN_TOP;
  if (type == own && wantOrigin == ZTBASE_IMGORIGIN_TOP) {
    ZtImage out = made.image;
    // Without this the holder would destroy the image being returned.
    made.image = nullptr;
    return out;
  }
  ZtImage out = nullptr;
  if (ZtBase_CloneImage(made.image, type, wantOrigin, &out) != ZTBASE_ERR_OK) return nullptr;
  return out;
}

// The sizes must match the destination's region of interest exactly; nothing is scaled.
ZtResult StorePixInto(PIX* pix, ZtImage destination) {
  ZtUInt w = 0, h = 0;
  if (!RegionSize(destination, &w, &h)) return ZTBASE_ERR_INVALIDARG;
  if (static_cast<ZtUInt>(pixGetWidth(pix)) != w || static_cast<ZtUInt>(pixGetHeight(pix)) != h)
    return ZTBASE_ERR_INVALIDARG;
  ImageHolder made;
  const l_int32 d = pixGetDepth(pix);
  // The type asked for matches the depth, so ImageOfPix makes no second copy, and fitting the
  // destination's own type is left to ZtBase_CopyImage.
  made.image = ImageOfPix(pix, d == 1 ? ZTBASE_IMGTYPE_BINARY : d == 8 ? ZTBASE_IMGTYPE_GRAY : ZTBASE_IMGTYPE_RGB,
                          ZTBASE_IMGORIGIN_TOP);
  if (!made.image) return ZTBASE_ERR_OUTOFMEMORY;
  return ZtBase_CopyImage(made.image, destination);
}

}  // namespace imgproc
