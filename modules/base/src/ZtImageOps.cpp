// Geometry and tone operations on an image's region: quarter and half turns, mirror, flip, gray, invert.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ZtImageImpl.h"

using ztbase::RegionRows;
using ztbase::ToImpl;

namespace {

// Moves and exchanges pixels of B bytes: 4-byte pixels as one 32-bit word, 3-byte pixels byte
// by byte. memcpy keeps unaligned rows of wrapped images well defined.
template <ZtUInt B>
struct Pixel;

template <>
struct Pixel<1> {
  static void Copy(ZtByte* __restrict d, const ZtByte* __restrict s) { *d = *s; }
  static void Swap(ZtByte* a, ZtByte* b) { std::swap(*a, *b); }
};

template <>
struct Pixel<3> {
  static void Copy(ZtByte* __restrict d, const ZtByte* __restrict s) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
  static void Swap(ZtByte* a, ZtByte* b) {
    std::swap(a[0], b[0]);
    std::swap(a[1], b[1]);
    std::swap(a[2], b[2]);
  }
};

template <>
struct Pixel<4> {
  static void Copy(ZtByte* __restrict d, const ZtByte* __restrict s) {
    std::uint32_t v;
    std::memcpy(&v, s, 4);
    std::memcpy(d, &v, 4);
  }
  static void Swap(ZtByte* a, ZtByte* b) {
    std::uint32_t va, vb;
    std::memcpy(&va, a, 4);
    std::memcpy(&vb, b, 4);
    std::memcpy(a, &vb, 4);
    std::memcpy(b, &va, 4);
  }
};

// Source pixels per strip of a quarter turn: a strip's writes stay within 32 destination rows.
const ZtUInt kStrip = 32;

// Source rows of a strip moved in one pass: each pass puts 8 neighbouring pixels into each
// of the strip's 32 destination rows before moving on, instead of one, so the destination
// rows are swept an eighth as often; on a 300 dpi page this makes the turn about twice as
// fast for every pixel size (more rows per pass overflow the first-level cache again).
const ZtUInt kRowsPerPass = 8;

// Quarter turn of a W x H region: source pixel (x, y) lands in destination row
// (reverseRows ? W - 1 - x : x) and column (reverseCols ? H - 1 - y : y).
template <ZtUInt B>
void TurnPixels(const RegionRows& s, const RegionRows& d, ZtUInt width, ZtUInt height, bool reverseRows,
                bool reverseCols) {
  constexpr ZtUInt R = kRowsPerPass;
  const std::ptrdiff_t perX = reverseRows ? -d.step : d.step;  // destination step per source column
  const std::ptrdiff_t perY = reverseCols ? -static_cast<std::ptrdiff_t>(B) : static_cast<std::ptrdiff_t>(B);
  const std::ptrdiff_t srcStep = s.step;
  // Where source pixel (0, 0) goes.
  ZtByte* const origin =
      d.Row(reverseRows ? width - 1 : 0) + (reverseCols ? static_cast<std::size_t>(height - 1) * B : 0);

  ZtUInt x0 = 0;
  for (; x0 + kStrip <= width; x0 += kStrip) {
    ZtByte* column = origin + static_cast<std::ptrdiff_t>(x0) * perX;
    const ZtByte* srcRow = s.first + static_cast<std::size_t>(x0) * B;
    ZtUInt y = 0;
    for (; y + R <= height; y += R, srcRow += R * srcStep, column += R * perY) {
      const ZtByte* sp = srcRow;
      ZtByte* dp = column;
      for (ZtUInt k = 0; k < kStrip; ++k, sp += B, dp += perX)
        for (ZtUInt j = 0; j < R; ++j) Pixel<B>::Copy(dp + j * perY, sp + j * srcStep);
    }
    for (; y < height; ++y, srcRow += srcStep, column += perY) {
      const ZtByte* sp = srcRow;
      ZtByte* dp = column;
      for (ZtUInt k = 0; k < kStrip; ++k, sp += B, dp += perX) Pixel<B>::Copy(dp, sp);
    }
  }
  // Columns after the last whole strip, one at a time.
  for (ZtUInt x = x0; x < width; ++x) {
    ZtByte* dp = origin + static_cast<std::ptrdiff_t>(x) * perX;
    const ZtByte* sp = s.first + static_cast<std::size_t>(x) * B;
    for (ZtUInt y = 0; y < height; ++y, sp += srcStep, dp += perY) Pixel<B>::Copy(dp, sp);
  }
}

template <ZtUInt B>
void MirrorRowInto(const ZtByte* s, ZtByte* d, ZtUInt width) {
  ZtByte* dp = d + static_cast<std::size_t>(width - 1) * B;
  for (ZtUInt x = 0; x < width; ++x, s += B, dp -= B) Pixel<B>::Copy(dp, s);
}

// Exchanges pixel i and W - 1 - i while i < W - 1 - i; the middle pixel of an odd width stays.
template <ZtUInt B>
void MirrorRowInPlace(ZtByte* row, ZtUInt width) {
  ZtByte* a = row;
  ZtByte* b = row + static_cast<std::size_t>(width - 1) * B;
  for (; a < b; a += B, b -= B) Pixel<B>::Swap(a, b);
}

// Exchanges row a read left to right with row b read right to left.
template <ZtUInt B>
void ExchangeReversed(ZtByte* a, ZtByte* b, ZtUInt width) {
  ZtByte* bp = b + static_cast<std::size_t>(width - 1) * B;
  for (ZtUInt x = 0; x < width; ++x, a += B, bp -= B) Pixel<B>::Swap(a, bp);
}

// Operations on byte images. `d` is the destination, `s` itself when running in place; both
// regions have already been checked.
using ByteOp = void (*)(ZtImageImpl* s, ZtImageImpl* d);

template <ZtUInt B>
void MirrorPixels(ZtImageImpl* s, ZtImageImpl* d) {
  const RegionRows sr = ztbase::RegionPixelsOf(s);
  const RegionRows dr = ztbase::RegionPixelsOf(d);
  const ZtUInt width = ztbase::RegionWidth(s);
  const ZtUInt height = ztbase::RegionHeight(s);
  for (ZtUInt y = 0; y < height; ++y) {
    if (s == d)
      MirrorRowInPlace<B>(sr.Row(y), width);
    else
      MirrorRowInto<B>(sr.Row(y), dr.Row(y), width);
  }
}

void FlipPixels(ZtImageImpl* s, ZtImageImpl* d) {
  const RegionRows sr = ztbase::RegionPixelsOf(s);
  const RegionRows dr = ztbase::RegionPixelsOf(d);
  const std::size_t bytes = static_cast<std::size_t>(ztbase::RegionWidth(s)) * ztbase::BytesPerPixel(s->m_type);
  const ZtUInt height = ztbase::RegionHeight(s);
  if (s == d) {
    for (ZtUInt i = 0; i < height / 2; ++i) {
      ZtByte* a = sr.Row(i);
      std::swap_ranges(a, a + bytes, sr.Row(height - 1 - i));
    }
  } else {
    for (ZtUInt i = 0; i < height; ++i) std::memcpy(dr.Row(height - 1 - i), sr.Row(i), bytes);
  }
}

template <ZtUInt B>
void Rotate180Pixels(ZtImageImpl* s, ZtImageImpl* d) {
  const RegionRows sr = ztbase::RegionPixelsOf(s);
  const RegionRows dr = ztbase::RegionPixelsOf(d);
  const ZtUInt width = ztbase::RegionWidth(s);
  const ZtUInt height = ztbase::RegionHeight(s);
  if (s == d) {
    for (ZtUInt i = 0; i < height / 2; ++i) ExchangeReversed<B>(sr.Row(i), sr.Row(height - 1 - i), width);
    if (height % 2) MirrorRowInPlace<B>(sr.Row(height / 2), width);
  } else {
    for (ZtUInt i = 0; i < height; ++i) MirrorRowInto<B>(sr.Row(i), dr.Row(height - 1 - i), width);
  }
}

// Every byte of the region rows becomes its complement, alpha included.
void ReversePixels(ZtImageImpl* s, ZtImageImpl* d) {
  const RegionRows sr = ztbase::RegionPixelsOf(s);
  const RegionRows dr = ztbase::RegionPixelsOf(d);
  const std::size_t bytes = static_cast<std::size_t>(ztbase::RegionWidth(s)) * ztbase::BytesPerPixel(s->m_type);
  const ZtUInt height = ztbase::RegionHeight(s);
  for (ZtUInt y = 0; y < height; ++y) {
    const ZtByte* sp = sr.Row(y);
    ZtByte* dp = dr.Row(y);
    for (std::size_t k = 0; k < bytes; ++k) dp[k] = static_cast<ZtByte>(255 - sp[k]);
  }
}

// The three colour bytes become (76 R + 150 G + 30 B) >> 8; the alpha byte is left as it is.
template <ZtUInt B, ZtUInt kRed>
void GrayColourPixels(ZtImageImpl* s, ZtImageImpl* d) {
  const RegionRows sr = ztbase::RegionPixelsOf(s);
  const RegionRows dr = ztbase::RegionPixelsOf(d);
  const ZtUInt width = ztbase::RegionWidth(s);
  const ZtUInt height = ztbase::RegionHeight(s);
  for (ZtUInt y = 0; y < height; ++y) {
    const ZtByte* sp = sr.Row(y);
    ZtByte* dp = dr.Row(y);
    for (ZtUInt x = 0; x < width; ++x, sp += B, dp += B) {
      const ZtByte g = static_cast<ZtByte>((76u * sp[kRed] + 150u * sp[1] + 30u * sp[2 - kRed]) >> 8);
      dp[0] = dp[1] = dp[2] = g;
    }
  }
}

// The byte operation for an image type; binary images are worked on as gray (1 byte).
template <template <ZtUInt> class Op>
ByteOp ForType(ZtUInt type) {
  const ZtUInt bytes = ztbase::BytesPerPixel(type);
  return bytes <= 1 ? &Op<1>::Run : bytes == 3 ? &Op<3>::Run : &Op<4>::Run;
}

template <ZtUInt B>
struct Mirror {
  static void Run(ZtImageImpl* s, ZtImageImpl* d) { MirrorPixels<B>(s, d); }
};
template <ZtUInt B>
struct Rotate180 {
  static void Run(ZtImageImpl* s, ZtImageImpl* d) { Rotate180Pixels<B>(s, d); }
};

// 0 when dst is null, src itself, or of src's type with a region of the same size.
ZtResult CheckSameShape(ZtImage src, ZtImage dst) {
  if (!src) return ZTBASE_ERR_INVALIDARG;
  if (!dst || dst == src) return ZTBASE_ERR_OK;
  const ZtImageImpl* s = ToImpl(src);
  const ZtImageImpl* d = ToImpl(dst);
  if (s->m_type != d->m_type) return ZTBASE_ERR_MISMATCH;
  if (ztbase::RegionWidth(s) != ztbase::RegionWidth(d) || ztbase::RegionHeight(s) != ztbase::RegionHeight(d))
    return ZTBASE_ERR_MISMATCH;
  return ZTBASE_ERR_OK;
}

// 0 when dst is a distinct image of src's type whose region is src's region turned.
ZtResult CheckTurned(ZtImage src, ZtImage dst) {
  if (!src || !dst || dst == src) return ZTBASE_ERR_INVALIDARG;
  const ZtImageImpl* s = ToImpl(src);
  const ZtImageImpl* d = ToImpl(dst);
  if (s->m_type != d->m_type) return ZTBASE_ERR_MISMATCH;
  if (ztbase::RegionHeight(d) != ztbase::RegionWidth(s) || ztbase::RegionWidth(d) != ztbase::RegionHeight(s))
    return ZTBASE_ERR_MISMATCH;
  return ZTBASE_ERR_OK;
}

// Binary images are worked on as gray: the region is cloned to gray (255 for 1, 0 for 0), the
// operation runs in place on the clone, and the copy back thresholds it into dst's region, or
// into src's own region when running in place, so bits outside the region keep their values.
ZtResult SameShapeThroughGray(ZtImage src, ZtImage dst, ByteOp op) {
  ZtImage gray = nullptr;
  ZtResult result = ZtBase_CloneImage(src, ZTBASE_IMGTYPE_GRAY, 0, &gray);
  if (result != ZTBASE_ERR_OK) return result;
  op(ToImpl(gray), ToImpl(gray));
  result = ZtBase_CopyImage(gray, dst);
  ZtBase_DestroyImage(gray);
  return result;
}

// Checks, then runs a member that may work in place.
ZtResult RunSameShape(ZtImage src, ZtImage dst, ByteOp op) {
  const ZtResult check = CheckSameShape(src, dst);
  if (check != ZTBASE_ERR_OK) return check;
  if (!dst) dst = src;
  if (ToImpl(src)->m_type == ZTBASE_IMGTYPE_BINARY) return SameShapeThroughGray(src, dst, op);
  op(ToImpl(src), ToImpl(dst));
  return ZTBASE_ERR_OK;
}

// Checks, then runs a quarter turn; binary images turn as gray between two temporaries.
ZtResult RunTurn(ZtImage src, ZtImage dst, bool reverseRows, bool reverseCols) {
  const ZtResult check = CheckTurned(src, dst);
  if (check != ZTBASE_ERR_OK) return check;
  const ZtImageImpl* s = ToImpl(src);

  if (s->m_type == ZTBASE_IMGTYPE_BINARY) {
    ZtImage gray = nullptr;
    ZtResult result = ZtBase_CloneImage(src, ZTBASE_IMGTYPE_GRAY, 0, &gray);
    if (result != ZTBASE_ERR_OK) return result;
    ZtImage turned = nullptr;
    result = ZtBase_CreateImage(ztbase::RegionHeight(s), ztbase::RegionWidth(s), ZTBASE_IMGTYPE_GRAY,
                                ToImpl(gray)->m_origin, &turned);
    if (result == ZTBASE_ERR_OK) {
      const ZtImageImpl* g = ToImpl(gray);
      TurnPixels<1>(ztbase::RegionPixelsOf(g), ztbase::RegionPixelsOf(ToImpl(turned)), ztbase::RegionWidth(g),
                    ztbase::RegionHeight(g), reverseRows, reverseCols);
      result = ZtBase_CopyImage(turned, dst);
      ZtBase_DestroyImage(turned);
    }
    ZtBase_DestroyImage(gray);
    return result;
  }

  const RegionRows sr = ztbase::RegionPixelsOf(s);
  const RegionRows dr = ztbase::RegionPixelsOf(ToImpl(dst));
  const ZtUInt width = ztbase::RegionWidth(s);
  const ZtUInt height = ztbase::RegionHeight(s);
  switch (ztbase::BytesPerPixel(s->m_type)) {
    case 1:
      TurnPixels<1>(sr, dr, width, height, reverseRows, reverseCols);
      break;
    case 3:
      TurnPixels<3>(sr, dr, width, height, reverseRows, reverseCols);
      break;
    default:
      TurnPixels<4>(sr, dr, width, height, reverseRows, reverseCols);
      break;
  }
  return ZTBASE_ERR_OK;
}

}  // namespace

