// ZtImgThumb: cell positions of the three layouts, content size and scrollbars, scrolling into view,
// hit testing, the insertion point of a drop, the layout switch and the resize handler.
#include <QCursor>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ZtImgThumb.h"

namespace {

// Pulls an axis so that its far edge is not before the available length, then its near edge not past 0.
void ClampAxis(double& nearEdge, double& farEdge, double available) {
  // Both edges move together, so the extent stays the same. The order of the two steps decides
  // what happens to content shorter than the space: the span [-30, 50] in 100 first becomes [20,
  // 100], then the second step pulls it back to [0, 80]. Swapped, the steps would leave short
  // content at the far end.
  if (farEdge < available) {
    const double d = available - farEdge;
    nearEdge += d;
    farEdge += d;
  }
  if (nearEdge > 0) {
    farEdge -= nearEdge;
    nearEdge = 0;
  }
}

// Splits the free space evenly and keeps the extent: [0, 80] in 100 becomes [10, 90]. An extent
// larger than the space gives a negative near edge, equally far out on both sides.
void CentreAxis(double& nearEdge, double& farEdge, double available) {
  const double extent = farEdge - nearEdge;
  nearEdge = (available - extent) * 0.5;
  farEdge = nearEdge + extent;
}

// How far a span [low, high] moves to lie inside [minPos, maxPos]; 0 when it is already inside or
// does not fit at all.
int IntoSpan(int low, int high, int minPos, int maxPos) {
  if (high - low > maxPos - minPos) return 0;
  // At most one of the two corrections can apply, because the span is known to fit. With limits 10
  // and 200, [-20, 80] moves by 30 and [150, 250] by -50.
  if (low < minPos) return minPos - low;
  if (high > maxPos) return maxPos - high;
  return 0;
}

}  // namespace

// Works out the content size, with a gap before the first and after the last cell, and which bars
// it needs. All four results are written on every path; an empty list gives 0 x 0, which the
// callers take as nothing to show.
void ZtImgThumb::calcShowSize(int width, int height, int gapSize, int scrollSize, int itemSize, int itemTextHeight,
                              ThumbType type, int itemCount, int& showWidth, int& showHeight, bool& hScroll,
                              bool& vScroll) {
  showWidth = 0;
  showHeight = 0;
  hScroll = false;
  vScroll = false;
  if (itemCount <= 0) return;
  // The sums run in 64 bits so that a long list cannot overflow before the result is capped at
  // INT_MAX.
  const qint64 g = gapSize;
  const qint64 s = itemSize;
  const qint64 t = itemTextHeight;
  const qint64 n = itemCount;
  auto compute = [&](qint64 w) {
    qint64 cw = 0;
    qint64 ch = 0;
    if (type == HorizontalStrip) {
      cw = g + n * (s + g);
      ch = s + t + 2 * g;
    } else if (type == VerticalStrip) {
      cw = s + 2 * g;
      ch = g + n * (s + t + g);
    } else {
      // A column takes an item and a gap, plus one gap at the left edge. At least one column is
      // kept in a narrow view, and no more than there are items. With width 500, gap 10, item size
      // 100 and 10 items, 490 / 110 gives 4 columns, so the content is 4 * 110 + 10 = 450 wide.
      const qint64 c = std::min(std::max<qint64>((w - g) / (s + g), 1), n);
      // Rounds up without floating point: 10 items in 4 columns give 9 / 4 + 1 = 3 rows.
      const qint64 r = (n - 1) / c + 1;
      cw = c * (s + g) + g;
      ch = r * (s + t + g) + g;
    }
    showWidth = static_cast<int>(std::min<qint64>(cw, INT_MAX));
    showHeight = static_cast<int>(std::min<qint64>(ch, INT_MAX));
  };
  // The first pass assumes no bars; a bar is added only if the content then overflows.
  compute(width);
  if (showHeight <= height) {
    hScroll = showWidth > width;
    // A horizontal bar takes height away, so content that just fitted may now need the vertical
    // bar as well.
    if (hScroll) vScroll = showHeight > height - scrollSize;
  } else {
    // The vertical bar takes room; a grid then has fewer columns and is at least as tall.
    if (type == Grid) compute(static_cast<qint64>(width) - scrollSize);
    vScroll = true;
    // The width is compared with what the vertical bar leaves over, as that bar is already certain
    // here.
    hScroll = showWidth > width - scrollSize;
  }
}

