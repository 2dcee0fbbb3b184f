// Animated GIF through giflib: frames read one at a time with their own colour tables, and
// frames written with a palette per page, a delay and an endless loop.
#include <gif_lib.h>

#include <cstring>

#include "codecs.h"
#include "gif_palette.h"

namespace imgfmt {

namespace {

// Frames are parsed once when the file is opened; a file with more is refused.
constexpr std::size_t kMaxFrames = 100000;

// What the walk over the file keeps of a frame: enough to reach its pixels directly.
struct FrameFacts {
  ZtUInt width = 0, height = 0;
  bool interlaced = false;
  // Index of the see-through colour; when set it is below colourCount, as Walk drops larger ones.
  int transparent = NO_TRANSPARENT_COLOR;
  std::size_t descriptorAt = 0;  // offset of the frame's image descriptor (its 0x2C byte)
  std::size_t coloursAt = 0;     // offset of its colour table (local or global), 3 bytes a colour
  int colourCount = 0;
  std::size_t codedBytes = 0;    // of its LZW data
  ZtUInt type = 0;
};

// giflib's UserData while reading. The offset doubles as the file position: Walk notes it to
// locate frames and Seek sets it to return to one.
struct MemoryInput {
  const FileBytes* bytes;
  std::size_t offset;
};

// Near the end fewer bytes than asked are given, and giflib treats the short count as a failed
// read. The subtraction cannot wrap: the offset grows by no more than what is left, and Seek is
// given offsets the walk has already reached.
int ReadInput(GifFileType* gif, GifByteType* out, int length) {
  MemoryInput* in = static_cast<MemoryInput*>(gif->UserData);
  if (length <= 0) return 0;
  std::size_t n = static_cast<std::size_t>(length);
  if (n > in->bytes->size() - in->offset) n = in->bytes->size() - in->offset;
  std::memcpy(out, in->bytes->data() + in->offset, n);
  in->offset += n;
  return static_cast<int>(n);
}

// Owns one giflib decoder over bytes that must outlive it. giflib keeps the address of m_input, so
// a handle has to stay where it was built.
class GifHandle {
 public:
  explicit GifHandle(const FileBytes* bytes) : m_input{bytes, 0} {
    int error = 0;
    // Opening already reads the header and the global colour table; data that is no GIF leaves
    // m_gif null, which callers test through get().
    m_gif = DGifOpen(&m_input, ReadInput, &error);
  }
  ~GifHandle() {
    if (m_gif) DGifCloseFile(m_gif, nullptr);
  }
  GifFileType* get() const { return m_gif; }
  void Seek(std::size_t offset) { m_input.offset = offset; }

 private:
  MemoryInput m_input;
  GifFileType* m_gif = nullptr;
};

// Picks the smallest page type that holds the palette. Transparency needs an alpha channel, so it
// forces RGBA whatever the colours. Black and white in either order give a 1-bit page; black and
// mid-grey give grey, and so does a four-entry table of only black and white, because exactly two
// entries are required.
ZtUInt TypeOf(const ColorMapObject* map, int transparent) {
  if (transparent != NO_TRANSPARENT_COLOR) return ZTBASE_IMGTYPE_RGBA;
  const GifColorType* c = map->Colors;
  bool grey = true;
  for (int i = 0; i < map->ColorCount; ++i) grey = grey && c[i].Red == c[i].Green && c[i].Green == c[i].Blue;
  if (grey && map->ColorCount == 2 && c[0].Red != c[1].Red && (c[0].Red == 0 || c[0].Red == 255) &&
      (c[1].Red == 0 || c[1].Red == 255))
    return ZTBASE_IMGTYPE_BINARY;
  return grey ? ZTBASE_IMGTYPE_GRAY : ZTBASE_IMGTYPE_RGB;
}

// Passes over the coded blocks up to the null that ends them without unpacking a pixel, so damaged
// LZW data shows only when the frame is decoded.
bool SkipCode(GifFileType* gif) {
  int size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &size, &block) != GIF_OK) return false;
  while (block)
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  return true;
}

