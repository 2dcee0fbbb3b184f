// Thumbnail list input: clicks with Ctrl and Shift, the rubber band, keys, wheel, scrollbar arrows,
// double clicks, context menus, the drag picture and drops.
#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

#include "thumb_test_util.h"

namespace {

using thumb_test::Folder;
using thumb_test::Selected;
using thumb_test::SignalLog;
using thumb_test::WritePages;

// A shown grid of n pages 400 x 600 (3 columns; cell i at (10 + 130 (i mod 3), 10 + 150 (i div 3))).
class ThumbInput : public ::testing::Test {
 protected:
  void make(int n, ZtImgThumb::ThumbType type = ZtImgThumb::Grid, QSize size = QSize(400, 600)) {
    m_thumb.resize(size);
    ASSERT_EQ(m_thumb.setType(type), 0u);
    m_thumb.show();
    m_names = WritePages(Folder("input"), n);
    ASSERT_EQ(m_thumb.addItems(m_names, false), 0u);
    ASSERT_EQ(m_thumb.setCurrItem(0), 0u);
    ASSERT_EQ(m_thumb.resetCurrItem(), 0u);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&m_thumb, &enter);
    m_log.take();
  }
  static QPoint cell(int i) { return QPoint(10 + 130 * (i % 3) + 60, 10 + 150 * (i / 3) + 60); }
  void click(int i, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(&m_thumb, b, m, i >= 0 ? cell(i) : QPoint(395, 590));
  }
  int curr() const {
    int c = -2;
    m_thumb.getCurrItem(&c);
    return c;
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&m_thumb, Qt::Key(k), m); }

  ZtImgThumb m_thumb;
  SignalLog m_log{m_thumb};
  QStringList m_names;
};

TEST_F(ThumbInput, ClicksCtrlAndShift) {
  make(6);
  click(1);
  EXPECT_EQ(curr(), 1);
  EXPECT_EQ(Selected(m_thumb), QStringList({"1"}));
  EXPECT_EQ(m_log.take(), QStringList({"curr 1", "select"}));
  // Shift+click selects the range from the anchor and keeps it; a second one reselects from it.
  click(4, Qt::ShiftModifier);
  EXPECT_EQ(Selected(m_thumb), QStringList({"1", "2", "3", "4"}));
  click(0, Qt::ShiftModifier);
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1"}));
  EXPECT_EQ(ZtImgThumbProbe::anchor(m_thumb), 1);
  // Ctrl+click: current at press, toggled at release.
  click(3, Qt::ControlModifier);
  EXPECT_EQ(curr(), 3);
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1", "3"}));
  click(3, Qt::ControlModifier);
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1"}));
  // A plain click on one of several selected items keeps them until the release.
  QTest::mousePress(&m_thumb, Qt::LeftButton, Qt::NoModifier, cell(1));
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1"}));
  QTest::mouseRelease(&m_thumb, Qt::LeftButton, Qt::NoModifier, cell(1));
  EXPECT_EQ(Selected(m_thumb), QStringList({"1"}));
}

TEST_F(ThumbInput, ShiftWithoutAnchorAndRightClicks) {
  make(6);
  ZtImgThumbProbe::setAnchor(m_thumb, -1);  // as after emptying the list
  click(2, Qt::ShiftModifier);  // no anchor: only the clicked item
  EXPECT_EQ(Selected(m_thumb), QStringList({"2"}));
  ASSERT_EQ(m_thumb.selectItem(4, true), 0u);
  click(4, Qt::NoModifier, Qt::RightButton);  // right click on a selected item keeps the selection
  EXPECT_EQ(Selected(m_thumb), QStringList({"2", "4"}));
  EXPECT_EQ(curr(), 4);
  click(-1, Qt::ControlModifier);  // left press on empty space with Ctrl keeps it
  EXPECT_EQ(Selected(m_thumb), QStringList({"2", "4"}));
  click(-1, Qt::NoModifier, Qt::RightButton);  // right click on empty space clears at release
  EXPECT_TRUE(Selected(m_thumb).isEmpty());
  ASSERT_EQ(m_thumb.selectItem(0, true), 0u);
  click(-1);
  EXPECT_TRUE(Selected(m_thumb).isEmpty());
}

