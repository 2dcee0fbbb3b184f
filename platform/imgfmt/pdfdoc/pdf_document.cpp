// The suite's one PDF writer, on qpdf's object model: image pages with an invisible text layer.
#include "pdf_document.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>


#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "glyphless_font.h"
#include "spool_file.h"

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

// Hands what qpdf writes to the caller's sink.
class SinkPipeline : public Pipeline {
 public:
  explicit SinkPipeline(const PdfSink& sink) : Pipeline("pdf output", nullptr), m_sink(sink) {}
  void write(unsigned char const* data, size_t len) override {
    if (m_ok && len) m_ok = m_sink(data, len);
  }
  void finish() override {}
  bool ok() const { return m_ok; }

 private:
  const PdfSink& m_sink;
  bool m_ok = true;
};

// Page streams parked in a file without a name until the document is written: qpdf asks for each
// one as it writes it, so that only the stream in hand is in memory.
class StreamSpool : public QPDFObjectHandle::StreamDataProvider {
 public:
  StreamSpool() : StreamDataProvider(true) {}
  bool Open(const std::string& folder) { return m_file.Open(folder); }

  // Appends the stream's bytes for the object `og`; `ready`, when set, is asked before they are
  // given to qpdf.
  bool Put(QPDFObjGen og, const void* data, std::size_t size, std::function<bool()> ready = {}) {
    std::uint64_t start = 0;
    if (!m_file.Append(data, size, &start)) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    m_extents[og] = Extent{start, size, std::move(ready)};
    return true;
  }

  // The bytes of the stream `og` into `out` (whole); any thread.
  bool Read(QPDFObjGen og, std::vector<unsigned char>* out) const {
    Extent extent;
    if (!Find(og, &extent)) return false;
    out->resize(extent.size);
    return ReadAt(extent.offset, out->data(), extent.size);
  }

  bool provideStreamData(QPDFObjGen const& og, Pipeline* pipeline, bool /*suppress_warnings*/,
                         bool /*will_retry*/) override {
    Extent extent;
    if (!Find(og, &extent)) return false;
    // A refused stream ends the whole write: qpdf would otherwise write the document without it.
    if (extent.ready && !extent.ready()) throw std::runtime_error("stream refused");
    std::uint64_t at = extent.offset;
    std::size_t left = extent.size;
    m_chunk.resize(kChunk);
    while (left) {
      const std::size_t n = std::min(left, kChunk);
      if (!ReadAt(at, m_chunk.data(), n)) return false;
      pipeline->write(m_chunk.data(), n);
      at += n;
      left -= n;
    }
    pipeline->finish();
    return true;
  }

 private:
  struct Extent {
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::function<bool()> ready;
  };

  bool Find(QPDFObjGen og, Extent* extent) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_extents.find(og);
    if (found == m_extents.end()) return false;
    *extent = found->second;
    return true;
  }

  bool ReadAt(std::uint64_t at, unsigned char* into, std::size_t size) const { return m_file.ReadAt(at, into, size); }

  // Read back in pieces of this size (bytes).
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  SpoolFile m_file;
  mutable std::mutex m_lock;  // guards m_extents, which checks on other threads look up
  std::map<QPDFObjGen, Extent> m_extents;
  std::vector<unsigned char> m_chunk;  // the writing thread's
};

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
  QPDF pdf;
  std::string spoolFolder;
  std::shared_ptr<StreamSpool> spool;  // made with the first page
  std::vector<QPDFObjGen> images;      // each page's image stream
  mutable std::mutex imagesLock;      // images is read by other threads (ReadImage)
  QPDFObjectHandle font;       // the Type0 font shared by every page; null until a page has words
  QPDFObjectHandle toUnicode;  // filled when the document is written
  std::set<char32_t> used;
  std::size_t pages = 0;

  explicit Impl(const std::string& folder) : spoolFolder(folder) {
    pdf.setSuppressWarnings(true);
    pdf.emptyPDF();
  }

  // A stream whose bytes wait in the spool; null when the spool cannot take them.
  QPDFObjectHandle SpooledStream(const void* data, std::size_t size, const QPDFObjectHandle& filter,
                                 const QPDFObjectHandle& decodeParms, std::function<bool()> ready = {}) {
    if (!spool) {
      auto made = std::make_shared<StreamSpool>();
      if (!made->Open(spoolFolder)) return QPDFObjectHandle::newNull();
      spool = made;
    }
    QPDFObjectHandle s = QPDFObjectHandle::newStream(&pdf);
    if (!spool->Put(s.getObjGen(), data, size, std::move(ready))) return QPDFObjectHandle::newNull();
    s.replaceStreamData(spool, filter, decodeParms);
    return s;
  }

  QPDFObjectHandle Stream(const std::string& data) {
    QPDFObjectHandle s = QPDFObjectHandle::newStream(&pdf, data);
    return s;
  }

  QPDFObjectHandle TextFont() {
    if (font.isInitialized() && !font.isNull()) return font;
    QPDFObjectHandle program = Stream(GlyphlessTrueType());
    const std::string ttfSize = std::to_string(GlyphlessTrueType().size());
    program.getDict().replaceKey("/Length1", QPDFObjectHandle::parse(ttfSize));
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 -200 500 800] /ItalicAngle 0 "
        "/Ascent 800 /Descent -200 /CapHeight 800 /StemV 80 >>"));
    descriptor.replaceKey("/FontFile2", program);
    // Every code shows glyph 1, which is empty.
    std::string map(2 * (static_cast<std::size_t>(kLastCode) + 1), '\0');
    for (std::size_t i = 1; i < map.size(); i += 2) map[i] = 1;
    QPDFObjectHandle cidFont = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 >>"));
    cidFont.replaceKey("/FontDescriptor", descriptor);
    cidFont.replaceKey("/CIDToGIDMap", Stream(map));
    toUnicode = Stream("");
    font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H >>"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cidFont}));
    font.replaceKey("/ToUnicode", toUnicode);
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

