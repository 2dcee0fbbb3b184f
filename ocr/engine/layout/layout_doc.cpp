// Set-up, filling and release of the layout working record and of the output area list.
#include "layout_doc.h"

#include <stdlib.h>
#include <string.h>

// Index 0 of a bitTab row is the highest bit, the leftmost pixel of a packed byte. For v = 0xA0
// the row starts 1, 0, 1, 0 and bitCount is 2.
void Doc_FillTab(_doc* doc) {
  for (int v = 0; v < 256; ++v) {
    int n = 0;
    for (int j = 0; j < 8; ++j) {
      doc->bitTab[v][j] = (uint8_t)((v >> (7 - j)) & 1);
      n += doc->bitTab[v][j];
    }
    doc->bitCount[v] = n;
  }
}

// The null map.bits lets DocFree run on a record whose page was refused before any map was made.
void Doc_Init(_doc* doc) {
  doc->direction = 1;
  doc->page.bits = nullptr;
  doc->map.bits = nullptr;
  doc->mapFont = 0;
  doc->fontHeight = 0;
  doc->mode = 0;
  Doc_FillTab(doc);
}

uint32_t Doc_Create(_doc* doc, uint8_t* image, int64_t width, int64_t height, int64_t dpi, int32_t mode,
                    const _crect* window) {
  if (width > DOC_MAX_SIDE || height > DOC_MAX_SIDE) return DOC_BAD_PAGE;
  MAPINFO& p = doc->page;
  p.width = (int32_t)width;
  p.height = (int32_t)height;
  // Rounds up to whole bytes, so 17 pixels take 3.
  p.lineBytes = (int32_t)((width + 7) / 8);
  p.left = (int32_t)window->left;
  p.right = (int32_t)window->right;
  p.top = (int32_t)window->top;
  p.bottom = (int32_t)window->bottom;
  p.bits = image;
  p.size = p.height * p.lineBytes;
  doc->dpi = (int32_t)dpi;
  doc->mode = mode;

  // Clear everything outside the window, so that later steps see only the window's ink.
  const int64_t lb = p.lineBytes;
  // Just the local copies are clamped to the page; the record keeps the window bounds as given.
  int64_t top = p.top < 0 ? 0 : p.top, bottom = p.bottom >= p.height ? p.height - 1 : p.bottom;
  for (int64_t y = 0; y < p.height && y < top; ++y) memset(image + y * lb, 0, (size_t)lb);
  for (int64_t y = bottom + 1; y < p.height; ++y) {
    // A window that ends above the page gives a negative bottom, so the loop can start on rows
    // that do not exist.
    if (y < 0) continue;
    memset(image + y * lb, 0, (size_t)lb);
  }
  // With no window row on the page, the two loops above have together cleared all of it.
  if (bottom < top) return DOC_OK;
  int64_t left = p.left < 0 ? 0 : p.left, right = p.right >= p.width ? p.width - 1 : p.right;
  if (right < left) {
    for (int64_t y = top; y <= bottom; ++y) memset(image + y * lb, 0, (size_t)lb);
    return DOC_OK;
  }
  int64_t lbyte = left / 8, rbyte = right / 8;
  // With left 10 and right 13 both edges fall in byte 1: lmask is 0x3F, rmask is 0xFC, and
  // together they keep 0x3C, the pixels 10 to 13.
  uint8_t lmask = (uint8_t)(0xFF >> (left % 8));          // bits from left on
  uint8_t rmask = (uint8_t)(0xFF << (7 - right % 8));     // bits up to right
  for (int64_t y = top; y <= bottom; ++y) {
    uint8_t* row = image + y * lb;
    if (lbyte > 0) memset(row, 0, (size_t)lbyte);
    if (rbyte + 1 < lb) memset(row + rbyte + 1, 0, (size_t)(lb - rbyte - 1));
    if (lbyte == rbyte) {
      row[lbyte] &= (uint8_t)(lmask & rmask);
    } else {
      row[lbyte] &= lmask;
      row[rbyte] &= rmask;
    }
  }
  return DOC_OK;
}

void DocFree(_doc* doc) {
  if (!doc) return;
  free(doc->map.bits);
  free(doc);
}

void DelDocAreaLink(DocArea* list) {
  while (list) {
    // The link is read before the node is released, since it lies inside that node.
    DocArea* next = list->next;
    free(list);
    list = next;
  }
}

void CAreaInit(DocArea* area) { area->next = nullptr; }
