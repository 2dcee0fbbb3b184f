// PNG files through libpng: every colour type read as binary, grey, RGB or RGBA; pHYs resolution.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "codecs.h"

namespace imgfmt {

namespace {

// Reads a PNG held in memory into an image and writes an image as PNG to a byte sink, both through
// libpng. Opening a source parses the header once and keeps the page's size, type and resolution;
// each decode then parses the same bytes again from the start with a new libpng reader. Failures
// inside libpng or its callbacks jump back to the setjmp in RunRead or RunWrite, whose callers own
// the libpng structs and images and release them after the return.
constexpr double kInchesPerMetre = 0.0254;

struct MemoryReader {
  const FileBytes* bytes;
  std::size_t offset;
};

// The offset never passes the size, so the subtraction cannot wrap, whereas offset plus length
// could. png_error does not return, so a short file never reaches the copy.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > r->bytes->size() - r->offset) png_error(png, "truncated");
  std::memcpy(out, r->bytes->data() + r->offset, length);
  r->offset += length;
}

// libpng requires its error handler not to return. The jump skips destructors in the frames it
// leaves, so code running under RunRead and RunWrite should hold only plain locals.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct ReadState {
  png_structp png;
  png_infop info;
  MemoryReader reader;
  OutImage* out;
  ZtResult result;
};

// Palette files count as RGB. Any transparency, from an alpha channel or a tRNS chunk, gives RGBA,
// so a 1-bit grey file with tRNS is RGBA and not binary.
ZtUInt LoadedType(png_structp png, png_infop info) {
  const int colour = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  if (colour == PNG_COLOR_TYPE_GRAY && depth == 1 && !alpha) return ZTBASE_IMGTYPE_BINARY;
  if ((colour == PNG_COLOR_TYPE_GRAY) && !alpha) return ZTBASE_IMGTYPE_GRAY;
  return alpha ? ZTBASE_IMGTYPE_RGBA : ZTBASE_IMGTYPE_RGB;
}

// Both results stay 0 unless the chunk gives positive densities per metre. For example, 11811 dots
// per metre times 0.0254 is 299.9994, which rounds to 300 dpi.
void DpiFromPhys(png_structp png, png_infop info, ZtUInt* x, ZtUInt* y) {
  png_uint_32 px = 0, py = 0;
  int unit = 0;
  *x = *y = 0;
  if (png_get_pHYs(png, info, &px, &py, &unit) && unit == PNG_RESOLUTION_METER && px > 0 && py > 0 &&
      px < 100000000u && py < 100000000u) {
    *x = static_cast<ZtUInt>(px * kInchesPerMetre + 0.5);
    *y = static_cast<ZtUInt>(py * kInchesPerMetre + 0.5);
  }
}