ZtResult ZtBase_ImageMirror(ZtImage src, ZtImage dst) {
  if (!src) return ZTBASE_ERR_INVALIDARG;
  return RunSameShape(src, dst, ForType<Mirror>(ToImpl(src)->m_type));
}

ZtResult ZtBase_ImageFlip(ZtImage src, ZtImage dst) { return RunSameShape(src, dst, &FlipPixels); }

ZtResult ZtBase_ImageRotate180(ZtImage src, ZtImage dst) {
  if (!src) return ZTBASE_ERR_INVALIDARG;
  return RunSameShape(src, dst, ForType<Rotate180>(ToImpl(src)->m_type));
}

// (x, y) -> (y, W - 1 - x)
ZtResult ZtBase_ImageRotateLeft(ZtImage src, ZtImage dst) { return RunTurn(src, dst, true, false); }

// (x, y) -> (H - 1 - y, x)
ZtResult ZtBase_ImageRotateRight(ZtImage src, ZtImage dst) { return RunTurn(src, dst, false, true); }

// (x, y) -> (H - 1 - y, W - 1 - x)
ZtResult ZtBase_ImageRotateLeftMirror(ZtImage src, ZtImage dst) { return RunTurn(src, dst, true, true); }

// (x, y) -> (y, x): the transpose
ZtResult ZtBase_ImageRotateRightMirror(ZtImage src, ZtImage dst) { return RunTurn(src, dst, false, false); }

