// TIFF pages through libtiff: 1-bit, grey and RGB(A) strips read directly; 8- and 16-bit grey,
// RGB and CMYK in strips or tiles, interleaved or in planes, read sample by sample; every other
// layout through libtiff's RGBA conversion. Pages are indexed once when the file is opened.
#include <cmath>
#include <cstring>

#include "codecs.h"
#include "tiff_io.h"

namespace imgfmt {

namespace {

struct Layout {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, compression = 1;
  std::uint16_t colourChannels = 1;  // samples of the colour itself; extra samples follow them
  bool alpha = false;                // the first extra sample is alpha
  ZtUInt type = 0;
};

bool IsGrey(std::uint16_t photometric) {
  return photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
}

bool IsCmyk(TIFF* tif, const Layout& l) {
  std::uint16_t inkset = INKSET_CMYK;
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
  return l.photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK;
}

ZtUInt DpiOf(float value, std::uint16_t unit) {
  if (!(value > 0) || !std::isfinite(value)) return 0;
  double dpi = unit == RESUNIT_CENTIMETER ? value * 2.54 : unit == RESUNIT_INCH ? value : 0;
  if (dpi < 1 || dpi > 1e6) return 0;
  return static_cast<ZtUInt>(dpi + 0.5);
}

bool ReadLayout(TIFF* tif, Layout* l) {
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l->width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l->height))
    return false;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l->bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l->samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l->planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l->compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l->photometric))
    l->photometric = l->samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
  const bool grey = IsGrey(l->photometric);
  l->colourChannels = grey || l->photometric == PHOTOMETRIC_PALETTE ? 1 : IsCmyk(tif, *l) ? 4 : 3;
  // An alpha sample counts only when the pixel really carries a sample beyond its colour: a
  // file that declares one without it would make rows longer than the strips that hold them.
  std::uint16_t extraCount = 0;
  std::uint16_t* extra = nullptr;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra &&
      l->samples > l->colourChannels)
    l->alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
  if (grey && l->bits == 1 && l->samples == 1) l->type = ZTBASE_IMGTYPE_BINARY;
  else if (grey && !l->alpha) l->type = ZTBASE_IMGTYPE_GRAY;
  else if (l->alpha) l->type = ZTBASE_IMGTYPE_RGBA;
  else l->type = ZTBASE_IMGTYPE_RGB;
  return l->width > 0 && l->height > 0;
}

// Layouts whose strips are copied row by row.
bool IsDirect(TIFF* tif, const Layout& l) {
  if (TIFFIsTiled(tif)) return false;
  if (l.samples > 1 && l.planar != PLANARCONFIG_CONTIG) return false;
  if (IsGrey(l.photometric) && l.samples == 1 && (l.bits == 1 || l.bits == 8)) return true;
  if (l.bits != 8) return false;
  if (l.photometric == PHOTOMETRIC_RGB && (l.samples == 3 || l.samples == 4)) return true;
  // JPEG-compressed YCbCr is turned into RGB by the codec itself.
  return l.photometric == PHOTOMETRIC_YCBCR && l.compression == COMPRESSION_JPEG && l.samples == 3;
}

// Layouts read sample by sample: 8 or 16 bits of grey, RGB or CMYK, any arrangement.
bool IsPlain(TIFF* tif, const Layout& l) {
  if (l.bits != 8 && l.bits != 16) return false;
  if (l.samples < l.colourChannels) return false;
  return IsGrey(l.photometric) || l.photometric == PHOTOMETRIC_RGB || IsCmyk(tif, l);
}

