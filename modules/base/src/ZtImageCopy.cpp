// Image copy between regions with type and origin conversion, clones and owning copies of caller memory.
#include <cstring>

#include "ZtImageImpl.h"

using ztbase::GetBit;
using ztbase::SetBit;
using ztbase::ToImpl;

namespace {

// Pixel loops are also built for AVX2 and picked at load time on machines that have it: the
// 3-byte layouts vectorise well only with byte shuffles, which baseline x86-64 lacks (a page
// goes to gray about four times faster). clang does not clone templates, so it builds one version.
// Under ThreadSanitizer the instrumented resolver would run at load time before the sanitizer starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && !defined(__SANITIZE_THREAD__)
#define ZT_PIXEL_LOOP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZT_PIXEL_LOOP_CLONES
#endif

// Compile-time layout of an image type. In BGR and BGRA red is byte 2, in RGB and RGBA byte 0.
template <ZtUInt T>
struct Layout {
  static constexpr ZtUInt kBytes = T == ZTBASE_IMGTYPE_BINARY ? 0 : T == ZTBASE_IMGTYPE_GRAY ? 1 : T <= ZTBASE_IMGTYPE_RGB ? 3 : 4;
  static constexpr ZtUInt kRed = (T == ZTBASE_IMGTYPE_BGR || T == ZTBASE_IMGTYPE_BGRA) ? 2 : 0;
  static constexpr ZtUInt kBlue = 2 - kRed;
  static constexpr bool kAlpha = T >= ZTBASE_IMGTYPE_BGRA;
};

// Converts `count` pixels of one row: source pixels from index srcLeft, destination pixels from
// index dstLeft (pixel indexes, bits for binary rows). Gray of a colour is
// (76 R + 150 G + 30 B) >> 8; the binary threshold is gray >= 128; alpha never weighs in, and
// a destination alpha is the source's when it has one, else 255.
template <ZtUInt S, ZtUInt D>
ZT_PIXEL_LOOP_CLONES void ConvertRow(const ZtByte* src, ZtUInt srcLeft, ZtByte* dst, ZtUInt dstLeft, ZtUInt count) {
  using SL = Layout<S>;
  using DL = Layout<D>;
  const ZtByte* s = src + static_cast<std::size_t>(srcLeft) * SL::kBytes;
  ZtByte* d = dst + static_cast<std::size_t>(dstLeft) * DL::kBytes;
  for (ZtUInt i = 0; i < count; ++i) {
    ZtByte r, g, b, gray, bit, alpha = 255;
    if constexpr (S == ZTBASE_IMGTYPE_BINARY) {
      bit = GetBit(src, srcLeft + i);
      r = g = b = gray = bit ? 255 : 0;
    } else if constexpr (S == ZTBASE_IMGTYPE_GRAY) {
      r = g = b = gray = s[0];
      bit = gray >= 128 ? 1 : 0;
    } else {
      r = s[SL::kRed];
      g = s[1];
      b = s[SL::kBlue];
      if constexpr (SL::kAlpha) alpha = s[3];
      const unsigned weighted = 76u * r + 150u * g + 30u * b;
      gray = static_cast<ZtByte>(weighted >> 8);
      bit = weighted >= 32768u ? 1 : 0;
    }
    s += SL::kBytes;

    if constexpr (D == ZTBASE_IMGTYPE_BINARY) {
      SetBit(dst, dstLeft + i, bit);
    } else if constexpr (D == ZTBASE_IMGTYPE_GRAY) {
      d[0] = gray;
    } else {
      d[DL::kRed] = r;
      d[1] = g;
      d[DL::kBlue] = b;
      if constexpr (DL::kAlpha) d[3] = alpha;
    }
    d += DL::kBytes;
  }
}

using ConvertRowFn = void (*)(const ZtByte*, ZtUInt, ZtByte*, ZtUInt, ZtUInt);

#define ZT_CONVERT_FROM(S)                                                                                  \
  {                                                                                                         \
    nullptr, &ConvertRow<S, 1>, &ConvertRow<S, 2>, &ConvertRow<S, 3>, &ConvertRow<S, 4>, &ConvertRow<S, 5>, \
        &ConvertRow<S, 6>                                                                                   \
  }

// Row converters by [source type][destination type].
const ConvertRowFn kConvertRow[7][7] = {
    {nullptr},          ZT_CONVERT_FROM(1), ZT_CONVERT_FROM(2), ZT_CONVERT_FROM(3),
    ZT_CONVERT_FROM(4), ZT_CONVERT_FROM(5), ZT_CONVERT_FROM(6),
};

#undef ZT_CONVERT_FROM

}  // namespace

