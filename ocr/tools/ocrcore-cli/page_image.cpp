// Reading page images with leptonica and writing PBM files for ocrcore-cli.
#include "page_image.h"

#include <leptonica/allheaders.h>
#include <stdio.h>

#include "cnocr_rowseg.h"
#include "em_ocrapi.h"

// Moves page images between leptonica and packed or grey byte buffers. ReadPage turns a file into
// a CliPage, taking a bit-by-bit path for plain 1-bit images and a grey conversion for the rest.
// WritePbm and WriteLayoutPng go the other way, from packed rows in which 1 is ink, the opposite
// of the 1-bit rows that ReadPage makes.
bool ReadPage(const std::string& path, CliPage* page, std::string* error) {
  PIX* pix = pixRead(path.c_str());
  if (!pix) {
    *error = "cannot read image " + path;
    return false;
  }
  int w = pixGetWidth(pix), h = pixGetHeight(pix), d = pixGetDepth(pix);
  page->width = w;
  page->height = h;
  // A 1-bit image with a colormap takes the grey path, since its bits are palette indexes and need
  // not mean black.
  if (d == 1 && !pixGetColormap(pix)) {
    // leptonica's 1 is black; the engine's 1-bit input uses 0 for ink.
    page->colour = 0;
    // Rows here end at a whole byte, while leptonica pads to 32-bit words, so rows are copied one
    // by one: at w = 10 a row is 2 bytes here and 4 there.
    size_t rb = ((size_t)w + 7) / 8;
    page->data.assign(rb * h, 0xFF);
    for (int y = 0; y < h; ++y) {
      l_uint32* line = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
      uint8_t* out = &page->data[y * rb];
      // The row starts all white and ink clears bits, leftmost pixel in the high bit: x = 10
      // clears 0x20 in out[1].
      for (int x = 0; x < w; ++x)
        if (GET_DATA_BIT(line, x)) out[x / 8] &= (uint8_t)~(0x80 >> (x % 8));
      // The padding after the last pixel becomes 0: w = 10 gives the mask 0xC0, which keeps two
      // pixels.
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
  // fclose comes first so that the file is closed even after a failed write, and an error in
  // flushing still counts.
  return fclose(f) == 0 && ok;
}

namespace {

// Outlines an inclusive page rectangle in a colour given as 0xRRGGBB00.
void DrawRect(PIX* page, int64_t left, int64_t top, int64_t right, int64_t bottom, int thickness, l_uint32 colour) {
  // Both edges belong to the rectangle, hence the + 1: left 10 and right 19 give a width of 10.
  BOX* box = boxCreate((l_int32)left, (l_int32)top, (l_int32)(right - left + 1), (l_int32)(bottom - top + 1));
  if (!box) return;
  l_int32 red, green, blue;
  extractRGBValues(colour, &red, &green, &blue);
  pixRenderBoxArb(page, box, thickness, red, green, blue);
  boxDestroy(&box);
}

}  // namespace

bool WriteLayoutPng(const std::string& path, const uint8_t* bits, int width, int height, const TOCRBlockInfo* blocks,
                    int count, const _blockline* lines) {
  PIX* page = pixCreate(width, height, 32);
  if (!page) return false;
  pixSetAll(page);
  size_t rb = ((size_t)width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    l_uint32* line = pixGetData(page) + (size_t)y * pixGetWpl(page);
    for (int x = 0; x < width; ++x)
      if (bits[y * rb + x / 8] & (0x80 >> (x % 8))) line[x] = 0x40404000;  // dark grey ink
  }
  // Components first and thin, so that the line's outline and the block's stay visible over them.
  for (const _blockline* b = lines; b; b = b->next)
    for (const _line* l = b->lines; l; l = l->next) {
      // The second bound keeps k inside CN_LINE_RECTS even if count is larger.
      for (int k = 0; k < l->count && k < CN_LINE_RECTS; ++k)
        DrawRect(page, l->rects[k].left, l->rects[k].top, l->rects[k].right, l->rects[k].bottom, 1, 0xff8c0000);
      DrawRect(page, l->left, l->top, l->right, l->bottom, 3, 0x00a00000);  // orange components, green lines
    }
  L_BMF* font = bmfCreate(nullptr, 20);
  for (int i = 0; i < count; ++i) {
    const TOCRRECT& r = blocks[i].iRect;
    l_uint32 colour = blocks[i].nLayoutType ? 0x0000ff00 : 0xff000000;  // blue vertical, red horizontal
    DrawRect(page, r.left, r.top, r.right, r.bottom, 6, colour);
    // Without a font the rectangles are still drawn, only the numbers are left out.
    if (font) {
      char label[16];
      snprintf(label, sizeof label, "%d", blocks[i].nIndex);
      pixSetTextline(page, font, label, colour, r.left + 10, r.top + 40, nullptr, nullptr);
    }
  }
  if (font) bmfDestroy(&font);
  // pixWrite returns 0 on success.
  bool ok = pixWrite(path.c_str(), page, IFF_PNG) == 0;
  pixDestroy(&page);
  return ok;
}
