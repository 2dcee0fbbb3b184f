// ZtImgView: construction, scrollbar setters, the page copy and its Qt image, zoom, fit and rotation.
#include "ZtImgView.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QImage>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <string>

#include "ZtImgViewLimits.h"
#include "wexascan_log.h"

namespace {

// A ZtBase_ result that only the log needs to know of: the view library has no log of its own, so a
// failure goes to Qt's, with the call's text and its result. True when the call succeeded.
bool LogZtResult(ZtResult result, const char* call) {
  // Only ZTBASE_ERR_OK counts as success. The result is cast because qCWarning formats like
  // printf, where %u needs an unsigned int.
  if (result == ZTBASE_ERR_OK) return true;
  qCWarning(lcWexaScan, "ZtImgView: %s failed with result %u", call, static_cast<unsigned>(result));
  return false;
}
// The call runs exactly once and its source text goes into the log, so
// ZT_LOGGED(ZtBase_DestroyImage(copy)) reports "ZtBase_DestroyImage(copy)" on failure. Nothing is
// thrown or returned early, so the caller carries on either way.
#define ZT_LOGGED(call) LogZtResult((call), #call)

// A page may be shown at most at 20 times its size.
constexpr float kMaxZoom = 20.0f;

// Two float sizes count as equal within 0.001 pixel.
bool SameSize(float a, float b) { return std::fabs(a - b) <= 0.001f; }

// Zoom in whole per cent, halves away from zero.
long long PerCent(float shown, int page) {
  // The zoom steps compare this with the value of the limit to see whether a new size would still
  // read as a different percentage. For a page 500 wide, 599.9 shown pixels are 119.98 and become
  // 120.
  return std::llround(static_cast<double>(shown) * 100.0 / page);
}

// createQImage has no case for the BGR orders, so such pages are cloned with red and blue
// exchanged. Other types pass unchanged, including ones createQImage will turn down.
ZtUInt CopyType(ZtUInt type) {
  if (type == ZTBASE_IMGTYPE_BGR) return ZTBASE_IMGTYPE_RGB;
  if (type == ZTBASE_IMGTYPE_BGRA) return ZTBASE_IMGTYPE_RGBA;
  return type;
}

// Shows the resized rectangle, or nothing and no bars when no valid rectangle is left.
void FinishLayout(bool valid, ZtRectF& rect, ZtScrollBars& bars, bool& showImage) {
  // The rectangle and the bars are cleared together, so a view that shows nothing never keeps a
  // bar or a stale size from the layout before.
  showImage = valid;
  if (!valid) {
    rect = ZtRectF{0, 0, 0, 0};
    bars.m_hScroll = false;
    bars.m_vScroll = false;
  }
}

}  // namespace

ZtImgView::ZtImgView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  // Without tracking, Qt sends move events only while a button is down, and hovering could not be
  // followed.
  setMouseTracking(true);
  setAcceptDrops(true);
}

ZtImgView::~ZtImgView() {
  // Frees the page through the same path as a normal clear, which also emits scaleChanged(0.0) to
  // receivers that are still connected.
  clearImage();
  qCDebug(lcWexaScan, "~ZtImgView");
}

// ---- scrollbar setters ----

