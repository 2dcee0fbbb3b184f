// Painting of the skinned scrollbars: states of the parts, skin images or flat grey fills, nine-patch.
#include <QPainter>

#include "ZtScrollBars.h"

namespace {

// Paints each bar back to front as track, arrows, then slider, and fills the corner after both
// bars. The state of an arrow or slider is worked out from the pressed part and the part under the
// mouse. That number indexes both the three skin slots and the grey tables, so these values must
// keep the normal, hover, pressed order.
enum State { kNormal = 0, kHover = 1, kPressed = 2 };

// Relies on the horizontal parts being numbered without gaps from 1 to 4; None and NullScroll fall
// outside both bars' ranges.
bool InHorizontalBar(ZtScrollBars::MouseStatus part) {
  return part >= ZtScrollBars::HScroll && part <= ZtScrollBars::HScrollRight;
}

bool InVerticalBar(ZtScrollBars::MouseStatus part) {
  return part >= ZtScrollBars::VScroll && part <= ZtScrollBars::VScrollBottom;
}

QColor Grey(int n) { return QColor(n, n, n); }

// Draws an image scaled whole into a part's rectangle.
void DrawWhole(QPainter& painter, const QRect& target, const QImage& image) {
  painter.drawImage(QRectF(target), image, QRectF(0, 0, image.width(), image.height()));
}

}  // namespace

void ZtScrollBars::DrawImage(QPainter& painter, const QRect& target, const QImage* image, const QRect& centre) {
  if (!image || image->isNull()) return;
  // An invalid centre becomes the whole image, which makes all four borders zero and leaves only
  // the middle patch to draw.
  const QRect c = centre.isValid() ? centre : image->rect();
  const int bl = c.x();
  // Right border left over beside the centre: a 204 wide image with a centre at x 4, width 192,
  // gives bl = 4 and br = 8.
  const int br = image->width() - c.x() - c.width();
  const int bt = c.y();
  const int bb = image->height() - c.y() - c.height();
  const int x = target.x();
  const int y = target.y();
  const int wt = target.width();
  const int ht = target.height();
  // Below this size the middle span would turn negative and the borders would overlap. A target
  // exactly as large as the borders still passes, with an empty middle.
  if (wt < bl + br || ht < bt + bb) {
    DrawWhole(painter, target, *image);
    return;
  }

  // Target and source spans of the three columns and the three rows.
  const int colX[3] = {x, x + bl, x + wt - br};
  // With borders 4 and 8, a target 100 wide gets columns of 4, 88 and 8 pixels.
  const int colW[3] = {bl, wt - bl - br, br};
  const int srcX[3] = {0, c.x(), c.x() + c.width()};
  const int srcW[3] = {bl, c.width(), br};
  const int rowY[3] = {y, y + bt, y + ht - bb};
  const int rowH[3] = {bt, ht - bt - bb, bb};
  const int srcY[3] = {0, c.y(), c.y() + c.height()};
  const int srcH[3] = {bt, c.height(), bb};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (colW[col] <= 0 || rowH[row] <= 0 || srcW[col] <= 0 || srcH[row] <= 0) continue;
      painter.drawImage(QRectF(colX[col], rowY[row], colW[col], rowH[row]), *image,
                        QRectF(srcX[col], srcY[row], srcW[col], srcH[row]));
    }
  }
}

void ZtScrollBars::drawBar(QPainter& painter, bool horizontal, const QSize& widget, const Content& content) const {
  // The pressed part counts as well, so a bar stays lit while its slider is held and the mouse is
  // elsewhere.
  const bool barActive = horizontal ? InHorizontalBar(m_pressStatus) || InHorizontalBar(m_moveStatus)
                                    : InVerticalBar(m_pressStatus) || InVerticalBar(m_moveStatus);
  // Pressed applies to the exact part only; with the left arrow held, the right arrow and the
  // slider show hover.
  auto stateOf = [&](MouseStatus part) { return m_pressStatus == part ? kPressed : barActive ? kHover : kNormal; };
  static const int kArrowGrey[3] = {220, 180, 140};
  static const int kSliderGrey[3] = {180, 140, 100};

  const Slot& track = horizontal ? m_hTrackImage : m_vTrackImage;
  const QRect trackRect = horizontal ? getHScrollPos(widget) : getVScrollPos(widget);
  if (track.image)
    DrawImage(painter, trackRect, track.image.get(), track.centre);
  else
    painter.fillRect(trackRect, Grey(220));

  struct Arrow {
    MouseStatus part;
    QRect rect;
    const Slot* images;
  };
  const Arrow arrows[2] = {
      horizontal ? Arrow{HScrollLeft, getHScrollLeftPos(widget), m_leftImages}
                 : Arrow{VScrollTop, getVScrollTopPos(widget), m_topImages},
      horizontal ? Arrow{HScrollRight, getHScrollRightPos(widget), m_rightImages}
                 : Arrow{VScrollBottom, getVScrollBottomPos(widget), m_bottomImages},
  };
  for (const Arrow& arrow : arrows) {
    const int state = stateOf(arrow.part);
    // Each state falls back on its own: a missing hover image gives the hover grey, not the normal
    // image.
    if (arrow.images[state].image)
      DrawWhole(painter, arrow.rect, *arrow.images[state].image);
    else
      painter.fillRect(arrow.rect, Grey(kArrowGrey[state]));
  }

  const MouseStatus sliderPart = horizontal ? HScrollSlider : VScrollSlider;
  const QRect slider = horizontal ? getHScrollSliderPos(widget, content) : getVScrollSliderPos(widget, content);
  // Without room for a slider, the track and arrows painted above remain.
  if (slider.isEmpty()) return;
  const int state = stateOf(sliderPart);
  const Slot& image = horizontal ? m_hSliderImages[state] : m_vSliderImages[state];
  if (image.image)
    DrawImage(painter, slider, image.image.get(), image.centre);
  else
    painter.fillRect(slider, Grey(kSliderGrey[state]));
}

void ZtScrollBars::DrawScroll(QPainter& painter, const QSize& widget, const Content& content) const {
  if (m_hScroll) drawBar(painter, true, widget, content);
  if (m_vScroll) drawBar(painter, false, widget, content);
  if (m_hScroll && m_vScroll) {
    const QRect corner = getNullScrollPos(widget);
    if (m_cornerImage.image)
      DrawWhole(painter, corner, *m_cornerImage.image);
    else
      painter.fillRect(corner, Qt::white);
  }
}
