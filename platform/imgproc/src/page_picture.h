// A page's picture as the documents store it, coded once: the JPEG data of a grey or colour page
// (the page's own file where it is a JPEG that PDF readers decode alike), a 1-bit page as a CCITT
// Group 4 TIFF. Coded pictures are a fraction of the page's pixels, so a manager can keep them.
#ifndef IMGPROC_PAGE_PICTURE_H
#define IMGPROC_PAGE_PICTURE_H

#include <leptonica/allheaders.h>

#include <string>
#include <vector>

#include "ZtImage.h"

namespace imgproc {

struct PagePicture {
  bool jpeg = false;  // JPEG data; else a one-page G4 TIFF of a 1-bit page (1 black)
  bool colour = false;  // JPEG with three components
  unsigned width = 0, height = 0;
  unsigned xDpi = 0, yDpi = 0;  // never 0 (the base library's default where none was given)
  std::vector<unsigned char> bytes;
};

// Codes the image's region of interest, grey and colour pages as JPEG at `jpegQuality` (0 to
// 100); false when it cannot be coded.
bool PictureOfImage(ZtImage image, int jpegQuality, PagePicture* picture);
// Takes JPEG file data as it is when it is 8-bit grey or YCbCr, Huffman-coded (what every PDF
// reader decodes as the image library does); false, and nothing taken, otherwise.
bool PictureOfJpegData(std::vector<unsigned char>* bytes, PagePicture* picture);
// JPEG data (grey or YCbCr) decoded as the page's 8-bit grey, as the base library makes grey of the
// decoded page, a row at a time, so that the colour page is never held; null when the data is
// damaged (a warning of libjpeg's) or cannot be decoded.
PIX* GreyPixOfJpegData(const std::vector<unsigned char>& bytes);
// The 1-bit page of a G4 picture as a PIX (1 black), or null.
PIX* BitsOfPicture(const PagePicture& picture);

}  // namespace imgproc

#endif
