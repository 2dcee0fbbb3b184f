// Row access to images handed to the writers, and creation of the images the readers return.
#include "image_rows.h"

namespace imgfmt {

// Gives codecs plain access to pixel rows whatever the storage order or region of the image behind
// them. ImageView resolves a caller's region into a first row and a signed step, so Row(y) counts
// down from the top, and it frees only a clone it made itself. OutImage goes the other way:
// Create, fill through Row, SetDpi, then Release to hand over ownership. The size checks rest on
// BitsPerPixel, whose 0 for an unknown type makes PictureFits and AttachRegion refuse the image.
ZtUInt BitsPerPixel(ZtUInt type) {
  switch (type) {
    case ZTBASE_IMGTYPE_BINARY: return 1;
    case ZTBASE_IMGTYPE_GRAY: return 8;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_RGB: return 24;
    case ZTBASE_IMGTYPE_BGRA:
    case ZTBASE_IMGTYPE_RGBA: return 32;
    default: return 0;
  }
}

// Rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2. The cast comes first so the
// product is formed in size_t.
std::size_t PackedRowBytes(ZtUInt width, ZtUInt type) {
  return (static_cast<std::size_t>(width) * BitsPerPixel(type) + 7) / 8;
}

bool PictureFits(std::uint64_t width, std::uint64_t height, ZtUInt type) {
  // Bounding the sides first keeps the products below far from overflow: 2^17 pixels of 32 bits
  // make 2^19 bytes a row and 2^36 in all.
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) return false;
  const std::uint64_t bits = BitsPerPixel(type);
  if (bits == 0) return false;
  // Rows are padded to 4 bytes by the base library.
  const std::uint64_t stride = ((width * bits + 31) / 32) * 4;
  // Ten 24-bit pixels are 240 bits, (240 + 31) / 32 = 8 words, so 32 bytes. Both sides at the
  // maximum fail even at 1 bit: 16384 * 131072 is 2^31.
  return stride * height <= kMaxImageBytes;
}

bool CodedSizeHolds(std::uint64_t codedBytes, std::uint64_t rawBytes, std::uint64_t ratio) {
  constexpr std::uint64_t kSlack = 1u << 16;  // headers, padding and small pictures
  // This return also keeps the subtraction below from wrapping.
  if (rawBytes <= kSlack) return true;
  // Divides rather than multiplying codedBytes, which could overflow. At ratio 64, 1,065,536 raw
  // bytes need 1,000,000 / 64 = 15,625 coded ones.
  return codedBytes >= (rawBytes - kSlack) / ratio;
}

ImageView::~ImageView() {
  if (m_owned) ZtBase_DestroyImage(m_owned);
}

ZtResult ImageView::Attach(ZtImage image) {
  if (!image) return ZTBASE_ERR_INVALIDARG;
  ZtImageInfo info;
  ZtImageRoi roi;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || ZtBase_GetImageROI(image, &roi) != ZTBASE_ERR_OK)
    return ZTBASE_ERR_INVALIDARG;
  // Right and bottom are exclusive. Refusing empty regions here keeps height - 1 - top in
  // AttachRegion from going below 0.
  if (roi.right <= roi.left || roi.bottom <= roi.top || roi.right > info.width || roi.bottom > info.height)
    return ZTBASE_ERR_INVALIDARG;
  // A 1-bit region that does not start on a byte is copied so that rows start with its first pixel.
  if (info.type == ZTBASE_IMGTYPE_BINARY && (roi.left % 8) != 0) {
    // With left = 3 the byte offset would be 3 / 8 = 0 and each row would start three pixels
    // early; left = 16 gives exactly 2 and needs no clone.
    ZtImage copy = nullptr;
    const ZtResult result = ZtBase_CloneImage(image, 0, ZTBASE_IMGORIGIN_TOP, &copy);
    if (result != ZTBASE_ERR_OK) return result;
    // Stored before AttachRegion, so the destructor frees the clone even if that call fails.
    m_owned = copy;
    return AttachRegion(copy);
  }
  return AttachRegion(image);
}

// Queries the image afresh because it may be a clone with its own size and region. The fields
// change only after the checks have passed.
ZtResult ImageView::AttachRegion(ZtImage image) {
  ZtImageInfo info;
  ZtImageRoi roi;
  ZtByte* data = nullptr;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || ZtBase_GetImageROI(image, &roi) != ZTBASE_ERR_OK ||
      ZtBase_GetImageData(image, &data) != ZTBASE_ERR_OK || !data || BitsPerPixel(info.type) == 0)
    return ZTBASE_ERR_INVALIDARG;
  m_image = image;
  m_width = roi.right - roi.left;
  m_height = roi.bottom - roi.top;
  m_type = info.type;
  ZtBase_GetImageDpi(image, &m_xDpi, &m_yDpi);
  // Five 24-bit pixels in gives 15 bytes. For 1-bit images the division is exact only when left is
  // a multiple of 8.
  const std::size_t left = static_cast<std::size_t>(roi.left) * BitsPerPixel(info.type) / 8;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(info.widthStep);
  if (info.origin == ZTBASE_IMGORIGIN_BOTTOM) {
    // With height 100 and top 10 the first row is stored row 89, and the negative step takes
    // Row(1) to 88.
    m_first = data + static_cast<std::size_t>(info.height - 1 - roi.top) * info.widthStep + left;
    m_step = -step;
  } else {
    m_first = data + static_cast<std::size_t>(roi.top) * info.widthStep + left;
    m_step = step;
  }
  return ZTBASE_ERR_OK;
}

