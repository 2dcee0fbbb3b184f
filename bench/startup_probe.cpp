// Start-up probes of the image-file benchmark: a program that links libWexaImgFmt (or, built with
// CODECS_ONLY, only libjpeg, libpng and libtiff) and does nothing but touch one function of it.
#include <cstdio>

#ifdef CODECS_ONLY
#include <png.h>
#include <tiffio.h>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them

int main() {
  jpeg_error_mgr err;
  jpeg_std_error(&err);
  return png_access_version_number() == 0 || TIFFGetVersion() == nullptr;
}
#else
#include "ZtImgFmt.h"

int main() {
  ZtUInt type = 0;
  return ZtImgFmt_GetImgFmtTypeFromFileName("page.jpg", &type) != 0 || type != ZTIMGFMT_TYPE_JPEG;
}
#endif