ZtResult ZtImgView::setScrollSize(int size) {
  // The order of the checks decides the answer: an out-of-range size gives ZTBASE_ERR_INVALIDARG
  // even with a page loaded, while a valid size is then refused with ZTBASE_ERR_FAIL. The size can
  // change only without a page, so no existing layout has to be recomputed for it.
  if (busy()) return ZTBASE_ERR_FAIL;
  if (size < ZtScrollBars::kMinScrollSize || size > ZtScrollBars::kMaxScrollSize) return ZTBASE_ERR_INVALIDARG;
  if (m_image) return ZTBASE_ERR_FAIL;
  m_scroll.m_scrollSize = size;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setMinScrollSliderSize(int size) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (size < ZtScrollBars::kMinSliderSize || size > ZtScrollBars::kMaxSliderSize) return ZTBASE_ERR_INVALIDARG;
  if (m_image) return ZTBASE_ERR_FAIL;
  m_scroll.m_minScrollSliderSize = size;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setHScrollLeftImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  // The bar pictures follow the rule of the sizes: they are set before a page is loaded, or after
  // clearImage, and never during a mouse operation. The setters below share this guard.
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setHScrollLeftImage(normal, hover, pressed);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setHScrollRightImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setHScrollRightImage(normal, hover, pressed);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setVScrollTopImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setVScrollTopImage(normal, hover, pressed);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setVScrollBottomImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setVScrollBottomImage(normal, hover, pressed);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setHScrollImage(const QImage* image, const ZtRect* centre) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setHScrollImage(image, centre);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setVScrollImage(const QImage* image, const ZtRect* centre) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setVScrollImage(image, centre);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setHScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                          const ZtRect* hoverCentre, const QImage* pressed,
                                          const ZtRect* pressedCentre) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setHScrollSliderImage(normal, normalCentre, hover, hoverCentre, pressed, pressedCentre);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setVScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                          const ZtRect* hoverCentre, const QImage* pressed,
                                          const ZtRect* pressedCentre) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setVScrollSliderImage(normal, normalCentre, hover, hoverCentre, pressed, pressedCentre);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::setNullScrollImage(const QImage* image) {
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_scroll.setNullScrollImage(image);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::enableScroll(bool enable) {
  // The flag is read when a layout is chosen, in applyScrollNeed and fitWndWidth. Refusing it
  // while a page is loaded keeps the bars on screen in agreement with it.
  if (busy() || m_image) return ZTBASE_ERR_FAIL;
  m_enableScroll = enable;
  return ZTBASE_ERR_OK;
}

// ---- helpers ----

bool ZtImgView::busy() const { return m_scroll.m_pressStatus != ZtScrollBars::None || m_operate != 0 || m_dragEnter; }

ZtResult ZtImgView::refuseDisplayOperation() const {
  // The condition covers both tests: busy, or no page. Passing it also guarantees m_qImage,
  // because m_image and m_qImage are set and cleared together, so the display operations use
  // m_qImage without a check of their own.
  return busy() || !m_image ? ZTBASE_ERR_FAIL : ZTBASE_ERR_OK;
}

ZtScrollBars::Content ZtImgView::content() const {
  return ZtScrollBars::Content{m_showRect.left, m_showRect.top, m_showRect.right, m_showRect.bottom};
}

double ZtImgView::scale() const {
  // Zero means that nothing is shown. Otherwise the width alone decides: a 600 pixel wide page
  // shown from 0 to 300 gives 0.5.
  if (!m_qImage || !m_showImage) return 0.0;
  return (static_cast<double>(m_showRect.right) - m_showRect.left) / m_qImage->width();
}

void ZtImgView::endMouseOperations() {
  // Ends dragging and page operations but leaves m_scroll.m_pressStatus alone, so busy() stays
  // true while a scrollbar part is pressed.
  m_dragEnter = false;
  m_operate = 0;
  m_operatePos = QPoint(-1, -1);
}

// Both bars off and the smallest display rectangle for the current widget size.
void ZtImgView::showMinRect() {
  m_scroll.m_hScroll = false;
  m_scroll.m_vScroll = false;
  if (!m_qImage) {
    m_showImage = false;
    m_showRect = ZtRectF{0, 0, 0, 0};
    return;
  }
  const ZtRect window{0, 0, width(), height()};
  // Sets m_showImage as well as the rectangle, so a window that allows no valid rectangle also
  // switches the page off.
  GetMinShowImageRect(&window, m_qImage->width(), m_qImage->height(), m_showImage, m_showRect);
}

// Which bars a display of the given size needs (only when bars are enabled at all).
void ZtImgView::applyScrollNeed(float shownWidth, float shownHeight) {
  // A bar takes m_scrollSize away from the other direction, so one bar can make the second
  // necessary. With a 400 x 300 widget and bars of 16, a 500 x 290 display needs the horizontal
  // bar, which leaves 284 of height, so the vertical bar comes too; at 500 x 280 it does not. A
  // display exactly as large as the widget needs none.
  bool h = false;
  bool v = false;
  if (m_enableScroll) {
    const float w = static_cast<float>(width());
    const float hgt = static_cast<float>(height());
    const float s = static_cast<float>(m_scroll.m_scrollSize);
    if (w < shownWidth) {
      h = true;
      v = hgt - s < shownHeight;
    } else if (hgt < shownHeight) {
      v = true;
      h = w - s < shownWidth;
    }
  }
  m_scroll.m_hScroll = h;
  m_scroll.m_vScroll = v;
}

// ---- the page ----

QImage* ZtImgView::createQImage(ZtImage image) {
  // Except for binary pages, the returned QImage does not copy the pixels but points into the
  // memory of the ZtImage. The page must therefore outlive it, which is why m_qImage is deleted
  // before m_image is destroyed everywhere. The caller owns the result; null means failure.
  ZtImageInfo info;
  ZtByte* data = nullptr;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || ZtBase_GetImageData(image, &data) != ZTBASE_ERR_OK)
    return nullptr;
  // addImage and the rotations checked the sizes, so they fit the int arguments of QImage.
  const int w = static_cast<int>(info.width);
  const int h = static_cast<int>(info.height);
  const int bpl = static_cast<int>(info.widthStep);
  QImage* result = nullptr;
  switch (info.type) {
    case ZTBASE_IMGTYPE_BINARY: {
      QImage mono(data, w, h, bpl, QImage::Format_Mono);
      if (mono.isNull()) return nullptr;
      mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // 1 bits are white
      // The conversion allocates its own pixels, so this image, unlike those of the other types,
      // does not follow later changes to the page data.
      result = new QImage(mono.convertToFormat(QImage::Format_Grayscale8));
      break;
    }
    case ZTBASE_IMGTYPE_GRAY:
      result = new QImage(data, w, h, bpl, QImage::Format_Grayscale8);
      break;
    case ZTBASE_IMGTYPE_RGB:
      result = new QImage(data, w, h, bpl, QImage::Format_RGB888);
      break;
    case ZTBASE_IMGTYPE_RGBA:
      result = new QImage(data, w, h, bpl, QImage::Format_RGBA8888);
      break;
    default:
      return nullptr;
  }
  // QImage signals arguments it cannot use by being null, not by an exception, and the object from
  // new still has to be freed.
  if (result->isNull()) {
    delete result;
    return nullptr;
  }
  return result;
}

