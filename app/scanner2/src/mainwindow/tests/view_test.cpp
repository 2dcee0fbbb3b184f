// Page commands and the page box over a three-page TIFF, bar toggles, the image-information texts, and the
// item commands, item change, full screen and batch rotation over a page list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <functional>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "frame/ZtLineEdit.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow_test_util.h"
#include "pages/dialog_fullscreen.h"
#include "pages/dialog_multirotate.h"
#include "thumb/ZtImgThumb.h"
#include "ui_mainwindow.h"

namespace {

// Drives a real MainWindow through its own slots and reads the outcome back from its getters, page
// box, status bar and image view. One fixture puts a three-page TIFF straight into the window as
// current page; the other fills the thumbnail list with files and lets the selection load them.
// The test pages are written with different pixel widths, so the width of the image in the view
// tells which page was really loaded. The window reports page and entry positions from 0, while
// the page box shows them from 1.
class AppView : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests compare English texts, so the translation has to be in place before the window is
    // built. If loading fails, the test body is skipped but TearDown still runs, where deleting
    // the null window_ does nothing.
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
    file_ = app_test::freshFolder("view") + "three.tif";
    ZtImgFmtWriter__* writer = nullptr;
    ASSERT_EQ(ZtImgFmt_OpenImageWriter(file_.c_str(), 0, &writer), 0u);
    // Widths 100, 200 and 300 mark page indexes 0, 1 and 2.
    for (unsigned width : {100u, 200u, 300u}) {
      ZtImage page = mw_test::makeImage(width, 50);
      const ZtImgFmtSaveInfo options{80, 5, 80};
      ZtImgFmt_SaveImageToWriter(writer, page, &options);
      ZtBase_DestroyImage(page);
    }
    // The writer has to be closed before pageCountOf opens the same file below.
    ASSERT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
    const QString file = QString::fromStdString(file_);
    window_->setCurrentPage(0, file, MainWindow::pageCountOf(file), 0);
  }
  void TearDown() override {
    // The window goes first, so that removing the translator sends no language change to it.
    delete window_;
    QCoreApplication::removeTranslator(&english_);
  }
  // Gives 0 both when the view reports an error and when it holds no image, so 0 stands for an
  // empty view. The handle is only read here and not destroyed.
  int shownWidth() {
    ZtImage image = nullptr;
    ZtImageInfo info{};
    if (window_->imageView()->getImage(&image) != 0 || !image) return 0;
    ZtBase_GetImageInfo(image, &info);
    return static_cast<int>(info.width);
  }
  QTranslator english_;
  MainWindow* window_ = nullptr;
  std::string file_;
};

// Steps through the pages by command, then by typing into the page box, including both ends where
// a command must leave the page alone.
TEST_F(AppView, PageCommandsAndThePageBox) {
  ASSERT_EQ(window_->pagesInFile(), 3);
  window_->on_act_nextPage_triggered();
  EXPECT_EQ(window_->pageInFile(), 1);
  EXPECT_EQ(shownWidth(), 200);
  EXPECT_EQ(window_->pageBox()->text(), "2/3");
  window_->on_act_lastPage_triggered();
  EXPECT_EQ(window_->pageInFile(), 2);
  window_->on_act_nextPage_triggered();  // at the last page: nothing
  EXPECT_EQ(window_->pageInFile(), 2);
  window_->on_act_firstPage_triggered();
  EXPECT_EQ(shownWidth(), 100);
  window_->on_act_previousPage_triggered();  // at the first page: nothing
  EXPECT_EQ(window_->pageInFile(), 0);
  // The rows build on each other: "3" leads to index 2, and "0", "abc" and "9" must then leave it
  // there with the box back at "3/3". Only "1" moves on to index 0, so a changed order needs other
  // expected pages.
  struct Case {
    const char* typed;
    int page;
  } cases[] = {{"3", 2}, {"0", 2}, {"abc", 2}, {"9", 2}, {"1", 0}, {"2", 1}};
  for (const Case& c : cases) {
    window_->pageBox()->setText(c.typed);
    window_->on_multiPageLineEditFinished();
    EXPECT_EQ(window_->pageInFile(), c.page) << c.typed;
    EXPECT_EQ(window_->pageBox()->text(), QString("%1/3").arg(c.page + 1)) << c.typed;
  }
  // The last row left index 1 current, the page 200 wide and 50 high.
  EXPECT_EQ(window_->statusBarWidget()->sizeText(), "200*50*8");
  // Neither paging nor refused input may count as an edit.
  EXPECT_FALSE(window_->isModified());
}

