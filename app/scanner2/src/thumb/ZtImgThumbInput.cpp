// ZtImgThumb: mouse, wheel and keys (selection, rubber band, scrollbars, zoom), dragging pages out with a
// count badge, and drops with the insertion line.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

#include "ZtImgThumb.h"
#include "ZtImgThumbLock.h"
#include "wexascan_log.h"

namespace {

// Exactly one of Ctrl and Shift, or none: any other combination counts as none.
enum class Modifier { None, Ctrl, Shift };

// The whole flag set is compared, not one bit, so Ctrl+Alt yields None and a press with it acts as
// a plain click.
Modifier ExactModifier(Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::ControlModifier) return Modifier::Ctrl;
  if (modifiers == Qt::ShiftModifier) return Modifier::Shift;
  return Modifier::None;
}

Modifier CurrentModifier() { return ExactModifier(QGuiApplication::keyboardModifiers()); }

}  // namespace

// A press only starts a gesture. On a scroll bar it is recorded in m_scroll, elsewhere in the
// m_press fields, where m_pressState 1 means an item that may be dragged out and 2 means empty
// space that may start a rubber band. mouseMoveEvent or mouseReleaseEvent then decides what the
// press becomes.
void ZtImgThumb::mousePressEvent(QMouseEvent* event) {
  m_mouseIn = true;
  const QPoint pos = event->localPos().toPoint();
  MouseStatus status = ZtScrollBars::None;
  const int index = getItemIndex(pos, status);
  if (status != ZtScrollBars::None) {
    if (event->button() == Qt::LeftButton) {
      m_scroll.m_pressStatus = status;
      m_scroll.m_pressPos = pos;
      repaint();
    }
    return;
  }
  m_pressButton = event->button();
  m_pressModifiers = QGuiApplication::keyboardModifiers();
  m_pressIndex = index;
  if (index < 0) {
    // An empty list leaves m_pressState at 0, so no band can start there.
    if (event->button() == Qt::LeftButton && !m_frontItems.empty()) {
      m_pressState = 2;
      m_pressPoint = pos;
    }
    repaint();
    return;
  }

  const int currBefore = m_currItem;
  bool selectionChanged = false;
  const Modifier modifier = ExactModifier(m_pressModifiers);
  // Shift passes false and leaves the anchor where it is, so with anchor 2, Shift clicks on 5 and
  // then 7 ask for the ranges 2 to 5 and 2 to 7.
  auto makeCurrentPressed = [&](bool anchor) {
    m_currItem = index;
    if (anchor) m_anchorItem = index;
    m_pressItem = index;
  };
  if (event->button() == Qt::RightButton) {
    // With Ctrl held, a right press changes neither the selection nor the current item.
    if (modifier != Modifier::Ctrl) {
      if (!m_frontItems[index]->select) selectionChanged = selectOnly(index);
      makeCurrentPressed(true);
    }
  } else {
    // The item is not toggled yet: that waits for the release, which still knows the pressed index
    // and modifier.
    if (modifier == Modifier::Ctrl) {
      makeCurrentPressed(true);
    } else if (modifier == Modifier::Shift) {
      selectionChanged = selectRange(m_anchorItem, index);
      makeCurrentPressed(false);
    } else {
      // A selected item keeps the whole selection, so that all of it can be dragged.
      if (!m_frontItems[index]->select) selectionChanged = selectOnly(index);
      makeCurrentPressed(true);
    }
    // Other buttons reach this branch too and select, but only the left one can go on to a drag.
    if (event->button() == Qt::LeftButton) {
      m_pressState = 1;
      m_pressPoint = pos;
    }
  }
  bringIntoView(index);
  refreshHover();
  repaint();
  // Signals go out last, so a slot that queries the list finds the new current item and selection
  // in place.
  if (m_currItem != currBefore) emit currItemChanged(m_currItem);
  if (selectionChanged) emit itemSelectingChanged();
}