// `errors` counts what libtiff reports; a decode that reports any is not whole.
ZtResult DecodeDirect(TIFF* tif, const Layout& l, const int* errors, OutImage* out) {
  if (l.photometric == PHOTOMETRIC_YCBCR && !TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
    return ZTIMGFMT_ERR_FILEDATA;
  const tmsize_t scanline = TIFFScanlineSize(tif);
  const std::size_t fileRow = (static_cast<std::size_t>(l.width) * l.bits * (l.photometric == PHOTOMETRIC_YCBCR ? 3 : l.samples) + 7) / 8;
  if (scanline <= 0 || static_cast<std::size_t>(scanline) < fileRow) return ZTIMGFMT_ERR_FILEDATA;
  std::uint32_t rowsPerStrip = l.height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  if (rowsPerStrip == 0 || rowsPerStrip > l.height) rowsPerStrip = l.height;
  const std::uint32_t strips = (l.height - 1) / rowsPerStrip + 1;
  if (TIFFNumberOfStrips(tif) < strips) return ZTIMGFMT_ERR_FILEDATA;
  const bool invert = l.photometric == PHOTOMETRIC_MINISWHITE;
  const std::size_t outRow = PackedRowBytes(l.width, l.type);
  const bool dropFourth = l.samples == 4 && !l.alpha;  // an unspecified fourth sample
  // Every row copied must lie inside the file row it comes from.
  if ((dropFourth ? static_cast<std::size_t>(l.width) * 4 : outRow) > static_cast<std::size_t>(scanline))
    return ZTIMGFMT_ERR_FILEDATA;
  // Rows are decoded one at a time, straight into the image where a file row is an image row;
  // otherwise through one row of scratch.
  const bool straight = !dropFourth && outRow == static_cast<std::size_t>(scanline);
  std::vector<std::uint8_t> scratch(straight ? 0 : static_cast<std::size_t>(scanline));
  const int errorsBefore = *errors;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    ZtByte* dst = out->Row(y);
    std::uint8_t* src = straight ? dst : scratch.data();
    if (TIFFReadScanline(tif, src, y, 0) < 0 || *errors != errorsBefore) return ZTIMGFMT_ERR_FILEDATA;
    if (invert) InvertBytes(src, dst, outRow);
    else if (dropFourth) DropAlpha(src, dst, l.width, false);
    else if (!straight) std::memcpy(dst, src, outRow);
  }
  return ZTBASE_ERR_OK;
}

// 16-bit samples narrowed to 8 bits with rounding, as libtiff's own conversion narrows them.
inline std::uint8_t Narrow16(std::uint16_t v) { return static_cast<std::uint8_t>((v + 128u) / 257u); }

// One pixel of 8-bit samples (colour first, then the extra samples) into the page's type.
void StorePlainPixel(const Layout& l, bool cmyk, const std::uint8_t* s, ZtByte* d) {
  std::uint8_t r, g, b;
  if (IsGrey(l.photometric)) {
    r = g = b = l.photometric == PHOTOMETRIC_MINISWHITE ? static_cast<std::uint8_t>(255 - s[0]) : s[0];
  } else if (cmyk) {  // as libtiff converts ink to light
    const unsigned k = 255u - s[3];
    r = static_cast<std::uint8_t>(k * (255u - s[0]) / 255u);
    g = static_cast<std::uint8_t>(k * (255u - s[1]) / 255u);
    b = static_cast<std::uint8_t>(k * (255u - s[2]) / 255u);
  } else {
    r = s[0];
    g = s[1];
    b = s[2];
  }
  switch (l.type) {
    case ZTBASE_IMGTYPE_GRAY: d[0] = r; break;
    case ZTBASE_IMGTYPE_RGB:
      d[0] = r;
      d[1] = g;
      d[2] = b;
      break;
    default:
      d[0] = r;
      d[1] = g;
      d[2] = b;
      d[3] = l.alpha ? s[l.colourChannels] : 255;
      break;
  }
}

