// Pixel tests on the page image of the running call: the shape of an r, the straight stem of an i,
// and ink touching a box just outside its left or right edge near the top.
#include "word_recognition.h"

namespace {

const int kTouchRowsLimit = 121;  // boxes this tall are no single letters
const int kProjectionColumns = 2048;

int Ink(TGlobalData* g, int x, int y) { return ENG20GetImgPixel(g->pageImage, g->pageWidth, g->pageHeight, x, y); }

// 1 when one of the first `rows` rows of the box has ink in both columns a and b.
int TouchesNearTop(TGlobalData* g, int top, int bottom, int a, int b, int rows) {
  for (int y = top; y <= bottom && y < top + rows; ++y)
    if (Ink(g, a, y) && Ink(g, b, y)) return 1;
  return 0;
}

}  // namespace

int Is_r_RightTough(_charinfo* ch, TGlobalData* g) {
  if (!ch || !g || !g->pageImage) return 0;
  const _engrect& b = ch->box;
  const int width = b.right - b.left, height = b.bottom - b.top;
  if (width < 3 || height >= kTouchRowsLimit || b.right >= g->pageWidth) return 0;
  const int next = b.right + 1 < g->pageWidth ? b.right + 1 : g->pageWidth - 1;
  const int rows = (height + 1) / 3 < 5 ? (height + 1) / 3 : 5;
  return TouchesNearTop(g, b.top, b.bottom, b.right, next, rows);
}

int Is_LTTough(tagENG20RECT box, TGlobalData* g) {
  if (!g || !g->pageImage) return 0;
  const int width = box.right - box.left, height = box.bottom - box.top;
  // At the page's left edge there is no ink to touch.
  if (width < 3 || height >= kTouchRowsLimit || box.left <= 0) return 0;
  const int rows = (height + 1) / 4 < 5 ? (height + 1) / 4 : 5;
  return TouchesNearTop(g, box.top, box.bottom, box.left - 1, box.left, rows);
}

int Is_r(_charinfo* ch, TGlobalData* g) {
  if (!ch || !g || !g->pageImage) return 0;
  const _engrect& b = ch->box;
  const int width = b.right - b.left, height = b.bottom - b.top;
  if (width < 3) return 0;
  if (Is_r_RightTough(ch, g)) return 1;
  if (width + 1 > kProjectionColumns) return 0;
  // The leftmost and rightmost ink columns of the upper and of the lower half.
  const int split = b.top + (height + 1) / 2;
  int leftU = -1, rightU = -1, leftL = -1, rightL = -1;
  for (int x = b.left; x <= b.right; ++x) {
    bool upper = false, lower = false;
    for (int y = b.top; y <= b.bottom && !(upper && lower); ++y)
      if (Ink(g, x, y)) (y < split ? upper : lower) = true;
    if (upper) {
      if (leftU < 0) leftU = x;
      rightU = x;
    }
    if (lower) {
      if (leftL < 0) leftL = x;
      rightL = x;
    }
  }
  if (leftU < 0 || leftL < 0) return 0;
  return rightL - leftL < rightU - leftU && rightL < rightU && leftU > leftL + 2 ? 1 : 0;
}

// The r of a fixed-pitch face with serifs either side of its stem at the top and a foot bar under it:
// the top serif reaches as far left as the foot, which the shape test above does not allow. Its arm
// stands apart, right of the stem, in a row of the top quarter (a t's bar crosses the stem, a dotless
// i has no second run there) and reaches at least two columns further right than the lower half.
int Is_FootedR(_charinfo* ch, TGlobalData* g) {
  if (!ch || !g || !g->pageImage) return 0;
  const _engrect& b = ch->box;
  const int width = b.right - b.left, height = b.bottom - b.top;
  if (width < 5 || height < 8) return 0;
  const int split = b.top + (height + 1) / 2;
  int rightU = -1, rightL = -1;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.right; x >= b.left; --x)
      if (Ink(g, x, y)) {
        int& right = y < split ? rightU : rightL;
        if (x > right) right = x;
        break;
      }
  if (rightU < 0 || rightL < 0 || rightU < rightL + 2) return 0;
  // The stem: the one run of the middle row.
  const int mid = b.top + height / 2;
  int runs = 0, stemRight = -1;
  for (int x = b.left; x <= b.right; ++x)
    if (Ink(g, x, mid) && (x == b.right || !Ink(g, x + 1, mid))) {
      ++runs;
      stemRight = x;
    }
  if (runs != 1) return 0;
  for (int y = b.top; y <= b.top + (height + 1) / 4; ++y) {
    int n = 0, lastLeft = -1, lastRight = -1;
    for (int x = b.left; x <= b.right; ++x) {
      if (!Ink(g, x, y)) continue;
      if (x == b.left || !Ink(g, x - 1, y)) {
        ++n;
        lastLeft = x;
      }
      lastRight = x;
    }
    if (n >= 2 && lastLeft > stemRight && lastRight == rightU) return 1;
  }
  return 0;
}

int Is_i(_charinfo* ch, TGlobalData* g) {
  if (!ch || !g) return 0;
  const _engrect& b = ch->box;
  const int width = b.right - b.left, height = b.bottom - b.top;
  if (width < 3) return 1;
  if (!g->pageImage) return 0;
  int rows = 0;
  for (int y = b.top; y <= b.bottom; ++y) rows += Ink(g, b.left + 1, y) ? 1 : 0;
  return rows > 2 * (height + 1) / 3 ? 1 : 0;
}
