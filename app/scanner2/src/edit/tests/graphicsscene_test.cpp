// Annotation scene: the tools, the undo history with its clear markers, the text box and the arrow.
#include <gtest/gtest.h>

#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "edit/graphicsscene.h"
#include "edit_test_util.h"

namespace {

using namespace edit_test;

struct Page {
  Page() {
    QPixmap pixmap(200, 100);
    pixmap.fill(Qt::white);
    scene.addPixmap(pixmap);
  }
  GraphicsScene scene;
  int shown() { return scene.items().size() - 1; }  // annotations in the scene, the page not counted
};

TEST(EditArrow, PointsOfAHorizontalArrow) {
  const QPainterPath path = GraphicsScene::createArrowPath(QPointF(0, 0), QPointF(100, 0));
  const QPointF expected[] = {{100, 0}, {75, -15}, {78, -10}, {0, 0}, {78, 10}, {75, 15}, {100, 0}};
  ASSERT_EQ(path.elementCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(path.elementAt(i).x, expected[i].x(), 1e-4) << i;
    EXPECT_NEAR(path.elementAt(i).y, expected[i].y(), 1e-4) << i;
  }
}

TEST(EditArrow, DirectionsAndThePressPoint) {
  struct Case {
    QPointF start, end, barb;  // barb: the second point of the path (Q2)
  } cases[] = {
      {{0, 0}, {0, 100}, {15, 75}},      // straight down
      {{0, 0}, {-100, 0}, {-75, 15}},    // to the left
      {{10, 10}, {10, 10}, {-5, 35}},    // a press: the head points up from the press point
  };
  for (const Case& c : cases) {
    const QPainterPath path = GraphicsScene::createArrowPath(c.start, c.end);
    EXPECT_NEAR(path.elementAt(0).x, c.end.x(), 1e-3);
    EXPECT_NEAR(path.elementAt(1).x, c.barb.x(), 1e-3);
    EXPECT_NEAR(path.elementAt(1).y, c.barb.y(), 1e-3);
    EXPECT_NEAR(path.elementAt(3).x, c.start.x(), 1e-3);
  }
  EXPECT_FLOAT_EQ(lineLength(QPointF(0, 0), QPointF(3, 4)), 5.0f);
  const QPointF r = rotate(QPointF(0, 0), QPointF(10, 0), static_cast<float>(M_PI / 2));
  EXPECT_NEAR(r.x(), 0, 1e-5);
  EXPECT_NEAR(r.y(), 10, 1e-5);  // clockwise on screen
}

TEST(EditHistory, UndoThenNewStrokeDropsTheUndone) {
  Page page;
  GraphicsScene& s = page.scene;
  s.setItemFlag(GraphicsScene::kRect);
  QSignalSpy changed(&s, &GraphicsScene::itemChanged);
  drag(s, {10, 10}, {20, 20});
  drag(s, {30, 10}, {40, 20});
  drag(s, {50, 10}, {60, 20});
  EXPECT_EQ(changed.count(), 3);
  QPointer<QGraphicsObject> none;  // items are not QObjects; track through the history instead
  QGraphicsItem* first = s.history()[0];
  s.undo();
  s.undo();
  EXPECT_EQ(page.shown(), 1);
  EXPECT_TRUE(s.isCanRedo());
  s.setItemFlag(GraphicsScene::kLine);
  drag(s, {10, 50}, {90, 50});
  ASSERT_EQ(s.history().size(), 2);
  EXPECT_EQ(s.history()[0], first);
  EXPECT_NE(dynamic_cast<QGraphicsLineItem*>(s.history()[1]), nullptr);
  EXPECT_EQ(s.historyPosition(), 1);
  EXPECT_FALSE(s.isCanRedo());
  EXPECT_TRUE(s.isCanUndo());
  EXPECT_EQ(page.shown(), 2);
}

TEST(EditHistory, ClearMarkers) {
  Page page;
  GraphicsScene& s = page.scene;
  s.clear();  // nothing drawn: nothing happens
  EXPECT_TRUE(s.history().isEmpty());
  s.undo();
  s.redo();
  EXPECT_EQ(s.historyPosition(), -1);
  s.setItemFlag(GraphicsScene::kEllipse);
  drag(s, {10, 10}, {30, 30});
  drag(s, {40, 10}, {60, 30});
  s.clear();
  s.clear();
  ASSERT_EQ(s.history().size(), 3);
  EXPECT_EQ(s.history()[2], nullptr);
  EXPECT_EQ(page.shown(), 0);
  s.undo();  // everything the clear hid comes back
  EXPECT_EQ(page.shown(), 2);
  s.redo();
  EXPECT_EQ(page.shown(), 0);
  drag(s, {70, 10}, {80, 30});  // after a clear only the new stroke shows
  EXPECT_EQ(page.shown(), 1);
  s.undo();
  s.undo();
  EXPECT_EQ(page.shown(), 2);
}

TEST(EditTools, ClicksWithoutMovement) {
  Page page;
  GraphicsScene& s = page.scene;
  s.setItemFlag(GraphicsScene::kRect);
  press(s, {5, 5});
  release(s, {5, 5});
  auto* rect = dynamic_cast<QGraphicsRectItem*>(s.history().last());
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->rect(), QRectF(5, 5, 1, 1));
  s.setItemFlag(GraphicsScene::kPen);
  press(s, {8, 8});
  release(s, {8, 8});
  auto* pen = dynamic_cast<QGraphicsPathItem*>(s.history().last());
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->path().currentPosition(), QPointF(9, 9));
  s.setItemFlag(GraphicsScene::kMask);
  drag(s, {50, 40}, {20, 10});  // any corner order gives the normalised rectangle
  auto* mask = dynamic_cast<QGraphicsRectItem*>(s.history().last());
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->rect(), QRectF(20, 10, 30, 30));
  EXPECT_EQ(mask->brush().color(), QColor(255, 255, 255));
  EXPECT_EQ(mask->pen().color(), QColor(255, 255, 255));
}

