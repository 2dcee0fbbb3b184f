// JPEG files through libjpeg-turbo: reading (grey, colour and Adobe CMYK) and writing with JFIF density.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "codecs.h"
#include "jpeg_scan.h"

namespace imgfmt {

namespace {

// Memory libjpeg may take for one picture besides the returned image: the coefficients of a
// progressive A4 page at 600 dpi take about 210 MiB.
constexpr std::uint64_t kMaxJpegWorkBytes = std::uint64_t{512} << 20;
// One bit per block of 64 pixels, twice over for slack.
constexpr std::uint64_t kHuffmanPixelsPerByte = 1024;
// Arithmetic coding has no floor per block; an all-zero block still costs a few hundredths of a bit.
constexpr std::uint64_t kArithmeticPixelsPerByte = std::uint64_t{1} << 16;

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool dataLost;  // a warning that means part of the picture is missing or wrong
};

void OnJpegError(j_common_ptr cinfo) {
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  switch (err->mgr.msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_JPEG_EOF:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      err->dataLost = true;
      break;
    default:
      break;
  }
}

void InitError(JpegError* err) {
  jpeg_std_error(&err->mgr);
  err->mgr.error_exit = OnJpegError;
  err->mgr.emit_message = OnJpegMessage;
  err->dataLost = false;
}

void DpiFromDensity(const jpeg_decompress_struct& cinfo, ZtUInt* x, ZtUInt* y) {
  *x = *y = 0;
  if (cinfo.X_density == 0 || cinfo.Y_density == 0) return;
  if (cinfo.density_unit == 1) {
    *x = cinfo.X_density;
    *y = cinfo.Y_density;
  } else if (cinfo.density_unit == 2) {  // dots per centimetre
    *x = static_cast<ZtUInt>(cinfo.X_density * 2.54 + 0.5);
    *y = static_cast<ZtUInt>(cinfo.Y_density * 2.54 + 0.5);
  }
}

class JpegSource : public PageSource {
 public:
  explicit JpegSource(FileBytes bytes) : m_bytes(std::move(bytes)) {}
  ZtUInt PageCount() const override { return 1; }
  ZtResult Info(ZtUInt page, PageInfo* info) override;
  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override;
  ZtResult DecodeReduced(ZtUInt page, ZtUInt minWidth, ZtUInt minHeight, ZtUInt origin, ZtImage* image) override;
  ZtResult CodedJpegPage(ZtUInt page, CodedJpeg* coded) override;
  ZtResult ReadHeader();

