// Searchable PDF: each page image (CCITT G4 for 1-bit pages, Flate otherwise) under an invisible
// text layer that places every recognised word at its box.
#include <leptonica/allheaders.h>

#include "ZtImgProc.h"
#include "document_output.h"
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

// The page's picture coded for the PDF; false when it cannot be coded.
bool CodePicture(ZtImage image, CompressedHolder* coded, pdfdoc::PdfImage* picture) {
  bool binary = false;
  PixHolder pix(DocumentPixOf(image, &binary));
  if (!pix) return false;
  if (pixGenerateCIData(pix.get(), binary ? L_G4_ENCODE : L_FLATE_ENCODE, 0, 0, &coded->cid) != 0 || !coded->cid)
    return false;
  const L_COMP_DATA& c = *coded->cid;
  picture->width = static_cast<unsigned>(c.w);
  picture->height = static_cast<unsigned>(c.h);
  picture->colour = c.spp == 3;
  picture->bits = static_cast<unsigned>(c.bps);
  picture->data = c.datacomp;
  picture->size = c.nbytescomp;
  if (binary) {
    picture->filter = "CCITTFaxDecode";
    picture->decodeParms = "<< /K -1 /Columns " + std::to_string(c.w) + " /Rows " + std::to_string(c.h) +
                           (c.minisblack ? " /BlackIs1 true" : "") + " >>";
  } else {
    picture->filter = "FlateDecode";
    if (c.predictor)
      picture->decodeParms = "<< /Predictor 14 /Colors " + std::to_string(c.spp) + " /BitsPerComponent " +
                             std::to_string(c.bps) + " /Columns " + std::to_string(c.w) + " >>";
  }
  return c.ncolors == 0;  // pages never carry a palette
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
  pdfdoc::PdfDocument document;
  for (const DocumentPage& page : pages) {
    CompressedHolder coded;
    pdfdoc::PdfImage picture;
    if (!CodePicture(page.image, &coded, &picture)) return ZTIMGPROC_ERR_FAIL;
    unsigned xDpi = 0, yDpi = 0;
    PageDpi(page.image, &xDpi, &yDpi);
    const double xScale = 72.0 / xDpi, yScale = 72.0 / yDpi;
    const double widthPt = picture.width * xScale, heightPt = picture.height * yScale;
    const std::vector<pdfdoc::PdfTextLine> lines =
        page.text ? TextLayerOf(*page.text, xScale, yScale, heightPt) : std::vector<pdfdoc::PdfTextLine>();
    if (!document.AddPage(widthPt, heightPt, picture, lines)) return ZTBASE_ERR_OUTOFMEMORY;
  }
  ReplacingOutput out;
  const ZtResult opened = out.Open(fileName);
  if (opened != ZTBASE_ERR_OK) return opened;
  if (!document.Write([&out](const unsigned char* data, std::size_t size) { return out.Write(data, size); }))
    return ZTBASE_ERR_OPENFAIL;
  return out.Commit();
}

}  // namespace imgproc
