// The PDF writer of the library: one image filling each page, the page sized by the image's resolution,
// written through the suite's PDF document writer (pdfdoc/).
#include <zlib.h>

#include <cstring>
#include <string>

#include "codecs.h"
#include "pdf_document.h"

namespace imgfmt {

namespace {

// The resolution of a loaded page whose file gives none (the base library's default).
constexpr ZtUInt kLoadedDefaultDpi = 96;

struct EncodedImage {
  Bytes data;
  std::string colourSpace;  // DeviceGray or DeviceRGB
  int bits = 8;
  std::string filter;       // empty, FlateDecode, DCTDecode or CCITTFaxDecode
  std::string decodeParms;
};

// Streams rows through zlib into `out`.
class Deflater {
 public:
  bool Begin() {
    m_open = deflateInit(&m_z, Z_DEFAULT_COMPRESSION) == Z_OK;
    return m_open;
  }
  ~Deflater() {
    if (m_open) deflateEnd(&m_z);
  }
  bool Add(const std::uint8_t* data, std::size_t size, Bytes* out, bool last) {
    m_z.next_in = const_cast<Bytef*>(data);
    m_z.avail_in = static_cast<uInt>(size);
    std::uint8_t chunk[1 << 16];
    for (;;) {
      m_z.next_out = chunk;
      m_z.avail_out = sizeof chunk;
      const int rc = deflate(&m_z, last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) return false;
      out->insert(out->end(), chunk, chunk + (sizeof chunk - m_z.avail_out));
      if (last ? rc == Z_STREAM_END : (m_z.avail_in == 0 && m_z.avail_out != 0)) return true;
    }
  }

