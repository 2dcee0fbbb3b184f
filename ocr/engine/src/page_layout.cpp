// Page layout entry: binarise, straighten when asked, lay out, keep the text areas as blocks.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "imagebin.h"
#include "layout_entry.h"
#include "layout_seg.h"
#include "page_scale.h"
#include "specks.h"
#include "skew.h"
#include "slant.h"

namespace {

// Whether any ink lies inside the area on the packed page.
bool HoldsInk(const uint8_t* page, int width, const DocArea* a) {
  const size_t rowBytes = ((size_t)width + 7) / 8;
  for (int64_t y = a->top; y <= a->bottom; ++y)
    for (int64_t x = a->left; x <= a->right; ++x)
      if ((page[(size_t)y * rowBytes + (size_t)(x >> 3)] >> (7 - (x & 7))) & 1) return true;
  return false;
}

// Whether a grey image holds any level between black and white.
bool HasGreyLevels(const uint8_t* image, size_t count) {
  const size_t kChunk = 4096;  // counted a chunk at a time, so that the loop vectorises
  for (size_t from = 0; from < count; from += kChunk) {
    const size_t to = count - from < kChunk ? count : from + kChunk;
    int mid = 0;
    for (size_t i = from; i < to; ++i) mid += image[i] != 0 && image[i] != 255;
    if (mid) return true;
  }
  return false;
}

// Tables are read as horizontal text, row by row: the layout has taken their rules out of the page, and
// a table that holds nothing else (an empty form) is no text.
bool IsTextArea(const DocArea* a, const uint8_t* page, int width) {
  return a->type == 2 || a->type == 3 || (a->type == 4 && HoldsInk(page, width, a));
}

// Pages lower than this are one text area, whatever their width (Doc_SegDriver); higher ones are
// laid out only up to DOC_MAX_SIDE pixels a side.
const int kOneAreaHeight = 200;

bool LayoutTakes(int64_t width, int64_t height) {
  return height < kOneAreaHeight || (width <= DOC_MAX_SIDE && height <= DOC_MAX_SIDE);
}

// Lays the page out as the layout driver does; a page whose print is too small for the layout's sizes
// (a page of 100 to 200 dpi, whose lines the text decisions took for pictures) is laid out doubled,
// its areas halved back and the layout's changes to it (the rules of tables) kept.
uint32_t LayOut(tagocrhandle* engine, uint8_t* page, int w, int h, DocArea** areas) {
  int scale = 1;
  if (h >= kOneAreaHeight && LayoutTakes(2 * (int64_t)w, 2 * (int64_t)h) && Doc_PageScale(page, w, h, &scale) != 0)
    return DOC_FAILED;
  if (scale == 1) {
    _crect window = {0, 0, (int64_t)w - 1, (int64_t)h - 1};
    return Doc_SegDriver(page, w, h, 300, 0, areas, &window, engine->pfnCancel);
  }
  uint8_t* doubled = Doc_DoublePage(page, w, h);
  if (!doubled) return DOC_FAILED;
  _crect window = {0, 0, 2 * (int64_t)w - 1, 2 * (int64_t)h - 1};
  const uint32_t code = Doc_SegDriver(doubled, 2 * w, 2 * h, 300, 0, areas, &window, engine->pfnCancel);
  Doc_HalvePage(doubled, page, w, h);
  free(doubled);
  for (DocArea* a = *areas; a; a = a->next) {
    a->left /= 2;
    a->top /= 2;
    a->right = std::min<int64_t>(a->right / 2, w - 1);
    a->bottom = std::min<int64_t>(a->bottom / 2, h - 1);
  }
  return code;
}

}  // namespace

