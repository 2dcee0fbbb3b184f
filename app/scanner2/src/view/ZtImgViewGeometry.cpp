// Geometry of the image view: smallest display rectangle, resize about a pivot, centre or clamp.
#include <cstdint>

#include "ZtImgView.h"

void ZtImgView::GetMinShowImageRect(const ZtRect* window, int width, int height, bool& valid, ZtRectF& rect) {
  valid = false;
  rect = ZtRectF{0, 0, 0, 0};
  if (!window) return;
  // 64-bit sums and products: a page side times a window side easily passes 2^31.
  const int64_t ww = int64_t{window->right} - window->left;
  const int64_t wh = int64_t{window->bottom} - window->top;
  if (ww <= 0 || wh <= 0 || width <= 0 || height <= 0) return;
  const int64_t sumX = int64_t{window->left} + window->right;
  const int64_t sumY = int64_t{window->top} + window->bottom;

  ZtRectF r;
  if (width <= ww && height <= wh) {
    // The page fits: real size, centred.
    r.left = static_cast<float>(sumX - width) * 0.5f;
    r.right = static_cast<float>(sumX + width) * 0.5f;
    r.top = static_cast<float>(sumY - height) * 0.5f;
    r.bottom = static_cast<float>(sumY + height) * 0.5f;
  } else if (wh * width < ww * height) {
    // The window is relatively wider: fit the height.
    const float sw = static_cast<float>(wh) * static_cast<float>(width) / static_cast<float>(height);
    r.left = (static_cast<float>(sumX) - sw) * 0.5f;
    r.right = (static_cast<float>(sumX) + sw) * 0.5f;
    r.top = static_cast<float>(window->top);
    r.bottom = static_cast<float>(window->bottom);
  } else {
    // Fit the width (also for equal ratios).
    const float sh = static_cast<float>(ww) * static_cast<float>(height) / static_cast<float>(width);
    r.left = static_cast<float>(window->left);
    r.right = static_cast<float>(window->right);
    r.top = (static_cast<float>(sumY) - sh) * 0.5f;
    r.bottom = (static_cast<float>(sumY) + sh) * 0.5f;
  }
  if (!(r.right - r.left >= 0.001f) || !(r.bottom - r.top >= 0.001f)) return;
  valid = true;
  rect = r;
}

void ZtImgView::ResizeShowImageRect(bool& valid, ZtRectF& rect, float width, float height, const ZtPoint* pivot) {
  if (!valid) return;
  const float oldWidth = rect.right - rect.left;
  const float oldHeight = rect.bottom - rect.top;
  // The negated tests also catch NaN; a valid rectangle always has a positive size.
  if (!(width > 0) || !(height > 0) || !(oldWidth > 0) || !(oldHeight > 0)) {
    valid = false;
    rect = ZtRectF{0, 0, 0, 0};
    return;
  }
  float left;
  float top;
  if (pivot) {
    const float px = static_cast<float>(pivot->x);
    const float py = static_cast<float>(pivot->y);
    left = px - (px - rect.left) * width / oldWidth;
    top = py - (py - rect.top) * height / oldHeight;
  } else {
    left = rect.left - (width - oldWidth) * 0.5f;
    top = rect.top - (height - oldHeight) * 0.5f;
  }
  const ZtRectF r{left, top, left + width, top + height};
  if (!(r.right - r.left >= 0.001f) || !(r.bottom - r.top >= 0.001f)) {
    valid = false;
    rect = ZtRectF{0, 0, 0, 0};
    return;
  }
  rect = r;
}

namespace {

// One axis of recalcShowRect: centre when the content fits the free extent, else close the gaps.
void CentreOrClamp(double free, float& low, float& high) {
  double lo = low;
  double hi = high;
  const double extent = hi - lo;
  if (extent <= free) {
    lo = (free - extent) * 0.5;
    hi = lo + extent;
  } else {
    if (hi < free) {
      hi = free;
      lo = free - extent;
    }
    if (lo > 0) {
      lo = 0;
      hi = extent;
    }
  }
  low = static_cast<float>(lo);
  high = static_cast<float>(hi);
}

}  // namespace

void ZtImgView::recalcShowRect(int width, int height, int scrollSize, bool hScroll, bool vScroll, bool valid,
                               ZtRectF& rect) {
  if (!valid) return;
  CentreOrClamp(vScroll ? static_cast<double>(width) - scrollSize : width, rect.left, rect.right);
  CentreOrClamp(hScroll ? static_cast<double>(height) - scrollSize : height, rect.top, rect.bottom);
}