// Puts the content back at a permitted position after a scroll, resize or relayout, without
// changing its extent. Along a strip the edges are clamped; across it the content is centred,
// unless a bar scrolls that axis. A grid is clamped on both axes, so a small one sits at the top
// left.
void ZtImgThumb::recalcShowRect(int width, int height, int scrollSize, ThumbType type, bool hScroll, bool vScroll,
                                bool showThumb, ThumbRect& rect) {
  if (!showThumb) return;
  // Each bar shortens the other axis: the vertical one takes width, the horizontal one height.
  const double w = static_cast<double>(width) - (vScroll ? scrollSize : 0);
  const double h = static_cast<double>(height) - (hScroll ? scrollSize : 0);
  if (type == HorizontalStrip) {
    if (vScroll)
      ClampAxis(rect.top, rect.bottom, h);
    else
      CentreAxis(rect.top, rect.bottom, h);
    ClampAxis(rect.left, rect.right, w);
  } else if (type == VerticalStrip) {
    if (hScroll)
      ClampAxis(rect.left, rect.right, w);
    else
      CentreAxis(rect.left, rect.right, w);
    ClampAxis(rect.top, rect.bottom, h);
  } else {
    ClampAxis(rect.left, rect.right, w);
    ClampAxis(rect.top, rect.bottom, h);
  }
}

int ZtImgThumb::getTotalCols() const {
  Q_ASSERT(m_showThumb);
  if (!m_showThumb) return 0;
  const int n = static_cast<int>(m_frontItems.size());
  if (m_type == HorizontalStrip) return n;
  if (m_type == VerticalStrip) return 1;
  // Recovers the columns from the content width, the reverse of calcShowSize: (450 - 10) / 110 =
  // 4. So m_showRect must match the present item size and count. Rounding absorbs the small errors
  // that scrolling in doubles leaves, and the minimum of 1 protects the divisions by this value.
  return std::max(1, Round((m_showRect.right - m_showRect.left - m_gapSize) / (m_itemSize + m_gapSize)));
}

int ZtImgThumb::getTotalRows() const {
  Q_ASSERT(m_showThumb);
  if (!m_showThumb) return 0;
  if (m_type == HorizontalStrip) return 1;
  if (m_type == VerticalStrip) return static_cast<int>(m_frontItems.size());
  // The same reversal for the height: with a text height of 20, three rows are 400 high, and (400
  // - 10) / 130 = 3.
  return Round((m_showRect.bottom - m_showRect.top - m_gapSize) / (m_itemSize + m_itemTextHeight + m_gapSize));
}

int ZtImgThumb::getItemRow(int index) const {
  Q_ASSERT(m_showThumb && index >= 0 && index < static_cast<int>(m_frontItems.size()));
  if (m_type == HorizontalStrip) return 0;
  if (m_type == VerticalStrip) return index;
  return index / getTotalCols();
}

int ZtImgThumb::getItemCol(int index) const {
  Q_ASSERT(m_showThumb && index >= 0 && index < static_cast<int>(m_frontItems.size()));
  if (m_type == HorizontalStrip) return index;
  if (m_type == VerticalStrip) return 0;
  return index % getTotalCols();
}

int ZtImgThumb::getRowCount(int row) const {
  Q_ASSERT(row >= 0 && row < getTotalRows());
  const int n = static_cast<int>(m_frontItems.size());
  if (m_type == HorizontalStrip) return n;
  if (m_type == VerticalStrip) return 1;
  const int c = getTotalCols();
  // Only the last row can be short. With 10 items in 4 columns, row 2 would end at 12, past 10, so
  // it holds 10 - 8 = 2.
  return (static_cast<qint64>(row) + 1) * c > n ? n - row * c : c;
}