PdfDocument::PdfDocument(const std::string& spoolFolder) : m_impl(new Impl(spoolFolder)) {}
PdfDocument::~PdfDocument() = default;

std::size_t PdfDocument::PageCount() const { return m_impl->pages; }

bool PdfDocument::AddPage(double widthPt, double heightPt, const PdfImage& image,
                          const std::vector<PdfTextLine>& lines) {
  if (!(widthPt > 0) || !(heightPt > 0) || image.width == 0 || image.height == 0) return false;
  try {
    Impl& d = *m_impl;
    QPDFObjectHandle picture = d.SpooledStream(
        image.data, image.size,
        image.filter.empty() ? QPDFObjectHandle::newNull() : QPDFObjectHandle::newName("/" + image.filter),
        image.decodeParms.empty() ? QPDFObjectHandle::newNull() : QPDFObjectHandle::parse(image.decodeParms),
        image.ready);
    if (!picture.isStream()) return false;
    QPDFObjectHandle dict = picture.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(image.colour ? "/DeviceRGB" : "/DeviceGray"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(image.bits));

    const std::string w = PdfDecimal(widthPt), h = PdfDecimal(heightPt);
    std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    const std::string text = d.TextLayer(lines);
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< >>");
    resources.replaceKey("/XObject", QPDFObjectHandle::parse("<< >>"));
    resources.getKey("/XObject").replaceKey("/Im0", picture);
    if (!text.empty()) {
      content += text;
      resources.replaceKey("/Font", QPDFObjectHandle::parse("<< >>"));
      resources.getKey("/Font").replaceKey("/F1", d.TextFont());
    }
    QPDFObjectHandle contents =
        d.SpooledStream(content.data(), content.size(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    if (!contents.isStream()) return false;
    QPDFObjectHandle page =
        d.pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + w + " " + h + "] >>"));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", contents);
    QPDFPageDocumentHelper(d.pdf).addPage(QPDFPageObjectHelper(page), false);
    {
      std::lock_guard<std::mutex> guard(d.imagesLock);
      d.images.push_back(picture.getObjGen());
    }
    ++d.pages;
    return true;
  } catch (...) {
    return false;
  }
}

bool PdfDocument::ReadImage(std::size_t page, std::vector<unsigned char>* bytes) const {
  const Impl& d = *m_impl;
  QPDFObjGen image;
  {
    std::lock_guard<std::mutex> guard(d.imagesLock);
    if (page >= d.images.size()) return false;
    image = d.images[page];
  }
  try {
    return d.spool->Read(image, bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool PdfDocument::Write(const PdfSink& sink) {
  try {
    Impl& d = *m_impl;
    if (d.toUnicode.isInitialized() && !d.toUnicode.isNull()) d.toUnicode.replaceStreamData(
        d.ToUnicodeCMap(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    SinkPipeline out(sink);
    QPDFWriter writer(d.pdf);
    writer.setOutputPipeline(&out);
    writer.setMinimumPDFVersion("1.4");
    // Streams go in as they were given (a page's image is coded once, by its maker); only the
    // uncoded content streams are compressed.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    return out.ok();
  } catch (...) {
    return false;
  }
}

}  // namespace pdfdoc
