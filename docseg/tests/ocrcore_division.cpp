// The OCR engine's projection division, selection and slant behind plain types, for the comparison
// with libdocseg's own (the two libraries' rectangle headers cannot meet in one source).
#include <vector>

#include "projection.h"
#include "skew.h"

std::vector<int> OcrDivide(const unsigned char* page, int w, int h, int l, int t, int r, int b, bool rows) {
  tagRECT band = {l, t, r, b};
  std::vector<int> out;
  _rownode* list = RowSegment(page, w, h, band, rows);
  for (_rownode* q = list; q; q = q->next) {
    out.push_back(q->start);
    out.push_back(q->end);
  }
  DelRowNode(list);
  return out;
}

void OcrSelect(short* a, int n, int lo, int hi) { qpsort(a, n, lo, hi); }

void OcrSlant(const unsigned char* page, int w, int h, int l, int t, int r, int b, bool rows, long& x, long& y) {
  tagRECT band = {l, t, r, b};
  GetSlantXY(page, w, h, band, rows, &x, &y);
}
