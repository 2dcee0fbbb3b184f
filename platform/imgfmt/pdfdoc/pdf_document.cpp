// The suite's one PDF writer: image pages with an invisible text layer, each written as it is added.
#include "pdf_document.h"

#include <zlib.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "glyphless_font.h"

namespace pdfdoc {

std::string PdfDecimal(double value) {
  const long long scaled = std::llround(value * 10000.0);
  const bool negative = scaled < 0;
  const long long magnitude = negative ? -scaled : scaled;
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%04lld", negative ? "-" : "", magnitude / 10000, magnitude % 10000);
  return text;
}

namespace {

// The advance of every glyph in text space units per 1000 of the font size (the font's /DW).
constexpr double kGlyphAdvance = 500.0;
// Highest code the two-byte Identity-H text can carry; characters above it are left out.
constexpr char32_t kLastCode = 0xFFFF;
// The font's descent below the baseline, in parts of its size: a word's box runs from its baseline
// less this to the baseline plus the ascent (0.8), which is how readers size a selection.
constexpr double kDescent = 0.2;
// Unicode values a bfchar block of a CMap may hold (the format's limit).
constexpr std::size_t kCMapBlock = 100;

// Objects of every document: the catalogue and the page tree, written after the last page.
constexpr std::uint32_t kCatalogObject = 1;
constexpr std::uint32_t kPagesObject = 2;
// Page objects named in one piece of the page tree's /Kids as it is written.
constexpr std::size_t kKidsPerPiece = 4096;

// The bytes deflated (zlib's default level); empty when zlib fails.
std::string Deflated(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
               static_cast<uLong>(data.size())) != Z_OK)
    return std::string();
  out.resize(size);
  return out;
}

std::string Hex4(char32_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
  return text;
}

bool Carried(char32_t c) { return c >= 0x20 && c <= kLastCode && (c < 0xD800 || c > 0xDFFF); }

// The word's codes as a hex string, with a space after it when `space` is set; empty when
// nothing of it can be carried.
std::string HexText(const std::u32string& text, bool space, std::set<char32_t>* used) {
  std::string hex;
  for (char32_t c : text) {
    if (!Carried(c)) continue;
    hex += Hex4(c);
    used->insert(c);
  }
  if (hex.empty()) return hex;
  if (space) {
    hex += Hex4(U' ');
    used->insert(U' ');
  }
  return "<" + hex + ">";
}

std::size_t CarriedCount(const std::u32string& text) {
  std::size_t n = 0;
  for (char32_t c : text) n += Carried(c) ? 1 : 0;
  return n;
}

}  // namespace

struct PdfDocument::Impl {
  PdfSink sink;
  bool ok = true;
  std::uint64_t written = 0;           // bytes given to the sink
  std::vector<std::uint64_t> offsets;  // by object number; 0 until the object is written
  std::vector<std::uint32_t> pages;    // each page's object, in order
  std::uint32_t font = 0;       // the Type0 font shared by every page; 0 until a page has words
  std::uint32_t toUnicode = 0;  // its map, written at the end
  std::set<char32_t> used;

  explicit Impl(PdfSink s) : sink(std::move(s)), offsets(kPagesObject + 1, 0) {}

  bool Put(const void* data, std::size_t size) {
    if (ok && size) ok = sink(static_cast<const unsigned char*>(data), size);
    written += size;
    return ok;
  }
  bool Put(const std::string& text) { return Put(text.data(), text.size()); }

  std::uint32_t NewObject() {
    offsets.push_back(0);
    return static_cast<std::uint32_t>(offsets.size() - 1);
  }
  static std::string Ref(std::uint32_t object) { return std::to_string(object) + " 0 R"; }

  // The file's first lines, before its first object: the version and a comment of bytes above
  // 127, which tells transfer programs that the file is binary.
  bool Begin() {
    if (written) return ok;
    return Put("%PDF-1.4\n%\xBF\xF7\xA2\xFE\n");
  }

  bool Object(std::uint32_t object, const std::string& body) {
    offsets[object] = written;
    return Put(std::to_string(object) + " 0 obj\n" + body + "\nendobj\n");
  }