TEST_F(ThumbInput, RubberBandSelectsTouchedItems) {
  make(6);
  ASSERT_EQ(m_thumb.selectItem(5, true), 0u);
  // From the gap left of cell 0 down into cell 4.
  QTest::mousePress(&m_thumb, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QMouseEvent step(QEvent::MouseMove, QPointF(60, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &step);  // starts the band
  EXPECT_TRUE(Selected(m_thumb).isEmpty());
  QMouseEvent move(QEvent::MouseMove, QPointF(150, 170), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &move);
  EXPECT_TRUE(ZtImgThumbProbe::bandShown(m_thumb));
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1", "3", "4"}));
  QTest::mouseRelease(&m_thumb, Qt::LeftButton, Qt::NoModifier, QPoint(150, 170));
  EXPECT_FALSE(ZtImgThumbProbe::bandShown(m_thumb));
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1", "3", "4"}));
}

TEST_F(ThumbInput, Keys) {
  make(8);
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    int curr;
    QStringList selected;
  } const steps[] = {
      {Qt::Key_Right, Qt::NoModifier, -1, {}},  // no current item: nothing moves
      {Qt::Key_Home, Qt::NoModifier, 0, {"0"}},
      {Qt::Key_Right, Qt::NoModifier, 1, {"1"}},
      {Qt::Key_Down, Qt::NoModifier, 4, {"4"}},
      {Qt::Key_Down, Qt::NoModifier, 7, {"7"}},  // next-to-last row, fewer below: the last item
      {Qt::Key_Down, Qt::NoModifier, 7, {"7"}},
      {Qt::Key_Up, Qt::NoModifier, 4, {"4"}},
      {Qt::Key_Left, Qt::ShiftModifier, 4, {"4"}},  // with no anchor: see below
      {Qt::Key_End, Qt::NoModifier, 7, {"7"}},
      {Qt::Key_A, Qt::ControlModifier, 7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
  };
  for (const Step& s : steps) {
    if (s.key == Qt::Key_Left && s.modifiers == Qt::ShiftModifier) {
      // With no anchor Shift+arrow only locates; keys never set the anchor, clicks do.
      ZtImgThumbProbe::setAnchor(m_thumb, -1);
      key(s.key, s.modifiers);
      EXPECT_EQ(curr(), 4);
      click(2);  // a click sets the anchor at 2
      key(Qt::Key_Down, Qt::NoModifier);  // plain keys move the current item, not the anchor
      key(Qt::Key_Right, Qt::ShiftModifier);
      EXPECT_EQ(curr(), 6);
      EXPECT_EQ(Selected(m_thumb), QStringList({"2", "3", "4", "5", "6"}));
      continue;
    }
    key(s.key, s.modifiers);
    EXPECT_EQ(curr(), s.curr) << s.key;
    EXPECT_EQ(Selected(m_thumb), s.selected) << s.key;
  }
  m_log.take();
  key(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(m_log.take(), QStringList({"delete"}));
}

TEST_F(ThumbInput, StripKeysOnlyLocateAcross) {
  make(4, ZtImgThumb::VerticalStrip);
  ASSERT_EQ(m_thumb.setCurrItem(1), 0u);
  key(Qt::Key_Left);
  key(Qt::Key_Right);
  EXPECT_EQ(curr(), 1);
  key(Qt::Key_Down);
  EXPECT_EQ(curr(), 2);
}

TEST_F(ThumbInput, WheelScrollsAndZooms) {
  make(10, ZtImgThumb::HorizontalStrip, QSize(400, 200));
  const double left = ZtImgThumbProbe::rect(m_thumb).left;
  QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&m_thumb, &down);
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(m_thumb).left, left - 60);
  QTest::keyPress(&m_thumb, Qt::Key_Control, Qt::ControlModifier);
  QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&m_thumb, &up);
  QTest::keyRelease(&m_thumb, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(ZtImgThumbProbe::itemSize(m_thumb), 144);

  ZtImgThumb empty;
  QCoreApplication::sendEvent(&empty, &down);
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(empty).left, 0);
}

TEST_F(ThumbInput, ArrowPressAndReleaseScrollsHalfAnItem) {
  make(10, ZtImgThumb::HorizontalStrip, QSize(400, 200));
  ASSERT_TRUE(ZtImgThumbProbe::hScroll(m_thumb));
  const double left = ZtImgThumbProbe::rect(m_thumb).left;
  const QRect right = m_thumb.getHScrollRightPos();
  QTest::mouseClick(&m_thumb, Qt::LeftButton, Qt::NoModifier, right.center());
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(m_thumb).left, left - 60);
  // Pressed on the arrow, released elsewhere: nothing.
  QTest::mousePress(&m_thumb, Qt::LeftButton, Qt::NoModifier, right.center());
  QTest::mouseRelease(&m_thumb, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(m_thumb).left, left - 60);
  QTest::mouseClick(&m_thumb, Qt::LeftButton, Qt::NoModifier, m_thumb.getHScrollLeftPos().center());
  EXPECT_DOUBLE_EQ(ZtImgThumbProbe::rect(m_thumb).left, left);
}

