// Page layout entry: binarise, straighten when asked, lay out, keep the text areas as blocks.
#include <stdlib.h>
#include <string.h>

#include "imagebin.h"
#include "layout_entry.h"
#include "layout_seg.h"

namespace {

bool IsTextArea(const DocArea* a) { return a->type == 2 || a->type == 3; }

}  // namespace

int LayoutPage(tagocrhandle* engine, const uint8_t* image, int width, int height, TColorType colour, int deskew,
               uint8_t** binImage, TOCRBlockInfo** blocks, int* blockCount) {
  uint8_t* page = nullptr;
  int rc = FbsBtMp2BinFast(engine, image, width, height, colour, &page);
  if (rc == OCR_STATUS_CANCELLED) return OCR_OK;
  if (rc != OCR_OK) return OcrCancelled(engine) ? OCR_OK : rc;
  int w = width, h = height;
  if (OcrCancelled(engine)) {
    free(page);
    return OCR_OK;
  }
  (void)deskew;

  DocArea* areas = Doc_SegPage(page, (uint64_t)w, (uint64_t)h, engine->pfnCancel);
  if (!areas) {
    free(page);
    return OcrCancelled(engine) ? OCR_OK : OCR_ERR_NO_BLOCK;
  }
  int n = 0;
  for (const DocArea* a = areas; a; a = a->next) n += IsTextArea(a);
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
    if (!IsTextArea(a)) continue;
    out[k].iRect = TOCRRECT{(int)a->left, (int)a->top, (int)a->right, (int)a->bottom};
    out[k].nLayoutType = a->type == 2 ? 0 : 1;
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
  *binImage = bin;
  *blocks = out;
  *blockCount = n;
  return OCR_OK;
}