// The position is relative to the content's top left corner and ignores scrolling; cellRect adds
// the offset. In a grid, items fill row after row: with 4 columns, gap 10, item size 100 and text
// height 20, index 6 is column 2 of row 1, at (230, 140).
QPoint ZtImgThumb::getItemPos(int index) const {
  Q_ASSERT(m_showThumb && index >= 0 && index < static_cast<int>(m_frontItems.size()));
  const int g = m_gapSize;
  const int s = m_itemSize;
  const int t = m_itemTextHeight;
  if (m_type == HorizontalStrip) return QPoint(g + index * (s + g), g);
  if (m_type == VerticalStrip) return QPoint(g, g + index * (s + t + g));
  const int c = getTotalCols();
  return QPoint(g + (index % c) * (s + g), g + (index / c) * (s + t + g));
}

QRect ZtImgThumb::cellRect(int index) const {
  const QPoint p = getItemPos(index);
  // The same rounded offset goes to each cell, so the gaps between cells stay equal while the
  // content sits at a fractional position.
  return QRect(p.x() + Round(m_showRect.left), p.y() + Round(m_showRect.top), m_itemSize,
               m_itemSize + m_itemTextHeight);
}

// Moves the content by the least amount that shows the whole cell with one gap around it. It does
// not hold the content within its limits; bringIntoView does that afterwards.
void ZtImgThumb::locateItem(int index) {
  const QRect cell = cellRect(index);
  const int s = m_scroll.m_scrollSize;
  const int g = m_gapSize;
  const int right = width() - (m_scroll.m_vScroll ? s : 0) - g;
  const int bottom = height() - (m_scroll.m_hScroll ? s : 0) - g;
  const int dx = IntoSpan(cell.x(), cell.x() + m_itemSize, g, right);
  const int dy = IntoSpan(cell.y(), cell.y() + m_itemSize + m_itemTextHeight, g, bottom);
  m_showRect.left += dx;
  m_showRect.right += dx;
  m_showRect.top += dy;
  m_showRect.bottom += dy;
}

void ZtImgThumb::locateInsert(const QPoint& p1, const QPoint& p2) {
  const int left = Round(m_showRect.left);
  const int top = Round(m_showRect.top);
  const int s = m_scroll.m_scrollSize;
  const int g = m_gapSize;
  const int right = width() - (m_scroll.m_vScroll ? s : 0) - g;
  const int bottom = height() - (m_scroll.m_hScroll ? s : 0) - g;
  // p1 and p2 are content coordinates, as getInsertPos returns them, so the offset is added before
  // the comparison with the view. The points may come in either order.
  const int dx = IntoSpan(std::min(p1.x(), p2.x()) + left, std::max(p1.x(), p2.x()) + left, g, right);
  const int dy = IntoSpan(std::min(p1.y(), p2.y()) + top, std::max(p1.y(), p2.y()) + top, g, bottom);
  m_showRect.left += dx;
  m_showRect.right += dx;
  m_showRect.top += dy;
  m_showRect.bottom += dy;
}

int ZtImgThumb::getItemIndex(const QPoint& pos, MouseStatus& status) const {
  status = ZtScrollBars::None;
  if (!m_showThumb) return -1;
  if (busy() || !m_mouseIn) return -1;
  // The bars are tested before the cells because cells can extend beneath them. A hit on a bar is
  // reported through status, with -1 as the index.
  status = m_scroll.hitTest(pos, size(), content());
  if (status != ZtScrollBars::None) return -1;
  const int n = static_cast<int>(m_frontItems.size());
  for (int i = 0; i < n; ++i) {
    const QRect cell = cellRect(i);
    // The far edges are exclusive: a cell at 10 with size 100 covers 10 to 109. A point in a gap
    // belongs to no item.
    if (cell.x() <= pos.x() && pos.x() < cell.x() + m_itemSize && cell.y() <= pos.y() &&
        pos.y() < cell.y() + m_itemSize + m_itemTextHeight)
      return i;
  }
  return -1;
}