ZtResult ZtBase_CopyImage(ZtImage src, ZtImage dst) {
  if (!src || !dst || src == dst) return ZTBASE_ERR_INVALIDARG;
  const ZtImageImpl* s = ToImpl(src);
  const ZtImageImpl* d = ToImpl(dst);
  const ZtUInt width = ztbase::RegionWidth(s);
  const ZtUInt height = ztbase::RegionHeight(s);
  if (width != ztbase::RegionWidth(d) || height != ztbase::RegionHeight(d)) return ZTBASE_ERR_MISMATCH;

  // Picture row r of one region goes to picture row r of the other, so the look survives a
  // change of origin.
  if (s->m_type == d->m_type && s->m_type != ZTBASE_IMGTYPE_BINARY) {
    const ztbase::RegionRows sr = ztbase::RegionPixelsOf(s);
    const ztbase::RegionRows dr = ztbase::RegionPixelsOf(d);
    const std::size_t bytes = static_cast<std::size_t>(width) * ztbase::BytesPerPixel(s->m_type);
    for (ZtUInt r = 0; r < height; ++r) std::memcpy(dr.Row(r), sr.Row(r), bytes);
    return ZTBASE_ERR_OK;
  }

  const ztbase::RegionRows sr = ztbase::RegionRowsOf(s);
  const ztbase::RegionRows dr = ztbase::RegionRowsOf(d);
  const ConvertRowFn convert = kConvertRow[s->m_type][d->m_type];
  for (ZtUInt r = 0; r < height; ++r) convert(sr.Row(r), s->m_left, dr.Row(r), d->m_left, width);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_CloneImage(ZtImage src, ZtUInt type, ZtUInt origin, ZtImage* image) {
  if (!src || !image) return ZTBASE_ERR_INVALIDARG;
  const ZtImageImpl* s = ToImpl(src);
  ZtImage clone = nullptr;
  ZtResult result = ZtBase_CreateImage(ztbase::RegionWidth(s), ztbase::RegionHeight(s), type ? type : s->m_type,
                                       origin ? origin : s->m_origin, &clone);
  if (result != ZTBASE_ERR_OK) return result;
  result = ZtBase_CopyImage(src, clone);
  if (result != ZTBASE_ERR_OK) {
    ZtBase_DestroyImage(clone);
    return result;
  }
  ToImpl(clone)->m_xDpi = s->m_xDpi;
  ToImpl(clone)->m_yDpi = s->m_yDpi;
  *image = clone;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_CreateImageFromData(ZtByte* data, const ZtImageInfo* info, const ZtImageRoi* roi, ZtUInt type,
                                    ZtUInt origin, ZtImage* image) {
  ZtImage wrapper = nullptr;
  ZtResult result = ZtBase_CreateImageWithData(data, info, &wrapper);
  if (result != ZTBASE_ERR_OK) return result;
  if (roi && ZtBase_SetImageROI(wrapper, roi) != ZTBASE_ERR_OK) {
    ZtBase_DestroyImage(wrapper);
    return ZTBASE_ERR_INVALIDARG;
  }
  result = ZtBase_CloneImage(wrapper, type, origin, image);
  ZtBase_DestroyImage(wrapper);
  return result;
}