// Reads strips or tiles one band of rows at a time (every plane of it), gathers the band's
// samples as 8-bit pixels and stores its rows. libtiff writes at most the size it is given.
ZtResult DecodePlain(TIFF* tif, const Layout& l, OutImage* out) {
  const bool tiled = TIFFIsTiled(tif) != 0;
  std::uint32_t chunkWidth = l.width, chunkHeight = l.height;
  if (tiled) {
    if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &chunkWidth) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &chunkHeight) ||
        chunkWidth == 0 || chunkHeight == 0)
      return ZTIMGFMT_ERR_FILEDATA;
  } else {
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &chunkHeight);
    if (chunkHeight == 0 || chunkHeight > l.height) chunkHeight = l.height;
  }
  const bool separate = l.samples > 1 && l.planar == PLANARCONFIG_SEPARATE;
  const std::uint32_t planes = separate ? l.samples : 1;
  const std::uint32_t chunkSamples = separate ? 1 : l.samples;
  const std::uint32_t sampleBytes = l.bits / 8;
  const std::uint64_t chunkRowBytes = static_cast<std::uint64_t>(chunkWidth) * chunkSamples * sampleBytes;
  const std::uint64_t chunkBytes = chunkRowBytes * chunkHeight;
  const std::uint64_t bandBytes = static_cast<std::uint64_t>(l.width) * l.samples * chunkHeight;
  if (chunkBytes > kMaxImageBytes || bandBytes > kMaxImageBytes) return ZTBASE_ERR_OUTOFMEMORY;
  const std::uint64_t libtiffChunk = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  if (libtiffChunk == 0 || libtiffChunk > chunkBytes) return ZTIMGFMT_ERR_FILEDATA;
  std::vector<std::uint8_t> chunk, band;
  try {
    chunk.resize(static_cast<std::size_t>(chunkBytes));
    band.resize(static_cast<std::size_t>(bandBytes));
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  const bool cmyk = IsCmyk(tif, l);
  const std::size_t outPixel = BitsPerPixel(l.type) / 8;
  for (std::uint32_t y0 = 0; y0 < l.height; y0 += chunkHeight) {
    const std::uint32_t rows = l.height - y0 < chunkHeight ? l.height - y0 : chunkHeight;
    for (std::uint32_t p = 0; p < planes; ++p) {
      for (std::uint32_t x0 = 0; x0 < l.width; x0 += chunkWidth) {
        const std::uint32_t index = tiled ? TIFFComputeTile(tif, x0, y0, 0, static_cast<std::uint16_t>(p))
                                          : TIFFComputeStrip(tif, y0, static_cast<std::uint16_t>(p));
        const tmsize_t size = static_cast<tmsize_t>(chunkBytes);
        const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, index, chunk.data(), size)
                                   : TIFFReadEncodedStrip(tif, index, chunk.data(), size);
        // Tiles are always whole; the last strip may hold fewer rows.
        const std::uint64_t need = chunkRowBytes * (tiled ? chunkHeight : rows);
        if (got < 0 || static_cast<std::uint64_t>(got) < need) return ZTIMGFMT_ERR_FILEDATA;
        const std::uint32_t columns = l.width - x0 < chunkWidth ? l.width - x0 : chunkWidth;
        for (std::uint32_t r = 0; r < rows; ++r) {
          const std::uint8_t* src = chunk.data() + r * chunkRowBytes;
          std::uint8_t* dst = band.data() + (static_cast<std::size_t>(r) * l.width + x0) * l.samples;
          for (std::uint32_t x = 0; x < columns; ++x) {
            for (std::uint32_t c = 0; c < chunkSamples; ++c) {
              const std::size_t at = static_cast<std::size_t>(x) * chunkSamples + c;
              std::uint8_t v;
              if (sampleBytes == 1) {
                v = src[at];
              } else {
                std::uint16_t wide;
                std::memcpy(&wide, src + 2 * at, 2);  // libtiff hands out samples in host order
                v = Narrow16(wide);
              }
              dst[static_cast<std::size_t>(x) * l.samples + (separate ? p : c)] = v;
            }
          }
        }
      }
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint8_t* src = band.data() + static_cast<std::size_t>(r) * l.width * l.samples;
      ZtByte* dst = out->Row(y0 + r);
      for (std::uint32_t x = 0; x < l.width; ++x) StorePlainPixel(l, cmyk, src + x * l.samples, dst + x * outPixel);
    }
  }
  return ZTBASE_ERR_OK;
}

