// The suite's one PDF writer: pages that one image fills, each with an optional layer of invisible
// words placed at their boxes, so that a viewer finds, selects and copies the recognised text over
// the picture. Each page's objects go to the file as the page is added and the page tree, the
// shared font and the cross-reference table follow the last page, so that memory does not grow
// with the page count and every byte of a picture is written once.
#ifndef PDFDOC_PDF_DOCUMENT_H
#define PDFDOC_PDF_DOCUMENT_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pdfdoc {

// An image stream as it goes into the file: its bytes are already coded with `filter`.
struct PdfImage {
  unsigned width = 0;
  unsigned height = 0;
  bool colour = false;      // DeviceRGB, else DeviceGray
  unsigned bits = 8;        // 1 or 8 bits per component
  std::string filter;       // empty (raw rows), "FlateDecode", "DCTDecode" or "CCITTFaxDecode"
  std::string decodeParms;  // a PDF dictionary ("<< /K -1 ... >>") or empty
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// One word of the text layer in PDF points, the origin at the page's lower left corner.
struct PdfWord {
  std::u32string text;
  double left = 0, bottom = 0, width = 0, height = 0;
};

// A line of words in reading order. Horizontal lines get a space after every word but the last,
// so that copied text keeps its word breaks; the words of a vertical line are single characters
// stacked top to bottom.
struct PdfTextLine {
  std::vector<PdfWord> words;
  bool vertical = false;
};

using PdfSink = std::function<bool(const unsigned char* data, std::size_t size)>;

class PdfDocument {
 public:
  // The document's bytes go through `sink`, every chunk in order, from the first page on.
  explicit PdfDocument(PdfSink sink);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Writes a page of widthPt × heightPt points that the image fills, with `lines` invisible above
  // it (text render mode 3, in a font without visible glyphs that maps each code to its Unicode
  // value). False when the page could not be made (a size that is not positive, or out of memory
  // before any of it was written: nothing of it is in the file) or when the sink answered false or
  // memory ran out partway (the document is then lost, and every later call fails).
  bool AddPage(double widthPt, double heightPt, const PdfImage& image, const std::vector<PdfTextLine>& lines);
  std::size_t PageCount() const;
  // True once a write failed or memory ran out partway through a page: the document cannot be
  // finished.
  bool Lost() const;

  // Writes what follows the pages: the font's Unicode map, the page tree, the catalogue and the
  // cross-reference table. False when no page was added or a write failed. Throws nothing.
  bool Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// A number with four decimals, written with integers so that the C locale of a GUI program
// (which may use a decimal comma) cannot change the file.
std::string PdfDecimal(double value);

}  // namespace pdfdoc

#endif
