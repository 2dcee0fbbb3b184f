// Image object: creation of owning and wrapping images, destruction, accessors and pixel reads.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "ZtImageImpl.h"
#include "ZtImagePool.h"

using ztbase::ToHandle;
using ztbase::ToImpl;

namespace {

// Creates, describes and destroys image records and reads single pixels. An image either owns
// pixel memory taken from the pool or refers to memory of the caller; the own flag set at creation
// decides what destruction releases. Both creation paths check type, origin and 32-bit size limits
// before they build the record through one helper, and the accessors rely on those checks instead
// of repeating them. Handles are tested for null only, and nothing here locks a record.
const ZtUInt kDefaultDpi = 96;

// Bits of one row before padding, plus the 31 bits that the owning stride may round up by;
// false when that does not fit the 32-bit sizes the record holds.
bool RowBitsFit(ZtUInt width, ZtUInt type, std::uint64_t* bits) {
  *bits = static_cast<std::uint64_t>(width) * ztbase::BitsPerPixel(type);
  // With 32-bit pixels the widest row is 134217727 pixels: 4294967264 + 31 is exactly UINT32_MAX.
  // The type must be checked beforehand, because BitsPerPixel uses it as a table index.
  return *bits + 31 <= UINT32_MAX;
}

// Multiplies in 64 bits; in 32 bits a step of 65536 with 65536 rows would wrap to 0 and pass.
bool SizeFits(ZtUInt widthStep, ZtUInt height) {
  return static_cast<std::uint64_t>(widthStep) * height <= UINT32_MAX;
}

// Callers must have run SizeFits, since m_size is a 32-bit product. On failure it returns null and
// leaves data alone, so an owning caller has to release the pixels itself.
ZtImageImpl* NewRecord(ZtByte* data, ZtUInt own, ZtUInt width, ZtUInt height, ZtUInt type, ZtUInt widthStep,
                       ZtUInt origin) {
  // This form of new leaves the fields unset, so a field added to the record needs its assignment
  // here. The region starts as the whole image.
  ZtImageImpl* img = new (std::nothrow) ZtImageImpl;
  if (!img) return nullptr;
  img->m_data = data;
  img->m_size = widthStep * height;
  img->m_own = own;
  img->m_width = width;
  img->m_height = height;
  img->m_type = type;
  img->m_widthStep = widthStep;
  img->m_origin = origin;
  img->m_left = 0;
  img->m_top = 0;
  img->m_right = width;
  img->m_bottom = height;
  img->m_xDpi = kDefaultDpi;
  img->m_yDpi = kDefaultDpi;
  return img;
}

}  // namespace