// Clones even when the type already matches. The clone belongs to `out`, which should be a fresh
// view and does not depend on this one afterwards.
ZtResult ImageView::ConvertTo(ZtUInt type, ImageView* out) const {
  ZtImage copy = nullptr;
  const ZtResult result = ZtBase_CloneImage(m_image, type, ZTBASE_IMGORIGIN_TOP, &copy);
  if (result != ZTBASE_ERR_OK) return result;
  out->m_owned = copy;
  return out->AttachRegion(copy);
}

OutImage::~OutImage() {
  if (m_image) ZtBase_DestroyImage(m_image);
}

ZtResult OutImage::Create(ZtUInt width, ZtUInt height, ZtUInt type, ZtUInt origin) {
  // A zero side or unknown type gets the same code as a picture over the limits.
  if (!PictureFits(width, height, type)) return ZTBASE_ERR_OUTOFMEMORY;
  m_origin = origin == ZTBASE_IMGORIGIN_BOTTOM ? ZTBASE_IMGORIGIN_BOTTOM : ZTBASE_IMGORIGIN_TOP;
  ZtImage image = nullptr;
  const ZtResult result = ZtBase_CreateImage(width, height, type, m_origin, &image);
  if (result != ZTBASE_ERR_OK) return result == ZTBASE_ERR_INVALIDARG ? ZTBASE_ERR_OUTOFMEMORY : result;
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &m_data);
  m_image = image;
  m_width = width;
  m_height = height;
  m_step = info.widthStep;
  return ZTBASE_ERR_OK;
}

// y must be below height(). In a bottom-first image of 100 rows, Row(0) is stored row 99.
ZtByte* OutImage::Row(ZtUInt y) const {
  const ZtUInt stored = m_origin == ZTBASE_IMGORIGIN_BOTTOM ? m_height - 1 - y : y;
  return m_data + static_cast<std::size_t>(stored) * m_step;
}

// One zero drops both values. It has no effect before Create or after Release.
void OutImage::SetDpi(ZtUInt x, ZtUInt y) {
  if (m_image && x > 0 && y > 0) ZtBase_SetImageDpi(m_image, x, y);
}

ZtImage OutImage::Release() {
  ZtImage image = m_image;
  // Without this the destructor would free an image the caller now owns.
  m_image = nullptr;
  return image;
}

// On failure `*image` is left as it was and still belongs to the caller.
ZtResult ConvertLoaded(ZtImage* image, ZtUInt type) {
  if (type == 0) return ZTBASE_ERR_OK;
  // Also keeps the index into kBits within its seven entries.
  if (type > ZTBASE_IMGTYPE_RGBA) return ZTBASE_ERR_INVALIDARG;
  ZtImageInfo info;
  ZtBase_GetImageInfo(*image, &info);
  if (info.type == type) return ZTBASE_ERR_OK;
  // A small page read into a wider type (1 bit into 32) may need far more than any page of the
  // library's bound: refused as the read itself is.
  static const unsigned kBits[] = {0, 1, 8, 24, 24, 32, 32};
  // A 60000 by 60000 page takes 450,000,000 bytes at 1 bit and fits, but 14,400,000,000 at 32 bits
  // and is refused.
  const std::uint64_t rowBytes = ((std::uint64_t)info.width * kBits[type] + 31) / 32 * 4;
  if (rowBytes * info.height > kMaxImageBytes) return ZTBASE_ERR_OUTOFMEMORY;
  ZtImage copy = nullptr;
  const ZtResult result = ZtBase_CloneImage(*image, type, 0, &copy);
  if (result != ZTBASE_ERR_OK) return result;
  // Freed only once the clone exists.
  ZtBase_DestroyImage(*image);
  *image = copy;
  return ZTBASE_ERR_OK;
}

void SwapRedBlue3(const ZtByte* src, ZtByte* dst, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i, src += 3, dst += 3) {
    // Reading the whole pixel before writing lets src and dst be the same row.
    const ZtByte a = src[0], b = src[1], c = src[2];
    dst[0] = c;
    dst[1] = b;
    dst[2] = a;
  }
}

void SwapRedBlue4(const ZtByte* src, ZtByte* dst, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i, src += 4, dst += 4) {
    const ZtByte a = src[0], b = src[1], c = src[2], d = src[3];
    dst[0] = c;
    dst[1] = b;
    dst[2] = a;
    dst[3] = d;
  }
}

// When swapping, src and dst must not be the same buffer: dst[0] would overwrite src[0] before
// dst[2] reads it.
void DropAlpha(const ZtByte* src, ZtByte* dst, std::size_t n, bool swapRedBlue) {
  for (std::size_t i = 0; i < n; ++i, src += 4, dst += 3) {
    dst[0] = swapRedBlue ? src[2] : src[0];
    dst[1] = src[1];
    dst[2] = swapRedBlue ? src[0] : src[2];
  }
}

// Pad bits of a 1-bit row are flipped too; ClearPadBits can zero them afterwards.
void InvertBytes(const ZtByte* src, ZtByte* dst, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) dst[i] = static_cast<ZtByte>(~src[i]);
}

void ClearPadBits(ZtByte* row, ZtUInt width) {
  const ZtUInt rem = width % 8;
  // Width 10 leaves 2 pixels in row[1], so the mask is 0xC0. When the width is a multiple of 8
  // there is no partial byte, and row[width / 8] would lie past the packed row.
  if (rem) row[width / 8] &= static_cast<ZtByte>(0xFFu << (8 - rem));
}

}  // namespace imgfmt