  // A stream object: `dict` holds the entries before /Length.
  bool StreamObject(std::uint32_t object, const std::string& dict, const void* data, std::size_t size) {
    offsets[object] = written;
    Put(std::to_string(object) + " 0 obj\n<< " + dict + (dict.empty() ? "" : " ") + "/Length " +
        std::to_string(size) + " >>\nstream\n");
    Put(data, size);
    return Put("\nendstream\nendobj\n");
  }

  // A stream of this writer's own making, deflated.
  bool DeflatedObject(std::uint32_t object, const std::string& dict, const std::string& data) {
    const std::string packed = Deflated(data);
    if (packed.empty() && !data.empty()) return false;
    return StreamObject(object, "/Filter /FlateDecode" + std::string(dict.empty() ? "" : " ") + dict, packed.data(),
                        packed.size());
  }

  // The font, written with the first page that has words; its Unicode map waits for the end. 0
  // when it could not be written (the document is then lost).
  std::uint32_t TextFont() {
    if (font) return font;
    const std::uint32_t type0 = NewObject(), cid = NewObject(), descriptor = NewObject(), program = NewObject(),
                        map = NewObject();
    toUnicode = NewObject();
    const std::string& ttf = GlyphlessTrueType();
    if (!DeflatedObject(program, "/Length1 " + std::to_string(ttf.size()), ttf)) return 0;
    Object(descriptor,
           "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 -200 500 800] /ItalicAngle 0 "
           "/Ascent 800 /Descent -200 /CapHeight 800 /StemV 80 /FontFile2 " + Ref(program) + " >>");
    // Every code shows glyph 1, which is empty.
    std::string gids(2 * (static_cast<std::size_t>(kLastCode) + 1), '\0');
    for (std::size_t i = 1; i < gids.size(); i += 2) gids[i] = 1;
    if (!DeflatedObject(map, "", gids)) return 0;
    Object(cid,
           "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont "
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 /FontDescriptor " +
               Ref(descriptor) + " /CIDToGIDMap " + Ref(map) + " >>");
    if (!Object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H "
                       "/DescendantFonts [" + Ref(cid) + "] /ToUnicode " + Ref(toUnicode) + " >>"))
      return 0;
    font = type0;
    return font;
  }

  // The map from every code used to its Unicode value, so that extraction and copying give the
  // recognised text.
  std::string ToUnicodeCMap() const {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<char32_t> codes(used.begin(), used.end());
    for (std::size_t start = 0; start < codes.size(); start += kCMapBlock) {
      const std::size_t end = std::min(codes.size(), start + kCMapBlock);
      cmap += std::to_string(end - start) + " beginbfchar\n";
      for (std::size_t i = start; i < end; ++i) cmap += "<" + Hex4(codes[i]) + "> <" + Hex4(codes[i]) + ">\n";
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
  }

  // The content of the text layer: one text object per line, each word placed at its box and
  // stretched over its width; nothing is painted (render mode 3).
  std::string TextLayer(const std::vector<PdfTextLine>& lines) {
    std::string out;
    for (const PdfTextLine& line : lines) {
      std::string body;
      for (std::size_t w = 0; w < line.words.size(); ++w) {
        const PdfWord& word = line.words[w];
        const std::size_t n = CarriedCount(word.text);
        if (n == 0 || word.width <= 0 || word.height <= 0) continue;
        const bool space = !line.vertical && w + 1 < line.words.size();
        const std::string hex = HexText(word.text, space, &used);
        // Font size from the box's height; the horizontal scale makes n advances span its width.
        const double size = line.vertical ? std::min(word.width, word.height / n) : word.height;
        const double scale = 100.0 * word.width / (n * size * kGlyphAdvance / 1000.0);
        const double baseline = line.vertical ? word.bottom + (word.height - size) / 2 + kDescent * size
                                              : word.bottom + kDescent * size;
        body += "/F1 " + PdfDecimal(size) + " Tf " + PdfDecimal(scale) + " Tz 1 0 0 1 " + PdfDecimal(word.left) + " " +
                PdfDecimal(baseline) + " Tm " + hex + " Tj\n";
      }
      if (!body.empty()) out += "BT\n3 Tr\n" + body + "ET\n";
    }
    return out;
  }
};