// All state that must survive a jump lives in `s`.
void RunRead(ReadState* s, bool headerOnly, ZtUInt origin, PageInfo* page) {
  // A libpng error lands here; a more specific result already set is kept.
  if (setjmp(png_jmpbuf(s->png))) {
    if (s->result == ZTBASE_ERR_OK) s->result = ZTIMGFMT_ERR_FILEDATA;
    return;
  }
  png_set_read_fn(s->png, &s->reader, ReadFromMemory);
  // Pictures above the library's bounds are refused before any row is allocated.
  png_set_user_limits(s->png, kMaxDimension, kMaxDimension);
  png_set_chunk_malloc_max(s->png, 64u << 20);
  // Text, profiles and the other chunks the reader has no use for are skipped unread: libpng would
  // otherwise buffer and inflate them first, whatever size they claim.
  static const png_byte kIgnored[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0hIST\0sCAL\0pCAL\0oFFs\0tIME\0"
                                     "cHRM\0gAMA\0sRGB\0bKGD\0sBIT";
  // The first call sets the default for chunks libpng does not know; the second names 16 known
  // ones, five bytes each with the terminator. pHYs and tRNS must stay off the list, since the
  // type and resolution depend on them.
  png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 16);
  png_read_info(s->png, s->info);
  const ZtUInt width = png_get_image_width(s->png, s->info);
  const ZtUInt height = png_get_image_height(s->png, s->info);
  const ZtUInt type = LoadedType(s->png, s->info);
  page->width = width;
  page->height = height;
  page->type = type;
  DpiFromPhys(s->png, s->info, &page->xDpi, &page->yDpi);
  if (!PictureFits(width, height, type)) {
    s->result = ZTBASE_ERR_OUTOFMEMORY;
    return;
  }
  // Each row is a filter byte and its samples, deflated: the file must be big enough for them.
  const std::uint64_t raw = (static_cast<std::uint64_t>(png_get_rowbytes(s->png, s->info)) + 1) * height;
  // The row size here is still the file's own, before any conversion: 1000 by 1000 pixels of 8-bit
  // RGB need (3000 + 1) * 1000 = 3,001,000 inflated bytes.
  if (!CodedSizeHolds(s->reader.bytes->size(), raw, kDeflateRatio)) {
    s->result = ZTIMGFMT_ERR_FILEDATA;
    return;
  }
  if (headerOnly) return;

  const int colour = png_get_color_type(s->png, s->info);
  const int depth = png_get_bit_depth(s->png, s->info);
  // The conversions from here on must be requested before png_read_update_info, which fixes the
  // output row layout.
  if (depth == 16) png_set_strip_16(s->png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
  // Samples are scaled as well as widened, so a 2-bit value of 2 becomes 170. Binary pages are
  // left out to stay packed at one bit per pixel.
  if (type != ZTBASE_IMGTYPE_BINARY && colour == PNG_COLOR_TYPE_GRAY && depth < 8)
    png_set_expand_gray_1_2_4_to_8(s->png);
  if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->png);
  if (type == ZTBASE_IMGTYPE_RGB || type == ZTBASE_IMGTYPE_RGBA) {
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s->png);
  }
  // Gives 7 passes for an interlaced file and 1 otherwise.
  const int passes = png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  // png_read_row writes this many bytes into each image row, so a mismatch must stop the decode
  // before any row is read.
  if (png_get_rowbytes(s->png, s->info) != PackedRowBytes(width, type)) {
    s->result = ZTIMGFMT_ERR_FILEDATA;
    return;
  }
  const ZtResult created = s->out->Create(width, height, type, origin);
  if (created != ZTBASE_ERR_OK) {
    s->result = created;
    return;
  }
  // Later passes fill in pixels of the same rows, so the image must keep its contents between
  // passes.
  for (int pass = 0; pass < passes; ++pass)
    for (ZtUInt y = 0; y < height; ++y) png_read_row(s->png, s->out->Row(y), nullptr);
  // Reads through to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(s->png, nullptr);
}

class PngSource : public PageSource {
 public:
  explicit PngSource(FileBytes bytes) : m_bytes(std::move(bytes)) {}
  ZtUInt PageCount() const override { return 1; }
  ZtResult Info(ZtUInt page, PageInfo* info) override {
    if (page != 0) return ZTBASE_ERR_INVALIDARG;
    *info = m_info;
    return ZTBASE_ERR_OK;
  }
  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override {
    if (page != 0) return ZTBASE_ERR_INVALIDARG;
    OutImage out;
    PageInfo info;
    const ZtResult result = Run(false, origin, &out, &info);
    if (result != ZTBASE_ERR_OK) return result;
    out.SetDpi(info.xDpi, info.yDpi);
    *image = out.Release();
    return ZTBASE_ERR_OK;
  }
  // Must succeed before Info is used, as it fills the stored page details. The image passed along
  // stays empty because a header-only run returns before creating it.
  ZtResult ReadHeader() {
    OutImage none;
    return Run(true, 0, &none, &m_info);
  }

