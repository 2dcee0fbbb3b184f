// GraphicsScene: pressing, dragging and releasing draws annotations; commits form a linear history
// whose undo, redo and clear take items out of the scene and put them back.
#include "edit/graphicsscene.h"

#include <QFontMetrics>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

// ---- text box ----

GraphicsTextEdit::GraphicsTextEdit(QWidget* parent) : QTextEdit(parent) {
  viewport()->setWindowFlags(Qt::FramelessWindowHint);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No scroll bars are needed, since on_textChanged enlarges the box to fit its text.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QTextEdit::textChanged, this, &GraphicsTextEdit::on_textChanged);
  setStyleSheet("QTextEdit{background-color: transparent; border: 3px solid red;}");
}

void GraphicsTextEdit::setDefeaultColor(const QColor& color) {
  m_defaultColor = color;
  setTextColor(color);
}

void GraphicsTextEdit::on_textChanged() {
  // The box grows to the widest line plus a margin and never shrinks while typing.
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const QString& line : toPlainText().split('\n', Qt::SkipEmptyParts))
    widest = qMax(widest, metrics.horizontalAdvance(line));
  const int lines = document()->lineCount();
  const int spacing = metrics.lineSpacing();
  int w = width(), h = height();
  // The box has to be at least 20 wider than the widest line: with a line of 100, a width of 119
  // becomes 120 and a width of 120 stays. Height works the same way with a margin of 40.
  if (w <= widest + 19) w = widest + 20;
  if (h <= spacing * lines + 39) h = spacing * lines + 40;
  if (w != width() || h != height()) resize(w, h);
  // Once the text is gone, typing starts again in the default colour.
  if (toPlainText().isEmpty()) setTextColor(m_defaultColor);
}

// ---- geometry ----

QPointF rotate(const QPointF& c, const QPointF& q, float angle) {
  // Plain rotation matrix: (1, 0) turned about the origin by pi/2 becomes (0, 1), which is
  // downwards on screen.
  const double dx = q.x() - c.x(), dy = q.y() - c.y();
  const double cs = std::cos(angle), sn = std::sin(angle);
  return QPointF(static_cast<float>(c.x() + dx * cs - dy * sn), static_cast<float>(c.y() + dx * sn + dy * cs));
}