// The click is judged by the button, modifiers and index of the press, not by where the release
// happens. They are copied first because reset() wipes them. Once a drag or band has started,
// clearPress() has set the button to 0, so the selection made there survives the release.
void ZtImgThumb::mouseReleaseEvent(QMouseEvent* event) {
  const int button = m_pressButton;
  const Modifier modifier = ExactModifier(m_pressModifiers);
  const bool noModifierAtAll = m_pressModifiers == Qt::NoModifier;
  const int index = m_pressIndex;
  const MouseStatus pressed = m_scroll.m_pressStatus;
  reset();

  bool changed = false;
  if (button == Qt::RightButton) {
    // This needs no modifier at all: Ctrl+Shift also maps to Modifier::None, but must not clear
    // the selection here.
    if (noModifierAtAll && index < 0) changed = selectOnly(-1);
  } else if (button == Qt::LeftButton) {
    if (modifier == Modifier::Ctrl) {
      if (index >= 0 && index < static_cast<int>(m_frontItems.size())) {
        m_frontItems[index]->select = !m_frontItems[index]->select;
        changed = true;
      }
    } else if (modifier == Modifier::None) {
      // This completes the press that kept a selection for dragging: with three items selected, a
      // plain click on one of them without a drag leaves just that one. An index of -1 deselects
      // everything.
      changed = selectOnly(index);
    }
  }

  if (ZtScrollBars::isArrow(pressed)) {
    MouseStatus now = ZtScrollBars::None;
    getItemIndex(event->localPos().toPoint(), now);
    // An arrow acts on release, and only if the pointer is still on the arrow that was pressed;
    // sliding off cancels it.
    if (now == pressed) {
      // One click moves half a cell, 50 pixels at an item size of 100. A positive step moves the
      // content right or down.
      const double step = m_itemSize * 0.5;
      if (pressed == ZtScrollBars::HScrollLeft) scrollBy(step, 0);
      if (pressed == ZtScrollBars::HScrollRight) scrollBy(-step, 0);
      if (pressed == ZtScrollBars::VScrollTop) scrollBy(0, step);
      if (pressed == ZtScrollBars::VScrollBottom) scrollBy(0, -step);
    }
  }
  refreshHover();
  repaint();
  if (changed) emit itemSelectingChanged();
}

void ZtImgThumb::mouseDoubleClickEvent(QMouseEvent* event) {
  if (busy()) return;
  MouseStatus status = ZtScrollBars::None;
  const int index = getItemIndex(event->localPos().toPoint(), status);
  // The signal also goes out for empty space, with a negative index. On the scroll bars the base
  // handler passes the event on to mousePressEvent, so quick clicks on an arrow each count as a
  // press.
  if (status == ZtScrollBars::None)
    emit itemDoubleClicked(index);
  else
    QWidget::mouseDoubleClickEvent(event);
}

