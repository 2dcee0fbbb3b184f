// Windows bitmaps: reading 1-, 4-, 8-bit palette, 16/32-bit bit-field and 24/32-bit files; writing
// 1-bit, 8-bit grey, 24-bit and 32-bit (with alpha) files with their resolution.
#include <cstring>

#include "codecs.h"

namespace imgfmt {

namespace {

// BMP stores resolution as pixels per metre while the library counts dots per inch. Reading
// multiplies by this factor and writing divides by it, both rounding to nearest, so 300 dpi is
// written as 11811 and read back as 300.
constexpr double kInchesPerMetre = 0.0254;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Values are built byte by byte, lowest first, so neither the host's byte order nor the alignment
// of the pointer matters. The caller must have checked that the bytes exist.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Rgb {
  std::uint8_t r, g, b;
};

// One channel of a bit-field pixel.
struct Field {
  // A zero mask means the file has no such channel. Otherwise the mask is one unbroken run of
  // `bits` ones starting at bit `shift`, which MakeField ensures and Take relies on.
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Scales the channel to 0..255. Wide channels keep their top 8 bits; narrow ones are stretched
  // with rounding so that the largest value gives 255. With 5 bits, 31 becomes 255 and 16 becomes
  // (4080 + 15) / 31 = 132. An absent channel reads as 255.
  std::uint8_t Take(std::uint32_t pixel) const {
    if (!mask) return 255;
    const std::uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
    return static_cast<std::uint8_t>((v * 255u + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
  }
};

// Finds the lowest set bit, then the length of the run of ones above it: 0x03E0 gives shift 5 and
// 5 bits. Whatever remains above that run makes the mask unusable, as in 0x0F0F, where the run is
// 4 bits but the shifted mask is not 0x0F. A zero mask is accepted, and returning early for it
// keeps the search for a set bit from running forever.
bool MakeField(std::uint32_t mask, Field* f) {
  f->mask = mask;
  if (!mask) return true;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
  if ((mask >> shift) != ((bits == 32) ? 0xFFFFFFFFu : ((1u << bits) - 1))) return false;  // not contiguous
  f->shift = shift;
  f->bits = bits;
  return true;
}

// Everything DecodeBmp needs to find and convert pixels. It holds offsets and not pointers into
// the file, so it stays valid when the bytes are moved. The palette is filled for 1, 4 and 8 bits
// per pixel, the fields for the deeper formats.
struct BmpLayout {
  std::uint32_t width = 0, height = 0;
  bool topDown = false;
  std::uint32_t bpp = 0;
  std::uint32_t dataOffset = 0;
  std::size_t stride = 0;
  std::vector<Rgb> palette;
  Field red, green, blue, alpha;
  PageInfo info;
};

// Parses and checks the headers against the file: every offset and size lies inside it.
ZtResult ParseBmp(const FileBytes& b, BmpLayout* l) {
  // 26 bytes are the 14-byte file header plus the smallest 12-byte info header, so the fixed reads
  // below and the subtraction of 14 from the size cannot go out of range.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return ZTIMGFMT_ERR_FILEDATA;
  l->dataOffset = Get32(&b[10]);
  const std::uint32_t headerSize = Get32(&b[14]);
  if (headerSize < 12 || headerSize > b.size() - 14) return ZTIMGFMT_ERR_FILEDATA;
  const std::uint8_t* h = &b[14];
  std::uint32_t compression = kBiRgb;
  std::uint32_t colours = 0;
  std::int32_t xPpm = 0, yPpm = 0;
  std::size_t paletteEntry = 4;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool haveMasks = false;
  if (headerSize == 12) {  // OS/2 core header
    l->width = Get16(h + 4);
    l->height = Get16(h + 6);
    l->bpp = Get16(h + 10);
    paletteEntry = 3;
  } else {
    // From 40 bytes on, all fields read below, up to offset 36, lie inside the header whose length
    // was just checked.
    if (headerSize < 40) return ZTIMGFMT_ERR_FILEDATA;
    const std::int32_t w = static_cast<std::int32_t>(Get32(h + 4));
    const std::int32_t hgt = static_cast<std::int32_t>(Get32(h + 8));
    // The most negative height has no positive counterpart in 32 bits, so it must be refused
    // before the sign is flipped.
    if (w <= 0 || hgt == 0 || hgt == INT32_MIN) return ZTIMGFMT_ERR_FILEDATA;
    l->width = static_cast<std::uint32_t>(w);
    // A negative height marks a file whose first stored row is the top one.
    l->topDown = hgt < 0;
    l->height = static_cast<std::uint32_t>(hgt < 0 ? -hgt : hgt);
    l->bpp = Get16(h + 14);
    compression = Get32(h + 16);
    xPpm = static_cast<std::int32_t>(Get32(h + 24));
    yPpm = static_cast<std::int32_t>(Get32(h + 28));
    colours = Get32(h + 32);
    if (compression == kBiBitfields) {
      // Masks follow a 40-byte header, or sit inside the headers of 52 bytes and more; a size in
      // between is no header any writer makes, and its masks would straddle the header's end.
      if (headerSize > 40 && headerSize < 52) return ZTIMGFMT_ERR_FILEDATA;
      // The same offset serves both cases: masks after a 40-byte header and masks inside a longer
      // one both begin 54 bytes into the file. Only headers of 56 bytes or more have room for a
      // fourth mask, alpha.
      const std::size_t at = 14 + 40;
      const std::size_t count = headerSize >= 56 ? 4 : 3;
      if (at + 4 * count > b.size()) return ZTIMGFMT_ERR_FILEDATA;
      for (std::size_t i = 0; i < count; ++i) masks[i] = Get32(&b[at + 4 * i]);
      haveMasks = true;
    } else if (compression != kBiRgb) {
      return ZTBASE_ERR_NOTSUPPORT;  // run-length and embedded JPEG/PNG bitmaps
    }
  }
  if (Get16(h + (headerSize == 12 ? 8 : 12)) != 1) return ZTIMGFMT_ERR_FILEDATA;  // planes
  const std::uint32_t bpp = l->bpp;
  if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) return ZTIMGFMT_ERR_FILEDATA;
  if (haveMasks && !(bpp == 16 || bpp == 32)) return ZTIMGFMT_ERR_FILEDATA;
  if (l->width == 0 || l->height == 0) return ZTIMGFMT_ERR_FILEDATA;

  if (bpp <= 8) {
    const std::uint32_t most = 1u << bpp;
    // A colour count of zero stands for the full palette, 16 entries at 4 bits. A smaller count is
    // allowed, which is why DecodeBmp has to check each index.
    const std::uint32_t n = colours == 0 ? most : colours;
    if (n > most) return ZTIMGFMT_ERR_FILEDATA;
    const std::size_t at = 14 + static_cast<std::size_t>(headerSize) + (haveMasks && headerSize == 40 ? 12 : 0);
    // The offset is compared first so that the subtraction cannot wrap below zero.
    if (at > b.size() || static_cast<std::size_t>(n) * paletteEntry > b.size() - at) return ZTIMGFMT_ERR_FILEDATA;
    l->palette.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint8_t* p = &b[at + i * paletteEntry];
      // Entries are stored blue, green, red; the fourth byte of the longer entries is ignored.
      l->palette[i] = Rgb{p[2], p[1], p[0]};
    }
  } else {
    if (!haveMasks) {
      // Without masks a 16-bit pixel is 5-5-5 with its top bit unused, and deeper pixels are 8-8-8
      // with blue in the lowest byte. The alpha mask stays zero, so a plain 32-bit file loads as
      // RGB and its fourth byte is dropped.
      if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
      } else {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
      }
    }
    // Mask bits above 16 can never match a 16-bit pixel. Left in, they would make Take scale to a
    // width the pixel does not have.
    if (bpp == 16)
      for (std::uint32_t& m : masks) m &= 0xFFFF;
    if (!MakeField(masks[0], &l->red) || !MakeField(masks[1], &l->green) || !MakeField(masks[2], &l->blue) ||
        !MakeField(masks[3], &l->alpha))
      return ZTIMGFMT_ERR_FILEDATA;
  }

