// Mouse scripts on the tone-curve editor: adding, dragging and removing key points.
#include <vector>

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QSignalSpy>
#include <QTest>

#include "widget.h"

namespace {

using Keys = QList<QPoint>;

class ToneCurveMouse : public ::testing::Test {
protected:
  void SetUp() override {
    editor_.resize(556, 484);
    editor_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor_));
    leftBar_ = editor_.findChild<QWidget*>("widget");
    plot_ = editor_.findChild<QWidget*>("table");
    bottomBar_ = editor_.findChild<QWidget*>("widget_2");
    ASSERT_TRUE(leftBar_ && plot_ && bottomBar_);
    ASSERT_GT(plot_->width(), 258);
    ASSERT_GT(plot_->height(), 258);
  }

  // An editor pixel whose levels are exactly `level`: the middle of that level's pixel run
  // (the editor truncates pixel -> level, so each level covers two or three pixels here).
  QPoint pixelOf(QPoint level) const {
    const int lw = leftBar_->width(), pw = plot_->width(), ph = plot_->height();
    const int h = editor_.height(), bh = bottomBar_->height();
    std::vector<int> xs, ys;
    for (int px = -20; px < editor_.width() + 20; ++px) {
      if (((px - lw) * 258) / pw == level.x()) xs.push_back(px);
    }
    for (int py = -20; py < h + 20; ++py) {
      if (((h - py - bh) * 258) / ph == level.y()) ys.push_back(py);
    }
    if (xs.empty() || ys.empty()) return QPoint(-1000, -1000);
    return QPoint(xs[xs.size() / 2], ys[ys.size() / 2]);
  }

  bool levelsMatch(QPoint level) const {
    const QPoint p = pixelOf(level);
    const int lw = leftBar_->width(), pw = plot_->width(), ph = plot_->height();
    return ((p.x() - lw) * 258) / pw == level.x() &&
           ((editor_.height() - p.y() - bottomBar_->height()) * 258) / ph == level.y();
  }

  void press(Qt::MouseButton button, QPoint level) {
    ASSERT_TRUE(levelsMatch(level)) << level.x() << "," << level.y();
    QTest::mousePress(&editor_, button, Qt::NoModifier, pixelOf(level));
  }
  void moveTo(QPoint level) { QTest::mouseMove(&editor_, pixelOf(level)); }
  void release(Qt::MouseButton button, QPoint level) {
    QTest::mouseRelease(&editor_, button, Qt::NoModifier, pixelOf(level));
  }
  // The editor stores the edited list into the shown channel at its next paint.
  Keys shownKeys() {
    editor_.repaint();
    return editor_.getRgbKeyPoint();
  }

  Widget editor_;
  QWidget* leftBar_ = nullptr;
  QWidget* plot_ = nullptr;
  QWidget* bottomBar_ = nullptr;
};