std::uint64_t ReadUnsigned(const FileBytes& b, std::uint64_t at, int size, bool bigEndian) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) {
    const std::uint64_t byte = b[static_cast<std::size_t>(at) + (bigEndian ? i : size - 1 - i)];
    v = (v << 8) | byte;
  }
  return v;
}

// Bytes of one value of a TIFF field type; 0 for unknown types (whose data libtiff skips).
std::uint64_t FieldTypeSize(std::uint64_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;  // BYTE, ASCII, SBYTE, UNDEFINED
    case 3: case 8: return 2;                  // SHORT, SSHORT
    case 4: case 9: case 11: case 13: return 4;  // LONG, SLONG, FLOAT, IFD
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;  // RATIONAL, DOUBLE, LONG8, IFD8
    default: return 0;
  }
}

// The directory at `offset`, its next-directory link and every value it keeps outside itself
// lie inside the file: libtiff tolerates a directory cut short and drops the values it cannot
// read, which would load a damaged page as if it were whole.
bool DirectoryInsideFile(const FileBytes& b, std::uint64_t offset) {
  const bool bigEndian = b[0] == 'M';
  const bool big = ReadUnsigned(b, 2, 2, bigEndian) == 43;
  const std::uint64_t size = b.size();
  const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, linkBytes = big ? 8 : 4;
  if (offset > size || size - offset < static_cast<std::uint64_t>(countBytes)) return false;
  const std::uint64_t entries = ReadUnsigned(b, offset, countBytes, bigEndian);
  if (entries > (size - offset - countBytes) / entryBytes) return false;
  const std::uint64_t end = offset + countBytes + entries * entryBytes;
  if (size - end < static_cast<std::uint64_t>(linkBytes)) return false;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t e = offset + countBytes + i * entryBytes;
    const std::uint64_t type = ReadUnsigned(b, e + 2, 2, bigEndian);
    const std::uint64_t count = ReadUnsigned(b, e + 4, big ? 8 : 4, bigEndian);
    const std::uint64_t unit = FieldTypeSize(type);
    if (unit == 0) continue;
    if (count > size / unit) return false;
    const std::uint64_t bytes = count * unit;
    if (bytes <= static_cast<std::uint64_t>(linkBytes)) continue;  // the value sits in the entry
    const std::uint64_t at = ReadUnsigned(b, e + (big ? 12 : 8), linkBytes, bigEndian);
    if (at > size || bytes > size - at) return false;
  }
  return true;
}

// Every strip or tile of the current directory lies inside the file; `coded` receives their
// total size.
bool StripsInsideFile(TIFF* tif, std::uint64_t size, std::uint64_t* coded) {
  const std::uint32_t count = TIFFNumberOfStrips(tif);
  if (count == 0) return false;
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    int err = 0;
    const std::uint64_t off = TIFFGetStrileOffsetWithErr(tif, i, &err);
    if (err) return false;
    const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, i, &err);
    if (err || off > size || bytes > size - off) return false;
    total += bytes;
  }
  *coded = total;
  return true;
}

// Best ratio of decoded to coded bytes of a TIFF compression; the fax codes are bounded per row.
std::uint64_t CompressionRatio(std::uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return kPackBitsRatio;
    case COMPRESSION_LZW: return kLzwRatio;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return kDeflateRatio;
    case COMPRESSION_OJPEG:
    case COMPRESSION_JPEG: return 4096;  // at least one bit per 8 × 8 block of each sample
    default: return 1u << 16;            // the rarer codes: only the picture bound applies
  }
}

// Whether the page's strips can hold the picture its header claims.
bool CodedDataHolds(const Layout& l, std::uint64_t coded) {
  const std::uint64_t raw = (static_cast<std::uint64_t>(l.width) * l.bits * l.samples + 7) / 8 * l.height;
  switch (l.compression) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_CCITTRLEW:
      return l.height / 8 <= coded + 8192;  // every row costs at least one bit
    default: return CodedSizeHolds(coded, raw, CompressionRatio(l.compression));
  }
}