int LayoutPage(tagocrhandle* engine, const uint8_t* image, int width, int height, TColorType colour, int deskew,
               uint8_t** binImage, TOCRBlockInfo** blocks, int* blockCount) {
  // Refused before the first pass over the pixels: binarising and straightening a page that the
  // layout then refuses took minutes.
  if (!LayoutTakes(width, height)) return OCR_ERR_IMAGE;
  uint8_t* page = nullptr;
  int rc = FbsBtMp2BinFast(engine, image, width, height, colour, &page);
  if (rc == OCR_STATUS_CANCELLED) return OCR_OK;
  if (rc != OCR_OK) return OcrCancelled(engine) ? OCR_OK : rc;
  int w = width, h = height;
  if (OcrCancelled(engine)) {
    free(page);
    return OCR_OK;
  }
  // A dithered grey (a shaded box printed in 1 bit) is single-pixel dots that label as one large
  // component over the text it shades, which then became a picture.
  if (Doc_ClearSpecks(page, w, h) != 0) {
    free(page);
    return OCR_ERR_MEMORY;
  }
  if (deskew) {
    long scale = 2000, slope = 0;
    const int skewRc = PageSkew(page, nullptr, (unsigned long)w, (unsigned long)h, 0, &scale, &slope);
    if (OcrCancelled(engine)) {
      free(page);
      return OCR_OK;
    }
    if (skewRc != 0) {
      free(page);
      return OCR_ERR_MEMORY;
    }
    if (labs(slope) >= 5 && labs(slope) <= 199) {
      const double r = sqrt((double)scale * scale + (double)slope * slope);
      const double c = scale / r, sn = labs(slope) / r;
      const double nw = c * w + sn * h + 0.5, nh = c * h + sn * w + 0.5;
      // The straightened page keeps 16-bit sides and must still be one the layout takes; a page
      // whose turned box would be larger is laid out as it is.
      if (nw <= OCR_MAX_SIDE && nh <= OCR_MAX_SIDE && LayoutTakes((int64_t)nw, (int64_t)nh)) {
        const int newW = (int)nw, newH = (int)nh;
        uint8_t* turned = (uint8_t*)malloc(PackedImageBytes((size_t)newW, (size_t)newH));
        if (!turned) {
          free(page);
          return OCR_ERR_MEMORY;
        }
        if (SlantPntImage(page, w, h, turned, newW, newH, (int)scale, (int)-slope) != 0) {
          free(turned);
          free(page);
          return OCR_ERR_MEMORY;
        }
        free(page);
        page = turned;
        w = newW;
        h = newH;
      }
    }
  }
  if (OcrCancelled(engine)) {
    free(page);
    return OCR_OK;
  }
  if (!LayoutTakes(w, h)) {  // cannot happen after the checks above; kept as the layout's guard
    free(page);
    return OCR_ERR_IMAGE;
  }
  DocArea* areas = nullptr;
  uint32_t code = LayOut(engine, page, w, h, &areas);
  if (code != DOC_OK || !areas) {
    DelDocAreaLink(areas);
    free(page);
    if (OcrCancelled(engine)) return OCR_OK;
    // Exhausted memory is said as such; an unusable or empty page has no text block.
    return code == DOC_FAILED ? OCR_ERR_MEMORY : OCR_ERR_NO_BLOCK;
  }
  int n = 0;
  for (const DocArea* a = areas; a; a = a->next) n += IsTextArea(a, page, w);
  if (n == 0) {
    DelDocAreaLink(areas);
    free(page);
    return OCR_ERR_NO_BLOCK;
  }
  TOCRBlockInfo* out = (TOCRBlockInfo*)malloc(sizeof(TOCRBlockInfo) * (size_t)n);
  if (!out) {
    DelDocAreaLink(areas);
    free(page);
    return OCR_ERR_MEMORY;
  }
  int k = 0;
  for (const DocArea* a = areas; a; a = a->next) {
    if (!IsTextArea(a, page, w)) continue;
    out[k].iRect = TOCRRECT{(int)a->left, (int)a->top, (int)a->right, (int)a->bottom};
    out[k].nLayoutType = a->type == 3 ? 1 : 0;
    out[k].nIndex = k;
    ++k;
  }
  DelDocAreaLink(areas);

  size_t pageBytes = PackedImageBytes((size_t)w, (size_t)h);
  uint8_t* bin = (uint8_t*)malloc(4 + pageBytes);
  if (!bin) {
    free(out);
    free(page);
    return OCR_ERR_MEMORY;
  }
  bin[0] = (uint8_t)(w >> 8);
  bin[1] = (uint8_t)(w & 255);
  bin[2] = (uint8_t)(h >> 8);
  bin[3] = (uint8_t)(h & 255);
  memcpy(bin + 4, page, pageBytes);
  free(page);
  // The grey of a page laid out as it came stays with the engine for the recognition of this 1-bit
  // page by the Western driver, the one that reads it (not that of a page of two levels: a 1-bit scan
  // handed over as grey); without room for it the page is read from its 1-bit ink alone.
  if (colour == OCR_COLOR_GRAY && !ChineseActive(engine) && WesternActive(engine) && w == width && h == height &&
      HasGreyLevels(image, (size_t)width * height)) {
    engine->pLaidGrey = (uint8_t*)malloc((size_t)width * (size_t)height);
    if (engine->pLaidGrey) {
      memcpy(engine->pLaidGrey, image, (size_t)width * (size_t)height);
      engine->nLaidWidth = width;
      engine->nLaidHeight = height;
      engine->nLaidPrint = BinImagePrint(bin, w, h);
    }
  }
  *binImage = bin;
  *blocks = out;
  *blockCount = n;
  return OCR_OK;
}