// Walks every record of the file once, noting where each frame starts.
ZtResult Walk(GifFileType* gif, std::vector<FrameFacts>* frames) {
  const MemoryInput* in = static_cast<const MemoryInput*>(gif->UserData);
  // A graphics control extension applies to the image that follows it, so its transparent index
  // waits here for the next descriptor and is then cleared.
  int pendingTransparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    // Taken before giflib reads the record's first byte, so for an image it is the offset of the
    // descriptor itself, where Decode resumes.
    const std::size_t recordAt = in->offset;
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) return ZTIMGFMT_ERR_FILEDATA;
    // The terminator is the only successful way out: data that ends before it fails, even after
    // good frames.
    if (record == TERMINATE_RECORD_TYPE) return ZTBASE_ERR_OK;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) return ZTIMGFMT_ERR_FILEDATA;
      // giflib hands out an extension block with its length in ext[0] and the data from ext + 1.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) pendingTransparent = gcb.TransparentColor;
      }
      // The remaining sub-blocks have to be read up to the closing null before the next record can
      // be asked for.
      while (ext)
        if (DGifGetExtensionNext(gif, &ext) != GIF_OK) return ZTIMGFMT_ERR_FILEDATA;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return ZTIMGFMT_ERR_FILEDATA;
    if (DGifGetImageDesc(gif) != GIF_OK) return ZTIMGFMT_ERR_FILEDATA;
    FrameFacts f;
    f.width = gif->Image.Width > 0 ? static_cast<ZtUInt>(gif->Image.Width) : 0;
    f.height = gif->Image.Height > 0 ? static_cast<ZtUInt>(gif->Image.Height) : 0;
    f.interlaced = gif->Image.Interlace;
    f.descriptorAt = recordAt;
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || f.width == 0 || f.height == 0)
      return ZTIMGFMT_ERR_FILEDATA;
    // The local table follows the 10-byte descriptor; the global one the 13-byte file header.
    f.coloursAt = gif->Image.ColorMap ? recordAt + 10 : 13;
    f.colourCount = map->ColorCount;
    // Decode reads the colours straight from the file bytes without a bounds test of its own; this
    // check is what allows it.
    if (f.coloursAt + 3 * static_cast<std::size_t>(f.colourCount) > in->bytes->size()) return ZTIMGFMT_ERR_FILEDATA;
    // With 4 colours, a transparent index of 7 can match no valid pixel, so the frame is kept as
    // opaque and needs no RGBA.
    if (pendingTransparent >= map->ColorCount) pendingTransparent = NO_TRANSPARENT_COLOR;
    f.transparent = pendingTransparent;
    pendingTransparent = NO_TRANSPARENT_COLOR;
    f.type = TypeOf(map, f.transparent);
    if (frames->size() >= kMaxFrames) return ZTIMGFMT_ERR_FILEDATA;
    const std::size_t codeAt = in->offset;
    if (!SkipCode(gif)) return ZTIMGFMT_ERR_FILEDATA;
    // Counts the length bytes of the blocks along with the LZW data.
    f.codedBytes = in->offset - codeAt;
    frames->push_back(f);
    // giflib keeps a growing record per frame that is not needed here; dropping it keeps the
    // walk linear in the number of frames.
    GifFreeSavedImages(gif);
    // giflib uses this count to place the next frame's record, so it must return to 0 together
    // with the freed records.
    gif->ImageCount = 0;
  }
}

// Keeps the file's bytes and the facts gathered by Open, which must succeed before pages are asked
// for. Each Decode starts a fresh giflib handle on those bytes, so pages can be taken in any order
// and a failed one does not disturb the others.
class GifSource : public PageSource {
 public:
  explicit GifSource(FileBytes bytes) : m_bytes(std::move(bytes)) {}