// Returns the index before which a drop goes, from 0 to the item count, and the ends of the marker
// line in content coordinates. Without a drag, or over a bar, the result is -1. With nothing shown
// it is 0, but valid stays false because there is no cell to draw a line beside.
int ZtImgThumb::getInsertPos(const QPoint& pos, bool& valid, QPoint& p1, QPoint& p2) const {
  valid = false;
  if (!m_dragOver) return -1;
  if (m_scroll.hitTest(pos, size(), content()) != ZtScrollBars::None) return -1;
  if (!m_showThumb) return 0;
  const int s = m_itemSize;
  const int t = m_itemTextHeight;
  const int g = m_gapSize;
  const int px = pos.x() - Round(m_showRect.left);
  const int py = pos.y() - Round(m_showRect.top);
  const int n = static_cast<int>(m_frontItems.size());
  // A vertical line before item i, or after item k.
  auto before = [&](int i) {
    const QPoint p = getItemPos(i);
    p1 = QPoint(p.x() - g / 2, p.y());
    p2 = QPoint(p.x() - g / 2, p.y() + s + t);
  };
  auto after = [&](int k) {
    const QPoint p = getItemPos(k);
    p1 = QPoint(p.x() + s + g / 2, p.y());
    p2 = QPoint(p.x() + s + g / 2, p.y() + s + t);
  };
  int index = n;
  if (m_type == HorizontalStrip) {
    // Counts the items whose middle is at or left of the pointer. With gap 10 and item size 100
    // the first middle is at 60, so 59 inserts before item 0 and 60 after it.
    for (index = 0; index < n && px >= getItemPos(index).x() + s / 2; ++index) {
    }
    if (index < n)
      before(index);
    else
      after(n - 1);
  } else if (m_type == VerticalStrip) {
    for (index = 0; index < n && py >= getItemPos(index).y() + (s + t) / 2; ++index) {
    }
    if (index < n) {
      const QPoint p = getItemPos(index);
      p1 = QPoint(p.x(), p.y() - g / 2);
      p2 = QPoint(p.x() + s, p.y() - g / 2);
    } else {
      const QPoint p = getItemPos(n - 1);
      p1 = QPoint(p.x(), p.y() + s + t + g / 2);
      p2 = QPoint(p.x() + s, p.y() + s + t + g / 2);
    }
  } else {
    const int c = getTotalCols();
    const int rows = getTotalRows();
    int row = 0;
    while (row < rows && !(py < getItemPos(std::min(row * c, n - 1)).y() + s + t + g / 2)) ++row;
    // Below the last row the drop appends. The gap under a row is split halfway, its upper half
    // counting to the row above.
    if (row >= rows) {
      index = n;
      after(n - 1);
    } else {
      const int first = row * c;
      const int last = first + getRowCount(row) - 1;
      for (index = first; index <= last && px >= getItemPos(index).x() + s / 2; ++index) {
      }
      // Past the row's last middle, index is last + 1, which is the first item of the next row.
      // The line is still drawn behind the last cell, to stay in the row under the pointer.
      if (index <= last)
        before(index);
      else
        after(last);
    }
  }
  valid = true;
  return index;
}

// Unlike recalcContent, this starts the new layout at its top left corner, since a scroll offset
// from another layout has no meaning in it.
ZtResult ZtImgThumb::setType(ThumbType type) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (type == m_type) return ZTBASE_ERR_OK;
  m_type = type;
  int w = 0;
  int h = 0;
  calcShowSize(width(), height(), m_gapSize, m_scroll.m_scrollSize, m_itemSize, m_itemTextHeight, m_type,
               static_cast<int>(m_frontItems.size()), w, h, m_scroll.m_hScroll, m_scroll.m_vScroll);
  m_showThumb = false;
  m_showRect = ThumbRect{0, 0, 0, 0};
  if (w > 0 && h > 0) {
    m_showThumb = true;
    m_showRect = ThumbRect{0, 0, static_cast<double>(w), static_cast<double>(h)};
    recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_type, m_scroll.m_hScroll, m_scroll.m_vScroll,
                   m_showThumb, m_showRect);
  }
  // The cells have moved under a pointer that may be still, so the hovered item is looked up
  // again.
  refreshHover();
  repaint();
  return ZTBASE_ERR_OK;
}