TEST_F(ThumbInput, DoubleClickAndContextMenu) {
  make(3);
  QTest::mouseDClick(&m_thumb, Qt::LeftButton, Qt::NoModifier, QPoint(395, 590));
  QStringList log = m_log.take();
  EXPECT_TRUE(log.contains("double -1")) << log.join(";").toStdString();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, cell(2));
  QCoreApplication::sendEvent(&m_thumb, &menu);
  EXPECT_EQ(m_log.take(), QStringList({"menu 2"}));
}

TEST_F(ThumbInput, DragCarriesUrlsInListOrderWithBadge) {
  make(4);
  ASSERT_EQ(m_thumb.setCurrItem(3), 0u);
  ASSERT_EQ(m_thumb.selectItem(0, true), 0u);
  ASSERT_EQ(m_thumb.selectItem(2, true), 0u);
  ASSERT_TRUE(thumb_test::WaitFor([&] { return !ZtImgThumbProbe::thumbnail(m_thumb, 3).isNull(); }));
  // A 120 x 60 picture: the hot spot sits at (60, 48).
  QImage wide(120, 60, QImage::Format_RGB32);
  wide.fill(Qt::white);
  ZtImgThumbProbe::setThumbnail(m_thumb, 3, wide);
  std::unique_ptr<QDrag> drag(ZtImgThumbProbe::createDrag(m_thumb));
  const QList<QUrl> urls = drag->mimeData()->urls();
  ASSERT_EQ(urls.size(), 3);
  EXPECT_EQ(urls[0].toLocalFile(), m_names[0]);
  EXPECT_EQ(urls[1].toLocalFile(), m_names[2]);
  EXPECT_EQ(urls[2].toLocalFile(), m_names[3]);
  EXPECT_EQ(drag->hotSpot(), QPoint(60, 48));
  const QImage badge = drag->pixmap().toImage();
  bool dark = false;
  for (int y = 0; y < badge.height() && !dark; ++y)
    for (int x = 0; x < badge.width() && !dark; ++x) dark = qGray(badge.pixel(x, y)) < 128;
  EXPECT_TRUE(dark);  // the count "3" drawn over the picture
}

TEST_F(ThumbInput, DropFromOutsideAndOverABar) {
  make(12, ZtImgThumb::Grid, QSize(400, 300));
  ASSERT_TRUE(ZtImgThumbProbe::vScroll(m_thumb));
  ASSERT_EQ(m_thumb.setCurrItem(0), 0u);
  m_log.take();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b.png")});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(m_thumb.setItemSize(100), 1u);  // busy while the drag is over the list
  QDragMoveEvent move(QPoint(150, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &move);
  EXPECT_TRUE(ZtImgThumbProbe::insertValid(m_thumb));
  EXPECT_EQ(ZtImgThumbProbe::insertPos(m_thumb), 1);
  QDropEvent drop(QPointF(150, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &drop);
  EXPECT_EQ(m_log.take(), QStringList({"drop outside 2 1"}));
  EXPECT_EQ(m_log.m_dropNames, QStringList({"/tmp/a.png", "/tmp/b.png"}));
  EXPECT_FALSE(ZtImgThumbProbe::busy(m_thumb));

  // Over the vertical bar there is no insertion point: the drop carries -1.
  QCoreApplication::sendEvent(&m_thumb, &enter);
  QDragMoveEvent onBar(QPoint(395, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &onBar);
  EXPECT_FALSE(ZtImgThumbProbe::insertValid(m_thumb));
  QDropEvent dropOnBar(QPointF(395, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &dropOnBar);
  EXPECT_EQ(m_log.take(), QStringList({"drop outside 2 -1"}));

  // Leaving removes the line and ends the busy state.
  QCoreApplication::sendEvent(&m_thumb, &enter);
  QCoreApplication::sendEvent(&m_thumb, &move);
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(&m_thumb, &leave);
  EXPECT_FALSE(ZtImgThumbProbe::insertValid(m_thumb));
  EXPECT_FALSE(ZtImgThumbProbe::busy(m_thumb));
}

}  // namespace