 private:
  ZtResult Run(bool headerOnly, ZtUInt origin, OutImage* out, PageInfo* info) {
    ReadState s;
    std::memset(&s, 0, sizeof s);
    s.reader.bytes = &m_bytes;
    s.out = out;
    s.result = ZTBASE_ERR_OK;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!s.png) return ZTBASE_ERR_OUTOFMEMORY;
    s.info = png_create_info_struct(s.png);
    if (!s.info) {
      png_destroy_read_struct(&s.png, nullptr, nullptr);
      return ZTBASE_ERR_OUTOFMEMORY;
    }
    RunRead(&s, headerOnly, origin, info);
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    return s.result;
  }

  FileBytes m_bytes;
  PageInfo m_info;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  ByteSink* sink = static_cast<ByteSink*>(png_get_io_ptr(png));
  if (!sink->Write(data, length)) png_error(png, "write failed");
}

// Needed though empty: given a null flush function, libpng falls back to its stdio one, which
// would take the sink for a FILE.
void FlushSink(png_structp) {}

struct WriteState {
  png_structp png;
  png_infop info;
  const ImageView* view;
  ByteSink* sink;
  ZtByte* scratch;  // one converted row for BGR, BGRA and 1-bit rows
};

bool RunWrite(WriteState* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  const ImageView& v = *s->view;
  png_set_write_fn(s->png, s->sink, WriteToSink, FlushSink);
  int colour = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  switch (v.type()) {
    case ZTBASE_IMGTYPE_BINARY:
      colour = PNG_COLOR_TYPE_GRAY;  // 1-bit grey: 1 is white, as in the image
      depth = 1;
      break;
    case ZTBASE_IMGTYPE_GRAY: colour = PNG_COLOR_TYPE_GRAY; break;
    case ZTBASE_IMGTYPE_BGRA:
    case ZTBASE_IMGTYPE_RGBA: colour = PNG_COLOR_TYPE_RGB_ALPHA; break;
    default: break;
  }
  png_set_IHDR(s->png, s->info, v.width(), v.height(), depth, colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The reverse of the reading conversion: 300 dpi becomes 300 / 0.0254 + 0.5, stored as 11811 per
  // metre.
  if (v.xDpi() > 0 && v.yDpi() > 0)
    png_set_pHYs(s->png, s->info, static_cast<png_uint_32>(v.xDpi() / kInchesPerMetre + 0.5),
                 static_cast<png_uint_32>(v.yDpi() / kInchesPerMetre + 0.5), PNG_RESOLUTION_METER);
  png_write_info(s->png, s->info);
  // libpng swaps red and blue itself, so these rows go straight from the image.
  if (v.type() == ZTBASE_IMGTYPE_BGR || v.type() == ZTBASE_IMGTYPE_BGRA) png_set_bgr(s->png);
  const std::size_t rowBytes = v.rowBytes();
  for (ZtUInt y = 0; y < v.height(); ++y) {
    if (v.type() == ZTBASE_IMGTYPE_BINARY) {
      // The image is read-only, so the unused bits are cleared in a copy; a row 10 pixels wide
      // leaves 6 in its second byte.
      std::memcpy(s->scratch, v.Row(y), rowBytes);
      ClearPadBits(s->scratch, v.width());
      png_write_row(s->png, s->scratch);
    } else {
      png_write_row(s->png, const_cast<png_bytep>(v.Row(y)));
    }
  }
  png_write_end(s->png, nullptr);
  return true;
}

}  // namespace

// The caller's pointer is set only once the header has been accepted.
ZtResult OpenPngSource(FileBytes bytes, std::unique_ptr<PageSource>* source) {
  std::unique_ptr<PngSource> s(new (std::nothrow) PngSource(std::move(bytes)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = s->ReadHeader();
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

// Bytes reach the sink as they are produced, so a failure can leave part of a file there.
ZtResult EncodePng(const ImageView& image, ByteSink* sink) {
  std::vector<ZtByte> scratch(image.rowBytes() + 1);
  WriteState s;
  std::memset(&s, 0, sizeof s);
  s.view = &image;
  s.sink = sink;
  s.scratch = scratch.data();
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!s.png) return ZTBASE_ERR_OUTOFMEMORY;
  s.info = png_create_info_struct(s.png);
  if (!s.info) {
    png_destroy_write_struct(&s.png, nullptr);
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  const bool ok = RunWrite(&s);
  png_destroy_write_struct(&s.png, &s.info);
  return ok ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
}

}  // namespace imgfmt