TEST_F(ToneCurveMouse, LeftPressNearTheCurveAddsAKeyPointOnlyWithinSevenLevels) {
  struct Case {
    QPoint at;
    bool adds;
  };
  // The identity curve's samples are (x, x): (100, 112) is 6 levels from (106, 106) in x and
  // y; (100, 114) is 7 or more from every sample.
  const std::vector<Case> cases = {{{100, 112}, true}, {{100, 114}, false}, {{100, 88}, true}, {{100, 86}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    editor_.setRgbKeyPoint({{0, 0}, {255, 255}});
    QSignalSpy checked(&editor_, &Widget::dragPointChecked);
    press(Qt::LeftButton, c.at);
    release(Qt::LeftButton, c.at);
    const Keys keys = shownKeys();
    if (c.adds) {
      EXPECT_EQ(keys, Keys({{0, 0}, {255, 255}, c.at}));
      ASSERT_GE(checked.count(), 1);
      EXPECT_TRUE(checked.first().at(0).toBool());
    } else {
      EXPECT_EQ(keys, Keys({{0, 0}, {255, 255}}));
    }
  }
}

TEST_F(ToneCurveMouse, NoPointIsAddedOutsideTheEndPointsOrBeyondFour) {
  editor_.setRgbKeyPoint({{20, 20}, {230, 230}});
  press(Qt::LeftButton, {10, 20});  // on the flat part left of the left end point
  release(Qt::LeftButton, {10, 20});
  press(Qt::LeftButton, {245, 230});
  release(Qt::LeftButton, {245, 230});
  EXPECT_EQ(shownKeys(), Keys({{20, 20}, {230, 230}}));

  const Keys four = {{0, 0}, {255, 255}, {60, 60}, {190, 190}};
  editor_.setRgbKeyPoint(four);
  press(Qt::LeftButton, {60, 60});  // selects the inner point
  release(Qt::LeftButton, {60, 60});
  QSignalSpy checked(&editor_, &Widget::dragPointChecked);
  press(Qt::LeftButton, {120, 120});  // on the curve, away from every key point
  release(Qt::LeftButton, {120, 120});
  EXPECT_EQ(shownKeys(), four);
  ASSERT_GE(checked.count(), 1);
  EXPECT_FALSE(checked.first().at(0).toBool());  // the selection is dropped
}

TEST_F(ToneCurveMouse, DraggingKeepsEveryPointBetweenItsNeighbours) {
  struct Case {
    const char* what;
    Keys start;
    QPoint grab;
    QPoint to;
    Keys expected;
  };
  const std::vector<Case> cases = {
      {"inner point toward the right end point", {{0, 0}, {200, 200}}, {100, 100}, {230, 150},
       {{0, 0}, {200, 200}, {199, 150}}},
      {"inner point toward the other inner point", {{0, 0}, {255, 255}, {150, 150}}, {80, 80}, {170, 90},
       {{0, 0}, {255, 255}, {150, 150}, {149, 90}}},
      {"left end point past an inner point", {{0, 0}, {255, 255}, {100, 100}}, {0, 0}, {140, 40},
       {{99, 40}, {255, 255}, {100, 100}}},
      {"right end point past an inner point", {{0, 0}, {255, 255}, {100, 100}}, {255, 255}, {60, 200},
       {{0, 0}, {101, 200}, {100, 100}}},
      {"right end point beyond the plot", {{0, 0}, {200, 200}}, {200, 200}, {300, 300}, {{0, 0}, {255, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor_.setRgbKeyPoint(c.start);
    editor_.repaint();
    QSignalSpy changed(&editor_, &Widget::lineChangeSig);
    press(Qt::LeftButton, c.grab);
    // Beyond the plot the levels stop at 255: aim at the far corner instead of past it.
    const QPoint target(std::min(c.to.x(), 255), std::min(c.to.y(), 255));
    moveTo(target);
    if (c.to != target) {
      QTest::mouseMove(&editor_, QPoint(editor_.width() - 1, 0));
    }
    release(Qt::LeftButton, target);
    EXPECT_EQ(shownKeys(), c.expected);
    EXPECT_GE(changed.count(), 1);
  }
}

TEST_F(ToneCurveMouse, MoveReportsClampedLevelsAndReleaseEndsTheDrag) {
  editor_.setRgbKeyPoint({{0, 0}, {255, 255}, {100, 100}});
  press(Qt::LeftButton, {100, 100});
  release(Qt::LeftButton, {100, 100});
  // Selected but released: a move with no button held is not a drag.
  QTest::mouseMove(&editor_, pixelOf({150, 150}));
  EXPECT_EQ(shownKeys(), Keys({{0, 0}, {255, 255}, {100, 100}}));

  editor_.setRgbKeyPoint({{0, 0}, {255, 255}});
  editor_.repaint();  // a paint without a selection switches mouse tracking back on
  QSignalSpy coords(&editor_, &Widget::mouseCoordSig);
  QTest::mouseMove(&editor_, QPoint(2, editor_.height() - 2));  // on the bars: below level 0
  ASSERT_GE(coords.count(), 1);
  const QPoint reported = coords.last().at(0).toPoint();
  EXPECT_EQ(reported.x(), 0);
  EXPECT_EQ(reported.y(), 0);
}

TEST_F(ToneCurveMouse, RightPressRemovesOnlyInnerPointsNearEnough) {
  struct Case {
    QPoint at;
    bool removes;
  };
  // Asymmetric reach: |dx| < 8 and |dy| < 6 from the inner point (120, 120).
  const std::vector<Case> cases = {{{127, 125}, true}, {{127, 126}, false}, {{113, 115}, true}, {{112, 120}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    editor_.setRgbKeyPoint({{0, 0}, {255, 255}, {120, 120}});
    press(Qt::RightButton, c.at);
    release(Qt::RightButton, c.at);
    EXPECT_EQ(shownKeys().size(), c.removes ? 2 : 3);
  }
}

TEST_F(ToneCurveMouse, RightPressKeepsEndPointsAndShiftsALaterSelection) {
  editor_.setRgbKeyPoint({{0, 0}, {255, 255}, {60, 60}, {180, 180}});
  press(Qt::LeftButton, {180, 180});  // select element 3
  release(Qt::LeftButton, {180, 180});

  press(Qt::RightButton, {0, 0});  // an end point: nothing removed, selection unchanged
  release(Qt::RightButton, {0, 0});
  EXPECT_EQ(shownKeys().size(), 4);

  press(Qt::RightButton, {60, 60});  // element 2 goes; the selection moves down to 2
  release(Qt::RightButton, {60, 60});
  EXPECT_EQ(shownKeys(), Keys({{0, 0}, {255, 255}, {180, 180}}));
  editor_.setYCoorVal(40);
  EXPECT_EQ(shownKeys(), Keys({{0, 0}, {255, 255}, {180, 40}}));
}

TEST_F(ToneCurveMouse, CoordinateSettersKeepTheOrderAndAcceptAnyOutputLevel) {
  editor_.setRgbKeyPoint({{0, 0}, {255, 255}, {150, 150}, {80, 80}});
  press(Qt::LeftButton, {80, 80});
  release(Qt::LeftButton, {80, 80});
  struct Step {
    int x;
    int expectedX;
  };
  // Element 3 lies left of element 2 (x 150): it may take any x strictly between 0 and 150.
  for (const Step& s : std::vector<Step>{{149, 149}, {150, 149}, {0, 149}, {1, 1}, {200, 1}}) {
    editor_.setXCoorVal(s.x);
    EXPECT_EQ(shownKeys().at(3).x(), s.expectedX) << "x=" << s.x;
  }
  editor_.setYCoorVal(300);
  EXPECT_EQ(shownKeys().at(3).y(), 300);
  for (int v : editor_.getRgbALLPoint()) {
    EXPECT_LE(v, 255);
    EXPECT_GE(v, 0);
  }
}

TEST_F(ToneCurveMouse, ReplacingTheEditedListDropsAStaleSelectionSafely) {
  editor_.setRgbKeyPoint({{0, 0}, {255, 255}, {60, 60}, {180, 180}});
  press(Qt::LeftButton, {180, 180});  // selects element 3
  editor_.setRgbKeyPoint({{0, 0}, {255, 255}});
  moveTo({200, 100});  // drag with a selection index past the new list's end
  release(Qt::LeftButton, {200, 100});
  editor_.setXCoorVal(10);
  editor_.setYCoorVal(10);
  EXPECT_EQ(shownKeys(), Keys({{0, 0}, {255, 255}}));
}

TEST_F(ToneCurveMouse, GrayListHandedInWhileRgbIsShownBecomesTheRgbCurveAtPaint) {
  // The gray setter replaces the edited list; the RGB view stores it into RGB at paint.
  editor_.setGrayKeyPoint({{0, 255}, {255, 0}});
  editor_.repaint();
  EXPECT_EQ(editor_.getRgbKeyPoint(), Keys({{0, 255}, {255, 0}}));
  EXPECT_EQ(editor_.getRgbALLPoint().at(0), 255);
  unsigned char lut[256];
  editor_.getCurLineLUT(lut, 256);
  EXPECT_EQ(lut[0], 255);
  EXPECT_EQ(lut[255], 0);
}

TEST_F(ToneCurveMouse, ShowingAChannelSetsItsColourRamps) {
  editor_.updateCurLinePnt(2);
  EXPECT_EQ(bottomBar_->styleSheet(),
            "QWidget{background-color:qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
            "stop:0 rgba(0, 0, 0, 255), stop:1 rgba(255, 0, 0, 255))}");
  EXPECT_EQ(leftBar_->styleSheet(),
            "QWidget{background-color:qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, "
            "stop:0 rgba(0, 0, 0, 255), stop:1 rgba(255, 0, 0, 255))}");
  editor_.initSelectColLine(0);
  EXPECT_EQ(leftBar_->styleSheet(),
            "QWidget{background-color:qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, "
            "stop:0 rgba(0, 0, 0, 255), stop:1 rgba(255, 255, 255, 255))}");
}

}  // namespace
