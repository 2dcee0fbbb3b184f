// Skinned scrollbars: skin slots, part geometry, slider arithmetic, hit test and slider drag.
#include "ZtScrollBars.h"

#include <climits>
#include <cmath>

namespace {

// The integer closest to x, halves away from zero; false for a value that is not finite or does
// not fit an int, so that callers never convert garbage.
bool Nearest(double x, int* out) {
  // NaN has to be caught here because it passes both comparisons of the range test.
  if (!std::isfinite(x)) return false;
  const double r = std::round(x);
  if (r < static_cast<double>(INT_MIN) || r > static_cast<double>(INT_MAX)) return false;
  *out = static_cast<int>(r);
  return true;
}

}  // namespace

// Track length, visible extent, content extent and the slider's place along the track of one bar.
struct ZtScrollBars::SliderSpan {
  // Pixels between the two arrow buttons.
  double trackLength;
  // Widget side less the other bar, when both are shown.
  double visible;
  // Size of the zoomed page along this axis, in widget pixels.
  double extent;
  // Counted from the end of the first arrow button, so the position getters add m_scrollSize.
  int start;
  int length;
  bool atMinimum;  // the proportional length was below M, so the slider has length M
};

ZtScrollBars::ZtScrollBars() = default;
ZtScrollBars::~ZtScrollBars() = default;

// Returns true only when a new image was stored. Null empties the slot together with its centre,
// while an image without pixels leaves the slot as it was.
bool ZtScrollBars::StoreImage(Slot& slot, const QImage* image) {
  if (!image) {
    slot.image.reset();
    slot.centre = QRect();
    return false;
  }
  // The slot owns its own QImage object, so the caller may delete the one it passed; the pixels
  // are shared through QImage's implicit sharing until one side changes them.
  std::unique_ptr<QImage> copy(new QImage(*image));
  if (copy->isNull()) return false;
  slot.image = std::move(copy);
  return true;
}

void ZtScrollBars::StoreImageWithCentre(Slot& slot, const QImage* image, const ZtRect* centre) {
  // After a false the slot is either empty or still holds its earlier image, and the centre must
  // not be touched, so that it keeps matching that image.
  if (!StoreImage(slot, image)) return;
  const int iw = slot.image->width();
  const int ih = slot.image->height();
  // The centre's right and bottom are exclusive, hence they may equal the image size. An empty
  // centre or one reaching outside the image is not used.
  if (centre && centre->left >= 0 && centre->top >= 0 && centre->right <= iw && centre->bottom <= ih &&
      centre->left < centre->right && centre->top < centre->bottom) {
    // QRect takes a size, not an end point: a centre of 3, 3, 13, 13 becomes 10 x 10 pixels at 3,
    // 3.
    slot.centre = QRect(centre->left, centre->top, centre->right - centre->left, centre->bottom - centre->top);
  } else {
    // Without a usable centre the whole image is the centre and no border remains.
    slot.centre = QRect(0, 0, iw, ih);
  }
}

// Index 0 is normal, 1 hover and 2 pressed, here and in the other sets of three. The states are
// stored independently, so passing null for one clears only that one.
void ZtScrollBars::setHScrollLeftImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  StoreImage(m_leftImages[0], normal);
  StoreImage(m_leftImages[1], hover);
  StoreImage(m_leftImages[2], pressed);
}

void ZtScrollBars::setHScrollRightImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  StoreImage(m_rightImages[0], normal);
  StoreImage(m_rightImages[1], hover);
  StoreImage(m_rightImages[2], pressed);
}

void ZtScrollBars::setVScrollTopImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  StoreImage(m_topImages[0], normal);
  StoreImage(m_topImages[1], hover);
  StoreImage(m_topImages[2], pressed);
}

void ZtScrollBars::setVScrollBottomImage(const QImage* normal, const QImage* hover, const QImage* pressed) {
  StoreImage(m_bottomImages[0], normal);
  StoreImage(m_bottomImages[1], hover);
  StoreImage(m_bottomImages[2], pressed);
}

void ZtScrollBars::setHScrollImage(const QImage* image, const ZtRect* centre) {
  StoreImageWithCentre(m_hTrackImage, image, centre);
}

void ZtScrollBars::setVScrollImage(const QImage* image, const ZtRect* centre) {
  StoreImageWithCentre(m_vTrackImage, image, centre);
}

// Each state brings its own centre, because the three images may differ in size and each centre is
// checked against its own image.
void ZtScrollBars::setHScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                         const ZtRect* hoverCentre, const QImage* pressed,
                                         const ZtRect* pressedCentre) {
  StoreImageWithCentre(m_hSliderImages[0], normal, normalCentre);
  StoreImageWithCentre(m_hSliderImages[1], hover, hoverCentre);
  StoreImageWithCentre(m_hSliderImages[2], pressed, pressedCentre);
}