ZtResult DecodeThroughRgba(TIFF* tif, const Layout& l, OutImage* out) {
  char message[1024];
  if (!TIFFRGBAImageOK(tif, message)) return ZTBASE_ERR_NOTSUPPORT;
  if (!PictureFits(l.width, l.height, ZTBASE_IMGTYPE_RGBA)) return ZTBASE_ERR_OUTOFMEMORY;
  std::vector<std::uint32_t> raster;
  try {
    raster.resize(static_cast<std::size_t>(l.width) * l.height);
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  if (!TIFFReadRGBAImageOriented(tif, l.width, l.height, raster.data(), ORIENTATION_TOPLEFT, 1))
    return ZTIMGFMT_ERR_FILEDATA;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    const std::uint32_t* src = raster.data() + static_cast<std::size_t>(y) * l.width;
    ZtByte* dst = out->Row(y);
    if (l.type == ZTBASE_IMGTYPE_BINARY) std::memset(dst, 0, PackedRowBytes(l.width, l.type));
    for (std::uint32_t x = 0; x < l.width; ++x) {
      const std::uint32_t p = src[x];
      switch (l.type) {
        case ZTBASE_IMGTYPE_BINARY:
          if (TIFFGetR(p) >= 128) dst[x >> 3] |= static_cast<ZtByte>(0x80u >> (x & 7));
          break;
        case ZTBASE_IMGTYPE_GRAY: dst[x] = static_cast<ZtByte>(TIFFGetR(p)); break;
        case ZTBASE_IMGTYPE_RGB:
          dst[3 * x] = static_cast<ZtByte>(TIFFGetR(p));
          dst[3 * x + 1] = static_cast<ZtByte>(TIFFGetG(p));
          dst[3 * x + 2] = static_cast<ZtByte>(TIFFGetB(p));
          break;
        default:
          dst[4 * x] = static_cast<ZtByte>(TIFFGetR(p));
          dst[4 * x + 1] = static_cast<ZtByte>(TIFFGetG(p));
          dst[4 * x + 2] = static_cast<ZtByte>(TIFFGetB(p));
          dst[4 * x + 3] = static_cast<ZtByte>(TIFFGetA(p));
          break;
      }
    }
  }
  return ZTBASE_ERR_OK;
}

}  // namespace

namespace {

class LibTiffSource : public TiffPageSource {
 public:
  explicit LibTiffSource(FileBytes bytes) : m_bytes(std::move(bytes)) {
    m_file.readOnly = m_bytes.data();
    m_file.size = m_bytes.size();
  }
  ~LibTiffSource() override {
    if (m_tif) TIFFClose(m_tif);
  }

  // Walks the chain of directories once, checking each against the file and keeping its
  // offset: a page is then reached directly, whatever its number.
  ZtResult Open() {
    m_tif = OpenTiffMemory(&m_file, "rm", &m_errors);  // "m": no memory mapping, reads go through the procs
    if (!m_tif) return ZTIMGFMT_ERR_FILEDATA;
    for (;;) {
      if (m_errors > 0) return ZTIMGFMT_ERR_FILEDATA;
      const std::uint64_t offset = TIFFCurrentDirOffset(m_tif);
      std::uint64_t coded = 0;
      if (!DirectoryInsideFile(m_bytes, offset) || !StripsInsideFile(m_tif, m_bytes.size(), &coded))
        return ZTIMGFMT_ERR_FILEDATA;
      m_pages.push_back(PageEntry{offset, coded});
      if (TIFFLastDirectory(m_tif)) break;
      // A chain of pages that breaks off (a cut file) is not shown as a shorter document.
      if (!TIFFReadDirectory(m_tif)) return ZTIMGFMT_ERR_FILEDATA;
    }
    m_current = m_pages.size() - 1;
    return m_errors > 0 ? ZTIMGFMT_ERR_FILEDATA : ZTBASE_ERR_OK;
  }

