// Row access to images handed to the writers, and creation of the images the readers return.
#ifndef IMGFMT_IMAGE_ROWS_H
#define IMGFMT_IMAGE_ROWS_H

#include <cstddef>
#include <cstdint>

#include "ZtBaseDef.h"
#include "ZtImage.h"

namespace imgfmt {

// Bounds on a decoded picture, checked before anything is allocated: a hostile header cannot
// make a reader allocate more than this.
constexpr ZtUInt kMaxDimension = 1u << 17;                      // pixels per side
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{1} << 30;  // bytes of pixel memory

ZtUInt BitsPerPixel(ZtUInt type);
// Bytes of one packed row; 0 for an invalid type.
std::size_t PackedRowBytes(ZtUInt width, ZtUInt type);
// Whether a picture of this size and type may be decoded.
bool PictureFits(std::uint64_t width, std::uint64_t height, ZtUInt type);

// Best ratios of decoded to coded bytes of the codes the readers meet: a file cannot hold more
// picture than its bytes decode to at that ratio.
constexpr std::uint64_t kDeflateRatio = 1032;  // a 258-byte match in little more than 2 bits
constexpr std::uint64_t kLzwRatio = 4096;      // 12-bit codes of strings of up to 4096 bytes
constexpr std::uint64_t kPackBitsRatio = 64;   // two bytes for a run of 128
// Whether `rawBytes` of decoded samples can come out of `codedBytes` at `ratio`; tiny pictures
// always can. Checked before the picture is allocated, so a tiny file cannot claim a huge one.
bool CodedSizeHolds(std::uint64_t codedBytes, std::uint64_t rawBytes, std::uint64_t ratio);

// The region of interest of a caller's image, rows counted from the top. Holds a converted
// copy when one was needed; the caller's image must outlive the view otherwise.
class ImageView {
 public:
  ImageView() = default;
  ImageView(const ImageView&) = delete;
  ImageView& operator=(const ImageView&) = delete;
  ~ImageView();

  // 3 for a null or unusable image.
  ZtResult Attach(ZtImage image);
  // The same region converted to `type` (a copy unless it already has that type).
  ZtResult ConvertTo(ZtUInt type, ImageView* out) const;

  ZtUInt width() const { return m_width; }
  ZtUInt height() const { return m_height; }
  ZtUInt type() const { return m_type; }
  ZtUInt xDpi() const { return m_xDpi; }
  ZtUInt yDpi() const { return m_yDpi; }
  const ZtByte* Row(ZtUInt y) const { return m_first + static_cast<std::ptrdiff_t>(y) * m_step; }
  std::size_t rowBytes() const { return PackedRowBytes(m_width, m_type); }

 private:
  ZtResult AttachRegion(ZtImage image);

  ZtImage m_image = nullptr;  // the image the rows belong to
  ZtImage m_owned = nullptr;  // a copy this view made and frees
  ZtUInt m_width = 0, m_height = 0, m_type = 0, m_xDpi = 0, m_yDpi = 0;
  const ZtByte* m_first = nullptr;
  std::ptrdiff_t m_step = 0;
};

// An image being filled by a decoder; freed unless released.
class OutImage {
 public:
  OutImage() = default;
  OutImage(const OutImage&) = delete;
  OutImage& operator=(const OutImage&) = delete;
  ~OutImage();

  // origin 2 stores the bottom row first, anything else the top row; 2 when it cannot be made.
  ZtResult Create(ZtUInt width, ZtUInt height, ZtUInt type, ZtUInt origin);
  ZtByte* Row(ZtUInt y) const;
  ZtUInt width() const { return m_width; }
  ZtUInt height() const { return m_height; }
  // Resolutions of 0 keep the base library's default.
  void SetDpi(ZtUInt x, ZtUInt y);
  ZtImage Release();

 private:
  ZtImage m_image = nullptr;
  ZtByte* m_data = nullptr;
  ZtUInt m_width = 0, m_height = 0, m_step = 0, m_origin = 0;
};

// Converts a returned image to the type the caller asked for (0 keeps it); frees the original
// when a copy was made. 3 for a type outside 0 to 6.
ZtResult ConvertLoaded(ZtImage* image, ZtUInt type);

// Row helpers shared by the codecs; `n` counts pixels.
void SwapRedBlue3(const ZtByte* src, ZtByte* dst, std::size_t n);
void SwapRedBlue4(const ZtByte* src, ZtByte* dst, std::size_t n);
void DropAlpha(const ZtByte* src, ZtByte* dst, std::size_t n, bool swapRedBlue);
void InvertBytes(const ZtByte* src, ZtByte* dst, std::size_t bytes);
// Clears the pad bits after the last pixel of a packed 1-bit row.
void ClearPadBits(ZtByte* row, ZtUInt width);

}  // namespace imgfmt

#endif