ZtResult ZtBase_ImageGrayscale(ZtImage src, ZtImage dst) {
  const ZtResult check = CheckSameShape(src, dst);
  if (check != ZTBASE_ERR_OK) return check;
  const bool inPlace = !dst || dst == src;
  switch (ToImpl(src)->m_type) {
    case ZTBASE_IMGTYPE_BINARY:
    case ZTBASE_IMGTYPE_GRAY:
      // Already gray: a distinct destination gets a plain copy.
      return inPlace ? ZTBASE_ERR_OK : ZtBase_CopyImage(src, dst);
    case ZTBASE_IMGTYPE_BGR:
      GrayColourPixels<3, 2>(ToImpl(src), ToImpl(inPlace ? src : dst));
      break;
    case ZTBASE_IMGTYPE_RGB:
      GrayColourPixels<3, 0>(ToImpl(src), ToImpl(inPlace ? src : dst));
      break;
    case ZTBASE_IMGTYPE_BGRA:
      GrayColourPixels<4, 2>(ToImpl(src), ToImpl(inPlace ? src : dst));
      break;
    default:  // RGBA
      GrayColourPixels<4, 0>(ToImpl(src), ToImpl(inPlace ? src : dst));
      break;
  }
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_ReverseImage(ZtImage src, ZtImage dst) { return RunSameShape(src, dst, &ReversePixels); }