  ZtResult Open() {
    GifHandle gif(&m_bytes);
    if (!gif.get()) return ZTIMGFMT_ERR_FILEDATA;
    const ZtResult result = Walk(gif.get(), &m_frames);
    if (result != ZTBASE_ERR_OK) return result;
    return m_frames.empty() ? ZTIMGFMT_ERR_FILEDATA : ZTBASE_ERR_OK;
  }

  ZtUInt PageCount() const override { return static_cast<ZtUInt>(m_frames.size()); }

  ZtResult Info(ZtUInt page, PageInfo* info) override {
    if (page >= m_frames.size()) return ZTBASE_ERR_INVALIDARG;
    const FrameFacts& f = m_frames[page];
    info->width = f.width;
    info->height = f.height;
    info->type = f.type;
    info->xDpi = info->yDpi = 0;
    return ZTBASE_ERR_OK;
  }

  // Gives the frame at its own size, without placing it on the canvas or over earlier frames. The
  // size checks come before any pixel memory is asked for, and *image is set only once every row
  // has been stored.
  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override {
    if (page >= m_frames.size()) return ZTBASE_ERR_INVALIDARG;
    const FrameFacts& f = m_frames[page];
    if (!PictureFits(f.width, f.height, f.type)) return ZTBASE_ERR_OUTOFMEMORY;
    // One byte of index per pixel, LZW-coded.
    if (!CodedSizeHolds(f.codedBytes, static_cast<std::uint64_t>(f.width) * f.height, kLzwRatio))
      return ZTIMGFMT_ERR_FILEDATA;
    GifHandle gif(&m_bytes);
    if (!gif.get()) return ZTIMGFMT_ERR_FILEDATA;
    // Straight to the frame: giflib reads nothing ahead of the record it is asked for.
    gif.Seek(f.descriptorAt);
    // The descriptor is read again because giflib sets up its LZW decoder from it.
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK || record != IMAGE_DESC_RECORD_TYPE ||
        DGifGetImageDesc(gif.get()) != GIF_OK)
      return ZTIMGFMT_ERR_FILEDATA;
    std::vector<GifColorType> colours(static_cast<std::size_t>(f.colourCount));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const std::uint8_t* c = m_bytes.data() + f.coloursAt + 3 * i;
      colours[i] = GifColorType{c[0], c[1], c[2]};
    }
    OutImage out;
    ZtResult result = out.Create(f.width, f.height, f.type, origin);
    if (result != ZTBASE_ERR_OK) return result;
    std::vector<GifPixelType> line(f.width);
    // Interlaced frames come in four passes of rows.
    static const ZtUInt kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    // For 10 interlaced rows the passes store rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
    // and 9.
    const int passes = f.interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const ZtUInt start = f.interlaced ? kStart[pass] : 0, step = f.interlaced ? kStep[pass] : 1;
      for (ZtUInt y = start; y < f.height; y += step) {
        if (DGifGetLine(gif.get(), line.data(), static_cast<int>(f.width)) != GIF_OK) return ZTIMGFMT_ERR_FILEDATA;
        if (!StoreRow(f, colours, line.data(), out.Row(y))) return ZTIMGFMT_ERR_FILEDATA;
      }
    }
    *image = out.Release();
    return ZTBASE_ERR_OK;
  }

 private:
  // Turns one row of indices into pixels of the frame's type; false when an index lies outside the
  // colour table, which fails the whole page.
  static bool StoreRow(const FrameFacts& f, const std::vector<GifColorType>& colours, const GifPixelType* line,
                       ZtByte* dst) {
    const std::size_t count = colours.size();
    // The loop below only sets bits, so the row has to start as zeros.
    if (f.type == ZTBASE_IMGTYPE_BINARY) std::memset(dst, 0, PackedRowBytes(f.width, f.type));
    for (ZtUInt x = 0; x < f.width; ++x) {
      const GifPixelType index = line[x];
      if (index >= count) return false;  // an index outside the colour table
      const GifColorType& c = colours[index];
      switch (f.type) {
        case ZTBASE_IMGTYPE_BINARY:
          // White is 1, leftmost pixel in the highest bit: x = 10 sets 0x20 in byte 1. Testing red
          // is enough, as TypeOf admits only black and white here.
          if (c.Red) dst[x >> 3] |= static_cast<ZtByte>(0x80u >> (x & 7));
          break;
        case ZTBASE_IMGTYPE_GRAY: dst[x] = c.Red; break;
        case ZTBASE_IMGTYPE_RGB:
          dst[3 * x] = c.Red;
          dst[3 * x + 1] = c.Green;
          dst[3 * x + 2] = c.Blue;
          break;
        default:
          dst[4 * x] = c.Red;
          dst[4 * x + 1] = c.Green;
          dst[4 * x + 2] = c.Blue;
          // A transparent pixel keeps its palette colour and only loses its alpha.
          dst[4 * x + 3] = index == f.transparent ? 0 : 255;
          break;
      }
    }
    return true;
  }

  FileBytes m_bytes;
  std::vector<FrameFacts> m_frames;
};