// The caller keeps its image; the view works on a clone.
ZtResult ZtImgView::addImage(ZtImage image) { return showPage(image, false); }

// Ownership passes to the view whatever the result: each failure after the null check destroys the
// image, so the caller must not use or destroy it afterwards.
ZtResult ZtImgView::takeImage(ZtImage image) { return showPage(image, true); }

// Builds the new page and its Qt image completely before touching the members, so a failure leaves
// the current page on display. There is no busy() check; a running mouse operation is ended once
// the new page is certain.
ZtResult ZtImgView::showPage(ZtImage image, bool take) {
  if (!image) return ZTBASE_ERR_INVALIDARG;
  ZtImageInfo info;
  ZtImageRoi roi;
  ZtResult result = ZtBase_GetImageInfo(image, &info);
  if (result == ZTBASE_ERR_OK) result = ZtBase_GetImageROI(image, &roi);
  if (result != ZTBASE_ERR_OK) {
    if (take) ZT_LOGGED(ZtBase_DestroyImage(image));
    return result;
  }

  // The copy is of the region of interest; refuse before copying a page the view cannot show.
  const ZtUInt type = CopyType(info.type);
  std::string why;
  // The right and bottom edges are exclusive: a region from 10 to 110 is 100 pixels wide.
  result = ztimgview::CheckPageSize(roi.right - roi.left, roi.bottom - roi.top, type, &why);
  if (result != ZTBASE_ERR_OK) {
    qCWarning(lcWexaScan, "ZtImgView::addImage: %s", why.c_str());
    if (take) ZT_LOGGED(ZtBase_DestroyImage(image));
    return result;
  }

  // A handed-over page that is already what the copy would be is kept as it is.
  const bool asCopy = type == info.type && info.origin == ZTBASE_IMGORIGIN_TOP && roi.left == 0 && roi.top == 0 &&
                      roi.right == info.width && roi.bottom == info.height;
  ZtImage copy = nullptr;
  if (take && asCopy) {
    copy = image;
  } else {
    // The clone gets its origin at the top because QImage reads rows from the top down. The source
    // may be destroyed only after this call, and then it goes whether or not the clone succeeded.
    result = ZtBase_CloneImage(image, type, ZTBASE_IMGORIGIN_TOP, &copy);
    if (take) ZT_LOGGED(ZtBase_DestroyImage(image));
    if (result != ZTBASE_ERR_OK) return result;
  }
  QImage* qImage = createQImage(copy);
  if (!qImage) {
    qCWarning(lcWexaScan, "ZtImgView::addImage: no Qt image for a page of %u x %u pixels (type %u)", roi.right - roi.left,
             roi.bottom - roi.top, type);
    // If the handed-over page was kept without cloning, copy is that very page, so this also
    // settles its ownership.
    ZT_LOGGED(ZtBase_DestroyImage(copy));
    return ZTBASE_ERR_OUTOFMEMORY;
  }

  // Nothing from here on can fail, so the old page can be given up.
  endMouseOperations();
  // Read before the old image goes. Without one, the invalid QSize() differs from every real size,
  // so a first page always gets a fresh layout.
  const QSize oldSize = m_qImage ? m_qImage->size() : QSize();
  delete m_qImage;
  if (m_image) ZT_LOGGED(ZtBase_DestroyImage(m_image));
  m_image = copy;
  m_qImage = qImage;

  // Pages of one size keep the user's zoom and scroll position. A handed-over page (a scan's, arriving
  // in bursts) is painted with the next pass of the event loop: pages that came meanwhile cost one paint.
  if (m_qImage->size() != oldSize) {
    // Needs the new m_qImage in place, since the layout is computed from its size.
    showMinRect();
    updateMoveStatusAndCursor();
    emit scaleChanged(scale());
  }
  if (take) update();
  else repaint();
  return ZTBASE_ERR_OK;
}

