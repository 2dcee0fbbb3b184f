// GraphicsScene: the annotation surface of the image editor (seven tools, undo history with clear
// markers, embedded text editor) and the arrow outline it draws.
#ifndef GRAPHICSSCENE_H
#define GRAPHICSSCENE_H

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QTextEdit>

class QGraphicsItem;

// Borderless text box that grows with its text; the scene embeds it while text is being typed.
class GraphicsTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit GraphicsTextEdit(QWidget* parent = nullptr);
  void setDefeaultColor(const QColor& color);

 public slots:
  void on_textChanged();

 private:
  QColor m_defaultColor;
};

// q turned about c by `angle` radians (clockwise on screen, y pointing down), in single precision.
QPointF rotate(const QPointF& c, const QPointF& q, float angle);
float lineLength(const QPointF& a, const QPointF& b);

class GraphicsScene : public QGraphicsScene {
  Q_OBJECT

 public:
  // Tools of setItemFlag.
  enum Tool { kNone = 0, kMask = 1, kRect = 2, kEllipse = 3, kLine = 4, kText = 5, kArrow = 6, kPen = 7 };

  explicit GraphicsScene(QObject* parent = nullptr);
  ~GraphicsScene() override;

  void setColor(const QColor& color);
  void setTextSize(int size);
  void setLineWidth(int width);
  // Commits whatever is being drawn, then takes the tool (values outside 1..7 give none).
  void setItemFlag(int flag);
  bool isCanUndo() const;
  bool isCanRedo() const;
  void flush();
  void undo();
  void redo();
  void clear();
  void updateShow();
  static QPainterPath createArrowPath(const QPointF& start, const QPointF& end);

  // For tests and the editor: the history (null entries are clear markers) and its position.
  const QList<QGraphicsItem*>& history() const { return m_history; }
  int historyPosition() const { return m_position; }
  GraphicsTextEdit* textEditor() const { return m_textEdit; }

 signals:
  void itemChanged();

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  // Drops the entries after the position (their items destroyed, last first) and appends `item`.
  void commit(QGraphicsItem* item);
  void commitText();
  // An uncommitted item that a new press replaces is destroyed at once.
  void dropActive();

  int m_itemFlag = kNone;
  QGraphicsItem* m_activeItem = nullptr;
  QPointF m_startPoint;
  QPen m_pen;
  QBrush m_brush;
  QFont m_font;
  GraphicsTextEdit* m_textEdit = nullptr;
  QList<QGraphicsItem*> m_history;
  int m_position = -1;
};

#endif
