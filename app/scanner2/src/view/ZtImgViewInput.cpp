// ZtImgView: painting, cursor and hover, and the mouse, wheel, key, enter/leave and drop handlers.
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <climits>
#include <cmath>

#include "ZtImgView.h"
#include "wexascan_log.h"

namespace {

// Truncation toward zero that refuses values an int cannot hold.
bool TruncToInt(double value, int* out) {
  // NaN must be refused here, because both comparisons in the range test below are false for it
  // and would let it through.
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  // The limits are compared after truncation, so 2147483647.9 still passes as 2147483647.
  if (t < static_cast<double>(INT_MIN) || t > static_cast<double>(INT_MAX)) return false;
  *out = static_cast<int>(t);
  return true;
}

// One page coordinate under a widget coordinate: the offset from the display's edge truncated
// toward zero, scaled to the page in float and truncated toward zero again.
bool PageCoordinate(int widgetPos, float low, float high, int pageSize, int* out) {
  int offset = 0;
  // Truncation toward zero lets a point less than one pixel before the edge count as offset 0:
  // widget position 10 against an edge at 10.5 gives -0.5 and so page coordinate 0.
  if (!TruncToInt(static_cast<double>(static_cast<float>(widgetPos) - low), &offset)) return false;
  const float shown = high - low;
  // The negated test refuses NaN as well as an empty extent, which would otherwise be the divisor
  // below.
  if (!(shown > 0)) return false;
  // With a 1000 pixel page shown 500 pixels wide, offset 150 gives 150 * 1000 / 500 = 300.
  return TruncToInt(static_cast<float>(offset) * static_cast<float>(pageSize) / shown, out);
}

}  // namespace

// Both outputs are written only when the result is true, so callers must not use them after a
// false.
bool ZtImgView::pagePixelAt(const QPoint& pos, int* x, int* y) const {
  if (!m_showImage || !m_qImage) return false;
  const int w = m_qImage->width();
  const int h = m_qImage->height();
  int px = 0;
  int py = 0;
  if (!PageCoordinate(pos.x(), m_showRect.left, m_showRect.right, w, &px) ||
      !PageCoordinate(pos.y(), m_showRect.top, m_showRect.bottom, h, &py))
    return false;
  // PageCoordinate does not bound its result. A 1000 pixel page shown over 500 pixels gives 1000
  // at offset 500, one past the last column.
  if (px < 0 || px >= w || py < 0 || py >= h) return false;
  *x = px;
  *y = py;
  return true;
}

// Takes the position from the system cursor rather than from an event, so that code without a
// mouse event, such as a resize, can refresh the hover state too.
void ZtImgView::updateMoveStatusAndCursor() {
  const QPoint pos = mapFromGlobal(QCursor::pos());
  m_scroll.m_moveStatus = getMouseStatus(pos);
  Qt::CursorShape shape = Qt::ArrowCursor;
  // Panning decides the cursor first. A pressed bar part or a drag over the view keeps the arrow,
  // and the cross appears only when a colour tooltip could be shown at this point.
  if (m_operate) {
    shape = Qt::ClosedHandCursor;
  } else if (m_scroll.m_pressStatus == ZtScrollBars::None && !m_dragEnter) {
    int x = 0;
    int y = 0;
    if (m_showImage && m_showColorInfo && m_scroll.m_moveStatus == ZtScrollBars::None && rect().contains(pos) &&
        pagePixelAt(pos, &x, &y))
      shape = Qt::CrossCursor;
  }
  setCursor(shape);
}

ZtResult ZtImgView::showColorInfo(bool show) {
  if (busy()) return ZTBASE_ERR_FAIL;
  m_showColorInfo = show;
  // The tooltip on screen would otherwise keep its text until the next mouse move.
  QToolTip::hideText();
  updateMoveStatusAndCursor();
  return ZTBASE_ERR_OK;
}

void ZtImgView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(250, 250, 250));
  if (!m_qImage || !m_showImage) return;
  // Always smooth; the quality flag does not change the drawing.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRectF(m_showRect.left, m_showRect.top, m_showRect.right - m_showRect.left,
                           m_showRect.bottom - m_showRect.top),
                    *m_qImage, QRectF(0, 0, m_qImage->width(), m_qImage->height()));
  // The bars are drawn after the page because the page rectangle can reach underneath them.
  m_scroll.DrawScroll(painter, size(), content());
}

void ZtImgView::resizeEvent(QResizeEvent*) {
  // Stored press and panning positions belong to the old widget size, so the operations end before
  // the display is laid out again.
  endMouseOperations();
  if (m_image) {
    showMinRect();
    // The scale follows from the shown width, so it is reported after the rectangle has been set.
    emit scaleChanged(scale());
  }
  updateMoveStatusAndCursor();
  repaint();
}