// Works during a mouse operation and without a page too; scaleChanged(0.0) is emitted in either
// case.
ZtResult ZtImgView::clearImage() {
  endMouseOperations();
  delete m_qImage;
  m_qImage = nullptr;
  if (m_image) ZT_LOGGED(ZtBase_DestroyImage(m_image));
  m_image = nullptr;
  m_showRect = ZtRectF{0, 0, 0, 0};
  m_scroll.m_hScroll = false;
  m_scroll.m_vScroll = false;
  m_showImage = false;
  updateMoveStatusAndCursor();
  repaint();
  emit scaleChanged(0.0);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::getImage(ZtImage* image) {
  // Hands out the view's own handle, not a copy, and null when there is no page. The caller must
  // not destroy it, and it goes stale with the next page, a clearImage or a quarter turn.
  if (!image) return ZTBASE_ERR_INVALIDARG;
  *image = m_image;
  return ZTBASE_ERR_OK;
}

// ---- display operations ----

// Gives the shown page the size w x h (about `pivot` when given), lays out bars and page again and repaints.
void ZtImgView::resizeShowImage(float w, float h, const ZtPoint* pivot) {
  // The callers set m_hScroll and m_vScroll for the new size first, because the layout below reads
  // them. Validity travels through a local until FinishLayout stores it in m_showImage.
  bool valid = m_showImage;
  ResizeShowImageRect(valid, m_showRect, w, h, pivot);
  recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_scroll.m_hScroll, m_scroll.m_vScroll, valid,
                 m_showRect);
  FinishLayout(valid, m_showRect, m_scroll, m_showImage);
  updateMoveStatusAndCursor();
  repaint();
}