// Returning 0 makes giflib report the failed write to its caller.
int WriteOutput(GifFileType* gif, const GifByteType* data, int length) {
  ReplacingFile* file = static_cast<ReplacingFile*>(gif->UserData);
  return file->Write(data, static_cast<std::size_t>(length)) ? length : 0;
}

// Streams pages into the file as they are added. The header is written with the first page, and
// Finish closes the stream and sets the final canvas size. Pages refused for their size, palette
// or options are turned away before anything is written, so the writer stays usable; a failed
// giflib write marks it broken for good.
class GifWriter : public PageWriter {
 public:
  // The canvas is fixed only when both sides are given. A single non-zero side is kept as the
  // starting value that the canvas grows from.
  GifWriter(ReplacingFile* file, ZtUInt width, ZtUInt height)
      : m_file(file), m_fixed(width > 0 && height > 0), m_width(width), m_height(height) {}
  ~GifWriter() override {
    // Closing an unfinished stream still writes its trailer through m_file, so the file must
    // outlive the writer.
    if (m_gif) EGifCloseFile(m_gif, nullptr);
  }

  ZtResult AddPage(const ImageView& image, const PageOptions& options) override {
    if (m_broken) return ZTIMGFMT_ERR_FAIL;
    // GIF stores frame sizes in 16 bits.
    if (image.width() > 65535 || image.height() > 65535) return ZTBASE_ERR_NOTSUPPORT;
    if (m_fixed && (image.width() > m_width || image.height() > m_height)) return ZTBASE_ERR_INVALIDARG;
    IndexedFrame frame;
    ZtResult result = MakeIndexedFrame(image, &frame);
    if (result != ZTBASE_ERR_OK) return result;
    if (options.gifTransparent != ZTIMGFMT_GIF_NOTRANSPARENT && options.gifTransparent >= frame.palette.size())
      return ZTBASE_ERR_INVALIDARG;
    if (!m_gif && !Start()) return Broken();

    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSE_BACKGROUND;  // pages of different sizes do not show through each other
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(options.gifDelay > 65535 ? 65535 : options.gifDelay);
    gcb.TransparentColor = options.gifTransparent == ZTIMGFMT_GIF_NOTRANSPARENT
                               ? NO_TRANSPARENT_COLOR
                               : static_cast<int>(options.gifTransparent);
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // Has to come directly before the image descriptor, since it applies to the next image.
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK) return Broken();