// Moves the display by a tenth of its own extent, as one click on an arrow does.
void ZtImgView::scrollByTenth(MouseStatus arrow) {
  double low;
  double high;
  const bool horizontal = arrow == ZtScrollBars::HScrollLeft || arrow == ZtScrollBars::HScrollRight;
  if (horizontal) {
    low = m_showRect.left;
    high = m_showRect.right;
  } else {
    low = m_showRect.top;
    high = m_showRect.bottom;
  }
  // The step is a tenth of the shown page, not of the window: a page shown 1500 pixels wide moves
  // by 150.
  double step = (high - low) / 10.0;
  // Scrolling right or down means moving the page left or up.
  if (arrow == ZtScrollBars::HScrollRight || arrow == ZtScrollBars::VScrollBottom) step = -step;
  if (horizontal) {
    m_showRect.left = static_cast<float>(low + step);
    m_showRect.right = static_cast<float>(high + step);
  } else {
    m_showRect.top = static_cast<float>(low + step);
    m_showRect.bottom = static_cast<float>(high + step);
  }
  // Pulls the page back when the step went too far. In a 1000 pixel window without a vertical bar,
  // -450..1050 steps right to -600..900 and ends at -500..1000.
  recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_scroll.m_hScroll, m_scroll.m_vScroll, m_showImage,
                 m_showRect);
}

// Applies the mouse travel since the previous call. The caller makes sure that one of the two
// sliders is pressed, so anything but the horizontal one is taken as vertical.
void ZtImgView::dragSlider(const QPoint& pos) {
  const bool horizontal = m_scroll.m_pressStatus == ZtScrollBars::HScrollSlider;
  const int offset = horizontal ? pos.x() - m_scroll.m_pressPos.x() : pos.y() - m_scroll.m_pressPos.y();
  float delta = 0;
  if (m_showImage && m_scroll.sliderDragDelta(horizontal, offset, size(), content(), &delta)) {
    if (horizontal) {
      // The page moves against the slider: dragging the slider right shifts the page left.
      m_showRect.left -= delta;
      m_showRect.right -= delta;
    } else {
      m_showRect.top -= delta;
      m_showRect.bottom -= delta;
    }
    recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_scroll.m_hScroll, m_scroll.m_vScroll, m_showImage,
                   m_showRect);
  }
  repaint();
  // The reference point follows the mouse on each call; keeping the original press point would
  // count earlier travel again.
  m_scroll.m_pressPos = pos;
}

void ZtImgView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->pos();
  const MouseStatus part = getMouseStatus(pos);
  if (part != ZtScrollBars::None) {
    // Pressing a track or the corner only lights the bar: no page step, no jump.
    m_scroll.m_pressStatus = part;
    // The starting point for dragSlider when the pressed part is a slider.
    m_scroll.m_pressPos = pos;
    updateMoveStatusAndCursor();
    repaint();
    return;
  }
  // Panning may start anywhere off the bars, also on the background beside the page.
  if (m_image && m_showImage) {
    m_operate = 1;
    m_operatePos = pos;
    updateMoveStatusAndCursor();
  }
}

void ZtImgView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->pos();
  // A slider drag does not return here. It runs on to the hover code below, where the pressed part
  // leads to the branch without pixel information.
  if (m_scroll.m_pressStatus == ZtScrollBars::HScrollSlider || m_scroll.m_pressStatus == ZtScrollBars::VScrollSlider)
    dragSlider(pos);

  if (m_operate) {
    const float dx = static_cast<float>(pos.x() - m_operatePos.x());
    const float dy = static_cast<float>(pos.y() - m_operatePos.y());
    m_showRect.left += dx;
    m_showRect.right += dx;
    m_showRect.top += dy;
    m_showRect.bottom += dy;
    // An axis on which the page fits is centred again at once, so panning has an effect only where
    // the page is larger than the free area.
    recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_scroll.m_hScroll, m_scroll.m_vScroll, m_showImage,
                   m_showRect);
    repaint();
    m_operatePos = pos;
    return;
  }

  int x = 0;
  int y = 0;
  // The page pixel is looked up last, so x and y are filled in whenever the other branch runs.
  if (!m_showImage || m_dragEnter || m_scroll.m_pressStatus != ZtScrollBars::None ||
      getMouseStatus(pos) != ZtScrollBars::None || !pagePixelAt(pos, &x, &y)) {
    emit mousePos(0, 0);
    QToolTip::hideText();
  } else {
    emit mousePos(x, y);
    ZtImagePixel pixel;
    // The colour comes from the page copy itself, since the Qt image of a 1-bit page is a grey
    // conversion. The casts cannot wrap because pagePixelAt has bounded both coordinates.
    if (m_showColorInfo && ZtBase_GetImagePixel(m_image, static_cast<ZtUInt>(x), static_cast<ZtUInt>(y), &pixel) ==
                               ZTBASE_ERR_OK) {
      const QString text = QString::asprintf("X: %d, Y: %d\nRGB(%d, %d, %d)\nHTML(#%02X%02X%02X)", x, y, pixel.r,
                                             pixel.g, pixel.b, pixel.r, pixel.g, pixel.b);
      QToolTip::showText(event->globalPos(), text, this);
    }
  }
  updateMoveStatusAndCursor();
  repaint();
}

