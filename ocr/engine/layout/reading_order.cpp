// Reading order: precedence by overlapping columns (rows) with a left-most (top-most) free choice.
#include "reading_order.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// A running heading: the top row of the page made of two or more one-line blocks (under two
// character heights) above every other block, from the left edge of the text to its right edge
// (a manual page's name, its section and its name again). Each of them comes before every block
// below, so that the heading's right part, beside no column, is not read after the column to its left.
void HeadingRowFirst(const _doc* doc, const rect_str* b, int n, int32_t* m, size_t stride) {
  const int F = doc->mapFont;
  int top = -1, left = b[0].left, right = b[0].right;
  for (int i = 0; i < n; ++i) {
    if (top < 0 || b[i].top < b[top].top) top = i;
    left = std::min(left, b[i].left);
    right = std::max(right, b[i].right);
  }
  auto inRow = [&](int i) {
    return b[i].bottom - b[i].top < 2 * F && b[i].top <= b[top].bottom && b[top].top <= b[i].bottom;
  };
  int members = 0, rowLeft = right, rowRight = left, rowBottom = b[top].bottom;
  for (int i = 0; i < n; ++i)
    if (inRow(i)) {
      ++members;
      rowLeft = std::min(rowLeft, b[i].left);
      rowRight = std::max(rowRight, b[i].right);
      rowBottom = std::max(rowBottom, b[i].bottom);
    }
  if (members < 2 || rowLeft - left > 2 * F || right - rowRight > 2 * F) return;
  for (int i = 0; i < n; ++i)
    if (!inRow(i) && b[i].top <= rowBottom) return;
  for (int i = 0; i < n; ++i) {
    if (!inRow(i)) continue;
    for (int j = 0; j < n; ++j) {
      if (inRow(j) || m[(size_t)i * stride + j]) continue;
      m[(size_t)i * stride + j] = 1;
      ++m[(size_t)j * stride + n];
    }
  }
}

}  // namespace

uint32_t Doc_RectOrder(_doc* doc, rectARRAY* blocks, int mode) {
  const int n = blocks->count;
  if (n == 0 || mode < 1 || mode > 3) return 0;
  rect_str* b = blocks->items;
  if (mode == 3) {
    int leftMargin = doc->map.width, rightMargin = doc->map.width;
    for (int i = 0; i < n; ++i) {
      leftMargin = std::min(leftMargin, b[i].left - doc->map.left);
      rightMargin = std::min(rightMargin, doc->map.right - b[i].right);
    }
    const bool leftToRight = leftMargin < rightMargin;
    for (int a = 0; a + 1 < n; ++a) {
      int best = a;
      for (int k = a + 1; k < n; ++k) {
        const rect_str& x = b[k];
        const rect_str& y = b[best];
        bool above = x.bottom < y.top;
        bool rowsOverlap = x.top <= y.bottom && y.top <= x.bottom;
        if (above || (rowsOverlap && (leftToRight ? x.left < y.left : x.left > y.left))) best = k;
      }
      if (best != a) std::swap(b[a], b[best]);
    }
    return 0;
  }
  const size_t stride = (size_t)n + 1;
  int32_t* m = (int32_t*)calloc((size_t)n * stride, sizeof(int32_t));
  if (!m) return DOC_FAILED;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      bool related, jFirst;
      if (mode == 1) {
        related = b[i].left <= b[j].right && b[j].left <= b[i].right;
        jFirst = b[i].top >= b[j].top;
      } else {
        related = b[i].top <= b[j].bottom && b[j].top <= b[i].bottom;
        jFirst = b[i].left <= b[j].left;
      }
      if (!related) continue;
      int before = jFirst ? j : i, after = jFirst ? i : j;
      m[(size_t)before * stride + after] = 1;
      ++m[(size_t)after * stride + n];
    }
  if (mode == 1) HeadingRowFirst(doc, b, n, m, stride);
  rect_str* out = (rect_str*)calloc((size_t)n, sizeof(rect_str));
  if (!out) {
    free(m);
    return DOC_FAILED;
  }
  for (int k = 0; k < n; ++k) {
    int chosen = -1;
    for (int i = 0; i < n; ++i) {
      if (m[(size_t)i * stride + n] != 0) continue;
      int key = mode == 1 ? b[i].left : b[i].top;
      int best = chosen < 0 ? 0 : (mode == 1 ? b[chosen].left : b[chosen].top);
      if (chosen < 0 || key < best) chosen = i;
    }
    if (chosen < 0) break;  // cannot happen: the relation follows a total order
    out[k] = b[chosen];
    for (int j = 0; j < n; ++j)
      if (m[(size_t)chosen * stride + j]) --m[(size_t)j * stride + n];
    m[(size_t)chosen * stride + n] = -1;
  }
  free(m);
  free(blocks->items);
  blocks->items = out;
  blocks->capacity = n;
  return 0;
}

int Doc_adjustRect(rectARRAY* areas) {
  const int n = areas->count;
  if (n < 2) return 0;
  for (int i = 1; i < n; ++i)
    for (int j = i - 1; j >= 0; --j) {
      rect_str& A = areas->items[i];
      rect_str& B = areas->items[j];
      if ((B.left <= A.left && A.left < B.right - 3) || (A.left <= B.left && B.left < A.right - 3)) {
        if (B.top < A.bottom && A.bottom <= B.top + 3) A.bottom = B.top;
        if (A.top < B.bottom && B.bottom <= A.top + 3) B.bottom = A.top;
      }
      if ((B.top <= A.top && A.top < B.bottom - 3) || (A.top <= B.top && B.top < A.bottom - 3)) {
        if (B.left < A.right && A.right <= B.left + 3) A.right = B.left;
        if (A.left < B.right && B.right <= A.left + 3) B.right = A.left;
      }
    }
  return 0;
}
