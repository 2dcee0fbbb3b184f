// Multi-page TIFF writing through libtiff (none, CCITT Group 4, LZW, JPEG), and the bare Group 4
// coding that PDF pages embed.
#include <cstring>

#include "codecs.h"
#include "tiff_io.h"

namespace imgfmt {

namespace {

// Strips of about this many bytes: large enough that per-strip work does not show.
constexpr std::size_t kStripBytes = 256 * 1024;

struct PagePlan {
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  std::uint16_t bits = 8;
  std::uint16_t samples = 3;
  bool alpha = false;
  std::uint16_t compression = COMPRESSION_LZW;
};

// The compression actually used: G4 only for 1-bit pages, JPEG only for grey and colour ones,
// and LZW for everything else that is not "none".
std::uint16_t EffectiveCompression(ZtUInt wanted, ZtUInt type) {
  if (wanted == ZTIMGFMT_TIFF_NONE) return COMPRESSION_NONE;
  if (wanted == ZTIMGFMT_TIFF_CCITTG4 && type == ZTBASE_IMGTYPE_BINARY) return COMPRESSION_CCITTFAX4;
  if (wanted == ZTIMGFMT_TIFF_JPEG && type != ZTBASE_IMGTYPE_BINARY) return COMPRESSION_JPEG;
  return COMPRESSION_LZW;
}

PagePlan PlanFor(ZtUInt type, ZtUInt wanted) {
  PagePlan p;
  p.compression = EffectiveCompression(wanted, type);
  switch (type) {
    case ZTBASE_IMGTYPE_BINARY:
      p.photometric = PHOTOMETRIC_MINISWHITE;  // the usual form for fax coding: 1 is black
      p.bits = 1;
      p.samples = 1;
      break;
    case ZTBASE_IMGTYPE_GRAY:
      p.photometric = PHOTOMETRIC_MINISBLACK;
      p.samples = 1;
      break;
    case ZTBASE_IMGTYPE_BGRA:
    case ZTBASE_IMGTYPE_RGBA:
      // JPEG has no alpha; such pages lose it.
      p.alpha = p.compression != COMPRESSION_JPEG;
      p.samples = p.alpha ? 4 : 3;
      break;
    default: break;
  }
  if (p.compression == COMPRESSION_JPEG && p.samples == 3) p.photometric = PHOTOMETRIC_YCBCR;
  return p;
}

// Turns one picture row into the row the file stores.
const ZtByte* FileRow(const ImageView& v, const PagePlan& p, ZtUInt y, ZtByte* scratch) {
  const ZtByte* src = v.Row(y);
  const std::size_t n = v.width();
  switch (v.type()) {
    case ZTBASE_IMGTYPE_BINARY:
      InvertBytes(src, scratch, v.rowBytes());
      ClearPadBits(scratch, v.width());
      return scratch;
    case ZTBASE_IMGTYPE_BGR: SwapRedBlue3(src, scratch, n); return scratch;
    case ZTBASE_IMGTYPE_BGRA:
      if (p.alpha) SwapRedBlue4(src, scratch, n);
      else DropAlpha(src, scratch, n, true);
      return scratch;
    case ZTBASE_IMGTYPE_RGBA:
      if (p.alpha) return src;
      DropAlpha(src, scratch, n, false);
      return scratch;
    default: return src;
  }
}

// Writes one page as the current directory of `tif`; false leaves the file unusable.
bool WritePage(TIFF* tif, const ImageView& v, const PageOptions& o, bool multiPage, ZtUInt rowsPerStripOverride) {
  const PagePlan p = PlanFor(v.type(), o.compression);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, v.width());
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, v.height());
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.samples);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
  if (p.alpha) {
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (p.compression == COMPRESSION_JPEG) {
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, ClampQuality(o.compressionQuality));
    if (p.photometric == PHOTOMETRIC_YCBCR) TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (p.compression == COMPRESSION_CCITTFAX4) TIFFSetField(tif, TIFFTAG_T6OPTIONS, 0);
  // Neighbouring samples of a scan differ little: LZW codes their differences in a third less.
  const bool predicted = p.compression == COMPRESSION_LZW && p.bits == 8;
  if (predicted) TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (multiPage) TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);

  if (o.explicitResolution) {
    if (o.resolutionUnit != RESUNIT_NONE && o.xResolution > 0 && o.yResolution > 0) {
      TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, o.resolutionUnit);
      TIFFSetField(tif, TIFFTAG_XRESOLUTION, o.xResolution);
      TIFFSetField(tif, TIFFTAG_YRESOLUTION, o.yResolution);
    }
  } else if (v.xDpi() > 0 && v.yDpi() > 0) {
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(v.xDpi()));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(v.yDpi()));
  }

  const std::size_t fileRowBytes = (static_cast<std::size_t>(v.width()) * p.bits * p.samples + 7) / 8;
  std::uint32_t rows = rowsPerStripOverride;
  if (rows == 0) {
    rows = static_cast<std::uint32_t>(kStripBytes / (fileRowBytes ? fileRowBytes : 1));
    if (p.compression == COMPRESSION_JPEG) rows = (rows / 16 + 1) * 16;  // whole JPEG MCU rows
    if (rows == 0) rows = 1;
    if (rows > v.height()) rows = v.height();
  }
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows);

  std::vector<ZtByte> scratch(fileRowBytes + 4);
  for (ZtUInt y = 0; y < v.height(); ++y) {
    const ZtByte* row = FileRow(v, p, y, scratch.data());
    // libtiff takes the differences in the row it is given: never in the caller's picture.
    if (predicted && row != scratch.data()) row = static_cast<const ZtByte*>(std::memcpy(scratch.data(), row, fileRowBytes));
    if (TIFFWriteScanline(tif, const_cast<ZtByte*>(row), y, 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

class TiffWriter : public PageWriter {
 public:
  explicit TiffWriter(ReplacingFile* file) : m_file(file) {}
  ~TiffWriter() override {
    if (m_tif) TIFFClose(m_tif);
  }

  ZtResult AddPage(const ImageView& image, const PageOptions& options) override {
    if (m_broken) return ZTIMGFMT_ERR_FAIL;
    if (!m_tif) {
      m_fd = m_file->Descriptor();
      if (m_fd < 0 || !(m_tif = OpenTiffDescriptor(&m_fd, "w"))) {
        m_broken = true;
        return ZTIMGFMT_ERR_FAIL;
      }
    }
    if (!WritePage(m_tif, image, options, true, 0)) {
      m_broken = true;
      return ZTIMGFMT_ERR_FAIL;
    }
    ++m_pages;
    return ZTBASE_ERR_OK;
  }

  ZtResult Finish() override {
    if (m_broken || !m_tif) return ZTIMGFMT_ERR_FAIL;
    TIFFClose(m_tif);  // every directory is written already; this only frees
    m_tif = nullptr;
    return ZTBASE_ERR_OK;
  }

 private:
  ReplacingFile* m_file;
  TIFF* m_tif = nullptr;
  int m_fd = -1;
  bool m_broken = false;
};

}  // namespace

std::unique_ptr<PageWriter> NewTiffWriter(ReplacingFile* file) {
  return std::unique_ptr<PageWriter>(new (std::nothrow) TiffWriter(file));
}

namespace {

// One 1-bit page as a G4 TIFF in memory; rowsPerStrip 0 for the usual strips.
bool G4TiffBytes(const ImageView& image, ZtUInt rowsPerStrip, Bytes* out) {
  TiffMemoryFile file;
  file.data = out;
  TIFF* tif = OpenTiffMemory(&file, "w");
  if (!tif) return false;
  PageOptions options;
  options.compression = ZTIMGFMT_TIFF_CCITTG4;
  const bool written = WritePage(tif, image, options, false, rowsPerStrip);
  TIFFClose(tif);
  return written;
}

}  // namespace

ZtResult EncodeG4Tiff(const ImageView& image, Bytes* out) {
  if (image.type() != ZTBASE_IMGTYPE_BINARY) return ZTBASE_ERR_INVALIDARG;
  out->clear();
  return G4TiffBytes(image, 0, out) ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
}

ZtResult EncodeG4Strip(const ImageView& image, Bytes* out) {
  if (image.type() != ZTBASE_IMGTYPE_BINARY) return ZTBASE_ERR_INVALIDARG;
  std::vector<std::uint8_t> tiffBytes;
  // One strip: one code stream.
  if (!G4TiffBytes(image, image.height(), &tiffBytes)) return ZTIMGFMT_ERR_FAIL;

  TiffMemoryFile in;
  in.readOnly = tiffBytes.data();
  in.size = tiffBytes.size();
  TIFF* tif = OpenTiffMemory(&in, "rm");
  if (!tif) return ZTIMGFMT_ERR_FAIL;
  ZtResult result = ZTIMGFMT_ERR_FAIL;
  const tmsize_t size = TIFFRawStripSize(tif, 0);
  if (size > 0) {
    out->resize(static_cast<std::size_t>(size));
    if (TIFFReadRawStrip(tif, 0, out->data(), size) == size) result = ZTBASE_ERR_OK;
  }
  TIFFClose(tif);
  return result;
}

}  // namespace imgfmt
