// Page pictures coded for the documents: JPEG through leptonica, 1-bit pages as G4 TIFF, and JPEG
// files taken as they are once their header shows that every reader decodes them alike.
#include "page_picture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document_output.h"
#include "pix_convert.h"

namespace imgproc {

namespace {

struct HeaderError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  int warnings;
};

void OnHeaderError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<HeaderError*>(cinfo->err)->jump, 1); }
void Silent(j_common_ptr, int) {}
void CountWarning(j_common_ptr cinfo, int level) {
  if (level < 0) ++reinterpret_cast<HeaderError*>(cinfo->err)->warnings;
}

// A decode of JPEG data into a grey PIX; everything between setjmp and the jump lives in it.
struct GreyDecode {
  jpeg_decompress_struct cinfo;
  HeaderError err;
  PIX* pix;
  JSAMPLE* row;
};

void RunGreyDecode(GreyDecode* d, const unsigned char* data, std::size_t size) {
  d->cinfo.err = jpeg_std_error(&d->err.mgr);
  d->err.mgr.error_exit = OnHeaderError;
  d->err.mgr.emit_message = CountWarning;
  d->err.warnings = 0;
  if (setjmp(d->err.jump)) {
    jpeg_destroy_decompress(&d->cinfo);
    pixDestroy(&d->pix);
    return;
  }
  jpeg_create_decompress(&d->cinfo);
  jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->cinfo, TRUE);
  const int components = d->cinfo.num_components;
  if (components != 1 && components != 3) {
    jpeg_destroy_decompress(&d->cinfo);
    return;
  }
  d->cinfo.out_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_start_decompress(&d->cinfo);
  const JDIMENSION width = d->cinfo.output_width;
  d->pix = pixCreate(static_cast<l_int32>(width), static_cast<l_int32>(d->cinfo.output_height), 8);
  // The decoded row, then its grey padded to whole words.
  const std::size_t padded = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  d->row = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(width) * components + padded));
  if (!d->pix || !d->row) {
    jpeg_destroy_decompress(&d->cinfo);
    pixDestroy(&d->pix);
    return;
  }
  JSAMPLE* grey = d->row + static_cast<std::size_t>(width) * components;
  std::memset(grey, 0, padded);
  l_uint32* lines = pixGetData(d->pix);
  const l_int32 wpl = pixGetWpl(d->pix);
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    l_uint32* line = lines + static_cast<std::size_t>(d->cinfo.output_scanline) * wpl;
    JSAMPROW rows[1] = {components == 1 ? grey : d->row};
    jpeg_read_scanlines(&d->cinfo, rows, 1);
    if (components == 3) {
      // The base library's grey of a colour, as the reading would get from the decoded page.
      const JSAMPLE* p = d->row;
      for (JDIMENSION x = 0; x < width; ++x)
        grey[x] = static_cast<JSAMPLE>((76u * p[3 * x] + 150u * p[3 * x + 1] + 30u * p[3 * x + 2]) >> 8);
    }
    // A PIX keeps the first of four pixels in the high byte of each word.
    for (std::size_t w = 0; w < padded / 4; ++w) {
      l_uint32 word;
      std::memcpy(&word, grey + 4 * w, 4);
#ifdef L_BIG_ENDIAN
      line[w] = word;
#else
      line[w] = __builtin_bswap32(word);
#endif
    }
  }
  jpeg_finish_decompress(&d->cinfo);
  jpeg_destroy_decompress(&d->cinfo);
}

// Everything between setjmp and the jump lives in `cinfo`/`err`, so nothing is lost when it is taken.
bool ReadHeader(const std::vector<unsigned char>& bytes, jpeg_decompress_struct* cinfo, HeaderError* err) {
  cinfo->err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = OnHeaderError;
  err->mgr.emit_message = Silent;
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(cinfo, TRUE);
  return true;
}

}  // namespace

bool PictureOfImage(ZtImage image, int jpegQuality, PagePicture* picture) {
  bool binary = false;
  PixHolder pix(DocumentPixOf(image, &binary));
  if (!pix) return false;
  unsigned xDpi = 0, yDpi = 0;
  PageDpi(image, &xDpi, &yDpi);
  pixSetResolution(pix.get(), static_cast<l_int32>(xDpi), static_cast<l_int32>(yDpi));
  l_uint8* data = nullptr;
  size_t size = 0;
  const l_int32 failed = binary ? pixWriteMemTiff(&data, &size, pix.get(), IFF_TIFF_G4)
                                : pixWriteMemJpeg(&data, &size, pix.get(), jpegQuality, 0);
  if (failed || !data) {
    std::free(data);
    return false;
  }
  try {
    picture->bytes.assign(data, data + size);
  } catch (const std::bad_alloc&) {
    std::free(data);
    return false;
  }
  std::free(data);
  picture->jpeg = !binary;
  picture->colour = !binary && pixGetDepth(pix.get()) == 32;
  picture->width = static_cast<unsigned>(pixGetWidth(pix.get()));
  picture->height = static_cast<unsigned>(pixGetHeight(pix.get()));
  picture->xDpi = xDpi;
  picture->yDpi = yDpi;
  return true;
}

bool PictureOfJpegData(std::vector<unsigned char>* bytes, PagePicture* picture) {
  jpeg_decompress_struct cinfo;
  HeaderError err;
  std::memset(&cinfo, 0, sizeof cinfo);
  if (!ReadHeader(*bytes, &cinfo, &err)) return false;
  // Adobe CMYK and RGB-coded files are decoded differently by different readers.
  const bool storable = cinfo.data_precision == 8 && !cinfo.arith_code && cinfo.image_width > 0 &&
                        cinfo.image_height > 0 &&
                        ((cinfo.num_components == 1 && cinfo.jpeg_color_space == JCS_GRAYSCALE) ||
                         (cinfo.num_components == 3 && cinfo.jpeg_color_space == JCS_YCbCr));
  unsigned xDpi = 0, yDpi = 0;
  if (cinfo.X_density && cinfo.Y_density) {
    if (cinfo.density_unit == 1) {
      xDpi = cinfo.X_density;
      yDpi = cinfo.Y_density;
    } else if (cinfo.density_unit == 2) {  // dots per centimetre
      xDpi = static_cast<unsigned>(cinfo.X_density * 2.54 + 0.5);
      yDpi = static_cast<unsigned>(cinfo.Y_density * 2.54 + 0.5);
    }
  }
  picture->width = cinfo.image_width;
  picture->height = cinfo.image_height;
  picture->colour = cinfo.num_components == 3;
  jpeg_destroy_decompress(&cinfo);
  if (!storable) return false;
  picture->jpeg = true;
  picture->xDpi = xDpi && yDpi ? xDpi : kDefaultDpi;
  picture->yDpi = xDpi && yDpi ? yDpi : kDefaultDpi;
  picture->bytes.swap(*bytes);
  return true;
}

PIX* GreyPixOfJpegData(const std::vector<unsigned char>& bytes) {
  GreyDecode d;
  std::memset(&d, 0, sizeof d);
  RunGreyDecode(&d, bytes.data(), bytes.size());
  std::free(d.row);
  // Damaged data gives no page, as the library's load would give none.
  if (d.pix && d.err.warnings > 0) pixDestroy(&d.pix);
  return d.pix;
}

PIX* BitsOfPicture(const PagePicture& picture) {
  if (picture.jpeg || picture.bytes.empty()) return nullptr;
  return pixReadMemTiff(picture.bytes.data(), picture.bytes.size(), 0);
}

}  // namespace imgproc
