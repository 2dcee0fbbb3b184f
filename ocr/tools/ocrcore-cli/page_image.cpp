// Reading page images with leptonica and writing PBM files for ocrcore-cli.
#include "page_image.h"

#include <leptonica/allheaders.h>
#include <stdio.h>

bool ReadPage(const std::string& path, CliPage* page, std::string* error) {
  PIX* pix = pixRead(path.c_str());
  if (!pix) {
    *error = "cannot read image " + path;
    return false;
  }
  int w = pixGetWidth(pix), h = pixGetHeight(pix), d = pixGetDepth(pix);
  page->width = w;
  page->height = h;
  if (d == 1 && !pixGetColormap(pix)) {
    // leptonica's 1 is black; the engine's 1-bit input uses 0 for ink.
    page->colour = 0;
    size_t rb = ((size_t)w + 7) / 8;
    page->data.assign(rb * h, 0xFF);
    for (int y = 0; y < h; ++y) {
      l_uint32* line = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
      uint8_t* out = &page->data[y * rb];
      for (int x = 0; x < w; ++x)
        if (GET_DATA_BIT(line, x)) out[x / 8] &= (uint8_t)~(0x80 >> (x % 8));
      if (w % 8) out[rb - 1] &= (uint8_t)(0xFF << (8 - w % 8));
    }
    pixDestroy(&pix);
    return true;
  }
  PIX* grey = pixConvertTo8(pix, 0);
  pixDestroy(&pix);
  if (!grey) {
    *error = "cannot convert image to grey " + path;
    return false;
  }
  page->colour = 1;
  page->data.resize((size_t)w * h);
  for (int y = 0; y < h; ++y) {
    l_uint32* line = pixGetData(grey) + (size_t)y * pixGetWpl(grey);
    for (int x = 0; x < w; ++x) page->data[(size_t)y * w + x] = (uint8_t)GET_DATA_BYTE(line, x);
  }
  pixDestroy(&grey);
  return true;
}

bool WritePbm(const std::string& path, const uint8_t* bits, int width, int height) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  size_t bytes = ((size_t)width + 7) / 8 * height;
  bool ok = fprintf(f, "P4\n%d %d\n", width, height) > 0 && fwrite(bits, 1, bytes, f) == bytes;
  return fclose(f) == 0 && ok;
}
