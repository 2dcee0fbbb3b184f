// The format codecs behind the flat interface: page sources that decode files held in memory,
// single-image encoders and multi-page writers.
#ifndef IMGFMT_CODECS_H
#define IMGFMT_CODECS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "ZtImgFmt.h"
#include "file_io.h"
#include "image_rows.h"

namespace imgfmt {

using Bytes = std::vector<std::uint8_t>;

// Per-page facts a source gives without decoding pixels; resolutions 0 when the file has none.
struct PageInfo {
  ZtUInt width = 0;
  ZtUInt height = 0;
  ZtUInt type = 0;
  ZtUInt xDpi = 0;
  ZtUInt yDpi = 0;
};

// A JPEG page's coded data as its file holds it, for a writer that stores it unchanged.
struct CodedJpeg {
  const std::uint8_t* data = nullptr;  // the source's bytes, valid while the source lives
  std::size_t size = 0;
  PageInfo info;  // grey or RGB; the resolution as stored (0 when none)
};

// One opened file. Sources check every size and offset against the bytes they hold; a page
// that cannot be decoded whole gives ZTIMGFMT_ERR_FILEDATA and no image.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual ZtUInt PageCount() const = 0;
  virtual ZtResult Info(ZtUInt page, PageInfo* info) = 0;
  // The page in its own type; origin as for OutImage.
  virtual ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) = 0;
  // The page reduced for a preview to no less than minWidth × minHeight (see ReduceImage); a
  // source that can decode at a smaller size does so.
  virtual ZtResult DecodeReduced(ZtUInt page, ZtUInt minWidth, ZtUInt minHeight, ZtUInt origin, ZtImage* image);
  // A page whose coded data a PDF can hold as it is: 0 and the data, 0 and no data when the page
  // is not such a page. Only the header is read: the taker checks the data (CheckCodedJpeg).
  virtual ZtResult CodedJpegPage(ZtUInt page, CodedJpeg* coded) {
    coded->data = nullptr;
    return ZTBASE_ERR_OK;
  }
};

// Decodes every coefficient of JPEG data without keeping its pixels: 0, or the failure a load of it
// would give.
ZtResult CheckCodedJpeg(const std::uint8_t* data, std::size_t size);

// A copy of the image reduced by the largest whole factor, the same in both directions, that
// keeps it at least minWidth × minHeight; each pixel is the rounded mean of its box (the last
// boxes of a row or column take what remains). 1-bit images reduce to grey. An image that no
// factor of 2 or more fits is copied whole in its own type.
ZtResult ReduceImage(const ImageView& image, ZtUInt minWidth, ZtUInt minHeight, ZtUInt origin, ZtImage* reduced);

// Opens `bytes` (which the source takes) as the given format: 11 when they are not a
// readable file of it, 6 for a format without a reader.
ZtResult OpenPageSource(ZtUInt format, FileBytes bytes, std::unique_ptr<PageSource>* source);

// TIFF pages also tell their compression and stored resolution.
class TiffPageSource : public PageSource {
 public:
  virtual ZtResult Details(ZtUInt page, ZtImgFmtTiffInfo* info) = 0;
};
ZtResult OpenTiffSource(FileBytes bytes, std::unique_ptr<TiffPageSource>* source);

ZtResult OpenJpegSource(FileBytes bytes, std::unique_ptr<PageSource>* source);
ZtResult OpenPngSource(FileBytes bytes, std::unique_ptr<PageSource>* source);
ZtResult OpenBmpSource(FileBytes bytes, std::unique_ptr<PageSource>* source);
ZtResult OpenPnmSource(FileBytes bytes, std::unique_ptr<PageSource>* source);
ZtResult OpenGifSource(FileBytes bytes, std::unique_ptr<PageSource>* source);
ZtResult OpenPdfSource(FileBytes bytes, std::unique_ptr<PageSource>* source);

// Options of one written page, resolved from the caller's records.
struct PageOptions {
  ZtUInt jpegQuality = 80;
  ZtUInt compression = ZTIMGFMT_TIFF_LZW;
  ZtUInt compressionQuality = 80;
  // TIFF writer's explicit resolution; otherwise the image's dpi is written.
  bool explicitResolution = false;
  std::uint16_t resolutionUnit = 2;
  float xResolution = 0;
  float yResolution = 0;
  ZtUInt gifDelay = 200;  // hundredths of a second
  ZtUInt gifTransparent = ZTIMGFMT_GIF_NOTRANSPARENT;
};

PageOptions OptionsFromSaveInfo(const ZtImgFmtSaveInfo* info);
// Clamps a quality to 1..100 (libjpeg's own range).
int ClampQuality(ZtUInt quality);

// Single-image encoders.
ZtResult EncodeJpeg(const ImageView& image, int quality, ByteSink* sink);
ZtResult EncodePng(const ImageView& image, ByteSink* sink);
ZtResult EncodeBmp(const ImageView& image, ByteSink* sink);
// `format` is ZTIMGFMT_TYPE_PPM, _PGM or _PBM.
ZtResult EncodePnm(const ImageView& image, ZtUInt format, ByteSink* sink);

// Multi-page writers over a file opened by the caller; Finish completes the file's bytes
// (the caller commits it).
class PageWriter {
 public:
  virtual ~PageWriter() = default;
  // 0 and the page stored, or a failure with nothing of the page left in the file.
  virtual ZtResult AddPage(const ImageView& image, const PageOptions& options) = 0;
  // Writers that can store a JPEG page's coded data unchanged (PDF) take it here, with its data
  // not yet checked (CheckCodedJpeg): a damaged page fails this add, a later one or Finish.
  virtual bool TakesCodedJpeg() const { return false; }
  virtual ZtResult AddCodedJpeg(const CodedJpeg& coded) { return ZTBASE_ERR_NOTSUPPORT; }
  virtual ZtResult Finish() = 0;
  ZtUInt pageCount() const { return m_pages; }

 protected:
  ZtUInt m_pages = 0;
};

std::unique_ptr<PageWriter> NewTiffWriter(ReplacingFile* file);
std::unique_ptr<PageWriter> NewPdfWriter(ReplacingFile* file);
// OFD packages through libofd: image-only pages, written when the writer finishes.
std::unique_ptr<PageWriter> NewOfdWriter(ReplacingFile* file);
// Opens an OFD package by its name (libofd reads the file itself).
ZtResult OpenOfdSource(const char* fileName, std::unique_ptr<PageSource>* source);
// canvasWidth/Height 0: the canvas grows to the largest frame.
std::unique_ptr<PageWriter> NewGifWriter(ReplacingFile* file, ZtUInt canvasWidth, ZtUInt canvasHeight);

// One 1-bit page as a one-page TIFF coded with CCITT Group 4 (1 black), with its resolution.
ZtResult EncodeG4Tiff(const ImageView& image, Bytes* out);
// Encodes one 1-bit page with CCITT Group 4 (no TIFF around it), white as 0 bits in the code.
ZtResult EncodeG4Strip(const ImageView& image, Bytes* out);

}  // namespace imgfmt

#endif
