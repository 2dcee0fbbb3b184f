// Reduced pages for previews: box reduction by a whole factor, and the reduced load of sources that
// cannot decode at a smaller size themselves.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs.h"

namespace imgfmt {

namespace {

// The largest factor that leaves both sides at least the wanted size (a wanted side of 0 counts as 1).
ZtUInt ReductionFactor(ZtUInt width, ZtUInt height, ZtUInt minWidth, ZtUInt minHeight) {
  const ZtUInt fx = width / std::max<ZtUInt>(1, minWidth);
  const ZtUInt fy = height / std::max<ZtUInt>(1, minHeight);
  return std::max<ZtUInt>(1, std::min(fx, fy));
}

ZtUInt Channels(ZtUInt type) {
  switch (type) {
    case ZTBASE_IMGTYPE_BINARY:
    case ZTBASE_IMGTYPE_GRAY: return 1;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_RGB: return 3;
    default: return 4;
  }
}

ZtUInt ReducedDpi(ZtUInt dpi, ZtUInt factor) { return dpi ? std::max<ZtUInt>(1, (dpi + factor / 2) / factor) : 0; }

ZtResult CopyWhole(const ImageView& image, ZtUInt origin, ZtImage* copy) {
  OutImage out;
  const ZtResult result = out.Create(image.width(), image.height(), image.type(), origin);
  if (result != ZTBASE_ERR_OK) return result;
  for (ZtUInt y = 0; y < image.height(); ++y) std::memcpy(out.Row(y), image.Row(y), image.rowBytes());
  out.SetDpi(image.xDpi(), image.yDpi());
  *copy = out.Release();
  return ZTBASE_ERR_OK;
}

}  // namespace

ZtResult ReduceImage(const ImageView& image, ZtUInt minWidth, ZtUInt minHeight, ZtUInt origin, ZtImage* reduced) {
  const ZtUInt w = image.width(), h = image.height();
  const ZtUInt f = ReductionFactor(w, h, minWidth, minHeight);
  if (f < 2) return CopyWhole(image, origin, reduced);
  const bool binary = image.type() == ZTBASE_IMGTYPE_BINARY;
  const ZtUInt ch = Channels(image.type());
  const ZtUInt ow = (w + f - 1) / f, oh = (h + f - 1) / f;
  OutImage out;
  const ZtResult result = out.Create(ow, oh, binary ? ZTBASE_IMGTYPE_GRAY : image.type(), origin);
  if (result != ZTBASE_ERR_OK) return result;
  try {
    // Column sums over one band of f rows (a loop the compiler vectorises), then each box of f columns.
    const std::size_t samples = static_cast<std::size_t>(w) * ch;
    std::vector<std::uint32_t> columns(samples);
    std::vector<ZtByte> expanded(binary ? w : 0);
    for (ZtUInt oy = 0; oy < oh; ++oy) {
      std::fill(columns.begin(), columns.end(), 0u);
      const ZtUInt y0 = oy * f, y1 = std::min(h, y0 + f);
      for (ZtUInt y = y0; y < y1; ++y) {
        const ZtByte* row = image.Row(y);
        if (binary) {  // bit 1 is white
          for (ZtUInt x = 0; x < w; ++x) expanded[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
          row = expanded.data();
        }
        std::uint32_t* sum = columns.data();
        for (std::size_t i = 0; i < samples; ++i) sum[i] += row[i];
      }
      ZtByte* dst = out.Row(oy);
      for (ZtUInt ox = 0; ox < ow; ++ox) {
        const ZtUInt x0 = ox * f, x1 = std::min(w, x0 + f);
        const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
        for (ZtUInt c = 0; c < ch; ++c) {
          std::uint64_t total = 0;
          for (ZtUInt x = x0; x < x1; ++x) total += columns[static_cast<std::size_t>(x) * ch + c];
          dst[ox * ch + c] = static_cast<ZtByte>((total + n / 2) / n);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  out.SetDpi(ReducedDpi(image.xDpi(), f), ReducedDpi(image.yDpi(), f));
  *reduced = out.Release();
  return ZTBASE_ERR_OK;
}

ZtResult PageSource::DecodeReduced(ZtUInt page, ZtUInt minWidth, ZtUInt minHeight, ZtUInt origin, ZtImage* image) {
  ZtImage whole = nullptr;
  ZtResult result = Decode(page, origin, &whole);
  if (result != ZTBASE_ERR_OK) return result;
  ImageView view;
  result = view.Attach(whole);
  if (result == ZTBASE_ERR_OK && ReductionFactor(view.width(), view.height(), minWidth, minHeight) < 2) {
    *image = whole;  // nothing to gain: the decoded page is the preview
    return ZTBASE_ERR_OK;
  }
  if (result == ZTBASE_ERR_OK) result = ReduceImage(view, minWidth, minHeight, origin, image);
  ZtBase_DestroyImage(whole);
  return result;
}

}  // namespace imgfmt
