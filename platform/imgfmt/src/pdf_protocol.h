// What the library and its PDF page process say to each other over one socket: the document's
// bytes once, then requests for a page's facts or pixels and their replies.
#ifndef IMGFMT_PDF_PROTOCOL_H
#define IMGFMT_PDF_PROTOCOL_H

#include <cstdint>

namespace imgfmt {

// File name of the page program; it lies beside the library.
constexpr char kPdfPagesProgram[] = "wexa-pdf-pages";

// The library sends the document as its byte count (u64) and the bytes; the program answers with
// a PdfReply whose `width` field holds the page count (result 0) or a failure.
enum PdfRequestKind : std::uint32_t {
  kPdfInfo = 1,    // reply: the page's facts
  kPdfDecode = 2,  // reply: the page's facts, then `pixelBytes` of rows
};

struct PdfRequest {
  std::uint32_t kind;
  std::uint32_t page;
};

// Rows follow a decode reply top row first, each PackedRowBytes(width, type) long.
struct PdfReply {
  std::uint32_t result;  // a ZtResult
  std::uint32_t width, height, type, xDpi, yDpi;
  std::uint64_t pixelBytes;
};

}  // namespace imgfmt

#endif