  ZtUInt PageCount() const override { return static_cast<ZtUInt>(m_pages.size()); }

  ZtResult Info(ZtUInt page, PageInfo* info) override {
    Layout l;
    ZtResult result = Select(page, &l);
    if (result != ZTBASE_ERR_OK) return result;
    info->width = l.width;
    info->height = l.height;
    info->type = l.type;
    std::uint16_t unit = RESUNIT_INCH;
    float x = 0, y = 0;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(m_tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(m_tif, TIFFTAG_YRESOLUTION, &y)) {
      info->xDpi = DpiOf(x, unit);
      info->yDpi = DpiOf(y, unit);
      if (!info->xDpi || !info->yDpi) info->xDpi = info->yDpi = 0;
    }
    return ZTBASE_ERR_OK;
  }

  ZtResult Details(ZtUInt page, ZtImgFmtTiffInfo* info) override {
    PageInfo basic;
    ZtResult result = Info(page, &basic);
    if (result != ZTBASE_ERR_OK) return result;
    std::uint16_t compression = COMPRESSION_NONE, unit = RESUNIT_INCH;
    float x = 0, y = 0;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!TIFFGetField(m_tif, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(m_tif, TIFFTAG_YRESOLUTION, &y)) x = y = 0;
    info->width = basic.width;
    info->height = basic.height;
    info->type = basic.type;
    info->compression = compression;
    info->resolutionUnit = unit;
    info->xResolution = x;
    info->yResolution = y;
    return ZTBASE_ERR_OK;
  }

  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override {
    PageInfo info;
    ZtResult result = Info(page, &info);
    if (result != ZTBASE_ERR_OK) return result;
    Layout l;
    result = Select(page, &l);
    if (result != ZTBASE_ERR_OK) return result;
    if (!CodedDataHolds(l, m_pages[page].codedBytes)) return ZTIMGFMT_ERR_FILEDATA;
    OutImage out;
    result = out.Create(l.width, l.height, l.type, origin);
    if (result != ZTBASE_ERR_OK) return result;
    if (IsDirect(m_tif, l)) result = DecodeDirect(m_tif, l, &m_errors, &out);
    else if (IsPlain(m_tif, l)) result = DecodePlain(m_tif, l, &out);
    else result = DecodeThroughRgba(m_tif, l, &out);
    if (result != ZTBASE_ERR_OK) return result;
    out.SetDpi(info.xDpi, info.yDpi);
    *image = out.Release();
    return ZTBASE_ERR_OK;
  }

 private:
  ZtResult Select(ZtUInt page, Layout* l) {
    if (page >= m_pages.size()) return ZTBASE_ERR_INVALIDARG;
    if (page != m_current) {
      m_current = m_pages.size();  // unknown until the directory is read whole
      if (!TIFFSetSubDirectory(m_tif, m_pages[page].offset)) return ZTIMGFMT_ERR_FILEDATA;
      m_current = page;
    }
    if (!ReadLayout(m_tif, l)) return ZTIMGFMT_ERR_FILEDATA;
    if (!PictureFits(l->width, l->height, l->type)) return ZTBASE_ERR_OUTOFMEMORY;
    return ZTBASE_ERR_OK;
  }

  FileBytes m_bytes;
  TiffMemoryFile m_file;
  TIFF* m_tif = nullptr;
  int m_errors = 0;  // errors libtiff reported; the handle keeps a pointer to it
  struct PageEntry {
    std::uint64_t offset;      // of the page's directory
    std::uint64_t codedBytes;  // of its strips or tiles
  };
  std::vector<PageEntry> m_pages;
  std::size_t m_current = 0;  // page whose directory libtiff holds
};

}  // namespace

ZtResult OpenTiffSource(FileBytes bytes, std::unique_ptr<TiffPageSource>* source) {
  std::unique_ptr<LibTiffSource> s(new (std::nothrow) LibTiffSource(std::move(bytes)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = s->Open();
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