ZtResult ZtImgView::realSize() {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  const float w = static_cast<float>(m_qImage->width());
  const float h = static_cast<float>(m_qImage->height());
  // The bars have to be decided from the new size before the layout uses them.
  applyScrollNeed(w, h);
  resizeShowImage(w, h, nullptr);
  emit scaleChanged(1.0);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::fitWndSize() {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  // Computed afresh from the current widget size, so it also drops any zoom, scroll position and
  // bars.
  showMinRect();
  updateMoveStatusAndCursor();
  repaint();
  emit scaleChanged(scale());
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::fitWndWidth() {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  const int pw = m_qImage->width();
  const int ph = m_qImage->height();
  const ZtRect window{0, 0, width(), height()};
  bool minValid = false;
  ZtRectF minRect;
  GetMinShowImageRect(&window, pw, ph, minValid, minRect);
  // Without a valid smallest rectangle the lower limits are 0 and the clamps below only cap at the
  // largest zoom.
  const float minW = minValid ? minRect.right - minRect.left : 0.0f;
  const float minH = minValid ? minRect.bottom - minRect.top : 0.0f;
  const float maxW = kMaxZoom * pw;
  const float maxH = kMaxZoom * ph;
  m_scroll.m_hScroll = false;
  m_scroll.m_vScroll = false;

  const float ww = static_cast<float>(width());
  float nw = std::min(std::max(ww, minW), maxW);
  float nh = std::min(std::max(static_cast<float>(ph) * ww / pw, minH), maxH);
  // Leaving the clamps aside: a 1000 x 2000 page in a 516 x 600 widget would be 516 x 1032, too
  // high. Beside a bar of 16 it is 500 x 1000, still too high, so the bar is set and that size is
  // used. A 1000 x 1190 page would be 516 x 614, but 500 x 595 beside a bar; that fits, so no bar
  // is set and 516 x 614 stays.
  if (m_enableScroll && static_cast<float>(height()) < nh) {
    // With a vertical bar the page gets the width left beside it, unless it then fits the height.
    const float w2 = static_cast<float>(width() - m_scroll.m_scrollSize);
    const float nw2 = std::min(std::max(w2, minW), maxW);
    const float nh2 = std::min(std::max(static_cast<float>(ph) * w2 / pw, minH), maxH);
    if (nh2 > static_cast<float>(height())) {
      m_scroll.m_vScroll = true;
      nw = nw2;
      nh = nh2;
    }
  }

  resizeShowImage(nw, nh, nullptr);
  emit scaleChanged(scale());
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::zoomIn(const ZtPoint* pivot) {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  const int pw = m_qImage->width();
  const int ph = m_qImage->height();
  const float cw = m_showRect.right - m_showRect.left;
  const float ch = m_showRect.bottom - m_showRect.top;
  const float maxW = kMaxZoom * pw;
  const float maxH = kMaxZoom * ph;
  float nw;
  float nh;
  // Control alone gives the fine step of one per cent of the page's own size, at least one pixel:
  // 6 and 4 pixels for a 600 x 400 page. With further modifiers held the comparison fails and the
  // factor 1.2 applies.
  if (QApplication::keyboardModifiers() == Qt::ControlModifier) {
    nw = cw + std::max(0.01f * pw, 1.0f);
    nh = ch + std::max(0.01f * ph, 1.0f);
  } else {
    nw = cw * 1.2f;
    nh = ch * 1.2f;
  }
  // Already at the limit: success, but without a repaint or a signal.
  if (SameSize(cw, maxW) && SameSize(ch, maxH)) return ZTBASE_ERR_OK;
  // Both sides jump to the limit as soon as one reaches it or the width reads as the same whole
  // per cent. For a page 100 wide the limit is 2000; a width of 1999.6 rounds to 2000 per cent and
  // is taken as 2000, so no further step is left that would not change the percentage.
  if (nw - maxW > -0.001f || nh - maxH > -0.001f || PerCent(nw, pw) == PerCent(maxW, pw)) {
    nw = maxW;
    nh = maxH;
  }

  applyScrollNeed(nw, nh);
  resizeShowImage(nw, nh, pivot);
  emit scaleChanged(scale());
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::zoomOut(const ZtPoint* pivot) {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  const int pw = m_qImage->width();
  const int ph = m_qImage->height();
  const ZtRect window{0, 0, width(), height()};
  bool minValid = false;
  ZtRectF minRect;
  // The lower limit is the rectangle of fitWndSize, so it depends on the current widget size and
  // is computed for each step.
  GetMinShowImageRect(&window, pw, ph, minValid, minRect);
  const float limitW = minValid ? minRect.right - minRect.left : 0.0f;
  const float limitH = minValid ? minRect.bottom - minRect.top : 0.0f;
  const float cw = m_showRect.right - m_showRect.left;
  const float ch = m_showRect.bottom - m_showRect.top;
  float nw;
  float nh;
  if (QApplication::keyboardModifiers() == Qt::ControlModifier) {
    nw = cw - std::max(0.01f * pw, 1.0f);
    nh = ch - std::max(0.01f * ph, 1.0f);
  } else {
    nw = cw / 1.2f;
    nh = ch / 1.2f;
  }
  if (SameSize(cw, limitW) && SameSize(ch, limitH)) return ZTBASE_ERR_OK;
  // The counterpart of the limit in zoomIn. For a page 1000 wide with a smallest width of 500, a
  // step to 504 reads as 50 per cent like the limit and ends at 500.
  if (nw - limitW < 0.001f || nh - limitH < 0.001f || PerCent(nw, pw) == PerCent(limitW, pw)) {
    nw = limitW;
    nh = limitH;
  }

  applyScrollNeed(nw, nh);
  resizeShowImage(nw, nh, pivot);
  emit scaleChanged(scale());
  return ZTBASE_ERR_OK;
}

// A quarter turn makes a new page of exchanged sides. The resolutions are exchanged with the axes,
// so that the physical size of a page with unequal dpi stays right.
ZtResult ZtImgView::rotateQuarter(bool left) {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  ZtImageInfo info;
  ZtResult result = ZtBase_GetImageInfo(m_image, &info);
  if (result != ZTBASE_ERR_OK) return result;
  std::string why;
  // The sides are passed exchanged, because a 600 x 400 page becomes 400 x 600 and that is the
  // size to be shown.
  result = ztimgview::CheckPageSize(info.height, info.width, info.type, &why);
  if (result != ZTBASE_ERR_OK) {
    qCWarning(lcWexaScan, "ZtImgView::rotate: %s", why.c_str());
    return result;
  }

  ZtImage turned = nullptr;
  result = ZtBase_CreateImage(info.height, info.width, info.type, ZTBASE_IMGORIGIN_TOP, &turned);
  if (result != ZTBASE_ERR_OK) return result;
  // Start values for a failed read, which is only logged and does not stop the turn. A page of 300
  // x 150 dpi becomes one of 150 x 300.
  ZtUInt xDpi = 96;
  ZtUInt yDpi = 96;
  ZT_LOGGED(ZtBase_GetImageDpi(m_image, &xDpi, &yDpi));
  ZT_LOGGED(ZtBase_SetImageDpi(turned, yDpi, xDpi));
  result = left ? ZtBase_ImageRotateLeft(m_image, turned) : ZtBase_ImageRotateRight(m_image, turned);
  QImage* qImage = result == ZTBASE_ERR_OK ? createQImage(turned) : nullptr;
  if (!qImage) {
    // A failed turn would show unset pixels; keep the page as it was.
    ZT_LOGGED(ZtBase_DestroyImage(turned));
    // A failed rotation keeps its own code; if the turn worked and only the Qt image is missing,
    // the answer is ZTBASE_ERR_OUTOFMEMORY.
    return result != ZTBASE_ERR_OK ? result : ZTBASE_ERR_OUTOFMEMORY;
  }

  // The Qt image goes first, since it may point into the page destroyed next.
  delete m_qImage;
  ZT_LOGGED(ZtBase_DestroyImage(m_image));
  m_image = turned;
  m_qImage = qImage;
  // The old rectangle has the proportions of the unturned page, so the view returns to the
  // smallest display.
  showMinRect();
  updateMoveStatusAndCursor();
  repaint();
  emit scaleChanged(scale());
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::rotateLeft() { return rotateQuarter(true); }

ZtResult ZtImgView::rotateRight() { return rotateQuarter(false); }

ZtResult ZtImgView::rotate180() {
  if (refuseDisplayOperation() != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  // Without a target image the page is turned in place, so no second page is needed and m_image
  // keeps its handle.
  ZtResult result = ZtBase_ImageRotate180(m_image, nullptr);
  if (result != ZTBASE_ERR_OK) return result;
  // The Qt image of a binary page is a converted copy and would still show the old orientation, so
  // a new one is made.
  QImage* qImage = createQImage(m_image);
  if (!qImage) {
    ZT_LOGGED(ZtBase_ImageRotate180(m_image, nullptr));  // back, so that the page and its Qt image agree
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  delete m_qImage;
  m_qImage = qImage;
  // The page size is unchanged, so zoom, scroll position and bars stay and no scaleChanged is
  // emitted.
  repaint();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgView::enableHighQuality(bool enable) {
  // Only stores the choice, even while busy; Show() repaints at once.
  m_highQuality = enable;
  return ZTBASE_ERR_OK;
}

void ZtImgView::Show() { repaint(); }

void ZtImgView::reset() { endMouseOperations(); }

// ---- scrollbar part rectangles ----

ZtImgView::MouseStatus ZtImgView::getMouseStatus(const QPoint& pos) const {
  // During an operation, or with the mouse outside, no scrollbar part counts as being under the
  // mouse.
  if (busy() || !m_mouseIn) return ZtScrollBars::None;
  return m_scroll.hitTest(pos, size(), content());
}

QRect ZtImgView::getHScrollLeftPos() const { return m_scroll.getHScrollLeftPos(size()); }
QRect ZtImgView::getHScrollRightPos() const { return m_scroll.getHScrollRightPos(size()); }
QRect ZtImgView::getHScrollPos() const { return m_scroll.getHScrollPos(size()); }
// The sliders depend on the shown rectangle as well as the widget size, so they need content();
// the fixed parts do not.
QRect ZtImgView::getHScrollSliderPos() const { return m_scroll.getHScrollSliderPos(size(), content()); }
QRect ZtImgView::getVScrollTopPos() const { return m_scroll.getVScrollTopPos(size()); }
QRect ZtImgView::getVScrollBottomPos() const { return m_scroll.getVScrollBottomPos(size()); }
QRect ZtImgView::getVScrollPos() const { return m_scroll.getVScrollPos(size()); }
QRect ZtImgView::getVScrollSliderPos() const { return m_scroll.getVScrollSliderPos(size(), content()); }
QRect ZtImgView::getNullScrollPos() const { return m_scroll.getNullScrollPos(size()); }