 private:
  FileBytes m_bytes;
  PageInfo m_info;
  bool m_storable = false;  // a PDF reader decodes the file's data as this library does
};

struct DecodeState {
  jpeg_decompress_struct cinfo;
  JpegError err;
  OutImage* out;
  ZtResult result;
  ZtByte* cmykRow;  // one row of four samples when the file is CMYK
  int scaleEighths;  // DCT scaling of the output, 1 to 7 eighths; 0 decodes at full size
  bool storable;     // out: 8-bit Huffman-coded grey or YCbCr, what every PDF reader decodes alike
  bool checkOnly;    // no picture is wanted, only the answer a load would give
};

// Output size of libjpeg's DCT scaling by eighths (its own rounding up).
ZtUInt ScaledSide(ZtUInt side, int eighths) {
  return static_cast<ZtUInt>((static_cast<std::uint64_t>(side) * eighths + 7) / 8);
}

// Everything between setjmp and the jump lives in `s`, so nothing is lost when it is taken.
void RunDecode(DecodeState* s, const std::uint8_t* data, std::size_t size, bool headerOnly, ZtUInt origin,
               PageInfo* info) {
  s->cinfo.err = &s->err.mgr;
  InitError(&s->err);
  if (setjmp(s->err.jump)) {
    jpeg_destroy_decompress(&s->cinfo);
    if (s->result == ZTBASE_ERR_OK) s->result = ZTIMGFMT_ERR_FILEDATA;
    return;
  }
  jpeg_create_decompress(&s->cinfo);
  // Progressive and multi-scan files keep every coefficient of the picture; beyond this the
  // library fails instead of taking what a hostile header asks for.
  s->cinfo.mem->max_memory_to_use = static_cast<long>(kMaxJpegWorkBytes);
  jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s->cinfo, TRUE);
  const std::size_t scanStart = size - s->cinfo.src->bytes_in_buffer;
  const bool oneScan = !jpeg_has_multiple_scans(&s->cinfo);
  // Adobe CMYK (inverted ink) and RGB-coded files are left to this decoder's own reading.
  s->storable = s->cinfo.data_precision == 8 && !s->cinfo.arith_code &&
                ((s->cinfo.num_components == 1 && s->cinfo.jpeg_color_space == JCS_GRAYSCALE) ||
                 (s->cinfo.num_components == 3 && s->cinfo.jpeg_color_space == JCS_YCbCr));
  const int comps = s->cinfo.num_components;
  const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
  ZtUInt type = 0;
  if (comps == 1) {
    type = ZTBASE_IMGTYPE_GRAY;
    s->cinfo.out_color_space = JCS_GRAYSCALE;
  } else if (comps == 3) {
    type = ZTBASE_IMGTYPE_RGB;
    s->cinfo.out_color_space = JCS_RGB;
  } else if (comps == 4 && cmyk) {
    type = ZTBASE_IMGTYPE_RGB;
    s->cinfo.out_color_space = JCS_CMYK;
  } else {
    s->result = ZTIMGFMT_ERR_FILEDATA;
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  info->width = s->cinfo.image_width;
  info->height = s->cinfo.image_height;
  info->type = type;
  DpiFromDensity(s->cinfo, &info->xDpi, &info->yDpi);
  if (!PictureFits(info->width, info->height, type)) {
    s->result = info->width == 0 || info->height == 0 ? ZTIMGFMT_ERR_FILEDATA : ZTBASE_ERR_OUTOFMEMORY;
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  // Huffman-coded scans spend at least one bit on every 8 × 8 block: a file too small for the
  // blocks it claims is refused before its picture is made.
  if (!CodedSizeHolds(size, static_cast<std::uint64_t>(info->width) * info->height,
                      s->cinfo.arith_code ? kArithmeticPixelsPerByte : kHuffmanPixelsPerByte)) {
    s->result = ZTIMGFMT_ERR_FILEDATA;
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  if (headerOnly) {
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  ZtUInt outWidth = info->width, outHeight = info->height;
  if (s->scaleEighths > 0 && s->scaleEighths < 8) {
    s->cinfo.scale_num = static_cast<unsigned>(s->scaleEighths);
    s->cinfo.scale_denom = 8;
    outWidth = ScaledSide(info->width, s->scaleEighths);
    outHeight = ScaledSide(info->height, s->scaleEighths);
  }
  // libjpeg takes its own memory first, under its limit; the picture is made only when that worked.
  jpeg_start_decompress(&s->cinfo);
  if (s->cinfo.output_width != outWidth || s->cinfo.output_height != outHeight) {
    s->result = ZTIMGFMT_ERR_FILEDATA;
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  // A check that finds the coded data plainly whole has the answer without decoding it; anything
  // less plain (a stray byte that libjpeg would skip, say) is decoded to learn what a load gives.
  ScanLayout layout;
  if (s->checkOnly && oneScan && !s->err.dataLost && size - s->cinfo.src->bytes_in_buffer == scanStart &&
      ScanLayoutOf(s->cinfo, &layout) && ScanIsPlainlyWhole(data + scanStart, size - scanStart, layout)) {
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  const ZtResult created = s->out->Create(outWidth, outHeight, type, origin);
  if (created != ZTBASE_ERR_OK) {
    s->result = created;
    jpeg_destroy_decompress(&s->cinfo);
    return;
  }
  if (cmyk) {
    s->cmykRow = static_cast<ZtByte*>(
        (*s->cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&s->cinfo), JPOOL_IMAGE,
                                     static_cast<std::size_t>(outWidth) * 4));
  }
  // Adobe writes CMYK inverted (255 = no ink); others write it plainly.
  const bool inverted = s->cinfo.saw_Adobe_marker;
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    ZtByte* row = s->out->Row(s->cinfo.output_scanline);
    if (!cmyk) {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(&s->cinfo, rows, 1);
      continue;
    }
    JSAMPROW rows[1] = {s->cmykRow};
    jpeg_read_scanlines(&s->cinfo, rows, 1);
    for (ZtUInt x = 0; x < outWidth; ++x) {
      const ZtByte* p = s->cmykRow + static_cast<std::size_t>(x) * 4;
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) {
        const unsigned v = inverted ? p[c] : 255u - p[c];
        row[x * 3 + c] = static_cast<ZtByte>((v * k + 127) / 255);
      }
    }
  }
  jpeg_finish_decompress(&s->cinfo);
  jpeg_destroy_decompress(&s->cinfo);
  if (s->err.dataLost) s->result = ZTIMGFMT_ERR_FILEDATA;
}

// The picture at `eighths` of its size (8: whole) into `out`; the failure a load gives otherwise.
ZtResult DecodeAtScale(const std::uint8_t* data, std::size_t size, int eighths, ZtUInt origin, OutImage* out,
                       PageInfo* info, bool checkOnly = false) {
  DecodeState s;
  std::memset(&s, 0, sizeof s);
  s.out = out;
  s.result = ZTBASE_ERR_OK;
  s.scaleEighths = eighths;
  s.checkOnly = checkOnly;
  RunDecode(&s, data, size, false, origin, info);
  return s.result;
}

ZtResult JpegSource::ReadHeader() {
  DecodeState s;
  std::memset(&s, 0, sizeof s);
  s.result = ZTBASE_ERR_OK;
  RunDecode(&s, m_bytes.data(), m_bytes.size(), true, 0, &m_info);
  m_storable = s.storable;
  return s.result;
}

ZtResult JpegSource::Info(ZtUInt page, PageInfo* info) {
  if (page != 0) return ZTBASE_ERR_INVALIDARG;
  *info = m_info;
  return ZTBASE_ERR_OK;
}

ZtResult JpegSource::Decode(ZtUInt page, ZtUInt origin, ZtImage* image) {
  return DecodeReduced(page, m_info.width, m_info.height, origin, image);
}

ZtResult JpegSource::DecodeReduced(ZtUInt page, ZtUInt minWidth, ZtUInt minHeight, ZtUInt origin, ZtImage* image) {
  if (page != 0) return ZTBASE_ERR_INVALIDARG;
  // The smallest scale whose picture still covers the wanted size in both directions.
  int eighths = 1;
  while (eighths < 8 &&
         (ScaledSide(m_info.width, eighths) < minWidth || ScaledSide(m_info.height, eighths) < minHeight))
    ++eighths;
  OutImage out;
  PageInfo info;
  const ZtResult result = DecodeAtScale(m_bytes.data(), m_bytes.size(), eighths, origin, &out, &info);
  if (result != ZTBASE_ERR_OK) return result;
  // A reduced picture keeps the page's physical size.
  out.SetDpi(ScaledSide(info.xDpi, eighths), ScaledSide(info.yDpi, eighths));
  *image = out.Release();
  return ZTBASE_ERR_OK;
}

ZtResult JpegSource::CodedJpegPage(ZtUInt page, CodedJpeg* coded) {
  if (page != 0) return ZTBASE_ERR_INVALIDARG;
  coded->data = nullptr;
  coded->size = 0;
  if (!m_storable) return ZTBASE_ERR_OK;
  coded->data = m_bytes.data();
  coded->size = m_bytes.size();
  coded->info = m_info;
  return ZTBASE_ERR_OK;
}

// Destination manager that passes 64 KiB blocks to a sink.
struct SinkDestination {
  jpeg_destination_mgr mgr;
  ByteSink* sink;
  bool failed;
  JOCTET buffer[1 << 16];
};

void DestInit(j_compress_ptr cinfo) {
  SinkDestination* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  d->mgr.next_output_byte = d->buffer;
  d->mgr.free_in_buffer = sizeof d->buffer;
}

boolean DestEmpty(j_compress_ptr cinfo) {
  SinkDestination* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  if (!d->sink->Write(d->buffer, sizeof d->buffer)) {
    d->failed = true;
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  d->mgr.next_output_byte = d->buffer;
  d->mgr.free_in_buffer = sizeof d->buffer;
  return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
  SinkDestination* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  const std::size_t used = sizeof d->buffer - d->mgr.free_in_buffer;
  if (used && !d->sink->Write(d->buffer, used)) {
    d->failed = true;
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
}

struct EncodeState {
  jpeg_compress_struct cinfo;
  JpegError err;
  SinkDestination* dest;
};

bool RunEncode(EncodeState* s, const ImageView* view, int quality) {
  s->cinfo.err = &s->err.mgr;
  InitError(&s->err);
  if (setjmp(s->err.jump)) {
    jpeg_destroy_compress(&s->cinfo);
    return false;
  }
  jpeg_create_compress(&s->cinfo);
  s->dest->mgr.init_destination = DestInit;
  s->dest->mgr.empty_output_buffer = DestEmpty;
  s->dest->mgr.term_destination = DestTerm;
  s->cinfo.dest = &s->dest->mgr;
  s->cinfo.image_width = view->width();
  s->cinfo.image_height = view->height();
  switch (view->type()) {
    case ZTBASE_IMGTYPE_GRAY:
      s->cinfo.input_components = 1;
      s->cinfo.in_color_space = JCS_GRAYSCALE;
      break;
    case ZTBASE_IMGTYPE_BGR:
      s->cinfo.input_components = 3;
      s->cinfo.in_color_space = JCS_EXT_BGR;
      break;
    case ZTBASE_IMGTYPE_RGB:
      s->cinfo.input_components = 3;
      s->cinfo.in_color_space = JCS_EXT_RGB;
      break;
    case ZTBASE_IMGTYPE_BGRA:
      s->cinfo.input_components = 4;
      s->cinfo.in_color_space = JCS_EXT_BGRX;
      break;
    default:  // RGBA
      s->cinfo.input_components = 4;
      s->cinfo.in_color_space = JCS_EXT_RGBX;
      break;
  }
  jpeg_set_defaults(&s->cinfo);
  jpeg_set_quality(&s->cinfo, quality, TRUE);
  if (view->xDpi() > 0 && view->yDpi() > 0 && view->xDpi() <= 65535 && view->yDpi() <= 65535) {
    s->cinfo.density_unit = 1;
    s->cinfo.X_density = static_cast<UINT16>(view->xDpi());
    s->cinfo.Y_density = static_cast<UINT16>(view->yDpi());
  }
  jpeg_start_compress(&s->cinfo, TRUE);
  while (s->cinfo.next_scanline < s->cinfo.image_height) {
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(view->Row(s->cinfo.next_scanline))};
    jpeg_write_scanlines(&s->cinfo, rows, 1);
  }
  jpeg_finish_compress(&s->cinfo);
  jpeg_destroy_compress(&s->cinfo);
  return true;
}

}  // namespace

ZtResult CheckCodedJpeg(const std::uint8_t* data, std::size_t size) {
  // The header is read as a load reads it and the coded data walked code by code; data that is
  // not plainly whole is decoded, as a load would, at the smallest scale, so that a damaged file
  // fails here with the code its load gives.
  OutImage out;
  PageInfo info;
  return DecodeAtScale(data, size, 1, ZTBASE_IMGORIGIN_TOP, &out, &info, true);
}

ZtResult OpenJpegSource(FileBytes bytes, std::unique_ptr<PageSource>* source) {
  std::unique_ptr<JpegSource> s(new (std::nothrow) JpegSource(std::move(bytes)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = s->ReadHeader();
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

ZtResult EncodeJpeg(const ImageView& image, int quality, ByteSink* sink) {
  if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION) return ZTBASE_ERR_NOTSUPPORT;
  ImageView grey;
  const ImageView* view = &image;
  if (image.type() == ZTBASE_IMGTYPE_BINARY) {  // JPEG has no 1-bit pictures
    const ZtResult result = image.ConvertTo(ZTBASE_IMGTYPE_GRAY, &grey);
    if (result != ZTBASE_ERR_OK) return result;
    view = &grey;
  }
  std::unique_ptr<SinkDestination> dest(new (std::nothrow) SinkDestination);
  if (!dest) return ZTBASE_ERR_OUTOFMEMORY;
  dest->sink = sink;
  dest->failed = false;
  EncodeState s;
  std::memset(&s, 0, sizeof s);
  s.dest = dest.get();
  return RunEncode(&s, view, quality) ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
}

}  // namespace imgfmt
