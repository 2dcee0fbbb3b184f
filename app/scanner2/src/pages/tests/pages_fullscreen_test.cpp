// Full-screen view: which buttons are enabled over a 3-page TIFF, a PNG and a missing file, the file and
// page keys, the fade of the buttons, and leaving back to the main window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

#include "ZtImgView.h"
#include "mainwindow/mainwindow.h"
#include "pages/dialog_fullscreen.h"
#include "pages_test_util.h"

namespace {

bool anyButtonDown(QWidget& window) {
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->isDown()) return true;
  return false;
}

// A button's shortcut presses it visibly and clicks it 100 ms later; on a loaded machine the key, the
// press and the click come later still. Wait until the dialog shows the expected file and page with no
// button down (or five seconds), then give a step that should change nothing its chance to go wrong.
void waitForStep(Dialog_FullScreen& dialog, int index, int page) {
  QElapsedTimer clock;
  clock.start();
  auto settled = [&] {
    return !anyButtonDown(dialog) && dialog.currentIndex() == index && dialog.currentPage() == page;
  };
  QTest::qWait(20);
  while (!settled() && clock.elapsed() < 5000) QTest::qWait(20);
}

// The keys go to the active window; anything the test process shows meanwhile must not take them.
bool activate(QWidget& window) {
  if (QApplication::activeWindow() != &window) QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window);
}

struct Buttons {
  bool prePage, pre, next, nextPage;  // previous file, previous page, next page, next file
  bool operator==(const Buttons& o) const {
    return prePage == o.prePage && pre == o.pre && next == o.next && nextPage == o.nextPage;
  }
};

void PrintTo(const Buttons& b, std::ostream* os) {
  *os << "{file<" << b.prePage << " page<" << b.pre << " page>" << b.next << " file>" << b.nextPage << "}";
}

QPushButton* button(Dialog_FullScreen& d, const char* name) { return d.findChild<QPushButton*>(name); }

Buttons buttonsOf(Dialog_FullScreen& d) {
  return {button(d, "btn_prePage")->isEnabled(), button(d, "btn_pre")->isEnabled(), button(d, "btn_next")->isEnabled(),
          button(d, "btn_nextPage")->isEnabled()};
}

int shownWidth(Dialog_FullScreen& d) {
  ZtImage image = nullptr;
  ZtImageInfo info{};
  if (d.findChild<ZtImgView*>("view")->getImage(&image) != 0 || !image) return 0;
  ZtBase_GetImageInfo(image, &info);
  return static_cast<int>(info.width);
}

class PagesFullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString folder = pages_test::Folder("fullscreen");
    files_ << pages_test::WriteMultiPage(folder, "three.tif", 3, 60, 40)
           << pages_test::WritePage(folder, "one.png", 80, 50) << folder + "missing.png";
    pages_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
  }
  void TearDown() override { delete window_; }
  QStringList files_;
  MainWindow* window_ = nullptr;
};

TEST_F(PagesFullScreen, ButtonsFollowTheFileAndThePage) {
  struct Case {
    int index, page;
    Buttons buttons;
    int width;  // 0: nothing shown
  } cases[] = {
      {0, 0, {false, false, true, true}, 60},   // first file, first of three pages
      {0, 1, {false, true, true, true}, 60},
      {0, 2, {false, true, false, true}, 60},   // last page of the file
      {1, 0, {true, false, false, true}, 80},   // a one-page file in the middle
      {2, 0, {true, false, false, false}, 0},   // the last file, missing: no pages, nothing shown
      {0, 5, {false, true, false, true}, 0},    // a page beyond the file's end is not shown
      {-1, -1, {true, false, false, true}, 0},  // no item yet: either file button starts at the first
  };
  for (const Case& c : cases) {
    Dialog_FullScreen dialog(window_, files_, c.index, c.page);
    EXPECT_EQ(buttonsOf(dialog), c.buttons) << c.index << "/" << c.page;
    EXPECT_EQ(shownWidth(dialog), c.width) << c.index << "/" << c.page;
    EXPECT_TRUE(button(dialog, "btn_exit")->isEnabled());
  }
  Dialog_FullScreen empty(window_, QStringList(), -1, -1);
  EXPECT_EQ(buttonsOf(empty), (Buttons{false, false, false, false}));
  Dialog_FullScreen single(window_, QStringList{files_[1]}, 0, 0);
  EXPECT_EQ(buttonsOf(single), (Buttons{false, false, false, false}));
}