TEST(EditTools, MovesOutsideTheSceneAndTheRightButton) {
  Page page;
  GraphicsScene& s = page.scene;
  s.setItemFlag(GraphicsScene::kRect);
  press(s, {10, 10});
  move(s, {30, 30});
  move(s, {500, 500});  // outside the scene: the shape stays
  release(s, {500, 500});
  EXPECT_EQ(static_cast<QGraphicsRectItem*>(s.history().last())->rect(), QRectF(10, 10, 20, 20));

  // A right press starts a shape, its release commits nothing; the next press replaces and deletes it.
  const int before = s.items().size();
  press(s, {50, 50}, Qt::RightButton);
  release(s, {60, 60}, Qt::RightButton);
  EXPECT_EQ(s.history().size(), 1);
  EXPECT_EQ(s.items().size(), before + 1);
  press(s, {70, 70});
  EXPECT_EQ(s.items().size(), before + 1);  // the uncommitted one is gone, the new one is there
  release(s, {70, 70});
  EXPECT_EQ(s.history().size(), 2);
}

TEST(EditText, OpenTypeCommit) {
  Page page;
  GraphicsScene& s = page.scene;
  s.setItemFlag(GraphicsScene::kText);
  QSignalSpy changed(&s, &GraphicsScene::itemChanged);
  release(s, {20, 20});
  GraphicsTextEdit* editor = s.textEditor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(changed.count(), 0);
  editor->setPlainText("Checked\nby the office");
  const QFontMetrics metrics(editor->font());
  EXPECT_GE(editor->width(), metrics.horizontalAdvance("by the office") + 20);
  const int grownWidth = editor->width();
  editor->setPlainText("x");
  EXPECT_EQ(editor->width(), grownWidth);  // never shrinks
  release(s, {22, 22});  // inside the box: nothing is committed
  EXPECT_TRUE(s.textEditor());
  s.setColor(Qt::blue);
  release(s, {600, 400});  // outside: committed in the colour current now, no new box
  EXPECT_FALSE(s.textEditor());
  EXPECT_EQ(changed.count(), 1);
  auto* text = dynamic_cast<QGraphicsTextItem*>(s.history().last());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->toPlainText(), "x");
  EXPECT_EQ(text->defaultTextColor(), QColor(Qt::blue));
  EXPECT_EQ(text->pos(), QPointF(20, 20));
  release(s, {30, 60});  // the next release opens a box again
  ASSERT_TRUE(s.textEditor());
  s.textEditor()->setPlainText("kept");
  s.setItemFlag(GraphicsScene::kRect);  // changing the tool commits the text (no signal)
  EXPECT_FALSE(s.textEditor());
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(static_cast<QGraphicsTextItem*>(s.history().last())->toPlainText(), "kept");
}

TEST(EditText, TextSizeAppliesToLaterBoxes) {
  Page page;
  GraphicsScene& s = page.scene;
  s.setTextSize(20);
  s.setItemFlag(GraphicsScene::kText);
  release(s, {10, 10});
  s.setTextSize(48);
  EXPECT_EQ(s.textEditor()->font().pointSize(), 20);
  s.flush();
  release(s, {10, 50});
  EXPECT_EQ(s.textEditor()->font().pointSize(), 48);
}

}  // namespace
