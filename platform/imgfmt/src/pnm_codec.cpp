// Binary portable pixmaps: PPM (P6), PGM (P5) and PBM (P4), read and written; no resolution.
#include <cstdio>
#include <cstring>

#include "codecs.h"

namespace imgfmt {

namespace {

// Turns the bytes of a PNM file into a one-page source, and writes an image view back out as such
// a file. OpenPnmSource parses the header first and builds a PnmSource only if ParsePnm accepts
// it, so Decode can index the samples with no size checks of its own. The parsed PnmLayout is what
// links the two steps: it holds the sample offset, the row size and the picture's dimensions.
// EncodePnm is independent of that path and sends a text header, then the rows from top to bottom,
// to a ByteSink.
bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments, then reads one decimal number below 2^31.
bool ReadNumber(const FileBytes& b, std::size_t* at, std::uint32_t* value) {
  // Works on a copy of the position, so a failed read leaves both *at and *value untouched.
  std::size_t i = *at;
  while (i < b.size()) {
    if (IsSpace(b[i])) {
      ++i;
    } else if (b[i] == '#') {
      while (i < b.size() && b[i] != '\n' && b[i] != '\r') ++i;
    } else {
      break;
    }
  }
  // Running out of bytes and meeting a non-digit both fail, so a minus sign is refused too.
  if (i >= b.size() || b[i] < '0' || b[i] > '9') return false;
  std::uint64_t v = 0;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') {
    v = v * 10 + (b[i] - '0');
    // Checked after each digit, so v cannot overflow its 64 bits however long the digit string is.
    if (v > 0x7FFFFFFFu) return false;
    ++i;
  }
  *value = static_cast<std::uint32_t>(v);
  *at = i;
  return true;
}

struct PnmLayout {
  char kind = 0;  // '4', '5' or '6'
  // PBM headers carry no maxval; this default lets them pass the range check in ParsePnm.
  std::uint32_t maxval = 1;
  std::size_t dataOffset = 0;
  std::size_t rowBytes = 0;
  PageInfo info;
};

ZtResult ParsePnm(const FileBytes& b, PnmLayout* l) {
  if (b.size() < 3 || b[0] != 'P' || !(b[1] == '4' || b[1] == '5' || b[1] == '6')) return ZTIMGFMT_ERR_FILEDATA;
  l->kind = static_cast<char>(b[1]);
  std::size_t at = 2;
  std::uint32_t width = 0, height = 0;
  if (!ReadNumber(b, &at, &width) || !ReadNumber(b, &at, &height)) return ZTIMGFMT_ERR_FILEDATA;
  if (l->kind != '4' && !ReadNumber(b, &at, &l->maxval)) return ZTIMGFMT_ERR_FILEDATA;
  // Exactly one white-space byte separates the header from the samples.
  if (at >= b.size() || !IsSpace(b[at])) return ZTIMGFMT_ERR_FILEDATA;
  l->dataOffset = at + 1;
  if (width == 0 || height == 0 || l->maxval == 0 || l->maxval > 65535) return ZTIMGFMT_ERR_FILEDATA;
  const ZtUInt type = l->kind == '4' ? ZTBASE_IMGTYPE_BINARY : l->kind == '5' ? ZTBASE_IMGTYPE_GRAY : ZTBASE_IMGTYPE_RGB;
  // Must come after the zero checks and before any row arithmetic, since width and height are
  // still whatever the header claims.
  if (!PictureFits(width, height, type)) return ZTBASE_ERR_OUTOFMEMORY;
  const std::size_t samples = l->kind == '6' ? 3 : 1;
  const std::size_t sampleBytes = l->maxval > 255 ? 2 : 1;
  // PBM packs eight pixels to a byte and pads each row: width 10 takes 2 bytes. A PPM of width 10
  // with maxval 1023 takes 10 * 3 * 2 = 60.
  l->rowBytes = l->kind == '4' ? (width + 7) / 8 : static_cast<std::size_t>(width) * samples * sampleBytes;
  // Dividing instead of multiplying avoids overflow, and rowBytes is at least 1 because width is
  // not 0. With 2-byte rows and 5 bytes left, 5 / 2 = 2, so a height of 3 is refused. Extra bytes
  // after the last row are accepted.
  if (height > (b.size() - l->dataOffset) / l->rowBytes) return ZTIMGFMT_ERR_FILEDATA;
  l->info.width = width;
  l->info.height = height;
  l->info.type = type;
  return ZTBASE_ERR_OK;
}

class PnmSource : public PageSource {
 public:
  PnmSource(FileBytes bytes, PnmLayout layout) : m_bytes(std::move(bytes)), m_layout(layout) {}
  ZtUInt PageCount() const override { return 1; }
  ZtResult Info(ZtUInt page, PageInfo* info) override {
    if (page != 0) return ZTBASE_ERR_INVALIDARG;
    *info = m_layout.info;
    return ZTBASE_ERR_OK;
  }
  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override;