    std::vector<GifColorType> colours(frame.palette.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
      colours[i] = GifColorType{frame.palette[i].r, frame.palette[i].g, frame.palette[i].b};
    // giflib makes a map only for a power of two of colours, such as 4 or 256, and gives null for
    // 3, so the palette must arrive in such a size.
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) return ZTBASE_ERR_OUTOFMEMORY;
    const int put = EGifPutImageDesc(m_gif, 0, 0, static_cast<int>(image.width()), static_cast<int>(image.height()),
                                     false, map);
    // EGifPutImageDesc keeps its own copy of the map, so this one is freed whether or not the call
    // succeeded.
    GifFreeMapObject(map);
    if (put != GIF_OK) return Broken();
    for (ZtUInt y = 0; y < image.height(); ++y)
      if (EGifPutLine(m_gif, frame.indices.data() + static_cast<std::size_t>(y) * image.width(),
                      static_cast<int>(image.width())) != GIF_OK)
        return Broken();
    // The canvas grows only after all rows of the page are written.
    if (!m_fixed) {
      if (image.width() > m_width) m_width = image.width();
      if (image.height() > m_height) m_height = image.height();
    }
    ++m_pages;
    return ZTBASE_ERR_OK;
  }

  // To be called once, after the last page. Without any page there is no stream, and the result is
  // a failure.
  ZtResult Finish() override {
    if (m_broken || !m_gif) return ZTIMGFMT_ERR_FAIL;
    const int closed = EGifCloseFile(m_gif, nullptr);
    m_gif = nullptr;
    // The file is asked as well, to catch a write that failed without showing in giflib's result.
    if (closed != GIF_OK || m_file->failed()) return ZTIMGFMT_ERR_FAIL;
    if (!m_fixed) {
      // The screen descriptor follows the six-byte signature: width and height, little-endian.
      const std::uint8_t size[4] = {static_cast<std::uint8_t>(m_width), static_cast<std::uint8_t>(m_width >> 8),
                                    static_cast<std::uint8_t>(m_height), static_cast<std::uint8_t>(m_height >> 8)};
      // A width of 300 is stored as 0x2C, 0x01. PatchAt flushes first and can change only bytes
      // already written, which the header is by now.
      if (!m_file->PatchAt(6, size, sizeof size)) return ZTIMGFMT_ERR_FAIL;
    }
    return ZTBASE_ERR_OK;
  }

 private:
  bool Start() {
    int error = 0;
    m_gif = EGifOpen(m_file, WriteOutput, &error);
    if (!m_gif) return false;
    // Selects GIF89a, which the extensions need; it must precede the screen descriptor, as the
    // signature goes out with that.
    EGifSetGifVersion(m_gif, true);
    // A growing canvas is written at its largest and set to the real size at the end.
    const int w = static_cast<int>(m_fixed ? m_width : 65535), h = static_cast<int>(m_fixed ? m_height : 65535);
    // No global colour table is written: each frame brings its own.
    if (EGifPutScreenDesc(m_gif, w, h, 8, 0, nullptr) != GIF_OK) return false;
    // Loop for ever (the Netscape application extension).
    static const GifByteType kApp[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block number 1, then a loop count of 0 in two bytes, which means endless.
    static const GifByteType kLoop[3] = {1, 0, 0};
    return EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(m_gif, sizeof kApp, kApp) == GIF_OK &&
           EGifPutExtensionBlock(m_gif, sizeof kLoop, kLoop) == GIF_OK && EGifPutExtensionTrailer(m_gif) == GIF_OK;
  }

  ZtResult Broken() {
    m_broken = true;
    return ZTIMGFMT_ERR_FAIL;
  }

  // Not owned; the caller commits or discards it.
  ReplacingFile* m_file;
  GifFileType* m_gif = nullptr;
  bool m_fixed;
  bool m_broken = false;
  // The limit for every page on a fixed canvas, otherwise the largest sides so far.
  ZtUInt m_width, m_height;
};

}  // namespace

// Hands over the source only after the whole file has been walked; on failure *source is left as
// it was.
ZtResult OpenGifSource(FileBytes bytes, std::unique_ptr<PageSource>* source) {
  std::unique_ptr<GifSource> s(new (std::nothrow) GifSource(std::move(bytes)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = s->Open();
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

// Null when memory runs out. Nothing reaches the file until the first page is added.
std::unique_ptr<PageWriter> NewGifWriter(ReplacingFile* file, ZtUInt canvasWidth, ZtUInt canvasHeight) {
  return std::unique_ptr<PageWriter>(new (std::nothrow) GifWriter(file, canvasWidth, canvasHeight));
}

}  // namespace imgfmt