// The window has to be shown first, because isVisible() is false for every child of a hidden
// window.
TEST_F(AppView, BarsAndColourInformation) {
  window_->show();
  MainWindow* w = window_;
  struct Case {
    std::function<void(bool)> toggle;
    QWidget* target;
    const char* shown;
    const char* hidden;
  } cases[] = {
      {[w](bool on) { w->on_act_statusBar_triggered(on); }, w->form()->statusBar, "Show status bar", "Hide status bar"},
      {[w](bool on) { w->on_act_toolBar_triggered(on); }, w->form()->toolBar, "Show toolbar", "Hide toolbar"},
      {[w](bool on) { w->on_act_thumbnailBar_triggered(on); }, w->form()->dockWidget, "Show thumbnail bar",
       "Hide thumbnail bar"}};
  // Each bar is switched off and then on again, so the next row starts with it visible. The
  // message is read from the status bar widget even while the first row has hidden the bar itself.
  for (const Case& c : cases) {
    c.toggle(false);
    EXPECT_FALSE(c.target->isVisible());
    EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), c.hidden);
    c.toggle(true);
    EXPECT_TRUE(c.target->isVisible());
    EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), c.shown);
  }
  window_->on_act_colorInfo_triggered(true);
  EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), "Enable image information");
}

// These are static functions, so no window is needed. A size moves to the next unit only when it
// exceeds 1024: 1024 stays in bytes, 1025 becomes 1.00 KB, and 1572864 / 1048576 gives 1.50 MB.
TEST(AppViewTexts, FileSizesAndPrintSizes) {
  struct Size {
    qint64 bytes;
    const char* text;
  } sizes[] = {{512, "512.00 B (512)"}, {1024, "1024.00 B (1,024)"}, {1025, "1.00 KB (1,025)"},
               {1572864, "1.50 MB (1,572,864)"}, {0, "0.00 B (0)"}};
  for (const Size& s : sizes) EXPECT_EQ(MainWindow::fileSizeText(s.bytes), s.text);
  // 2480 / 300 is 8.27 inches, times 2.54 gives 21.00 cm; 3508 / 300 is 11.69 inches or 29.70 cm.
  EXPECT_EQ(MainWindow::printSizeText(2480, 3508, 300, 300), "21.00 x 29.70 cm, 8.27 x 11.69 inches");
  // A resolution of 0 must give zero sizes instead of a division by zero.
  EXPECT_EQ(MainWindow::printSizeText(2480, 3508, 0, 0), "0.00 x 0.00 cm, 0.00 x 0.00 inches");
  // The type number is the index into this table; entry 0 only fills the place, as the loop starts
  // at 1.
  const int bits[] = {0, 1, 8, 24, 24, 32, 32};
  for (unsigned type = 1; type <= 6; ++type) EXPECT_EQ(MainWindow::bitsPerPixel(type), bits[type]);
}

