// The layout driver Doc_SegPage / Doc_SegDriver and the pipeline Doc_Seg over the working record.
#include "layout_seg.h"

#include <stdlib.h>

uint32_t Doc_Seg(_doc* doc, DocArea** out) {
  *out = nullptr;
  return DOC_FAILED;
}

uint32_t Doc_SegDriver(uint8_t* image, int64_t width, int64_t height, int64_t dpi, int32_t mode, DocArea** out,
                       const _crect* window, TOCRCancelFunc cancel) {
  if (height < 200) {
    // Too low to analyse: the whole page is one horizontal text area.
    DocArea* area = (DocArea*)calloc(1, sizeof(DocArea));
    if (!area) return DOC_FAILED;
    area->type = 2;
    area->right = width - 1;
    area->bottom = height - 1;
    *out = area;
    return DOC_OK;
  }
  _doc* doc = (_doc*)calloc(1, sizeof(_doc));
  if (!doc) return DOC_FAILED;
  Doc_Init(doc);
  doc->cancel = cancel;
  uint32_t rc = Doc_Create(doc, image, width, height, dpi, mode, window);
  if (rc != DOC_OK) {
    DocFree(doc);
    return rc;
  }
  rc = Doc_Seg(doc, out);
  DocFree(doc);
  return rc;
}

DocArea* Doc_SegPage(uint8_t* image, uint64_t width, uint64_t height, TOCRCancelFunc cancel) {
  _crect window = {0, 0, (int64_t)width - 1, (int64_t)height - 1};
  DocArea* list = nullptr;
  uint32_t rc = Doc_SegDriver(image, (int64_t)width, (int64_t)height, 300, 0, &list, &window, cancel);
  if (rc == DOC_OK) return list;
  DelDocAreaLink(list);
  return nullptr;
}