void ZtImgThumb::resizeEvent(QResizeEvent*) {
  reset();
  if (m_showThumb) {
    recalcContent();
    refreshHover();
  }
  repaint();
}

void ZtImgThumb::recalcContent() {
  int w = 0;
  int h = 0;
  calcShowSize(width(), height(), m_gapSize, m_scroll.m_scrollSize, m_itemSize, m_itemTextHeight, m_type,
               static_cast<int>(m_frontItems.size()), w, h, m_scroll.m_hScroll, m_scroll.m_vScroll);
  if (w <= 0 || h <= 0) {
    m_showRect = ThumbRect{0, 0, 0, 0};
    m_showThumb = false;
    return;
  }
  // The left and top edges stay, so the scroll position survives a change in size or count. The
  // final recalcShowRect corrects it if the content no longer reaches that far.
  m_showRect.right = m_showRect.left + w;
  m_showRect.bottom = m_showRect.top + h;
  m_showThumb = true;
  recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_type, m_scroll.m_hScroll, m_scroll.m_vScroll,
                 m_showThumb, m_showRect);
}

void ZtImgThumb::refreshHover() { refreshHoverAt(mapFromGlobal(QCursor::pos())); }

void ZtImgThumb::refreshHoverAt(const QPoint& pos) {
  MouseStatus status = ZtScrollBars::None;
  // getItemIndex sets the status on every path, so hovered item and hovered bar part are replaced
  // together and never both set.
  m_moveItem = getItemIndex(pos, status);
  m_scroll.m_moveStatus = status;
}

// The order matters: locateItem may open a margin beyond the content's edge, and recalcShowRect
// then takes it back. The index must be valid and the thumbnails shown, as cellRect relies on
// both.
void ZtImgThumb::bringIntoView(int index) {
  locateItem(index);
  recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_type, m_scroll.m_hScroll, m_scroll.m_vScroll,
                 m_showThumb, m_showRect);
}

// Positive values move the content right and down. Overshoot is undone by the final call, which
// also recentres the cross axis of a strip without a bar there, so a shift on that axis has no
// effect.
void ZtImgThumb::scrollBy(double dx, double dy) {
  m_showRect.left += dx;
  m_showRect.right += dx;
  m_showRect.top += dy;
  m_showRect.bottom += dy;
  recalcShowRect(width(), height(), m_scroll.m_scrollSize, m_type, m_scroll.m_hScroll, m_scroll.m_vScroll,
                 m_showThumb, m_showRect);
}

ZtScrollBars::Content ZtImgThumb::content() const {
  return ZtScrollBars::Content{m_showRect.left, m_showRect.top, m_showRect.right, m_showRect.bottom};
}

QRect ZtImgThumb::getHScrollLeftPos() const { return m_scroll.getHScrollLeftPos(size()); }
QRect ZtImgThumb::getHScrollRightPos() const { return m_scroll.getHScrollRightPos(size()); }
QRect ZtImgThumb::getHScrollPos() const { return m_scroll.getHScrollPos(size()); }
QRect ZtImgThumb::getHScrollSliderPos() const { return m_scroll.getHScrollSliderPos(size(), content()); }
QRect ZtImgThumb::getVScrollTopPos() const { return m_scroll.getVScrollTopPos(size()); }
QRect ZtImgThumb::getVScrollBottomPos() const { return m_scroll.getVScrollBottomPos(size()); }
QRect ZtImgThumb::getVScrollPos() const { return m_scroll.getVScrollPos(size()); }
QRect ZtImgThumb::getVScrollSliderPos() const { return m_scroll.getVScrollSliderPos(size(), content()); }
QRect ZtImgThumb::getNullScrollPos() const { return m_scroll.getNullScrollPos(size()); }
