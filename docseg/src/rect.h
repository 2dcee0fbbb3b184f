// Rectangles and points of libdocseg: tagRECT with its class CRect, the free union and intersection
// functions, tagPOINT and tagSIZE. Rectangles are inclusive: right and bottom belong to them.
#ifndef DOCSEG_RECT_H
#define DOCSEG_RECT_H

#include <stdint.h>

#include "docseg.h"

struct tagPOINT {
  int64_t x;
  int64_t y;
};

struct tagSIZE {
  int64_t cx;
  int64_t cy;
};

// a becomes the smallest rectangle holding a and b.
void UnionRect(tagRECT* a, tagRECT* b);
// 1 when a and b share at least one pixel.
BOOL IntersectRect(tagRECT& a, tagRECT& b);
// The same test; when it passes, out is the common part, else out is left as it was.
BOOL IntersectRect(tagRECT& out, tagRECT& a, tagRECT& b);

// A tagRECT with member operations; no fields of its own. Width and Height are right - left and
// bottom - top, one less than the pixel counts.
class CRect : public tagRECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const tagRECT& r) : tagRECT(r) {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  tagPOINT CenterPoint() const;
  BOOL PtInRect(tagPOINT p) const;
  void InflateRect(int dx, int dy);
  void UnionRect(const tagRECT* a, const tagRECT* b);
  BOOL IntersectRect(tagRECT* a, tagRECT* b);
  BOOL operator!=(const tagRECT& r) const;
  BOOL ContainRect(const tagRECT* r) const;
};

#endif