void ZtImgView::mouseReleaseEvent(QMouseEvent* event) {
  // Kept before the reset below, as the arrow test still needs to know which part was pressed.
  const MouseStatus released = m_scroll.m_pressStatus;
  m_dragEnter = false;
  m_operate = 0;
  m_operatePos = QPoint(-1, -1);
  // Must be cleared before getMouseStatus is asked, which answers None during a mouse operation.
  m_scroll.m_pressStatus = ZtScrollBars::None;
  m_scroll.m_pressPos = QPoint(-1, -1);
  // One click on an arrow is one step; releasing elsewhere moves nothing.
  if (ZtScrollBars::isArrow(released) && getMouseStatus(event->pos()) == released) scrollByTenth(released);
  updateMoveStatusAndCursor();
  repaint();
}

void ZtImgView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (busy()) return;
  // Qt delivers the second press of a quick pair as a double click. On a bar it has to count as a
  // press, so that fast clicks on an arrow each give a step.
  if (getMouseStatus(event->pos()) != ZtScrollBars::None) {
    QWidget::mouseDoubleClickEvent(event);  // Qt hands it on as a further press
    return;
  }
  emit doubleClicked();
}

void ZtImgView::wheelEvent(QWheelEvent* event) {
  if (busy()) return;
  const QPoint pos = event->position().toPoint();
  const QPoint angle = event->angleDelta();
  // A purely horizontal wheel movement has no y part, so x is used then.
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  const MouseStatus part = getMouseStatus(pos);
  if (part == ZtScrollBars::NullScroll) {
    repaint();
    return;
  }
  if (part != ZtScrollBars::None) {
    // Relies on the enumerators of the horizontal parts coming no later than HScrollRight and
    // those of the vertical parts after it. None and the corner have been dealt with above.
    const bool horizontal = part <= ZtScrollBars::HScrollRight;
    if (horizontal)
      scrollByTenth(delta > 0 ? ZtScrollBars::HScrollLeft : ZtScrollBars::HScrollRight);
    else
      scrollByTenth(delta > 0 ? ZtScrollBars::VScrollTop : ZtScrollBars::VScrollBottom);
    updateMoveStatusAndCursor();
    repaint();
    return;
  }
  const ZtPoint pivot{pos.x(), pos.y()};
  if (delta > 0)
    zoomIn(&pivot);
  else
    zoomOut(&pivot);
}

void ZtImgView::keyPressEvent(QKeyEvent* event) {
  // Keys are not handed on to the base class.
  if (!busy() && event->key() == Qt::Key_Escape) emit escape();
}

void ZtImgView::enterEvent(QEvent*) { m_mouseIn = true; }

void ZtImgView::leaveEvent(QEvent*) {
  // Only panning and hover end here; a pressed bar part stays pressed until the button is
  // released.
  m_operate = 0;
  m_operatePos = QPoint(-1, -1);
  m_mouseIn = false;
  m_scroll.m_moveStatus = ZtScrollBars::None;
  repaint();
  emit mousePos(0, 0);
}

void ZtImgView::dragEnterEvent(QDragEnterEvent* event) {
  qCDebug(lcWexaScan, "dragEnterEvent");
  if (event->mimeData() && event->mimeData()->hasUrls()) {
    // While this is set, mouse moves report no page pixel and the cursor stays an arrow. Leaving,
    // dropping or a mouse release clears it.
    m_dragEnter = true;
    event->acceptProposedAction();
  }
}

// Whether a drag is taken depends on its data alone and was settled on entry, so the position
// needs no handling.
void ZtImgView::dragMoveEvent(QDragMoveEvent*) {}

void ZtImgView::dragLeaveEvent(QDragLeaveEvent*) {
  qCDebug(lcWexaScan, "dragLeaveEvent");
  m_dragEnter = false;
}

void ZtImgView::dropEvent(QDropEvent* event) {
  QStringList fileNames;
  if (event->mimeData()) {
    // The list keeps one entry per URL; a URL that is not a local file yields an empty string,
    // which receivers have to expect.
    for (const QUrl& url : event->mimeData()->urls()) fileNames.append(url.toLocalFile());
  }
  // Cleared before the signal, so that connected slots already find the drag finished.
  m_dragEnter = false;
  event->acceptProposedAction();
  // The source is null when the drag comes from another application.
  emit drop(event->source(), fileNames);
}
