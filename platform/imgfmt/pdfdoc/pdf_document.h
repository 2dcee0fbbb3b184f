// The suite's one PDF writer, on qpdf's object model: pages that one image fills, each with an
// optional layer of invisible words placed at their boxes, so that a viewer finds, selects and
// copies the recognised text over the picture. The streams of a page go to a spool file as the
// page is added and are copied into the document when it is written, so that memory does not
// grow with the page count.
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
  // When set, asked on the writing thread just before the image's bytes are written: it may wait
  // (for a check of the bytes, say), and false fails the write.
  std::function<bool()> ready;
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
  // The spool file is made in `spoolFolder` (the document's own folder, so that it lies on the
  // disk the document goes to; empty: TMPDIR or /tmp) and vanishes with the document.
  explicit PdfDocument(const std::string& spoolFolder = std::string());
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Adds a page of widthPt × heightPt points that the image fills, with `lines` invisible above it
  // (text render mode 3, in a font without visible glyphs that maps each code to its Unicode
  // value). The image's bytes are copied to the spool. False when the page could not be made (out
  // of memory, a size that is not positive, a spool that cannot be written).
  bool AddPage(double widthPt, double heightPt, const PdfImage& image, const std::vector<PdfTextLine>& lines);
  std::size_t PageCount() const;
  // The image bytes of page `page` (from 0) as they were added, read back from the spool. Safe to
  // call from other threads while pages are added; false when the page is unknown or the spool
  // cannot be read.
  bool ReadImage(std::size_t page, std::vector<unsigned char>* bytes) const;

  // Writes the whole document through `sink` (every chunk in order); false when qpdf failed, the
  // spool could not be read back or the sink answered false. Throws nothing.
  bool Write(const PdfSink& sink);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// A number with four decimals, written with integers so that the C locale of a GUI program
// (which may use a decimal comma) cannot change the file.
std::string PdfDecimal(double value);

}  // namespace pdfdoc

#endif
