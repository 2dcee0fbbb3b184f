// The status bar widget: captions, the five setters' texts, message colour, and the double click.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest/QTest>

#include "frame/widget_statusbar.h"

namespace {

// Drives the status bar through its setters and reads the resulting texts back through its getters
// and labels. The fixture installs the English translation first and then creates the bar, so the
// captions can be compared in English. The bar gets pointers to two actions owned by the fixture
// and has no parent, so the fixture also deletes it. Tests of clicks and layout show the bar
// first, and the layout test lets pending events run before it looks at the result.
class AppStatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    bar_ = new Widget_StatusBar(&zoomIn_, &zoomOut_, nullptr);
  }
  void TearDown() override {
    // Done here and not left to member destruction, so the bar is gone before the actions it was
    // given.
    delete bar_;
    QCoreApplication::removeTranslator(&english_);
  }
  QTranslator english_;
  QAction zoomIn_{"+", nullptr}, zoomOut_{"-", nullptr};
  // Stays null when SetUp stops at the translation; TearDown still runs then, and deleting null
  // does nothing.
  Widget_StatusBar* bar_ = nullptr;
};

TEST_F(AppStatusBar, CaptionsBeforeAnySetter) {
  EXPECT_EQ(bar_->deviceStatusText(), "");
  EXPECT_EQ(bar_->pageText(), "Page");
  EXPECT_EQ(bar_->sizeText(), "Resolution");
  EXPECT_EQ(bar_->mousePosText(), "Coordinates");
  EXPECT_EQ(bar_->zoomText(), "Zoom");
}

TEST_F(AppStatusBar, SetterTexts) {
  struct Page {
    // The index counts from zero and is shown plus one: 4 of 5 gives "5/5", and -1, no current
    // page, gives "0/5".
    int count, index;
    const char* text;
  } pages[] = {{5, -1, "0/5"}, {0, -1, "0/0"}, {5, 4, "5/5"}};
  for (const Page& p : pages) {
    bar_->setPageInfo(p.count, p.index);
    EXPECT_EQ(bar_->pageText(), p.text);
  }
  // The percentage is cut, not rounded: 0.999 gives 99%. As a double, 0.29 * 100 lies just below
  // 29 and so gives 28%.
  struct Scale {
    double scale;
    const char* text;
  } scales[] = {{0.999, "99%"}, {1.0, "100%"}, {20.0, "2000%"}, {0.29, "28%"}};
  for (const Scale& s : scales) {
    bar_->setScale(s.scale);
    EXPECT_EQ(bar_->zoomText(), s.text);
  }
  bar_->setPixelInfo(0, 0, 0);
  EXPECT_EQ(bar_->sizeText(), "0*0*0");
  bar_->setPixelInfo(2480, 3508, 24);
  EXPECT_EQ(bar_->sizeText(), "2480*3508*24");
  bar_->setMousePosInfo(12, 345);
  EXPECT_EQ(bar_->mousePosText(), "X:12, Y:345");
}

TEST_F(AppStatusBar, MessageColourAndPlainText) {
  bar_->setDeviceStatusInfo("<b>/tmp/a.jpg</b>", true);
  QLabel* label = bar_->deviceStatusLabel();
  // With QLabel's automatic format the tags would be taken as markup and vanish; as plain text a
  // message or path appears as it was given.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
  // The inactive group needs the colour too, or the message would change colour when the window
  // loses focus.
  EXPECT_EQ(label->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::red));
  bar_->setDeviceStatusInfo("Device is open", false);
  // An ordinary message has to undo the red of the error before it.
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

TEST_F(AppStatusBar, DoubleClickOnTheMessageOnly) {
  QSignalSpy spy(bar_, &Widget_StatusBar::statusInfoDblClick);
  bar_->show();
  QTest::mouseDClick(bar_->deviceStatusLabel(), Qt::LeftButton);
  EXPECT_EQ(spy.count(), 1);
  QLabel* page = nullptr;
  for (QLabel* label : bar_->findChildren<QLabel*>())
    if (label->objectName() == "lbl_page") page = label;
  // Fatal, since the double click below needs the label. The count must then stay at 1, because
  // only the message label raises the signal.
  ASSERT_TRUE(page);
  QTest::mouseDClick(page, Qt::LeftButton);
  EXPECT_EQ(spy.count(), 1);
}

// A message longer than the room left of the page position ends in an ellipsis (never a silent cut), is
// whole in the tool tip, and shows whole again once the bar is wide enough.
TEST_F(AppStatusBar, ALongMessageEndsInAnEllipsisWhereItDoesNotFit) {
  const QString text = "The disk holding /media/scans/cache/ is full: 0.2 MB free, a page needs up to 24.9 MB.";
  bar_->resize(420, 24);
  bar_->show();
  bar_->setDeviceStatusInfo(text, true);
  // Lets the resize and layout events take effect, so that the label has its final width before it
  // is measured.
  QCoreApplication::processEvents();
  QLabel* label = bar_->deviceStatusLabel();
  EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
  EXPECT_EQ(label->toolTip(), text);
  // The getter returns the whole message, not the shortened text that the label shows.
  EXPECT_EQ(bar_->deviceStatusText(), text);
  // The width of the full text plus 600 pixels for the other fields, so the message certainly
  // fits.
  bar_->resize(label->fontMetrics().horizontalAdvance(text) + 600, 24);
  QCoreApplication::processEvents();
  EXPECT_EQ(label->text(), text);
}

}  // namespace