TEST_F(PagesFullScreen, KeysStepThroughFilesAndPages) {
  Dialog_FullScreen dialog(window_, files_, 0, 0);
  ASSERT_TRUE(activate(dialog));
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int index, page;
  } steps[] = {
      {Qt::Key_Left, Qt::NoModifier, 0, 0},        // the first file: nothing
      {Qt::Key_Right, Qt::ControlModifier, 0, 1},  // next page
      {Qt::Key_Right, Qt::ControlModifier, 0, 2},
      {Qt::Key_Right, Qt::ControlModifier, 0, 2},  // the file's last page: it never leaves the file
      {Qt::Key_Left, Qt::ControlModifier, 0, 1},
      {Qt::Key_Right, Qt::NoModifier, 1, 0},       // next file, at its first page
      {Qt::Key_Right, Qt::NoModifier, 2, 0},
      {Qt::Key_Right, Qt::NoModifier, 2, 0},       // the last file: nothing
      {Qt::Key_Left, Qt::NoModifier, 1, 0},
      {Qt::Key_Left, Qt::NoModifier, 0, 0},        // back on the TIFF: page 0, not the page left
  };
  // Keys go through the window system, as a user's do, so the buttons' shortcuts see them.
  for (const Step& s : steps) {
    ASSERT_TRUE(activate(dialog));
    QTest::keyClick(dialog.windowHandle(), s.key, s.modifiers);
    waitForStep(dialog, s.index, s.page);
    EXPECT_EQ(dialog.currentIndex(), s.index) << s.key << " " << s.modifiers;
    EXPECT_EQ(dialog.currentPage(), s.page) << s.key << " " << s.modifiers;
  }
  EXPECT_EQ(button(dialog, "btn_prePage")->shortcut(), QKeySequence("Left"));
  EXPECT_EQ(button(dialog, "btn_next")->shortcut(), QKeySequence("Ctrl+Right"));
  // A no-item start: the next-file key shows the first file.
  Dialog_FullScreen fresh(window_, files_, -1, -1);
  ASSERT_TRUE(activate(fresh));
  QTest::keyClick(fresh.windowHandle(), Qt::Key_Right);
  waitForStep(fresh, 0, 0);
  EXPECT_EQ(fresh.currentIndex(), 0);
  EXPECT_EQ(fresh.currentPage(), 0);
  EXPECT_EQ(shownWidth(fresh), 60);
}

TEST_F(PagesFullScreen, ButtonsFadeOneSecondAfterTheLastMoveOverFourSeconds) {
  // Started before the dialog's own wait: while it reads less than a second, the fade cannot have begun.
  QElapsedTimer sinceShown;
  sinceShown.start();
  Dialog_FullScreen dialog(window_, files_, 0, 0);
  auto* panel = qobject_cast<QGraphicsOpacityEffect*>(dialog.findChild<QWidget*>("contrlWidget")->graphicsEffect());
  auto* exit = qobject_cast<QGraphicsOpacityEffect*>(button(dialog, "btn_exit")->graphicsEffect());
  ASSERT_TRUE(panel && exit);
  EXPECT_DOUBLE_EQ(panel->opacity(), 0.7);
  QList<QPropertyAnimation*> animations = dialog.findChildren<QPropertyAnimation*>();
  ASSERT_EQ(animations.size(), 2);
  for (QPropertyAnimation* a : animations) {
    EXPECT_EQ(a->duration(), 4000);
    EXPECT_EQ(a->state(), QAbstractAnimation::Stopped);
  }
  QTest::qWait(700);
  if (sinceShown.elapsed() < 1000) {
    EXPECT_DOUBLE_EQ(exit->opacity(), 0.7);  // still waiting out the second
  }
  // The fade starts after the second (later, never earlier, on a loaded machine).
  QElapsedTimer clock;
  clock.start();
  while (panel->opacity() >= 0.7 && clock.elapsed() < 5000) QTest::qWait(20);
  EXPECT_EQ(animations[0]->state(), QAbstractAnimation::Running);
  EXPECT_LT(panel->opacity(), 0.7);
  EXPECT_GT(panel->opacity(), 0.0);
  // A mouse move over the view brings the buttons back at once and starts the wait again.
  emit dialog.findChild<ZtImgView*>("view")->mousePos(10, 10);
  EXPECT_DOUBLE_EQ(panel->opacity(), 0.7);
  EXPECT_DOUBLE_EQ(exit->opacity(), 0.7);
  for (QPropertyAnimation* a : animations) EXPECT_EQ(a->state(), QAbstractAnimation::Stopped);
  // Faded buttons stay usable.
  clock.restart();
  while (panel->opacity() > 0.0 && clock.elapsed() < 15000) QTest::qWait(50);
  EXPECT_GE(clock.elapsed(), 4900);  // one second's wait and four seconds' fade
  EXPECT_NEAR(panel->opacity(), 0.0, 1e-9);
  button(dialog, "btn_next")->click();
  EXPECT_EQ(dialog.currentPage(), 1);
}

TEST_F(PagesFullScreen, EscapeAndTheExitButtonReturnToTheMainWindow) {
  for (int how = 0; how < 3; ++how) {
    window_->openFullScreen(files_, 0, 1);
    Dialog_FullScreen* dialog = window_->fullScreenView();
    QPointer<Dialog_FullScreen> alive(dialog);
    if (how == 0) QTest::keyClick(dialog->findChild<ZtImgView*>("view"), Qt::Key_Escape);
    else if (how == 1) button(*dialog, "btn_exit")->click();
    else dialog->close();  // the window manager's close leaves full screen too
    EXPECT_TRUE(window_->isVisible()) << how;
    EXPECT_EQ(window_->fullScreenView(), nullptr);
    EXPECT_TRUE(alive) << "deleted only once back in the event loop";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << how;
  }
}

}  // namespace