// The pixels are not cleared here, and the output handle is written only on success.
ZtResult ZtBase_CreateImage(ZtUInt width, ZtUInt height, ZtUInt type, ZtUInt origin, ZtImage* image) {
  if (!image || width == 0 || height == 0 || !ztbase::IsImageOrigin(origin) || !ztbase::IsImageType(type))
    return ZTBASE_ERR_INVALIDARG;
  std::uint64_t bits = 0;
  if (!RowBitsFit(width, type, &bits)) return ZTBASE_ERR_INVALIDARG;
  // Owned rows are padded to a multiple of 4 bytes.
  const ZtUInt widthStep = static_cast<ZtUInt>(((bits + 31) & ~std::uint64_t{31}) / 8);
  if (!SizeFits(widthStep, height)) return ZTBASE_ERR_INVALIDARG;

  // The same byte count goes to the pool on release, both on the failure path below and in
  // ZtBase_DestroyImage.
  const std::size_t bytes = static_cast<std::size_t>(widthStep) * height;
  ZtByte* data = ztbase::AcquirePixels(bytes);
  if (!data) return ZTBASE_ERR_OUTOFMEMORY;
  ZtImageImpl* img = NewRecord(data, 1, width, height, type, widthStep, origin);
  if (!img) {
    ztbase::ReleasePixels(data, bytes);
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  *image = ToHandle(img);
  return ZTBASE_ERR_OK;
}

// Wraps the caller's memory without copying it, so data must outlive the image. The length of the
// buffer cannot be checked here; the caller answers for it.
ZtResult ZtBase_CreateImageWithData(ZtByte* data, const ZtImageInfo* info, ZtImage* image) {
  if (!data || !info || !image) return ZTBASE_ERR_INVALIDARG;
  if (info->width == 0 || info->height == 0 || !ztbase::IsImageOrigin(info->origin) ||
      !ztbase::IsImageType(info->type))
    return ZTBASE_ERR_INVALIDARG;
  std::uint64_t bits = 0;
  if (!RowBitsFit(info->width, info->type, &bits)) return ZTBASE_ERR_INVALIDARG;
  // A wrapped row needs only whole bytes, not 4-byte padding: 10 binary pixels need a step of at
  // least 2, while an owned image would use 4.
  if (info->widthStep < (bits + 7) / 8 || !SizeFits(info->widthStep, info->height)) return ZTBASE_ERR_INVALIDARG;

  ZtImageImpl* img = NewRecord(data, 0, info->width, info->height, info->type, info->widthStep, info->origin);
  if (!img) return ZTBASE_ERR_OUTOFMEMORY;
  *image = ToHandle(img);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_DestroyImage(ZtImage image) {
  if (!image) return ZTBASE_ERR_INVALIDARG;
  ZtImageImpl* img = ToImpl(image);
  // Recomputes the count used at creation, so step and height must not change during the life of
  // an owning image. Wrapped memory stays with the caller.
  if (img->m_own == 1) ztbase::ReleasePixels(img->m_data, static_cast<std::size_t>(img->m_widthStep) * img->m_height);
  delete img;
  return ZTBASE_ERR_OK;
}

// Lends the first stored row, which is the bottom row of the picture when the origin is bottom.
// For an owning image the pointer ends with the image.
ZtResult ZtBase_GetImageData(ZtImage image, ZtByte** data) {
  if (!image || !data) return ZTBASE_ERR_INVALIDARG;
  *data = ToImpl(image)->m_data;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetImageInfo(ZtImage image, ZtImageInfo* info) {
  if (!image || !info) return ZTBASE_ERR_INVALIDARG;
  const ZtImageImpl* img = ToImpl(image);
  info->width = img->m_width;
  info->height = img->m_height;
  info->type = img->m_type;
  info->widthStep = img->m_widthStep;
  info->origin = img->m_origin;
  return ZTBASE_ERR_OK;
}

// Coordinates count from the top left of the whole image, whatever the origin and the region of
// interest. Types without alpha report alpha 0.
ZtResult ZtBase_GetImagePixel(ZtImage image, ZtUInt x, ZtUInt y, ZtImagePixel* pixel) {
  if (!image || !pixel) return ZTBASE_ERR_INVALIDARG;
  const ZtImageImpl* img = ToImpl(image);
  if (x >= img->m_width || y >= img->m_height) return ZTBASE_ERR_INVALIDARG;

  const ZtByte* row = ztbase::PictureRow(img, y);
  ZtImagePixel px = {0, 0, 0, 0};
  switch (img->m_type) {
    case ZTBASE_IMGTYPE_BINARY:
      px.r = px.g = px.b = ztbase::GetBit(row, x) ? 255 : 0;
      break;
    case ZTBASE_IMGTYPE_GRAY:
      px.r = px.g = px.b = row[x];
      break;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_BGRA: {
      // For BGR and x = 2 the pixel starts at byte 6: blue at 6, green at 7, red at 8.
      const ZtByte* p = row + static_cast<std::size_t>(x) * ztbase::BytesPerPixel(img->m_type);
      px.b = p[0];
      px.g = p[1];
      px.r = p[2];
      if (img->m_type == ZTBASE_IMGTYPE_BGRA) px.alpha = p[3];
      break;
    }
    default: {  // RGB, RGBA
      const ZtByte* p = row + static_cast<std::size_t>(x) * ztbase::BytesPerPixel(img->m_type);
      px.r = p[0];
      px.g = p[1];
      px.b = p[2];
      if (img->m_type == ZTBASE_IMGTYPE_RGBA) px.alpha = p[3];
      break;
    }
  }
  *pixel = px;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetImageROI(ZtImage image, ZtImageRoi* roi) {
  if (!image || !roi) return ZTBASE_ERR_INVALIDARG;
  const ZtImageImpl* img = ToImpl(image);
  roi->left = img->m_left;
  roi->top = img->m_top;
  roi->right = img->m_right;
  roi->bottom = img->m_bottom;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_SetImageROI(ZtImage image, const ZtImageRoi* roi) {
  if (!image || !roi) return ZTBASE_ERR_INVALIDARG;
  ZtImageImpl* img = ToImpl(image);
  // Requires a non-empty region inside the image, so that the unsigned width and height
  // differences cannot wrap. A rejected region leaves the previous one in force.
  if (!(roi->left < roi->right && roi->right <= img->m_width && roi->top < roi->bottom &&
        roi->bottom <= img->m_height))
    return ZTBASE_ERR_INVALIDARG;
  img->m_left = roi->left;
  img->m_top = roi->top;
  img->m_right = roi->right;
  img->m_bottom = roi->bottom;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_ResetImageROI(ZtImage image) {
  if (!image) return ZTBASE_ERR_INVALIDARG;
  ZtImageImpl* img = ToImpl(image);
  img->m_left = 0;
  img->m_top = 0;
  img->m_right = img->m_width;
  img->m_bottom = img->m_height;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetImageDpi(ZtImage image, ZtUInt* xDpi, ZtUInt* yDpi) {
  if (!image || !xDpi || !yDpi) return ZTBASE_ERR_INVALIDARG;
  *xDpi = ToImpl(image)->m_xDpi;
  *yDpi = ToImpl(image)->m_yDpi;
  return ZTBASE_ERR_OK;
}

// Stores the values unchecked, zero included; pixels and dimensions stay as they are.
ZtResult ZtBase_SetImageDpi(ZtImage image, ZtUInt xDpi, ZtUInt yDpi) {
  if (!image) return ZTBASE_ERR_INVALIDARG;
  ToImpl(image)->m_xDpi = xDpi;
  ToImpl(image)->m_yDpi = yDpi;
  return ZTBASE_ERR_OK;
}
