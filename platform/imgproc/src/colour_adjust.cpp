// Brightness, contrast and gamma through one look-up table per page.
#include <cmath>

#include "imgproc_ops.h"

namespace imgproc {

namespace {

// out = gamma( (in - 128) × (128 + contrast) / 128 + 128 + brightness ), clamped to 0..255.
void BuildTable(int brightness, int contrast, float gamma, ZtByte table[256]) {
  // At -128 the slope (128 + contrast) / 128 would be 0 and flatten the picture to one level, and
  // below that it would invert it; the limits keep it between 1/128 and 255/128.
  if (contrast < -127) contrast = -127;
  if (contrast > 127) contrast = 127;
  for (int v = 0; v < 256; ++v) {
    // Contrast pivots on 128: with contrast 64 and brightness 10, 200 gives 72 × 192 / 128 + 138 =
    // 246.
    int t = (v - 128) * (128 + contrast) / 128 + 128 + brightness;
    t = t < 0 ? 0 : t > 255 ? 255 : t;
    // Clamping comes first because pow of a negative base and a fractional exponent is NaN. Gamma
    // 2 lifts 64 to 128.
    if (gamma != 1.0f) t = static_cast<int>(std::lround(255.0 * std::pow(t / 255.0, 1.0 / gamma)));
    table[v] = static_cast<ZtByte>(t < 0 ? 0 : t > 255 ? 255 : t);
  }
}

}  // namespace

ZtResult AdjustColours(ZtImage source, ZtImage destination, int brightness, int contrast, float gamma) {
  if (!(gamma > 0.0f) || !std::isfinite(gamma)) return ZTBASE_ERR_INVALIDARG;
  ZtUInt sw = 0, sh = 0, dw = 0, dh = 0;
  if (!RegionSize(source, &sw, &sh) || !RegionSize(destination, &dw, &dh) || sw != dw || sh != dh)
    return ZTBASE_ERR_INVALIDARG;
  // The copy precedes the identity test, so a table that changes nothing still delivers the
  // picture; from here on the destination is edited in place.
  if (source != destination) {
    const ZtResult copied = ZtBase_CopyImage(source, destination);
    if (copied != ZTBASE_ERR_OK) return copied;
  }
  ZtByte table[256];
  BuildTable(brightness, contrast, gamma, table);
  bool identity = true;
  for (int v = 0; v < 256; ++v) identity = identity && table[v] == v;
  if (identity) return ZTBASE_ERR_OK;

  Region r;
  if (!RegionOf(destination, &r)) return ZTBASE_ERR_INVALIDARG;
  // A bit can only take one of two levels, so each end of the table is cut at 128: brightness -200
  // sends 255 to 55, and set bits are cleared.
  const bool white = table[255] >= 128, black = table[0] >= 128;  // what 1 and 0 bits become
  for (ZtUInt y = 0; y < r.height; ++y) {
    ZtByte* row = r.Row(y);
    switch (r.type) {
      case ZTBASE_IMGTYPE_BINARY:
        // x counts from the row's start, not the region's, so bits sharing a byte with the
        // region's edge stay untouched: x = 10 is mask 0x20 of byte 1.
        for (ZtUInt x = r.left; x < r.left + r.width; ++x) {
          const ZtByte mask = static_cast<ZtByte>(0x80u >> (x & 7));
          const bool set = (row[x >> 3] & mask) ? white : black;
          if (set) row[x >> 3] |= mask;
          else row[x >> 3] &= static_cast<ZtByte>(~mask);
        }
        break;
      case ZTBASE_IMGTYPE_GRAY:
        for (ZtUInt x = r.left; x < r.left + r.width; ++x) row[x] = table[row[x]];
        break;
      default: {
        const ZtUInt px = r.type == ZTBASE_IMGTYPE_BGRA || r.type == ZTBASE_IMGTYPE_RGBA ? 4 : 3;
        for (ZtUInt x = r.left; x < r.left + r.width; ++x) {
          ZtByte* p = row + static_cast<std::size_t>(x) * px;
          p[0] = table[p[0]];
          p[1] = table[p[1]];
          p[2] = table[p[2]];  // alpha, when there is one, stays
        }
        break;
      }
    }
  }
  return ZTBASE_ERR_OK;
}

}  // namespace imgproc
