// Searchable PDF: each page image (JPEG for grey and colour pages, CCITT G4 for 1-bit pages) under
// an invisible text layer that places every recognised word at its box; written page by page.
#include <leptonica/allheaders.h>

#include "ZtImgProc.h"
#include "document_output.h"
#include "page_picture.h"
#include "pdf_document.h"
#include "pix_convert.h"

namespace imgproc {

namespace {

struct CompressedHolder {
  L_COMP_DATA* cid = nullptr;
  ~CompressedHolder() {
    if (cid) l_CIDataDestroy(&cid);
  }
};

// The page's picture as the PDF's image stream; false when it cannot be had. `coded` holds the
// stream's bytes.
bool ImageOf(const PagePicture& page, CompressedHolder* coded, pdfdoc::PdfImage* picture) {
  picture->width = page.width;
  picture->height = page.height;
  if (page.jpeg) {
    picture->colour = page.colour;
    picture->bits = 8;
    picture->filter = "DCTDecode";
    picture->data = page.bytes.data();
    picture->size = page.bytes.size();
    return true;
  }
  PixHolder bits(BitsOfPicture(page));
  if (!bits || pixGenerateCIData(bits.get(), L_G4_ENCODE, 0, 0, &coded->cid) != 0 || !coded->cid) return false;
  const L_COMP_DATA& c = *coded->cid;
  picture->colour = false;
  picture->bits = 1;
  picture->data = c.datacomp;
  picture->size = c.nbytescomp;
  picture->filter = "CCITTFaxDecode";
  picture->decodeParms = "<< /K -1 /Columns " + std::to_string(c.w) + " /Rows " + std::to_string(c.h) +
                         (c.minisblack ? " /BlackIs1 true" : "") + " >>";
  return true;
}

// Pixels to points, the origin moved to the page's lower left corner.
std::vector<pdfdoc::PdfTextLine> TextLayerOf(const PageText& text, double xScale, double yScale, double heightPt) {
  std::vector<pdfdoc::PdfTextLine> lines;
  for (const TextRegion& region : text.regions)
    for (const TextLine& line : region.lines) {
      pdfdoc::PdfTextLine out;
      out.vertical = line.vertical;
      for (const TextWord& word : line.words) {
        // Horizontal words share the line's height, so that they sit on one baseline.
        const PixelBox& box = word.box;
        const int top = line.vertical ? box.top : line.box.top;
        const int bottom = line.vertical ? box.bottom : line.box.bottom;
        pdfdoc::PdfWord w;
        w.text = word.text;
        w.left = box.left * xScale;
        w.width = box.Width() * xScale;
        w.bottom = heightPt - (bottom + 1) * yScale;
        w.height = (bottom - top + 1) * yScale;
        out.words.push_back(std::move(w));
      }
      lines.push_back(std::move(out));
    }
  return lines;
}

}  // namespace

ZtResult WriteSearchablePdf(const std::vector<DocumentPage>& pages, const std::string& fileName) {
  ReplacingOutput out;
  const ZtResult opened = out.Open(fileName);
  if (opened != ZTBASE_ERR_OK) return opened;
  pdfdoc::PdfDocument document([&out](const unsigned char* data, std::size_t size) { return out.Write(data, size); });
  for (const DocumentPage& page : pages) {
    PagePicture coded;
    CompressedHolder g4;
    pdfdoc::PdfImage picture;
    if (!PictureOf(page, &coded) || !ImageOf(coded, &g4, &picture)) return ZTIMGPROC_ERR_FAIL;
    const double xScale = 72.0 / coded.xDpi, yScale = 72.0 / coded.yDpi;
    const double widthPt = picture.width * xScale, heightPt = picture.height * yScale;
    const std::vector<pdfdoc::PdfTextLine> lines =
        page.text ? TextLayerOf(*page.text, xScale, yScale, heightPt) : std::vector<pdfdoc::PdfTextLine>();
    if (!document.AddPage(widthPt, heightPt, picture, lines))
      return document.Lost() ? ZTBASE_ERR_OPENFAIL : ZTBASE_ERR_OUTOFMEMORY;
  }
  if (!document.Finish()) return ZTBASE_ERR_OPENFAIL;
  return out.Commit();
}

}  // namespace imgproc