PdfDocument::PdfDocument(PdfSink sink) : m_impl(new Impl(std::move(sink))) {}
PdfDocument::~PdfDocument() = default;

std::size_t PdfDocument::PageCount() const { return m_impl->pages.size(); }
bool PdfDocument::Lost() const { return !m_impl->ok; }

bool PdfDocument::AddPage(double widthPt, double heightPt, const PdfImage& image,
                          const std::vector<PdfTextLine>& lines) {
  if (!(widthPt > 0) || !(heightPt > 0) || image.width == 0 || image.height == 0) return false;
  Impl& d = *m_impl;
  const std::uint64_t before = d.written;
  try {
    const std::string w = PdfDecimal(widthPt), h = PdfDecimal(heightPt);
    const std::string text = d.TextLayer(lines);
    d.pages.reserve(d.pages.size() + 1);
    if (!d.Begin()) return false;
    const std::uint32_t font = text.empty() ? 0 : d.TextFont();
    if (!text.empty() && !font) {
      d.ok = false;
      return false;
    }
    const std::uint32_t picture = d.NewObject(), contents = d.NewObject(), page = d.NewObject();
    std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                       std::to_string(image.height) + " /ColorSpace " +
                       (image.colour ? "/DeviceRGB" : "/DeviceGray") + " /BitsPerComponent " +
                       std::to_string(image.bits);
    if (!image.filter.empty()) dict += " /Filter /" + image.filter;
    if (!image.decodeParms.empty()) dict += " /DecodeParms " + image.decodeParms;
    d.StreamObject(picture, dict, image.data, image.size);
    if (!d.DeflatedObject(contents, "", "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n" + text)) {
      d.ok = false;
      return false;
    }
    std::string resources = "<< /XObject << /Im0 " + Impl::Ref(picture) + " >>";
    if (font) resources += " /Font << /F1 " + Impl::Ref(font) + " >>";
    resources += " >>";
    if (!d.Object(page, "<< /Type /Page /Parent " + Impl::Ref(kPagesObject) + " /MediaBox [0 0 " + w + " " + h +
                            "] /Resources " + resources + " /Contents " + Impl::Ref(contents) + " >>"))
      return false;
    d.pages.push_back(page);
    return true;
  } catch (...) {
    // Out of memory; once part of the page is in the file, the document cannot be finished.
    if (d.written != before) d.ok = false;
    return false;
  }
}

bool PdfDocument::Finish() {
  try {
    Impl& d = *m_impl;
    if (d.pages.empty() || !d.ok) return false;
    if (d.toUnicode && !d.DeflatedObject(d.toUnicode, "", d.ToUnicodeCMap())) return false;
    d.offsets[kPagesObject] = d.written;
    d.Put(std::to_string(kPagesObject) + " 0 obj\n<< /Type /Pages /Count " + std::to_string(d.pages.size()) +
          " /Kids [");
    for (std::size_t start = 0; start < d.pages.size(); start += kKidsPerPiece) {
      std::string piece;
      for (std::size_t i = start; i < std::min(d.pages.size(), start + kKidsPerPiece); ++i)
        piece += (i ? " " : "") + Impl::Ref(d.pages[i]);
      d.Put(piece);
    }
    d.Put("] >>\nendobj\n");
    d.Object(kCatalogObject, "<< /Type /Catalog /Pages " + Impl::Ref(kPagesObject) + " >>");
    // The cross-reference table: every entry 20 bytes, its end of line a space and a newline.
    const std::uint64_t xref = d.written;
    d.Put("xref\n0 " + std::to_string(d.offsets.size()) + "\n0000000000 65535 f \n");
    std::string table;
    char entry[24];
    for (std::size_t object = 1; object < d.offsets.size(); ++object) {
      std::snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", d.offsets[object]);
      table += entry;
      if (table.size() >= (1u << 16)) {
        d.Put(table);
        table.clear();
      }
    }
    d.Put(table);
    return d.Put("trailer\n<< /Size " + std::to_string(d.offsets.size()) + " /Root " + Impl::Ref(kCatalogObject) +
                 " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  } catch (...) {
    return false;
  }
}

}  // namespace pdfdoc