  // Rows are padded to 4 bytes; the whole pixel array must be in the file.
  l->stride = ((static_cast<std::size_t>(l->width) * bpp + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride avoids a height times stride product that could
  // overflow. The stride is not zero because the width is not. A 5-pixel row at 24 bits takes 15
  // bytes, padded to 16.
  if (l->dataOffset > b.size() || l->height > (b.size() - l->dataOffset) / l->stride) return ZTIMGFMT_ERR_FILEDATA;

  ZtUInt type = ZTBASE_IMGTYPE_RGB;
  if (bpp <= 8) {
    bool grey = true;
    for (const Rgb& c : l->palette) grey = grey && c.r == c.g && c.g == c.b;
    // Only a two-entry palette of pure black and white, in either order, becomes a binary picture.
    // A 1-bit file with other greys loads as 8-bit grey, and one with colours as RGB.
    const bool blackWhite = bpp == 1 && l->palette.size() == 2 && grey &&
                            ((l->palette[0].r == 0 && l->palette[1].r == 255) ||
                             (l->palette[0].r == 255 && l->palette[1].r == 0));
    type = blackWhite ? ZTBASE_IMGTYPE_BINARY : grey ? ZTBASE_IMGTYPE_GRAY : ZTBASE_IMGTYPE_RGB;
  } else if (l->alpha.mask) {
    type = ZTBASE_IMGTYPE_RGBA;
  }
  l->info.width = l->width;
  l->info.height = l->height;
  l->info.type = type;
  // Both resolutions must be positive and sensible, or neither is taken and the info keeps its
  // defaults. The upper limit also keeps the converted value well within an unsigned integer.
  if (xPpm > 0 && yPpm > 0 && xPpm < 100000000 && yPpm < 100000000) {
    l->info.xDpi = static_cast<ZtUInt>(xPpm * kInchesPerMetre + 0.5);
    l->info.yDpi = static_cast<ZtUInt>(yPpm * kInchesPerMetre + 0.5);
  }
  if (!PictureFits(l->width, l->height, type)) return ZTBASE_ERR_OUTOFMEMORY;
  return ZTBASE_ERR_OK;
}

// Relies on the layout having passed ParseBmp for these same bytes, since row offsets are not
// checked again. Output rows run from the top down whichever way the file stores them.
ZtResult DecodeBmp(const FileBytes& b, const BmpLayout& l, OutImage* out) {
  const ZtUInt type = l.info.type;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    const std::uint32_t stored = l.topDown ? y : l.height - 1 - y;
    const std::uint8_t* src = &b[l.dataOffset + static_cast<std::size_t>(stored) * l.stride];
    ZtByte* dst = out->Row(y);
    if (l.bpp <= 8) {
      const std::uint32_t perByte = 8 / l.bpp;
      const std::uint32_t mask = (1u << l.bpp) - 1;
      // Set pixels are ORed in one bit at a time, so the row has to start at zero.
      if (type == ZTBASE_IMGTYPE_BINARY) std::memset(dst, 0, PackedRowBytes(l.width, type));
      for (std::uint32_t x = 0; x < l.width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits per pixel, x = 0 gives shift 4
        // and x = 1 gives shift 0.
        const std::uint32_t shift = 8 - l.bpp * (x % perByte + 1);
        const std::uint32_t index = (src[x / perByte] >> shift) & mask;
        if (index >= l.palette.size()) return ZTIMGFMT_ERR_FILEDATA;
        const Rgb& c = l.palette[index];
        if (type == ZTBASE_IMGTYPE_BINARY) {
          // The bit follows the palette colour and not the index, so a file whose entry 0 is white
          // still decodes with white as 1.
          if (c.r) dst[x >> 3] |= static_cast<ZtByte>(0x80u >> (x & 7));
        } else if (type == ZTBASE_IMGTYPE_GRAY) {
          dst[x] = c.r;
        } else {
          dst[3 * x] = c.r;
          dst[3 * x + 1] = c.g;
          dst[3 * x + 2] = c.b;
        }
      }
    } else if (l.bpp == 24 && !l.alpha.mask) {
      SwapRedBlue3(src, dst, l.width);
    } else {
      const std::size_t channels = type == ZTBASE_IMGTYPE_RGBA ? 4 : 3;
      const std::size_t step = l.bpp / 8;
      for (std::uint32_t x = 0; x < l.width; ++x) {
        const std::uint8_t* p = src + x * step;
        const std::uint32_t pixel = step == 2 ? Get16(p) : step == 3 ? (p[0] | (p[1] << 8) | (p[2] << 16)) : Get32(p);
        ZtByte* d = dst + x * channels;
        d[0] = l.red.Take(pixel);
        d[1] = l.green.Take(pixel);
        d[2] = l.blue.Take(pixel);
        if (channels == 4) d[3] = l.alpha.Take(pixel);
      }
    }
  }
  return ZTBASE_ERR_OK;
}

// Keeps the whole file and its parsed layout, so Info answers without touching pixels and each
// Decode converts afresh. A bitmap has a single page, number 0.
class BmpSource : public PageSource {
 public:
  BmpSource(FileBytes bytes, BmpLayout layout) : m_bytes(std::move(bytes)), m_layout(std::move(layout)) {}
  ZtUInt PageCount() const override { return 1; }
  ZtResult Info(ZtUInt page, PageInfo* info) override {
    if (page != 0) return ZTBASE_ERR_INVALIDARG;
    *info = m_layout.info;
    return ZTBASE_ERR_OK;
  }
  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override {
    if (page != 0) return ZTBASE_ERR_INVALIDARG;
    OutImage out;
    ZtResult result = out.Create(m_layout.width, m_layout.height, m_layout.info.type, origin);
    if (result != ZTBASE_ERR_OK) return result;
    // The caller's image is assigned only after decoding has succeeded; a bad palette index leaves
    // it as it was.
    result = DecodeBmp(m_bytes, m_layout, &out);
    if (result != ZTBASE_ERR_OK) return result;
    out.SetDpi(m_layout.info.xDpi, m_layout.info.yDpi);
    *image = out.Release();
    return ZTBASE_ERR_OK;
  }

