// A small PDF writer: one image XObject filling each page, the page sized by the image's resolution.
#include <zlib.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "codecs.h"

namespace imgfmt {

namespace {

// A number with four decimals, written with integers so that the C locale of a GUI program
// (which may use a decimal comma) cannot change the file.
std::string Decimal(double value) {
  const long long scaled = std::llround(value * 10000.0);
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%04lld", scaled / 10000, scaled % 10000);
  return text;
}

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
    if (m_broken) return ZTIMGFMT_ERR_FAIL;
    EncodedImage e;
    const ZtResult result = EncodeImage(image, options, &e);
    if (result != ZTBASE_ERR_OK) return result;  // nothing of the page is in the file yet
    return WritePage(image.width(), image.height(), image.xDpi(), image.yDpi(), e, e.data.data(), e.data.size());
  }

  bool TakesCodedJpeg() const override { return true; }

  // The file's JPEG data is the image stream as it is: what a reader decodes is the page that
  // loading the file gives, sized by the same resolution.
  ZtResult AddCodedJpeg(const CodedJpeg& coded) override {
    if (m_broken) return ZTIMGFMT_ERR_FAIL;
    EncodedImage e;
    e.colourSpace = coded.info.type == ZTBASE_IMGTYPE_GRAY ? "DeviceGray" : "DeviceRGB";
    e.filter = "DCTDecode";
    // A loaded page without a stored resolution carries the base library's default.
    const ZtUInt xDpi = coded.info.xDpi && coded.info.yDpi ? coded.info.xDpi : kLoadedDefaultDpi;
    const ZtUInt yDpi = coded.info.xDpi && coded.info.yDpi ? coded.info.yDpi : kLoadedDefaultDpi;
    return WritePage(coded.info.width, coded.info.height, xDpi, yDpi, e, coded.data, coded.size);
  }

  ZtResult Finish() override {
    if (m_broken || m_pageObjects.empty()) return ZTIMGFMT_ERR_FAIL;
    std::string kids;
    for (std::size_t p : m_pageObjects) kids += std::to_string(p) + " 0 R ";
    if (!BeginObject(2) ||
        !Put("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(m_pageObjects.size()) + " >>\nendobj\n") ||
        !BeginObject(1) || !Put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"))
      return ZTIMGFMT_ERR_FAIL;
    const std::uint64_t xref = m_file->Size();
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    char entry[32];
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
      std::snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", m_offsets[i]);
      table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return Put(table) ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
  }

 private:
  // One page that the image fills; `e` gives the image's colour space, depth and filter, `data` its stream.
  ZtResult WritePage(ZtUInt width, ZtUInt height, ZtUInt imageXDpi, ZtUInt imageYDpi, const EncodedImage& e,
                     const std::uint8_t* data, std::size_t size) {
    if (m_offsets.empty()) {
      // Objects 1 and 2 (catalogue and page tree) are written last.
      m_offsets.assign(3, 0);
      if (!Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")) return Broken();
    }
    const double xDpi = imageXDpi ? imageXDpi : 72.0, yDpi = imageYDpi ? imageYDpi : 72.0;
    const std::string w = Decimal(width * 72.0 / xDpi), h = Decimal(height * 72.0 / yDpi);
    const std::size_t imageObj = m_offsets.size(), contentObj = imageObj + 1, pageObj = imageObj + 2;

    std::string dict = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                       std::to_string(height) + " /ColorSpace /" + e.colourSpace + " /BitsPerComponent " +
                       std::to_string(e.bits);
    if (!e.filter.empty()) dict += " /Filter /" + e.filter;
    if (!e.decodeParms.empty()) dict += " /DecodeParms " + e.decodeParms;
    dict += " /Length " + std::to_string(size) + " >>\nstream\n";
    if (!BeginObject(imageObj) || !Put(dict) || !m_file->Write(data, size) ||
        !Put("\nendstream\nendobj\n"))
      return Broken();

    const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    if (!BeginObject(contentObj) ||
        !Put("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n"))
      return Broken();

    if (!BeginObject(pageObj) ||
        !Put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
             std::to_string(imageObj) + " 0 R >> >> /Contents " + std::to_string(contentObj) + " 0 R >>\nendobj\n"))
      return Broken();
    m_pageObjects.push_back(pageObj);
    ++m_pages;
    return ZTBASE_ERR_OK;
  }

  bool Put(const std::string& text) { return m_file->Write(text.data(), text.size()); }
  bool BeginObject(std::size_t number) {
    if (number >= m_offsets.size()) m_offsets.resize(number + 1, 0);
    m_offsets[number] = m_file->Size();
    return Put(std::to_string(number) + " 0 obj\n");
  }
  ZtResult Broken() {
    m_broken = true;
    return ZTIMGFMT_ERR_FAIL;
  }

  ReplacingFile* m_file;
  std::vector<std::uint64_t> m_offsets;  // byte offset of each object, by number
  std::vector<std::size_t> m_pageObjects;
  bool m_broken = false;
};

}  // namespace

std::unique_ptr<PageWriter> NewPdfWriter(ReplacingFile* file) {
  return std::unique_ptr<PageWriter>(new (std::nothrow) PdfWriter(file));
}

}  // namespace imgfmt