// The main window over a page list of two PNG pages and a three-page TIFF.
class AppViewList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    // This answerer lives only until SetUp returns. A test that expects a message box has to
    // create its own.
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
    window_->show();
    folder_ = QString::fromStdString(app_test::freshFolder("viewlist"));
    // The order fixes the list indexes that the tests use: 0 is 40 wide, 1 is 50 wide, and 2 is
    // the TIFF whose first page is 100 wide.
    files_ << writePage("a.png", 40) << writePage("b.png", 50) << writeTiff("c.tif");
    for (const QString& file : files_) thumbAddItem(window_->imageThumb(), file);
  }
  void TearDown() override {
    delete window_;
    QCoreApplication::removeTranslator(&english_);
  }
  // Every page is 30 high, which differs from all widths in use, so a shown width of 30 proves a
  // quarter turn.
  QString writePage(const char* name, unsigned width) {
    const QString path = folder_ + name;
    ZtImage page = mw_test::makeImage(width, 30);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a string.
    EXPECT_EQ(ZtImgFmt_SaveImage(page, 0, nullptr, path.toUtf8().constData()), 0u);
    ZtBase_DestroyImage(page);
    return path;
  }
  QString writeTiff(const char* name) {
    const QString path = folder_ + name;
    ZtImgFmtWriter__* writer = nullptr;
    EXPECT_EQ(ZtImgFmt_OpenImageWriter(path.toUtf8().constData(), 0, &writer), 0u);
    for (unsigned width : {100u, 200u, 300u}) {
      ZtImage page = mw_test::makeImage(width, 30);
      ZtImgFmt_SaveImageToWriter(writer, page, nullptr);
      ZtBase_DestroyImage(page);
    }
    EXPECT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
    return path;
  }
  int shownWidth() {
    ZtImage image = nullptr;
    ZtImageInfo info{};
    if (window_->imageView()->getImage(&image) != 0 || !image) return 0;
    ZtBase_GetImageInfo(image, &info);
    return static_cast<int>(info.width);
  }
  QTranslator english_;
  MainWindow* window_ = nullptr;
  QString folder_;
  QStringList files_;
};

// Each row sets its own starting entry, so the rows up to the last can be reordered freely. The
// last one has to leave the TIFF current for the checks after the loop.
TEST_F(AppViewList, ItemCommandsFollowTheirTable) {
  ASSERT_EQ(thumbItemCount(window_->imageThumb()), 3);
  MainWindow* w = window_;
  struct Case {
    int start;  // current item before the command, -1 none
    std::function<void()> command;
    const char* name;
    int current;
  } cases[] = {
      {-1, [w] { w->on_act_next_triggered(); }, "next without an item", 0},
      {-1, [w] { w->on_act_previous_triggered(); }, "previous without an item", 0},
      {-1, [w] { w->on_act_first_triggered(); }, "first without an item", 0},
      {-1, [w] { w->on_act_last_triggered(); }, "last without an item", 2},
      {0, [w] { w->on_act_previous_triggered(); }, "previous at the first", 0},
      {0, [w] { w->on_act_next_triggered(); }, "next", 1},
      {1, [w] { w->on_act_previous_triggered(); }, "previous", 0},
      {2, [w] { w->on_act_next_triggered(); }, "next at the last", 2},
      {2, [w] { w->on_act_first_triggered(); }, "first", 0},
      {0, [w] { w->on_act_last_triggered(); }, "last", 2},
  };
  // The width of the first page of each entry, since a newly chosen entry opens at its page 0.
  const int widths[] = {40, 50, 100};
  for (const Case& c : cases) {
    if (c.start == -1) window_->imageThumb()->resetCurrItem();
    else thumbSetCurrItem(window_->imageThumb(), c.start);
    // Makes sure the window has followed the thumbnail list before the command runs; no events are
    // processed in between, so it has to follow at once.
    ASSERT_EQ(window_->currentIndex(), c.start) << c.name;
    c.command();
    EXPECT_EQ(window_->currentIndex(), c.current) << c.name;
    EXPECT_EQ(window_->currentFile(), files_[c.current]) << c.name;
    EXPECT_EQ(window_->pageInFile(), 0) << c.name;
    EXPECT_EQ(shownWidth(), widths[c.current]) << c.name;
  }
  // The TIFF is current: its page count, its page box and the status bar's position.
  EXPECT_EQ(window_->pagesInFile(), 3);
  EXPECT_EQ(window_->pageBox()->text(), "1/3");
  window_->on_act_nextPage_triggered();
  EXPECT_EQ(shownWidth(), 200);
  EXPECT_EQ(window_->statusBarWidget()->sizeText(), "200*30*8");
  // A single-page file: the page commands do nothing, the page box takes only 1.
  thumbSetCurrItem(window_->imageThumb(), 1);
  window_->on_act_firstPage_triggered();
  window_->on_act_previousPage_triggered();
  window_->on_act_nextPage_triggered();
  window_->on_act_lastPage_triggered();
  EXPECT_EQ(window_->pageInFile(), 0);
  // Page 2 lies beyond the single page, so the box must fall back to "1/1".
  window_->pageBox()->setText("2");
  window_->on_multiPageLineEditFinished();
  EXPECT_EQ(window_->pageInFile(), 0);
  EXPECT_EQ(window_->pageBox()->text(), "1/1");
}