 private:
  FileBytes m_bytes;
  BmpLayout m_layout;
};

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

ZtResult OpenBmpSource(FileBytes bytes, std::unique_ptr<PageSource>* source) {
  BmpLayout layout;
  // Parsing comes before the bytes are moved into the source. On failure `source` is left
  // unchanged.
  const ZtResult result = ParseBmp(bytes, &layout);
  if (result != ZTBASE_ERR_OK) return result;
  std::unique_ptr<BmpSource> s(new (std::nothrow) BmpSource(std::move(bytes), std::move(layout)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

// Writes the header and palette in one piece, then the rows from the bottom up. A failed write
// ends the work at once, leaving what was already written in the sink.
ZtResult EncodeBmp(const ImageView& v, ByteSink* sink) {
  const ZtUInt type = v.type();
  const bool alpha = type == ZTBASE_IMGTYPE_BGRA || type == ZTBASE_IMGTYPE_RGBA;
  const std::uint32_t bpp = type == ZTBASE_IMGTYPE_BINARY ? 1 : type == ZTBASE_IMGTYPE_GRAY ? 8 : alpha ? 32 : 24;
  const std::uint32_t colours = bpp == 1 ? 2 : bpp == 8 ? 256 : 0;
  // Alpha needs the 108-byte header because it has a place for the alpha mask; the 40-byte one has
  // none.
  const std::uint32_t headerSize = alpha ? 108 : 40;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(v.width()) * bpp + 31) / 32) * 4;
  // Pixels follow the palette directly: offset 62 for binary, 1078 for grey, 54 for 24-bit and 122
  // with alpha.
  const std::uint64_t dataOffset = 14 + headerSize + 4ull * colours;
  const std::uint64_t fileSize = dataOffset + stride * v.height();
  // The size fields are 32 bits wide, and width and height are signed in the file. The sum is kept
  // in 64 bits so that this test sees the true size.
  if (fileSize > 0xFFFFFFFFull || v.width() > 0x7FFFFFFFu || v.height() > 0x7FFFFFFFu) return ZTBASE_ERR_NOTSUPPORT;

  std::vector<std::uint8_t> head(static_cast<std::size_t>(dataOffset), 0);
  head[0] = 'B';
  head[1] = 'M';
  Put32(&head[2], static_cast<std::uint32_t>(fileSize));
  Put32(&head[10], static_cast<std::uint32_t>(dataOffset));
  std::uint8_t* h = &head[14];
  Put32(h, headerSize);
  Put32(h + 4, v.width());
  Put32(h + 8, v.height());  // positive: bottom row first
  Put16(h + 12, 1);
  Put16(h + 14, bpp);
  Put32(h + 16, alpha ? kBiBitfields : kBiRgb);
  Put32(h + 20, static_cast<std::uint32_t>(stride * v.height()));
  if (v.xDpi() > 0 && v.yDpi() > 0) {
    Put32(h + 24, static_cast<std::uint32_t>(v.xDpi() / kInchesPerMetre + 0.5));
    Put32(h + 28, static_cast<std::uint32_t>(v.yDpi() / kInchesPerMetre + 0.5));
  }
  Put32(h + 32, colours);
  if (alpha) {
    Put32(h + 40, 0x00FF0000);
    Put32(h + 44, 0x0000FF00);
    Put32(h + 48, 0x000000FF);
    Put32(h + 52, 0xFF000000);
    Put32(h + 56, 0x73524742);  // 'sRGB' colour space
  }
  std::uint8_t* palette = &head[14 + headerSize];
  for (std::uint32_t i = 0; i < colours; ++i) {
    // An even ramp from black to white, so grey samples and binary bits can be stored unchanged as
    // palette indexes.
    const std::uint8_t g = static_cast<std::uint8_t>(colours == 2 ? i * 255 : i);
    palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = g;
  }
  if (!sink->Write(head.data(), head.size())) return ZTIMGFMT_ERR_FAIL;

  // The buffer has the padded length and starts at zero, so the padding bytes after the pixels are
  // written as zeros.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
  const std::size_t bytes = v.rowBytes();
  for (ZtUInt i = 0; i < v.height(); ++i) {
    const ZtByte* src = v.Row(v.height() - 1 - i);
    switch (type) {
      case ZTBASE_IMGTYPE_RGB: SwapRedBlue3(src, row.data(), v.width()); break;
      case ZTBASE_IMGTYPE_RGBA: SwapRedBlue4(src, row.data(), v.width()); break;
      // Binary and grey rows are already indexes, and types with blue first already have the
      // file's byte order, so they are copied as they are.
      default:
        std::memcpy(row.data(), src, bytes);
        if (type == ZTBASE_IMGTYPE_BINARY) ClearPadBits(row.data(), v.width());
        break;
    }
    if (!sink->Write(row.data(), row.size())) return ZTIMGFMT_ERR_FAIL;
  }
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