void ZtImgThumb::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->localPos().toPoint();
  bool changed = false;
  auto bandTo = [&](const QPoint& p) {
    // The band is kept relative to the content's origin, so it stays on the same cells while the
    // list scrolls. With m_showRect.left at -200, a pointer at x 50 is stored as 250.
    const int x = p.x() - Round(m_showRect.left);
    const int y = p.y() - Round(m_showRect.top);
    m_bandLeft = std::min(m_bandStart.x(), x);
    m_bandRight = std::max(m_bandStart.x(), x);
    m_bandTop = std::min(m_bandStart.y(), y);
    m_bandBottom = std::max(m_bandStart.y(), y);
    m_bandShown = true;
  };
  if (m_bandActive) {
    bandTo(pos);
    // A QRect built from two points includes both corners, hence the -1: left 10 and right 30
    // cover pixels 10 to 29.
    const QRect band(QPoint(m_bandLeft, m_bandTop), QPoint(m_bandRight - 1, m_bandBottom - 1));
    for (size_t i = 0; i < m_frontItems.size(); ++i) {
      const QRect cell(getItemPos(static_cast<int>(i)), QSize(m_itemSize, m_itemSize + m_itemTextHeight));
      const bool want = cell.intersects(band);
      // The selection follows the band both ways, so a cell the band no longer touches is
      // deselected again.
      if (m_frontItems[i]->select != want) {
        m_frontItems[i]->select = want;
        changed = true;
      }
    }
    // Past the widget's edge the content follows the pointer by the distance beyond the edge.
    if (pos.x() < 0) scrollBy(-pos.x(), 0);
    // With width 400 and the pointer at 430 the content moves 30 pixels left. This happens once
    // per move event, so a pointer held still does not keep scrolling.
    if (pos.x() > width()) scrollBy(width() - pos.x(), 0);
    if (pos.y() < 0) scrollBy(0, -pos.y());
    if (pos.y() > height()) scrollBy(0, height() - pos.y());
  }
  if (m_scroll.m_pressStatus == ZtScrollBars::HScrollSlider || m_scroll.m_pressStatus == ZtScrollBars::VScrollSlider) {
    const bool horizontal = m_scroll.m_pressStatus == ZtScrollBars::HScrollSlider;
    const int offset = horizontal ? pos.x() - m_scroll.m_pressPos.x() : pos.y() - m_scroll.m_pressPos.y();
    float delta = 0;
    if (m_scroll.sliderDragDelta(horizontal, offset, size(), content(), &delta)) {
      if (horizontal)
        scrollBy(-static_cast<double>(delta), 0);
      else
        scrollBy(0, -static_cast<double>(delta));
    }
    // The reference point advances with each event, so offset is the step since the last move, not
    // the whole distance from the press.
    m_scroll.m_pressPos = pos;
  }
  const bool leftHeld = event->buttons() & Qt::LeftButton;
  // Horizontal and vertical distance are added: 6 across and 4 down make 10.
  const bool farEnough = (pos - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
  if (m_pressState == 0) {
    refreshHoverAt(pos);
  } else if (m_pressState == 1) {
    // The item must already be selected. A Ctrl press on an unselected item selects it only on
    // release, so it cannot start a drag. The range check also covers createDrag(), which uses
    // m_currItem unchecked.
    if (leftHeld && farEnough && m_currItem >= 0 && m_currItem < static_cast<int>(m_frontItems.size()) &&
        m_frontItems[m_currItem]->select) {
      startDrag();
      return;
    }
  } else if (m_pressState == 2) {
    if (leftHeld && farEnough) {
      // The band starts where the button went down, and must be computed before clearPress()
      // resets m_pressPoint to (-1, -1).
      m_bandStart = QPoint(m_pressPoint.x() - Round(m_showRect.left), m_pressPoint.y() - Round(m_showRect.top));
      clearPress();
      // selectOnly stands first in the || so that it runs even when changed is already true.
      changed = selectOnly(-1) || changed;
      m_bandActive = true;
      bandTo(pos);
    }
  }
  repaint();
  if (changed) emit itemSelectingChanged();
}

// m_currItem must be a valid index. The QDrag takes ownership of the mime data, and the URLs
// follow list order.
QDrag* ZtImgThumb::createDrag() {
  QList<QUrl> urls;
  for (const ZtImgThumbItem* item : m_frontItems)
    if (item->select) urls.append(QUrl::fromLocalFile(item->fileName));
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  drag->setMimeData(mime);
  QPixmap picture;
  {
    // The loader thread replaces and deletes item->image under this lock, so the copy into the
    // pixmap is made while holding it.
    ZtImgThumbLock lock(m_itemsLock);
    const ZtImgThumbItem* item = m_frontItems[m_currItem];
    if (item->image)
      picture = QPixmap::fromImage(*item->image);
    else if (m_itemImage)
      picture = QPixmap::fromImage(*m_itemImage);
  }
  if (!picture.isNull()) {
    {
      // The badge: how many pages the drag carries.
      QPainter painter(&picture);
      QFont font(QString::fromUtf8("微软雅黑"));
      // The size is a quarter of the picture's width, 40 for 160 pixels. A picture under 4 pixels
      // wide would give 0, which is no legal point size, hence the minimum of 1.
      font.setPointSize(std::max(1, picture.width() / 4));
      painter.setFont(font);
      painter.setPen(QColor(0, 0, 0, 200));
      painter.drawText(QRect(QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1)), Qt::AlignCenter,
                       QString::asprintf("%d", static_cast<int>(urls.size())));
    }
    drag->setPixmap(picture);
    // The pointer holds the picture at its middle, four fifths down: (50, 80) for 100 by 100,
    // which leaves the centred count visible above it.
    drag->setHotSpot(QPoint(picture.width() / 2, 4 * picture.height() / 5));
  }
  return drag;
}