void ZtScrollBars::setVScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                         const ZtRect* hoverCentre, const QImage* pressed,
                                         const ZtRect* pressedCentre) {
  StoreImageWithCentre(m_vSliderImages[0], normal, normalCentre);
  StoreImageWithCentre(m_vSliderImages[1], hover, hoverCentre);
  StoreImageWithCentre(m_vSliderImages[2], pressed, pressedCentre);
}

void ZtScrollBars::setNullScrollImage(const QImage* image) { StoreImage(m_cornerImage, image); }

// The part getters compute where a part would be and do not test whether its bar is shown; that is
// left to the caller, as in hitTest.
QRect ZtScrollBars::getHScrollLeftPos(const QSize& widget) const {
  const int s = m_scrollSize;
  return QRect(0, widget.height() - s, s, s);
}

QRect ZtScrollBars::getHScrollRightPos(const QSize& widget) const {
  const int s = m_scrollSize;
  // With the vertical bar shown, the arrow moves in by one bar width to leave the corner free: in
  // a 400 pixel wide widget with bars of 16 it starts at 368, and the corner covers 384 to 399.
  const int x = m_vScroll ? widget.width() - 2 * s : widget.width() - s;
  return QRect(x, widget.height() - s, s, s);
}

QRect ZtScrollBars::getHScrollPos(const QSize& widget) const {
  const int s = m_scrollSize;
  // This rectangle spans the whole bar including both arrows, not just the track between them.
  const int w = m_vScroll ? widget.width() - s : widget.width();
  return QRect(0, widget.height() - s, w, s);
}

QRect ZtScrollBars::getVScrollTopPos(const QSize& widget) const {
  const int s = m_scrollSize;
  return QRect(widget.width() - s, 0, s, s);
}

QRect ZtScrollBars::getVScrollBottomPos(const QSize& widget) const {
  const int s = m_scrollSize;
  // As for the right arrow, the bottom one makes room for the corner when the horizontal bar is
  // shown.
  const int y = m_hScroll ? widget.height() - 2 * s : widget.height() - s;
  return QRect(widget.width() - s, y, s, s);
}

QRect ZtScrollBars::getVScrollPos(const QSize& widget) const {
  const int s = m_scrollSize;
  const int h = m_hScroll ? widget.height() - s : widget.height();
  return QRect(widget.width() - s, 0, s, h);
}

QRect ZtScrollBars::getNullScrollPos(const QSize& widget) const {
  const int s = m_scrollSize;
  return QRect(widget.width() - s, widget.height() - s, s, s);
}

// The proportional slider, or the minimum-length one when that is shorter than M. A bar too short
// for a slider (track length not positive, or below M when the slider needs M), an empty content
// or arithmetic that is not finite gives no slider, so nothing below ever divides by zero.
bool ZtScrollBars::sliderSpan(bool horizontal, const QSize& widget, const Content& content, SliderSpan* span) const {
  const int s = m_scrollSize;
  const bool both = m_hScroll && m_vScroll;
  const int side = horizontal ? widget.width() : widget.height();
  // The content's edge is negative once it is scrolled, so the offset is the number of pixels
  // hidden before the visible part.
  const double offset = horizontal ? -content.left : -content.top;
  // Two arrows are taken off, and the corner as a third square when both bars are shown.
  span->trackLength = static_cast<double>(side) - (both ? 3.0 : 2.0) * s;
  span->visible = both ? static_cast<double>(side) - s : static_cast<double>(side);
  span->extent = horizontal ? content.right - content.left : content.bottom - content.top;
  span->atMinimum = false;
  // The negated comparisons also refuse NaN.
  if (!(span->trackLength > 0) || !(span->extent > 0)) return false;

  int start = 0;
  int end = 0;
  // Both ends are rounded rather than start and length, so a fully scrolled slider ends exactly at
  // the track's end. With track 368, visible 400, extent 1600 and offset 400, start is 92 and end
  // 184; at offset 1200 they are 276 and 368.
  if (!Nearest(span->trackLength * offset / span->extent, &start) ||
      !Nearest(span->trackLength * (span->visible + offset) / span->extent, &end))
    return false;
  // Two int values far apart can differ by more than an int holds.
  const long long length = static_cast<long long>(end) - start;
  if (length >= m_minScrollSliderSize) {
    span->start = start;
    span->length = static_cast<int>(length);
    return true;
  }

  // The pixels a slider of minimum length can travel.
  const double room = span->trackLength - m_minScrollSliderSize;
  if (room < 0) return false;
  const double hidden = span->extent - span->visible;
  if (hidden > 0) {
    // Maps the scrollable range onto that travel. With track 368, minimum 20, visible 400 and
    // extent 16000, the proportional length would be about 9; at offset 7800 of 15600 hidden
    // pixels the start is 348 / 2 = 174.
    if (!Nearest(room * offset / hidden, &start)) return false;
  } else {
    // Nothing is hidden, so there is no range to map and no divisor.
    start = 0;
  }
  span->start = start;
  span->length = m_minScrollSliderSize;
  span->atMinimum = true;
  return true;
}