// With no entries there is nothing to go to: the index stays -1 and no full-screen view is
// created. The answerer is declared before the window and so outlives it.
TEST(AppViewEmpty, ItemCommandsOnAnEmptyListDoNothing) {
  mw_test::BoxAnswerer answerer;
  MainWindow window("english", nullptr);
  window.on_act_next_triggered();
  window.on_act_previous_triggered();
  window.on_act_first_triggered();
  window.on_act_last_triggered();
  window.on_act_fullscreen_triggered();
  EXPECT_EQ(window.currentIndex(), -1);
  EXPECT_EQ(window.fullScreenView(), nullptr);
}

TEST_F(AppViewList, MovingTheCurrentFileReloadsNothingAndKeepsTheEdit) {
  thumbSetCurrItem(window_->imageThumb(), 0);
  // The turn makes the 40 by 30 page 30 wide. A reload from the file would bring back 40, which is
  // how the checks below would notice it.
  window_->on_act_90Right_triggered();
  ASSERT_TRUE(window_->isModified());
  ASSERT_EQ(shownWidth(), 30);
  // Moves entry 0 to the end of the list, so the same file must now be reported at index 2.
  ASSERT_EQ(window_->imageThumb()->moveItemsTo(QStringList{files_[0]}, 2), 0u);
  // Lets queued work run, so that a reload that comes late is caught as well.
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->currentFile(), files_[0]);
  EXPECT_EQ(window_->currentIndex(), 2);
  EXPECT_TRUE(window_->isModified());
  EXPECT_EQ(shownWidth(), 30);  // still the turned page
}

TEST_F(AppViewList, ALostFileIsOfferedForRemoval) {
  thumbSetCurrItem(window_->imageThumb(), 0);
  ASSERT_TRUE(QFile::remove(files_[1]));
  {
    // Each answerer has its own block, so the one that says No is gone before the one that says
    // Yes is created.
    mw_test::BoxAnswerer no(QMessageBox::No);
    window_->on_act_next_triggered();
    QCoreApplication::processEvents();
    ASSERT_EQ(no.texts.size(), 1);
    EXPECT_EQ(no.texts[0], "File lost; delete?");
  }
  EXPECT_EQ(thumbItemCount(window_->imageThumb()), 3);  // No: the entry stays, the view is empty
  // The selection did move to the lost entry; only its page could not be loaded, hence the width
  // of 0 below.
  EXPECT_EQ(window_->currentIndex(), 1);
  EXPECT_EQ(shownWidth(), 0);
  // Goes back one entry so that the next command meets the lost file a second time.
  thumbSetCurrItem(window_->imageThumb(), 0);
  {
    mw_test::BoxAnswerer yes(QMessageBox::Yes);
    window_->on_act_next_triggered();
    QCoreApplication::processEvents();
    EXPECT_EQ(yes.texts.size(), 1);
  }
  // Removing index 1 leaves the first and third file, so the TIFF moves up to index 1 and its 100
  // wide first page is shown.
  EXPECT_EQ(thumbFileNames(window_->imageThumb()), (QStringList{files_[0], files_[2]}));
  EXPECT_FALSE(QFile::exists(files_[1]));
  EXPECT_EQ(window_->currentFile(), thumbFileName(window_->imageThumb(), window_->currentIndex()));
  EXPECT_EQ(window_->currentFile(), files_[2]);  // the entry that took the lost one's place is shown
  EXPECT_EQ(shownWidth(), 100);
}