void ZtImgThumb::startDrag() {
  QDrag* drag = createDrag();
  // The press is forgotten before exec, so handlers running in its nested loop see no press in
  // progress.
  clearPress();
  // Runs a nested event loop; a drop on the list itself arrives as its own drop event meanwhile.
  drag->exec(Qt::CopyAction);
  repaint();
}

void ZtImgThumb::wheelEvent(QWheelEvent* event) {
  if (busy() || !m_showThumb) return;
  // The wheel's own delta: the vertical angle, or the horizontal one for a sideways wheel.
  const QPoint angle = event->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  if (CurrentModifier() == Modifier::Ctrl) {
    if (delta > 0)
      zoomIn();
    else
      zoomOut();
    return;
  }
  // Only the sign of the delta counts: 120 and 240 both scroll half a cell.
  const double step = (delta > 0 ? 1 : -1) * m_itemSize * 0.5;
  if (m_type == HorizontalStrip)
    scrollBy(step, 0);
  else
    scrollBy(0, step);
  refreshHover();
  repaint();
}

void ZtImgThumb::keyPressEvent(QKeyEvent* event) {
  if (busy() || m_frontItems.empty()) return;
  const int n = static_cast<int>(m_frontItems.size());
  const Modifier modifier = CurrentModifier();
  const int currBefore = m_currItem;
  bool changed = false;
  // A move of the current item: no modifier selects it alone, Shift the range from the anchor.
  auto moveTo = [&](int target) {
    m_currItem = target;
    changed = modifier == Modifier::Shift ? selectRange(m_anchorItem, target) : selectOnly(target);
  };
  // The index a move starts from: the current item, or with Shift and none the anchor.
  const int from = m_currItem >= 0 ? m_currItem : (modifier == Modifier::Shift ? m_anchorItem : -1);
  // Ctrl blocks every move, and Shift needs an anchor because the range would otherwise have no
  // start.
  const bool moving = modifier != Modifier::Ctrl && !(modifier == Modifier::Shift && m_anchorItem < 0);

  switch (event->key()) {
    case Qt::Key_Left:
      if (moving && m_type != VerticalStrip && from > 0) moveTo(from - 1);
      break;
    case Qt::Key_Right:
      // Left and Right step by index and so cross row ends: in four columns, Right on item 3 goes
      // to item 4.
      if (moving && m_type != VerticalStrip && from >= 0 && from < n - 1) moveTo(from + 1);
      break;
    case Qt::Key_Up:
      if (moving && m_type != HorizontalStrip && from >= 0 && getItemRow(from) > 0) moveTo(from - getTotalCols());
      break;
    case Qt::Key_Down:
      // The last row may be short. With 10 items in four columns, Down from item 7 would reach 11
      // and is held to 9.
      if (moving && m_type != HorizontalStrip && from >= 0 && getItemRow(from) < getTotalRows() - 1)
        moveTo(std::min(from + getTotalCols(), n - 1));
      break;
    case Qt::Key_Home:
      if (moving) moveTo(0);
      break;
    case Qt::Key_End:
      if (moving) moveTo(n - 1);
      break;
    case Qt::Key_A:
      if (modifier == Modifier::Ctrl)
        for (ZtImgThumbItem* item : m_frontItems)
          if (!item->select) {
            item->select = true;
            changed = true;
          }
      break;
    case Qt::Key_Delete:
      // Nothing is deleted here; the receiver decides.
      emit keyDeleteDown();
      break;
    default:
      return;
  }
  // A slot of keyDeleteDown may have shortened the list, so the index is checked again before use.
  if (m_currItem >= 0 && m_currItem < static_cast<int>(m_frontItems.size())) {
    bringIntoView(m_currItem);
    refreshHover();
  }
  repaint();
  if (m_currItem != currBefore) emit currItemChanged(m_currItem);
  if (changed) emit itemSelectingChanged();
}