QRect ZtScrollBars::getHScrollSliderPos(const QSize& widget, const Content& content) const {
  SliderSpan span;
  // The empty rectangle tells callers that there is no slider.
  if (!sliderSpan(true, widget, content, &span)) return QRect();
  const int s = m_scrollSize;
  return QRect(s + span.start, widget.height() - s, span.length, s);
}

QRect ZtScrollBars::getVScrollSliderPos(const QSize& widget, const Content& content) const {
  SliderSpan span;
  if (!sliderSpan(false, widget, content, &span)) return QRect();
  const int s = m_scrollSize;
  return QRect(widget.width() - s, s + span.start, s, span.length);
}

ZtScrollBars::MouseStatus ZtScrollBars::hitTestH(const QPoint& pos, const QSize& widget,
                                                 const Content& content) const {
  // The order of the tests matters: the slider lies on the track, and the track's rectangle also
  // covers the arrows, so it has to come last.
  const QRect slider = getHScrollSliderPos(widget, content);
  if (!slider.isEmpty() && slider.contains(pos)) return HScrollSlider;
  if (getHScrollLeftPos(widget).contains(pos)) return HScrollLeft;
  if (getHScrollRightPos(widget).contains(pos)) return HScrollRight;
  if (getHScrollPos(widget).contains(pos)) return HScroll;
  return None;
}

ZtScrollBars::MouseStatus ZtScrollBars::hitTestV(const QPoint& pos, const QSize& widget,
                                                 const Content& content) const {
  const QRect slider = getVScrollSliderPos(widget, content);
  if (!slider.isEmpty() && slider.contains(pos)) return VScrollSlider;
  if (getVScrollTopPos(widget).contains(pos)) return VScrollTop;
  if (getVScrollBottomPos(widget).contains(pos)) return VScrollBottom;
  if (getVScrollPos(widget).contains(pos)) return VScroll;
  return None;
}

ZtScrollBars::MouseStatus ZtScrollBars::hitTest(const QPoint& pos, const QSize& widget,
                                                const Content& content) const {
  if (m_hScroll) {
    const MouseStatus part = hitTestH(pos, widget, content);
    if (part != None) return part;
  }
  if (m_vScroll) {
    const MouseStatus part = hitTestV(pos, widget, content);
    if (part != None) return part;
  }
  // With both bars shown their rectangles stop short of the corner, so a point there has matched
  // neither of them.
  if (m_hScroll && m_vScroll && getNullScrollPos(widget).contains(pos)) return NullScroll;
  return None;
}

// Converts slider travel into content pixels, positive to the right or down; the caller subtracts
// it from the page position. The output is left untouched when the result is false.
bool ZtScrollBars::sliderDragDelta(bool horizontal, int offset, const QSize& widget, const Content& content,
                                   float* delta) const {
  SliderSpan span;
  if (!sliderSpan(horizontal, widget, content, &span)) return false;
  // A slider at its minimum length runs over TL - M pixels while the content runs over cw - Wv.
  float moved;
  if (span.atMinimum) {
    const double room = span.trackLength - m_minScrollSliderSize;
    const double hidden = span.extent - span.visible;
    // sliderSpan accepts a track exactly as long as the minimum slider. Such a slider has no
    // travel, and the division below needs a positive one.
    if (!(room > 0) || !(hidden > 0)) return false;
    // The inverse of the mapping in sliderSpan: with 348 pixels of travel for 15600 hidden ones,
    // 10 pixels of drag move the content by about 448.
    moved = static_cast<float>(offset) * static_cast<float>(hidden) / static_cast<float>(room);
  } else {
    // With a track of 368 and an extent of 1600, 23 pixels of drag move the content by 100.
    moved = static_cast<float>(offset) * static_cast<float>(span.extent) / static_cast<float>(span.trackLength);
  }
  if (!std::isfinite(moved)) return false;
  *delta = moved;
  return true;
}
