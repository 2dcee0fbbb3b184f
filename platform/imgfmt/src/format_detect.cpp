// Format types from file-name extensions and from file contents.
#include "format_detect.h"

#include <strings.h>

#include <cstring>

#include "ZtImgFmt.h"

namespace imgfmt {

namespace {

// Gives a file's format type by two separate routes: the extension of its name, looked up in a
// table without regard to case, or its leading bytes, tested signature by signature. Both give 0
// when nothing matches, and neither opens a file. The first content match returns, and the PDF
// search runs last because it alone looks beyond the start of the data.
struct ExtensionType {
  const char* extension;
  ZtUInt type;
};

const ExtensionType kExtensions[] = {
    {"jpg", ZTIMGFMT_TYPE_JPEG}, {"jpeg", ZTIMGFMT_TYPE_JPEG}, {"jpe", ZTIMGFMT_TYPE_JPEG},
    {"jfif", ZTIMGFMT_TYPE_JPEG}, {"bmp", ZTIMGFMT_TYPE_BMP},  {"dib", ZTIMGFMT_TYPE_BMP},
    {"png", ZTIMGFMT_TYPE_PNG},   {"tif", ZTIMGFMT_TYPE_TIFF}, {"tiff", ZTIMGFMT_TYPE_TIFF},
    {"gif", ZTIMGFMT_TYPE_GIF},   {"ppm", ZTIMGFMT_TYPE_PPM},  {"pdf", ZTIMGFMT_TYPE_PDF},
    {"ofd", ZTIMGFMT_TYPE_OFD},   {"pgm", ZTIMGFMT_TYPE_PGM},  {"pbm", ZTIMGFMT_TYPE_PBM},
};

// The length is tested before memcmp, so short data is never read past its end; n is passed
// because the TIFF signatures contain a zero byte.
bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

bool IsPnmSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

ZtUInt FormatFromExtension(const char* fileName) {
  const char* slash = std::strrchr(fileName, '/');
  const char* base = slash ? slash + 1 : fileName;
  const char* dot = std::strrchr(base, '.');
  // Only the last extension counts: "a.tif.gz" looks up "gz" and gives 0, as does a name ending in
  // a dot.
  if (!dot || dot[1] == '\0') return 0;
  for (const ExtensionType& e : kExtensions)
    if (strcasecmp(dot + 1, e.extension) == 0) return e.type;
  return 0;
}

ZtUInt FormatFromContent(const std::uint8_t* data, std::size_t size) {
  if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return ZTIMGFMT_TYPE_JPEG;
  if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8)) return ZTIMGFMT_TYPE_PNG;
  if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4) ||
      StartsWith(data, size, "II+\0", 4) || StartsWith(data, size, "MM\0+", 4))
    return ZTIMGFMT_TYPE_TIFF;
  if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) return ZTIMGFMT_TYPE_GIF;
  if (StartsWith(data, size, "BM", 2) && size >= 26) return ZTIMGFMT_TYPE_BMP;
  // The byte after the digit must be white space: "P6\n" is a PPM, "P65" is not.
  if (size >= 3 && data[0] == 'P' && IsPnmSpace(data[2])) {
    if (data[1] == '6') return ZTIMGFMT_TYPE_PPM;
    if (data[1] == '5') return ZTIMGFMT_TYPE_PGM;
    if (data[1] == '4') return ZTIMGFMT_TYPE_PBM;
  }
  if (StartsWith(data, size, "PK\x03\x04", 4)) return ZTIMGFMT_TYPE_OFD;  // OFD documents are zip packages
  // PDF readers accept a header anywhere in the first kilobyte.
  const std::size_t window = size < kSniffBytes ? size : kSniffBytes;
  for (std::size_t i = 0; i + 5 <= window; ++i)
    if (data[i] == '%' && std::memcmp(data + i, "%PDF-", 5) == 0) return ZTIMGFMT_TYPE_PDF;
  return 0;
}

// Relies on the type numbers from JPEG to PBM having no gaps.
bool IsKnownFormat(ZtUInt type) { return type >= ZTIMGFMT_TYPE_JPEG && type <= ZTIMGFMT_TYPE_PBM; }

}  // namespace imgfmt