// The empty body leaves the event accepted, so a key release does not travel on to the parent
// widget.
void ZtImgThumb::keyReleaseEvent(QKeyEvent*) {}
void ZtImgThumb::focusInEvent(QFocusEvent*) {}
void ZtImgThumb::focusOutEvent(QFocusEvent*) {}

void ZtImgThumb::contextMenuEvent(QContextMenuEvent* event) {
  // A right press leaves m_pressState at 0 and therefore does not block its own menu.
  if (m_scroll.m_pressStatus != ZtScrollBars::None || m_pressState != 0 || m_dragOver || m_bandActive) return;
  m_pressItem = -1;
  MouseStatus status = ZtScrollBars::None;
  const int index = getItemIndex(event->pos(), status);
  if (status == ZtScrollBars::None) emit contextMenuEvent(index);
}

void ZtImgThumb::enterEvent(QEvent*) { m_mouseIn = true; }

// Leaving abandons a press, slider drag or band, and a later release then finds no button and
// selects nothing. The drop state is left alone. The event is not used, which lets
// notify_mouse_leave() pass null.
void ZtImgThumb::leaveEvent(QEvent*) {
  m_scroll.m_pressStatus = ZtScrollBars::None;
  m_scroll.m_pressPos = QPoint(-1, -1);
  clearPress();
  m_bandActive = false;
  m_bandShown = false;
  m_mouseIn = false;
  m_moveItem = -1;
  m_scroll.m_moveStatus = ZtScrollBars::None;
  repaint();
}

void ZtImgThumb::notify_mouse_leave() { leaveEvent(nullptr); }

void ZtImgThumb::dragEnterEvent(QDragEnterEvent* event) {
  qCDebug(lcWexaScan, "dragEnterEvent");
  if (event->mimeData() && event->mimeData()->hasUrls()) {
    // From here until the leave or drop event busy() is true, and the setters refuse to work.
    m_dragOver = true;
    event->accept();
  }
}

void ZtImgThumb::dragMoveEvent(QDragMoveEvent* event) {
  bool valid = false;
  QPoint p1;
  QPoint p2;
  const int index = getInsertPos(event->posF().toPoint(), valid, p1, p2);
  m_insertValid = valid;
  if (valid) {
    m_insertP1 = p1;
    m_insertP2 = p2;
  }
  // Scrolling happens only when the insert position changes, not on each move over the same gap.
  // The comparison has to come before m_insertPos is overwritten below.
  if (valid && index != m_insertPos) {
    locateInsert(p1, p2);
    recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_type, m_scroll.m_hScroll, m_scroll.m_vScroll,
                   m_showThumb, m_showRect);
  }
  if (index != m_insertPos) qCDebug(lcWexaScan, "current insert pos=%d", index);
  m_insertPos = index;
  repaint();
}

void ZtImgThumb::dragLeaveEvent(QDragLeaveEvent*) {
  qCDebug(lcWexaScan, "dragLeaveEvent");
  m_insertPos = -1;
  m_insertValid = false;
  m_dragOver = false;
  repaint();
}

void ZtImgThumb::dropEvent(QDropEvent* event) {
  QStringList fileNames;
  if (event->mimeData())
    for (const QUrl& url : event->mimeData()->urls()) fileNames.append(url.toLocalFile());
  // The position is saved before it is cleared, and the signal comes last, so a slot that changes
  // the list is not refused because of m_dragOver.
  const int pos = m_insertPos;
  m_insertValid = false;
  m_insertPos = -1;
  m_dragOver = false;
  refreshHover();
  repaint();
  emit drop(event->source(), fileNames, pos);
}