float lineLength(const QPointF& a, const QPointF& b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Finds the direction of the arrow, lays out the outline as if it pointed right, and turns it
// about `start`. atan covers only directions to the right, so vertical and leftward arrows are
// treated apart. Equal points, as on a mouse press, give -pi/2: a head pointing up.
QPainterPath GraphicsScene::createArrowPath(const QPointF& start, const QPointF& end) {
  const double pi = M_PI;
  float theta;
  if (start.x() == end.x()) {
    theta = static_cast<float>(start.y() < end.y() ? pi / 2 : -pi / 2);
  } else if (end.x() > start.x()) {
    theta = static_cast<float>(std::atan((end.y() - start.y()) / (end.x() - start.x())));
  } else if (std::fabs(start.y() - end.y()) < 1e-6) {
    theta = static_cast<float>(pi);
  } else {
    // To the left, atan is half a turn off. From (0, 0) to (-1, -1) it gives pi/4, corrected to
    // -3pi/4; to (-1, 1) it gives -pi/4, corrected to 3pi/4.
    const double a = std::atan((end.y() - start.y()) / (end.x() - start.x()));
    theta = static_cast<float>(end.y() < start.y() ? a - pi : a + pi);
  }
  const float length = lineLength(start, end);
  auto at = [&](double dx, double dy) { return rotate(start, start + QPointF(dx, dy), theta); };
  // Barbs 25 behind the tip and 15 to each side; the shaft meets the head 22 behind the tip, 20 wide.
  const QPointF q1 = at(length - 25, 15), q2 = at(length - 25, -15);
  const QPointF q3 = at(length - 22, 10), q4 = at(length - 22, -10);
  // The outline runs from the tip round one side to `start` and back along the other, so the shaft
  // narrows to a point at its tail and the closed shape can be filled.
  QPainterPath path(end);
  path.lineTo(q2);
  path.lineTo(q4);
  path.lineTo(start);
  path.lineTo(q3);
  path.lineTo(q1);
  path.lineTo(end);
  return path;
}

// ---- scene ----

GraphicsScene::GraphicsScene(QObject* parent)
    : QGraphicsScene(parent), m_pen(QColor(255, 0, 0), 1), m_brush(QColor(255, 255, 255), Qt::SolidPattern) {
  m_font.setFamily(tr("SongTi"));
}

// Items removed by undo or clear belong to no scene, so the history must free them. An uncommitted
// item is still in the scene and is freed by QGraphicsScene.
GraphicsScene::~GraphicsScene() {
  for (QGraphicsItem* item : m_history) delete item;  // an item still in the scene leaves it as it goes
  m_history.clear();
}

void GraphicsScene::setColor(const QColor& color) {
  m_pen.setColor(color);
  m_brush.setColor(color);
  // An open editor follows the new colour, while shapes already drawn keep the pen they were
  // created with.
  if (m_textEdit) m_textEdit->setDefeaultColor(color);
}

void GraphicsScene::setTextSize(int size) { m_font.setPointSize(size); }

void GraphicsScene::setLineWidth(int width) { m_pen.setWidth(width); }

void GraphicsScene::setItemFlag(int flag) {
  // Must run before the tool changes: flush() uses the old tool to tell an open text editor from a
  // shape.
  flush();
  m_itemFlag = flag >= kMask && flag <= kPen ? flag : kNone;
}

// Position -1 lies before the first entry, where nothing is left to undo.
bool GraphicsScene::isCanUndo() const { return !m_history.isEmpty() && m_position != -1; }

bool GraphicsScene::isCanRedo() const { return !m_history.isEmpty() && m_position != m_history.size() - 1; }

// Does not add the item to the scene; callers have done that already. With four entries and
// position 1, entries 3 and 2 are deleted and the new item gets index 2. Deleting a null marker
// has no effect.
void GraphicsScene::commit(QGraphicsItem* item) {
  while (m_history.size() > m_position + 1) delete m_history.takeLast();
  m_history.append(item);
  m_position = m_history.size() - 1;
}

void GraphicsScene::commitText() {
  Q_ASSERT(dynamic_cast<QGraphicsProxyWidget*>(m_activeItem));
  // Text, font and position are read first, because the editor is destroyed along with its proxy
  // below.
  const QString text = m_textEdit->toPlainText();
  const QFont font = m_textEdit->font();
  const QPointF pos = m_activeItem->pos();
  removeItem(m_activeItem);
  QGraphicsTextItem* item = addText(text, font);
  item->setPos(pos);
  // The whole text takes the current pen colour, whatever colours it had in the editor.
  item->setDefaultTextColor(m_pen.color());
  commit(item);
  delete m_activeItem;  // the proxy takes the editor with it
  m_activeItem = nullptr;
  m_textEdit = nullptr;
}

void GraphicsScene::dropActive() {
  if (!m_activeItem) return;
  Q_ASSERT(!dynamic_cast<QGraphicsProxyWidget*>(m_activeItem));
  delete m_activeItem;
  m_activeItem = nullptr;
}

// Turns an unfinished drawing or text into a history entry, so that undo, redo and clear start
// from a complete history. It does not emit itemChanged.
void GraphicsScene::flush() {
  if (!m_activeItem) return;
  if (m_itemFlag == kText) {
    commitText();
    return;
  }
  Q_ASSERT(!dynamic_cast<QGraphicsProxyWidget*>(m_activeItem));
  commit(m_activeItem);
  m_activeItem = nullptr;
}

void GraphicsScene::undo() {
  flush();
  if (m_history.isEmpty() || m_position == -1) return;
  --m_position;
  updateShow();
}

void GraphicsScene::redo() {
  // If this commits something, the undone entries are cut off and nothing remains to redo.
  flush();
  if (m_history.isEmpty() || m_position == m_history.size() - 1) return;
  ++m_position;
  updateShow();
}

void GraphicsScene::clear() {
  flush();
  // A marker directly after a marker would be an undo step without effect, so a repeated clear
  // adds nothing.
  if (m_history.isEmpty() || m_position == -1 || m_history[m_position] == nullptr) return;
  commit(nullptr);
  updateShow();
}

// Shows the run of items between the last marker and the position. For A, B, null, C, D, position
// 4 shows C and D, position 2 just the page, and position 1 A and B. The page must lie lowest in
// the scene, since the removal loop stops at one remaining item, whichever that is.
void GraphicsScene::updateShow() {
  int first = -1;
  if (m_position != -1 && m_history[m_position] != nullptr) {
    first = m_position;
    while (first > 0 && m_history[first - 1] != nullptr) --first;
  }
  // Everything but the bottom-most item (the page) leaves the scene; the history keeps owning it.
  for (QList<QGraphicsItem*> shown = items(Qt::DescendingOrder); shown.size() >= 2;
       shown = items(Qt::DescendingOrder))
    removeItem(shown.first());
  if (first < 0) return;
  // Adding in history order puts later annotations above earlier ones again.
  for (int i = first; i <= m_position; ++i) addItem(m_history[i]);
}

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  const QPointF p = event->scenePos();
  const QRectF dot(p, QSizeF(1, 1));
  switch (m_itemFlag) {
    case kMask:
      dropActive();
      // The mask is outlined in its own fill colour with a default pen, so setLineWidth does not
      // affect it.
      m_activeItem = addRect(dot, QPen(m_brush.color()), m_brush);
      break;
    case kRect:
      dropActive();
      m_activeItem = addRect(dot, m_pen, Qt::NoBrush);
      break;
    case kEllipse:
      dropActive();
      m_activeItem = addEllipse(dot, m_pen, Qt::NoBrush);
      break;
    case kLine:
      dropActive();
      m_activeItem = addLine(QLineF(p, p), m_pen);
      break;
    case kArrow:
      dropActive();
      m_activeItem = addPath(createArrowPath(p, p), m_pen, QBrush(m_pen.color(), Qt::SolidPattern));
      break;
    case kPen: {
      dropActive();
      QPainterPath path(p);
      path.lineTo(p + QPointF(1, 1));
      m_activeItem = addPath(path, m_pen, Qt::NoBrush);
      break;
    }
    // The text tool does nothing on a press; its box opens on release.
    default:
      return;
  }
  m_startPoint = p;
}

void GraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  const QPointF p = event->scenePos();
  // Points outside the scene are skipped, so the shape keeps its last extent inside it.
  if (!m_activeItem || !sceneRect().contains(p)) return;
  // Sorting the corners keeps width and height positive in any drag direction: from (50, 50) to
  // (20, 80) the rectangle spans (20, 50) to (50, 80).
  const QRectF spanned(QPointF(static_cast<float>(qMin(m_startPoint.x(), p.x())),
                               static_cast<float>(qMin(m_startPoint.y(), p.y()))),
                       QPointF(static_cast<float>(qMax(m_startPoint.x(), p.x())),
                               static_cast<float>(qMax(m_startPoint.y(), p.y()))));
  switch (m_itemFlag) {
    case kMask:
    case kRect:
      // The cast relies on the tool being the one that created the item, which holds because
      // setItemFlag() commits the active item before switching.
      static_cast<QGraphicsRectItem*>(m_activeItem)->setRect(spanned);
      break;
    case kEllipse:
      static_cast<QGraphicsEllipseItem*>(m_activeItem)->setRect(spanned);
      break;
    case kLine:
      static_cast<QGraphicsLineItem*>(m_activeItem)->setLine(QLineF(m_startPoint, p));
      break;
    case kArrow:
      static_cast<QGraphicsPathItem*>(m_activeItem)->setPath(createArrowPath(m_startPoint, p));
      break;
    case kPen: {
      auto* item = static_cast<QGraphicsPathItem*>(m_activeItem);
      // path() returns a copy, so the extended path has to be set again.
      QPainterPath path = item->path();
      path.lineTo(p);
      item->setPath(path);
      break;
    }
    default:
      break;
  }
}

void GraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    QGraphicsScene::mouseReleaseEvent(event);
    return;
  }
  if (m_itemFlag != kText) {
    if (!m_activeItem) return;
    commit(m_activeItem);
    m_activeItem = nullptr;
    emit itemChanged();
    return;
  }
  if (!m_textEdit) {
    m_textEdit = new GraphicsTextEdit;
    m_textEdit->setDefeaultColor(m_pen.color());
    m_textEdit->setFont(m_font);
    // The proxy takes ownership of the editor; deleting the proxy in commitText() deletes both.
    QGraphicsProxyWidget* proxy = addWidget(m_textEdit, Qt::FramelessWindowHint);
    proxy->setPos(event->scenePos());
    m_activeItem = proxy;
    m_textEdit->setFocus();
    proxy->setFocus();
    return;
  }
  // A release inside the box goes on to the editor. One outside commits the text without opening a
  // new box, which takes another click.
  const QRectF box(m_activeItem->pos(), QSizeF(m_textEdit->size()));
  if (box.contains(event->scenePos())) {
    QGraphicsScene::mouseReleaseEvent(event);
    return;
  }
  commitText();
  emit itemChanged();
}