 private:
  z_stream m_z{};
  bool m_open = false;
};

// Rows as the PDF stores them: packed 1-bit grey (1 white), grey, or RGB.
const ZtByte* PdfRow(const ImageView& v, ZtUInt y, ZtByte* scratch) {
  const ZtByte* src = v.Row(y);
  switch (v.type()) {
    case ZTBASE_IMGTYPE_BINARY:
      std::memcpy(scratch, src, v.rowBytes());
      ClearPadBits(scratch, v.width());
      return scratch;
    case ZTBASE_IMGTYPE_BGR: SwapRedBlue3(src, scratch, v.width()); return scratch;
    case ZTBASE_IMGTYPE_BGRA: DropAlpha(src, scratch, v.width(), true); return scratch;
    case ZTBASE_IMGTYPE_RGBA: DropAlpha(src, scratch, v.width(), false); return scratch;
    default: return src;
  }
}

ZtResult EncodeImage(const ImageView& v, const PageOptions& o, EncodedImage* e) {
  const bool binary = v.type() == ZTBASE_IMGTYPE_BINARY;
  e->colourSpace = binary || v.type() == ZTBASE_IMGTYPE_GRAY ? "DeviceGray" : "DeviceRGB";
  e->bits = binary ? 1 : 8;
  try {
    if (binary && o.compression == ZTIMGFMT_TIFF_CCITTG4) {
      e->filter = "CCITTFaxDecode";
      e->decodeParms = "<< /K -1 /Columns " + std::to_string(v.width()) + " /Rows " + std::to_string(v.height()) + " >>";
      return EncodeG4Strip(v, &e->data);
    }
    if (!binary && o.compression == ZTIMGFMT_TIFF_JPEG) {
      e->filter = "DCTDecode";
      e->bits = 8;
      MemorySink sink;
      const ZtResult result = EncodeJpeg(v, ClampQuality(o.compressionQuality), &sink);
      e->data.swap(sink.bytes());
      return result;
    }
    const bool flate = o.compression != ZTIMGFMT_TIFF_NONE;
    const std::size_t rowBytes = binary ? v.rowBytes() : static_cast<std::size_t>(v.width()) * (v.type() == ZTBASE_IMGTYPE_GRAY ? 1 : 3);
    std::vector<ZtByte> scratch(rowBytes + 4);
    Deflater z;
    if (flate) {
      e->filter = "FlateDecode";
      if (!z.Begin()) return ZTBASE_ERR_OUTOFMEMORY;
    } else {
      e->data.reserve(rowBytes * v.height());
    }
    for (ZtUInt y = 0; y < v.height(); ++y) {
      const ZtByte* row = PdfRow(v, y, scratch.data());
      if (flate) {
        if (!z.Add(row, rowBytes, &e->data, y + 1 == v.height())) return ZTIMGFMT_ERR_FAIL;
      } else {
        e->data.insert(e->data.end(), row, row + rowBytes);
      }
    }
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  return ZTBASE_ERR_OK;
}

class PdfWriter : public PageWriter {
 public:
  explicit PdfWriter(ReplacingFile* file) : m_file(file) {}

  ZtResult AddPage(const ImageView& image, const PageOptions& options) override {
    EncodedImage e;
    const ZtResult result = EncodeImage(image, options, &e);
    if (result != ZTBASE_ERR_OK) return result;  // nothing of the page is in the document yet
    return AddImagePage(image.width(), image.height(), image.xDpi(), image.yDpi(), e, e.data.data(), e.data.size());
  }

  bool TakesCodedJpeg() const override { return true; }

  // The file's JPEG data is the image stream as it is: what a reader decodes is the page that
  // loading the file gives, sized by the same resolution.
  ZtResult AddCodedJpeg(const CodedJpeg& coded) override {
    EncodedImage e;
    e.colourSpace = coded.info.type == ZTBASE_IMGTYPE_GRAY ? "DeviceGray" : "DeviceRGB";
    e.filter = "DCTDecode";
    // A loaded page without a stored resolution carries the base library's default.
    const ZtUInt xDpi = coded.info.xDpi && coded.info.yDpi ? coded.info.xDpi : kLoadedDefaultDpi;
    const ZtUInt yDpi = coded.info.xDpi && coded.info.yDpi ? coded.info.yDpi : kLoadedDefaultDpi;
    return AddImagePage(coded.info.width, coded.info.height, xDpi, yDpi, e, coded.data, coded.size);
  }

  // The document is put together in memory and written whole when the writer closes.
  ZtResult Finish() override {
    if (m_document.PageCount() == 0) return ZTIMGFMT_ERR_FAIL;
    const bool written = m_document.Write(
        [this](const unsigned char* data, std::size_t size) { return m_file->Write(data, size); });
    return written ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
  }

 private:
  // One page that the image fills, sized by the image's resolution; `e` gives the image's colour
  // space, depth and filter, `data` its stream.
  ZtResult AddImagePage(ZtUInt width, ZtUInt height, ZtUInt imageXDpi, ZtUInt imageYDpi, const EncodedImage& e,
                        const std::uint8_t* data, std::size_t size) {
    const double xDpi = imageXDpi ? imageXDpi : 72.0, yDpi = imageYDpi ? imageYDpi : 72.0;
    pdfdoc::PdfImage picture;
    picture.width = width;
    picture.height = height;
    picture.colour = e.colourSpace == "DeviceRGB";
    picture.bits = static_cast<unsigned>(e.bits);
    picture.filter = e.filter;
    picture.decodeParms = e.decodeParms;
    picture.data = data;
    picture.size = size;
    if (!m_document.AddPage(width * 72.0 / xDpi, height * 72.0 / yDpi, picture, {})) return ZTBASE_ERR_OUTOFMEMORY;
    ++m_pages;
    return ZTBASE_ERR_OK;
  }

  ReplacingFile* m_file;
  pdfdoc::PdfDocument m_document;
};

}  // namespace

std::unique_ptr<PageWriter> NewPdfWriter(ReplacingFile* file) {
  return std::unique_ptr<PageWriter>(new (std::nothrow) PdfWriter(file));
}

}  // namespace imgfmt