// Entry and page are both carried into the full-screen view and must be unchanged after leaving
// it. The last page of the TIFF is used because index 2 and page 2 differ from the starting values
// of 0.
TEST_F(AppViewList, FullScreenStartsOnTheShownPageAndLeavesBackToIt) {
  thumbSetCurrItem(window_->imageThumb(), 2);
  window_->on_act_lastPage_triggered();
  window_->on_act_fullscreen_triggered();
  Dialog_FullScreen* dialog = window_->fullScreenView();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(dialog->currentIndex(), 2);
  EXPECT_EQ(dialog->currentPage(), 2);
  window_->on_act_fullscreen_triggered();  // one view at a time
  EXPECT_EQ(window_->fullScreenView(), dialog);
  // Becomes null when the dialog is destroyed, so it can be tested after the raw pointer has gone
  // stale.
  QPointer<Dialog_FullScreen> alive(dialog);
  QTest::keyClick(dialog->findChild<ZtImgView*>("view"), Qt::Key_Escape);
  // A deferred delete is not carried out by ordinary event processing at this level, so it is sent
  // explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->currentIndex(), 2);
  EXPECT_EQ(window_->pageInFile(), 2);
  EXPECT_EQ(shownWidth(), 300);
}

TEST_F(AppViewList, BatchRotationOfAllOddPagesTurnsEntriesOneThreeAndFive) {
  // files_ is emptied together with the thumbnail list, so that an index means the same file in
  // both.
  files_.clear();
  thumbRemoveAll(window_->imageThumb());
  for (int i = 0; i < 5; ++i) {
    // The pages are 40 to 44 wide, so every entry can be told from its neighbours.
    files_ << writePage(QString("p%1.png").arg(i + 1).toUtf8().constData(), 40 + i);
    thumbAddItem(window_->imageThumb(), files_.back());
  }
  // Choose 90 degrees and "All odd pages", then let the worker run and answer its outcome.
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    auto* choice = qobject_cast<Dialog_MultiRotate*>(QApplication::activeModalWidget());
    // The dialog is not open yet, or another modal widget is active: try again at the next tick.
    if (!choice) return;
    // Stopped before the dialog is accepted, so it cannot fire again during the rotation. It is
    // deleted later because this code runs inside its own signal.
    timer->stop();
    timer->deleteLater();
    choice->findChild<QAbstractButton*>("rbtn_evenPage")->click();  // carries the odd-pages text
    choice->accept();
  });
  timer->start();
  thumbSetCurrItem(window_->imageThumb(), 0);
  ASSERT_EQ(shownWidth(), 40);
  mw_test::BoxAnswerer answerer;
  window_->on_act_multiRotate_triggered();
  EXPECT_EQ(shownWidth(), 30);  // the shown page follows its turned file
  EXPECT_FALSE(window_->isModified());
  for (int i = 0; i < 5; ++i) {
    ZtImage page = nullptr;
    // Read back from disk, since the rotation has to be in the files and not just in the view.
    ASSERT_EQ(ZtImgFmt_LoadImage(files_[i].toUtf8().constData(), 0, nullptr, 0, 1, &page), 0u);
    ZtImageInfo info{};
    ZtBase_GetImageInfo(page, &info);
    // Indexes 0, 2 and 4 are entries 1, 3 and 5 and become 30 wide; indexes 1 and 3 keep 41 and
    // 43.
    const bool turned = i % 2 == 0;
    EXPECT_EQ(info.width, turned ? 30u : unsigned(40 + i)) << "entry " << i + 1;
    ZtBase_DestroyImage(page);
  }
}

}  // namespace