 private:
  FileBytes m_bytes;
  PnmLayout m_layout;
};

// *image is assigned only after all rows are converted, so a failure leaves the caller's image as
// it was.
ZtResult PnmSource::Decode(ZtUInt page, ZtUInt origin, ZtImage* image) {
  if (page != 0) return ZTBASE_ERR_INVALIDARG;
  const PnmLayout& l = m_layout;
  OutImage out;
  const ZtResult result = out.Create(l.info.width, l.info.height, l.info.type, origin);
  if (result != ZTBASE_ERR_OK) return result;
  // Samples per row, not bytes; PBM rows are handled by rowBytes and do not use it.
  const std::size_t samples = l.kind == '4' ? 0 : static_cast<std::size_t>(l.info.width) * (l.kind == '6' ? 3 : 1);
  for (ZtUInt y = 0; y < l.info.height; ++y) {
    const std::uint8_t* src = &m_bytes[l.dataOffset + static_cast<std::size_t>(y) * l.rowBytes];
    ZtByte* dst = out.Row(y);
    if (l.kind == '4') {
      InvertBytes(src, dst, l.rowBytes);  // in PBM 1 is black
    } else if (l.maxval == 255) {
      std::memcpy(dst, src, samples);
    } else {
      // Other ranges are scaled to 0..255; samples above maxval count as maxval.
      const bool wide = l.maxval > 255;
      for (std::size_t i = 0; i < samples; ++i) {
        // Two-byte samples are stored high byte first: 0x01 0x02 gives 258.
        std::uint32_t v = wide ? (src[2 * i] << 8 | src[2 * i + 1]) : src[i];
        if (v > l.maxval) v = l.maxval;
        // Adding half of maxval rounds to nearest: with maxval 1023, 512 gives (130560 + 511) /
        // 1023 = 128. The clamp above keeps the result within 255 and the product within 32 bits.
        dst[i] = static_cast<ZtByte>((v * 255u + l.maxval / 2) / l.maxval);
      }
    }
  }
  *image = out.Release();
  return ZTBASE_ERR_OK;
}

}  // namespace

ZtResult OpenPnmSource(FileBytes bytes, std::unique_ptr<PageSource>* source) {
  PnmLayout layout;
  const ZtResult result = ParsePnm(bytes, &layout);
  if (result != ZTBASE_ERR_OK) return result;
  // The layout holds offsets, not pointers, so it still applies after the bytes are moved.
  std::unique_ptr<PnmSource> s(new (std::nothrow) PnmSource(std::move(bytes), layout));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

ZtResult EncodePnm(const ImageView& image, ZtUInt format, ByteSink* sink) {
  // Any format other than PBM and PGM is written as PPM.
  const ZtUInt want = format == ZTIMGFMT_TYPE_PBM   ? ZTBASE_IMGTYPE_BINARY
                      : format == ZTIMGFMT_TYPE_PGM ? ZTBASE_IMGTYPE_GRAY
                                                    : ZTBASE_IMGTYPE_RGB;
  // Declared outside the branch because v may point to it until the last row is written.
  ImageView converted;
  const ImageView* v = &image;
  if (image.type() != want) {
    const ZtResult result = image.ConvertTo(want, &converted);
    if (result != ZTBASE_ERR_OK) return result;
    v = &converted;
  }
  char head[64];
  const int n = std::snprintf(head, sizeof head, "P%c\n%u %u\n%s", want == ZTBASE_IMGTYPE_BINARY ? '4'
                                                                   : want == ZTBASE_IMGTYPE_GRAY ? '5'
                                                                                                 : '6',
                              v->width(), v->height(), want == ZTBASE_IMGTYPE_BINARY ? "" : "255\n");
  if (!sink->Write(head, static_cast<std::size_t>(n))) return ZTIMGFMT_ERR_FAIL;
  const std::size_t bytes = v->rowBytes();
  std::vector<ZtByte> row(bytes);
  for (ZtUInt y = 0; y < v->height(); ++y) {
    const ZtByte* src = v->Row(y);
    if (want == ZTBASE_IMGTYPE_BINARY) {
      InvertBytes(src, row.data(), bytes);
      // Pad bits are white (0) in PBM terms.
      const ZtUInt rem = v->width() % 8;
      // Inverting also flips the unused low bits of the last byte. For width 10, rem is 2 and the
      // mask is 0xC0, which keeps the two real pixels.
      if (rem) row[bytes - 1] &= static_cast<ZtByte>(0xFFu << (8 - rem));
      src = row.data();
    }
    if (!sink->Write(src, bytes)) return ZTIMGFMT_ERR_FAIL;
  }
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
