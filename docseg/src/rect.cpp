// Union, intersection, centre and containment of inclusive rectangles.
#include "rect.h"

namespace {
int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// Edges count as part of the box, so right 5 meets left 5 in one shared column, while right 5 and
// left 6 are mere neighbours and fail.
bool Touch(const tagRECT& a, const tagRECT& b) {
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// The result is complete in u before out is written, because the free UnionRect passes the same
// rectangle as out and a.
void Union(tagRECT& out, const tagRECT& a, const tagRECT& b) {
  tagRECT u = {Min(a.left, b.left), Min(a.top, b.top), Max(a.right, b.right), Max(a.bottom, b.bottom)};
  out = u;
}

// Columns 0..10 and 8..20 give 8..10; touching edges give a box of width 0 that still holds one
// column.
BOOL Intersect(tagRECT& out, const tagRECT& a, const tagRECT& b) {
  if (!Touch(a, b)) return 0;
  tagRECT c = {Max(a.left, b.left), Max(a.top, b.top), Min(a.right, b.right), Min(a.bottom, b.bottom)};
  out = c;
  return 1;
}
}  // namespace

void UnionRect(tagRECT* a, tagRECT* b) { Union(*a, *a, *b); }

BOOL IntersectRect(tagRECT& a, tagRECT& b) { return Touch(a, b) ? 1 : 0; }

BOOL IntersectRect(tagRECT& out, tagRECT& a, tagRECT& b) { return Intersect(out, a, b); }

tagPOINT CRect::CenterPoint() const {
  // Sums in 32 bits (wrapping, as the boxes of a page never come near the limit), divided toward
  // zero: (-3 + 0) / 2 is -1.
  tagPOINT p = {(int32_t)((uint32_t)left + (uint32_t)right) / 2, (int32_t)((uint32_t)top + (uint32_t)bottom) / 2};
  return p;
}

// Points on right and bottom are inside, unlike the Win32 function of the same name.
BOOL CRect::PtInRect(tagPOINT p) const {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom ? 1 : 0;
}

void CRect::InflateRect(int dx, int dy) {
  left -= dx;
  right += dx;
  top -= dy;
  bottom += dy;
}

void CRect::UnionRect(const tagRECT* a, const tagRECT* b) { Union(*this, *a, *b); }

BOOL CRect::IntersectRect(tagRECT* a, tagRECT* b) { return Intersect(*this, *a, *b); }

BOOL CRect::operator!=(const tagRECT& r) const {
  return left != r.left || top != r.top || right != r.right || bottom != r.bottom ? 1 : 0;
}

// Equal edges pass, so a rectangle contains itself.
BOOL CRect::ContainRect(const tagRECT* r) const {
  return left <= r->left && r->right <= right && top <= r->top && r->bottom <= bottom ? 1 : 0;
}
