// The segmentation entry points seg, segRect, segPath and segRectPath, their drivers Seg and
// SegPath, and DelLink, which frees a returned list.
#include "alloc.h"
#include "seg.h"

namespace {

constexpr long kMaxWidth = 16000;
constexpr long kMaxHeight = 10000;
constexpr long kShortPage = 200;

int Driver(unsigned char* bits, long width, long height, long dpi, int mode, CArea*& list, CRect& rect, int& io) {
  if (height < kShortPage) {
    // Too short to segment: one line of text as far as a caller can tell.
    CArea* a = (CArea*)docseg_malloc(sizeof(CArea));
    if (!a) return DOCSEG_FAILED;
    *a = CArea{0, 0, (int32_t)(width - 1), (int32_t)(height - 1), 2, nullptr};
    list = a;
    return 0;
  }
  if (width > kMaxWidth || height > kMaxHeight) return DOCSEG_TOO_LARGE;
  // The steps assume a working rectangle inside the page; one with nothing inside gives no area.
  CRect r = rect;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > width - 1) r.right = (int)width - 1;
  if (r.bottom > height - 1) r.bottom = (int)height - 1;
  if (r.left > r.right || r.top > r.bottom) return 0;
  Doc doc;
  DocInit(doc);
  if (!DocCopyPage(doc, bits, (int)width, (int)height)) return DOCSEG_FAILED;
  MAPINFO& m = doc.PageMap;
  m.nLeft = r.left;
  m.nRight = r.right;
  m.nTop = r.top;
  m.nBottom = r.bottom;
  doc.nDpi = (int32_t)dpi;
  doc.nMode = mode;
  return doc.Seg(list, io);
}

// What every entry point does around its driver: the arguments no driver can work with give null,
// and a failed call frees what list it left.
CArea* Enter(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, tagRECT rect, int& io) {
  if (!bits || width == 0 || height == 0 || !MeasurableDpi(dpi)) return nullptr;
  CArea* list = nullptr;
  try {
    CRect r(rect);
    if (Driver(bits, (long)width, (long)height, dpi, mode, list, r, io) == 0) return list;
  } catch (...) {
    // Nothing in the library throws; a backstop, so that no exception leaves a C interface.
  }
  DelLink(list);
  return nullptr;
}

tagRECT WholePage(unsigned int width, unsigned int height) {
  return tagRECT{0, 0, (int32_t)width - 1, (int32_t)height - 1};
}

}  // namespace

int Seg(unsigned char* bits, long width, long height, long dpi, int mode, CArea*& list, CRect& rect, int& io) {
  return Driver(bits, width, height, dpi, mode, list, rect, io);
}

int SegPath(unsigned char* bits, long width, long height, long dpi, int mode, CArea*& list, CRect& rect, char* path,
            int& io) {
  (void)path;
  return Driver(bits, width, height, dpi, mode, list, rect, io);
}

CArea* seg(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, int& io) {
  return Enter(bits, width, height, dpi, mode, WholePage(width, height), io);
}

CArea* segRect(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, tagRECT rect,
               int& io) {
  return Enter(bits, width, height, dpi, mode, rect, io);
}

CArea* segPath(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, char* path, int& io) {
  (void)path;
  return Enter(bits, width, height, dpi, mode, WholePage(width, height), io);
}

CArea* segRectPath(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, tagRECT rect,
                   char* path, int& io) {
  (void)path;
  return Enter(bits, width, height, dpi, mode, rect, io);
}

void DelLink(CArea* list) {
  while (list) {
    CArea* next = list->next;
    docseg_free(list);
    list = next;
  }
}
